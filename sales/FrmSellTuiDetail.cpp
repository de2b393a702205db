/*
 * Turns the sales line dialog into the one for returned goods by switching its base to return
 * lines, and runs it modally on the caller's document.
 */
#include "FrmSellTuiDetail.h"

#include "ui/Modal.h"

TFrmSellTuiDetail::TFrmSellTuiDetail(QWidget* parent) : TFrmSellOutDetail(parent)
{
    setObjectName(QStringLiteral("FrmSellTuiDetail"));
    setCaption(QStringLiteral("销售退货明细"));
    setReturnLine(true);
}

int ShowSalesReturnLine(int GoodsCode, int StoreID, const QString& GoodsState, sales::SalesDocument& doc, QWidget* parent)
{
    auto* d = new TFrmSellTuiDetail;
    d->setSaleLine(GoodsCode, StoreID, 0, GoodsState, 0, doc);
    return ShowFormModal(d, parent);
}
