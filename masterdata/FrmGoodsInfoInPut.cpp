/*
 * Builds the goods import dialog and runs the import behind it. The constructor fixes the target
 * folder and offers a worksheet column choice for each goods field; importRows() then hands the
 * workbook, the chosen rows, the mapping and that folder to ImportGoods() and turns its report
 * into the dialog's outcome.
 */
#include "FrmGoodsInfoInPut.h"

#include "GoodsImport.h"
#include "ui/FormKit.h"

#include <QLabel>
#include <QVBoxLayout>

TFrmGoodsInfoInPut::TFrmGoodsInfoInPut(int muluId, const QString& folderName, QWidget* parent)
    : TImportDialogBase(parent), muluId_(muluId), folderName_(folderName)
{
    setObjectName(QStringLiteral("FrmGoodsInfoInPut"));
    setCaption(QStringLiteral("商品信息导入"));
    setFileBox(FileBox::OpensWhileClosed);
    addSourceRows(QStringLiteral(".."));
    QVector<ImportColumn> columns;
    // The choices come from GoodsImportFields(), so a field added there appears here too, under
    // the key it is mapped by.
    for (const GoodsImportField& f : GoodsImportFields()) columns.append({f.key, f.caption, QString()});
    addColumnGroup(ImportColumnsKind::Goods, columns, 3);
    root()->addWidget(kit::named(new QLabel(QStringLiteral("商品类型只能为“辅料”或“商品”,其他的都将导入为“商品”")),
                                 QStringLiteral("LabelNote")));
    addProgressBar();
    addResultMemo(QStringLiteral("NoteSuccess"), QStringLiteral("导入结果："));
    addButtons();
}

ImportOutcome TFrmGoodsInfoInPut::importRows(const ImportRows& rows, const Progress&)
{
    const GoodsImportReport report = ImportGoods(workbook(), rows.first, rows.last, mapping(), muluId_, folderName_, Workstation::program());
    return {report.imported, report.lines, report.summary()};
}

int ShowGoodsImport(int muluId, QWidget* parent, const QString& folderName)
{
    return ShowImportDialog(new TFrmGoodsInfoInPut(muluId, folderName), parent);
}
