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

struct InvoiceInput {
    int recnum = 0;              // 0: a new invoice
    QString InvoiceCode;
    QDateTime InvoiceDate;
    int InvoiceType = 0;         // 0 普通发票, 1 增值发票, 2 其他发票
    int InvoiceInout = 1;        // 0 收到, 1 开出
    QString Summary, YewuCode, UserName, Notes;
    int ClientID = 0, DepartID = 0;   // 0: none
    QString SumMoneys;           // as typed; not an amount: stored NULL
    QString InputMan;            // staff code
};

// In the editor's order: "发票单号不能为空!", "发票单号重复!" (trimmed, over received and issued
// alike), "发票金额不能为空!", "请选择经办人!", "请选择部门!". Throws DbError.
StepResult checkInvoice(const InvoiceInput& in, Connection& db);
// Holds the number check of the caller's transaction against a concurrent save or import.
void lockInvoiceNumbers(Connection& db);

// The stamps and the delete of one invoice, each one statement without a transaction: the
// void only on an invoice not void, the un-void only on a void one. True when the invoice
// changed; then its log line under "发票管理" (删除发票 / 作废发票 / 反作废发票 编号：number; the
// reconciliations log the batch's step text given). A failure is passed over (false).
enum class InvoiceStamp { Reconcile, Unreconcile, Void, Unvoid, Delete };
bool stampInvoice(const Workstation& ws, InvoiceStamp stamp, int recnum, const QString& number,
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
const QStringList& invoiceImportColumns();
struct InvoiceImportRow {
    int rowNumber = 0;           // the worksheet's row number
    QStringList cells;           // in the order of invoiceImportColumns()
};
struct InvoiceImportOutcome {
    int imported = 0;
    QList<QPair<int, QString>> bad;   // row number, reason
};
// Checks every row (number, duplicates in the register and in the workbook, date, type, kind,
// amount, partner and department by name, the handler by code or name), then writes the good
// rows in one transaction with one log line (count and amount); bad rows are skipped and
// reported. Throws DbError.
InvoiceImportOutcome importInvoices(const Workstation& ws, const QList<InvoiceImportRow>& rows);

} // namespace accounts
