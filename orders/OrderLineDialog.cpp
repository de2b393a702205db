/*
 * Lets the operator enter or change one order line and hands it to a stock::GoodsLines list.
 * setLine must come first: it supplies the list and the warehouse that storing and the stock
 * display use. Finding a goods number then drives the rest, as goodsFound fills the details,
 * proposes a price and shows the stock, while a failed lookup empties them. On saving, validate
 * checks the boxes and storeLine passes their text to the list. Texts about the goods pass through
 * said, which puts in the kind's own word.
 */
#include "OrderLineDialog.h"

#include "Common.h"
#include "Guarded.h"
#include "OrderDocument.h"
#include "OrderFormSetup.h"
#include "SelectGoods.h"
#include "StockLookups.h"
#include "StockRules.h"
#include "StockTexts.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orders {

namespace {
// Unlike a merely read-only box this one takes no focus either, so Tab moves through the input
// boxes without stopping at the goods details.
QLineEdit* lineShownBox(const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

// Copies the price field and the word out of the setup and keeps no reference to it, so the setup
// is needed only during construction.
TOrderLineDialog::TOrderLineDialog(const OrderFormSetup& setup, QWidget* parent)
    : TLineDialogBase(parent), priceField_(setup.linePrice), word_(setup.lineWord)
{
    setObjectName(setup.lineName);
    setCaption(setup.lineCaption);
    setLogVisits(false);

    auto* input = kit::named(new QGroupBox(QStringLiteral("录入信息")), QStringLiteral("GroupInput"));
    auto* g = new QGridLayout(input);
    EDSelfCode = kit::named(new CodeLookupEdit, QStringLiteral("EDSelfCode"));
    EDSelfCode->setLookup(stock::goodsLookupSql());
    EDSelfCode->setSuggestions(stock::goodsSuggestionSql(),
                               {{QStringLiteral("SelfCode"), QStringLiteral("商品编号"), 90},
                                {QStringLiteral("ChucangCode"), QStringLiteral("出厂编码"), 90},
                                {QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 130},
                                {QStringLiteral("Model"), QStringLiteral("型号"), 90},
                                {QStringLiteral("BuyPrice"), QStringLiteral("采购价"), 70}},
                               QStringLiteral("SelfCode"));
    EDSelfCode->addLookupException(BtnCancel);
    GoodsState = kit::named(new QComboBox, QStringLiteral("GoodsState"));
    // The state can be typed as well as picked, and NoInsert keeps typed text out of the list.
    // Code that reads the state must therefore expect text that is no known state, as showStock
    // does.
    GoodsState->setEditable(true);
    GoodsState->setInsertPolicy(QComboBox::NoInsert);
    GoodsState->addItems(stock::goodsStates());
    EDAmount = kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("EDAmount"));
    EDSalePrice = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("EDSalePrice"));
    EDNote = kit::named(new QLineEdit, QStringLiteral("EDNote"));
    kit::addField(g, 0, 0, said(QStringLiteral("商品编码")), EDSelfCode);
    kit::addField(g, 1, 0, said(QStringLiteral("商品状态")), GoodsState);
    kit::addField(g, 2, 0, said(QStringLiteral("商品数量")), EDAmount);
    kit::addField(g, 3, 0, said(QStringLiteral("商品单价")), EDSalePrice);
    kit::addField(g, 4, 0, QStringLiteral("说明"), EDNote);

    auto* goods = kit::named(new QGroupBox(said(QStringLiteral("商品基础信息"))), QStringLiteral("GroupGoods"));
    auto* h = new QGridLayout(goods);
    Model = lineShownBox(QStringLiteral("Model"));
    ChucangCode = lineShownBox(QStringLiteral("ChucangCode"));
    GoodsName = lineShownBox(QStringLiteral("GoodsName"));
    SalePrice = lineShownBox(QStringLiteral("SalePrice"));
    BuyPrice = lineShownBox(QStringLiteral("BuyPrice"));
    Unit = lineShownBox(QStringLiteral("Unit"));
    Style = lineShownBox(QStringLiteral("Style"));
    kit::addField(h, 0, 0, QStringLiteral("商品型号："), Model);
    kit::addField(h, 0, 2, QStringLiteral("出厂编码："), ChucangCode);
    kit::addField(h, 1, 0, QStringLiteral("商品名称："), GoodsName, 3);
    kit::addField(h, 2, 0, QStringLiteral("销 售 价："), SalePrice);
    kit::addField(h, 2, 2, QStringLiteral("最新购价："), BuyPrice);
    kit::addField(h, 3, 0, QStringLiteral("单位："), Unit);
    kit::addField(h, 3, 2, QStringLiteral("商品规格："), Style);
    LabelStock = kit::named(new QLabel, QStringLiteral("LabelStock"));
    auto* stockCaption = new QLabel(QStringLiteral("当前库存："));
    stockCaption->setBuddy(LabelStock);
    h->addWidget(stockCaption, 4, 0, Qt::AlignRight);
    h->addWidget(LabelStock, 4, 1);

    fieldsLayout()->addWidget(input, 0, 0);
    fieldsLayout()->addWidget(goods, 1, 0);

    connect(EDSelfCode, &CodeLookupEdit::found, this, &TOrderLineDialog::goodsFound);
    // The old goods are cleared before the message appears, so a wrong number never stands beside
    // another goods' details. Selecting the text lets the next number be typed straight over it.
    connect(EDSelfCode, &CodeLookupEdit::notFound, this, [this] {
        clearGoods();
        ShowMessage(said(stocktext::WrongGoods), hintCaption(), MsgIcon::Warning, MsgButtons::Ok, this);
        EDSelfCode->setFocus();
        EDSelfCode->selectAll();
    });
    connect(EDSelfCode, &CodeLookupEdit::pickRequested, this, [this] { EDSelfCode->takeCode(SelectGoods(this)); });
    // The activated signal comes from the operator's choice, not from setCurrentIndex, so
    // selecting a state in code does not query the stock; goodsFound calls showStock itself.
    connect(GoodsState, &QComboBox::activated, this, [this] { showStock(); });
    resize(560, 420);
}

void TOrderLineDialog::setLine(int goodsCode, int storeId, const QString& state, OrderDocument& doc)
{
    setLine(goodsCode, storeId, state, doc.goods());
}

// Keeps a pointer to the list, which must outlive the dialog's use of it. List, warehouse and
// state are set before setLines, so they are ready when a line is loaded and its stock looked up.
// A state that is not in the box gives -1 from findText and selects the first item instead.
void TOrderLineDialog::setLine(int goodsCode, int storeId, const QString& state, stock::GoodsLines& lines)
{
    goods_ = &lines;
    storeId_ = storeId;
    const int i = GoodsState->findText(state.trimmed());
    GoodsState->setCurrentIndex(i >= 0 ? i : 0);
    // changing a line needs one to change: on an empty list the dialog adds one
    setLines(&lines.list(), goodsCode > 0 && !lines.list().isEmpty());
}

void TOrderLineDialog::newLine() { EDSelfCode->setFocus(); }

// The order matters. lineCode_ is set before the lookup because goodsFound compares the found
// number with it to tell whether the goods changed, and the state is selected before it so that
// the stock shown is for the line's own state. A state missing from the box leaves the selection
// made by setLine.
void TOrderLineDialog::lineLoaded()
{
    DataSet& l = *lines();
    lineCode_ = l.asString(QStringLiteral("SelfCode"));
    EDSelfCode->setText(lineCode_);
    const int i = GoodsState->findText(l.asString(QStringLiteral("GoodsState")));
    if (i >= 0) GoodsState->setCurrentIndex(i);
    EDAmount->setValue(l.asCurrency(QStringLiteral("Amount")));
    EDNote->setText(l.asString(QStringLiteral("Notes")));
    EDSelfCode->lookUp();
    // the line keeps its price, whatever the goods' list price says now
    EDSalePrice->setValue(l.asCurrency(QStringLiteral("SalePrice")));
    EDSelfCode->setFocus();
}

// Takes over the goods the lookup box found. The price box is overwritten for a new line or a
// changed number only: on a line with goods "A10", entering "a10" keeps the agreed price, while
// "B20" replaces it with that goods' priceField_, for example BuyPrice.
void TOrderLineDialog::goodsFound()
{
    const DataSet& g = EDSelfCode->row();
    goodsCode_ = g.asInteger(QStringLiteral("GoodsCode"));
    Model->setText(g.asString(QStringLiteral("Model")));
    ChucangCode->setText(g.asString(QStringLiteral("ChucangCode")));
    GoodsName->setText(g.asString(QStringLiteral("GoodsName")));
    SalePrice->setText(MoneyEdit::format(g.asCurrency(QStringLiteral("SalePrice")), MoneyEdit::Money));
    BuyPrice->setText(MoneyEdit::format(g.asCurrency(QStringLiteral("BuyPrice")), MoneyEdit::Money));
    Unit->setText(g.asString(QStringLiteral("Unit")));
    Style->setText(g.asString(QStringLiteral("Style")));
    // a new line, or a line that now names another goods, takes the goods' price of the kind
    if (!changesCurrent() || g.asString(QStringLiteral("SelfCode")).compare(lineCode_, Qt::CaseInsensitive) != 0)
        EDSalePrice->setValue(g.asCurrency(priceField_));
    showStock();
}

// Setting goodsCode_ to 0 also makes showStock return early, so choosing a state afterwards
// queries nothing. The operator's own entries, such as quantity, price and note, are left as they
// are.
void TOrderLineDialog::clearGoods()
{
    goodsCode_ = 0;
    for (QLineEdit* e : {Model, ChucangCode, GoodsName, SalePrice, BuyPrice, Unit, Style}) e->clear();
    LabelStock->clear();
}

// Needs a found goods and a known state; otherwise it returns without a query. No stock figure
// leaves the label empty, which differs from a figure of zero, shown as a number.
void TOrderLineDialog::showStock()
{
    const QString state = GoodsState->currentText().trimmed();
    if (goodsCode_ <= 0 || !stock::isGoodsState(state)) return;
    guarded(this, QStringLiteral("ShowStock"), [&] {
        const auto current = stock::currentStock(storeId_, goodsCode_, state);
        LabelStock->setText(current ? MoneyEdit::format(*current, MoneyEdit::Quantity) : QString());
    });
}

// The checks run in the order of the boxes and stop at the first that fails, so the operator deals
// with one problem at a time.
bool TOrderLineDialog::validate()
{
    return checkFilled(EDSelfCode, said(stocktext::NoGoods)) && checkItem(GoodsState, said(stocktext::NoGoodsState))
        && checkQuantity(EDAmount, said(stocktext::WrongQuantity), said(stocktext::ZeroQuantity))
        && checkPrice(EDSalePrice, said(stocktext::WrongPrice), said(stocktext::ZeroPriceQuestion));
}

// Gives the list the raw text of the boxes rather than parsed values, since put does its own
// checking. The row is the current one when changing a line and -1 when adding one. Without a list
// from setLine it refuses.
StepResult TOrderLineDialog::storeLine()
{
    if (!goods_) return StepResult::refuse(QString());
    const stock::LineInput in{EDSelfCode->text(), GoodsState->currentText(), EDAmount->text(), EDSalePrice->text(),
                              EDNote->text().trimmed(), {}};
    // guarded gives no value when the call fails, and that becomes a refusal with an empty
    // message, so a failed save does not count as stored.
    const StepResult r =
        guarded(this, QStringLiteral("SaveLine"), [&] { return goods_->put(in, changesCurrent() ? lines()->currentRow() : -1); })
            .value_or(StepResult::refuse(QString()));
    // A refusal is rebuilt to put the kind's word into its message; the box to focus is passed on
    // unchanged.
    return r.ok() ? r : StepResult::refuse(said(r.message()), r.focus());
}

// Replaces each 商品 in a copy of the text: with the word 辅料, 商品编码 becomes 辅料编码. Text without 商品
// comes back as it was, so applying it to a message of another sort does no harm.
QString TOrderLineDialog::said(const QString& text) const
{
    QString t = text;
    return word_ == QLatin1String("商品") ? t : t.replace(QStringLiteral("商品"), word_);
}

} // namespace orders
