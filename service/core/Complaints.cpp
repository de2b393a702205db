/*
 * Checks, saves, handles, prints, deletes and lists complaints in Tscl, with ChuliDate as the
 * state that closes one. saveComplaint runs in a fixed order: right, checkComplaint, then in one
 * transaction the row lock and version test for an existing complaint, fitsAndKeeps, the
 * complaint's columns, its number, and last the handling columns. Refusals come back as results,
 * each before the first write to Tscl, while database errors are thrown. Deleting repeats the
 * ChuliDate test in its own statement, and printing is left to the shared life cycle.
 */
#include "Complaints.h"

#include "KeptRows.h"
#include "Numbering.h"
#include "docs/ImportCells.h"
#include "docs/LifeCycle.h"

namespace service {

// The two name sets differ only for measure 0. A value outside 0 to 2, such as -1 for none, gives
// an empty name.
QString measureName(int measure, bool list)
{
    switch (measure) {
    case 0: return list ? QStringLiteral("处罚") : QStringLiteral("罚款");
    case 1: return QStringLiteral("奖励");
    case 2: return QStringLiteral("其他");
    default: return QString();
    }
}

// The first failing check decides the answer. Handle mode without a record number is treated as a
// new complaint and goes through the full set.
StepResult checkComplaint(const ComplaintInput& in)
{
    // handling leaves the complaint as it was entered: only the handling is checked
    if (in.mode == ComplaintMode::Handle && in.TsRecnum > 0) {
        // The measure is required only together with a handler: a blank ChuliMan with ChuliFangan
        // -1 passes, as nothing of the handling will be written.
        if (!in.ChuliMan.trimmed().isEmpty() && in.ChuliFangan < 0)
            return StepResult::refuse(complainttext::NoMeasure, QStringLiteral("ChuliFangan"));
        return StepResult::done();
    }
    if (in.TsMan.trimmed().isEmpty()) return StepResult::refuse(complainttext::NoMan, QStringLiteral("TsMan"));
    if (in.TsTel.trimmed().isEmpty()) return StepResult::refuse(complainttext::NoTel, QStringLiteral("TsTel"));
    if (in.BToushuMan.trimmed().isEmpty()) return StepResult::refuse(complainttext::NoAccused, QStringLiteral("BToushuMan"));
    if (in.TsNote.trimmed().isEmpty()) return StepResult::refuse(complainttext::NoContent, QStringLiteral("TsNote"));
    if (!in.ChuliMan.trimmed().isEmpty() && in.ChuliFangan < 0)
        return StepResult::refuse(complainttext::NoMeasure, QStringLiteral("ChuliFangan"));
    return StepResult::done();
}


namespace {

// The persons a complaint holds: what a save of it leaves as it is needs no keeping (the maker
// may be an operator without a staff row).
struct StoredPersons {
    QString maker, accused, handler;
};

// Inside the save's transaction: the texts of the complaint's own boxes within their columns,
// and the persons the save names anew kept.
StepResult fitsAndKeeps(Connection& db, const ComplaintInput& in, const StoredPersons& stored = {})
{
    // The same test as in checkComplaint, so the boxes skipped there are skipped here too.
    const bool handling = in.mode == ComplaintMode::Handle && in.TsRecnum > 0;
    if (!handling) {
        // The widths are asked of the database for the table itself, so the limits are not
        // repeated in this code.
        const ImportTextWidths widths(db, QStringLiteral("Tscl"));
        const struct {
            const char* column;
            const char* caption;
            const QString& text;
        } texts[] = {{"FixCode", "业务单号", in.FixCode}, {"TsMan", "投诉人", in.TsMan}, {"TsTel", "投诉电话", in.TsTel}};
        // Texts are measured trimmed, as they are saved, so trailing blanks cannot cause a
        // refusal. An empty fault means the text fits.
        for (const auto& t : texts)
            if (const QString fault = widths.fault(QLatin1String(t.column), QString::fromUtf8(t.caption), t.text.trimmed());
                !fault.isEmpty())
                return StepResult::refuse(fault, QLatin1String(t.column));
    }
    // While handling, named is false for the maker and the accused, which leaves the handler as
    // the one person to keep. The entries hold references into the input and the stored persons,
    // so the table must not outlive this call.
    const struct {
        const char* caption;
        const char* box;
        const QString& code;
        const QString& name;
        bool named;
        const QString& stored;
    } persons[] = {{"制单人", "ZDMan", in.ZDMan, in.ZDManName, !handling, stored.maker},
                   {"被投诉人", "BToushuMan", in.BToushuMan, in.BToushuManName, !handling, stored.accused},
                   {"处理人", "ChuliMan", in.ChuliMan, in.ChuliManName, true, stored.handler}};
    // Codes are compared trimmed, and an unchanged one is skipped: stored "A01" against " A01 "
    // needs no keeping, while "A02" does. For a new complaint the stored codes are empty, so a
    // blank handler or a blank maker is skipped as well.
    for (const auto& p : persons)
        if (p.named && p.code.trimmed() != p.stored.trimmed())
            if (StepResult kept = keepRowByCode(db, KeptRow::staff(), p.code.trimmed(), QString::fromUtf8(p.caption), p.name,
                                                QLatin1String(p.box));
                !kept)
                return kept;
    return StepResult::done();
}

} // namespace

Result<SavedComplaint> saveComplaint(const Workstation& ws, const ComplaintInput& in)
{
    // The mode alone chooses the right: Handle asks for the penalty right, Add and Modify for the
    // add and edit right.
    if (in.mode == ComplaintMode::Handle ? !ws.right(Right::ComplaintPenalty) : !ws.right(Right::ComplaintAddEdit))
        return Result<SavedComplaint>::refuse(in.mode == ComplaintMode::Handle ? complainttext::NoRightHandle
                                                                              : complainttext::NoRightAddEdit);
    // These checks need no database, so they run before the transaction opens and no lock is held
    // for an incomplete form.
    if (const StepResult c = checkComplaint(in); !c) return c;
    Connection& db = ws.connection();
    Transaction t(db);
    SavedComplaint saved;
    // Shared by the insert and the full update. An invalid date or a department of 0 is sent as a
    // typed null; the SQL then replaces the null date, while the null department is stored. A
    // blank maker becomes the operator.
    SqlParams complaint{{QStringLiteral(":fix"), in.FixCode.trimmed()},
                        {QStringLiteral(":tsdate"), in.TsDate.isValid() ? QVariant(in.TsDate) : QVariant(QMetaType::fromType<QDateTime>())},
                        {QStringLiteral(":man"), in.TsMan.trimmed()},
                        {QStringLiteral(":tel"), in.TsTel.trimmed()},
                        {QStringLiteral(":note"), in.TsNote.trimmed()},
                        {QStringLiteral(":zd"), in.ZDMan.trimmed().isEmpty() ? ws.operatorId : in.ZDMan.trimmed()},
                        {QStringLiteral(":bt"), in.BToushuMan.trimmed()},
                        {QStringLiteral(":dep"), in.DepartID > 0 ? QVariant(in.DepartID) : QVariant(QMetaType::fromType<int>())}};
    if (in.TsRecnum <= 0) {
        // Widths and persons are settled before the insert, so a refusal leaves no row behind and
        // uses no number.
        if (StepResult ok = fitsAndKeeps(db, in); !ok) return ok;
        // The insert returns the new key because the numbering below may need it as a fallback and
        // the later updates address the row by it.
        saved.TsRecnum = db.scalar(QStringLiteral("insert into Tscl (FixCode, TsDate, TsMan, TsTel, TsNote, ZDMan, BToushuMan, DepartID) "
                                                  "values (:fix, coalesce(:tsdate, getdate()), :man, :tel, :note, :zd, :bt, :dep) "
                                                  "returning TsRecnum"),
                                   complaint)
                             .toInt();
        // The number is drawn on the same connection, which places it inside this transaction.
        saved.Tscode = GetDocumentNumber(NumberingKind::Complaint, &db);
        // If the numbering gives nothing, record 57 gets the number "57".
        if (saved.Tscode.isEmpty()) saved.Tscode = QString::number(saved.TsRecnum);
        db.execute(QStringLiteral("update Tscl set Tscode = :c where TsRecnum = :r"),
                   {{QStringLiteral(":c"), saved.Tscode}, {QStringLiteral(":r"), saved.TsRecnum}});
    } else {
        // The lock holds the row from these tests until the commit, so nobody can handle or change
        // it in between. xmin is PostgreSQL's id of the transaction that wrote the row version, so
        // any update by another save alters it.
        SqlResult row = db.run(QStringLiteral("select Tscode, ChuliDate, xmin::text, ZDMan, BToushuMan, ChuliMan from Tscl "
                                              "where TsRecnum = :r for update"),
                               {{QStringLiteral(":r"), in.TsRecnum}});
        if (!row.next()) return StepResult::refuse(complainttext::Gone);
        // Tested before the version: when someone else handled the complaint meanwhile, both tests
        // would fail, and this message is the more exact one.
        if (!row.value(1).isNull()) return StepResult::refuse(complainttext::Handled);
        // the complaint's columns are written from the editor's copy: only over the one it showed
        if (row.value(2).toString() != in.version) return StepResult::refuse(complainttext::ChangedMeanwhile);
        // Read under the lock, so the comparison in fitsAndKeeps is with the persons the row holds
        // now.
        const StoredPersons stored{row.value(3).toString(), row.value(4).toString(), row.value(5).toString()};
        if (StepResult ok = fitsAndKeeps(db, in, stored); !ok) return ok;
        saved.TsRecnum = in.TsRecnum;
        saved.Tscode = row.value(0).toString().trimmed();
        if (in.mode == ComplaintMode::Handle) {
            // the complaint's own boxes are closed while handling: what was entered stays, even
            // where the handler's staff list does not hold its persons
            db.execute(QStringLiteral("update Tscl set DepartID = :dep where TsRecnum = :r"),
                       {{QStringLiteral(":dep"), in.DepartID > 0 ? QVariant(in.DepartID) : QVariant(QMetaType::fromType<int>())},
                        {QStringLiteral(":r"), in.TsRecnum}});
        } else {
            // The key is added only here, because the insert has no :r placeholder.
            complaint.add(QStringLiteral(":r"), in.TsRecnum);
            // An invalid date keeps the stored TsDate here, whereas the insert takes the server's
            // time.
            db.execute(QStringLiteral("update Tscl set FixCode = :fix, TsDate = coalesce(:tsdate, TsDate), TsMan = :man, TsTel = :tel, "
                                      "TsNote = :note, ZDMan = :zd, BToushuMan = :bt, DepartID = :dep where TsRecnum = :r"),
                       complaint);
        }
        // A row stored without a number, or with blanks only, receives one at its next save; an
        // existing number is left alone.
        if (saved.Tscode.isEmpty()) {
            saved.Tscode = GetDocumentNumber(NumberingKind::Complaint, &db);
            if (saved.Tscode.isEmpty()) saved.Tscode = QString::number(saved.TsRecnum);
            db.execute(QStringLiteral("update Tscl set Tscode = :c where TsRecnum = :r"),
                       {{QStringLiteral(":c"), saved.Tscode}, {QStringLiteral(":r"), saved.TsRecnum}});
        }
    }
    // Runs after either branch and addresses the row by saved.TsRecnum, so a complaint can be
    // added and handled in one save. Setting ChuliDate closes it: the next save meets the Handled
    // refusal. Without a handler the columns are not touched. A missing amount is stored as null,
    // which stays distinct from an amount of zero.
    if (!in.ChuliMan.trimmed().isEmpty())
        db.execute(QStringLiteral("update Tscl set ChuliMan = :m, ChuliDate = coalesce(:d, getdate()), ChuliFangan = :f, "
                                  "ChuliMoney = :money, ChuliNote = :n where TsRecnum = :r"),
                   {{QStringLiteral(":m"), in.ChuliMan.trimmed()},
                    {QStringLiteral(":d"), in.ChuliDate.isValid() ? QVariant(in.ChuliDate) : QVariant(QMetaType::fromType<QDateTime>())},
                    {QStringLiteral(":f"), in.ChuliFangan >= 0 ? QVariant(in.ChuliFangan) : QVariant(QMetaType::fromType<int>())},
                    {QStringLiteral(":money"), in.ChuliMoney ? in.ChuliMoney->toVariant() : QVariant(QMetaType::fromType<QString>())},
                    {QStringLiteral(":n"), in.ChuliNote.trimmed()},
                    {QStringLiteral(":r"), saved.TsRecnum}});
    t.commit();
    return saved;
}

namespace {

// The complaint sheet as the life cycle prints it: every print writes its printer, time and
// count, and logs the sheet's number.
const lifecycle::DocKind& complaintSheet()
{
    // Built once, on the first print, and then shared; nothing in it depends on the complaint or
    // the workstation.
    static const lifecycle::DocKind k = [] {
        lifecycle::DocKind d = lifecycle::printCounted(QStringLiteral("Tscl"), QStringLiteral("TsRecnum"), QStringLiteral("Tscode"));
        d.printMarks = lifecycle::PrintMarks::EachWritten;
        d.rights.print = Right::ComplaintPrint;
        d.caption = complainttext::Menu;
        d.printLog = QStringLiteral("打印投诉处理单号：");
        d.texts.gone = complainttext::Gone;
        d.texts.noRightPrint = complainttext::NoRightPrint;
        return d;
    }();
    return k;
}

} // namespace

// Makes no test of its own: the print right and the refusal texts travel in complaintSheet. The
// row that markPrinted returns is dropped, and only success or the refusal is passed on.
StepResult markComplaintPrinted(const Workstation& ws, int TsRecnum)
{
    const Result<lifecycle::KindRow> r = lifecycle::markPrinted(complaintSheet(), TsRecnum, ws);
    return r ? StepResult::done() : r.refusal();
}

StepResult deleteComplaint(const Workstation& ws, int TsRecnum)
{
    if (!ws.right(Right::ComplaintDelete)) return StepResult::refuse(complainttext::NoRightDelete);
    Connection& db = ws.connection();
    Transaction t(db);
    // The ChuliDate condition sits in the delete itself, so a complaint handled a moment earlier
    // is not removed, as it could be with a separate test beforehand.
    const QVariant code = db.scalar(QStringLiteral("delete from Tscl where TsRecnum = :r and ChuliDate is null returning Tscode"),
                                    {{QStringLiteral(":r"), TsRecnum}});
    if (code.isNull()) {
        // Finds out why the delete matched nothing: a count of 1 means the complaint is there but
        // handled, 0 that it is gone.
        const bool there = db.scalar(QStringLiteral("select count(*) from Tscl where TsRecnum = :r"), {{QStringLiteral(":r"), TsRecnum}})
                               .toInt() > 0;
        return StepResult::refuse(there ? complainttext::Handled : complainttext::Gone);
    }
    // The number comes from the delete's returning clause, as the row can no longer be read.
    ws.writeLog(complainttext::Menu, QStringLiteral("删除投诉处理单号：") + code.toString().trimmed());
    t.commit();
    return StepResult::done();
}

ListQuery complaintListQuery(const ComplaintFilter& f)
{
    // Names come from scalar subqueries, so a code without a staff row still shows its complaint,
    // with a null name, and limit 1 prevents an error where a code occurs twice. The measure texts
    // repeat measureName with list set to true and must change together with it.
    ListQuery q(QStringLiteral(
        "select a.*, case when a.ChuliDate is not null then '已处理' else '未处理' end as ChuliFlag, "
        "case a.ChuliFangan when 0 then '处罚' when 1 then '奖励' when 2 then '其他' else '' end as ChuliFangshi, "
        "(select x.C_name from DepartPeson x where x.C_code = a.ZDMan limit 1) as ZDManName, "
        "(select x.C_name from DepartPeson x where x.C_code = a.BToushuMan limit 1) as BToushuManName, "
        "(select x.C_name from DepartPeson x where x.C_code = a.PrintMan limit 1) as PrintManName, "
        "(select x.C_name from DepartPeson x where x.C_code = a.ChuliMan limit 1) as ChuliManName, "
        "(select d.DepartName from Department d where d.DepartID = a.DepartID) as DepartName "
        "from Tscl a where 1 = 1"));
    if (f.dateOn) {
        // The index picks from fixed column names and is clamped, so -1 filters by TsDate and 5 by
        // ChuliDate instead of reading past the array.
        static const char* const cols[] = {"a.TsDate", "a.PrintDate", "a.ChuliDate"};
        q.dateRange(QString::fromLatin1(cols[qBound(0, f.dateColumn, 2)]), f.from, f.to);
    }
    q.contains(QStringLiteral("a.TsMan"), f.TsMan);
    q.contains(QStringLiteral("a.ChuliNote"), f.ChuliNote);
    q.contains(QStringLiteral("a.TsNote"), f.TsNote);
    q.contains(QStringLiteral("a.Tscode"), f.Tscode);
    q.contains(QStringLiteral("a.FixCode"), f.FixCode);
    q.contains(QStringLiteral("a.TsTel"), f.TsTel);
    // Zero is a real measure, so the condition applies from 0 upwards and -1 switches it off; a
    // department of 0, below, means no condition.
    q.equals(QStringLiteral("a.ChuliFangan"), f.measure, f.measure >= 0);
    // Values other than 1 and 2 add no condition, here and for the handled state.
    if (f.printed == 1) q.where(QStringLiteral("a.PrintDate is null"));
    if (f.printed == 2) q.where(QStringLiteral("a.PrintDate is not null"));
    if (f.handled == 1) q.where(QStringLiteral("a.ChuliDate is null"));
    if (f.handled == 2) q.where(QStringLiteral("a.ChuliDate is not null"));
    q.equals(QStringLiteral("a.BToushuMan"), f.accused, !f.accused.isEmpty());
    q.equals(QStringLiteral("a.ZDMan"), f.maker, !f.maker.isEmpty());
    q.equals(QStringLiteral("a.ChuliMan"), f.handler, !f.handler.isEmpty());
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    return q.orderBy(QStringLiteral("a.TsDate desc"));
}

} // namespace service
