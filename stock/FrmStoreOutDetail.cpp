/*
 * Turns the stock-in line dialog into the one for stock-out: it proposes the sale price and adds a
 * second stock figure beside the current stock. Lookup, checks and saving are inherited; the base
 * calls the overrides here when goods are found or cleared.
 */
#include "FrmStoreOutDetail.h"

#include "StockLookups.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

TFrmStoreOutDetail::TFrmStoreOutDetail(QWidget* parent) : TFrmStoreInDetail(parent)
{
    setObjectName(QStringLiteral("FrmStoreOutDetail"));
    setCaption(QStringLiteral("其他出库明细"));
    LabelOpen = kit::named(new QLabel, QStringLiteral("LabelOpen"));
    auto* caption = new QLabel(QStringLiteral("开单数："));
    caption->setBuddy(LabelOpen);
    // The group box is found by the object name the base constructor gave it; columns 2 and 3 of
    // row 4 are free beside the current stock.
    if (auto* goods = findChild<QGroupBox*>(QStringLiteral("GroupGoods"))) {
        auto* h = static_cast<QGridLayout*>(goods->layout());
        h->addWidget(caption, 4, 2, Qt::AlignRight);
        h->addWidget(LabelOpen, 4, 3);
    }
}

QString TFrmStoreOutDetail::proposedPriceField() const { return QStringLiteral("SalePrice"); }

// Called from showStock() inside its guarded step, after the goods and state were tested.
void TFrmStoreOutDetail::showMoreStock(int goodsCode, const QString& state)
{
    LabelOpen->setText(MoneyEdit::format(stock::openForIssue(storeId(), goodsCode, state), MoneyEdit::Quantity));
}

void TFrmStoreOutDetail::clearMoreStock() { LabelOpen->clear(); }

int EditStockOutLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, QWidget* parent)
{
    auto* d = new TFrmStoreOutDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, doc);
    return ShowFormModal(d, parent);
}
