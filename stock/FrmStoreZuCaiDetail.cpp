/*
 * Gives the stock-in line dialog its own name and caption for assembly documents, and passes on
 * whether the line belongs to the produced or the consumed list.
 */
#include "FrmStoreZuCaiDetail.h"

#include "StockDocument.h"
#include "ui/Modal.h"

TFrmStoreZuCaiDetail::TFrmStoreZuCaiDetail(QWidget* parent) : TFrmStoreInDetail(parent)
{
    setObjectName(QStringLiteral("FrmStoreZuCaiDetail"));
    setCaption(QStringLiteral("组装拆分商品明细"));
}

int EditAssemblyLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, bool Produced,
                     QWidget* parent)
{
    auto* d = new TFrmStoreZuCaiDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, doc, Produced);
    return ShowFormModal(d, parent);
}
