#include "FrmCaigouOutDetail.h"

#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

TFrmCaigouOutDetail::TFrmCaigouOutDetail(QWidget* parent) : TFrmStoreInDetail(parent)
{
    setObjectName(QStringLiteral("FrmCaigouOutDetail"));
    setCaption(QStringLiteral("采购退货明细"));
}

QString TFrmCaigouOutDetail::storedAmountText() const
{
    // a text that is no quantity goes on as typed, for the document's own message
    const auto typed = EDAmount->value();
    return typed ? (-*typed).toString() : EDAmount->text();
}

int EditPurchaseReturnLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, QWidget* parent)
{
    auto* d = new TFrmCaigouOutDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, doc);
    return ShowFormModal(d, parent);
}
