/*
 * Turns worksheet rows into MadeTypeSet rows of one folder inside a single transaction. The folder
 * is kept and locked first; each row then passes the tests for empty text, length, numbers and
 * duplicates in that order. The first test a row fails adds one line to problems and the loop goes
 * on, while a row that passes is inserted at once.
 */
#include "ProcessStepImport.h"

#include "ProcessStepSteps.h"
#include "core/Currency.h"
#include "docs/ImportCells.h"

#include <QSet>

namespace production {

Result<ProcessStepImportResult> importProcessSteps(const Workstation& ws, int folderId, const QString& folderName,
                                                  const QVector<ProcessStepImportRow>& rows)
{
    Connection& db = ws.connection();
    ProcessStepImportResult result;
    Transaction t(db);
    // Taken before the first duplicate check, so no other save or paste that uses the same lock
    // can add a code between a check and the commit.
    if (StepResult kept = keepStepFolder(folderId, folderName, db); !kept) return kept;
    QSet<QString> seen;   // the codes taken so far, lower case
    for (const ProcessStepImportRow& row : rows) {
        const QString at = QStringLiteral("第%1行：").arg(row.sheetRow);
        auto leaveOut = [&](const QString& why) { result.problems << at + why; };
        if (row.code.isEmpty() || row.name.isEmpty()) {
            leaveOut(row.code.isEmpty() ? steptext::NoCode : steptext::NoName);
            continue;
        }
        // size() counts UTF-16 units, so a character outside the basic plane counts as two. The
        // limits are inclusive: a code of 50 passes and one of 51 is left out.
        if (row.code.size() > 50 || row.name.size() > 100 || row.note.size() > 500) {
            leaveOut(row.code.size() > 50 ? QStringLiteral("工序编号过长") : row.name.size() > 100 ? QStringLiteral("工序名称过长")
                                                                                               : QStringLiteral("工序描述过长"));
            continue;
        }
        const std::optional<Currency> price = Currency::parse(row.price);
        const std::optional<Currency> share = Currency::parse(row.share);
        if ((!row.price.isEmpty() && !price) || (!row.share.isEmpty() && !share)) {
            leaveOut((!row.price.isEmpty() && !price) ? QStringLiteral("工序单价不是数字") : QStringLiteral("进度占比不是数字"));
            continue;
        }
        // neither a price nor a share below zero means anything, and neither is rounded
        const CellValue<Currency> keptPrice = ImportAmount(QStringLiteral("工序单价"), row.price);
        const CellValue<Currency> keptShare = ImportAmount(QStringLiteral("进度占比"), row.share);
        // These two results only decide whether the row stays; the INSERT takes its values from
        // price and share above.
        if (!keptPrice || !keptShare) {
            leaveOut(!keptPrice ? keptPrice.fault : keptShare.fault);
            continue;
        }
        ProcessStepInput in;
        in.folderId = folderId;
        in.code = row.code;
        in.name = row.name;
        // setId stays 0, which marks a new step, so no stored step is exempt from the comparison.
        // After "AB1" was taken, "ab1" on a later row is found in seen without a query.
        if (seen.contains(row.code.toLower()) || !checkProcessStep(in, db)) {
            leaveOut(steptext::Duplicate);
            continue;
        }
        // Remembered only once every test has passed: a row left out for a bad price does not
        // block a later, correct row with the same code.
        seen.insert(row.code.toLower());
        db.execute(QStringLiteral("INSERT INTO MadeTypeSet (MuluID, MadeTypeCode, MadeTypeName, MadeTypeNote, SetPrice, SetMixOf,"
                                  " InputMan, Notes) VALUES (:f, :c, :n, :d, :p::numeric(19,4), :s::numeric(19,4), :m, :o)"),
                   {{QStringLiteral(":f"), folderId},
                    {QStringLiteral(":c"), row.code},
                    {QStringLiteral(":n"), row.name},
                    {QStringLiteral(":d"), row.note},
                    {QStringLiteral(":p"), price ? price->toVariant() : QVariant()},
                    {QStringLiteral(":s"), share ? share->toVariant() : QVariant()},
                    {QStringLiteral(":m"), ws.operatorId},
                    {QStringLiteral(":o"), row.notes}});
        ++result.added;
    }
    t.commit();
    return result;
}

} // namespace production
