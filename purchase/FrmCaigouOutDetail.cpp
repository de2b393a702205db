#include "FrmCaigouOutDetail.h"

#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

TFrmCaigouOutDetail::TFrmCaigouOutDetail(QWidget* parent) : TFrmStoreInDetail(parent)
{
    setObjectName(QStringLiteral("FrmCaigouOutDetail"));
    setCaption(QStringLiteral("采购退货明细"));
    // the units going back are typed as a count: a sign is refused by the box
    EDAmount->setAllowNegative(false);
}

QString TFrmCaigouOutDetail::storedAmountText() const
{
    // a text that is no quantity (read as strictly as the step reads it) goes on as typed,
    // for the document's own message
    const auto typed = Currency::parseTyped(EDAmount->text());
    return typed ? (-*typed).toString() : EDAmount->text();
}

int EditPurchaseReturnLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, QWidget* parent)
{
    auto* d = new TFrmCaigouOutDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, doc);
    return ShowFormModal(d, parent);
}
