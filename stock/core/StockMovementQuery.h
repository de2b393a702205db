// The stock in/out query ("出入查询"): the lines of the stock documents of every kind, one row
// per line with its header, by dates, warehouse, partner, department, goods, texts,
// direction, print and approval state, delivery flag, kind and person, within the operator's
// scopes; and the reprint of a printed document from it (特权打印).
#pragma once

#include "StockDocument.h"
#include "lists/ListFilter.h"

#include <QDate>
#include <QString>
#include <functional>

namespace stock {

struct MovementFilter {
    // A date range: the column of its date-kind box (0 制单日期, 1 打印日期, 2 审核日期) and
    // the dates; a range that is not ticked is left out.
    using Range = ListDateRange;
    Range range1, range2;
    int storeId = 0, clientId = 0, departId = 0;   // 0: any
    QString selfCode, goodsName, model;           // contained, without regard to case
    QString goodsState;                           // equal; empty: any
    int folderId = 0;                             // the goods folder and its sub-folders; 0: any
    QString userName, userTele, userAddress, yewuCode, inOutNo, note, notes;
    int direction = 0;     // 0 any, 1 入库, 2 出库
    int printState = 0;    // 0 any, 1 未打印, 2 已打印, 3 已打印未审核, 4 未审核, 5 已审核
    int delivery = 0;      // 0 any, 1 需送拉货, 2 不需要送拉货
    int typeItem = 0;      // 0 any, 1..14 the items of 单据类型 (入库单 … 生产入库单)
    // The person and the role box's item: 0 责任人销售员 (either salesman), 1 审核人,
    // 2 制单员, 3 打印员.
    QString person;
    int personRole = 0;
};

// The statement of the list, newest first; documents superseded by a batch split never show.
// It reads the fields named (the grid's shown ones; empty: every column the list can show)
// and always the document's InOutRecnum, InOutNo, InOutType and InOutFlags and the line's
// Amount and Moneyes.
ListQuery movementQuery(const DataScopes& scopes, const MovementFilter& filter, const QStringList& fields = {});

// The kind a 单据类型 item (1..14) selects; -1 for none.
int movementTypeOfItem(int item);

// The right that lets 修改 open a row's document: 800100 other stock-in, 800200 other
// stock-out, 800400 transfer, 800300 assembly; Right{} for the kinds the query does not open.
Right movementEditRight(int inOutType);

// 特权打印: a printed document printed once more. PrintNum + 1 on its row (both rows of a
// pair, chosen by number and kind), nothing else; the form puts it out after the step.
// Right 800502; refused with "该单未打印!" when the document is not printed, "该单号不存在！"
// when it is gone.
StepResult reprintStockDocument(int InOutRecnum, const Workstation& env);

} // namespace stock
