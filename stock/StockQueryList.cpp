/*
 * Gives the stock query forms their common query cycle. QueryClick clears the row filter and
 * reads; after a read, afterRefresh lets the subclass compute its sums through showSums and then
 * hides rows through stockFilter. canViewCost decides about the cost columns and the cost panes
 * alike.
 */
#include "StockQueryList.h"

#include "DataModule.h"
#include "StockFilterBoxes.h"
#include "bases/TreeDropDown.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TStockQueryList::TStockQueryList(QWidget* parent) : TListFormBase(parent)
{
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"), this);
    BtnExit = kit::button(QStringLiteral("BtnExit"), QStringLiteral("关闭"), this);
    if (DM_data) setDisplayDecimals(DM_data->MoneyDecimals);
    connect(BtnQuery, &QPushButton::clicked, this, &TStockQueryList::QueryClick);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
}

// Without a data module the answer is no, so cost figures stay hidden rather than shown.
bool TStockQueryList::canViewCost() { return DM_data && DM_data->CanViewCost; }

void TStockQueryList::addGoodsBoxes(int row, int col)
{
    const DocumentFilterPanel panel(this);
    SelfCode = panel.addText(row, col, QStringLiteral("商品编号"), QStringLiteral("SelfCode"));
    GoodsName = panel.addText(row, col + 2, QStringLiteral("商品名称"), QStringLiteral("GoodsName"));
    Model = panel.addText(row, col + 4, QStringLiteral("商品型号"), QStringLiteral("Model"));
    CBMGoodsType = panel.addFolderBox(row, col + 6);
}

stock::queries::GoodsFilter TStockQueryList::goodsFilter() const
{
    // Reads the boxes without a null check, so addGoodsBoxes must have run first.
    return {SelfCode->text(), GoodsName->text(), Model->text(), ComboTag(CBMGoodsType)};
}

void TStockQueryList::addStockBox(QGridLayout* grid, int row, int col, const QString& caption)
{
    CBStock = kit::named(new QCheckBox(caption), QStringLiteral("CBStock"));
    // Ticked before toggled is connected, so setting the initial state does not call stockFilter.
    CBStock->setChecked(true);
    grid->addWidget(CBStock, row, col, 1, 2);
    connect(CBStock, &QCheckBox::toggled, this, [this](bool on) {
        if (ADOQuery1->isActive()) stockFilter(on);
    });
}

QLabel* TStockQueryList::addSumPane(const QString& objectName, const QString& caption, bool cost)
{
    QLabel* pane = addStatusPane(objectName);
    // The caption is kept as a property because setSumText rebuilds the whole text each time;
    // appending to the shown text would pile up the sums of successive reads.
    pane->setProperty("caption", caption);
    pane->setText(caption);
    if (cost && !canViewCost()) pane->setVisible(false);
    return pane;
}

void TStockQueryList::setSum(QLabel* pane, Currency sum) { setSumText(pane, sum.toString(2)); }

void TStockQueryList::setSumText(QLabel* pane, const QString& text) { pane->setText(pane->property("caption").toString() + text); }

void TStockQueryList::formShow()
{
    if (!canViewCost()) hideColumns(DBGrid1, costFields_);
}

void TStockQueryList::columnsChosen()
{
    if (!canViewCost()) hideColumns(DBGrid1, costFields_);
}

void TStockQueryList::QueryClick()
{
    // the sums cover every row read: read without the stock filter, apply it afterwards
    ADOQuery1->clearFilter();
    // When the read fails, afterRefresh has not put the filter back, so it is restored here over
    // the rows still held.
    if (!refresh() && CBStock && ADOQuery1->isActive()) stockFilter(CBStock->isChecked());   // the rows kept
}

void TStockQueryList::afterRefresh()
{
    showSums();
    if (CBStock) stockFilter(CBStock->isChecked());
}
