// The lists "质量检验" and "安全巡检": their filters and statement. Both are limited to the
// operator's departments (a record without department always shows) and have no
// own-records filter.
#pragma once

#include "CheckItemSteps.h"
#include "Workstation.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace production {

struct CheckRecordFilter {
    bool dateOn = true;
    int dateColumn = 1;          // checkRecordDateColumns(): 检查日期 / 巡检日期 unless chosen otherwise
    QDate from, to;
    int departId = 0;            // 0: any
    int goodsCode = 0;           // the goods the code box names; 0: any
    QString notes, number, orderNumber, explanation, result, inspector, personInCharge;
    int state = 0;               // checkRecordStates()
    int personRole = 0;          // checkRecordPersonRoles()
    QString person;              // staff code; empty: anyone
    int inspectionType = -1;     // safety: the ValueOrder of list 33; -1 any
};

// Quality: 制单日期, 检查日期, 完成日期, 打印日期, 审核日期; safety: 制单日期, 巡检日期,
// 完成日期, 下次巡检日期, 打印日期, 审核日期.
QStringList checkRecordDateColumns(CheckKind kind);
QStringList checkRecordStates();        // "", 未打印, 已打印, 未审核, 未审核已打印, 已审核
QStringList checkRecordPersonRoles();   // 经办人, 制单员, 打印员, 审核员

ListQuery checkRecordQuery(CheckKind kind, const CheckRecordFilter& f, const DataScopes& scopes);

} // namespace production
