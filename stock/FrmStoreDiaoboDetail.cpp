/*
 * Turns the stock-out line dialog into one for transfers by adding an in state, an in price and
 * the stock at the target warehouse. The constructor rearranges the inherited layout to make room;
 * setTransferLine stores the target and hands the rest to the inherited setLine. The overrides
 * extend the base class's steps for prices, stock display, input and checking, so that each also
 * covers the in side. EditTransferLine is the way in and returns the dialog's result.
 */
#include "FrmStoreDiaoboDetail.h"

#include "Common.h"
#include "Guarded.h"
#include "StockDocument.h"
#include "StockLookups.h"
#include "StockRules.h"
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

// Finds a caption through its buddy, since the inherited labels are not kept as members here.
// Returns null when no label has the field as buddy, so callers must test the result.
QLabel* labelOf(QWidget* form, QWidget* field)
{
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->buddy() == field) return l;
    return nullptr;
}

} // namespace

TFrmStoreDiaoboDetail::TFrmStoreDiaoboDetail(QWidget* parent) : TFrmStoreOutDetail(parent)
{
    setObjectName(QStringLiteral("FrmStoreDiaoboDetail"));
    setCaption(QStringLiteral("调拨单明细"));
    if (QLabel* l = labelOf(this, GoodsState)) l->setText(QStringLiteral("出库状态"));
    if (QLabel* l = labelOf(this, EDSalePrice)) l->setText(QStringLiteral("出库单价"));
    if (QLabel* l = labelOf(this, LabelStock)) l->setText(QStringLiteral("出库库存："));

    InGoodsState = kit::named(new QComboBox, QStringLiteral("InGoodsState"));
    InGoodsState->setEditable(true);
    // The box accepts typed text, but pressing Enter must not add that text to the list of states.
    InGoodsState->setInsertPolicy(QComboBox::NoInsert);
    InGoodsState->addItems(stock::goodsStates());
    EDInSalePrice = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("EDInSalePrice"));
    if (auto* input = findChild<QGroupBox*>(QStringLiteral("GroupInput"))) {
        auto* g = static_cast<QGridLayout*>(input->layout());
        // the remark goes below the in state and price
        QLabel* note = labelOf(this, EDNote);
        // removeWidget only takes the widgets out of the layout; they stay alive and are put back
        // in row 6, which leaves rows 4 and 5 to the in state and in price.
        g->removeWidget(EDNote);
        if (note) g->removeWidget(note);
        kit::addField(g, 4, 0, QStringLiteral("入库状态"), InGoodsState);
        kit::addField(g, 5, 0, QStringLiteral("入库单价"), EDInSalePrice);
        if (note) g->addWidget(note, 6, 0);
        g->addWidget(EDNote, 6, 1);
    }
    // The order of these calls matters, as each one continues the chain from the field placed by
    // the one before: out price, in state, in price, remark.
    setTabOrder(EDSalePrice, InGoodsState);
    setTabOrder(InGoodsState, EDInSalePrice);
    setTabOrder(EDInSalePrice, EDNote);
    LabelInStock = kit::named(new QLabel, QStringLiteral("LabelInStock"));
    if (auto* goods = findChild<QGroupBox*>(QStringLiteral("GroupGoods"))) {
        auto* h = static_cast<QGridLayout*>(goods->layout());
        auto* caption = new QLabel(QStringLiteral("入库库存："));
        caption->setBuddy(LabelInStock);
        h->addWidget(caption, 5, 0, Qt::AlignRight);
        h->addWidget(LabelInStock, 5, 1);
    }
    // activated fires only when the user picks an item, not on setCurrentIndex, so selecting a
    // state from code does not start a stock lookup.
    connect(InGoodsState, &QComboBox::activated, this, [this] {
        if (foundGoods() > 0) showInStock();
    });
}

void TFrmStoreDiaoboDetail::setTransferLine(int goodsCode, int sourceStore, int targetStore, const QString& outState,
                                            const QString& inState, stock::StockDocument& doc)
{
    // The target and the in state are set before setLine, because looking up the goods there can
    // lead to showInStock, which reads both.
    targetStore_ = targetStore;
    const int i = InGoodsState->findText(inState.trimmed());
    // An unknown or empty state falls back to the first item.
    InGoodsState->setCurrentIndex(i >= 0 ? i : 0);
    setLine(goodsCode, sourceStore, outState, doc);
}

QString TFrmStoreDiaoboDetail::proposedPriceField() const { return QStringLiteral("BuyPrice"); }

void TFrmStoreDiaoboDetail::proposePrices(const DataSet& goods)
{
    // Both sides start from the same purchase price, so validate has no difference to ask about
    // unless one price is changed.
    const Currency price = goods.asCurrency(QStringLiteral("BuyPrice"));
    EDSalePrice->setValue(price);
    EDInSalePrice->setValue(price);
}

void TFrmStoreDiaoboDetail::takeLinePrices(const DataSet& line)
{
    EDSalePrice->setValue(line.asCurrency(QStringLiteral("SalePrice")));
    EDInSalePrice->setValue(line.asCurrency(QStringLiteral("InSalePrice")));
    const int i = InGoodsState->findText(line.asString(QStringLiteral("InGoodsState")));
    // Unlike setTransferLine, this keeps the present selection when the line's state is not in the
    // list.
    if (i >= 0) InGoodsState->setCurrentIndex(i);
}

void TFrmStoreDiaoboDetail::showMoreStock(int goodsCode, const QString& state)
{
    TFrmStoreOutDetail::showMoreStock(goodsCode, state);
    showInStock();
}

void TFrmStoreDiaoboDetail::clearMoreStock()
{
    TFrmStoreOutDetail::clearMoreStock();
    LabelInStock->clear();
}

void TFrmStoreDiaoboDetail::showInStock()
{
    const QString state = InGoodsState->currentText().trimmed();
    // The state box can hold any typed text, so the lookup runs only for a known state and once a
    // goods has been found.
    if (foundGoods() <= 0 || !stock::isGoodsState(state)) return;
    guarded(this, QStringLiteral("ShowInStock"), [&] {
        const auto current = stock::currentStock(targetStore_, foundGoods(), state);
        // A missing figure leaves the label blank, which keeps it distinct from a stock of 0,
        // shown as a number.
        LabelInStock->setText(current ? MoneyEdit::format(*current, MoneyEdit::Quantity) : QString());
    });
}

stock::LineInput TFrmStoreDiaoboDetail::lineInput() const
{
    stock::LineInput in = TFrmStoreOutDetail::lineInput();
    // The in side has no place among the base class's values, so it travels in extra under these
    // two names, as the text stands in the boxes.
    in.extra.insert(QStringLiteral("InGoodsState"), InGoodsState->currentText());
    in.extra.insert(QStringLiteral("InSalePrice"), EDInSalePrice->text());
    return in;
}

bool TFrmStoreDiaoboDetail::validate()
{
    // The checks run in the order of the fields and stop at the first that fails, so the operator
    // deals with one problem at a time. The whole chain is spelled out here, as the messages speak
    // of out and in.
    if (!(checkFilled(EDSelfCode, stocktext::NoGoods) && checkItem(GoodsState, stocktext::NoOutState)
          && checkQuantity(EDAmount, stocktext::WrongQuantity, stocktext::ZeroQuantity)
          && checkPrice(EDSalePrice, stocktext::WrongOutPrice, stocktext::ZeroOutPriceQuestion)
          && checkItem(InGoodsState, stocktext::NoInState)
          && checkPrice(EDInSalePrice, stocktext::WrongInPrice, stocktext::ZeroInPriceQuestion)))
        return false;
    // Asked last, once both prices have passed their own checks. Differing prices are allowed, but
    // only if confirmed: 10 out and 12 in raises the question, and declining it fails the
    // validation.
    if (EDSalePrice->text() != EDInSalePrice->text() && !askQuestion(stocktext::PricesDifferQuestion)) return false;
    return true;
}

int EditTransferLine(int GoodsCode, int SourceStore, int TargetStore, const QString& OutState, const QString& InState,
                     stock::StockDocument& doc, QWidget* parent)
{
    auto* d = new TFrmStoreDiaoboDetail;
    d->setTransferLine(GoodsCode, SourceStore, TargetStore, OutState, InState, doc);
    return ShowFormModal(d, parent);
}
