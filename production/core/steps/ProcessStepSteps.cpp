/*
 * Keeps the steps in MadeTypeSet consistent while several workstations edit them. Work that writes
 * steps into a folder first keeps the folder's row and then takes an advisory lock keyed by
 * folder, so that code checks and writes on one folder run one after another. Deletes lock the
 * step rows instead and look for progress rows in MadeType_Detail before removing anything. Paste,
 * move and the deletes open their own transaction, and an early return from one leaves it
 * uncommitted, which undoes its writes; the lock helpers rely on the caller's transaction.
 */
#include "ProcessStepSteps.h"

#include "KeptRows.h"
#include "db/DataSet.h"

namespace production {

namespace {

// The advisory lock space of the step saves and pastes: one key per goods folder.
constexpr int kProcessStepLock = 61201;

// condition becomes part of the SQL text, so callers pass a fixed fragment on the alias s
// (MadeTypeSet) and hand the values over in params. One matching row is enough for the answer,
// hence LIMIT 1.
bool stepsInUse(const QString& condition, const SqlParams& params, Connection& db)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM MadeType_Detail d JOIN MadeTypeSet s ON s.SetID = d.SetID WHERE ")
                         + condition + QStringLiteral(" LIMIT 1"),
                     params)
        .isValid();
}

} // namespace

void lockStepFolder(int folderId, Connection& db)
{
    // The lock belongs to the transaction and has no unlock call: commit or rollback releases it.
    // Outside a transaction it would be gone as soon as this statement ended.
    db.execute(QStringLiteral("SELECT pg_advisory_xact_lock(:space, :key)"),
               {{QStringLiteral(":space"), kProcessStepLock}, {QStringLiteral(":key"), folderId}});
}

StepResult keepStepFolder(int folderId, const QString& folderName, Connection& db)
{
    // Folder row first, advisory lock second. moveProcessSteps takes them in the same order;
    // reversing it in one place could let two transactions wait for each other.
    if (StepResult kept = keepRow(db, KeptRow::goodsFolder(), folderId, QStringLiteral("商品目录"), folderName); !kept) return kept;
    lockStepFolder(folderId, db);
    return StepResult::done();
}

ListQuery processStepsQuery(int folderId)
{
    // Left joins, so a step without a person or department, or with one that no longer exists,
    // still appears in the list with an empty name.
    ListQuery q(QStringLiteral("select a.*, p.C_name as SellManName, d.DepartName from MadeTypeSet a"
                               " left join DepartPeson p on p.C_code = a.SellMan"
                               " left join Department d on d.DepartID = a.DepartID where 1 = 1"));
    q.equals(QStringLiteral("a.MuluID"), folderId);
    return q.orderBy(QStringLiteral("a.SetID"));
}

StepResult checkProcessStep(const ProcessStepInput& in, Connection& db)
{
    const QString code = in.code.trimmed();
    if (code.isEmpty()) return StepResult::refuse(steptext::NoCode, QStringLiteral("MadeTypeCode"));
    if (in.name.trimmed().isEmpty()) return StepResult::refuse(steptext::NoName, QStringLiteral("MadeTypeName"));
    // The step's own SetID is excluded, so saving an edited step with its code unchanged is no
    // clash. The entered code is trimmed above and lowered here: " A1 " matches a stored "a1".
    const bool taken = db.scalar(QStringLiteral("SELECT 1 FROM MadeTypeSet WHERE MuluID = :f AND lower(trim(MadeTypeCode)) = lower(:c)"
                                                " AND SetID <> :id LIMIT 1"),
                                 {{QStringLiteral(":f"), in.folderId}, {QStringLiteral(":c"), code}, {QStringLiteral(":id"), in.setId}})
                           .isValid();
    if (taken) return StepResult::refuse(steptext::Duplicate, QStringLiteral("MadeTypeCode"));
    return StepResult::done();
}

StepResult lockProcessStepSave(const ProcessStepInput& in, Connection& db)
{
    if (StepResult kept = keepStepFolder(in.folderId, in.folderName, db); !kept) return kept;
    // Holds the edited row until the save ends, so a delete of the same step waits. An id that
    // returns no row was deleted after the editor loaded it.
    if (in.setId > 0
        && !db.scalar(QStringLiteral("SELECT SetID FROM MadeTypeSet WHERE SetID = :id FOR UPDATE"), {{QStringLiteral(":id"), in.setId}})
                .isValid())
        return StepResult::refuse(steptext::Gone);
    // Runs last because the lock may have been waited for: the code check has to read what the
    // previous holder wrote.
    return checkProcessStep(in, db);
}

Result<int> pasteProcessSteps(int source, int target, const QString& targetName, Connection& db)
{
    if (source <= 0 || target <= 0 || source == target) return 0;
    Transaction t(db);
    if (StepResult kept = keepStepFolder(target, targetName, db); !kept) return kept;
    // The first NOT EXISTS skips codes the target holds, the second keeps the lowest SetID of
    // equal codes in the source. With "A1" as SetID 5 and "a1 " as SetID 9, only 5 is copied, and
    // none if the target has "a1".
    const int copied = db.execute(
        QStringLiteral("INSERT INTO MadeTypeSet (DepartID, SellMan, MuluID, MadeTypeCode, MadeTypeName, MadeTypeNote, SetPrice,"
                       " SetMixOf, InputMan, Notes)"
                       " SELECT s.DepartID, s.SellMan, :target, s.MadeTypeCode, s.MadeTypeName, s.MadeTypeNote, s.SetPrice,"
                       " s.SetMixOf, s.InputMan, s.Notes FROM MadeTypeSet s"
                       " WHERE s.MuluID = :source"
                       " AND NOT EXISTS (SELECT 1 FROM MadeTypeSet d WHERE d.MuluID = :target"
                       " AND lower(trim(d.MadeTypeCode)) = lower(trim(s.MadeTypeCode)))"
                       " AND NOT EXISTS (SELECT 1 FROM MadeTypeSet e WHERE e.MuluID = :source"
                       " AND lower(trim(e.MadeTypeCode)) = lower(trim(s.MadeTypeCode)) AND e.SetID < s.SetID)"
                       " ORDER BY s.SetID"),
        {{QStringLiteral(":source"), source}, {QStringLiteral(":target"), target}});
    t.commit();
    return copied;
}

StepResult moveProcessSteps(const QList<int>& setIds, int target, Connection& db)
{
    const StepResult failed = StepResult::refuse(steptext::MoveFailed);
    if (setIds.isEmpty() || target <= 0) return failed;
    Transaction t(db);
    // KEY SHARE blocks a delete of the folder until the move ends, yet lets other transactions
    // change its non-key columns, such as its name.
    if (!db.scalar(QStringLiteral("SELECT MuluID FROM GoodsMulu WHERE MuluID = :f FOR KEY SHARE"), {{QStringLiteral(":f"), target}})
             .isValid())
        return failed;
    lockStepFolder(target, db);
    for (int id : setIds) {
        const int changed = db.execute(QStringLiteral("UPDATE MadeTypeSet SET MuluID = :f WHERE SetID = :id"),
                                       {{QStringLiteral(":f"), target}, {QStringLiteral(":id"), id}});
        // An id that no longer exists changes 0 rows. Returning here skips the commit, so steps
        // moved earlier in the loop go back too.
        if (changed != 1) return failed;   // rolled back: nothing has moved
    }
    t.commit();
    return StepResult::done();
}

StepResult removeProcessSteps(const QList<int>& setIds, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(steptext::NoDeleteRight);
    if (setIds.isEmpty()) return StepResult::done();
    Connection& db = ws.connection();
    Transaction t(db);
    for (int id : setIds) {
        // the step row first, so no progress row can be created for it meanwhile
        db.execute(QStringLiteral("SELECT SetID FROM MadeTypeSet WHERE SetID = :id FOR UPDATE"), {{QStringLiteral(":id"), id}});
        // Refusing in mid-loop undoes the earlier deletes: for ids 7 and 8 with 8 in use, 7 stays
        // as well. An id that is already gone passes through without effect.
        if (stepsInUse(QStringLiteral("s.SetID = :id"), {{QStringLiteral(":id"), id}}, db)) return StepResult::refuse(steptext::InUse);
        db.execute(QStringLiteral("DELETE FROM MadeTypeSet WHERE SetID = :id"), {{QStringLiteral(":id"), id}});
    }
    t.commit();
    return StepResult::done();
}

StepResult removeFolderSteps(int folderId, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(steptext::NoDeleteRight);
    Connection& db = ws.connection();
    Transaction t(db);
    // Keeps saves, pastes and imports out of the folder, so no step is added between the test for
    // progress rows and the delete.
    lockStepFolder(folderId, db);
    // Locks the step rows before the test, as removeProcessSteps does one at a time, so no
    // progress row can be created for them meanwhile.
    db.execute(QStringLiteral("SELECT SetID FROM MadeTypeSet WHERE MuluID = :f FOR UPDATE"), {{QStringLiteral(":f"), folderId}});
    if (stepsInUse(QStringLiteral("s.MuluID = :f"), {{QStringLiteral(":f"), folderId}}, db)) return StepResult::refuse(steptext::InUse);
    db.execute(QStringLiteral("DELETE FROM MadeTypeSet WHERE MuluID = :f"), {{QStringLiteral(":f"), folderId}});
    t.commit();
    return StepResult::done();
}

} // namespace production
