// The order query of every kind ("销售订单查询", "采购计划查询", "生产计划查询") and the order
// pickers: the lines of one kind's orders, one row per line with its header, shipped and open
// quantities, the names the grid shows — or, for a kind that plans a product, one row per
// order with its product and its lines read apart — by dates, warehouse, partner,
// department, goods, texts, print and approval state and person, within the operator's
// scopes; and the reprint of a printed order from it (特权打印).
#pragma once

#include "OrderDocument.h"
#include "lists/ListFilter.h"

#include <QDate>
#include <QString>

namespace orders {

struct OrderFilter {
    // A date range: the column of its date-kind box (0 制单日期, 1 预计销售日期, 2 打印日期,
    // 3 审核日期, 4 拒审日期) and the dates; a range that is not ticked is left out.
    using Range = ListDateRange;
    Range range1, range2;
    int storeId = 0, clientId = 0, departId = 0;   // 0: any
    QString selfCode, goodsName, model;           // contained, without regard to case
    QString goodsState;                           // equal; empty: any
    int folderId = 0;                             // the goods folder and its sub-folders; 0: any
    QString userName, userTele, inOutNo, note, notes;
    QString userAddress;                          // equal, as typed (trimmed); empty: any
    int approval = 0;   // 0 any, 1 未审核, 2 已审核, 3 未拒核, 4 已拒核
    int print = 0;      // 0 any, 1 未打印, 2 已打印
    // The person and the role box's item: 0 责任人, 1 审核人, 2 拒审人, 3 制单员, 4 打印员.
    QString person;
    int personRole = 0;
};

// The statement of the list, newest first, the lines of an order in their order: the order
// lines of one kind, within the kind's partner scope.
ListQuery orderLineQuery(const OrderKind& kind, const DataScopes& scopes, const OrderFilter& filter);

// The orders of a kind that plans a product, one row per order, newest first: the header,
// the product (SelfCode, GoodsCode, ChucangCode, GoodsName, Model, Style) and the names the
// grid shows (StoreName, ZDManName, SellManName, PrintManName, ReslutManName, CheckManName,
// ClientName, DepartName). The goods filters and the goods-folder scope apply to the
// product; the line notes (说明) find an order when any of its lines holds the text.
ListQuery orderListQuery(const OrderKind& kind, const DataScopes& scopes, const OrderFilter& filter);
// The lines of one order as the query shows them below its list, with Moneys.
ListQuery orderLinesQuery(int OrderRecnum);

// 特权打印: a printed order printed once more (PrintNum + 1, nothing else), under the
// order's print right. The form asks the print dialog before and puts the order out after
// the step.
StepResult reprintOrder(const OrderKind& kind, int OrderRecnum, const Workstation& env);

} // namespace orders
