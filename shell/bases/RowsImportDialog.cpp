/*
 * Turns the chosen sheet rows into items keyed by field and hands them in one call to the import
 * function of the setup, which decides what is stored. The constructor builds the column boxes
 * from the setup's fields, and the later steps find them again by field key. Box object names
 * serve as setting names, so saveSettings() and formShow() must use the same section and names.
 * checkImport() has to pass before importRows() runs, as it ensures that required fields have a
 * column.
 */
#include "bases/RowsImportDialog.h"

#include "DataModule.h"
#include "sheet/Workbook.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>

TRowsImportDialog::TRowsImportDialog(ItemsImportSetup setup, QWidget* parent) : TImportDialogBase(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setCaption(setup_.caption);
    setFailure(QStringLiteral("import"), QStringLiteral("导入失败!"));
    QGridLayout* g = addSourceRows(QStringLiteral("..."));
    QVector<ImportColumn> columns;
    for (const ItemsImportSetup::Field& f : std::as_const(setup_.fields))
        columns.append({f.key, f.required ? f.caption + QLatin1Char('*') : f.caption, f.caption});
    addColumnBoxes(g, 4, columns);
    addResultMemo(QStringLiteral("NoteSuccess"), QStringLiteral("导入结果："));
    addButtons();
    resize(560, 480);
}

void TRowsImportDialog::formShow()
{
    if (!DM_data) return;
    for (QComboBox* c : std::as_const(Columns)) {
        // A stored " b" is looked up as "B"; text the box doesn't list gives -1 and falls back to
        // entry 0.
        const int i = c->findText(DM_data->sysIni().readString(setup_.settingsSection, c->objectName()).trimmed().toUpper());
        c->setCurrentIndex(i < 0 ? 0 : i);
    }
}

bool TRowsImportDialog::saveSettings()
{
    if (!DM_data) return false;
    // Stops at the first failed write; columns handled before it have already been written.
    for (QComboBox* c : std::as_const(Columns))
        if (!DM_data->sysIni().writeString(setup_.settingsSection, c->objectName(), c->currentText())) {
            showHint(QStringLiteral("设置保存失败!"));
            return false;
        }
    showHint(QStringLiteral("保存设置成功！"));
    return true;
}

std::optional<ImportRows> TRowsImportDialog::checkImport()
{
    const std::optional<ImportRows> rows = TImportDialogBase::checkImport();
    if (!rows) return rows;
    // Only the choice of a column is checked here: an empty cell in a required column still
    // reaches the import function.
    for (const ItemsImportSetup::Field& f : std::as_const(setup_.fields))
        if (f.required && Columns.value(f.key)->currentText().isEmpty()) {
            showHint(QStringLiteral("请给%1选择数据!").arg(f.caption));
            return std::nullopt;
        }
    return rows;
}

ImportOutcome TRowsImportDialog::importRows(const ImportRows& rows, const Progress&)
{
    QVector<SheetItemRow> items;
    QStringList refused;   // rows whose cells hold no value to take
    for (int r = rows.first; r <= rows.last; ++r) {
        if (const QString fault = cellFault(r); !fault.isEmpty()) {
            refused << fault;
            continue;
        }
        SheetItemRow x;
        x.sheetRow = r;
        bool any = false;
        for (const ItemsImportSetup::Field& f : std::as_const(setup_.fields)) {
            const QComboBox* box = Columns.value(f.key);
            if (!box || box->currentText().isEmpty()) continue;
            const QString text = workbook().text(r, box->currentText()).trimmed();
            // Empty text is stored too, so a missing key means that the field has no column.
            x.values.insert(f.key, text);
            any = any || !text.isEmpty();
        }
        if (any) items << x;   // rows left wholly empty are nothing to import
    }
    const auto [added, problems] = setup_.import(items);
    if (added > 0) setModalResult(QDialog::Accepted);
    // With 5 added, 2 refused here and 1 by the import function, it reports 5 added and 3 not
    // imported; wholly empty rows count in neither.
    QStringList lines{QStringLiteral("导入完成：新增%1%2，未导入%3行。").arg(added).arg(setup_.unit).arg(refused.size() + problems.size())};
    lines << refused << problems;
    return {added, lines};
}

bool ShowRowsImport(ItemsImportSetup setup, QWidget* parent)
{
    return ShowFormModal(new TRowsImportDialog(std::move(setup)), parent) == QDialog::Accepted;
}
