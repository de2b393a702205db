/*
 * Names and captions the shared stock-in line dialog for receipts and runs it modally on one line
 * of the caller's document, handing back the dialog's result.
 */
#include "FrmCaigouInDetail.h"

#include "ui/Modal.h"

TFrmCaigouInDetail::TFrmCaigouInDetail(QWidget* parent) : TFrmStoreInDetail(parent)
{
    setObjectName(QStringLiteral("FrmCaigouInDetail"));
    setCaption(QStringLiteral("采购入库明细"));
}

int EditPurchaseReceiptLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, QWidget* parent)
{
    auto* d = new TFrmCaigouInDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, doc);
    return ShowFormModal(d, parent);
}
