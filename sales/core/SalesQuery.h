// The sales query ("销售查询"): the lines of the sales outbound documents and sales returns,
// one row per line with its header, the document's received and open amount and its people,
// by two date ranges, warehouse, customer, department, goods, texts, state, receipt state,
// document type, person, follow-up, within the operator's scopes. The same query is the
// sales-document picker, with filters fixed by its mode; and from a row the privileged
// delete of an unapproved document.
#pragma once

#include "StockDocument.h"
#include "lists/ListFilter.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace sales {

struct SalesFilter {
    // A date range: the column of its kind box (0 销售日期, 1 打印日期, 2 审核日期, 3 送货日期,
    // 4 回访日期, 5 约定收款日期, 6 全款日期); a range that is not ticked is left out.
    using Range = ListDateRange;
    Range range1, range2;
    bool withSplitSources = false;   // 含分批原单: the sources a batch split superseded too
    bool receiptPicker = false;      // picker mode 100: no parts of a batch split
    int storeId = 0, clientId = 0, departId = 0;   // 0: any
    QString selfCode, goodsName, model;           // contained, without regard to case
    QString goodsState;                           // equal; empty: any
    int folderId = 0;                             // the goods folder and its sub-folders; 0: any
    QString userName, userTele, userAddress, oldInOutNo, inOutNo, note, notes, invoice;   // contained
    QString customCode;                           // equal
    int delivery = 0;    // 送货情况: 0 any, 1 需送货, 2 不需送货
    int state = 0;       // 审核打印: 0 any, 1 未审核, 2 已审核, 3 未打印, 4 已打印, 5 已打印未审核
    int payment = 0;     // 收款状态: 0 any, 1 未收款, 2 已收部分, 3 未收和收部分, 4 全款
    int typeItem = 0;    // 单据类型: 0 any, 1 销售单, 2 销售退货单, 3 销售分批原单, 4 销售分批单
    // The person and the role box's item: 0 销售员 (either salesman), 1 审核人, 2 制单员,
    // 3 打印员, 4 回访员; with no role (-1) the person in any of these roles.
    QString person;
    int personRole = -1;
    int visited = 0;     // 回访情况: 0 any, 1 已回访, 2 未回访 (InOutFlags bit 64)
    QString visitResult; // 回访结果: the salesman's or the deliverer's result; empty: any
};

// The statement of the list, newest first. It reads the fields named (the grid's shown ones;
// empty: every column the list can show) and always the document's InOutRecnum, InOutNo,
// InOutType and InOutFlags and the line's Amount and Moneyes.
ListQuery salesQuery(const DataScopes& scopes, const SalesFilter& filter, const QStringList& fields = {});

// What a picker of a mode fixes: the 审核打印 item (-1: none, the box without a choice),
// 单据类型 (-1: none), 收款状态 (-1: none), 含分批原单 ticked, and whether the list leaves
// out the parts of a batch split.
struct PickerMode {
    int state = -1;
    int typeItem = -1;
    int payment = -1;
    bool withSplitSources = false;
    bool receiptPicker = false;
};
PickerMode pickerMode(int mode);

// The row commands a document allows, by its type and flags, the operator's rights and
// system parameter 32 (separateApproval: 32 ≠ 0).
struct RowCommands {
    bool edit = false, reprint = false, approve = false, returnGoods = false, privilegedEdit = false, remove = false;
};
RowCommands rowCommands(int InOutType, int InOutFlags, bool separateApproval, const Workstation& ws);

// Whether the document can be deleted as it stands now (read afresh): "该单号不存在！" when it
// is gone or not a sale or return, "该单已经审核不能删除!", a dispatched document or the
// source or part of a batch split refused. Throws DbError.
StepResult checkSalesDelete(int InOutRecnum, const Workstation& env);

// The privileged delete (right 700904): the stock engine's delete with the query's sales
// kind, in one transaction under the document's row lock. The document's posting and the
// order quantities a print reported are taken back; its receipts, their ledger rows, the
// members' stored value and the vouchers as SalesReversal.h says; its lines go with it.
// Refusals as checkSalesDelete. Throws DbError.
StepResult deleteSalesDocument(int InOutRecnum, const Workstation& env);

// 特权打印: a printed document printed once more (PrintNum + 1, nothing else) under right
// 700902; the form puts it out after the step. Refused with "该单未打印!" when it is not
// printed. Throws DbError.
StepResult reprintSalesDocument(int InOutRecnum, const Workstation& env);

} // namespace sales
