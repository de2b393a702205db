/*
 * Lets the operator enter opening quantities and average prices for one warehouse and save them. A
 * query first offers to save the rows on screen, then reads the chosen warehouse, prepares the
 * rows for entry and applies the filter boxes. store_ holds the warehouse last read, which can
 * differ from the one now selected in the combo box, so reading relies on store_ and not on the
 * box. Saving goes through save(), whether started by its button or by a new query.
 */
#include "FrmStoreInit.h"

#include "Common.h"
#include "CountSheet.h"
#include "CountTexts.h"
#include "DataModule.h"
#include "Guarded.h"
#include "OpeningStock.h"
#include "StockFilterBoxes.h"
#include "StockTexts.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFrmStoreInit::TFrmStoreInit(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmStoreInit"));
    setCaption(counttext::OpeningCaption);
    setExportTitle(counttext::OpeningExportTitle);
    // the tool bar: 搜索, 导出, 退出
    BtnColumnsMenu->setVisible(false);

    QGridLayout* s = searchLayout();
    CMBStore = stockui::addWarehouseBox(s, 0, 0, QStringLiteral("库房名称"), &SPStore);
    const DocumentFilterPanel panel(this);
    SelfCode = panel.addText(0, 3, QStringLiteral("商品编号"), QStringLiteral("SelfCode"));
    GoodsName = panel.addText(0, 5, QStringLiteral("商品名称"), QStringLiteral("GoodsName"));
    Model = panel.addText(1, 3, QStringLiteral("商品型号"), QStringLiteral("Model"));
    CBGoodsState = stockui::addStateBox(s, 1, 5);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"), this);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"), this);
    BtnExit = kit::button(QStringLiteral("BtnExit"), QStringLiteral("关闭"), this);
    s->addWidget(BtnQuery, 0, 7);
    s->addWidget(BtnSave, 0, 8);
    s->addWidget(BtnExit, 0, 9);
    s->setColumnStretch(10, 1);
    // There is nothing to save or export before the first query; QueryClick() and applyFilter()
    // switch the buttons on.
    BtnSave->setEnabled(false);
    BtnExport->setEnabled(false);

    DBGrid1->setObjectName(QString::fromLatin1(stock::countsheet::GridName));
    DBGrid1->addColumn(QStringLiteral("SelfCode"), QStringLiteral("商品编号"), 90);
    DBGrid1->addColumn(QStringLiteral("ChucangCode"), QStringLiteral("出厂编码"), 90);
    DBGrid1->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 140);
    DBGrid1->addColumn(QStringLiteral("Model"), QStringLiteral("型号"), 90);
    DBGrid1->addColumn(QStringLiteral("Style"), QStringLiteral("规格"), 80);
    DBGrid1->addColumn(QStringLiteral("Unit"), QStringLiteral("单位"), 50);
    DBGrid1->addColumn(QStringLiteral("GoodsState"), QStringLiteral("状态"), 60);
    DBGrid1->addColumn(QStringLiteral("SRNumber"), QStringLiteral("期初数量"), 80);
    DBGrid1->addColumn(QStringLiteral("AvePrice"), QStringLiteral("均价"), 80);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);

    connect(BtnQuery, &QPushButton::clicked, this, &TFrmStoreInit::QueryClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmStoreInit::SaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmStoreInit::formShow()
{
    // the warehouses of the operator's scope: the save writes their stock
    stockui::fillWarehouses(CMBStore, true, formClassName());
}

ListQuery TFrmStoreInit::listQuery()
{
    return stock::opening::rowsQuery(DM_data ? DM_data->OperatorID : QString(), store_);
}

// Without a chosen warehouse nothing is read and the shown rows stay. If the operator agrees to
// save and the save fails, the method also stops, leaving the entries on screen to be corrected.
void TFrmStoreInit::QueryClick()
{
    const int store = CMBStore->currentId();
    if (store <= 0) {
        showHint(stocktext::NoWarehouse);
        CMBStore->setFocus();
        return;
    }
    BtnSave->setEnabled(true);
    // Closes an open cell editor first, so that a value still being typed counts among the pending
    // edits tested next.
    DBGrid1->commitEdit();
    if (ADOQuery1->isActive() && (!ADOQuery1->isEmpty() || ADOQuery1->hasPendingUpdates())
        && askQuestion(counttext::OpeningSaveQuestion) && !save(false))
        return;
    // Set only after the old rows are dealt with, and before refresh(), because listQuery() reads
    // it.
    store_ = store;
    if (!refresh()) {
        // After a failed read the former rows must go: store_ already names the new warehouse, and
        // they would pass for its stock.
        ADOQuery1->close();
        BtnExport->setEnabled(false);
    }
}

void TFrmStoreInit::afterRefresh()
{
    stock::countsheet::prepare(*ADOQuery1);
    applyFilter();
}

// Works on the rows already read. Export needs at least one row left by the filter as well as the
// operator's right, and DM_data is tested before it is used.
void TFrmStoreInit::applyFilter()
{
    stock::opening::applyFilter(*ADOQuery1, {SelfCode->text(), GoodsName->text(), Model->text(), CBGoodsState->currentText()});
    BtnExport->setEnabled(!ADOQuery1->isEmpty() && DM_data && DM_data->CanExport);
}

bool TFrmStoreInit::SaveClick() { return save(true); }

// reread is false when a query follows at once and would read the rows anyway. A result of false
// means nothing was confirmed as saved, so QueryClick() must not replace the rows.
bool TFrmStoreInit::save(bool reread)
{
    if (!entriesTaken()) return false;   // an opening quantity that is none is named, never kept as before
    DBGrid1->commitEdit();
    // A refusal is shown through showStep(), and a guarded step that yields no value counts as not
    // saved.
    if (!guarded(this, QStringLiteral("BtnSaveClick"),
                 [&] { return showStep(stock::opening::save(Workstation::program(), *ADOQuery1).refusal()); })
             .value_or(false))
        return false;
    showHint(counttext::Saved);
    // the rows as booked now, filter and position kept
    if (reread && ADOQuery1->isActive() && !guarded(this, QStringLiteral("BtnSaveClick"), [&] { ADOQuery1->refresh(); }))
        ADOQuery1->close();
    // Still true when only the reread failed: the entries are saved by then, and just the view was
    // closed.
    return true;
}
