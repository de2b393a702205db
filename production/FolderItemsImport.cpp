#include "FolderItemsImport.h"

#include "CheckItemImport.h"
#include "DataModule.h"
#include "ProcessStepImport.h"
#include "Workstation.h"
#include "sheet/Workbook.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QDialog>

TFolderItemsImport::TFolderItemsImport(ItemsImportSetup setup, QWidget* parent) : TImportDialogBase(parent), setup_(std::move(setup))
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

void TFolderItemsImport::formShow()
{
    if (!DM_data) return;
    for (QComboBox* c : std::as_const(Columns)) {
        const int i = c->findText(DM_data->sysIni().readString(setup_.settingsSection, c->objectName()).trimmed().toUpper());
        c->setCurrentIndex(i < 0 ? 0 : i);
    }
}

bool TFolderItemsImport::saveSettings()
{
    if (!DM_data) return false;
    for (QComboBox* c : std::as_const(Columns))
        if (!DM_data->sysIni().writeString(setup_.settingsSection, c->objectName(), c->currentText())) {
            showHint(QStringLiteral("设置保存失败!"));
            return false;
        }
    showHint(QStringLiteral("保存设置成功！"));
    return true;
}

std::optional<ImportRows> TFolderItemsImport::checkImport()
{
    const std::optional<ImportRows> rows = TImportDialogBase::checkImport();
    if (!rows) return rows;
    for (const ItemsImportSetup::Field& f : std::as_const(setup_.fields))
        if (f.required && Columns.value(f.key)->currentText().isEmpty()) {
            showHint(QStringLiteral("请给%1选择数据!").arg(f.caption));
            return std::nullopt;
        }
    return rows;
}

ImportOutcome TFolderItemsImport::importRows(const ImportRows& rows, const Progress&)
{
    QVector<SheetItemRow> items;
    for (int r = rows.first; r <= rows.last; ++r) {
        SheetItemRow x;
        x.sheetRow = r;
        bool any = false;
        for (const ItemsImportSetup::Field& f : std::as_const(setup_.fields)) {
            const QComboBox* box = Columns.value(f.key);
            if (!box || box->currentText().isEmpty()) continue;
            const QString text = workbook().text(r, box->currentText()).trimmed();
            x.values.insert(f.key, text);
            any = any || !text.isEmpty();
        }
        if (any) items << x;   // rows left wholly empty are nothing to import
    }
    const auto [added, problems] = setup_.import(items);
    if (added > 0) setModalResult(QDialog::Accepted);
    QStringList lines{QStringLiteral("导入完成：新增%1%2，未导入%3行。").arg(added).arg(setup_.unit).arg(problems.size())};
    lines << problems;
    return {added, lines};
}

bool ShowCheckItemImport(production::CheckKind kind, int folderId, QWidget* parent)
{
    const bool quality = kind == production::CheckKind::Quality;
    ItemsImportSetup s;
    s.objectName = QStringLiteral("FrmCheckItemImport");
    s.caption = quality ? QStringLiteral("质量检验项目导入") : QStringLiteral("安全巡检项目导入");
    s.settingsSection = quality ? QStringLiteral("MadeMassClassInput") : QStringLiteral("MadeSafeClassInput");
    s.unit = QStringLiteral("项");
    s.fields = {{QStringLiteral("CMBTypeName"), QStringLiteral("大类"), true},
                {QStringLiteral("CMBMinTypeName"), QStringLiteral("小类"), false}};
    if (quality)
        s.fields += {{QStringLiteral("CMBBeginValue"), QStringLiteral("指标下限"), false},
                     {QStringLiteral("CMBEndValue"), QStringLiteral("指标上限"), false}};
    s.fields += {{QStringLiteral("CMBSuccessName"), QStringLiteral("通过标题"), true},
                 {QStringLiteral("CMBErrorName"), QStringLiteral("未通过标题"), true},
                 {QStringLiteral("CMBNotes"), QStringLiteral("说明"), false}};
    s.import = [kind, folderId](const QVector<SheetItemRow>& rows) {
        QVector<production::CheckItemImportRow> items;
        for (const SheetItemRow& r : rows) {
            const auto v = [&](const char* key) { return r.values.value(QString::fromLatin1(key)); };
            items.append({r.sheetRow, v("CMBTypeName"), v("CMBMinTypeName"), v("CMBBeginValue"), v("CMBEndValue"),
                          v("CMBSuccessName"), v("CMBErrorName"), v("CMBNotes")});
        }
        const production::CheckItemImportResult done = production::importCheckItems(kind, folderId, items);
        return std::pair{done.added, done.problems};
    };
    return ShowFormModal(new TFolderItemsImport(std::move(s)), parent) == QDialog::Accepted;
}

bool ShowProcessStepImport(int folderId, QWidget* parent)
{
    ItemsImportSetup s;
    s.objectName = QStringLiteral("FrmProcessStepImport");
    s.caption = QStringLiteral("工序导入");
    s.settingsSection = QStringLiteral("MadeTypeSetInput");
    s.unit = QStringLiteral("个工序");
    s.fields = {{QStringLiteral("CMBMadeTypeCode"), QStringLiteral("工序编号"), true},
                {QStringLiteral("CMBMadeTypeName"), QStringLiteral("工序名称"), true},
                {QStringLiteral("CMBMadeTypeNote"), QStringLiteral("工序描述"), false},
                {QStringLiteral("CMBSetPrice"), QStringLiteral("工序单价"), false},
                {QStringLiteral("CMBSetMixOf"), QStringLiteral("进度占比(%)"), false},
                {QStringLiteral("CMBNotes"), QStringLiteral("备注"), false}};
    s.import = [folderId](const QVector<SheetItemRow>& rows) {
        QVector<production::ProcessStepImportRow> steps;
        for (const SheetItemRow& r : rows) {
            const auto v = [&](const char* key) { return r.values.value(QString::fromLatin1(key)); };
            steps.append({r.sheetRow, v("CMBMadeTypeCode"), v("CMBMadeTypeName"), v("CMBMadeTypeNote"), v("CMBSetPrice"),
                          v("CMBSetMixOf"), v("CMBNotes")});
        }
        const production::ProcessStepImportResult done = production::importProcessSteps(Workstation::program(), folderId, steps);
        return std::pair{done.added, done.problems};
    };
    return ShowFormModal(new TFolderItemsImport(std::move(s)), parent) == QDialog::Accepted;
}
