// "生产安全巡检": production orders (not outsourcing) not completed whose next safety
// inspection falls due within system parameter 13 days from the server's today, those past
// due included. Its base conditions and scopes are those of home-page reminder 2, so the
// list shows what the reminder counts.
#pragma once

#include "Workstation.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace production {

struct SafetyDueFilter {
    bool dateOn = false;
    int dateColumn = 3;          // safetyDueDateColumns(): 巡检日期 unless chosen otherwise
    QDate from, to;
    int storeId = 0, clientId = 0, departId = 0;   // 0: any
    QString selfCode, goodsName, model;
    int folderId = 0;            // 商品类别: the folder and the folders below it; 0 any
    QString userName, userTele, userAddress;       // the address matches whole
    QString orderNumber, quotationNumber, designNumber, planNumber, notes;
    int personRole = 0;          // safetyDuePersonRoles()
    QString person;              // staff code; empty: anyone
};

QStringList safetyDueDateColumns();   // 制单日期, 打印日期, 审核日期, 巡检日期
QStringList safetyDuePersonRoles();   // 总负责人, 总安全员, 总质检员, 制单员, 打印员, 审核人

// days: system parameter 13 (0: due today or overdue).
ListQuery safetyDueQuery(const SafetyDueFilter& f, const DataScopes& scopes, int days);

} // namespace production
