/*
 * Issues, edits, voids, restores, deletes, imports and lists cash vouchers, whose state sits in
 * two bits of DjFlag: 1 used, 2 void. Each public operation that writes tests the operator's
 * right, works in one transaction and commits at its end. Changes to stored vouchers first read
 * the row under a lock, and a used voucher is left as it is. Issue and import share insertVoucher,
 * which skips a number already taken instead of failing.
 */
#include "Vouchers.h"

#include "KeptRows.h"
#include "db/Connection.h"
#include "docs/ImportCells.h"

#include <QSet>

namespace members {

namespace {

constexpr int kNumberLength = 50;   // CashCouponInfo.DjCode

QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }

// Covers the columns that insert and update share; the callers add :c, and the update also :r. The
// operator stands in for an empty handler, which can happen only on the import path, because
// issueVouchers and changeVoucher run checkVoucherFields first.
SqlParams fieldParams(const VoucherFields& f, const QString& op)
{
    return {{QStringLiteral(":fd"), f.FabuDate},
            {QStringLiteral(":m"), f.Moneys ? f.Moneys->toVariant() : QVariant()},
            {QStringLiteral(":dep"), idOrNull(f.DepartID)},
            {QStringLiteral(":jsr"), f.JsrMan.trimmed().isEmpty() ? op : f.JsrMan.trimmed()},
            {QStringLiteral(":notes"), f.Notes.trimmed()},
            {QStringLiteral(":b"), f.BeginDate},
            {QStringLiteral(":e"), f.EndDate},
            {QStringLiteral(":op"), op}};
}

// Replaces the voucher's whole department set, so it belongs inside the caller's transaction:
// between the delete and the last insert the set is incomplete. Ids of 0 or below are dropped, so
// {3, 0, 5} stores 3 and 5.
void writeDepartments(Connection& db, int DjRecnum, const QList<int>& departs)
{
    db.execute(QStringLiteral("DELETE FROM CashCouponDepart WHERE DjRecnum = :r"), {{QStringLiteral(":r"), DjRecnum}});
    for (int d : departs)
        if (d > 0)
            db.execute(QStringLiteral("INSERT INTO CashCouponDepart (DjRecnum, DepartID) VALUES (:r, :d) ON CONFLICT DO NOTHING"),
                       {{QStringLiteral(":r"), DjRecnum}, {QStringLiteral(":d"), d}});
}

// Inserts one voucher unless its number exists; its record id, 0 when skipped.
int insertVoucher(Connection& db, const QString& number, const VoucherFields& f, const QString& op)
{
    SqlParams p = fieldParams(f, op);
    p.add(QStringLiteral(":c"), number);
    // NOT EXISTS catches a number differing only in case, such as ab1 against a stored AB1. ON
    // CONFLICT covers the identical number that another transaction commits between that test and
    // the insert. Either way RETURNING yields no row, so the scalar is invalid and the caller gets
    // 0.
    const QVariant id = db.scalar(QStringLiteral("INSERT INTO CashCouponInfo (DjCode, FabuDate, Moneys, DepartID, JsrMan, Notes,"
                                                 " BeginDate, EndDate, InputMan, DjFlag)"
                                                 " SELECT CAST(:c AS varchar), :fd, :m, :dep, CAST(:jsr AS varchar), CAST(:notes AS varchar), :b, :e, CAST(:op AS varchar), 0"
                                                 " WHERE NOT EXISTS (SELECT 1 FROM CashCouponInfo WHERE lower(DjCode) = lower(CAST(:c AS varchar)))"
                                                 " ON CONFLICT (DjCode) DO NOTHING RETURNING DjRecnum"),
                                  p);
    if (!id.isValid()) return 0;
    writeDepartments(db, id.toInt(), f.departs);
    return id.toInt();
}

// The state of a voucher on its locked row: -1 gone, else DjFlag.
int lockedFlag(Connection& db, int DjRecnum, QString* number)
{
    // The lock holds until the caller's transaction ends, so the flag cannot change between this
    // read and the caller's write. Callers must test for a negative result before the bits: -1 has
    // every bit set, so flag & 1 would take a missing voucher for a used one.
    SqlResult r = db.run(QStringLiteral("SELECT DjFlag, DjCode FROM CashCouponInfo WHERE DjRecnum = :r FOR UPDATE"),
                         {{QStringLiteral(":r"), DjRecnum}});
    if (!r.next()) return -1;
    if (number) *number = r.value(1).toString().trimmed();
    return r.value(0).toInt();
}

// The 经手人 the editor chose, kept until the caller's transaction ends.
StepResult keepHandler(Connection& db, const VoucherFields& f)
{
    return keepRowByCode(db, KeptRow::staff(), f.JsrMan.trimmed(), QStringLiteral("经手人"), f.JsrName, QStringLiteral("JsrMan"));
}

} // namespace

// Numbers are zero-padded to the length of the trimmed end text, not of the start: prefix V with 8
// to 010 gives V008, V009, V010, while 008 to 12 gives V08 to V12. An end below the start yields
// an empty list, not a refusal.
Result<QStringList> voucherRange(const QString& prefix, const QString& start, const QString& end)
{
    const QString s = start.trimmed(), e = end.trimmed();
    if (s.isEmpty()) return Result<QStringList>::refuse(vouchertext::NoRangeStart, QStringLiteral("BeginCode"));
    if (e.isEmpty()) return Result<QStringList>::refuse(vouchertext::NoRangeEnd, QStringLiteral("EndCode"));
    bool ok1 = false, ok2 = false;
    const qlonglong a = s.toLongLong(&ok1), b = e.toLongLong(&ok2);
    if (!ok1 || !ok2 || a < 0 || b < 0) return Result<QStringList>::refuse(vouchertext::RangeNotWhole, QStringLiteral("BeginCode"));
    QStringList out;
    if (b < a) return out;
    if (b - a + 1 > kMaxVoucherRange) return Result<QStringList>::refuse(vouchertext::RangeTooLong, QStringLiteral("EndCode"));
    for (qlonglong n = a; n <= b; ++n)
        out << prefix.trimmed() + QStringLiteral("%1").arg(n, int(e.length()), 10, QLatin1Char('0'));
    return out;
}

QStringList voucherList(const QString& text)
{
    QStringList out;
    // Trimming also removes the carriage return of Windows line ends. Repeated numbers stay in the
    // list; when they are issued, insertVoucher skips the second one.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) out << line.trimmed();
    return out;
}

StepResult checkVoucherFields(const VoucherFields& f)
{
    if (!f.Moneys) return StepResult::refuse(vouchertext::NoAmount, QStringLiteral("Moneys"));
    if (!(*f.Moneys > Currency())) return StepResult::refuse(vouchertext::BadAmount, QStringLiteral("Moneys"));
    if (!f.Moneys->withinLimit()) return StepResult::refuse(Currency::beyondLimitText(QStringLiteral("发行金额")), QStringLiteral("Moneys"));
    if (f.JsrMan.trimmed().isEmpty()) return StepResult::refuse(vouchertext::NoPerson, QStringLiteral("JsrMan"));
    if (f.DepartID <= 0) return StepResult::refuse(vouchertext::NoDepartment, QStringLiteral("DepartID"));
    // Equal dates pass, giving a voucher that is valid for one day.
    if (!f.BeginDate.isValid() || !f.EndDate.isValid() || f.EndDate < f.BeginDate)
        return StepResult::refuse(vouchertext::BadDates, QStringLiteral("EndDate"));
    return StepResult::done();
}

// Passing the voucher's own record id as exceptId lets it keep its number or change only the case
// of its letters.
bool voucherNumberFree(Connection& db, const QString& number, int exceptId)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM CashCouponInfo WHERE lower(DjCode) = lower(:c) AND DjRecnum <> :r"),
                      {{QStringLiteral(":c"), number.trimmed()}, {QStringLiteral(":r"), exceptId}})
                .isValid();
}

QList<int> voucherDepartments(Connection& db, int DjRecnum)
{
    QList<int> out;
    SqlResult r = db.run(QStringLiteral("SELECT DepartID FROM CashCouponDepart WHERE DjRecnum = :r ORDER BY DepartID"),
                         {{QStringLiteral(":r"), DjRecnum}});
    while (r.next()) out << r.value(0).toInt();
    return out;
}

// Returns how many vouchers were inserted, which can be fewer than the numbers given: blank and
// already taken ones are skipped without a message, so three numbers with one taken return 2. A
// number over the length limit instead refuses the whole batch, before the transaction opens.
Result<int> issueVouchers(const Workstation& ws, const QStringList& numbers, const VoucherFields& f)
{
    if (!ws.right(Right::VoucherAdd)) return Result<int>::refuse(vouchertext::NoRight);
    if (const StepResult c = checkVoucherFields(f); !c) return c;
    for (const QString& n : numbers)
        if (n.trimmed().length() > kNumberLength) return Result<int>::refuse(vouchertext::NoNumber, QStringLiteral("DjCode"));
    Connection& db = ws.connection();
    Transaction t(db);
    if (StepResult kept = keepHandler(db, f); !kept) return kept;
    int issued = 0;
    for (const QString& n : numbers)
        if (!n.trimmed().isEmpty() && insertVoucher(db, n.trimmed(), f, ws.operatorId) > 0) ++issued;
    t.commit();
    return issued;
}

// Only the used bit blocks an edit. A void voucher can be changed and stays void, because the
// update leaves DjFlag alone; InputMan becomes the operator who saves.
StepResult changeVoucher(const Workstation& ws, int DjRecnum, const QString& number, const VoucherFields& f,
                         const QString& seenVersion)
{
    if (!ws.right(Right::VoucherEdit)) return StepResult::refuse(vouchertext::NoRight);
    const QString n = number.trimmed();
    if (n.isEmpty() || n.length() > kNumberLength) return StepResult::refuse(vouchertext::NoNumber, QStringLiteral("DjCode"));
    if (const StepResult c = checkVoucherFields(f); !c) return c;
    Connection& db = ws.connection();
    Transaction t(db);
    SqlResult row = db.run(QStringLiteral("SELECT DjFlag, xmin::text FROM CashCouponInfo WHERE DjRecnum = :r FOR UPDATE"),
                           {{QStringLiteral(":r"), DjRecnum}});
    if (!row.next()) return StepResult::refuse(vouchertext::Gone);
    // Tested before the version: setting the used bit also gives the row a new xmin, so in the
    // other order the operator would be told that the voucher changed, not that it is used.
    if (row.value(0).toInt() & 1) return StepResult::refuse(vouchertext::Used);
    // every column is written from the editor's copy: only over the voucher it showed
    if (row.value(1).toString() != seenVersion) return StepResult::refuse(vouchertext::ChangedMeanwhile);
    if (StepResult kept = keepHandler(db, f); !kept) return kept;
    if (!voucherNumberFree(db, n, DjRecnum)) return StepResult::refuse(vouchertext::Duplicate, QStringLiteral("DjCode"));
    SqlParams p = fieldParams(f, ws.operatorId);
    p.add(QStringLiteral(":c"), n).add(QStringLiteral(":r"), DjRecnum);
    db.execute(QStringLiteral("UPDATE CashCouponInfo SET DjCode = :c, FabuDate = :fd, Moneys = :m, DepartID = :dep, JsrMan = :jsr,"
                              " Notes = :notes, BeginDate = :b, EndDate = :e, InputMan = :op WHERE DjRecnum = :r"),
               p);
    // The departments live in their own table, but the update above runs even when only they
    // differ. It gives the voucher row a new xmin, so an editor opened earlier elsewhere is
    // refused as changed.
    writeDepartments(db, DjRecnum, f.departs);
    t.commit();
    return StepResult::done();
}

// Sets the void bit and leaves the others, so 0 becomes 2. The row is kept and restoreVoucher can
// undo this; voiding twice is refused rather than logged again.
Result<QString> voidVoucher(const Workstation& ws, int DjRecnum)
{
    if (!ws.right(Right::VoucherVoid)) return Result<QString>::refuse(vouchertext::NoRight);
    Connection& db = ws.connection();
    Transaction t(db);
    QString number;
    const int flag = lockedFlag(db, DjRecnum, &number);
    if (flag < 0) return Result<QString>::refuse(vouchertext::Gone);
    if (flag & 1) return Result<QString>::refuse(vouchertext::Used);
    if (flag & 2) return Result<QString>::refuse(vouchertext::Void);
    db.execute(QStringLiteral("UPDATE CashCouponInfo SET DjFlag = DjFlag | 2 WHERE DjRecnum = :r"), {{QStringLiteral(":r"), DjRecnum}});
    ws.writeLog(vouchertext::Caption, QStringLiteral("作废代金券 编号：") + number);
    t.commit();
    return number;
}

// The reverse of voidVoucher, under the same right: & ~2 clears only the void bit, so 2 becomes 0.
Result<QString> restoreVoucher(const Workstation& ws, int DjRecnum)
{
    if (!ws.right(Right::VoucherVoid)) return Result<QString>::refuse(vouchertext::NoRight);
    Connection& db = ws.connection();
    Transaction t(db);
    QString number;
    const int flag = lockedFlag(db, DjRecnum, &number);
    if (flag < 0) return Result<QString>::refuse(vouchertext::Gone);
    if (flag & 1) return Result<QString>::refuse(vouchertext::Used);
    if (!(flag & 2)) return Result<QString>::refuse(vouchertext::NotVoid);
    db.execute(QStringLiteral("UPDATE CashCouponInfo SET DjFlag = DjFlag & ~2 WHERE DjRecnum = :r"), {{QStringLiteral(":r"), DjRecnum}});
    ws.writeLog(vouchertext::Caption, QStringLiteral("反作废代金券 编号：") + number);
    t.commit();
    return number;
}

// A void voucher may be deleted as well as an open one; only the used bit stops it. The number is
// read along with the lock because the log entry needs it after the row is gone.
Result<QString> deleteVoucher(const Workstation& ws, int DjRecnum)
{
    if (!ws.right(Right::VoucherDelete)) return Result<QString>::refuse(vouchertext::NoRight);
    Connection& db = ws.connection();
    Transaction t(db);
    QString number;
    const int flag = lockedFlag(db, DjRecnum, &number);
    if (flag < 0) return Result<QString>::refuse(vouchertext::Gone);
    if (flag & 1) return Result<QString>::refuse(vouchertext::Used);
    db.execute(QStringLiteral("DELETE FROM CashCouponDepart WHERE DjRecnum = :r"), {{QStringLiteral(":r"), DjRecnum}});
    db.execute(QStringLiteral("DELETE FROM CashCouponInfo WHERE DjRecnum = :r"), {{QStringLiteral(":r"), DjRecnum}});
    ws.writeLog(vouchertext::Caption, QStringLiteral("删除代金券 编号：") + number);
    t.commit();
    return number;
}

// Skips ids that do not fit instead of refusing, so the result lists only the numbers really
// changed. An id given twice is handled once: on its second turn the row is gone or already has
// the wanted state. Bulk deletion has a right of its own, apart from deleteVoucher's.
Result<QStringList> batchVouchers(const Workstation& ws, VoucherBatch what, const QList<int>& ids)
{
    const Right right = what == VoucherBatch::Delete ? Right::VoucherDeleteAll : Right::VoucherVoid;
    if (!ws.right(right)) return Result<QStringList>::refuse(vouchertext::NoRight);
    Connection& db = ws.connection();
    Transaction t(db);
    QStringList done;
    for (int id : ids) {
        QString number;
        const int flag = lockedFlag(db, id, &number);
        if (flag < 0 || (flag & 1)) continue;   // gone or used: left as it is
        const SqlParams p{{QStringLiteral(":r"), id}};
        if (what == VoucherBatch::Void) {
            if (flag & 2) continue;
            db.execute(QStringLiteral("UPDATE CashCouponInfo SET DjFlag = DjFlag | 2 WHERE DjRecnum = :r"), p);
        } else if (what == VoucherBatch::Restore) {
            if (!(flag & 2)) continue;
            db.execute(QStringLiteral("UPDATE CashCouponInfo SET DjFlag = DjFlag & ~2 WHERE DjRecnum = :r"), p);
        } else {
            db.execute(QStringLiteral("DELETE FROM CashCouponDepart WHERE DjRecnum = :r"), p);
            db.execute(QStringLiteral("DELETE FROM CashCouponInfo WHERE DjRecnum = :r"), p);
        }
        done << number;
    }
    const QString verb = what == VoucherBatch::Void      ? QStringLiteral("作废代金券 编号：")
                         : what == VoucherBatch::Restore ? QStringLiteral("反作废代金券 编号：")
                                                         : QStringLiteral("删除代金券 编号：");
    for (const QString& n : std::as_const(done)) ws.writeLog(vouchertext::Caption, verb + n);
    t.commit();
    return done;
}

// A faulty row is reported with its sheet row number and left out, while the remaining rows are
// still imported; one commit at the end stores them together. The fields argument holds the values
// common to the sheet, and a row's own cells replace them.
Result<VoucherImportResult> importVouchers(const Workstation& ws, const QVector<VoucherImportRow>& rows,
                                           const VoucherFields& fields)
{
    if (!ws.right(Right::VoucherAdd)) return Result<VoucherImportResult>::refuse(vouchertext::NoRight);
    Connection& db = ws.connection();
    Transaction t(db);
    // a note longer than its column is the row's fault, never the database's "value too long"
    // stopping the whole import
    const ImportTextWidths widths(db, QStringLiteral("CashCouponInfo"));
    VoucherImportResult out;
    // Lower-case numbers of the rows that passed the cell checks, so a repeat inside the sheet
    // gets its own message. A row refused for its amount or dates does not enter, so a later row
    // can still bring the same number.
    QSet<QString> seen;
    for (const VoucherImportRow& r : rows) {
        const auto leave = [&](const QString& why) { out.problems << QStringLiteral("第%1行：%2").arg(r.sheetRow).arg(why); };
        const QString number = r.number.trimmed();
        if (number.isEmpty()) { leave(QStringLiteral("代金券号为空")); continue; }
        if (number.length() > kNumberLength) { leave(QStringLiteral("代金券号超过%1个字符").arg(kNumberLength)); continue; }
        if (seen.contains(number.toLower())) { leave(QStringLiteral("代金券号在前面的行中已经出现")); continue; }
        const CellValue<Currency> amount = ImportAmount(QStringLiteral("发行金额"), r.amount, CellSign::Positive);
        // Two separate tests: amount itself is false when the cell holds a fault, while
        // amount.value is empty when the cell is blank.
        if (!amount) { leave(amount.fault); continue; }
        if (!amount.value) { leave(QStringLiteral("发行金额不能为空")); continue; }
        VoucherFields f = fields;
        f.Moneys = amount.value;
        const CellValue<QDateTime> begin = ImportDateTime(QStringLiteral("开始日期"), r.begin);
        if (!begin) { leave(begin.fault); continue; }
        if (begin.value) f.BeginDate = begin.value->date();
        const CellValue<QDateTime> end = ImportDateTime(QStringLiteral("到期日期"), r.end);
        if (!end) { leave(end.fault); continue; }
        if (end.value) f.EndDate = end.value->date();
        // Checked after the merge, because a row giving only an end date can fall before the
        // common start date.
        if (!f.BeginDate.isValid() || !f.EndDate.isValid() || f.EndDate < f.BeginDate) { leave(vouchertext::BadDates); continue; }
        if (const QString tooLong = widths.fault(QStringLiteral("Notes"), QStringLiteral("备注"), r.notes.trimmed()); !tooLong.isEmpty()) {
            leave(tooLong);
            continue;
        }
        if (!r.notes.trimmed().isEmpty()) f.Notes = r.notes.trimmed();
        seen.insert(number.toLower());
        if (insertVoucher(db, number, f, ws.operatorId) == 0) { leave(vouchertext::Duplicate); continue; }
        ++out.added;
    }
    t.commit();
    return out;
}

// DjFlagName puts used before void and void before the date texts, and stays empty for a voucher
// usable today. The end day itself still counts: a voucher ending today has EndInt 0 and shows as
// expired from tomorrow. The joins are LEFT, so a voucher without a department or handler is not
// lost by them.
ListQuery voucherQuery(const VoucherFilter& f, const DataScopes& scopes)
{
    ListQuery q(QStringLiteral(
        "SELECT a.*, d.DepartName, sd.DepartName AS SyDepartName, p.C_name AS JsrManName, sp.C_name AS SyJsrManName,"
        " (CASE WHEN a.BeginDate::date > current_date THEN 1 ELSE 0 END) AS BeginInt,"
        " (CASE WHEN a.EndDate::date < current_date THEN 1 ELSE 0 END) AS EndInt,"
        " (CASE WHEN a.DjFlag & 1 = 1 THEN '已使用' WHEN a.DjFlag & 2 = 2 THEN '已作废'"
        "  ELSE (CASE WHEN a.BeginDate::date > current_date THEN '未开始' ELSE '' END)"
        "    || (CASE WHEN a.EndDate::date < current_date THEN '已过期' ELSE '' END) END) AS DjFlagName"
        " FROM CashCouponInfo a"
        " LEFT JOIN Department d ON d.DepartID = a.DepartID"
        " LEFT JOIN Department sd ON sd.DepartID = a.SyDepartID"
        " LEFT JOIN DepartPeson p ON p.C_code = a.JsrMan"
        " LEFT JOIN DepartPeson sp ON sp.C_code = a.SyJsrMan"
        " WHERE 1 = 1"));
    q.departScope(scopes, QStringLiteral("a"));
    if (f.dateOn) q.dateRange(f.dateColumn == 1 ? QStringLiteral("a.SyDate") : QStringLiteral("a.FabuDate"), f.from, f.to);
    q.equals(QStringLiteral("a.DepartID"), f.DepartID, f.DepartID > 0)
        .equals(QStringLiteral("a.SyDepartID"), f.SyDepartID, f.SyDepartID > 0)
        .contains(QStringLiteral("a.DjCode"), f.number)
        .contains(QStringLiteral("a.SyDanCode"), f.docNumber)
        .contains(QStringLiteral("a.Notes"), f.notes)
        .equals(QStringLiteral("a.JsrMan"), f.person, !f.person.isEmpty());
    // In PostgreSQL & binds tighter than =, so DjFlag & 3 = 0 means neither used nor void. State 1
    // includes expired and not yet started vouchers, which 4 and 5 pick out of it. State 0 or an
    // unknown one adds no condition.
    switch (f.state) {
    case 1: q.where(QStringLiteral("a.DjFlag & 3 = 0")); break;
    case 2: q.where(QStringLiteral("a.DjFlag & 1 = 1")); break;
    case 3: q.where(QStringLiteral("a.DjFlag & 2 = 2")); break;
    case 4: q.where(QStringLiteral("a.DjFlag & 3 = 0 AND a.EndDate::date < current_date")); break;
    case 5: q.where(QStringLiteral("a.DjFlag & 3 = 0 AND a.BeginDate::date > current_date")); break;
    default: break;
    }
    return q.orderBy(QStringLiteral("a.DjRecnum"));
}

} // namespace members
