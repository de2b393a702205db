/*
 * Inserts check items into the quality or the safety table, leaving unfit rows out instead of
 * stopping at them. Each row goes through tests in a fixed order (required texts, widths, numbers,
 * duplicates), and the first one it fails adds one line to the problems. All inserts share one
 * transaction, committed after the last row, so an exception on the way keeps the commit from
 * being reached.
 */
#include "CheckItemImport.h"

#include "core/Currency.h"

#include <QSet>

namespace production {

namespace {

// The texts' widths as the catalogue tables hold them.
struct Width {
    QString CheckItemImportRow::*field;
    int chars;
    const char* title;
};

} // namespace

CheckItemImportResult importCheckItems(CheckKind kind, int folderId, const QVector<CheckItemImportRow>& rows, Connection& db)
{
    const CheckKindInfo& k = checkKind(kind);
    const bool quality = kind == CheckKind::Quality;
    const QString classTitle = quality ? QStringLiteral("质量大类") : QStringLiteral("安全大类");
    // The two limits are missing here because they are stored as numbers and tested by parsing.
    const Width widths[] = {
        {&CheckItemImportRow::typeName, 100, "大类"},      {&CheckItemImportRow::minTypeName, 100, "小类"},
        {&CheckItemImportRow::successName, 30, "通过标题"}, {&CheckItemImportRow::errorName, 20, "未通过标题"},
        {&CheckItemImportRow::notes, 255, "说明"},
    };

    CheckItemImportResult result;
    Transaction t(db);
    // the editor's lock: no save of the same folder (or list) runs between the test and the insert
    lockFolder(kind, folderId, db);
    QSet<QString> seen;   // class + subclass of the rows taken so far
    for (const CheckItemImportRow& row : rows) {
        const QString at = QStringLiteral("第%1行：").arg(row.sheetRow);
        auto leaveOut = [&](const QString& why) { result.problems << at + why; };
        if (row.typeName.isEmpty()) {
            leaveOut(classTitle + QStringLiteral("为空"));
            continue;
        }
        if (row.successName.isEmpty() || row.errorName.isEmpty()) {
            leaveOut(row.successName.isEmpty() ? QStringLiteral("通过标题为空") : QStringLiteral("未通过标题为空"));
            continue;
        }
        QString tooLong;
        // The loop does not stop at the first hit, so the last column that is too long is named:
        // with both class and notes too long, the message names the notes. A pass title of 30
        // characters fits, one of 31 does not.
        for (const Width& w : widths)
            if ((row.*w.field).size() > w.chars) tooLong = QString::fromUtf8(w.title);
        if (!tooLong.isEmpty()) {
            leaveOut(tooLong + QStringLiteral("过长"));
            continue;
        }
        std::optional<Currency> begin, end;
        if (quality) {
            begin = Currency::parse(row.beginValue);
            end = Currency::parse(row.endValue);
            // An empty limit is allowed; only text that is there must be a number. When both are
            // wrong, the lower limit is the one reported.
            if ((!row.beginValue.isEmpty() && !begin) || (!row.endValue.isEmpty() && !end)) {
                leaveOut((!row.beginValue.isEmpty() && !begin) ? QStringLiteral("指标下限不是数字") : QStringLiteral("指标上限不是数字"));
                continue;
            }
        }
        // The separator keeps pairs apart that would join to the same text: "AB" with "C" and "A"
        // with "BC" get different keys.
        const QString key = row.typeName + QChar(0x1f) + row.minTypeName;
        CheckItemInput in;
        in.folderId = folderId;
        in.typeName = row.typeName;
        in.minTypeName = row.minTypeName;
        in.successName = row.successName;
        in.errorName = row.errorName;
        // seen catches a repeat within the worksheet and saves the query; checkItem tests the row
        // against the database. Whatever it refuses is reported with the duplicate text.
        if (seen.contains(key) || !checkItem(kind, in, db)) {
            leaveOut(k.duplicateText);
            continue;
        }
        // Remembered only once the row has passed: if row 5 is left out for its long notes, row 6
        // with the same class and subclass can still be taken.
        seen.insert(key);
        SqlParams p{{QStringLiteral(":t"), row.typeName},
                    {QStringLiteral(":m"), row.minTypeName},
                    {QStringLiteral(":s"), row.successName},
                    {QStringLiteral(":e"), row.errorName},
                    {QStringLiteral(":n"), row.notes}};
        // The safety statement has no folder or limits, so these parameters are bound for quality
        // only. A limit without a value is passed as an invalid QVariant, which is stored as NULL;
        // the casts in the statement give it its type.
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
    t.commit();
    return result;
}

} // namespace production
