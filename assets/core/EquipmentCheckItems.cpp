/*
 * Keeps the check items of an asset class and copies, moves, deletes and imports them. The writers
 * that add items or edit one follow one order: open a transaction, hold the class row, take the
 * class's advisory lock, test for repeats, write. The lock closes the gap between test and write,
 * so it only helps when it comes first and when the write shares its transaction. The operations
 * given a workstation test its right before they touch the database, and a return before commit
 * leaves nothing written.
 */
#include "EquipmentCheckItems.h"

#include "KeptRows.h"
#include "core/Currency.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace equipment {

namespace {

// The advisory lock space of the item saves: one key per asset class.
constexpr int kCheckItemLock = 61291;

// The lock belongs to the transaction and is released by its commit or rollback, so there is no
// unlock call; taken outside a transaction it would end with its own statement. The pair of keys
// lets saves into different classes run side by side.
void lockClass(int classId, Connection& db)
{
    db.execute(QStringLiteral("SELECT pg_advisory_xact_lock(:space, :key)"),
               {{QStringLiteral(":space"), kCheckItemLock}, {QStringLiteral(":key"), classId}});
}

// The class's row kept until the transaction ends (refused by the name shown when another
// workstation deleted it), then the class's items locked against other saves.
StepResult keepClass(int classId, const QString& className, Connection& db)
{
    // The row comes first: a class that is gone is refused at once, without waiting for the lock.
    if (StepResult kept = keepRow(db, KeptRow::assetClass(), classId, QStringLiteral("资产类别"), className); !kept) return kept;
    lockClass(classId, db);
    return StepResult::done();
}

// Another item of the class that the item would repeat: the same main category and, when the
// item names a sub category, the same sub category.
bool duplicateExists(const CheckItemInput& in, Connection& db)
{
    // The item's own id is excluded, so saving an edited item under unchanged names is no repeat
    // of itself.
    SqlParams p{{QStringLiteral(":c"), in.classId}, {QStringLiteral(":t"), in.typeName.trimmed()}, {QStringLiteral(":id"), in.checkId}};
    QString sql = QStringLiteral("SELECT 1 FROM FixedCheckClass WHERE FixClassID = :c AND TypeName = :t AND CheckID <> :id");
    const QString sub = in.minTypeName.trimmed();
    // The sub category narrows the search only when there is one. With A/B stored, a new A is
    // refused because any A row matches, while a new A/C passes.
    if (!sub.isEmpty()) {
        sql += QStringLiteral(" AND MinTypeName = :m");
        p.add(QStringLiteral(":m"), sub);
    }
    return db.scalar(sql + QStringLiteral(" LIMIT 1"), p).isValid();
}

// The same rule between a pasted item s and the items d of the target class.
const char* const kRepeats = "d.TypeName = s.TypeName AND (coalesce(trim(s.MinTypeName), '') = '' OR d.MinTypeName = s.MinTypeName)";

} // namespace

TreeTable assetClassTree()
{
    TreeTable t;
    t.table = QStringLiteral("FixedClass");
    t.idColumn = QStringLiteral("FixClassID");
    t.nameColumn = QStringLiteral("FixClassName");
    return t;
}

StepResult checkItem(const CheckItemInput& in, Connection& db)
{
    // The main category is tested first because the repeat test searches by it; each refusal
    // carries the field it concerns.
    if (in.typeName.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("巡检大类不能为空!"), QStringLiteral("TypeName"));
    if (duplicateExists(in, db)) return StepResult::refuse(QStringLiteral("巡检类目重复!"), QStringLiteral("TypeName"));
    if (in.successName.trimmed().isEmpty())
        return StepResult::refuse(QStringLiteral("通过标题不能为空!"), QStringLiteral("SuccessName"));
    if (in.errorName.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("未通过标题不能为空!"), QStringLiteral("ErrorName"));
    return StepResult::done();
}

StepResult lockItemSave(const CheckItemInput& in, Connection& db)
{
    // The lock has to be held before checkItem looks for repeats; otherwise another save could add
    // the same item between that look and this save's insert.
    if (StepResult kept = keepClass(in.classId, in.className, db); !kept) return kept;
    if (in.checkId > 0) {
        // FOR UPDATE holds the edited row until the transaction ends, so it can be neither deleted
        // nor changed elsewhere before the save writes it.
        const QVariant row = db.scalar(QStringLiteral("SELECT CheckID FROM FixedCheckClass WHERE CheckID = :id FOR UPDATE"),
                                       {{QStringLiteral(":id"), in.checkId}});
        if (!row.isValid()) return StepResult::refuse(QStringLiteral("该项目已不存在，请刷新后再试！"));
    }
    return checkItem(in, db);
}

// The condition that is always true lets a caller append further ones, each starting with AND.
QString classItemsSql() { return QStringLiteral("select a.* from FixedCheckClass a where 1 = 1"); }

// One INSERT ... SELECT does the copy, with the repeat rule applied twice: against the target and
// against earlier source items. With source items A/B (id 5) and A (id 7), item 7 is left out
// because its empty sub category matches any A; with A as id 5 and A/B as id 7, both are copied,
// since A/B needs an equal sub category to count as a repeat.
Result<int> pasteItems(int source, int target, const QString& targetName, const Workstation& ws)
{
    if (!ws.right(Right::InspectionParameters)) return Result<int>::refuse(QStringLiteral("你没有权限添加！"));
    Connection& db = ws.connection();
    // Nothing to copy is a result of 0, not a refusal, and opens no transaction.
    if (source <= 0 || target <= 0 || source == target) return 0;
    Transaction t(db);
    if (StepResult kept = keepClass(target, targetName, db); !kept) return kept;
    // an item the target would refuse is left out, and so is a later source item that an
    // earlier one (by id) would make a repeat
    const int copied = db.execute(
        QStringLiteral("INSERT INTO FixedCheckClass (FixClassID, TypeName, MinTypeName, BeginValue, EndValue, SuccessName, ErrorName, Notes) "
                       "SELECT :target, s.TypeName, s.MinTypeName, s.BeginValue, s.EndValue, s.SuccessName, s.ErrorName, s.Notes "
                       "FROM FixedCheckClass s WHERE s.FixClassID = :source "
                       "AND NOT EXISTS (SELECT 1 FROM FixedCheckClass d WHERE d.FixClassID = :target AND %1) "
                       "AND NOT EXISTS (SELECT 1 FROM FixedCheckClass d WHERE d.FixClassID = :source AND d.CheckID < s.CheckID AND %1) "
                       "ORDER BY s.CheckID")
            .arg(QLatin1String(kRepeats)),
        {{QStringLiteral(":source"), source}, {QStringLiteral(":target"), target}});
    t.commit();
    return copied;
}

// Each item is updated on its own so that a missing one shows as a row count of 0. The failure
// result is built once and serves an empty list, a missing class and a missing item alike.
StepResult moveItems(const QList<int>& checkIds, int target, const Workstation& ws)
{
    if (!ws.right(Right::InspectionParameters)) return StepResult::refuse(QStringLiteral("你没有权限修改！"));
    Connection& db = ws.connection();
    const StepResult failed = StepResult::refuse(QStringLiteral("类目目录移动失败!"));
    if (checkIds.isEmpty() || target <= 0) return failed;
    Transaction t(db);
    // FOR KEY SHARE stops the class from being deleted until the commit, yet lets other
    // transactions hold the same row in the same way.
    if (!db.scalar(QStringLiteral("SELECT FixClassID FROM FixedClass WHERE FixClassID = :c FOR KEY SHARE"), {{QStringLiteral(":c"), target}})
             .isValid())
        return failed;
    // The same lock as the saves take, so no save into the target class runs during the move.
    lockClass(target, db);
    for (int id : checkIds) {
        const int changed = db.execute(QStringLiteral("UPDATE FixedCheckClass SET FixClassID = :c WHERE CheckID = :id"),
                                       {{QStringLiteral(":c"), target}, {QStringLiteral(":id"), id}});
        // An id listed twice still counts 1 the second time, because setting the same class again
        // also changes one row.
        if (changed != 1) return failed;   // rolled back: nothing has moved
    }
    t.commit();
    return StepResult::done();
}

Result<int> removeItems(const QList<int>& checkIds, const Workstation& ws)
{
    if (!ws.right(Right::InspectionParameters)) return Result<int>::refuse(QStringLiteral("你没有权限删除！"));
    Connection& db = ws.connection();
    Transaction t(db);
    // An id already gone adds 0, so the total can be smaller than the list and is no error.
    int removed = 0;
    for (int id : checkIds)
        removed += db.execute(QStringLiteral("DELETE FROM FixedCheckClass WHERE CheckID = :id"), {{QStringLiteral(":id"), id}});
    t.commit();
    return removed;
}

Result<int> removeClassItems(int classId, const Workstation& ws)
{
    if (!ws.right(Right::InspectionParameters)) return Result<int>::refuse(QStringLiteral("你没有权限删除！"));
    // A single statement takes effect whole or not at all, so no explicit transaction is needed
    // here.
    return ws.connection().execute(QStringLiteral("DELETE FROM FixedCheckClass WHERE FixClassID = :c"), {{QStringLiteral(":c"), classId}});
}

// Rows are taken one by one in sheet order, and a faulty row is noted and skipped without ending
// the import. Only a missing right, a missing class or a database error stops it as a whole.
Result<CheckItemImportResult> importItems(int classId, const QString& className, const QVector<CheckItemImportRow>& rows,
                                          const Workstation& ws)
{
    if (!ws.right(Right::InspectionParameters)) return Result<CheckItemImportResult>::refuse(QStringLiteral("你没有权限添加！"));
    Connection& db = ws.connection();
    const CheckItemRowRules rules{QStringLiteral("巡检大类"), QStringLiteral("巡检大类"), QStringLiteral("巡检小类"), 30, true};
    CheckItemImportResult result;
    Transaction t(db);
    if (StepResult kept = keepClass(classId, className, db); !kept) return kept;
    QSet<QString> wholeClasses;   // main categories taken without a sub category so far
    QSet<QString> seen;           // main + sub of the rows taken so far
    for (const CheckItemImportRow& row : rows) {
        const QString at = QStringLiteral("第%1行：").arg(row.sheetRow);
        // Every problem starts with the row's number in the sheet, so the operator can find it
        // there.
        auto leaveOut = [&](const QString& why) { result.problems << at + why; };
        std::optional<Currency> begin, end;
        if (const QString why = checkItemRowProblem(row, rules, begin, end); !why.isEmpty()) {
            leaveOut(why);
            continue;
        }
        // The separator keeps the two parts apart: main AB without a sub category and main A with
        // sub B would otherwise both give the key AB.
        const QString key = row.typeName + QChar(0x1f) + row.minTypeName;
        // Three cases repeat an earlier row: its main category was taken whole (A, then A/B), the
        // same pair was taken (A/B twice), or this row wants the whole category after a part of it
        // was taken (A/B, then A). The last one compares the text before the separator.
        const bool repeatsRow = wholeClasses.contains(row.typeName) || seen.contains(key)
                                || (row.minTypeName.isEmpty() && std::any_of(seen.begin(), seen.end(), [&](const QString& k) {
                                        return k.section(QChar(0x1f), 0, 0) == row.typeName;
                                    }));
        CheckItemInput in;
        // The id stays 0, so checkItem tests the row as a new item against what is stored,
        // including rows this import has already inserted.
        in.classId = classId;
        in.typeName = row.typeName;
        in.minTypeName = row.minTypeName;
        in.successName = row.successName;
        in.errorName = row.errorName;
        if (repeatsRow || !checkItem(in, db)) {
            leaveOut(QStringLiteral("巡检类目重复"));
            continue;
        }
        // The bounds travel as decimal text and are cast in the database, which avoids rounding
        // through floating point; a missing bound is stored as null.
        db.execute(QStringLiteral("INSERT INTO FixedCheckClass (FixClassID, TypeName, MinTypeName, BeginValue, EndValue, SuccessName, "
                                  "ErrorName, Notes) VALUES (:c, :t, :m, :b::numeric(19,4), :e::numeric(19,4), :s, :f, :n)"),
                   {{QStringLiteral(":c"), classId},
                    {QStringLiteral(":t"), row.typeName},
                    {QStringLiteral(":m"), row.minTypeName},
                    {QStringLiteral(":b"), begin ? QVariant(begin->toSqlText()) : QVariant()},
                    {QStringLiteral(":e"), end ? QVariant(end->toSqlText()) : QVariant()},
                    {QStringLiteral(":s"), row.successName},
                    {QStringLiteral(":f"), row.errorName},
                    {QStringLiteral(":n"), row.notes}});
        // Recorded only after the insert, so a row that was left out does not block a later row
        // with the same names.
        seen.insert(key);
        if (row.minTypeName.isEmpty()) wholeClasses.insert(row.typeName);
        ++result.added;
    }
    t.commit();
    return result;
}

} // namespace equipment
