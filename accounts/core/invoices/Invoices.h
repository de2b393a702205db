// The invoice register (FinInvoiceInOut): the checks of one invoice, its stamps, the list's
// statement and the import of invoices from a workbook.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace accounts {

inline const QString InvoiceMenu = QStringLiteral("发票管理");
inline const QString InvoiceNoRightAdd = QStringLiteral("你没有权限添加！");

struct InvoiceInput {
    int recnum = 0;              // 0: a new invoice
    QString InvoiceCode;
    QDateTime InvoiceDate;
    int InvoiceType = 0;         // 0 普通发票, 1 增值发票, 2 其他发票
    int InvoiceInout = 1;        // 0 收到, 1 开出
    QString Summary, YewuCode, UserName, Notes;
    int ClientID = 0, DepartID = 0;   // 0: none
    QString SumMoneys;           // as typed
    QString InputMan;            // staff code
};

// In the editor's order: "发票单号不能为空!", "发票单号重复!" (trimmed, over received and issued
// alike), "发票金额不能为空!", an amount that is no amount, negative or beyond the bound
// (ReadTypedAmount of "发票金额"), "请选择经办人!", "请选择部门!". Throws DbError.
StepResult checkInvoice(const InvoiceInput& in, Connection& db);
// Holds the number check of the caller's transaction against a concurrent save or import.
void lockInvoiceNumbers(Connection& db);
// Inside the editor's save transaction, before checkInvoice: the numbers locked; a new
// invoice (recnum 0) needs right 501601 ("你没有权限添加！"); a changed one right 501602
// ("你没有权限修改！"), its row locked, in the operator's scopes and neither void nor deleted
// ("该发票已作废或已删除，不能修改!"). Throws DbError.
StepResult lockInvoiceForSave(const Workstation& ws, int recnum);

// The stamps and the delete of one invoice, each one statement without a transaction: the
// void only on an invoice not void, the un-void only on a void one. True when the invoice
// changed; then its log line under "发票管理" (删除发票 / 作废发票 / 反作废发票 编号：number; the
// reconciliations log the batch's step text given). A failure is passed over (false).
// Refused, nothing changed, without the stamp's right (批量对账 501607, 批量反对账 501608,
// 作废 501609, 反作废 501610, 删除 501603, 批量删除 501605: InvoiceNoRight) and for an invoice
// outside the operator's departments or, under 104060, made by another (RowScope.h).
enum class InvoiceStamp { Reconcile, Unreconcile, Void, Unvoid, Delete, BatchDelete };
Right invoiceStampRight(InvoiceStamp stamp);
QString InvoiceNoRight(InvoiceStamp stamp);   // "你没有权限删除！", "你没有权限作废！", …
Result<bool> stampInvoice(const Workstation& ws, InvoiceStamp stamp, int recnum, const QString& number,
                          const QString& stepText = QString());

struct InvoiceFilter {
    bool received = true, issued = true;
    struct Range { bool on = false; int column = 0; QDate from, to; };
    Range range1{true, 0, {}, {}}, range2{false, 1, {}, {}};   // columns: 发票日期, 制单日期, 打印日期, 对账日期, 作废日期
    int personRole = 0;          // 0 制单员, 1 打印员, 2 对账员, 3 作废员
    QString person;
    int state = 0;               // 0 any, 1 未打印, 2 已打印, 3 未对账, 4 已对账, 5 未作废, 6 已作废
    int departId = 0, clientId = 0;
    QString code, yewuCode, summary, userName, notes;
    int type = 0;                // 0 any, 1..3 InvoiceType 0..2
};
ListQuery invoiceQuery(const InvoiceFilter& f, const DataScopes& scopes);

// ---------------------------------------------------------------------------- import
// The workbook's columns, in this order from its first column; the first row holds these titles.
// The import adds invoices: right 501601, as "导入" is enabled by it ("你没有权限添加！").
const QStringList& invoiceImportColumns();
struct InvoiceImportRow {
    int rowNumber = 0;           // the worksheet's row number
    QStringList cells;           // in the order of invoiceImportColumns()
};
struct InvoiceImportOutcome {
    int imported = 0;
    QList<QPair<int, QString>> bad;   // row number, reason
};
// Checks every row (number, duplicates in the register and in the workbook, a date the date
// boxes hold, type, kind, an amount not negative with at most four decimals (ImportCells.h),
// partner and department by name, the handler by code or name), then writes the good
// rows in one transaction with one log line (count and amount); bad rows are skipped and
// reported. Throws DbError.
Result<InvoiceImportOutcome> importInvoices(const Workstation& ws, const QList<InvoiceImportRow>& rows);

} // namespace accounts
