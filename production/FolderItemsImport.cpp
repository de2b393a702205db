/*
 * Sets up the workbook imports for check items and for process steps and runs both through the
 * same rows dialog. Each function describes its dialog in an ItemsImportSetup: texts, settings
 * section, fields and an import callback. The dialog hands the sheet's rows to that callback,
 * which converts them, calls the production import and returns the number added with the list of
 * problems.
 */
#include "FolderItemsImport.h"

#include "quality/CheckItemImport.h"
#include "steps/ProcessStepImport.h"
#include "Workstation.h"
#include "bases/RowsImportDialog.h"
#include "lists/CheckItemForms.h"

bool ShowCheckItemImport(production::CheckKind kind, int folderId, const QString& folderName, QWidget* parent)
{
    const bool quality = kind == production::CheckKind::Quality;
    ItemsImportSetup s;
    s.objectName = QStringLiteral("FrmCheckItemImport");
    s.caption = quality ? QStringLiteral("质量检验项目导入") : QStringLiteral("安全巡检项目导入");
    // Each kind has its own section, so the settings of one import do not overwrite those of the
    // other.
    s.settingsSection = quality ? QStringLiteral("MadeMassClassInput") : QStringLiteral("MadeSafeClassInput");
    s.unit = QStringLiteral("项");
    s.fields = CheckItemImportFields(QStringLiteral("大类"), QStringLiteral("小类"), quality);
    // Everything is captured by value, so the callback does not depend on the caller's folderName
    // staying alive.
    s.import = [kind, folderId, folderName](const QVector<SheetItemRow>& rows) {
        const Result<production::CheckItemImportResult> done =
            production::importCheckItems(kind, folderId, folderName, CheckItemRowsOf(rows));
        // a folder deleted meanwhile: nothing imported, and the result says why
        return done ? std::pair{done->added, done->problems} : std::pair<int, QStringList>{0, {done.message()}};
    };
    return ShowRowsImport(std::move(s), parent);
}

bool ShowProcessStepImport(int folderId, const QString& folderName, QWidget* parent)
{
    ItemsImportSetup s;
    s.objectName = QStringLiteral("FrmProcessStepImport");
    s.caption = QStringLiteral("工序导入");
    s.settingsSection = QStringLiteral("MadeTypeSetInput");
    s.unit = QStringLiteral("个工序");
    // The keys here must match those looked up in the callback below: a key that differs there
    // yields an empty value rather than an error.
    s.fields = {{QStringLiteral("CMBMadeTypeCode"), QStringLiteral("工序编号"), true},
                {QStringLiteral("CMBMadeTypeName"), QStringLiteral("工序名称"), true},
                {QStringLiteral("CMBMadeTypeNote"), QStringLiteral("工序描述"), false},
                {QStringLiteral("CMBSetPrice"), QStringLiteral("工序单价"), false},
                {QStringLiteral("CMBSetMixOf"), QStringLiteral("进度占比(%)"), false},
                {QStringLiteral("CMBNotes"), QStringLiteral("备注"), false}};
    s.import = [folderId, folderName](const QVector<SheetItemRow>& rows) {
        QVector<production::ProcessStepImportRow> steps;
        for (const SheetItemRow& r : rows) {
            const auto v = [&](const char* key) { return r.values.value(QString::fromLatin1(key)); };
            // The values are matched by position, so their order must follow the members of
            // ProcessStepImportRow. The sheet row goes first and keeps each step tied to its place
            // in the workbook.
            steps.append({r.sheetRow, v("CMBMadeTypeCode"), v("CMBMadeTypeName"), v("CMBMadeTypeNote"), v("CMBSetPrice"),
                          v("CMBSetMixOf"), v("CMBNotes")});
        }
        const Result<production::ProcessStepImportResult> done =
            production::importProcessSteps(Workstation::program(), folderId, folderName, steps);
        // a folder deleted meanwhile: nothing imported, and the result says why
        return done ? std::pair{done->added, done->problems} : std::pair<int, QStringList>{0, {done.message()}};
    };
    return ShowRowsImport(std::move(s), parent);
}
