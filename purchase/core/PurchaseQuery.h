// The purchase query ("采购查询"): the lines of the purchase receipts, returns and price
// changes, one row per line with its header and the document's paid and unpaid amount, by
// dates, warehouse, supplier, department, goods, texts, state, payment and person, within
// the operator's scopes. The same query is the picker of purchase documents, with a state
// fixed by its mode; and from a row the privileged delete of an unapproved document.
#pragma once

#include "StockDocument.h"
#include "lists/ListFilter.h"

#include <QDate>
#include <QString>

namespace purchase {

struct PurchaseFilter {
    // A date range: the column of its kind box (0 制单日期, 1 打印日期, 2 审核日期, 3 拉货日期,
    // 4 约定付款日期, 5 全款日期); a range that is not ticked is left out.
    using Range = ListDateRange;
    Range range1, range2;
    int storeId = 0, clientId = 0, departId = 0;   // 0: any
    QString selfCode, goodsName, model;           // contained, without regard to case
    QString goodsState;                           // equal; empty: any
    int folderId = 0;                             // the goods folder and its sub-folders; 0: any
    QString userName, userTele, userAddress, oldInOutNo, inOutNo, note, notes;
    int delivery = 0;    // 拉货情况: 0 any, 1 需拉货, 2 不需拉货
    int state = 0;       // 审核打印: 0 any, 1 未审核, 2 已审核, 3 未打印, 4 已打印, 5 未调价, 6 已调价
    int payment = 0;     // 付款状态: 0 any, 1 未付款, 2 已付部分, 3 未付和付部分, 4 全款
    int typeItem = 0;    // 单据类型: 0 any, 1 采购入库单, 2 采购退货单, 3 采购调价单
    // The person and the role box's item: 0 责任人, 1 审核人, 2 制单员, 3 打印员.
    QString person;
    int personRole = 0;
};

// The statement of the list, newest first. It reads the fields named (the grid's shown ones;
// empty: every column the list can show) and always the document's InOutRecnum, InOutNo,
// InOutType, InOutFlags and ChangePriceDate and the line's Amount and Moneyes.
ListQuery purchaseQuery(const DataScopes& scopes, const PurchaseFilter& filter, const QStringList& fields = {});

// What a picker of a mode offers: the 审核打印 item it fixes (-1: none), whether it fixes
// 单据类型 to 采购入库单 (mode 2), and the 付款状态 item it fixes (mode 100: 未付和付部分, with
// 审核打印 at 已打印).
struct PickerMode {
    int state = -1;
    int typeItem = -1;
    int payment = -1;
};
PickerMode pickerMode(int mode);

// The row commands a document allows, by its type, flags and repricing, the operator's
// rights and system parameter 32 (separateApproval: 32 ≠ 0).
struct RowCommands {
    bool edit = false, reprint = false, returnGoods = false, remove = false, approve = false, reprice = false;
};
RowCommands rowCommands(int InOutType, int InOutFlags, bool repriced, bool separateApproval, const Workstation& ws);

// The privileged delete of an unapproved receipt or return (right 600804): the stock
// engine's delete with the purchase kind, which reverses the document's ledger rows and
// payments by "HC" copies under the deleting operator and takes its plan quantities back,
// in one transaction. Refused with "该单已经审核不能删除!" for an approved document,
// "该单号不存在！" when it is gone or not a receipt or return. Throws DbError.
StepResult deletePurchaseDocument(int InOutRecnum, const Workstation& env);

// 特权打印: a printed receipt or return printed once more (PrintNum + 1, nothing else) under
// right 600802; the form puts it out after the step. Refused with "该单未打印!" when it is not
// printed. Throws DbError.
StepResult reprintPurchaseDocument(int InOutRecnum, const Workstation& env);

} // namespace purchase
