/*
 * Lets the operator match invoice fields to worksheet columns and turns the chosen rows into
 * invoices. Boxes, labels and cell values all share one index, the position in
 * invoiceImportColumns(), which columnKey turns into a lookup key. formShow preselects the boxes,
 * checkImport refuses a run while a required box is blank, and importRows gathers the usable rows
 * and hands them to importInvoices in a single call.
 */
#include "FrmInvoiceImport.h"

#include "DataModule.h"
#include "invoices/Invoices.h"
#include "Workstation.h"
#include "sheet/Workbook.h"

#include <QComboBox>
#include <QDialog>

using namespace accounts;

namespace {
const QString kSection = QStringLiteral("FinInvoiceInput");
// The number is the zero-based field position, so the second field has the key CMBInvoice1.
QString columnKey(int i) { return QStringLiteral("CMBInvoice%1").arg(i); }
// 发票单号, 发票日期 and 发票金额 must have a column
bool requiredColumn(int i) { return i == 0 || i == 1 || i == 4; }
} // namespace

TFrmInvoiceImport::TFrmInvoiceImport(QWidget* parent) : TImportDialogBase(parent)
{
    setObjectName(QStringLiteral("FrmInvoiceImport"));
    setCaption(QStringLiteral("发票导入"));
    setFailure(QStringLiteral("import"), QStringLiteral("导入失败!"));
    QGridLayout* g = addSourceRows(QStringLiteral("..."));
    QVector<ImportColumn> columns;
    const QStringList& names = invoiceImportColumns();
    for (int i = 0; i < names.size(); ++i)
        columns.append({columnKey(i), requiredColumn(i) ? names.at(i) + QLatin1Char('*') : names.at(i), names.at(i)});
    addColumnBoxes(g, 4, columns);
    addResultMemo(QStringLiteral("NoteSuccess"), QStringLiteral("导入结果："));
    addButtons();
    resize(560, 520);
}

void TFrmInvoiceImport::formShow()
{
    // the saved columns, else the workbook's own order A, B, C …
    for (int i = 0; i < invoiceImportColumns().size(); ++i) {
        QComboBox* c = Columns.value(columnKey(i));
        const QString saved = DM_data ? DM_data->sysIni().readString(kSection, c->objectName()).trimmed().toUpper() : QString();
        // Without a saved letter, field 0 tries A, field 1 tries B and so on. A letter the box
        // does not offer gives -1 from findText, which becomes entry 0.
        const int at = c->findText(saved.isEmpty() ? QString(QChar(u'A' + i)) : saved);
        c->setCurrentIndex(at < 0 ? 0 : at);
    }
}

bool TFrmInvoiceImport::saveSettings()
{
    if (!DM_data) return false;
    // Stops at the first failed write; boxes written before it are not put back.
    for (QComboBox* c : std::as_const(Columns))
        if (!DM_data->sysIni().writeString(kSection, c->objectName(), c->currentText())) {
            showHint(QStringLiteral("设置保存失败!"));
            return false;
        }
    showHint(QStringLiteral("保存设置成功！"));
    return true;
}

std::optional<ImportRows> TFrmInvoiceImport::checkImport()
{
    // The base check supplies the row range, and its refusal is passed on unchanged before the
    // columns are tested.
    const std::optional<ImportRows> rows = TImportDialogBase::checkImport();
    if (!rows) return rows;
    for (int i = 0; i < invoiceImportColumns().size(); ++i)
        if (requiredColumn(i) && Columns.value(columnKey(i))->currentText().isEmpty()) {
            showHint(QStringLiteral("请给%1选择数据!").arg(invoiceImportColumns().at(i)));
            return std::nullopt;
        }
    return rows;
}

ImportOutcome TFrmInvoiceImport::importRows(const ImportRows& rows, const Progress&)
{
    QList<InvoiceImportRow> items;
    QStringList refused;   // rows whose cells hold no value to take
    for (int r = rows.first; r <= rows.last; ++r) {
        // One faulty cell keeps the whole row out, and its text goes into the result list.
        if (const QString fault = cellFault(r); !fault.isEmpty()) {
            refused << fault;
            continue;
        }
        InvoiceImportRow row{r, {}};
        bool any = false;
        for (int i = 0; i < invoiceImportColumns().size(); ++i) {
            const QComboBox* box = Columns.value(columnKey(i));
            // A field without a column still adds an empty text, so that each value stays at its
            // field's index: with no column for field 2, cells[4] is still the amount.
            const QString text = box->currentText().isEmpty() ? QString() : workbook().text(r, box->currentText()).trimmed();
            row.cells << text;
            any = any || !text.isEmpty();
        }
        if (any) items << row;   // wholly empty rows are nothing to import
    }
    const Result<InvoiceImportOutcome> imported = importInvoices(Workstation::program(), items);
    // When the call as a whole fails, the count is 0 and its message is the only line reported.
    if (!imported) return {0, {imported.message()}};
    const InvoiceImportOutcome& done = *imported;
    if (done.imported > 0) setModalResult(QDialog::Accepted);
    // Empty rows count in neither number: of 10 rows with 1 cell fault, 2 refused by
    // importInvoices and 1 empty, the line reads 6 added and 3 not imported.
    QStringList lines{QStringLiteral("导入完成：新增%1张发票，未导入%2行。").arg(done.imported).arg(refused.size() + done.bad.size())};
    lines << refused;
    for (const auto& [row, why] : done.bad) lines << QStringLiteral("第%1行：%2").arg(row).arg(why);
    return {done.imported, lines};
}

int ShowInvoiceImport(QWidget* parent) { return ShowImportDialog(new TFrmInvoiceImport, parent); }
