/*
 * Imports sheet rows as quality or safety check items in one transaction: a row that fails a test
 * is reported with its sheet row number and left out, and the rest are inserted. The folder is
 * locked first, then each row passes its own rules and the duplicate tests before its insert.
 */
#include "CheckItemImport.h"

#include <QSet>

namespace production {

Result<CheckItemImportResult> importCheckItems(CheckKind kind, int folderId, const QString& folderName,
                                               const QVector<CheckItemImportRow>& rows, Connection& db)
{
    const CheckKindInfo& k = checkKind(kind);
    const bool quality = kind == CheckKind::Quality;
    const CheckItemRowRules rules{quality ? QStringLiteral("质量大类") : QStringLiteral("安全大类"), QStringLiteral("大类"),
                                  QStringLiteral("小类"), 20, quality};

    CheckItemImportResult result;
    Transaction t(db);
    // the editor's lock: no save of the same folder (or list) runs between the test and the
    // insert, and the folder stays until the items that name it are in
    if (StepResult kept = keepFolder(kind, folderId, folderName, db); !kept) return kept;
    // Catches repeats within the sheet; checkItem is asked only about keys not yet seen.
    QSet<QString> seen;   // class + subclass of the rows taken so far
    for (const CheckItemImportRow& row : rows) {
        const QString at = QStringLiteral("第%1行：").arg(row.sheetRow);
        auto leaveOut = [&](const QString& why) { result.problems << at + why; };
        // Declared inside the loop so that one row's limits can't carry over to the next.
        std::optional<Currency> begin, end;
        if (const QString why = checkItemRowProblem(row, rules, begin, end); !why.isEmpty()) {
            leaveOut(why);
            continue;
        }
        // The separator keeps pairs apart: without it, AB with C and A with BC would give the same
        // key.
        const QString key = row.typeName + QChar(0x1f) + row.minTypeName;
        CheckItemInput in;
        in.folderId = folderId;
        in.typeName = row.typeName;
        in.minTypeName = row.minTypeName;
        in.successName = row.successName;
        in.errorName = row.errorName;
        if (seen.contains(key) || !checkItem(kind, in, db)) {
            leaveOut(k.duplicateText);
            continue;
        }
        // Recorded only once the row has passed, so a rejected row doesn't block a later one with
        // the same classes.
        seen.insert(key);
        SqlParams p{{QStringLiteral(":t"), row.typeName},
                    {QStringLiteral(":m"), row.minTypeName},
                    {QStringLiteral(":s"), row.successName},
                    {QStringLiteral(":e"), row.errorName},
                    {QStringLiteral(":n"), row.notes}};
        // Only quality items have a folder and limits; a limit not given is bound as null. These
        // parameters are added here because the safety insert has no placeholders for them.
        if (quality) {
            p.add(QStringLiteral(":f"), folderId);
            p.add(QStringLiteral(":b"), begin ? begin->toVariant() : QVariant());
            p.add(QStringLiteral(":u"), end ? end->toVariant() : QVariant());
            db.execute(QStringLiteral("INSERT INTO MadeMassClass (MuluID, TypeName, MinTypeName, BeginValue, EndValue, SuccessName,"
                                      " ErrorName, Notes) VALUES (:f, :t, :m, :b::numeric(19,4), :u::numeric(19,4), :s, :e, :n)"),
                       p);
        } else {
            db.execute(QStringLiteral("INSERT INTO MadeSafeClass (TypeName, MinTypeName, SuccessName, ErrorName, Notes)"
                                      " VALUES (:t, :m, :s, :e, :n)"),
                       p);
        }
        ++result.added;
    }
    // Reached even when some rows were left out, so the result can hold both added items and
    // problems.
    t.commit();
    return result;
}

} // namespace production
