// The receipt and payment queries (明细对账, 销售收款查询, 采购付款查询): the money documents with
// the names of their persons, department, partner and accounts, under the filters of the
// query's boxes and the operator's scopes; their reconciliation, which stamps or clears
// DuizhangMan and DuizhangDate of the ticked rows; and the print kind a row prints with.
#pragma once

#include "AccountBalances.h"
#include "MoneyDocument.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QVector>

namespace accounts {

// Which documents a query lists.
enum class MoneyQueryKind {
    All,                // 明细对账: every kind, with TypeName and SFname
    SalesReceipts,      // 销售收款查询: SyType 12
    PurchasePayments,   // 采购付款查询: SyType 11
};

// The items of 单据类型 (明细对账), in the box's order after its blank item.
QStringList MoneyTypeItems();

struct MoneyQueryFilter {
    bool receipts = true;   // 收款 (明细对账 only)
    bool payments = true;   // 付款 (明细对账 only)
    bool dated = true;
    MoneyDateColumn dateColumn = MoneyDateColumn::SyDate;
    QDate from, to;         // both days included
    QString person;         // a staff code
    int personRole = 0;     // 0 SyMan (收付款员, 收银员, 付款员), 1 InputMan, 2 PrintMan, 3 DuizhangMan
    int state = 0;          // 0 any, 1 未打印, 2 已打印, 3 未对账, 4 已对账
    int departId = 0;
    int clientId = 0;
    QString carCode, danJucode, onthName, customCode, djqCodes, userName, notes;
    QString comeNote;       // exact
    int cashAccount = 0;
    int bankAccount = 0;    // in any of the three bank slots
    int typeItem = 0;       // 0 any, else 1 + the index in MoneyTypeItems()
};

// The list of a query: every row unticked (msgflag 0), newest first.
ListQuery MoneyQuery(MoneyQueryKind kind, const DataScopes& scopes, const MoneyQueryFilter& f);

// The print kind of a listed row: the sales receipts 23 and the purchase payments 24 in their
// own queries; in 明细对账 14 for recharges and for receipts of other income, applications,
// free-standing receipts and transfers, 15 for payments of those, and for the kinds that have
// a print of their own that one (reimbursements 15, purchase payments 24, sales receipts 23,
// outsourcing payments 28).
int MoneyRowPrintKind(MoneyQueryKind kind, int SyType, int SyInout);

// What a reconciliation batch did.
struct ReconcileOutcome {
    int ticked = 0;    // rows asked for
    int changed = 0;   // rows stamped (or cleared)
};

// Stamps (mark) or clears the reconciliation of the documents SyRecnums of the query's kind
// in one statement: marking stamps the operator and the server's time, also on rows already
// reconciled; clearing touches only reconciled rows. Each changed row is logged under menu
// with its number and amount, then the step ("批量过账", "批量反过账") once; all in one
// transaction. Refused without the query's right to reconcile (明细对账 500603, 收款查询
// 701303, 付款查询 601003) or to clear (500604, 701304, 601004): "你没有权限对账！",
// "你没有权限反对账！". Throws DbError.
Result<ReconcileOutcome> ReconcileMoneyDocuments(const Workstation& ws, MoneyQueryKind kind, const QVector<int>& SyRecnums,
                                                 bool mark, const QString& menu);

// A ticked row to print: its record, print kind, number and amount.
struct MoneyPrintRow {
    int SyRecnum = 0;
    int kind = 0;
    QString number;
    Currency amount;
};
// Raises the print counters of the rows (those of a kind without a printed form are left
// out) and logs each under menu with "批量打印", its number and amount, and the batch with
// "批量打印", in one transaction: the pages follow on the printer chosen before. Refused
// without the query's right to print in batch (收款查询 701302, 付款查询 601002, 明细对账
// 500602): "你没有权限打印！". Throws DbError.
StepResult MarkMoneyRowsPrinted(const Workstation& ws, MoneyQueryKind kind, const QVector<MoneyPrintRow>& rows, const QString& menu);

} // namespace accounts
