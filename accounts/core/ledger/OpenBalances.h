// 余款处理 and 未付款处理, 约定收款 and 约定付款: the sales (16, 17) or purchase documents (11, 12,
// 13) not yet fully received or paid through money documents (SYDate empty, DJMoneys −
// SYmoneys not 0), one row per document, by the filters of the document queries; the
// agreed-date lists only those whose agreed date (NextSkDate) falls within the window of
// system parameter 14 or has passed — the same documents the home page's reminders count.
#pragma once

#include "Workstation.h"
#include "lists/ListQuery.h"

#include <QDate>

namespace accounts {

enum class OpenSide { Sales, Purchase };

struct OpenBalanceFilter {
    struct Range {
        bool on = false;
        int kind = 0;   // the side's date columns in list order
        QDate from, to;
    };
    Range range1, range2;
    int storeId = 0, clientId = 0, departId = 0;
    QString selfCode, goodsName, model;
    int folderId = 0;
    QString userName, userTele, userAddress, oldInOutNo, inOutNo, note, notes, customCode;
    int delivery = 0;   // 0 any, 1 needs delivery / pick-up, 2 not
    int approval = 0;   // 0 any, 1 未审核, 2 已审核
    int print = 0;      // 0 any, 1 未打印, 2 已打印
    int typeItem = 0;   // 0 any, then the side's document kinds in order
    int payment = 0;    // purchase: 0 any, 1 未付款, 2 已付部分
    QString person;
    int personRole = 0;
    // the agreed-date lists: the window in days (system parameter 14); < 0: not such a list
    int agreedWindow = -1;
};

// The date columns of the side, in the order of its date lists.
QStringList openDateColumns(OpenSide side);

ListQuery openBalanceQuery(OpenSide side, const OpenBalanceFilter& filter, const DataScopes& scopes);
// The lines of one document for the line list.
ListQuery openDocumentLines(OpenSide side, int InOutRecnum);

} // namespace accounts
