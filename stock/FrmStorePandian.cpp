/*
 * Finds the stocktake of a warehouse and date, lets its lines be edited, and saves or posts them.
 * QueryClick stores what it found in pdid_ and posted_ and then refreshes; listQuery reads the
 * first field and afterRefresh the second, so both must be set before refresh(). Edits in the grid
 * come back through linesChanged, which recomputes the money of the rows. Saving and posting both
 * work on the lines held in ADOQuery1, and a refusal that says the stocktake is already posted
 * locks the form through closedElsewhere.
 */
#include "FrmStorePandian.h"

#include "Common.h"
#include "CountSheet.h"
#include "CountTexts.h"
#include "FrmPandianlist.h"
#include "Guarded.h"
#include "StockFilterBoxes.h"
#include "StockTexts.h"
#include "Stocktake.h"
#include "bases/TreeDropDown.h"
#include "core/Step.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace stock;

TFrmStorePandian::TFrmStorePandian(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmStorePandian"));
    setCaption(counttext::StocktakeCaption);
    setExportTitle(counttext::StocktakeExportTitle);
    // the tool bar: 搜索, 盘点记录, 导出, 退出
    BtnColumnsMenu->setVisible(false);
    BtnHistory = new QAction(counttext::HistoryCaption, this);
    BtnHistory->setObjectName(QStringLiteral("BtnHistory"));
    // insertAction puts the new action before BtnColumnsMenu, which still marks the place in the
    // tool bar although it is hidden.
    ToolBar1->insertAction(BtnColumnsMenu, BtnHistory);

    QGridLayout* s = searchLayout();
    CMBStore = stockui::addWarehouseBox(s, 0, 0, QStringLiteral("库房名称"), &SPStore);
    PDdate = kit::named(new DateEdit, QStringLiteral("PDdate"));
    kit::addField(s, 0, 3, QStringLiteral("盘点日期"), PDdate);
    const DocumentFilterPanel panel(this);
    SelfCode = panel.addText(0, 5, QStringLiteral("商品编号"), QStringLiteral("SelfCode"));
    GoodsName = panel.addText(0, 7, QStringLiteral("商品名称"), QStringLiteral("GoodsName"));
    Model = panel.addText(1, 0, QStringLiteral("商品型号"), QStringLiteral("Model"));
    CBGoodsState = stockui::addStateBox(s, 1, 3);
    CBMGoodsType = panel.addFolderBox(1, 5);
    CBUpdate = kit::named(new QCheckBox(QStringLiteral("只显示变动数据")), QStringLiteral("CBUpdate"));
    s->addWidget(CBUpdate, 1, 7, 1, 2);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"), this);
    BtnPandian = kit::button(QStringLiteral("BtnPandian"), QStringLiteral("盘点"), this);
    BtnPanEdit = kit::button(QStringLiteral("BtnPanEdit"), QStringLiteral("盘盈盘亏"), this);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存数据"), this);
    s->addWidget(BtnQuery, 0, 9);
    s->addWidget(BtnPandian, 0, 10);
    s->addWidget(BtnPanEdit, 1, 9);
    s->addWidget(BtnSave, 1, 10);
    // The last buttons sit in column 10, so the empty column 11 takes the spare width and the
    // fields keep their size when the window grows.
    s->setColumnStretch(11, 1);
    // No stocktake has been looked up yet; QueryClick decides which of these three become usable.
    BtnPandian->setEnabled(false);
    BtnPanEdit->setEnabled(false);
    BtnSave->setEnabled(false);

    DBGrid1->setObjectName(QString::fromLatin1(countsheet::GridName));
    DBGrid1->addColumn(QStringLiteral("SelfCode"), QStringLiteral("商品编号"), 90);
    DBGrid1->addColumn(QStringLiteral("ChucangCode"), QStringLiteral("出厂编码"), 90);
    DBGrid1->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 140);
    DBGrid1->addColumn(QStringLiteral("Model"), QStringLiteral("型号"), 90);
    DBGrid1->addColumn(QStringLiteral("Style"), QStringLiteral("规格"), 80);
    DBGrid1->addColumn(QStringLiteral("Unit"), QStringLiteral("单位"), 50);
    DBGrid1->addColumn(QStringLiteral("GoodsState"), QStringLiteral("状态"), 60);
    DBGrid1->addColumn(QStringLiteral("ZMNumber"), QStringLiteral("账面数量"), 80);
    DBGrid1->addColumn(QStringLiteral("SRNumber"), QStringLiteral("实际数量"), 80);
    DBGrid1->addColumn(QStringLiteral("AvePrice"), QStringLiteral("均价"), 80);
    DBGrid1->addColumn(QStringLiteral("Moneys"), QStringLiteral("金额"), 90);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);

    connect(BtnQuery, &QPushButton::clicked, this, &TFrmStorePandian::QueryClick);
    connect(BtnPandian, &QPushButton::clicked, this, &TFrmStorePandian::PandianClick);
    connect(BtnPanEdit, &QPushButton::clicked, this, &TFrmStorePandian::PanEditClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmStorePandian::SaveClick);
    connect(BtnHistory, &QAction::triggered, this, &TFrmStorePandian::HistoryClick);
    // The filter works on lines already read, so there is nothing to do while the query is closed;
    // afterRefresh applies the box's state to the next listing.
    connect(CBUpdate, &QCheckBox::toggled, this, [this](bool on) {
        if (ADOQuery1->isActive()) stocktake::showChangedOnly(*ADOQuery1, on);
    });
    // Watching the data set rather than the grid means a change is noticed whichever way the value
    // was written.
    connect(ADOQuery1, &QAbstractItemModel::dataChanged, this, &TFrmStorePandian::linesChanged);
}

void TFrmStorePandian::formShow()
{
    stockui::fillWarehouses(CMBStore, true, formClassName());
    PDdate->setDate(GetServerDateTime().date());
}

// The id comes from the last lookup and the other conditions from the boxes as they stand now. A
// changed warehouse or date therefore has no effect here until QueryClick has found the matching
// stocktake.
ListQuery TFrmStorePandian::listQuery()
{
    return stocktake::linesQuery(pdid_, {SelfCode->text(), GoodsName->text(), Model->text(), CBGoodsState->currentText(),
                                         ComboTag(CBMGoodsType)});
}

// Looks up the stocktake for the chosen warehouse and date and ends in one of three states: none
// found (only 盘点 enabled), found and open (盘盈盘亏 and 保存数据 enabled), or found and posted (all three
// disabled).
void TFrmStorePandian::QueryClick()
{
    const int store = CMBStore->currentId();
    if (store <= 0) {
        showHint(stocktext::NoWarehouse);
        CMBStore->setFocus();
        return;
    }
    // A value still in the cell editor must reach the data set first, or the test for pending
    // updates below would miss it.
    DBGrid1->commitEdit();
    // The question comes up only while saving is possible. Answering no goes on with the query
    // without saving; answering yes goes on only if the save succeeds, so a refused save leaves
    // the lines on screen. The save does not reread, because the listing is about to be replaced.
    if (ADOQuery1->isActive() && (!ADOQuery1->isEmpty() || ADOQuery1->hasPendingUpdates()) && BtnSave->isEnabled()
        && askQuestion(counttext::StocktakeSaveQuestion) && !save(false))
        return;
    stocktake::Found found;
    // If the lookup fails, pdid_, posted_ and the buttons keep the values that belong to the lines
    // still shown.
    if (!guarded(this, QStringLiteral("BtnQueryClick"), [&] { found = stocktake::find(Connection::main(), store, PDdate->date()); }))
        return;
    pdid_ = found.PDID;
    posted_ = found.posted();
    if (!found.exists()) {
        // nothing listed: 保存数据 has nothing to save until a stocktake is taken or found
        BtnPandian->setEnabled(true);
        BtnPanEdit->setEnabled(false);
        BtnSave->setEnabled(false);
        ADOQuery1->close();
        showHint(counttext::NoStocktake);
        return;
    }
    BtnPandian->setEnabled(false);
    BtnPanEdit->setEnabled(!posted_);
    BtnSave->setEnabled(!posted_);
    // Without a listing there is nothing to save, so a failed read closes the query and takes 保存数据
    // away again.
    if (!refresh()) {
        ADOQuery1->close();
        BtnSave->setEnabled(false);
    }
}

// Reapplies to newly read lines what depends on the form's state: whether they may be edited, and
// whether only changed ones are shown.
void TFrmStorePandian::afterRefresh()
{
    countsheet::prepare(*ADOQuery1);
    // a posted stocktake is read-only
    ADOQuery1->setEditable(!posted_);
    stocktake::showChangedOnly(*ADOQuery1, CBUpdate->isChecked());
}

// Recomputes the money of every row in the changed block when the block covers the counted
// quantity or the price. A change that touches neither column is ignored, so an update of Moneys
// alone does not start another round.
void TFrmStorePandian::linesChanged(const QModelIndex& from, const QModelIndex& to)
{
    const int counted = ADOQuery1->fieldIndex(QStringLiteral("SRNumber"));
    const int price = ADOQuery1->fieldIndex(QStringLiteral("AvePrice"));
    for (int c : {counted, price}) {
        if (c < from.column() || c > to.column()) continue;
        for (int r = from.row(); r <= to.row(); ++r) countsheet::recalcMoney(*ADOQuery1, r);
        // One pass over the rows is enough even when the block covers both columns, as after a
        // whole row is replaced.
        return;
    }
}

// Takes the stocktake for the warehouse and date now in the boxes, which may have changed since
// the query that enabled the button.
void TFrmStorePandian::PandianClick()
{
    const int store = CMBStore->currentId();
    if (store <= 0) {
        showHint(stocktext::NoWarehouse);
        CMBStore->setFocus();
        return;
    }
    bool created = false;
    // A refusal is shown inside the guarded step and yields false; a failure of the step yields no
    // value and value_or makes it false too. Either way the form stays as it was.
    if (!guarded(this, QStringLiteral("BtnPandianClick"), [&] {
            const Result<bool> taken = stocktake::take(Workstation::program(), store, PDdate->date());
            if (!taken) return showStep(taken.refusal());
            created = *taken;
            return true;
        }).value_or(false))
        return;
    if (created) showHint(counttext::StocktakeTaken);
    // Runs even when nothing new was created, since the stocktake then has to be found and listed
    // all the same. 保存数据 is disabled whenever 盘点 is enabled, so no save question comes up here.
    QueryClick();
}

void TFrmStorePandian::PanEditClick()
{
    // Posting needs a stocktake that was found and is still open.
    if (pdid_ <= 0 || posted_) return;
    DBGrid1->commitEdit();
    // Two kinds of failure are kept apart: an empty optional means the step itself failed, a false
    // StepResult means the posting was refused with a message to show.
    const std::optional<StepResult> r = guarded(this, QStringLiteral("BtnPanEditClick"), [&] {
        return stocktake::post(Workstation::program(), *ADOQuery1, pdid_).refusal();
    });
    if (!r) return;
    if (!*r) {
        closedElsewhere(*r);
        showStep(*r);
        return;
    }
    // Set before refresh(), because afterRefresh reads it to make the reread lines read-only.
    posted_ = true;
    BtnPanEdit->setEnabled(false);
    BtnSave->setEnabled(false);
    showHint(counttext::Posted);
    // The posting stands even if the reread fails; closing the query keeps the lines from before
    // the posting off the screen.
    if (!refresh()) ADOQuery1->close();
}

// Another workstation posted the stocktake: it is read-only here too from now on.
void TFrmStorePandian::closedElsewhere(const StepResult& refusal)
{
    // The refusal is recognised by its message text, so the step must return exactly this
    // constant. Any other refusal leaves the stocktake open for another try.
    if (refusal.message() != counttext::AlreadyPosted) return;
    posted_ = true;
    BtnPanEdit->setEnabled(false);
    BtnSave->setEnabled(false);
    ADOQuery1->setEditable(false);
}

bool TFrmStorePandian::SaveClick() { return save(true); }

// Writes the edited lines and returns true only when they were written. With reread the lines are
// read again afterwards; QueryClick passes false because it loads a new listing itself.
bool TFrmStorePandian::save(bool reread)
{
    if (!entriesTaken()) return false;   // a counted quantity that is none is named, never kept as before
    DBGrid1->commitEdit();
    const std::optional<StepResult> r =
        guarded(this, QStringLiteral("BtnSaveClick"), [&] { return stocktake::saveLines(Workstation::program(), *ADOQuery1, pdid_); });
    if (!r) return false;
    if (!*r) {
        closedElsewhere(*r);
        showStep(*r);
        return false;
    }
    showHint(counttext::Saved);
    // A failed reread does not turn the save into a failure: the lines are written, so the query
    // is closed and the result stays true.
    if (reread && ADOQuery1->isActive() && !guarded(this, QStringLiteral("BtnSaveClick"), [&] { ADOQuery1->refresh(); }))
        ADOQuery1->close();
    return true;
}

void TFrmStorePandian::HistoryClick() { ShowFormModal(new TFrmPandianlist, this); }
