/*
 * Manages the goods catalogue: a folder tree on the left, a goods grid, and menus and buttons for
 * both. What the grid shows is decided by listing_ together with listedFolder_ or the search
 * boxes; methods set that state first and then call refresh, for which listQuery builds the
 * matching select. After goods are edited, moved, imported or deleted, reread runs the same
 * listing again, while folder changes reload the tree. Moving goods takes two commands: one
 * remembers the picked goods in moveCodes_ and moveText_, the other sends them to the folder then
 * selected.
 */
#include "FrmGoodsInfo.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmGoodsEdit.h"
#include "FrmGoodsInfoInPut.h"
#include "FrmGoodsListMuluEdit.h"
#include "GoodsSteps.h"
#include "Guarded.h"
#include "LoginState.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

namespace {
const QString kInfo = QStringLiteral("信息提示");
const QString kNoFolder = QStringLiteral("请先选择商品目录!");
} // namespace

TFrmGoodsInfo::TFrmGoodsInfo(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmGoodsInfo"));
    setCaption(QStringLiteral("商品资料"));
    setLogName(QStringLiteral("商品基础资料"));
    setGridKey(QStringLiteral("DBGrid1_SP"));
    setExportTitle(QStringLiteral("商品信息表"));

    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDelete = addCommand(QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnQuery = new QAction(QStringLiteral("查询"), this);
    BtnQuery->setObjectName(QStringLiteral("BtnQuery"));
    ToolBar1->insertAction(BtnExport, BtnQuery);

    // the search panel, hidden until "查询" shows it
    QGridLayout* s = searchLayout();
    EDSelfCode = kit::named(new QLineEdit, QStringLiteral("EDSelfCode"));
    EDGoodsName = kit::named(new QLineEdit, QStringLiteral("EDGoodsName"));
    EDChucangCode = kit::named(new QLineEdit, QStringLiteral("EDChucangCode"));
    EDModel = kit::named(new QLineEdit, QStringLiteral("EDModel"));
    kit::addField(s, 0, 0, QStringLiteral("商品编号"), EDSelfCode);
    kit::addField(s, 0, 2, QStringLiteral("商品名称"), EDGoodsName);
    kit::addField(s, 0, 4, QStringLiteral("出厂编码"), EDChucangCode);
    kit::addField(s, 0, 6, QStringLiteral("商品型号"), EDModel);
    BtnFind = kit::button(QStringLiteral("BtnFind"), QStringLiteral("查询信息"), RzPanelShow);
    BtnFindAll = kit::button(QStringLiteral("BtnFindAll"), QStringLiteral("查询全部"), RzPanelShow);
    s->addWidget(BtnFind, 0, 8);
    s->addWidget(BtnFindAll, 0, 9);
    RzPanelShow->hide();

    TreeView1 = kit::named(new TPathTree, QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("商品目录"));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    setLeftPanel(TreeView1, 22);

    DBGrid1->setMultiSelect(true);
    DBGrid1->addColumn(QStringLiteral("SelfCode"), QStringLiteral("商品编号"), 90);
    DBGrid1->addColumn(QStringLiteral("ChucangCode"), QStringLiteral("出厂编码"), 90);
    DBGrid1->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 120);
    DBGrid1->addColumn(QStringLiteral("Model"), QStringLiteral("型号"), 90);
    DBGrid1->addColumn(QStringLiteral("Style"), QStringLiteral("规格"), 70);
    DBGrid1->addColumn(QStringLiteral("Unit"), QStringLiteral("单位"), 45);
    DBGrid1->addColumn(QStringLiteral("BuyPrice"), QStringLiteral("采购价"), 70);
    DBGrid1->addColumn(QStringLiteral("SalePrice"), QStringLiteral("销售价"), 70);
    DBGrid1->addColumn(QStringLiteral("Changjia"), QStringLiteral("品牌"), 70);
    DBGrid1->addColumn(QStringLiteral("GoodsNameMin"), QStringLiteral("系列"), 80);
    DBGrid1->addColumn(QStringLiteral("MaxNumber"), QStringLiteral("最大库存"), 70);
    DBGrid1->addColumn(QStringLiteral("MinNumber"), QStringLiteral("最小库存"), 70);
    DBGrid1->addColumn(QStringLiteral("Note"), QStringLiteral("备注"), 160);

    PopupTree = new QMenu(this);
    PopupTree->setObjectName(QStringLiteral("PopupTree"));
    auto item = [](QMenu* m, const QString& name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    MnAddRoot = item(PopupTree, QStringLiteral("MnAddRoot"), QStringLiteral("新增根目录(&N)"));
    MnAddChild = item(PopupTree, QStringLiteral("MnAddChild"), QStringLiteral("新建子目录"));
    MnRenameFolder = item(PopupTree, QStringLiteral("MnRenameFolder"), QStringLiteral("修改(&X)"));
    MnDeleteFolder = item(PopupTree, QStringLiteral("MnDeleteFolder"), QStringLiteral("删除(&D)"));
    PopupTree->addSeparator();
    MnMoveHere = item(PopupTree, QStringLiteral("MnMoveHere"), QStringLiteral("更换目录(&S)"));
    MnImportGoods = item(PopupTree, QStringLiteral("MnImportGoods"), QStringLiteral("导入商品(&E)"));
    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    MnAddGoods = item(PopupGrid, QStringLiteral("MnAddGoods"), QStringLiteral("新增商品"));
    MnEditGoods = item(PopupGrid, QStringLiteral("MnEditGoods"), QStringLiteral("修改商品"));
    MnDeleteGoods = item(PopupGrid, QStringLiteral("MnDeleteGoods"), QStringLiteral("删除商品"));
    MnDeleteSelected = item(PopupGrid, QStringLiteral("MnDeleteSelected"), QStringLiteral("批量删除"));
    PopupGrid->addSeparator();
    MnPickForMove = item(PopupGrid, QStringLiteral("MnPickForMove"), QStringLiteral("更换目录"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // a double click on an empty list adds a goods
    DBGrid1->viewport()->installEventFilter(this);

    // the folder commands need a folder
    connect(PopupTree, &QMenu::aboutToShow, this, [this] {
        // Looked up each time the menu opens. MnAddRoot is not in the list and stays usable, since
        // a first folder must be possible in an empty tree.
        const bool folder = TreeView1->currentId() > 0;
        for (QAction* a : {MnAddChild, MnRenameFolder, MnDeleteFolder, MnMoveHere, MnImportGoods}) a->setEnabled(folder);
    });
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupTree->popup(TreeView1->viewport()->mapToGlobal(at)); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupGrid->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // Needed beside the signal below: clicking the folder that is already current changes no
    // current item, yet after a search or "查询全部" that click must bring the folder's goods back.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) {
        if (i) listFolder(TPathTree::idOf(i));
    });
    // Covers the keyboard and changes made by code. A mouse click on another folder raises both
    // signals, and listFolder drops the second once the first has opened the list. The item is
    // null when the tree loses its current item, for instance on clearing.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        if (i) listFolder(TPathTree::idOf(i));
    });

    connect(MnAddRoot, &QAction::triggered, this, [this] { addFolder(true); });
    connect(MnAddChild, &QAction::triggered, this, [this] { addFolder(false); });
    connect(MnRenameFolder, &QAction::triggered, this, &TFrmGoodsInfo::renameFolder);
    connect(MnDeleteFolder, &QAction::triggered, this, &TFrmGoodsInfo::deleteFolder);
    connect(MnMoveHere, &QAction::triggered, this, &TFrmGoodsInfo::moveGoodsHere);
    connect(MnImportGoods, &QAction::triggered, this, &TFrmGoodsInfo::importGoods);
    connect(MnAddGoods, &QAction::triggered, this, &TFrmGoodsInfo::addGoods);
    connect(MnEditGoods, &QAction::triggered, this, &TFrmGoodsInfo::editGoods);
    connect(MnDeleteGoods, &QAction::triggered, this, [this] { deleteGoods(false); });
    connect(MnDeleteSelected, &QAction::triggered, this, [this] { deleteGoods(true); });
    connect(MnPickForMove, &QAction::triggered, this, &TFrmGoodsInfo::pickGoodsForMove);
    connect(BtnImport, &QAction::triggered, this, &TFrmGoodsInfo::importGoods);
    connect(BtnAdd, &QAction::triggered, this, &TFrmGoodsInfo::addGoods);
    connect(BtnEdit, &QAction::triggered, this, &TFrmGoodsInfo::editGoods);
    connect(BtnDelete, &QAction::triggered, this, [this] { deleteGoods(false); });
    connect(BtnQuery, &QAction::triggered, this, &TFrmGoodsInfo::toggleSearchPanel);
    connect(BtnFind, &QPushButton::clicked, this, &TFrmGoodsInfo::findGoods);
    connect(BtnFindAll, &QPushButton::clicked, this, &TFrmGoodsInfo::listAll);
}

void TFrmGoodsInfo::formShow()
{
    // Set before the folders load, because loading can make a folder current and so fill the grid
    // at once.
    if (DM_data) setDisplayDecimals(DM_data->MoneyDecimals);
    loadFolders();
}

void TFrmGoodsInfo::loadFolders()
{
    guarded(this, QStringLiteral("loadFolders"), [&] { TreeView1->load(TreeStore(GoodsSteps::folderTable())); });
}

ListQuery TFrmGoodsInfo::listQuery()
{
    // no data scope applies in this window
    switch (listing_) {
    case Listing::Folder: {
        // g.* also brings in GoodsCode and the full Memos, neither of which is a grid column; the
        // other methods need GoodsCode to identify a row. The cast gives the grid a note cut to
        // 500 characters, so a memo of 800 shows its first 500.
        ListQuery q(QStringLiteral("select g.*, g.Memos::varchar(500) as Note from GoodsInfoList g where 1 = 1"));
        return q.equals(QStringLiteral("g.MuluID"), listedFolder_).orderBy(QStringLiteral("g.SelfCode"));
    }
    case Listing::All:
        return ListQuery(QStringLiteral("select g.*, g.Memos::varchar(500) as Note from GoodsInfoList g where 1 = 1"))
            .orderBy(QStringLiteral("g.SelfCode"));
    case Listing::Search: {
        ListQuery q(QStringLiteral("select g.*, g.Memos::varchar(500) as Note from GoodsInfoList g where 1 = 1"));
        // The boxes are read again whenever the query is built, so text changed since the search
        // counts at the next reread.
        q.contains(QStringLiteral("g.SelfCode"), EDSelfCode->text())
            .contains(QStringLiteral("g.GoodsName"), EDGoodsName->text())
            .contains(QStringLiteral("g.ChucangCode"), EDChucangCode->text())
            .contains(QStringLiteral("g.Model"), EDModel->text());
        return q.orderBy(QStringLiteral("g.SelfCode"));
    }
    case Listing::None: break;
    }
    // For Listing::None a condition that is never true yields no rows but still the full set of
    // columns, so the query stays valid.
    return ListQuery(QStringLiteral("select g.*, g.Memos::varchar(500) as Note from GoodsInfoList g where 1 = 0"));
}

void TFrmGoodsInfo::listFolder(int muluId)
{
    if (muluId <= 0) return;
    // Stops the double call from one mouse click, and a repeated click from querying again. With
    // folder 7 listed, a click on 7 returns here; after "查询全部" listing_ is All, so the same click
    // lists folder 7 again. If the query is not active, it is run in either case.
    if (listing_ == Listing::Folder && listedFolder_ == muluId && ADOQuery1->isActive()) return;
    listing_ = Listing::Folder;
    listedFolder_ = muluId;
    refresh();
}

void TFrmGoodsInfo::listAll()
{
    // listedFolder_ keeps its old value, which counts for nothing while listing_ is not Folder.
    listing_ = Listing::All;
    refresh();
}

bool TFrmGoodsInfo::findGoods()
{
    bool any = false;
    // Spaces alone do not count as a condition. Returning before listing_ is set leaves the
    // current list and its later rereads as they were.
    for (QLineEdit* e : {EDSelfCode, EDGoodsName, EDChucangCode, EDModel}) any = any || !e->text().trimmed().isEmpty();
    if (!any) {
        ShowMessage(QStringLiteral("至少输入一个条件后才能查询!"), kInfo, MsgIcon::Information, MsgButtons::Ok, this);
        return false;
    }
    listing_ = Listing::Search;
    return refresh();
}

void TFrmGoodsInfo::toggleSearchPanel()
{
    // isHidden reports the panel's own state, so the toggle works even while the form itself is
    // not visible, when isVisible would be false regardless.
    const bool show = RzPanelShow->isHidden();
    RzPanelShow->setVisible(show);
    BtnQuery->setText(show ? QStringLiteral("全屏") : QStringLiteral("查询"));
    if (show) EDSelfCode->setFocus();
}

int TFrmGoodsInfo::currentGoods() const
{
    // 0 stands for no goods: no open list, an empty one or no current row. editGoods and
    // deleteGoods test for a value above 0 before they use it.
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return 0;
    return ADOQuery1->asInteger(QStringLiteral("GoodsCode"));
}

// Runs the present listing again after a change. Without an open list there is nothing to run, and
// after a failed refresh no row is looked for. A code above 0 asks for the cursor to go back to
// that goods.
void TFrmGoodsInfo::reread(int goodsCode)
{
    if (!ADOQuery1->isActive()) return;
    if (!refresh()) return;
    if (goodsCode > 0) ADOQuery1->locate(QStringLiteral("GoodsCode"), goodsCode);
}

void TFrmGoodsInfo::addGoods()
{
    const int folder = TreeView1->currentId();
    if (folder <= 0) {
        ShowMessage(kNoFolder, kInfo, MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    // Code 0 means a new goods. The result is not looked at: several goods may have been saved
    // through "保存|新增" before the editor closed, and a reread after a cancel just repeats the
    // query.
    ShowGoodsEditor(folder, 0, nullptr, this);
    reread();
}

void TFrmGoodsInfo::editGoods()
{
    const int code = currentGoods();
    if (code <= 0) return;
    // The folder passed is the one selected in the tree, which after a search may differ from the
    // goods' own; it matters for new records added with "保存|新增". No list is passed, so the editor
    // gets none to step through.
    ShowGoodsEditor(TreeView1->currentId(), code, nullptr, this);
    reread(code);
}

void TFrmGoodsInfo::rowDoubleClicked(int row)
{
    Q_UNUSED(row);
    if (ADOQuery1->isActive() && !ADOQuery1->isEmpty()) editGoods();
    else addGoods();
}

bool TFrmGoodsInfo::eventFilter(QObject* watched, QEvent* e)
{
    // With an empty list there is no row to report the double click, so it is caught on the
    // viewport and consumed. Once there are rows the event passes on and is left to
    // rowDoubleClicked, so the two paths do not overlap.
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick
        && (!ADOQuery1->isActive() || ADOQuery1->isEmpty())) {
        addGoods();
        return true;
    }
    return TListFormBase::eventFilter(watched, e);
}

void TFrmGoodsInfo::deleteGoods(bool selectedRows)
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    QList<int> codes;
    if (selectedRows) {
        for (int row : DBGrid1->selectedRows()) codes << ADOQuery1->value(row, QStringLiteral("GoodsCode")).toInt();
    }
    // A batch delete with no row selected falls back to the current goods, just like the single
    // delete. Three selected rows give three codes, which go to one delete step together.
    if (codes.isEmpty() && currentGoods() > 0) codes << currentGoods();
    if (codes.isEmpty()) return;
    if (ShowQuestionBox(QStringLiteral("数据删除后不能恢复,是否确定删除?"), this) != MsgResult::Yes) return;
    if (!guardedStep(this, QStringLiteral("deleteGoods"), QStringLiteral("删除失败!"),
                     [&] { return showStep(GoodsSteps::deleteGoods(codes, Workstation::program())); })
             .value_or(false))
        return;
    // The remembered goods may be among those just deleted, so the whole pick is dropped and must
    // be made again before a move.
    moveCodes_.clear();
    moveText_.clear();
    showHint(QStringLiteral("删除成功!"));
    reread();
}

void TFrmGoodsInfo::pickGoodsForMove()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const QList<int> rows = DBGrid1->selectedRows();
    moveCodes_.clear();
    moveText_.clear();
    QString message;
    // Two or more selected rows are read from the selection; otherwise the current row is used.
    // Numbers SP1 and SP2 give the text "SP1,SP2," with its closing comma, which moveGoodsHere
    // shows again in its question.
    if (rows.size() > 1) {
        for (int row : rows) {
            moveCodes_ << ADOQuery1->value(row, QStringLiteral("GoodsCode")).toInt();
            moveText_ += ADOQuery1->value(row, QStringLiteral("SelfCode")).toString().trimmed() + QLatin1Char(',');
        }
        message = QStringLiteral("已选商品为: ") + moveText_ + QStringLiteral(" 请选择对应商品目录");
    } else {
        moveCodes_ << currentGoods();
        const QString code = ADOQuery1->asString(QStringLiteral("SelfCode"));
        moveText_ = code + QLatin1Char(',');
        message = QStringLiteral("已选商品为: ") + code + QLatin1Char(' ') + ADOQuery1->asString(QStringLiteral("GoodsName"))
            + QStringLiteral(" 请选择对应商品目录");
    }
    ShowMessage(message, kInfo, MsgIcon::Information, MsgButtons::Ok, this);
}

void TFrmGoodsInfo::moveGoodsHere()
{
    // The target is the folder selected now, not the one selected at the time of picking.
    const int folder = TreeView1->currentId();
    if (folder <= 0) return;
    if (moveCodes_.isEmpty()) {
        ShowMessage(QStringLiteral("请先选择需要更换的商品!"), kInfo, MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    // moving goods changes the goods records
    if (!HasRight(Right::ModifyBaseData)) {
        showHint(QStringLiteral("没有修改基础资料权限！"));
        return;
    }
    const QString folderName = TreeView1->currentItem()->text(0);
    if (ShowMessage(QStringLiteral("是否将商品: ") + moveText_ + QStringLiteral(" 移到") + folderName + QStringLiteral("目录下吗?"),
                    QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    const bool several = moveCodes_.size() > 1;
    const QString success = several ? QStringLiteral("商品目录移动成功") : QStringLiteral("商品目录移动成功！");
    const QString failure = several ? QStringLiteral("商品目录移动失败!") : QStringLiteral("商品目录移动失败！");
    // Declared outside the callback so the outcome is known afterwards. It stays false both when
    // the step refuses, which shows the failure text here, and when an error cuts the callback
    // short.
    bool moved = false;
    guardedStep(formClassName(), QStringLiteral("moveGoods"), failure, QStringLiteral("错误"), [&] {
        moved = GoodsSteps::moveGoods(moveCodes_, folder, Workstation::program()).ok();
        if (!moved) ShowMessage(failure, QStringLiteral("错误"), MsgIcon::Error, MsgButtons::Ok, this);
    });
    // The pick is dropped only after success, so a failed move can be tried again, on another
    // folder too, without picking anew.
    if (moved) {
        moveCodes_.clear();
        moveText_.clear();
        ShowMessage(success, QStringLiteral("提示"), MsgIcon::Information, MsgButtons::Ok, this);
    }
    reread();
}

void TFrmGoodsInfo::addFolder(bool top)
{
    const int parent = TreeView1->currentId();
    if (!top && parent <= 0) return;
    // -1 asks for a top folder whatever is selected; otherwise the current folder becomes the
    // parent. The tree reloads only if the editor reports a save.
    if (ShowGoodsFolderEditor(0, top ? -1 : parent, this)) loadFolders();
}

void TFrmGoodsInfo::renameFolder()
{
    const int id = TreeView1->currentId();
    if (id <= 0) return;
    if (ShowGoodsFolderEditor(1, id, this)) loadFolders();
}

void TFrmGoodsInfo::deleteFolder()
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    const int id = TreeView1->currentId();
    if (id <= 0) return;
    if (ShowQuestionBox(QStringLiteral("数据删除后不能恢复,是否确定删除?"), this) != MsgResult::Yes) return;
    if (!guardedStep(this, QStringLiteral("deleteFolder"), QStringLiteral("删除失败!"),
                     [&] { return showStep(GoodsSteps::deleteFolder(id, Workstation::program())); })
             .value_or(false))
        return;
    showHint(QStringLiteral("删除成功!"));
    // If the grid shows the deleted folder, its list is closed and the listing becomes None, so no
    // goods of a folder that is gone stay on screen and a later reread does nothing. Deleting a
    // folder that is not listed leaves this state alone.
    if (listing_ == Listing::Folder && listedFolder_ == id) {
        listing_ = Listing::None;
        ADOQuery1->close();
        updateCount();
    }
    loadFolders();
}

void TFrmGoodsInfo::importGoods()
{
    const int folder = TreeView1->currentId();
    if (folder <= 0) {
        ShowMessage(kNoFolder, kInfo, MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    // The folder's name goes along with its id, without surrounding spaces, or empty if the tree
    // has no current item.
    ShowGoodsImport(folder, this, TreeView1->currentItem() ? TreeView1->currentItem()->text(0).trimmed() : QString());
    reread();
}
