/*
 * Configures the shared order line dialog for an order's materials with one static setup, and
 * opens it modally on a line of that order's own list.
 */
#include "FrmMadeTaskDetail.h"

#include "orders/MadeOrderDocument.h"
#include "OrderFormSetup.h"
#include "ui/Modal.h"

namespace {

const orders::OrderFormSetup& materialLineSetup()
{
    // The lambda runs at the first call only; being static, the setup outlives the call, so the
    // reference returned stays valid.
    static const orders::OrderFormSetup s = [] {
        orders::OrderFormSetup s;
        s.lineWord = QStringLiteral("辅料");
        s.lineName = QStringLiteral("FrmMadeTaskDetail");
        s.lineCaption = QStringLiteral("生产辅料明细");
        s.linePrice = QStringLiteral("BuyPrice");   // the material's latest purchase price
        return s;
    }();
    return s;
}

} // namespace

TFrmMadeTaskDetail::TFrmMadeTaskDetail(QWidget* parent) : TOrderLineDialog(materialLineSetup(), parent) {}

int EditMaterialLine(int GoodsCode, int StoreID, const QString& GoodsState, production::MadeOrderDocument& Lines, QWidget* parent)
{
    auto* d = new TFrmMadeTaskDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, Lines.goods());
    return ShowFormModal(d, parent);
}
