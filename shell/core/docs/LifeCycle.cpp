#include "LifeCycle.h"

#include "Numbering.h"
#include "RowScope.h"
#include "SysLog.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/SqlText.h"

namespace lifecycle {

namespace {

// A step waiting for another workstation's lock on the row gives up after this long.
constexpr int kKindLockWaitMs = 5000;

bool isNew(const QVariant& id)
{
    return id.isNull() || !id.isValid() || (id.canConvert<qlonglong>() && id.toLongLong() <= 0);
}

// How a statement finds the kind's rows: by their key, or by another column.
enum class FoundBy { Key, Other };

// " AND kind = :kind AND (kindRows)", where the kind says so, with its parameter; the names
// and conditions are the kinds' constants, the values bound. Where the key finds the row, the
// kind is only tested on the row found, written so that no index can serve it (IS NOT
// DISTINCT FROM): whatever the statistics say of a kind (one put into use after the last
// ANALYZE looks empty), the planner cannot walk the kind's date index instead of the key.
QString kindWhere(const DocKind& k, SqlParams& p, FoundBy by = FoundBy::Other)
{
    QString w;
    if (!k.kindColumn.isEmpty()) {
        w += (by == FoundBy::Key ? QStringLiteral(" AND %1 IS NOT DISTINCT FROM :kind") : QStringLiteral(" AND %1 = :kind")).arg(k.kindColumn);
        p.add(QStringLiteral(":kind"), k.kindValue);
    }
    if (!k.kindRows.isEmpty()) w += QStringLiteral(" AND (%1)").arg(k.kindRows);
    return w;
}

// The values rowWhere names.
void rowWhereParams(const DocKind& k, const QVariant& id, SqlParams& p)
{
    p.add(QStringLiteral(":id"), id);
    if (!k.kindColumn.isEmpty()) p.add(QStringLiteral(":kind"), k.kindValue);
}

// "… WHERE key = :id" and the kind's conditions.
QString rowWhere(const DocKind& k, const QVariant& id, SqlParams& p)
{
    SqlParams unused;   // named here, bound by rowWhereParams
    const QString w = QStringLiteral(" WHERE %1 = :id").arg(k.key) + kindWhere(k, unused, FoundBy::Key);
    rowWhereParams(k, id, p);
    return w;
}

// The same for the row and, where the kind has one, its paired row.
QString rowsWhere(const DocKind& k, const KindRow& row, SqlParams& p)
{
    if (!row.pairId.isValid() || row.pairId.isNull()) return rowWhere(k, row.id, p);
    p.add(QStringLiteral(":id"), row.id).add(QStringLiteral(":pair"), row.pairId);
    return QStringLiteral(" WHERE %1 IN (:id, :pair)").arg(k.key) + kindWhere(k, p, FoundBy::Key);
}

bool hasPair(const KindRow& row) { return row.pairId.isValid() && !row.pairId.isNull(); }

QString flagsOf(const DocKind& k)
{
    return k.flagsColumn.isEmpty() ? QStringLiteral("0") : QStringLiteral("coalesce(%1, 0)").arg(k.flagsColumn);
}

// The marks a step's update writes, and so returns: the print marks, the print count alone (a
// reprint), the approval's or the rejection's; the state and the version always.
enum class Marks { Print, Count, Approval, Rejection };

// The mark columns a step of marks writes that the kind has, each with the name it is returned
// under.
std::vector<std::pair<QString, const char*>> markColumns(const DocKind& k, Marks marks)
{
    std::vector<std::pair<QString, const char*>> c;
    auto add = [&c](const QString& column, const char* as) {
        if (!column.isEmpty()) c.emplace_back(column, as);
    };
    if (marks == Marks::Print) {
        add(k.printManColumn, "printman");
        add(k.printDateColumn, "printdate");
    }
    if (marks == Marks::Print || marks == Marks::Count) add(k.printCountColumn, "printcount");
    if (marks == Marks::Approval) {
        add(k.checkManColumn, "checkman");
        add(k.checkDateColumn, "checkdate");
    }
    if (marks == Marks::Rejection) {
        add(k.rejectManColumn, "rejectman");
        add(k.rejectDateColumn, "rejectdate");
        add(k.rejectNoteColumn, "rejectnote");
    }
    return c;
}

// What a step's update returns of the rows it changed: their keys, state, version and the
// columns of the marks it writes (columns the kind names for other steps need not exist),
// under their names with prefix before them.
QString marksReturning(const DocKind& k, Marks marks, const QString& prefix = QString())
{
    QStringList c{QStringLiteral("%1 AS %2rowkey").arg(k.key, prefix), flagsOf(k) + QStringLiteral(" AS %1flags").arg(prefix),
                  QStringLiteral("xmin::text AS %1version").arg(prefix)};
    for (const auto& [column, as] : markColumns(k, marks)) c << QStringLiteral("%1 AS %2%3").arg(column, prefix, QLatin1String(as));
    return QStringLiteral(" RETURNING ") + c.join(QLatin1String(", "));
}

// The marks the current row of r holds where marksReturning put them, its first column (the
// key) at base: the state and the version, then the mark columns of the step.
void takeMarks(const SqlResult& r, StepMarks& m, const DocKind& k, Marks marks, int base)
{
    m.taken = true;
    m.flags = r.value(base + 1).toInt();
    m.version = r.value(base + 2).toString();
    int at = base + 3;
    for (const auto& [column, as] : markColumns(k, marks)) {
        std::optional<QVariant>* into = nullptr;
        for (const auto& [name, field] : {std::pair{"printman", &m.printMan}, {"printcount", &m.printCount}, {"printdate", &m.printDate},
                                          {"checkman", &m.checkMan}, {"checkdate", &m.checkDate}, {"rejectman", &m.rejectMan},
                                          {"rejectdate", &m.rejectDate}, {"rejectnote", &m.rejectNote}})
            if (qstrcmp(name, as) == 0) into = field;
        if (into) *into = r.isNull(at) ? QVariant() : r.value(at);
        ++at;
    }
}

// The names marksReturning gives the mark columns (not the key, state and version), as a select
// list (", u.m_printman, …") of a statement whose u holds them.
QString marksColumns(const DocKind& k, Marks marks, const QString& prefix)
{
    QString c;
    for (const auto& [column, as] : markColumns(k, marks)) c += QStringLiteral(", %1%2").arg(prefix, QLatin1String(as));
    return c;
}

// Runs a step's update of the row (and its pair) with marksReturning; the row keeps the marks
// of its own line. The number of rows changed.
int updateMarked(const DocKind& k, const KindRow& row, Marks marks, const QString& sql, const SqlParams& p, Connection& db)
{
    SqlResult r = db.run(sql + marksReturning(k, marks), p);
    const QString self = row.id.toString().trimmed();
    while (r.next())
        if (r.value(0).toString().trimmed() == self) takeMarks(r, row.marks, k, marks, 0);
    return r.size();
}

// The values scopeTest names.
void scopeParams(const DocKind& k, const Workstation& ws, SqlParams& p)
{
    if (!k.makerColumn.isEmpty() && ws.scopes.ownRecordsOnly) p.add(QStringLiteral(":scopeop"), ws.operatorId);
}

// The operator's scopes of the kind as one test on its row (no alias), or empty where none
// limits him; the ids are the scopes' integers, the operator bound.
QString scopeTest(const DocKind& k, const Workstation& ws, SqlParams& p)
{
    QString test;
    const DataScopes& s = ws.scopes;
    if (!k.departColumn.isEmpty() && s.departs.isLimited()) test += s.departs.condition(QString(), k.departColumn);
    if (!k.storeColumn.isEmpty() && s.stores.isLimited()) test += s.stores.condition(QString(), k.storeColumn);
    if (!k.partnerColumn.isEmpty() && s.partners(k.partnerKind).isLimited())
        test += s.partners(k.partnerKind).condition(QString(), k.partnerColumn);
    if (!k.makerColumn.isEmpty() && s.ownRecordsOnly) test += QStringLiteral(" AND coalesce(%1, '') = :scopeop").arg(k.makerColumn);
    scopeParams(k, ws, p);
    return test.isEmpty() ? QString() : QStringLiteral("(true") + test + QLatin1Char(')');
}

// Whether the kind's row is printed (KindRow::printed), on its table's columns.
QString printedOf(const DocKind& k)
{
    QString printed = k.bits.printed ? QStringLiteral("(%1 & %2 = %2)").arg(flagsOf(k)).arg(k.bits.printed) : QStringLiteral("false");
    if (!k.printDateColumn.isEmpty() && k.printMarks == PrintMarks::FirstKept)
        printed = QStringLiteral("(%1 OR %2 IS NOT NULL)").arg(printed, k.printDateColumn);
    return printed;
}

// The kind's print count and change count on its table's columns (0 where it keeps none).
QString printCountOf(const DocKind& k)
{
    return k.printCountColumn.isEmpty() ? QStringLiteral("0") : QStringLiteral("coalesce(%1, 0)").arg(k.printCountColumn);
}

QString changesOf(const DocKind& k)
{
    return k.changeCountColumn.isEmpty() ? QStringLiteral("0") : QStringLiteral("coalesce(%1, 0)").arg(k.changeCountColumn);
}

// What a step reads of the kind's row (of FROM k.table, no alias): its state, whether it is
// printed and completed, its print count, number, version and key, with ws whether it lies in
// ws's scopes (scoped: where they limit him), its change count where the kind keeps one, and
// the kind's rowColumns.
QString rowColumns(const DocKind& k, SqlParams& p, const Workstation* ws, bool* scoped = nullptr)
{
    const QString printed = printedOf(k);
    const QString count = printCountOf(k);
    const QString number = k.numberColumn.isEmpty() ? QStringLiteral("''") : QStringLiteral("coalesce(%1, '')").arg(k.numberColumn);
    QString completed = k.bits.completed ? QStringLiteral("(%1 & %2 = %2)").arg(flagsOf(k)).arg(k.bits.completed) : QStringLiteral("false");
    if (!k.completedColumn.isEmpty()) completed = QStringLiteral("(%1 OR %2 IS NOT NULL)").arg(completed, k.completedColumn);
    QString more;
    if (scoped) *scoped = false;
    if (ws)
        if (const QString test = scopeTest(k, *ws, p); !test.isEmpty()) {
            more += QStringLiteral(", %1 AS inscope").arg(test);
            if (scoped) *scoped = true;
        }
    if (!k.changeCountColumn.isEmpty()) more += QStringLiteral(", %1 AS changes").arg(changesOf(k));
    for (int i = 0; i < k.rowColumns.size(); ++i) more += QStringLiteral(", %1 AS kindcolumn%2").arg(k.rowColumns[i]).arg(i);
    return QStringLiteral("%1 AS flags, %2 AS printed, %3 AS printcount, %4 AS number, %5 AS completed,"
                          " xmin::text AS version, %6 AS rowkey%7")
        .arg(flagsOf(k), printed, count, number, completed, k.key, more);
}

// Where rowColumns puts what it reads, in a result that begins with its columns: the seven
// every kind reads, then the scope test where the scopes limit the operator, the change count
// where the kind keeps one, and the kind's rowColumns.
struct RowLayout {
    static constexpr int flags = 0, printed = 1, printCount = 2, number = 3, completed = 4, version = 5, key = 6;
    int inScope = -1, changes = -1, kindColumns = 7, width = 7;

    RowLayout(const DocKind& k, bool scoped)
    {
        if (scoped) inScope = width++;
        if (!k.changeCountColumn.isEmpty()) changes = width++;
        kindColumns = width;
        width += int(k.rowColumns.size());
    }
};

// The kind's row id as the current row of r holds it (rowColumns).
KindRow rowOf(const DocKind& k, const QVariant& id, const SqlResult& r, const RowLayout& l)
{
    KindRow row;
    row.id = id;
    row.flags = r.value(RowLayout::flags).toInt();
    row.printed = r.value(RowLayout::printed).toBool();
    row.printCount = r.value(RowLayout::printCount).toInt();
    row.number = r.value(RowLayout::number).toString().trimmed();
    row.completed = r.value(RowLayout::completed).toBool();
    row.version = r.value(RowLayout::version).toString();
    if (l.changes >= 0) row.changes = r.value(l.changes).toInt();
    if (l.inScope >= 0) row.inScope = r.value(l.inScope).toBool();
    for (int i = 0; i < k.rowColumns.size(); ++i) row.values << r.value(l.kindColumns + i);
    return row;
}

// The row (with its pair when locked), and with ws whether it lies in ws's scopes.
std::optional<KindRow> fetchRow(const DocKind& k, const QVariant& id, Connection& db, bool forUpdate, const Workstation* ws = nullptr)
{
    SqlParams p;
    bool scoped = false;
    const QString select = QStringLiteral("SELECT ") + rowColumns(k, p, ws, &scoped) + QStringLiteral(" FROM ") + k.table;
    QString where;
    const bool pair = forUpdate && !k.pairedRows.rows.isEmpty();
    if (pair) {
        // both rows of the pair, locked in the kind's order whichever of them id names
        where = QStringLiteral(" WHERE (%1 = :id OR (%2))").arg(k.key, k.pairedRows.rows);
        p.add(QStringLiteral(":id"), id);
        where += kindWhere(k, p, FoundBy::Key);
        const QString order = k.pairedRows.lockOrder.isEmpty() ? k.key : k.pairedRows.lockOrder + QStringLiteral(", ") + k.key;
        where += QStringLiteral(" ORDER BY ") + order;
    } else {
        where = rowWhere(k, id, p);
    }
    SqlResult q = db.run(select + where + (forUpdate ? QStringLiteral(" FOR UPDATE") : QString()), p);
    int at = -1;
    QVariant pairId;
    for (int i = 0; q.seek(i); ++i) {
        const bool self = !pair || q.value(RowLayout::key).toString().trimmed() == id.toString().trimmed();
        if (self && at < 0) at = i;
        else if (!self && !pairId.isValid()) pairId = q.value(RowLayout::key);
    }
    if (at < 0 || !q.seek(at)) return std::nullopt;
    KindRow r = rowOf(k, id, q, RowLayout(k, scoped));
    r.pairId = pairId;
    return r;
}

// Whether the row is still as seen: its version where that was read (every write changes
// it, so it tells all the rest), else its state, print count and change count.
bool unchanged(const KindRow& row, const SeenState& seen)
{
    if (!seen.version.isEmpty()) return row.version == seen.version;
    return row.flags == seen.flags && row.printCount == seen.printCount && row.changes == seen.changes;
}

// A print compares the state its dialog was opened on where it was given one.
StepResult sameAsSeen(const DocKind& k, const KindRow& row, const SeenState& seen, const QString& text)
{
    Q_UNUSED(k);
    if (!seen.taken) return StepResult::done();
    return unchanged(row, seen) ? StepResult::done() : StepResult::refuse(text);
}

// The state a step on an existing row compares: the form's, or none where its caller said
// why it has none (a null pointer).
using Shown = const SeenState*;

// A save, an approval or a rejection: the row must be as its form read it; a form that read
// nothing gets the refusal of a changed row (it shows the row again first).
StepResult sameAsShown(const DocKind& k, const KindRow& row, Shown shown)
{
    if (!shown) return StepResult::done();
    if (!shown->taken || !unchanged(row, *shown)) return StepResult::refuse(k.texts.changedSinceShown);
    return StepResult::done();
}

// What an approval or a rejection compares of the state its form read: the row's version
// where a save may still change a printed row (an order saved again waits for approval just
// as before); where no save changes a printed row (the stock documents, fixed by their
// print), its state, print count and change count, so that what other steps write on it
// since (a receipt that settles it, a delivery) does not stand in the approver's way, while
// a privileged edit, which raises the change count, does.
SeenState approvalSeen(const DocKind& k, SeenState seen)
{
    if (k.saveRefuses & k.bits.printed) seen.version.clear();
    return seen;
}

StepResult approvalRefusal(const DocKind& k, const KindRow& row, Shown shown)
{
    if (row.has(k.bits.approved)) return StepResult::refuse(k.texts.approvedAlready);
    if (k.approves != Approves::SavedRows && !row.printed) return StepResult::refuse(k.texts.notPrinted);
    if (k.approves != Approves::PrintedRowsEvenRejected && row.has(k.bits.rejected)) return StepResult::refuse(k.texts.rejectedAlready);
    if (row.flags & k.bits.superseded) return StepResult::refuse(k.texts.superseded);
    if (!shown) return StepResult::done();
    const SeenState seen = approvalSeen(k, *shown);
    return sameAsShown(k, row, &seen);
}

// The bits an approval's guarded update refuses.
int approvalRefuses(const DocKind& k)
{
    return k.bits.approved | (k.approves == Approves::PrintedRowsEvenRejected ? 0 : k.bits.rejected) | k.bits.superseded;
}

StepResult reversalRefusal(const DocKind& k, const KindRow& row)
{
    if (!row.has(k.bits.approved)) return StepResult::refuse(k.texts.notApproved);
    if (row.has(k.bits.reversed)) return StepResult::refuse(k.texts.reversedAlready);
    return StepResult::done();
}

// The row read for a step that writes nothing yet, with the checks every state step makes first.
Result<KindRow> readForStep(const DocKind& k, const QVariant& id, const Workstation& ws)
{
    std::optional<KindRow> row = fetchRow(k, id, ws.connection(), false, &ws);
    if (!row) return Result<KindRow>::refuse(k.texts.gone);
    if (!row->inScope) return Result<KindRow>::refuse(OutsideScopeText);
    return *row;
}

// The row locked for a step, with whether it lies in ws's scopes, tested in the statement
// that locks it.
std::optional<KindRow> lockScoped(const DocKind& k, const QVariant& id, const Workstation& ws)
{
    Connection& db = ws.connection();
    if (db.transactionDepth() > 0 && k.ownLockWait) db.setTransactionLockTimeout(kKindLockWaitMs);
    return fetchRow(k, id, db, true, &ws);
}

// The parts of a kind that shape the texts of its statements (its tables, columns, bits and
// policies), kept beside a text made for it: the same text objects as the kind's own, so that
// telling whether a kind is the same costs next to nothing.
struct KindShape {
    QString table, key, kindColumn, kindRows, numberColumn, flagsColumn, printDateColumn, completedColumn, printManColumn,
        printCountColumn, checkManColumn, checkDateColumn, rejectManColumn, rejectDateColumn, rejectNoteColumn,
        changeCountColumn, pairRows, pairOrder, departColumn, storeColumn, partnerColumn, makerColumn;
    QStringList rowColumns;
    StateBits bits;
    int saveRefuses = 0, editClears = 0, editSets = 0;
    PrintMarks printMarks = PrintMarks::FirstKept;
    Approves approves = Approves::PrintedRows;
    PrintAgain printAgain = PrintAgain::Always;
    PartnerKind partnerKind = PartnerKind::Any;

    explicit KindShape(const DocKind& k)
        : table(k.table), key(k.key), kindColumn(k.kindColumn), kindRows(k.kindRows), numberColumn(k.numberColumn),
          flagsColumn(k.flagsColumn), printDateColumn(k.printDateColumn), completedColumn(k.completedColumn),
          printManColumn(k.printManColumn), printCountColumn(k.printCountColumn), checkManColumn(k.checkManColumn),
          checkDateColumn(k.checkDateColumn), rejectManColumn(k.rejectManColumn), rejectDateColumn(k.rejectDateColumn),
          rejectNoteColumn(k.rejectNoteColumn), changeCountColumn(k.changeCountColumn), pairRows(k.pairedRows.rows),
          pairOrder(k.pairedRows.lockOrder), departColumn(k.departColumn), storeColumn(k.storeColumn),
          partnerColumn(k.partnerColumn), makerColumn(k.makerColumn), rowColumns(k.rowColumns), bits(k.bits),
          saveRefuses(k.saveRefuses), editClears(k.editClears), editSets(k.editSets), printMarks(k.printMarks),
          approves(k.approves), printAgain(k.printAgain), partnerKind(k.partnerKind)
    {
    }
    bool operator==(const KindShape& o) const
    {
        const QString* const a[] = {&table, &key, &kindColumn, &kindRows, &numberColumn, &flagsColumn, &printDateColumn,
                                    &completedColumn, &printManColumn, &printCountColumn, &checkManColumn, &checkDateColumn,
                                    &rejectManColumn, &rejectDateColumn, &rejectNoteColumn, &changeCountColumn, &pairRows,
                                    &pairOrder, &departColumn, &storeColumn, &partnerColumn, &makerColumn};
        const QString* const b[] = {&o.table, &o.key, &o.kindColumn, &o.kindRows, &o.numberColumn, &o.flagsColumn,
                                    &o.printDateColumn, &o.completedColumn, &o.printManColumn, &o.printCountColumn,
                                    &o.checkManColumn, &o.checkDateColumn, &o.rejectManColumn, &o.rejectDateColumn,
                                    &o.rejectNoteColumn, &o.changeCountColumn, &o.pairRows, &o.pairOrder, &o.departColumn,
                                    &o.storeColumn, &o.partnerColumn, &o.makerColumn};
        for (size_t i = 0; i < std::size(a); ++i)
            if (!sameText(*a[i], *b[i])) return false;
        return bits.printed == o.bits.printed && bits.approved == o.bits.approved && bits.rejected == o.bits.rejected
               && bits.reversed == o.bits.reversed && bits.completed == o.bits.completed && bits.superseded == o.bits.superseded
               && saveRefuses == o.saveRefuses && editClears == o.editClears && editSets == o.editSets
               && printMarks == o.printMarks && approves == o.approves && printAgain == o.printAgain
               && partnerKind == o.partnerKind && sameTexts(rowColumns, o.rowColumns);
    }
};

// How a step's statement compares the row with the state its form saw (unchangedTest).
enum class Compared { None, Refused, ByVersion, ByState };

Compared comparedBy(const SeenState& seen)
{
    if (!seen.taken) return Compared::Refused;
    return seen.version.isEmpty() ? Compared::ByState : Compared::ByVersion;
}

// What decides the text of a step's statement that locks the row and writes its marks
// (lockAndMark): the kind, the marks, the operator's scopes on the row, how the row is
// compared with the state its form saw, and the rows written with the mark.
struct MarkShape {
    KindShape kind;
    Marks marks;
    QString scope;
    Compared compared;
    QString withInsert;
    QStringList withColumns;
    // sent with the commit (markPrintedInOneTrip, approveInOneTrip, guardedMarkText): the
    // statement fails where it writes no mark, and the lines written with the mark (its WITH
    // parts)
    bool guarded = false;
    QString lines;

    MarkShape(const DocKind& k, Marks marks, const Workstation& ws, Compared compared, const WithMark& withMark)
        : kind(k), marks(marks), compared(compared), withInsert(withMark.insert), withColumns(withMark.columns)
    {
        SqlParams unused;
        scope = scopeTest(k, ws, unused);
    }
    bool operator==(const MarkShape& o) const
    {
        return marks == o.marks && compared == o.compared && guarded == o.guarded && sameText(scope, o.scope)
               && sameText(withInsert, o.withInsert) && sameText(lines, o.lines) && sameTexts(withColumns, o.withColumns)
               && kind == o.kind;
    }
};

// The row locked for a step and the step's update of it, in one statement: the row is locked
// and read as lockScoped reads it, and updated (sets, on the row found by its key and kind,
// with guard) only where ok holds, a condition on that read (its columns as "r.flags",
// "r.version" …) that gives exactly when the step goes on to write; the update's RETURNING
// gives the marks. The step then judges the row it read as it always does: a refusal rolls
// back what the update wrote, and an update that did not run is run on its own. For a kind of
// one row (a pair locks both rows in its one order first).
// lockAndMarkText is its text, which lockAndMark runs with the values its parts name.
QString lockAndMarkText(const DocKind& k, const Workstation& ws, Marks marks, const QString& sets, const QString& guard,
                        const QString& ok, const WithMark& withMark)
{
    SqlParams unused;   // bound by lockAndMark
    const QString columns = rowColumns(k, unused, &ws);
    const QString where = rowWhere(k, QVariant(), unused);
    QString returning = marksReturning(k, marks, QStringLiteral("m_")), with, counted;
    if (!withMark.isEmpty()) {
        for (const QString& c : withMark.columns) returning += QStringLiteral(", %1 AS w_%1").arg(c);
        with = QStringLiteral(", w AS (%1 RETURNING 1)").arg(withMark.insert);
        counted = QStringLiteral(", (SELECT count(*) FROM w) AS m_withmark");
    }
    return QStringLiteral("WITH r AS (SELECT %1 FROM %2%3 FOR UPDATE),"
                          " u AS (UPDATE %2 %4%3%5 AND (SELECT %6 FROM r)%7)%8"
                          " SELECT r.*, u.m_rowkey, u.m_flags, u.m_version%9 FROM r LEFT JOIN u ON true")
        .arg(columns, k.table, where, sets, guard, ok, returning, with, marksColumns(k, marks, QStringLiteral("u.m_")) + counted);
}

struct MarkedRow {
    std::optional<KindRow> row;
    bool written = false;
};
// The values lockAndMarkText's parts name besides the step's own.
void markParams(const DocKind& k, const QVariant& id, const Workstation& ws, const WithMark& withMark, SqlParams& p)
{
    scopeParams(k, ws, p);
    rowWhereParams(k, id, p);
    for (const auto& [name, value] : withMark.params.items()) p.add(name, value);
}

MarkedRow lockAndMark(const DocKind& k, const QVariant& id, const Workstation& ws, const MarkShape& shape, const QString& sql,
                      SqlParams p, const WithMark& withMark = {}, const BehindMark& behind = {})
{
    Connection& db = ws.connection();
    if (db.transactionDepth() > 0 && k.ownLockWait) db.setTransactionLockTimeout(kKindLockWaitMs);
    markParams(k, id, ws, withMark, p);
    SqlResult r = [&] {
        if (!behind) return db.run(sql, p);
        // the mark goes ahead of the kind's read, which sends both
        const std::shared_ptr<AheadAnswer> mark = db.runAhead(sql, p);
        behind(db);
        return mark->take();
    }();
    MarkedRow out;
    if (!r.next()) return out;
    // the row's columns, then the update's: its key, state, version and marks, and the rows
    // written with the mark
    const RowLayout layout(k, !shape.scope.isEmpty());
    out.row = rowOf(k, id, r, layout);
    if (!r.isNull(layout.width)) {
        takeMarks(r, out.row->marks, k, shape.marks, layout.width);
        if (!withMark.isEmpty()) out.row->marks.withMarkRows = r.value(layout.width + 3 + int(markColumns(k, shape.marks).size())).toInt();
        out.written = true;
    }
    return out;
}

// Whether bit is set in the state a condition reads (as KindRow::has).
QString hasBit(const QString& flags, int bit)
{
    return bit ? QStringLiteral("(%1 & %2 = %2)").arg(flags).arg(bit) : QStringLiteral("false");
}

// The values unchangedTest names.
void unchangedParams(const SeenState& seen, SqlParams& p)
{
    if (!seen.version.isEmpty()) p.add(QStringLiteral(":seenversion"), seen.version);
    else p.add(QStringLiteral(":seenflags"), seen.flags).add(QStringLiteral(":seencount"), seen.printCount).add(QStringLiteral(":seenchanges"), seen.changes);
}

// The condition of unchanged() on the row a statement reads (r.…), with seen's values bound.
QString unchangedTest(const DocKind& k, const SeenState& seen, SqlParams& p)
{
    unchangedParams(seen, p);
    if (!seen.version.isEmpty()) return QStringLiteral("r.version = :seenversion");
    return QStringLiteral("r.flags = :seenflags AND r.printcount = :seencount AND %1 = :seenchanges")
        .arg(k.changeCountColumn.isEmpty() ? QStringLiteral("0") : QStringLiteral("r.changes"));
}

// Whether the row a statement reads lies in the operator's scopes.
QString inScopeTest(const DocKind& k, const Workstation& ws)
{
    SqlParams none;
    return scopeTest(k, ws, none).isEmpty() ? QStringLiteral("true") : QStringLiteral("r.inscope");
}

// "SET" bit with more (", CheckMan = :m …").
QString bitSet(const DocKind& k, int bit, const QString& more)
{
    return QStringLiteral("SET %1 = coalesce(%1, 0) | %2%3").arg(k.flagsColumn).arg(bit).arg(more);
}

// The guard of such an update: none of the refused bits set, every needed one.
QString bitGuard(const DocKind& k, int refused, int needed)
{
    return QStringLiteral(" AND coalesce(%1, 0) & %2 = 0").arg(k.flagsColumn).arg(refused)
           + (needed ? QStringLiteral(" AND coalesce(%1, 0) & %2 = %2").arg(k.flagsColumn).arg(needed) : QString());
}

// Sets bit with the man and date columns (and more), where none of the refused bits is set;
// the number of rows changed. With marked (the row of id) the row keeps the marks the update
// left.
int guardedSet(const DocKind& k, const QVariant& id, int bit, int refused, const QString& setMore, SqlParams p, Connection& db,
               int needed = 0, const KindRow* marked = nullptr, Marks marks = Marks::Approval)
{
    const QString where = rowWhere(k, id, p);
    const QString sql = QStringLiteral("UPDATE %1 ").arg(k.table) + bitSet(k, bit, setMore) + where + bitGuard(k, refused, needed);
    return marked ? updateMarked(k, *marked, marks, sql, p, db) : db.execute(sql, p);
}

// The step's line, one more statement of its transaction, under the kind's menu or the one
// the workstation files it under (an approval form's).
void logStep(const DocKind& k, const Workstation& ws, const QString& text, const KindRow& row)
{
    if (!text.isEmpty()) ws.writeLog(k.caption, text + row.number);
}

// The SET list of the print marks (the printer bound as :m): the printed bit, the count, the
// printer and time (the first kept, or the last written, as the kind says).
QString printMarkSets(const DocKind& k)
{
    QStringList sets;
    if (!k.flagsColumn.isEmpty() && k.bits.printed) sets << QStringLiteral("%1 = coalesce(%1, 0) | %2").arg(k.flagsColumn).arg(k.bits.printed);
    auto mark = [&k](const QString& column, const QString& now) {
        return k.printMarks == PrintMarks::FirstKept ? QStringLiteral("%1 = coalesce(%1, %2)").arg(column, now) : QStringLiteral("%1 = %2").arg(column, now);
    };
    if (!k.printManColumn.isEmpty()) sets << mark(k.printManColumn, QStringLiteral(":m"));
    if (!k.printDateColumn.isEmpty()) sets << mark(k.printDateColumn, QStringLiteral("getdate()"));
    if (!k.printCountColumn.isEmpty()) sets << QStringLiteral("%1 = coalesce(%1, 0) + 1").arg(k.printCountColumn);
    return sets.join(QLatin1String(", "));
}

// The print marks of the row and its pair; the rows changed.
int writePrintMarks(const DocKind& k, const KindRow& row, const Workstation& ws)
{
    SqlParams p{{QStringLiteral(":m"), ws.operatorId.trimmed()}};
    const QString where = rowsWhere(k, row, p);
    return updateMarked(k, row, Marks::Print, QStringLiteral("UPDATE %1 SET ").arg(k.table) + printMarkSets(k) + where, p, ws.connection());
}

// The SET list of the approval marks after the state (the approver bound as :m).
QString approvalMarkSets(const DocKind& k)
{
    QString more;
    if (!k.checkManColumn.isEmpty()) more += QStringLiteral(", %1 = :m").arg(k.checkManColumn);
    if (!k.checkDateColumn.isEmpty()) more += QStringLiteral(", %1 = getdate()").arg(k.checkDateColumn);
    return more;
}

// The bits an approval's guarded update needs: where only the bit says printed, the update
// states it once more.
int approvalNeeds(const DocKind& k)
{
    return k.approves != Approves::SavedRows && k.printMarks == PrintMarks::EachWritten ? k.bits.printed : 0;
}

// The approval marks: the first row by a guarded update that must change it (false when it
// was approved meanwhile), then its pair.
bool writeApprovalMarks(const DocKind& k, const KindRow& row, const Workstation& ws)
{
    Connection& db = ws.connection();
    const QString more = approvalMarkSets(k);
    const SqlParams p{{QStringLiteral(":m"), ws.operatorId.trimmed()}};
    if (guardedSet(k, row.id, k.bits.approved, approvalRefuses(k), more, p, db, approvalNeeds(k), &row) != 1) return false;
    if (hasPair(row)) guardedSet(k, row.pairId, k.bits.approved, 0, more, p, db);
    return true;
}

} // namespace

QVariant KindRow::value(const DocKind& k, const QString& column) const
{
    for (int i = 0; i < k.rowColumns.size() && i < values.size(); ++i)
        if (k.rowColumns[i].compare(column, Qt::CaseInsensitive) == 0) return values[i];
    return {};
}

std::optional<KindRow> lockRow(const DocKind& k, const QVariant& id, Connection& db)
{
    // outside a transaction the row is only read: there is no lock to wait for long
    if (db.transactionDepth() > 0 && k.ownLockWait) db.setTransactionLockTimeout(kKindLockWaitMs);
    return fetchRow(k, id, db, true);
}

std::optional<KindRow> readRow(const DocKind& k, const QVariant& id, Connection& db)
{
    return fetchRow(k, id, db, false);
}

DocKind printCounted(const QString& table, const QString& key, const QString& numberColumn)
{
    DocKind k;
    k.table = table;
    k.key = key;
    k.numberColumn = numberColumn;
    k.flagsColumn.clear();
    k.bits.printed = k.bits.approved = 0;
    return k;
}

SeenState seen(const DocKind& k, const QVariant& id, Connection& db)
{
    const std::optional<KindRow> row = readRow(k, id, db);
    if (!row) return SeenState{true, -1, -1, QString(), -1};
    return SeenState{true, row->flags, row->printCount, row->version, row->changes};
}

SeenState shown(const DocKind& k, const DataSet& list, int row)
{
    if (!list.isActive()) return {};
    if (row < 0) row = list.currentRow();
    if (row < 0 || row >= list.recordCount()) return {};
    auto count = [&](const QString& column) {
        return !column.isEmpty() && list.hasField(column) ? list.value(row, column).toInt() : 0;
    };
    SeenState s;
    s.taken = true;
    s.flags = count(k.flagsColumn);
    s.printCount = count(k.printCountColumn);
    s.changes = count(k.changeCountColumn);
    if (list.hasField(QStringLiteral("RowVersion"))) s.version = list.value(row, QStringLiteral("RowVersion")).toString();
    return s;
}

QVariant findByNumber(const DocKind& k, const QString& number, Connection& db)
{
    if (k.numberColumn.isEmpty() || number.isEmpty()) return {};
    SqlParams p{{QStringLiteral(":no"), number}};
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :no").arg(k.key, k.table, k.numberColumn) + kindWhere(k, p);
    const QVariant id = db.scalar(sql + QStringLiteral(" ORDER BY %1 LIMIT 1").arg(k.key), p);
    return id.isValid() && !id.isNull() ? id : QVariant();
}

Result<KindRow> lockInScope(const DocKind& k, const QVariant& id, const Workstation& ws)
{
    std::optional<KindRow> row = lockScoped(k, id, ws);
    if (!row) return Result<KindRow>::refuse(k.texts.gone);
    if (!row->inScope) return Result<KindRow>::refuse(OutsideScopeText);
    return *row;
}

StepResult inScope(const DocKind& k, const QVariant& id, const Workstation& ws)
{
    const std::optional<KindRow> row = fetchRow(k, id, ws.connection(), false, &ws);
    return !row || row->inScope ? StepResult::done() : StepResult::refuse(OutsideScopeText);
}

namespace {

Result<KindRow> lockForSave(const DocKind& k, const QVariant& id, const Workstation& ws, Shown shown, const HeaderValues& header)
{
    if (isNew(id)) {
        if (!ws.right(k.rights.add)) return Result<KindRow>::refuse(k.texts.noRightAdd);
        if (StepResult r = checkHeaderInScope(ws, scopeColumns(k), header); !r) return r;
        return KindRow();
    }
    if (!ws.right(k.rights.edit)) return Result<KindRow>::refuse(k.texts.noRightEdit);
    const std::optional<KindRow> row = lockScoped(k, id, ws);
    if (!row) return Result<KindRow>::refuse(k.texts.gone);
    if (k.scopeFirstOnSave && !row->inScope) return Result<KindRow>::refuse(OutsideScopeText);
    if (row->has(k.bits.approved)) return Result<KindRow>::refuse(k.texts.approvedNoChange);
    if (row->completed) return Result<KindRow>::refuse(k.texts.completedNoChange);
    if (row->flags & k.saveRefuses) return Result<KindRow>::refuse(k.texts.printedNoChange);
    if (!row->inScope) return Result<KindRow>::refuse(OutsideScopeText);
    if (StepResult r = sameAsShown(k, *row, shown); !r) return r;
    if (StepResult r = checkHeaderInScope(ws, scopeColumns(k), header); !r) return r;
    return *row;
}

// The row locked for an approval: where the kind has one row and nothing to do before the
// mark, with the mark written in the same statement where the row is as the approval takes
// it (approvalRefusal, its guarded update), so that the step sends one statement for both.
Result<KindRow> lockForApproval(const DocKind& k, const QVariant& id, const Workstation& ws, Shown shown, bool before, bool& written,
                                const WithMark& withMark, const BehindMark& behind)
{
    written = false;
    if (before || !k.pairedRows.rows.isEmpty()) return lockInScope(k, id, ws);
    std::optional<SeenState> seen;
    if (shown) seen = approvalSeen(k, *shown);
    thread_local SqlTextMemo<MarkShape> texts;
    const MarkShape shape(k, Marks::Approval, ws, seen ? comparedBy(*seen) : Compared::None, withMark);
    const QString sql = texts.text(shape, [&](const MarkShape&) {
        SqlParams unused;   // bound below
        QStringList ok{inScopeTest(k, ws), QStringLiteral("NOT ") + hasBit(QStringLiteral("r.flags"), k.bits.approved)};
        if (k.approves != Approves::SavedRows) ok << QStringLiteral("r.printed");
        if (k.approves != Approves::PrintedRowsEvenRejected)
            ok << QStringLiteral("NOT ") + hasBit(QStringLiteral("r.flags"), k.bits.rejected);
        if (k.bits.superseded) ok << QStringLiteral("r.flags & %1 = 0").arg(k.bits.superseded);
        if (seen) ok << (seen->taken ? unchangedTest(k, *seen, unused) : QStringLiteral("false"));
        return lockAndMarkText(k, ws, Marks::Approval, bitSet(k, k.bits.approved, approvalMarkSets(k)),
                               bitGuard(k, approvalRefuses(k), approvalNeeds(k)), ok.join(QLatin1String(" AND ")), withMark);
    });
    SqlParams p{{QStringLiteral(":m"), ws.operatorId.trimmed()}};
    if (seen && seen->taken) unchangedParams(*seen, p);
    MarkedRow m = lockAndMark(k, id, ws, shape, sql, p, withMark, behind);
    if (!m.row) return Result<KindRow>::refuse(k.texts.gone);
    if (!m.row->inScope) return Result<KindRow>::refuse(OutsideScopeText);
    written = m.written;
    return *m.row;
}

Result<KindRow> approve(const DocKind& k, const QVariant& id, const Workstation& ws, Shown shown, const AlongWith& alongWith,
                        const AlongWith& before, const WithMark& withMark, const BehindMark& behind)
{
    if (!ws.right(k.rights.approve)) return Result<KindRow>::refuse(k.texts.noRightApprove);
    Connection& db = ws.connection();
    Transaction t(db);
    bool written = false;
    Result<KindRow> row = lockForApproval(k, id, ws, shown, bool(before), written, withMark, behind);
    if (!row) return row;
    if (StepResult r = approvalRefusal(k, *row, shown); !r) return r;
    if (before)
        if (StepResult r = before(*row, db); !r) return r;
    if (!written && !writeApprovalMarks(k, *row, ws)) return Result<KindRow>::refuse(k.texts.approvedAlready);
    // the kind's read comes after the mark: where the mark was written on its own, it is read
    // again behind it
    if (!written && behind) behind(db);
    if (alongWith)
        if (StepResult r = alongWith(*row, db); !r) return r;
    logStep(k, ws, k.approveLog, *row);
    t.commit();
    return row;
}

} // namespace

Result<KindRow> lockForSave(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen,
                            const HeaderValues& header)
{
    return lockForSave(k, id, ws, &seen, header);
}

Result<KindRow> lockForSave(const DocKind& k, const QVariant& id, const Workstation& ws, NoSeenVersion, const HeaderValues& header)
{
    return lockForSave(k, id, ws, nullptr, header);
}

int editedFlags(const DocKind& k, int flags) { return (flags & ~k.editClears) | k.editSets; }

QVector<std::pair<QString, QVariant>> editedState(const DocKind& k, int flags)
{
    QVector<std::pair<QString, QVariant>> columns;
    if (!k.flagsColumn.isEmpty()) columns.push_back({k.flagsColumn, editedFlags(k, flags)});
    if (k.bits.rejected && (k.editClears & k.bits.rejected)) {
        if (!k.rejectManColumn.isEmpty()) columns.push_back({k.rejectManColumn, QVariant()});
        if (!k.rejectDateColumn.isEmpty()) columns.push_back({k.rejectDateColumn, QVariant()});
    }
    return columns;
}

QString assignNumber(const DocKind& k, const QVariant& id, Connection& db)
{
    SqlParams p;
    const QString where = rowWhere(k, id, p);
    const QString had = db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(k.numberColumn, k.table) + where, p).toString().trimmed();
    if (!had.isEmpty()) return had;
    QString number = k.numbering > 0 ? GetDocumentNumber(k.numbering, &db).trimmed() : QString();
    if (number.isEmpty()) number = id.toString();
    SqlParams w{{QStringLiteral(":n"), number}};
    const QString where2 = rowWhere(k, id, w);
    db.execute(QStringLiteral("UPDATE %1 SET %2 = :n").arg(k.table, k.numberColumn) + where2, w);
    return number;
}

namespace {

// The print of markPrintedInOneTrip, or the approval of approveInOneTrip (the shape's marks):
// one UPDATE of the row that tests it on the row it changes (in scope; printed again as the
// kind allows, or approvable as approve() takes it; unchanged as the step compares it with
// what was seen: a row changed meanwhile is tested again as it stands once free, and left),
// writes withMark's rows and the shape's lines, and fails (Connection::kStepRefused) where it
// changed no row. Its answer: the marks (marksReturning's columns from the first), then the
// count of withMark's rows.
QString guardedMarkText(const DocKind& k, const Workstation& ws, const WithMark& withMark, const MarkShape& shape)
{
    thread_local SqlTextMemo<MarkShape> texts;
    return texts.text(shape, [&](const MarkShape& made) {
        SqlParams unused;   // bound by the caller
        QStringList ok;
        if (const QString scope = scopeTest(k, ws, unused); !scope.isEmpty()) ok << scope;
        QString sets, guard;
        if (made.marks == Marks::Approval) {
            sets = bitSet(k, k.bits.approved, approvalMarkSets(k));
            guard = bitGuard(k, approvalRefuses(k), approvalNeeds(k));
            if (k.approves != Approves::SavedRows) ok << printedOf(k);
        } else {
            sets = QStringLiteral("SET ") + printMarkSets(k);
            if (k.printAgain == PrintAgain::UntilApproved) ok << QStringLiteral("NOT ") + hasBit(flagsOf(k), k.bits.approved);
            if (k.printAgain == PrintAgain::Never) ok << QStringLiteral("NOT ") + hasBit(flagsOf(k), k.bits.printed);
        }
        if (made.compared == Compared::ByVersion) ok << QStringLiteral("xmin::text = :seenversion");
        else
            ok << QStringLiteral("%1 = :seenflags AND %2 = :seencount AND %3 = :seenchanges").arg(flagsOf(k), printCountOf(k), changesOf(k));
        QString returning = marksReturning(k, made.marks, QStringLiteral("m_")), with, counted;
        if (!withMark.isEmpty()) {
            for (const QString& c : withMark.columns) returning += QStringLiteral(", %1 AS w_%1").arg(c);
            with = QStringLiteral(", w AS (%1 RETURNING 1)").arg(withMark.insert);
            counted = QStringLiteral(", (SELECT count(*) FROM w) AS m_withmark");
        }
        // the guard's one row first, so that it is tested where no row changed too
        return QStringLiteral("WITH u AS (UPDATE %1 %2%3 AND %4%5%6)%7%8 SELECT u.m_rowkey, u.m_flags, u.m_version%9, g.ok FROM (SELECT ")
                   .arg(k.table, sets, rowWhere(k, QVariant(), unused), ok.join(QLatin1String(" AND ")), guard, returning, with, made.lines,
                        marksColumns(k, made.marks, QStringLiteral("u.m_")) + counted)
               + Connection::stepGuard(QStringLiteral("EXISTS (SELECT 1 FROM u)")) + QStringLiteral(" AS ok) g LEFT JOIN u ON true");
    });
}

// The row locked for a print: where the kind has one row, with the print marks written in the
// same statement where the row is as the print takes it (in scope, printed again as the kind
// allows, as seen when the dialog opened).
Result<KindRow> lockForPrint(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen, bool& written,
                             const WithMark& withMark)
{
    written = false;
    if (!k.pairedRows.rows.isEmpty()) return lockInScope(k, id, ws);
    thread_local SqlTextMemo<MarkShape> texts;
    const MarkShape shape(k, Marks::Print, ws, seen.taken ? comparedBy(seen) : Compared::None, withMark);
    const QString sql = texts.text(shape, [&](const MarkShape&) {
        SqlParams unused;   // bound below
        QStringList ok{inScopeTest(k, ws)};
        if (k.printAgain == PrintAgain::UntilApproved) ok << QStringLiteral("NOT ") + hasBit(QStringLiteral("r.flags"), k.bits.approved);
        if (k.printAgain == PrintAgain::Never) ok << QStringLiteral("NOT ") + hasBit(QStringLiteral("r.flags"), k.bits.printed);
        if (seen.taken) ok << unchangedTest(k, seen, unused);
        return lockAndMarkText(k, ws, Marks::Print, QStringLiteral("SET ") + printMarkSets(k), QString(),
                               ok.join(QLatin1String(" AND ")), withMark);
    });
    SqlParams p{{QStringLiteral(":m"), ws.operatorId.trimmed()}};
    if (seen.taken) unchangedParams(seen, p);
    MarkedRow m = lockAndMark(k, id, ws, shape, sql, p, withMark);
    if (!m.row) return Result<KindRow>::refuse(k.texts.gone);
    if (!m.row->inScope) return Result<KindRow>::refuse(OutsideScopeText);
    written = m.written;
    return *m.row;
}

} // namespace

Result<KindRow> markPrinted(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen, const AlongWith& alongWith,
                            const WithMark& withMark)
{
    if (!ws.right(k.rights.print)) return Result<KindRow>::refuse(k.texts.noRightPrint);
    Connection& db = ws.connection();
    Transaction t(db);
    bool written = false;
    Result<KindRow> row = lockForPrint(k, id, ws, seen, written, withMark);
    if (!row) return row;
    if (k.printAgain == PrintAgain::UntilApproved && row->has(k.bits.approved)) return Result<KindRow>::refuse(k.texts.approvedReprintOnly);
    if (k.printAgain == PrintAgain::Never && row->has(k.bits.printed)) return Result<KindRow>::refuse(k.texts.printedReprintOnly);
    const QString& changed = k.texts.changedBeforePrint.isEmpty() ? k.texts.changedSinceShown : k.texts.changedBeforePrint;
    if (StepResult r = sameAsSeen(k, *row, seen, changed); !r) return r;
    if (!written && writePrintMarks(k, *row, ws) < 1) return Result<KindRow>::refuse(k.texts.gone);
    if (alongWith)
        if (StepResult r = alongWith(*row, db); !r) return r;
    logStep(k, ws, k.printLog, *row);
    t.commit();
    return row;
}

namespace {

// markPrintedInOneTrip and approveInOneTrip: the print's or the approval's marks (marks), with
// test after them where there is one.
std::optional<Result<KindRow>> markInOneTrip(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen,
                                             const QString& number, Marks marks, const PrintInOneTrip& writes, const QString& test,
                                             const SqlParams& testParams)
{
    Connection& db = ws.connection();
    const bool approval = marks == Marks::Approval;
    // a kind of one row whose state the form read with its version (which pins its number),
    // on a connection that sends nothing before it, and no lock wait of its own to set first
    if (db.InTransaction() || !k.pairedRows.rows.isEmpty() || k.ownLockWait || !seen.taken || seen.version.isEmpty() || number.isEmpty()
        || !ws.right(approval ? k.rights.approve : k.rights.print))
        return std::nullopt;
    // the row as the step compares it with what was seen (an approval of a stock document: its
    // state, print count and change count)
    const SeenState compared = approval ? approvalSeen(k, seen) : seen;
    if (writes.linesIfWritten && writes.withMark.isEmpty()) return std::nullopt;
    Transaction t(db);
    // The lines, kept as the kind's log keeps them and taken back into the statement, each an
    // INSERT of its own there: those of withMark's rows where it wrote one, then the print's.
    struct Line {
        Connection::KeptRow row;
        const char* after;
    };
    std::vector<Line> lines;
    if (writes.linesIfWritten)
        for (Connection::KeptRow& row : db.takeAppended([&] { writes.linesIfWritten(number); })) lines.push_back({std::move(row), "w"});
    for (Connection::KeptRow& row : db.takeAppended([&] {
             KindRow shown;
             shown.number = number;
             logStep(k, ws, approval ? k.approveLog : k.printLog, shown);
         }))
        lines.push_back({std::move(row), "u"});
    MarkShape shape(k, marks, ws, comparedBy(compared), writes.withMark);
    shape.guarded = true;
    SqlParams p{{QStringLiteral(":m"), ws.operatorId.trimmed()}};
    // the lines of one table and columns in one INSERT, in the order they were kept (as the
    // commit writes them); their values named in that order
    std::vector<std::vector<size_t>> groups;
    std::vector<bool> grouped(lines.size(), false);
    for (size_t first = 0; first < lines.size(); ++first) {
        if (grouped[first]) continue;
        const Connection::KeptRow& like = lines[first].row;
        std::vector<size_t>& group = groups.emplace_back();
        for (size_t i = first; i < lines.size(); ++i) {
            if (grouped[i] || !sameText(lines[i].row.table, like.table) || !sameText(lines[i].row.columns, like.columns)
                || lines[i].row.values.size() != like.values.size())
                continue;
            grouped[i] = true;
            group.push_back(i);
        }
    }
    int named = 0;
    for (const std::vector<size_t>& group : groups)
        for (const size_t i : group)
            for (const QVariant& value : lines[i].row.values) p.add(SqlParams::numbered("wl", named++), value);
    // their text, made once per shape of the lines
    struct LinesShape {
        struct One {
            QString table, columns;
            qsizetype values;
            const char* after;
        };
        std::vector<std::vector<One>> groups;
        bool operator==(const LinesShape& o) const
        {
            if (groups.size() != o.groups.size()) return false;
            for (size_t g = 0; g < groups.size(); ++g) {
                if (groups[g].size() != o.groups[g].size()) return false;
                for (size_t i = 0; i < groups[g].size(); ++i) {
                    const One& a = groups[g][i];
                    const One& b = o.groups[g][i];
                    if (a.values != b.values || qstrcmp(a.after, b.after) != 0 || !sameText(a.table, b.table) || !sameText(a.columns, b.columns))
                        return false;
                }
            }
            return true;
        }
    };
    LinesShape linesShape;
    for (const std::vector<size_t>& group : groups) {
        std::vector<LinesShape::One>& g = linesShape.groups.emplace_back();
        for (const size_t i : group) g.push_back({lines[i].row.table, lines[i].row.columns, lines[i].row.values.size(), lines[i].after});
    }
    thread_local SqlTextMemo<LinesShape> linesTexts;
    shape.lines = linesTexts.text(linesShape, [](const LinesShape& made) {
        QString text;
        int name = 0;
        for (size_t g = 0; g < made.groups.size(); ++g) {
            const std::vector<LinesShape::One>& group = made.groups[g];
            QStringList rows, names;
            for (const LinesShape::One& one : group) {
                QStringList values{QString::number(rows.size())};
                for (qsizetype j = 0; j < one.values; ++j) values << SqlParams::numbered("wl", name++);
                values << QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(QLatin1String(one.after));
                rows << QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1Char(')');
            }
            for (qsizetype j = 0; j < group.front().values; ++j) names << QStringLiteral("v.c%1").arg(j);
            text += QStringLiteral(", l%1 AS (INSERT INTO %2 (%3) SELECT %4 FROM (VALUES %5) v(n, %6, ok) WHERE v.ok ORDER BY v.n)")
                        .arg(g)
                        .arg(group.front().table, group.front().columns, names.join(QLatin1String(", ")), rows.join(QLatin1String(", ")),
                             names.join(QLatin1String(", ")).remove(QLatin1String("v.")));
        }
        return text;
    });
    const QString sql = guardedMarkText(k, ws, writes.withMark, shape);
    unchangedParams(compared, p);
    markParams(k, id, ws, writes.withMark, p);
    SqlResult r = [&] {
        if (test.isEmpty()) return t.commitWith(sql, p);
        // the kind's test after the mark, on what the mark changed, in the same round trip
        const std::shared_ptr<AheadAnswer> mark = db.runAhead(sql, p);
        t.commitWith(test, testParams);
        return mark->take();
    }();
    // the statement failed unless it changed the row
    if (!r.next() || r.isNull(0)) throw std::logic_error("a guarded mark committed without its row");
    KindRow row;
    row.id = id;
    row.number = number;
    takeMarks(r, row.marks, k, marks, 0);
    if (!writes.withMark.isEmpty()) row.marks.withMarkRows = r.value(3 + int(markColumns(k, marks).size())).toInt();
    return Result<KindRow>(row);
}

} // namespace

std::optional<Result<KindRow>> markPrintedInOneTrip(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen,
                                                    const QString& number, const PrintInOneTrip& writes)
{
    return markInOneTrip(k, id, ws, seen, number, Marks::Print, writes, QString(), SqlParams());
}

std::optional<Result<KindRow>> approveInOneTrip(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen,
                                                const QString& number, const ApprovalInOneTrip& writes)
{
    return markInOneTrip(k, id, ws, seen, number, Marks::Approval, writes, writes.test, writes.testParams);
}

StepResult printable(const DocKind& k, const SeenState& seen, const Workstation& ws)
{
    if (!ws.right(k.rights.print)) return StepResult::refuse(k.texts.noRightPrint);
    if (!seen.taken) return StepResult::done();
    if (seen.version.isEmpty()) return StepResult::refuse(k.texts.gone);
    auto has = [&seen](int bit) { return bit != 0 && (seen.flags & bit) == bit; };
    if (k.printAgain == PrintAgain::UntilApproved && has(k.bits.approved)) return StepResult::refuse(k.texts.approvedReprintOnly);
    if (k.printAgain == PrintAgain::Never && has(k.bits.printed)) return StepResult::refuse(k.texts.printedReprintOnly);
    return StepResult::done();
}

Result<KindRow> markReprinted(const DocKind& k, const QVariant& id, const Workstation& ws)
{
    if (!ws.right(k.rights.reprint)) return Result<KindRow>::refuse(k.texts.noRightReprint);
    Connection& db = ws.connection();
    Transaction t(db);
    Result<KindRow> row = lockInScope(k, id, ws);
    if (!row) return row;
    if (!row->has(k.bits.printed)) return Result<KindRow>::refuse(k.texts.notPrintedReprint);
    if (!k.printCountColumn.isEmpty()) {
        SqlParams p;
        const QString where = rowsWhere(k, *row, p);
        updateMarked(k, *row, Marks::Count, QStringLiteral("UPDATE %1 SET %2 = coalesce(%2, 0) + 1").arg(k.table, k.printCountColumn) + where,
                     p, db);
    }
    t.commit();
    return row;
}

void setPrinted(const DocKind& k, const KindRow& row, const Workstation& ws, bool logged)
{
    writePrintMarks(k, row, ws);
    if (logged) logStep(k, ws, k.printLog, row);
}

bool setApproved(const DocKind& k, const KindRow& row, const Workstation& ws, bool logged)
{
    if (!writeApprovalMarks(k, row, ws)) return false;
    if (logged) logStep(k, ws, k.approveLog, row);
    return true;
}

bool setSuperseded(const DocKind& k, const KindRow& row, const Workstation& ws)
{
    return guardedSet(k, row.id, k.bits.superseded, k.bits.approved | k.bits.superseded, QString(), {}, ws.connection(), k.bits.printed) == 1;
}

Result<KindRow> approve(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen, const AlongWith& alongWith,
                        const AlongWith& before, const WithMark& withMark, const BehindMark& behind)
{
    return approve(k, id, ws, &seen, alongWith, before, withMark, behind);
}

Result<KindRow> approve(const DocKind& k, const QVariant& id, const Workstation& ws, NoSeenVersion, const AlongWith& alongWith,
                        const AlongWith& before, const WithMark& withMark, const BehindMark& behind)
{
    return approve(k, id, ws, nullptr, alongWith, before, withMark, behind);
}

Result<KindRow> approvable(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen)
{
    if (!ws.right(k.rights.approve)) return Result<KindRow>::refuse(k.texts.noRightApprove);
    Result<KindRow> row = readForStep(k, id, ws);
    if (!row) return row;
    if (StepResult r = approvalRefusal(k, *row, &seen); !r) return r;
    return row;
}

Result<KindRow> reject(const DocKind& k, const QVariant& id, const Workstation& ws, const QString& reason, const SeenState& seen,
                       const AlongWith& alongWith)
{
    if (!ws.right(k.rights.reject)) return Result<KindRow>::refuse(k.texts.noRightReject);
    Connection& db = ws.connection();
    Transaction t(db);
    Result<KindRow> row = lockInScope(k, id, ws);
    if (!row) return row;
    if (row->has(k.bits.approved)) return Result<KindRow>::refuse(k.texts.approvedAlready);
    const QString text = reason.trimmed();
    if (text.isEmpty() && !k.rejectNoteColumn.isEmpty()) return Result<KindRow>(StepResult::refuse(k.texts.noReason, k.rejectNoteColumn));
    if (k.approves != Approves::SavedRows && !row->printed) return Result<KindRow>::refuse(k.texts.notPrinted);
    const SeenState compared = approvalSeen(k, seen);
    if (StepResult r = sameAsShown(k, *row, &compared); !r) return r;
    QString more;
    SqlParams p{{QStringLiteral(":m"), ws.operatorId.trimmed()}};
    if (!k.rejectManColumn.isEmpty()) more += QStringLiteral(", %1 = :m").arg(k.rejectManColumn);
    if (!k.rejectDateColumn.isEmpty()) more += QStringLiteral(", %1 = getdate()").arg(k.rejectDateColumn);
    if (!k.rejectNoteColumn.isEmpty()) {
        more += QStringLiteral(", %1 = :note").arg(k.rejectNoteColumn);
        p.add(QStringLiteral(":note"), text);
    }
    // a row rejected before is rejected again with the new reason: only approval refuses it
    if (guardedSet(k, id, k.bits.rejected, k.bits.approved, more, p, db, 0, &*row, Marks::Rejection) != 1)
        return Result<KindRow>::refuse(k.texts.approvedAlready);
    if (alongWith)
        if (StepResult r = alongWith(*row, db); !r) return r;
    logStep(k, ws, k.rejectLog, *row);
    t.commit();
    return row;
}

Result<KindRow> reverse(const DocKind& k, const QVariant& id, const Workstation& ws, const AlongWith& alongWith)
{
    if (!ws.right(k.rights.reverse)) return Result<KindRow>::refuse(k.texts.noRightReverse);
    Connection& db = ws.connection();
    Transaction t(db);
    Result<KindRow> row = lockInScope(k, id, ws);
    if (!row) return row;
    if (StepResult r = reversalRefusal(k, *row); !r) return r;
    if (guardedSet(k, id, k.bits.reversed, k.bits.reversed, QString(), {}, db) != 1) return Result<KindRow>::refuse(k.texts.reversedAlready);
    if (alongWith)
        if (StepResult r = alongWith(*row, db); !r) return r;
    logStep(k, ws, k.reverseLog, *row);
    t.commit();
    return row;
}

Result<KindRow> reversible(const DocKind& k, const QVariant& id, const Workstation& ws)
{
    if (!ws.right(k.rights.reverse)) return Result<KindRow>::refuse(k.texts.noRightReverse);
    Result<KindRow> row = readForStep(k, id, ws);
    if (!row) return row;
    if (StepResult r = reversalRefusal(k, *row); !r) return r;
    return row;
}

Result<KindRow> remove(const DocKind& k, const QVariant& id, const Workstation& ws, const AlongWith& alongWith)
{
    if (!ws.right(k.rights.remove)) return Result<KindRow>::refuse(k.texts.noRightRemove);
    Connection& db = ws.connection();
    Transaction t(db);
    Result<KindRow> row = lockInScope(k, id, ws);
    if (!row) return row;
    if (row->has(k.bits.approved)) return Result<KindRow>::refuse(k.texts.approvedNoDelete);
    if (row->completed) return Result<KindRow>::refuse(k.texts.completedNoDelete);
    if (alongWith)
        if (StepResult r = alongWith(*row, db); !r) return r;
    SqlParams p;
    const QString where = rowsWhere(k, *row, p);
    db.execute(QStringLiteral("DELETE FROM %1").arg(k.table) + where, p);
    logStep(k, ws, k.removeLog, *row);
    t.commit();
    return row;
}

RowState rowState(const DocKind& k, int flags, bool printDated, bool completionDated)
{
    auto has = [flags](int bit) { return bit != 0 && (flags & bit) == bit; };
    RowState r;
    r.exists = true;
    r.approved = has(k.bits.approved);
    // as fetchRow reads the locked row: what the list shows is what the step finds
    r.printed = has(k.bits.printed) || (printDated && !k.printDateColumn.isEmpty() && k.printMarks == PrintMarks::FirstKept);
    r.reversed = has(k.bits.reversed);
    r.completed = has(k.bits.completed) || (completionDated && !k.completedColumn.isEmpty());
    return r;
}

RowState rowState(const DocKind& k, const DataSet& list, int row)
{
    if (!list.isActive()) return {};
    if (row < 0) row = list.currentRow();
    if (row < 0 || row >= list.recordCount()) return {};
    auto set = [&](const QString& column) { return !column.isEmpty() && !list.value(row, column).isNull(); };
    const int flags = k.flagsColumn.isEmpty() ? 0 : list.value(row, k.flagsColumn).toInt();
    return rowState(k, flags, set(k.printDateColumn), set(k.completedColumn));
}

RowCommands commands(const KindRights& rights, const RowState& row, const std::function<bool(Right)>& may, Approves approves)
{
    RowCommands c;
    if (!row.exists) return c;
    const bool open = !row.approved && !row.completed;
    const bool waiting = !row.approved && (row.printed || approves == Approves::SavedRows);
    c.edit = open && !(row.printed && row.printingApproves) && may(rights.edit);
    c.remove = open && may(rights.remove);
    c.approve = waiting && may(rights.approve);
    c.reject = waiting && may(rights.reject);
    c.reverse = row.approved && !row.reversed && may(rights.reverse);
    c.reprint = row.printed && may(rights.reprint);
    return c;
}

RowCommands commands(const DocKind& k, const RowState& row, const std::function<bool(Right)>& may)
{
    return commands(k.rights, row, may, k.approves);
}

RowCommands commands(const DocKind& k, const RowState& row, const std::function<bool(Right)>& may, const KindRights& rights)
{
    return commands(rights, row, may, k.approves);
}

ScopeColumns scopeColumns(const DocKind& k)
{
    ScopeColumns c;
    c.depart = k.departColumn;
    c.store = k.storeColumn;
    c.partner = k.partnerColumn;
    c.partners = k.partnerKind;
    c.maker = k.makerColumn;
    return c;
}

ListQuery& listScope(ListQuery& q, const DocKind& k, const DataScopes& scopes, const QString& alias)
{
    return q.scopes(scopes, scopeColumns(k), alias);
}

QString stateCondition(const DocKind& k, int mask, int value, const QString& alias)
{
    const QString column = (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + k.flagsColumn;
    return QStringLiteral("%1 & %2 = %3").arg(column).arg(mask).arg(value);
}

} // namespace lifecycle
