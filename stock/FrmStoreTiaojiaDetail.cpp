/*
 * Adapts the stock-out line dialog to a revaluation: the inherited sale price box becomes the
 * locked old price, and a new box takes the new price. Choosing a goods and state runs
 * showMoreStock, which fills the old price and perhaps the quantity; validate then checks the
 * entries, and lineInput adds the new price to the inherited values.
 */
#include "FrmStoreTiaojiaDetail.h"

#include "Common.h"
#include "StockDocument.h"
#include "StockLookups.h"
#include "StockTexts.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Finds a field's caption through the buddy link; returns nullptr when no label is tied to the
// field.
QLabel* labelOf(QWidget* form, QWidget* field)
{
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->buddy() == field) return l;
    return nullptr;
}

} // namespace

TFrmStoreTiaojiaDetail::TFrmStoreTiaojiaDetail(QWidget* parent) : TFrmStoreOutDetail(parent)
{
    setObjectName(QStringLiteral("FrmStoreTiaojiaDetail"));
    setCaption(QStringLiteral("调价单明细"));
    if (QLabel* l = labelOf(this, EDSalePrice)) l->setText(QStringLiteral("原单价"));
    EDSalePrice->setEnabled(false);
    EDInSalePrice = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("EDInSalePrice"));
    if (auto* input = findChild<QGroupBox*>(QStringLiteral("GroupInput"))) {
        auto* g = static_cast<QGridLayout*>(input->layout());
        QLabel* note = labelOf(this, EDNote);
        // The note and its caption leave the layout first, so the new price can take row 4 and the
        // note moves to row 5.
        g->removeWidget(EDNote);
        if (note) g->removeWidget(note);
        kit::addField(g, 4, 0, QStringLiteral("新单价"), EDInSalePrice);
        if (note) g->addWidget(note, 5, 0);
        g->addWidget(EDNote, 5, 1);
    }
    setTabOrder(EDAmount, EDInSalePrice);
    setTabOrder(EDInSalePrice, EDNote);
}

// Empty on purpose: the goods record supplies neither price here, as the old one comes from the
// stock balance and the new one is typed.
void TFrmStoreTiaojiaDetail::proposePrices(const DataSet&) {}

void TFrmStoreTiaojiaDetail::takeLinePrices(const DataSet& line)
{
    EDSalePrice->setValue(line.asCurrency(QStringLiteral("SalePrice")));
    EDInSalePrice->setValue(line.asCurrency(QStringLiteral("InSalePrice")));
}

void TFrmStoreTiaojiaDetail::showMoreStock(int goodsCode, const QString& state)
{
    // the old price is the warehouse's average; an empty quantity takes the whole stock
    const auto balance = stock::stockBalance(storeId(), goodsCode, state);
    // With 12 in stock an empty box becomes 12, while a typed 5 stays 5.
    if (balance && EDAmount->isEmpty()) EDAmount->setValue(balance->quantity);
    if (balance && balance->averagePrice) EDSalePrice->setValue(*balance->averagePrice);
    else EDSalePrice->clear();
    TFrmStoreOutDetail::showMoreStock(goodsCode, state);
}

stock::LineInput TFrmStoreTiaojiaDetail::lineInput() const
{
    stock::LineInput in = TFrmStoreOutDetail::lineInput();
    in.extra.insert(QStringLiteral("InSalePrice"), EDInSalePrice->text());
    return in;
}

bool TFrmStoreTiaojiaDetail::validate()
{
    if (!(checkFilled(EDSelfCode, stocktext::NoGoods) && checkItem(GoodsState, stocktext::NoGoodsState)
          && checkQuantity(EDAmount, stocktext::WrongQuantity, stocktext::ZeroQuantity)))
        return false;
    // The price box is disabled and cannot take the focus, so it goes to the state, whose choice
    // determines the old price.
    if (!EDSalePrice->value()) {
        showHint(stocktext::NoOldPrice);
        GoodsState->setFocus();
        return false;
    }
    return checkPrice(EDInSalePrice, stocktext::WrongNewPrice, stocktext::ZeroNewPriceQuestion);
}

int EditPriceAdjustmentLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, QWidget* parent)
{
    auto* d = new TFrmStoreTiaojiaDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, doc);
    return ShowFormModal(d, parent);
}
