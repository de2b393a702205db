/*
 * Builds the SQL list of money documents for three queries, picks the print kind of a row, and
 * runs the two batch steps on ticked rows: reconciling and marking as printed. The query kind
 * steers all of it, since it narrows the rows by SyType, chooses the client scope and selects the
 * right that is checked. Both batch steps check that right before they open a transaction, write
 * their log lines inside it and commit last, so stamps and log lines take effect together.
 */
#include "MoneyQueries.h"

#include "CashTexts.h"
#include "OtherMoney.h"
#include "db/Connection.h"
#include "names/PrintKinds.h"
#include "print/PrintKindData.h"

namespace accounts {

namespace {

// One entry of the document type box: the caption shown and the SQL condition it stands for. The
// condition relies on the alias a for FinSyInfo.
struct TypeItem {
    const char* caption;
    const char* condition;
};
// The order is part of the contract: the filter carries 1 + the index into this table, so moving
// an entry changes what a chosen number selects. The captions and the conditions stay paired
// because both are read from here.
const TypeItem kTypeItems[] = {
    {"采购付款", "a.SyType = 11"},
    {"销售收款", "a.SyType = 12"},
    {"其他收款", "a.SyType = 100 and a.SyInout = 0"},
    {"其他付款", "a.SyType = 100 and a.SyInout = 1"},
    {"账务转移", "a.SyType = 200"},
    {"账务转移转出", "a.SyType = 200 and a.SyInout = 1"},
    {"账务转移转入", "a.SyType = 200 and a.SyInout = 0"},
    {"充值提现", "a.SyType = 1"},
    {"费用申请", "a.SyType = 3"},
    {"费用报销", "a.SyType = 4"},
    {"其他收入", "a.SyType = 2 and a.SyInout = 0"},
    {"其他支出", "a.SyType = 2 and a.SyInout = 1"},
    {"委托付款", "a.SyType = 13"},
};

// The fragment starts with " and ", so it can only follow an existing WHERE condition, and it
// needs the alias a. For All it is empty and narrows nothing. The list and the reconciliation
// updates share it, so both agree on which documents belong to a kind.
QString kindCondition(MoneyQueryKind kind)
{
    switch (kind) {
    case MoneyQueryKind::SalesReceipts: return QStringLiteral(" and a.SyType = 12");
    case MoneyQueryKind::PurchasePayments: return QStringLiteral(" and a.SyType = 11");
    case MoneyQueryKind::All: break;
    }
    return QString();
}

// Writes the ids as a PostgreSQL array literal, so one bound parameter carries the whole batch: 3
// and 7 become "{3,7}", no ids become "{}".
QString idArray(const QVector<int>& ids)
{
    QStringList out;
    for (int id : ids) out << QString::number(id);
    return QLatin1Char('{') + out.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

QStringList MoneyTypeItems()
{
    QStringList out;
    for (const TypeItem& t : kTypeItems) out << QString::fromUtf8(t.caption);
    return out;
}

// Fixed SQL text comes first, up to the kind's condition; scopes and filters are then added
// through ListQuery as further conditions, so a row must pass every one that applies.
ListQuery MoneyQuery(MoneyQueryKind kind, const DataScopes& scopes, const MoneyQueryFilter& f)
{
    // the names come by joins, one pass over the documents
    QString sql = QStringLiteral(
        "select a.SyRecnum, a.DanJucode, a.SyInout, a.SyType, a.FixNum, a.CarCode, a.CustomCode, a.UserName, a.ClientID,"
        " a.DepartID, a.SyMan, a.InputMan, a.SyDate, a.Notes, a.SumMoneys, a.CashID, a.CashMoney, a.BankID, a.BankMoney,"
        " a.BankID2, a.BankMoney2, a.BankID3, a.BankMoney3, a.HYMoney, a.DJQCodeList, a.DJQMoney, a.OnthName, a.OnthMoney,"
        " a.ComeNote, a.PrintNum, a.PrintMan, a.PrintDate, a.DuizhangMan, a.DuizhangDate, a.InputDate, 0 AS msgflag,"
        " p1.C_name AS InputManName, p2.C_name AS SyManName, p3.C_name AS PrintManName, p4.C_name AS DuizhangManName,"
        " d.DepartName, c.ClientName, k0.KemuName AS CashIDName, k1.KemuName AS BankIDName, k2.KemuName AS BankIDName2,"
        " k3.KemuName AS BankIDName3");
    // TypeName and SFname exist only in the result of All, so readers of the other two kinds can't
    // count on them. SFname calls anything but SyInout 0 a payment, a null included.
    if (kind == MoneyQueryKind::All)
        sql += QStringLiteral(
            ", CASE a.SyType WHEN 11 THEN '采购付款' WHEN 12 THEN '销售收款'"
            " WHEN 100 THEN CASE a.SyInout WHEN 0 THEN '其他收款' WHEN 1 THEN '其他付款' END"
            " WHEN 200 THEN CASE a.SyInout WHEN 0 THEN '账务转入' WHEN 1 THEN '账务转出' END"
            " WHEN 1 THEN '充值提现' WHEN 3 THEN '费用申请' WHEN 4 THEN '费用报销'"
            " WHEN 2 THEN CASE a.SyInout WHEN 0 THEN '其他收入' WHEN 1 THEN '其他支出' END"
            " WHEN 13 THEN '委托付款' END AS TypeName,"
            " CASE WHEN a.SyInout = 0 THEN '收款' ELSE '付款' END AS SFname");
    // Left joins keep a document whose person, department, client or account has no match; its
    // name column is then null. Accounts match on KemuFlag as well as on the id, 2 for cash and 3
    // for the banks. "where 1 = 1" gives the kind's " and ..." something to follow.
    sql += QStringLiteral(
        " from FinSyInfo a"
        " left join DepartPeson p1 on p1.C_code = a.InputMan left join DepartPeson p2 on p2.C_code = a.SyMan"
        " left join DepartPeson p3 on p3.C_code = a.PrintMan left join DepartPeson p4 on p4.C_code = a.DuizhangMan"
        " left join Department d on d.DepartID = a.DepartID left join ClientInfo c on c.ClientID = a.ClientID"
        " left join CanshuInit k0 on k0.KemuID = a.CashID and k0.KemuFlag = 2"
        " left join CanshuInit k1 on k1.KemuID = a.BankID and k1.KemuFlag = 3"
        " left join CanshuInit k2 on k2.KemuID = a.BankID2 and k2.KemuFlag = 3"
        " left join CanshuInit k3 on k3.KemuID = a.BankID3 and k3.KemuFlag = 3"
        " where 1 = 1");
    sql += kindCondition(kind);
    ListQuery q(sql);
    q.departScope(scopes, QStringLiteral("a"));
    // An operator limited to own records still sees documents entered by someone else if SyMan
    // names the operator.
    if (scopes.ownRecordsOnly)
        q.where(QStringLiteral("(a.InputMan = :own or a.SyMan = :own)"), {{QStringLiteral(":own"), scopes.operatorId}});
    switch (kind) {
    case MoneyQueryKind::All: q.clientScope(scopes.anyClients, QStringLiteral("a")); break;
    case MoneyQueryKind::SalesReceipts: q.clientScope(scopes.customers, QStringLiteral("a")); break;
    case MoneyQueryKind::PurchasePayments: q.clientScope(scopes.suppliers, QStringLiteral("a")); break;
    }
    if (kind == MoneyQueryKind::All) {
        // An unticked box excludes its direction. With both unticked, neither receipts (0) nor
        // payments (1) remain.
        if (!f.receipts) q.where(QStringLiteral("a.SyInout <> 0"));
        if (!f.payments) q.where(QStringLiteral("a.SyInout <> 1"));
    }
    if (f.dated) q.dateRange(MoneyDateColumnName(f.dateColumn, QStringLiteral("a")), f.from, f.to);
    if (!f.person.trimmed().isEmpty()) {
        static const char* const roles[] = {"a.SyMan", "a.InputMan", "a.PrintMan", "a.DuizhangMan"};
        // The clamp keeps the index inside the array: a role of 7 reads a.DuizhangMan, a role of
        // -1 reads a.SyMan.
        q.equals(QString::fromLatin1(roles[std::clamp(f.personRole, 0, 3)]), f.person.trimmed());
    }
    switch (f.state) {
    case 1: q.where(QStringLiteral("a.PrintDate is null")); break;
    case 2: q.where(QStringLiteral("a.PrintDate is not null")); break;
    case 3: q.where(QStringLiteral("a.DuizhangDate is null")); break;
    case 4: q.where(QStringLiteral("a.DuizhangDate is not null")); break;
    default: break;
    }
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.contains(QStringLiteral("a.CarCode"), f.carCode)
        .contains(QStringLiteral("a.DanJucode"), f.danJucode)
        .contains(QStringLiteral("a.OnthName"), f.onthName)
        .contains(QStringLiteral("a.CustomCode"), f.customCode)
        .contains(QStringLiteral("a.DJQCodeList"), f.djqCodes)
        .contains(QStringLiteral("a.UserName"), f.userName)
        .contains(QStringLiteral("a.Notes"), f.notes);
    q.equals(QStringLiteral("a.ComeNote"), f.comeNote.trimmed(), !f.comeNote.trimmed().isEmpty());
    q.equals(QStringLiteral("a.CashID"), f.cashAccount, f.cashAccount > 0);
    // The account may sit in any of the three bank slots; the brackets keep the or from loosening
    // the other conditions.
    if (f.bankAccount > 0)
        q.where(QStringLiteral("(a.BankID = :bankacc or a.BankID2 = :bankacc or a.BankID3 = :bankacc)"),
                {{QStringLiteral(":bankacc"), f.bankAccount}});
    // Position 0 is the blank item, hence the - 1: typeItem 6 reads index 5, transfers with
    // SyInout 1. Numbers past the table's end add no condition.
    if (kind == MoneyQueryKind::All && f.typeItem > 0 && f.typeItem <= int(std::size(kTypeItems)))
        q.where(QString::fromLatin1(kTypeItems[f.typeItem - 1].condition));
    // SyRecnum settles the order of documents with the same SyDate.
    return q.orderBy(QStringLiteral("a.SyDate DESC, a.SyRecnum DESC"));
}

// In the two narrower queries the kind alone decides and SyType is not looked at. Under All,
// SyType decides, and SyInout counts only for the types that go both ways: a transfer with SyInout
// 0 prints as a receipt, with 1 as a payment. An unlisted SyType gives 0.
int MoneyRowPrintKind(MoneyQueryKind kind, int SyType, int SyInout)
{
    switch (kind) {
    case MoneyQueryKind::SalesReceipts: return int(PrintKind::SalesReceipt);
    case MoneyQueryKind::PurchasePayments: return int(PrintKind::PurchasePayment);
    case MoneyQueryKind::All: break;
    }
    switch (SyType) {
    case moneysource::MemberRecharge: return int(PrintKind::Receipt);
    case moneysource::OtherIncomeExpense:
    case moneysource::ExpenseApplication:
    case moneysource::FreeStanding:
    case moneysource::Transfer: return SyInout == 0 ? int(PrintKind::Receipt) : int(PrintKind::Payment);
    case moneysource::ExpenseReimbursement: return int(PrintKind::Payment);
    case moneysource::Purchase: return int(PrintKind::PurchasePayment);
    case moneysource::Sales: return int(PrintKind::SalesReceipt);
    case moneysource::Outsourcing: return 28;
    default: return 0;
    }
}

namespace {
// Marking and clearing are separate rights, and each query has its own pair; All falls through to
// the ledger reconciliation pair.
Right reconcileRight(MoneyQueryKind kind, bool mark)
{
    switch (kind) {
    case MoneyQueryKind::SalesReceipts:
        return mark ? Right::SalesReceiptQueryBatchReconcile : Right::SalesReceiptQueryBatchUnreconcile;
    case MoneyQueryKind::PurchasePayments:
        return mark ? Right::PurchasePaymentQueryBatchReconcile : Right::PurchasePaymentQueryBatchUnreconcile;
    case MoneyQueryKind::All: break;
    }
    return mark ? Right::LedgerReconciliationBatchReconcile : Right::LedgerReconciliationBatchUnreconcile;
}

Right batchPrintRight(MoneyQueryKind kind)
{
    switch (kind) {
    case MoneyQueryKind::SalesReceipts: return Right::SalesReceiptQueryBatchPrint;
    case MoneyQueryKind::PurchasePayments: return Right::PurchasePaymentQueryBatchPrint;
    case MoneyQueryKind::All: break;
    }
    return Right::LedgerReconciliationBatchPrint;
}
} // namespace

// The right is checked even for an empty batch, which then returns zero counts without a
// transaction or a log line. ticked counts the ids passed in, changed the rows the update
// returned: clearing 5 ids of which 2 carry no stamp gives 5 and 3.
Result<ReconcileOutcome> ReconcileMoneyDocuments(const Workstation& ws, MoneyQueryKind kind, const QVector<int>& SyRecnums,
                                                 bool mark, const QString& menu)
{
    if (!ws.right(reconcileRight(kind, mark)))
        return Result<ReconcileOutcome>::refuse(mark ? QStringLiteral("你没有权限对账！") : QStringLiteral("你没有权限反对账！"));
    ReconcileOutcome out;
    out.ticked = SyRecnums.size();
    if (SyRecnums.isEmpty()) return out;
    Connection& db = ws.connection();
    Transaction t(db);
    // The kind's condition is repeated here so that an id of another kind is left untouched.
    // Marking overwrites an earlier stamp; clearing demands an existing one, so rows without it
    // are neither counted nor logged.
    SqlResult r = mark
        ? db.run(QStringLiteral("UPDATE FinSyInfo a SET DuizhangMan = :op, DuizhangDate = getdate()"
                                " WHERE a.SyRecnum = ANY(CAST(:ids AS integer[]))%1 RETURNING a.DanJucode, a.SumMoneys")
                     .arg(kindCondition(kind)),
                 {{QStringLiteral(":op"), ws.operatorId}, {QStringLiteral(":ids"), idArray(SyRecnums)}})
        : db.run(QStringLiteral("UPDATE FinSyInfo a SET DuizhangMan = NULL, DuizhangDate = NULL"
                                " WHERE a.SyRecnum = ANY(CAST(:ids AS integer[])) AND a.DuizhangDate IS NOT NULL%1"
                                " RETURNING a.DanJucode, a.SumMoneys")
                     .arg(kindCondition(kind)),
                 {{QStringLiteral(":ids"), idArray(SyRecnums)}});
    const QString step = mark ? cashtext::StepReconcile : cashtext::StepUnreconcile;
    // RETURNING supplies number and amount from the update itself, so the log names exactly the
    // rows changed. They are collected first, and their count becomes changed.
    QStringList lines;
    while (r.next()) lines << MoneyLogText(step, r.value(0).toString().trimmed(), Currency::fromVariant(r.value(1)));
    out.changed = int(lines.size());
    for (const QString& line : std::as_const(lines)) ws.writeLog(menu, line);
    // The step's own line is written even if no row changed.
    ws.writeLog(menu, step);
    t.commit();
    return out;
}

// kind serves only to pick the right; what is marked follows row.kind, which can differ from row
// to row under All.
StepResult MarkMoneyRowsPrinted(const Workstation& ws, MoneyQueryKind kind, const QVector<MoneyPrintRow>& rows, const QString& menu)
{
    if (!ws.right(batchPrintRight(kind))) return StepResult::refuse(QStringLiteral("你没有权限打印！"));
    Transaction t(ws.connection());
    for (const MoneyPrintRow& row : rows) {
        // A row whose kind has no template gets neither a print mark nor a log line, and the batch
        // goes on with the next one.
        if (PrintDocumentTemplate(row.kind).isEmpty()) continue;
        MarkDocumentPrinted(QString::number(row.SyRecnum), row.kind, ws);
        ws.writeLog(menu, MoneyLogText(cashtext::StepPrint, row.number, row.amount));
    }
    // the batch's own line goes with its marks
    ws.writeLog(menu, cashtext::StepPrint);
    t.commit();
    return StepResult::done();
}

} // namespace accounts
