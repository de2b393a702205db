/*
 * Keeps the rows of FinInvoiceInOut: it tests typed input, locks a row for saving, stamps or
 * deletes invoices, builds the list's query and imports sheets. Saves and the import share one
 * advisory lock, so a number found free stays free for the holder until its transaction ends; take
 * that lock inside an open transaction and before looking the number up. Rights are tested before
 * anything is locked or written. User errors come back as refusals or, in an import, as bad rows,
 * while a stamp turns a database error into false.
 */
#include "Invoices.h"

#include "RowScope.h"
#include "db/DataSet.h"
#include "db/DbError.h"
#include "docs/ImportCells.h"

#include <QSet>

namespace accounts {

namespace {
QString p(const char* name) { return QString::fromLatin1(name); }
// An id of 0 or less is bound as a typed integer NULL, so "no client" is stored as NULL and not as
// 0.
QVariant intOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int)); }
// The row recnum itself is left out, so an invoice may keep its own number when changed; a new one
// passes 0. Voided invoices still hold their numbers, as ZuofeiDate is not looked at.
bool codeTaken(Connection& db, const QString& code, int recnum)
{
    return !db.scalar(QStringLiteral("select Recnum from FinInvoiceInOut where InvoiceCode = :c and Recnum <> :r limit 1"),
                      {{p(":c"), code}, {p(":r"), recnum}})
                .isNull();
}
} // namespace

// Returns the first refusal, together with the field it concerns, and writes nothing. The
// duplicate test is only as good as the moment it runs: without lockInvoiceNumbers held, another
// workstation can take the number right after it.
StepResult checkInvoice(const InvoiceInput& in, Connection& db)
{
    const QString code = in.InvoiceCode.trimmed();
    if (code.isEmpty()) return StepResult::refuse(QStringLiteral("发票单号不能为空!"), p("InvoiceCode"));
    if (codeTaken(db, code, in.recnum)) return StepResult::refuse(QStringLiteral("发票单号重复!"), p("InvoiceCode"));
    if (in.SumMoneys.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("发票金额不能为空!"), p("SumMoneys"));
    // the amount as typed, or refused by its box: never stored as empty while the save is done
    if (const auto money = ReadTypedAmount(in.SumMoneys, QStringLiteral("发票金额"), p("SumMoneys")); !money) return money.refusal();
    if (in.InputMan.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择经办人!"), p("InputMan"));
    if (in.DepartID <= 0) return StepResult::refuse(QStringLiteral("请选择部门!"), p("DepartID"));
    return StepResult::done();
}

// PostgreSQL frees this lock by itself at commit or rollback, and there is no call to release it
// earlier. Outside a transaction it would be gone as soon as the statement ends and would protect
// nothing.
void lockInvoiceNumbers(Connection& db) { db.execute(QStringLiteral("select pg_advisory_xact_lock(80117)")); }

// Call it within the save's transaction, before the number is checked and the row written, since
// both locks must last until the commit. A recnum of 0 or less means a new invoice, which has no
// row to lock or scope to test. The number lock comes before the row lock; keep that order, so
// that two saves cannot wait for each other.
StepResult lockInvoiceForSave(const Workstation& ws, int recnum)
{
    Connection& db = ws.connection();
    if (recnum <= 0) {
        if (!ws.right(Right::InvoiceAdd)) return StepResult::refuse(InvoiceNoRightAdd);
        lockInvoiceNumbers(db);
        return StepResult::done();
    }
    if (!ws.right(Right::InvoiceEdit)) return StepResult::refuse(QStringLiteral("你没有权限修改！"));
    lockInvoiceNumbers(db);
    // voided or deleted meanwhile on another workstation: no longer changed
    const QVariant open = db.scalar(QStringLiteral("select ZuofeiDate is null from FinInvoiceInOut where Recnum = :r for update"),
                                    {{p(":r"), recnum}});
    // One test covers both cases: a voided row yields false, and a deleted row yields a null
    // value, which also reads as false. The row stays locked after it, so a void or delete from
    // elsewhere waits for this transaction.
    if (!open.toBool()) return StepResult::refuse(QStringLiteral("该发票已作废或已删除，不能修改!"));
    return checkRowScope(ws, {p("FinInvoiceInOut"), p("Recnum"), recnum, p("DepartID"), p("InputMan")});
}

Right invoiceStampRight(InvoiceStamp stamp)
{
    switch (stamp) {
    case InvoiceStamp::Reconcile: return Right::InvoiceBatchReconcile;
    case InvoiceStamp::Unreconcile: return Right::InvoiceBatchUnreconcile;
    case InvoiceStamp::Void: return Right::InvoiceVoid;
    case InvoiceStamp::Unvoid: return Right::InvoiceUnvoid;
    case InvoiceStamp::Delete: return Right::InvoiceDelete;
    // Leaves the switch for the return below it, which also gives any value outside the enum a
    // right to be tested.
    case InvoiceStamp::BatchDelete: break;
    }
    return Right::InvoiceBatchDelete;
}

QString InvoiceNoRight(InvoiceStamp stamp)
{
    switch (stamp) {
    case InvoiceStamp::Reconcile: return QStringLiteral("你没有权限对账！");
    case InvoiceStamp::Unreconcile: return QStringLiteral("你没有权限反对账！");
    case InvoiceStamp::Void: return QStringLiteral("你没有权限作废！");
    case InvoiceStamp::Unvoid: return QStringLiteral("你没有权限反作废！");
    case InvoiceStamp::Delete:
    case InvoiceStamp::BatchDelete: break;
    }
    return QStringLiteral("你没有权限删除！");
}

// Three outcomes: a refusal when the right or the row's scope forbids the stamp, false when the
// database failed or no row changed, true when the row was changed. A batch can therefore go on
// after false. stepText is used for the two reconcile stamps only; the others build their log line
// from number.
Result<bool> stampInvoice(const Workstation& ws, InvoiceStamp stamp, int recnum, const QString& number, const QString& stepText)
{
    if (!ws.right(invoiceStampRight(stamp))) return Result<bool>::refuse(InvoiceNoRight(stamp));
    try {
        if (StepResult r = checkRowScope(ws, {p("FinInvoiceInOut"), p("Recnum"), recnum, p("DepartID"), p("InputMan")}); !r) return r;
    } catch (const DbError&) {
        return false;   // passed over, as every stamp of a batch
    }
    QString sql, log;
    switch (stamp) {
    case InvoiceStamp::Reconcile:
        sql = QStringLiteral("update FinInvoiceInOut set DuizhangMan = :op, DuizhangDate = getdate() where Recnum = :r");
        log = stepText;
        break;
    case InvoiceStamp::Unreconcile:
        sql = QStringLiteral("update FinInvoiceInOut set DuizhangMan = NULL, DuizhangDate = NULL where Recnum = :r");
        log = stepText;
        break;
    case InvoiceStamp::Void:
        // The condition on ZuofeiDate keeps the first voiding: a second one changes 0 rows, so the
        // earlier operator and date stand, nothing is logged and the result is false. Unvoid
        // mirrors this for an invoice that is not voided.
        sql = QStringLiteral("update FinInvoiceInOut set ZuofeiMan = :op, ZuofeiDate = getdate() where Recnum = :r and ZuofeiDate is null");
        log = QStringLiteral("作废发票 编号：") + number;
        break;
    case InvoiceStamp::Unvoid:
        sql = QStringLiteral("update FinInvoiceInOut set ZuofeiMan = NULL, ZuofeiDate = NULL where Recnum = :r and ZuofeiDate is not null");
        log = QStringLiteral("反作废发票 编号：") + number;
        break;
    case InvoiceStamp::Delete:
    case InvoiceStamp::BatchDelete:
        sql = QStringLiteral("delete from FinInvoiceInOut where Recnum = :r");
        log = QStringLiteral("删除发票 编号：") + number;
        break;
    }
    SqlParams params{{p(":r"), recnum}};
    // Only Reconcile and Void name an operator; the other statements have no :op to bind a value
    // to.
    if (sql.contains(QLatin1String(":op"))) params.add(p(":op"), ws.operatorId);
    int changed = 0;
    try {
        // the stamp and its line together
        Transaction t(ws.connection());
        changed = ws.connection().execute(sql, params);
        // No log line for a stamp that changed nothing, nor for a reconcile stamp whose caller
        // passed an empty stepText.
        if (changed > 0 && !log.isEmpty()) ws.writeLog(InvoiceMenu, log);
        t.commit();
    } catch (const DbError&) {
        return false;   // passed over, as every stamp of a batch
    }
    return changed > 0;
}

ListQuery invoiceQuery(const InvoiceFilter& f, const DataScopes& scopes)
{
    // The left joins keep an invoice in the list when its client, department or a person is unset
    // or no longer found. The closing "where 1 = 1" lets each filter below be added as a further
    // condition.
    ListQuery q(QStringLiteral(
        "select a.*, im.C_name as InputManName, pm.C_name as PrintManName, dm.C_name as DuizhangManName, "
        "zm.C_name as ZuofeiManName, coalesce(d.DepartName, '') as DepartName, c.ClientName, "
        "(case a.InvoiceType when 0 then '普通发票' when 1 then '增值发票' when 2 then '其他发票' end) as TypeName, "
        "(case when a.InvoiceInout = 0 then '收到' else '开出' end) as InoutName "
        "from FinInvoiceInOut a left join DepartPeson im on im.C_code = a.InputMan "
        "left join DepartPeson pm on pm.C_code = a.PrintMan left join DepartPeson dm on dm.C_code = a.DuizhangMan "
        "left join DepartPeson zm on zm.C_code = a.ZuofeiMan left join Department d on d.DepartID = a.DepartID "
        "left join ClientInfo c on c.ClientID = a.ClientID where 1 = 1"));
    q.departScope(scopes, p("a"));
    q.ownRecords(scopes, p("a.InputMan"));
    // Each cleared flag takes its direction out, 0 being received and 1 issued; with both cleared,
    // neither is left.
    if (!f.received) q.where(p("a.InvoiceInout <> 0"));
    if (!f.issued) q.where(p("a.InvoiceInout <> 1"));
    static const char* columns[] = {"a.InvoiceDate", "a.InputDate", "a.PrintDate", "a.DuizhangDate", "a.ZuofeiDate"};
    // The column index is clamped into the array: 7 reads entry 4, ZuofeiDate, and -1 reads entry
    // 0, InvoiceDate. When both ranges are on, an invoice must satisfy both.
    for (const InvoiceFilter::Range& r : {f.range1, f.range2})
        if (r.on) q.dateRange(QString::fromLatin1(columns[qBound(0, r.column, 4)]), r.from, r.to);
    static const char* roles[] = {"a.InputMan", "a.PrintMan", "a.DuizhangMan", "a.ZuofeiMan"};
    q.equals(QString::fromLatin1(roles[qBound(0, f.personRole, 3)]), f.person, !f.person.isEmpty());
    // The index is the filter's state, so the order is fixed: 3 lists invoices not yet reconciled.
    // Entry 0 means no condition and is never read, as the test below starts at 1.
    static const char* states[] = {nullptr, "a.PrintDate is null", "a.PrintDate is not null", "a.DuizhangDate is null",
                                   "a.DuizhangDate is not null", "a.ZuofeiDate is null", "a.ZuofeiDate is not null"};
    if (f.state > 0 && f.state <= 6) q.where(QString::fromLatin1(states[f.state]));
    q.equals(p("a.DepartID"), f.departId, f.departId > 0).equals(p("a.ClientID"), f.clientId, f.clientId > 0);
    q.contains(p("a.InvoiceCode"), f.code).contains(p("a.YewuCode"), f.yewuCode).contains(p("a.Summary"), f.summary);
    q.contains(p("a.UserName"), f.userName).contains(p("a.Notes"), f.notes);
    // The filter counts from 1 because 0 means any type, while the table stores 0 to 2: type 2
    // looks for 1, 增值发票.
    q.equals(p("a.InvoiceType"), f.type - 1, f.type >= 1 && f.type <= 3);
    // Recnum settles the order of invoices with the same date.
    return q.orderBy(QStringLiteral("a.InvoiceDate DESC, a.Recnum DESC"));
}

// ---------------------------------------------------------------------------- import
const QStringList& invoiceImportColumns()
{
    // The order is a contract with importInvoices, which reads cells by these positions and takes
    // the titles for its messages from here. Moving a column means changing the cell numbers there
    // too.
    static const QStringList c{QStringLiteral("发票单号"), QStringLiteral("发票日期"), QStringLiteral("发票类型"),
                               QStringLiteral("收开类型"), QStringLiteral("发票金额"), QStringLiteral("往来单位"),
                               QStringLiteral("部门"),     QStringLiteral("经办人"),   QStringLiteral("业务单号"),
                               QStringLiteral("客户名称"), QStringLiteral("摘要"),     QStringLiteral("备注")};
    return c;
}

namespace {
// Returns 0 for an empty cell, -1 for a text that matches nothing, else the id, so a caller can
// allow an empty cell and still refuse an unknown name.
int lookupId(Connection& db, const QString& sql, const QString& text)
{
    if (text.trimmed().isEmpty()) return 0;
    const QVariant v = db.scalar(sql, {{p(":t"), text.trimmed()}});
    return v.isNull() ? -1 : v.toInt();
}
} // namespace

// A faulty row is noted in out.bad with its row number and skipped, while the good rows are still
// imported. A DbError is not caught here: it leaves before the commit, so no row of the sheet is
// kept.
Result<InvoiceImportOutcome> importInvoices(const Workstation& ws, const QList<InvoiceImportRow>& rows)
{
    if (!ws.right(Right::InvoiceAdd)) return Result<InvoiceImportOutcome>::refuse(InvoiceNoRightAdd);
    Connection& db = ws.connection();
    InvoiceImportOutcome out;
    Transaction t(db);
    lockInvoiceNumbers(db);
    QSet<QString> seen;
    Currency total;
    // the text cells by their place in the row, and the column each is stored in
    const ImportTextWidths widths(db, QStringLiteral("FinInvoiceInOut"));
    const std::pair<int, const char*> texts[] = {{0, "InvoiceCode"}, {8, "YewuCode"}, {9, "UserName"}, {10, "Summary"}, {11, "Notes"}};
    const QStringList types{QStringLiteral("普通发票"), QStringLiteral("增值发票"), QStringLiteral("其他发票")};
    const QStringList kinds{QStringLiteral("收到"), QStringLiteral("开出")};
    for (const InvoiceImportRow& row : rows) {
        // A row shorter than the header gives empty cells for its missing end.
        auto cell = [&](int i) { return i < row.cells.size() ? row.cells.at(i).trimmed() : QString(); };
        auto bad = [&](const QString& why) { out.bad.append({row.rowNumber, why}); };
        InvoiceInput in;
        in.InvoiceCode = cell(0);
        if (in.InvoiceCode.isEmpty()) { bad(QStringLiteral("发票单号不能为空")); continue; }
        QString tooLong;
        // Only the first text that is too long is reported for a row.
        for (const auto& [i, column] : texts)
            if (tooLong.isEmpty()) tooLong = widths.fault(QLatin1String(column), invoiceImportColumns().at(i), cell(i));
        if (!tooLong.isEmpty()) { bad(tooLong); continue; }
        // Compared in lower case, so "ab1" after "AB1" is a repeat. It comes before the table
        // look-up, which would also find rows inserted by this import and blame the table for a
        // repeat within the sheet.
        if (seen.contains(in.InvoiceCode.toLower())) { bad(QStringLiteral("发票单号在表中重复")); continue; }
        if (codeTaken(db, in.InvoiceCode, 0)) { bad(QStringLiteral("发票单号重复")); continue; }
        const CellValue<QDateTime> date = ImportDateTime(invoiceImportColumns().at(1), cell(1));
        // Two different failures: a cell that cannot be read carries its own fault text, while an
        // empty cell is readable but has no value. The amount below is tested the same way.
        if (!date) { bad(date.fault); continue; }
        if (!date.value) { bad(QStringLiteral("发票日期不能为空")); continue; }
        in.InvoiceDate = *date.value;
        // The position in types is the stored code, so 增值发票 gives 1; an empty cell means 0, 普通发票,
        // and an unknown text gives -1.
        in.InvoiceType = cell(2).isEmpty() ? 0 : int(types.indexOf(cell(2)));
        if (in.InvoiceType < 0) { bad(QStringLiteral("发票类型无效")); continue; }
        // An empty cell means 1, 开出.
        in.InvoiceInout = cell(3).isEmpty() ? 1 : int(kinds.indexOf(cell(3)));
        if (in.InvoiceInout < 0) { bad(QStringLiteral("收开类型无效")); continue; }
        // an amount is stored as written: never negative, never rounded
        const CellValue<Currency> sum = ImportAmount(invoiceImportColumns().at(4), cell(4));
        if (!sum) { bad(sum.fault); continue; }
        if (!sum.value) { bad(QStringLiteral("发票金额不能为空")); continue; }
        const std::optional<Currency>& money = sum.value;
        in.SumMoneys = money->toString(4);
        in.ClientID = lookupId(db, QStringLiteral("select ClientID from ClientInfo where lower(ClientName) = lower(:t) order by ClientID limit 1"), cell(5));
        if (in.ClientID < 0) { bad(QStringLiteral("往来单位不存在")); continue; }
        in.DepartID = lookupId(db, QStringLiteral("select DepartID from Department where lower(DepartName) = lower(:t) order by DepartID limit 1"), cell(6));
        // The department is required, so 0 is refused as well as -1; the client above may stay
        // empty.
        if (in.DepartID <= 0) { bad(in.DepartID < 0 ? QStringLiteral("部门不存在") : QStringLiteral("部门不能为空")); continue; }
        if (!ws.scopes.departs.allows(in.DepartID)) { bad(QStringLiteral("部门不在操作员的管辖范围")); continue; }
        // The cell may hold a code in any case or an exact name. The descending order puts a code
        // match first, so a person whose code is the text wins over another whose name is.
        const QVariant man = db.scalar(QStringLiteral("select C_code from DepartPeson where lower(C_code) = lower(:t) or C_name = :t "
                                                      "order by (lower(C_code) = lower(:t)) desc limit 1"),
                                       {{p(":t"), cell(7)}});
        // An empty cell makes the operator the handler, whatever the query found. Otherwise the
        // code is stored as DepartPeson spells it, and no match leaves it empty for the refusal
        // below.
        in.InputMan = cell(7).isEmpty() ? ws.operatorId : man.toString();
        if (in.InputMan.isEmpty()) { bad(QStringLiteral("经办人不存在")); continue; }
        in.YewuCode = cell(8);
        in.UserName = cell(9);
        in.Summary = cell(10);
        in.Notes = cell(11);
        // Mind the placeholders: :sum carries the Summary text, and the amount goes in as :money.
        db.execute(QStringLiteral("insert into FinInvoiceInOut (InvoiceCode, InvoiceDate, InvoiceType, InvoiceInout, Summary, ClientID,"
                                  " YewuCode, UserName, SumMoneys, Notes, DepartID, InputMan) values (:code, :date, :type, :inout,"
                                  " :sum, :client, :yewu, :user, :money, :notes, :depart, :man)"),
                   {{p(":code"), in.InvoiceCode}, {p(":date"), in.InvoiceDate}, {p(":type"), in.InvoiceType},
                    {p(":inout"), in.InvoiceInout}, {p(":sum"), in.Summary}, {p(":client"), intOrNull(in.ClientID)},
                    {p(":yewu"), in.YewuCode}, {p(":user"), in.UserName}, {p(":money"), money->toVariant()},
                    {p(":notes"), in.Notes}, {p(":depart"), intOrNull(in.DepartID)}, {p(":man"), in.InputMan}});
        // Entered only after the insert, so a number whose first row was refused may still be
        // imported from a later row.
        seen.insert(in.InvoiceCode.toLower());
        total += *money;
        ++out.imported;
    }
    // One line stands for the whole import, written before the commit so that it belongs to the
    // same transaction; an import without a good row logs nothing.
    if (out.imported > 0)
        ws.writeLog(InvoiceMenu, QStringLiteral("导入发票 张数：") + QString::number(out.imported) + QStringLiteral("，金额：") +
                                     total.toString(2));
    t.commit();
    return out;
}

} // namespace accounts
