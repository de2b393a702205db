/*
 * Edits one line of a stock document: a code lookup finds the goods, its details and stock are
 * shown, a price is proposed, and saving hands the typed values to the document. setLine() must
 * run before the dialog is shown, because it supplies the document, the warehouse and the list to
 * work on. A successful lookup leads to goodsFound(), a failed one to clearGoods(), and goodsCode_
 * carries the outcome to showStock(). Derived dialogs change prices, stored quantity and extra
 * stock figures through the virtual hooks, without replacing this flow.
 */
#include "FrmStoreInDetail.h"

#include "Common.h"
#include "Guarded.h"
#include "SelectGoods.h"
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
#include <QPushButton>

namespace {
// Read-only and without focus, so the Tab key passes over the box and goes only through the input
// fields.
QLineEdit* shownBox(const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

TFrmStoreInDetail::TFrmStoreInDetail(QWidget* parent) : TLineDialogBase(parent)
{
    setObjectName(QStringLiteral("FrmStoreInDetail"));
    setCaption(QStringLiteral("其他入库明细"));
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
    // The box takes free text, and NoInsert keeps that text out of the list. The current text may
    // therefore be no known state, which is why showStock() tests it.
    GoodsState->setEditable(true);
    GoodsState->setInsertPolicy(QComboBox::NoInsert);
    GoodsState->addItems(stock::goodsStates());
    EDAmount = kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("EDAmount"));
    EDSalePrice = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("EDSalePrice"));
    EDNote = kit::named(new QLineEdit, QStringLiteral("EDNote"));
    kit::addField(g, 0, 0, QStringLiteral("商品编码"), EDSelfCode);
    kit::addField(g, 1, 0, QStringLiteral("商品状态"), GoodsState);
    kit::addField(g, 2, 0, QStringLiteral("商品数量"), EDAmount);
    kit::addField(g, 3, 0, QStringLiteral("商品单价"), EDSalePrice);
    kit::addField(g, 4, 0, QStringLiteral("说明"), EDNote);

    auto* goods = kit::named(new QGroupBox(QStringLiteral("商品基础信息")), QStringLiteral("GroupGoods"));
    auto* h = new QGridLayout(goods);
    ChucangCode = shownBox(QStringLiteral("ChucangCode"));
    GoodsName = shownBox(QStringLiteral("GoodsName"));
    Model = shownBox(QStringLiteral("Model"));
    Style = shownBox(QStringLiteral("Style"));
    Unit = shownBox(QStringLiteral("Unit"));
    SalePrice = shownBox(QStringLiteral("SalePrice"));
    BuyPrice = shownBox(QStringLiteral("BuyPrice"));
    kit::addField(h, 0, 0, QStringLiteral("出厂编码"), ChucangCode);
    kit::addField(h, 0, 2, QStringLiteral("商品名称"), GoodsName);
    kit::addField(h, 1, 0, QStringLiteral("商品型号"), Model);
    kit::addField(h, 1, 2, QStringLiteral("商品规格"), Style);
    kit::addField(h, 2, 0, QStringLiteral("单位"), Unit);
    kit::addField(h, 2, 2, QStringLiteral("销 售 价"), SalePrice);
    kit::addField(h, 3, 0, QStringLiteral("最新购价"), BuyPrice);
    LabelStock = kit::named(new QLabel, QStringLiteral("LabelStock"));
    auto* stockCaption = new QLabel(QStringLiteral("当前库存："));
    stockCaption->setBuddy(LabelStock);
    h->addWidget(stockCaption, 4, 0, Qt::AlignRight);
    h->addWidget(LabelStock, 4, 1);

    fieldsLayout()->addWidget(input, 0, 0);
    fieldsLayout()->addWidget(goods, 1, 0);

    connect(EDSelfCode, &CodeLookupEdit::found, this, &TFrmStoreInDetail::goodsFound);
    // The old goods' details are cleared before the message appears, so they never stand beside a
    // code they don't belong to. Afterwards the wrong code is selected, ready to be typed over.
    connect(EDSelfCode, &CodeLookupEdit::notFound, this, [this] {
        clearGoods();
        ShowMessage(stocktext::WrongGoods, hintCaption(), MsgIcon::Warning, MsgButtons::Ok, this);
        EDSelfCode->setFocus();
        EDSelfCode->selectAll();
    });
    connect(EDSelfCode, &CodeLookupEdit::pickRequested, this, [this] { EDSelfCode->takeCode(SelectGoods(this)); });
    // activated comes from a choice by the user, not from setCurrentIndex(), so selecting a state
    // in setLine() or lineLoaded() reads no stock.
    connect(GoodsState, &QComboBox::activated, this, [this] {
        if (!EDSelfCode->text().trimmed().isEmpty()) showStock();
    });
    resize(560, 420);
}

void TFrmStoreInDetail::setLine(int goodsCode, int storeId, const QString& state, stock::StockDocument& doc, bool inList)
{
    doc_ = &doc;
    // Both the caller's wish and an existing second list are needed; without that list the dialog
    // falls back to the document's main lines.
    inList_ = inList && doc.inList();
    storeId_ = storeId;
    const int i = GoodsState->findText(state.trimmed());
    // findText() gives -1 for a state that is not in the list, and the first item is taken
    // instead.
    GoodsState->setCurrentIndex(i >= 0 ? i : 0);
    setLines(inList_ ? doc.inList() : &doc.lines(), goodsCode > 0);
}

void TFrmStoreInDetail::proposePrices(const DataSet& goods) { EDSalePrice->setValue(goods.asCurrency(proposedPriceField())); }

void TFrmStoreInDetail::takeLinePrices(const DataSet& line) { EDSalePrice->setValue(line.asCurrency(QStringLiteral("SalePrice"))); }

// The values go in by position, so their order must follow LineInput. The quantity comes through
// storedAmountText(), which lets a derived dialog turn its sign without overriding this method.
stock::LineInput TFrmStoreInDetail::lineInput() const
{
    return {EDSelfCode->text(), GoodsState->currentText(), storedAmountText(), EDSalePrice->text(), EDNote->text().trimmed(), {}};
}

QString TFrmStoreInDetail::proposedPriceField() const { return QStringLiteral("BuyPrice"); }

void TFrmStoreInDetail::showMoreStock(int, const QString&) {}

QString TFrmStoreInDetail::storedAmountText() const { return EDAmount->text(); }

void TFrmStoreInDetail::newLine() { EDSelfCode->setFocus(); }

// Fills the boxes from the line being changed. The order matters: lineCode_ is set before the
// lookup because goodsFound() compares with it, and the line's own prices are put in after the
// lookup so that they have the last word.
void TFrmStoreInDetail::lineLoaded()
{
    DataSet& l = *lines();
    lineCode_ = l.asString(QStringLiteral("SelfCode"));
    EDSelfCode->setText(lineCode_);
    const int i = GoodsState->findText(l.asString(QStringLiteral("GoodsState")));
    // A stored state that is not in the list leaves the selection as it was.
    if (i >= 0) GoodsState->setCurrentIndex(i);
    // The counterpart of storedAmountText(): a dialog that overrides one must override the other,
    // or loading and saving a line would change its quantity.
    EDAmount->setValue(typedAmount(l.asCurrency(QStringLiteral("Amount"))));
    EDNote->setText(l.asString(QStringLiteral("Notes")));
    EDSelfCode->lookUp();
    // the line keeps its prices, whatever the goods' list price says now
    takeLinePrices(l);
    // Removes the figures the lookup has just shown. They come back with the next successful
    // lookup or when the user picks a state.
    LabelStock->clear();
    clearMoreStock();
    EDSelfCode->setFocus();
}

// Takes over the goods the lookup found and then shows its stock. While a line with the number A01
// is changed, entering a01 again keeps the price in the box, since case is ignored; entering A02
// proposes the price of that goods.
void TFrmStoreInDetail::goodsFound()
{
    const DataSet& g = EDSelfCode->row();
    goodsCode_ = g.asInteger(QStringLiteral("GoodsCode"));
    ChucangCode->setText(g.asString(QStringLiteral("ChucangCode")));
    GoodsName->setText(g.asString(QStringLiteral("GoodsName")));
    Model->setText(g.asString(QStringLiteral("Model")));
    Style->setText(g.asString(QStringLiteral("Style")));
    Unit->setText(g.asString(QStringLiteral("Unit")));
    SalePrice->setText(MoneyEdit::format(g.asCurrency(QStringLiteral("SalePrice")), MoneyEdit::Money));
    BuyPrice->setText(MoneyEdit::format(g.asCurrency(QStringLiteral("BuyPrice")), MoneyEdit::Money));
    // a new line, or a line that now names another goods, takes the goods' price
    if (!changesCurrent() || g.asString(QStringLiteral("SelfCode")).compare(lineCode_, Qt::CaseInsensitive) != 0)
        proposePrices(g);
    showStock();
}

// Setting goodsCode_ to 0 makes showStock() return early, so a later change of state can't bring
// back the stock of the former goods. The typed quantity, price and note stay.
void TFrmStoreInDetail::clearGoods()
{
    goodsCode_ = 0;
    for (QLineEdit* e : {ChucangCode, GoodsName, Model, Style, Unit, SalePrice, BuyPrice}) e->clear();
    LabelStock->clear();
    clearMoreStock();
}

void TFrmStoreInDetail::showStock()
{
    const QString state = GoodsState->currentText().trimmed();
    // Returning here leaves the labels as they are; clearing them is the task of the callers.
    if (goodsCode_ <= 0 || !stock::isGoodsState(state)) return;
    guarded(this, QStringLiteral("ShowStock"), [&] {
        const auto current = stock::currentStock(storeId_, goodsCode_, state);
        // No stock figure gives an empty label, which differs from a figure of 0.
        LabelStock->setText(current ? MoneyEdit::format(*current, MoneyEdit::Quantity) : QString());
        showMoreStock(goodsCode_, state);
    });
}

// The checks run in the order of the boxes and stop at the first that fails, so the later ones
// don't run for that attempt.
bool TFrmStoreInDetail::validate()
{
    return checkFilled(EDSelfCode, stocktext::NoGoods) && checkItem(GoodsState, stocktext::NoGoodsState)
        && checkQuantity(EDAmount, stocktext::WrongQuantity, stocktext::ZeroQuantity)
        && checkPrice(EDSalePrice, stocktext::WrongPrice, stocktext::ZeroPriceQuestion);
}

// The row passed is the list's current row when a line is changed and -1 when one is appended.
// Without a document, or when guarded() yields no result, the step counts as refused with an empty
// text.
StepResult TFrmStoreInDetail::storeLine()
{
    if (!doc_) return StepResult::refuse(QString());
    const stock::LineInput in = lineInput();
    return guarded(this, QStringLiteral("SaveLine"),
                   [&] { return doc_->putLine(in, changesCurrent() ? lines()->currentRow() : -1, inList_); })
        .value_or(StepResult::refuse(QString()));
}

// inList keeps its default here, so the dialog works on the document's main lines.
int EditStockInLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, QWidget* parent)
{
    auto* d = new TFrmStoreInDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, doc);
    return ShowFormModal(d, parent);
}
