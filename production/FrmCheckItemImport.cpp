/*
 * Turns the chosen rows of a worksheet into check items and hands them to
 * production::importCheckItems. One table, kItemColumns, drives the column boxes, the test for
 * required columns and the reading of the cells. checkImport adds the required boxes to the base's
 * own test; importRows builds the items and turns the result into the lines shown. Column choices
 * are read and written under one settings section per check kind.
 */
#include "FrmCheckItemImport.h"

#include "CheckItemImport.h"
#include "DataModule.h"
#include "sheet/Workbook.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QDialog>

namespace {

// The key finds the box in Columns. The star in a caption goes with required and is cut off again
// for the message in checkImport. Entries marked qualityOnly get no box in the safety form.
const struct {
    QString production::CheckItemImportRow::*field;
    const char* key;
    const char* caption;
    bool required;
    bool qualityOnly;
} kItemColumns[] = {
    {&production::CheckItemImportRow::typeName, "CMBTypeName", "大类*", true, false},
    {&production::CheckItemImportRow::minTypeName, "CMBMinTypeName", "小类", false, false},
    {&production::CheckItemImportRow::beginValue, "CMBBeginValue", "指标下限", false, true},
    {&production::CheckItemImportRow::endValue, "CMBEndValue", "指标上限", false, true},
    {&production::CheckItemImportRow::successName, "CMBSuccessName", "通过标题*", true, false},
    {&production::CheckItemImportRow::errorName, "CMBErrorName", "未通过标题*", true, false},
    {&production::CheckItemImportRow::notes, "CMBNotes", "说明", false, false},
};

} // namespace

TFrmCheckItemImport::TFrmCheckItemImport(production::CheckKind kind, int folderId, QWidget* parent)
    : TImportDialogBase(parent), kind_(kind), folderId_(folderId)
{
    setObjectName(QStringLiteral("FrmCheckItemImport"));
    setCaption(quality() ? QStringLiteral("质量检验项目导入") : QStringLiteral("安全巡检项目导入"));
    setFailure(QStringLiteral("import"), QStringLiteral("导入失败!"));
    QGridLayout* g = addSourceRows(QStringLiteral("..."));
    QVector<ImportColumn> columns;
    // Seven boxes for quality, five for safety, which has no limits; code that looks up a limit's
    // box must expect null there.
    for (const auto& c : kItemColumns)
        if (quality() || !c.qualityOnly) columns.append({QString::fromLatin1(c.key), QString::fromUtf8(c.caption), QString()});
    addColumnBoxes(g, 4, columns);
    addResultMemo(QStringLiteral("NoteSuccess"), QStringLiteral("导入结果："));
    addButtons();
    resize(560, 480);
}

QString TFrmCheckItemImport::section() const
{
    return quality() ? QStringLiteral("MadeMassClassInput") : QStringLiteral("MadeSafeClassInput");
}

void TFrmCheckItemImport::formShow()
{
    if (!DM_data) return;
    for (QComboBox* c : std::as_const(Columns)) {
        // findText is case-sensitive by default, so a saved "b" is looked up as "B". A text that
        // is not found selects the first entry.
        const int i = c->findText(DM_data->sysIni().readString(section(), c->objectName()).trimmed().toUpper());
        c->setCurrentIndex(i < 0 ? 0 : i);
    }
}

bool TFrmCheckItemImport::saveSettings()
{
    if (!DM_data) return false;
    for (QComboBox* c : std::as_const(Columns))
        if (!DM_data->sysIni().writeString(section(), c->objectName(), c->currentText())) {
            showHint(QStringLiteral("设置保存失败!"));
            return false;
        }
    showHint(QStringLiteral("保存设置成功！"));
    return true;
}

std::optional<ImportRows> TFrmCheckItemImport::checkImport()
{
    const std::optional<ImportRows> rows = TImportDialogBase::checkImport();
    if (!rows) return rows;
    // No required column is qualityOnly, so each one has a box in both forms and the pointer is
    // used without a test. An entry with both flags would break this in the safety form.
    for (const auto& c : kItemColumns)
        if (c.required && Columns.value(QString::fromLatin1(c.key))->currentText().isEmpty()) {
            showHint(QStringLiteral("请给%1选择数据!").arg(QString::fromUtf8(c.caption).remove(QLatin1Char('*'))));
            return std::nullopt;
        }
    return rows;
}

ImportOutcome TFrmCheckItemImport::importRows(const ImportRows& rows, const Progress&)
{
    QVector<production::CheckItemImportRow> items;
    for (int r = rows.first; r <= rows.last; ++r) {
        production::CheckItemImportRow x;
        x.sheetRow = r;
        bool any = false;
        for (const auto& c : kItemColumns) {
            const QComboBox* box = Columns.value(QString::fromLatin1(c.key));
            if (!box || box->currentText().isEmpty()) continue;
            // Trimming matters here: importCheckItems tests its texts with isEmpty() and does not
            // trim them itself.
            x.*c.field = workbook().text(r, box->currentText()).trimmed();
            any = any || !(x.*c.field).isEmpty();
        }
        if (any) items << x;   // rows left wholly empty are no items
    }
    const production::CheckItemImportResult result = production::importCheckItems(kind_, folderId_, items);
    // One added row is enough for ShowCheckItemImport to return true, even when others were left
    // out.
    if (result.added > 0) setModalResult(QDialog::Accepted);
    // Blank rows count in neither number: ten rows with two blank and one duplicate give 7 added
    // and 1 left out.
    QStringList lines{QStringLiteral("导入完成：新增%1项，未导入%2行。").arg(result.added).arg(result.problems.size())};
    lines << result.problems;
    return {result.added, lines};
}

bool ShowCheckItemImport(production::CheckKind kind, int folderId, QWidget* parent)
{
    return ShowFormModal(new TFrmCheckItemImport(kind, folderId), parent) == QDialog::Accepted;
}
