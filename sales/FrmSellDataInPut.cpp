/*
 * Adds a warehouse and a right check to the spreadsheet import dialog. The constructor lays out
 * the source rows, the column choices and the result memo, and formShow() fills the warehouses.
 * checkImport() must have accepted the rows before importRows() runs, since that passes the chosen
 * warehouse on unchecked.
 */
#include "FrmSellDataInPut.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "SalesImport.h"
#include "lists/ComboFillers.h"
#include "names/Rights.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QGridLayout>

TFrmSellDataInPut::TFrmSellDataInPut(QWidget* parent) : TImportDialogBase(parent)
{
    setObjectName(QStringLiteral("FrmSellDataInPut"));
    setCaption(QStringLiteral("导入销售单"));
    QGridLayout* source = addSourceRows(QStringLiteral("..."));
    CMBStore = kit::named(new IdComboBox, QStringLiteral("CMBStore"));
    kit::addField(source, 4, 0, QStringLiteral("库房名称"), CMBStore);

    QVector<ImportColumn> columns;
    // The choices come from the importer's own field list, so the keys in mapping() are those
    // ImportSales is given to work with.
    for (const sales::SalesImportField& f : sales::SalesImportFields()) columns.append({f.key, f.caption, QString()});
    addColumnGroup(ImportColumnsKind::Sales, columns, 3);
    addNotes(QStringLiteral("MemoNotes"),
             QStringLiteral("说明：\n1、请使用EXCEL2000，EXCEL2003的表作为数据来源\n2、EXCEL不要设访问密码\n"
                            "3、商品状态不导入将默认为 成品\n4、手动选择库房\n5、原单号将导入到备注中体现"),
             110);
    addProgressBar();
    addResultMemo(QStringLiteral("NoteSuccess"), QStringLiteral("导入结果："));
    addButtons();
}

void TFrmSellDataInPut::formShow()
{
    guarded(this, QStringLiteral("formShow"), [&] { FillComboByKind(CMBStore, ComboKind::Warehouses); });
    // A combo box selects its first row when filled; clearing that makes the operator choose the
    // warehouse deliberately.
    CMBStore->setCurrentIndex(-1);
}

// The right is tested first, then the base's checks run, and the warehouse comes last. Each
// refusal returns nullopt, so no row range reaches the import.
std::optional<ImportRows> TFrmSellDataInPut::checkImport()
{
    if (!HasRight(Right::SalesImport)) {
        showHint(QStringLiteral("你没有权限进行此操作！"));
        return std::nullopt;
    }
    const std::optional<ImportRows> rows = TImportDialogBase::checkImport();
    // Testing rows first keeps the warehouse hint from following a refusal by the base.
    if (rows && CMBStore->currentId() <= 0) {
        showHint(QStringLiteral("请选择库房！"));
        CMBStore->setFocus();
        return std::nullopt;
    }
    return rows;
}

ImportOutcome TFrmSellDataInPut::importRows(const ImportRows& rows, const Progress& progress)
{
    // One warehouse id applies to the whole run from rows.first to rows.last; the report is then
    // reduced to the counts, summary and failure the base expects.
    const sales::SalesImportReport report = sales::ImportSales(workbook(), rows.first, rows.last, mapping(),
                                                               CMBStore->currentId(), Workstation::program(), progress);
    return {report.sales, report.lines, report.summary(), report.failure};
}

void ShowSalesImport(QWidget* parent)
{
    // the command is hidden without its right; asked again here
    if (!HasRight(Right::SalesImport)) {
        // No dialog exists yet at this point, so the hint is shown over the parent.
        ShowSysHint(QStringLiteral("你没有权限进行此操作！"), parent);
        return;
    }
    ShowFormModal(new TFrmSellDataInPut, parent);
}
