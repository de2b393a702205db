/*
 * Adds list price and discount to the stock-out line dialog and keeps both in step with the price.
 * Finding goods proposes prices through SalesPricing; after that an edit of one figure
 * recalculates another, through priceToDiscount() or discountToPrice(). On saving, validate()
 * completes empty figures and storeLine() passes the texts to the sales document. A return line
 * takes the same path with the sign of the quantity turned twice, once when the line is loaded and
 * once when it is stored.
 */
#include "FrmSellOutDetail.h"

#include "Common.h"
#include "Guarded.h"
#include "SalesDocument.h"
#include "SalesKinds.h"
#include "SalesPricing.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

TFrmSellOutDetail::TFrmSellOutDetail(QWidget* parent) : TFrmStoreOutDetail(parent)
{
    setObjectName(QStringLiteral("FrmSellOutDetail"));
    setCaption(QStringLiteral("销售商品明细"));
    OldSalePrice = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("OldSalePrice"));
    Discount = kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("Discount"));
    Discount->setText(QStringLiteral("1"));
    if (auto* input = findChild<QGroupBox*>(QStringLiteral("GroupInput"))) {
        // 商品编码, 商品状态, 商品数量, 原价, 折扣, 商品单价, 说明
        auto* g = static_cast<QGridLayout*>(input->layout());
        // Moves price and note, each with the label to its left, two rows down to make room for
        // list price and discount in rows 3 and 4. Positions are read from the layout the base
        // class built: a price found in row 3 goes to row 5, a note in row 4 to row 6.
        for (QWidget* w : {static_cast<QWidget*>(EDSalePrice), static_cast<QWidget*>(EDNote)}) {
            const int i = g->indexOf(w);
            int row = 0, col = 0, rs = 0, cs = 0;
            g->getItemPosition(i, &row, &col, &rs, &cs);
            QWidget* label = g->itemAtPosition(row, col - 1) ? g->itemAtPosition(row, col - 1)->widget() : nullptr;
            g->removeWidget(w);
            g->addWidget(w, row + 2, col, rs, cs);
            if (label) {
                g->removeWidget(label);
                g->addWidget(label, row + 2, col - 1, Qt::AlignRight);
            }
        }
        kit::addField(g, 3, 0, QStringLiteral("原    价"), OldSalePrice);
        kit::addField(g, 4, 0, QStringLiteral("折    扣"), Discount);
    }
    // Each call places its second box right after its first, so the three calls must keep this
    // order to give amount, list price, discount, price.
    setTabOrder(EDAmount, OldSalePrice);
    setTabOrder(OldSalePrice, Discount);
    setTabOrder(Discount, EDSalePrice);

    // after the stock dialog took the goods: the sales price of a new or another goods
    connect(EDSelfCode, &CodeLookupEdit::found, this, &TFrmSellOutDetail::priceGoods);
    // textEdited comes from typing only, so a list price set in code does not re-price the line.
    // Discount and price wait until their box is left or Enter is pressed, so a half-typed figure
    // is not used.
    connect(OldSalePrice, &QLineEdit::textEdited, this, &TFrmSellOutDetail::discountToPrice);
    connect(Discount, &QLineEdit::editingFinished, this, &TFrmSellOutDetail::discountToPrice);
    connect(EDSalePrice, &QLineEdit::editingFinished, this, &TFrmSellOutDetail::priceToDiscount);
}

void TFrmSellOutDetail::setSaleLine(int goodsCode, int storeId, int clientId, const QString& state, int customId,
                                    sales::SalesDocument& doc)
{
    sale_ = &doc;
    clientId_ = clientId;
    customId_ = customId;
    // Comes last: once goods are found, priceGoods() needs the document, customer and member set
    // above, and without sale_ it proposes nothing.
    setLine(goodsCode, storeId, state, doc);
}

void TFrmSellOutDetail::setReturnLine(bool on)
{
    // Must be set before a line is loaded, because lineLoaded() turns the quantity's sign by it
    // and priceGoods() chooses the proposal by it.
    returnLine_ = on;
    // the quantity given back is typed as a count of units: "-5" is no quantity to give back
    EDAmount->setAllowNegative(!on);
}

void TFrmSellOutDetail::newLine()
{
    // 1 is the full list price, so a new line starts without a reduction.
    Discount->setText(QStringLiteral("1"));
    TFrmStoreOutDetail::newLine();
}

void TFrmSellOutDetail::lineLoaded()
{
    DataSet& l = *lines();
    // Remembered so that priceGoods() can tell the line's own goods from another one typed over
    // it.
    lineCode_ = l.asString(QStringLiteral("SelfCode"));
    // Should the base class's loading report the goods as found, this flag keeps priceGoods() from
    // replacing the line's stored prices with a new proposal.
    loading_ = true;
    TFrmStoreOutDetail::lineLoaded();
    loading_ = false;
    // the line keeps its prices and discount
    const QVariant list = l.value(sales::salescol::OldSalePrice);
    const QVariant discount = l.value(sales::salescol::Discount);
    EDSalePrice->setValue(l.asCurrency(QStringLiteral("SalePrice")));
    // A line stored without a list price shows its sale price in both boxes, for example 80 and
    // 80; a missing discount is shown as 1.
    OldSalePrice->setValue(list.isValid() && !list.isNull() ? Currency::fromVariant(list) : l.asCurrency(QStringLiteral("SalePrice")));
    Discount->setText(discount.isValid() && !discount.isNull() ? Currency::fromVariant(discount).toString(4) : QStringLiteral("1"));
    // A stored quantity of -5 is shown as 5; storeLine() turns it back.
    if (returnLine_) EDAmount->setValue(-l.asCurrency(QStringLiteral("Amount")));
}

void TFrmSellOutDetail::priceGoods()
{
    if (loading_ || !sale_) return;
    const DataSet& g = EDSelfCode->row();
    // Typing the line's own goods number again, in upper or lower case, keeps the agreed prices.
    // Only other goods get a new proposal.
    if (changesCurrent() && g.asString(QStringLiteral("SelfCode")).compare(lineCode_, Qt::CaseInsensitive) == 0) return;
    guarded(this, QStringLiteral("GetSellPrice"), [&] {
        const sales::SalesPrice p = sales::SalesPricing(sale_->env())
                                        .propose(clientId_, customId_, g.asInteger(QStringLiteral("GoodsCode")), sale_->header().InOutDate);
        OldSalePrice->setValue(p.listPrice);
        if (returnLine_) {
            // a return is taken back at the list price; the discount stays as typed
            EDSalePrice->setValue(p.listPrice);
            return;
        }
        EDSalePrice->setValue(p.price);
        // setValue() is no typing by the user and does not emit editingFinished, so the discount
        // has to be derived here.
        priceToDiscount();
    });
}

void TFrmSellOutDetail::priceToDiscount()
{
    Discount->setText(sales::SalesPricing::discountText(OldSalePrice->text(), EDSalePrice->text()));
}

void TFrmSellOutDetail::discountToPrice()
{
    // A list price of 100 and a discount of 0.85 give 85, at the decimals set for money. Setting
    // the text emits no editingFinished, so the two rules do not call each other in a circle.
    EDSalePrice->setText(sales::SalesPricing::priceText(OldSalePrice->text(), Discount->text(), MoneyEdit::moneyDecimals()));
}

bool TFrmSellOutDetail::validate()
{
    // an empty discount counts as 1, an empty list price as the price; text that is no amount
    // never gets here (figuresTaken names its box)
    if (Discount->isEmpty()) Discount->setText(QStringLiteral("1"));
    // Both boxes are completed before the base class checks the line, so storeLine() later reads
    // the completed figures.
    if (OldSalePrice->isEmpty()) OldSalePrice->setText(EDSalePrice->text());
    return TFrmStoreOutDetail::validate();
}

StepResult TFrmSellOutDetail::storeLine()
{
    if (!sale_) return StepResult::refuse(QString());
    // For a return, a typed 5 is passed on as -5; a sale's quantity goes on unchanged.
    QString amount = EDAmount->text();
    // the box took no sign: the quantity given back is stored negated (text that is no
    // quantity goes on as typed, for the step to name it)
    if (returnLine_)
        if (const auto q = Currency::parseTyped(amount)) amount = (-*q).toString(4);
    const stock::LineInput in{EDSelfCode->text(),
                              GoodsState->currentText(),
                              amount,
                              EDSalePrice->text(),
                              EDNote->text().trimmed(),
                              {{sales::salescol::OldSalePrice, OldSalePrice->text()}, {sales::salescol::Discount, Discount->text()}}};
    // Row -1 stands for a new line, otherwise the current row is the one changed. If guarded()
    // gives no value, the step counts as refused, with no text of its own.
    return guarded(this, QStringLiteral("SaveLine"), [&] { return sale_->putLine(in, changesCurrent() ? lines()->currentRow() : -1); })
        .value_or(StepResult::refuse(QString()));
}

int ShowSalesLine(int Mode, int StoreID, int ClientID, sales::SalesDocument& doc, const QString& GoodsState, int CustomID, QWidget* parent)
{
    auto* d = new TFrmSellOutDetail;
    // Mode is passed on as the goods code: 0 opens a new line, other values name the goods of the
    // current line.
    d->setSaleLine(Mode, StoreID, ClientID, GoodsState, CustomID, doc);
    return ShowFormModal(d, parent);
}
