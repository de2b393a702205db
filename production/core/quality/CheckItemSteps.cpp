/*
 * Guards and writes the two catalogues of check items, with checkKind supplying the table and
 * texts that let the same statements serve both. A save goes through lockItemSave, which keeps the
 * folder, takes the advisory lock, tests that an edited row still exists and then runs checkItem,
 * all in the caller's transaction. Paste and move open their own transaction, take the folder row
 * and the same lock, and return without committing when refused. Both removals ask for the
 * operator's right before they touch the database.
 */
#include "CheckItemSteps.h"

#include "KeptRows.h"
#include "db/DataSet.h"

namespace production {

namespace {

// The advisory lock space of the item saves: one key per quality folder, one for the
// safety list.
constexpr int kQualityItemLock = 61281;
constexpr int kSafetyItemLock = 61282;

// Another item of the folder (or list) with exactly this class and subclass.
bool duplicateExists(CheckKind kind, const CheckItemInput& in, Connection& db)
{
    const CheckKindInfo& k = checkKind(kind);
    // The input is trimmed, while stored text is compared as it is. Leaving out the item's own
    // CheckID lets an edited item keep its class and subclass: item 12 saved unchanged does not
    // count as its own duplicate.
    SqlParams p{{QStringLiteral(":t"), in.typeName.trimmed()},
                {QStringLiteral(":m"), in.minTypeName.trimmed()},
                {QStringLiteral(":id"), in.checkId}};
    // coalesce makes a stored NULL subclass equal to an empty input; a plain comparison would not
    // match NULL and would let a second such item in.
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE TypeName = :t AND coalesce(MinTypeName, '') = :m AND CheckID <> :id")
                      .arg(k.table);
    if (k.folders) {
        sql += QStringLiteral(" AND MuluID = :f");
        p.add(QStringLiteral(":f"), in.folderId);
    }
    return db.scalar(sql + QStringLiteral(" LIMIT 1"), p).isValid();
}

} // namespace

// The lock is a pair of numbers: quality folder 7 takes (61281, 7), a safety save takes (61282, 0)
// whatever folder it passes. PostgreSQL releases it at commit or rollback, so no unlock exists;
// outside a transaction it would end with the statement. It holds back only code that asks for the
// same pair, not other statements on the table.
void lockFolder(CheckKind kind, int folderId, Connection& db)
{
    db.execute(QStringLiteral("SELECT pg_advisory_xact_lock(:space, :key)"),
               {{QStringLiteral(":space"), kind == CheckKind::Quality ? kQualityItemLock : kSafetyItemLock},
                {QStringLiteral(":key"), kind == CheckKind::Quality ? folderId : 0}});
}

// Folder row first, advisory lock second, as in moveQualityItems: with one common order, two
// writers to a folder cannot each hold what the other waits for.
StepResult keepFolder(CheckKind kind, int folderId, const QString& folderName, Connection& db)
{
    if (checkKind(kind).folders)
        if (StepResult kept = keepRow(db, KeptRow::goodsFolder(), folderId, QStringLiteral("商品目录"), folderName); !kept)
            return kept;
    lockFolder(kind, folderId, db);
    return StepResult::done();
}

const CheckKindInfo& checkKind(CheckKind kind)
{
    static const CheckKindInfo quality{QStringLiteral("MadeMassClass"), QStringLiteral("质量大类不能为空!"),
                                       QStringLiteral("质量类目重复!"), true};
    static const CheckKindInfo safety{QStringLiteral("MadeSafeClass"), QStringLiteral("安全大类不能为空!"),
                                      QStringLiteral("安全类目重复!"), false};
    return kind == CheckKind::Quality ? quality : safety;
}

StepResult checkItem(CheckKind kind, const CheckItemInput& in, Connection& db)
{
    const CheckKindInfo& k = checkKind(kind);
    if (in.typeName.trimmed().isEmpty()) return StepResult::refuse(k.emptyClassText, QStringLiteral("TypeName"));
    if (duplicateExists(kind, in, db)) return StepResult::refuse(k.duplicateText, QStringLiteral("TypeName"));
    if (in.successName.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("通过标题不能为空!"), QStringLiteral("SuccessName"));
    if (in.errorName.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("未通过标题不能为空!"), QStringLiteral("ErrorName"));
    return StepResult::done();
}

StepResult lockItemSave(CheckKind kind, const CheckItemInput& in, Connection& db)
{
    const CheckKindInfo& k = checkKind(kind);
    if (StepResult kept = keepFolder(kind, in.folderId, in.folderName, db); !kept) return kept;
    if (in.checkId > 0) {
        const QVariant row = db.scalar(QStringLiteral("SELECT CheckID FROM %1 WHERE CheckID = :id FOR UPDATE").arg(k.table),
                                       {{QStringLiteral(":id"), in.checkId}});
        if (!row.isValid()) return StepResult::refuse(QStringLiteral("该项目已不存在，请刷新后再试！"));
    }
    // Checked last, under the lock, so an item that another workstation saved while this one
    // waited counts as a duplicate.
    return checkItem(kind, in, db);
}

// Example: the source holds items 5 and 9, both class A, one with a NULL and one with an empty
// subclass. They count as equal, so 5 is copied and 9 is left out because 5 is the lower CheckID;
// if the target already has class A without subclass, neither is copied. Equal or non-positive
// folder ids give 0 without a transaction.
Result<int> pasteQualityItems(int source, int target, const QString& targetName, Connection& db)
{
    if (source <= 0 || target <= 0 || source == target) return 0;
    Transaction t(db);
    if (StepResult kept = keepFolder(CheckKind::Quality, target, targetName, db); !kept) return kept;
    // an item the target holds already is left out, and so is a second item of the same
    // class and subclass in the source (the first one, by id, is copied)
    const int copied = db.execute(
        QStringLiteral("INSERT INTO MadeMassClass (MuluID, TypeName, MinTypeName, BeginValue, EndValue, SuccessName, ErrorName, Notes) "
                       "SELECT :target, s.TypeName, s.MinTypeName, s.BeginValue, s.EndValue, s.SuccessName, s.ErrorName, s.Notes "
                       "FROM MadeMassClass s "
                       "WHERE s.MuluID = :source "
                       "AND NOT EXISTS (SELECT 1 FROM MadeMassClass d WHERE d.MuluID = :target AND d.TypeName = s.TypeName "
                       "AND coalesce(d.MinTypeName, '') = coalesce(s.MinTypeName, '')) "
                       "AND NOT EXISTS (SELECT 1 FROM MadeMassClass e WHERE e.MuluID = :source AND e.TypeName = s.TypeName "
                       "AND coalesce(e.MinTypeName, '') = coalesce(s.MinTypeName, '') AND e.CheckID < s.CheckID) "
                       "ORDER BY s.CheckID"),
        {{QStringLiteral(":source"), source}, {QStringLiteral(":target"), target}});
    t.commit();
    return copied;
}

StepResult moveQualityItems(const QList<int>& checkIds, int target, Connection& db)
{
    const StepResult failed = StepResult::refuse(QStringLiteral("类目目录移动失败!"));
    if (checkIds.isEmpty() || target <= 0) return failed;
    Transaction t(db);
    // the folder stays while the items move into it
    if (!db.scalar(QStringLiteral("SELECT MuluID FROM GoodsMulu WHERE MuluID = :f FOR KEY SHARE"), {{QStringLiteral(":f"), target}})
             .isValid())
        return failed;
    lockFolder(CheckKind::Quality, target, db);
    // With ids 4, 8 and 9 where 8 is gone, its update changes 0 rows and the move of 4 is undone
    // too.
    for (int id : checkIds) {
        const int changed = db.execute(QStringLiteral("UPDATE MadeMassClass SET MuluID = :f WHERE CheckID = :id"),
                                       {{QStringLiteral(":f"), target}, {QStringLiteral(":id"), id}});
        if (changed != 1) return failed;   // the transaction rolls back: nothing has moved
    }
    t.commit();
    return StepResult::done();
}

Result<int> removeFolderItems(int folderId, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return Result<int>::refuse(QStringLiteral("没有删除基础资料权限！"));
    return ws.connection().execute(QStringLiteral("DELETE FROM MadeMassClass WHERE MuluID = :f"), {{QStringLiteral(":f"), folderId}});
}

Result<int> removeItems(CheckKind kind, const QList<int>& checkIds, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return Result<int>::refuse(QStringLiteral("没有删除基础资料权限！"));
    Connection& db = ws.connection();
    Transaction t(db);
    int removed = 0;
    // An id that is already gone adds 0 and does not stop the rest, unlike in moveQualityItems:
    // ids 3, 4, 5 with 4 gone return 2.
    for (int id : checkIds)
        removed += db.execute(QStringLiteral("DELETE FROM %1 WHERE CheckID = :id").arg(checkKind(kind).table),
                              {{QStringLiteral(":id"), id}});
    t.commit();
    return removed;
}

} // namespace production
