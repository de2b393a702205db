/*
 * Keeps the asset register, with a tree of classes on the left and assets in the grid. listing_,
 * listedClass_ and filter_ describe what the grid shows; listClass, findAssets and listAll set
 * them and call refresh, which takes its query from listQuery, so a later reread repeats the same
 * listing. Changes to assets end in reread, changes to classes in loadClasses. Moving assets takes
 * two commands: pickForMove notes the ids in moveIds_, and moveHere sends them to the class that
 * is selected by then.
 */
#include "FrmFixedList.h"

#include "AssetSteps.h"
#include "DataModule.h"
#include "FrmFixListEdit.h"
#include "FrmFixListMuluEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "bases/PathTree.h"
#include "bases/RowsImportDialog.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

namespace {
const QString kInfo = QStringLiteral("信息提示");
} // namespace

TFrmFixedList::TFrmFixedList(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFixedList"));
    setCaption(QStringLiteral("资产档案"));
    setGridKey(QStringLiteral("DBGrid1_Fixed"));
    setExportTitle(QStringLiteral("资产信息表"));

    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDelete = addCommand(QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnQuery = new QAction(QStringLiteral("查询"), this);
    BtnQuery->setObjectName(QStringLiteral("BtnQuery"));
    // insertAction puts the command in front of BtnExport, where addCommand gives no say over the
    // position.
    ToolBar1->insertAction(BtnExport, BtnQuery);

    // the search panel, hidden until "查询" shows it
    QGridLayout* s = searchLayout();
    SelfCode = kit::named(new QLineEdit, QStringLiteral("SelfCode"));
    GoodsName = kit::named(new QLineEdit, QStringLiteral("GoodsName"));
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    // The box accepts typed text, and findAssets takes a blank one as no condition on the
    // department.
    DepartID->setEditable(true);
    Model = kit::named(new QLineEdit, QStringLiteral("Model"));
    FixFlag = kit::named(new QComboBox, QStringLiteral("FixFlag"));
    // The order of these entries is part of the logic: findAssets and listAll cast the index
    // straight to AssetQueries::AssetState. An entry added or moved here needs the same change in
    // that enum.
    FixFlag->addItems({QStringLiteral("全部"), QStringLiteral("正常"), QStringLiteral("已减少")});
    kit::addField(s, 0, 0, QStringLiteral("资产编号"), SelfCode);
    kit::addField(s, 0, 2, QStringLiteral("资产名称"), GoodsName);
    kit::addField(s, 0, 4, QStringLiteral("部门"), DepartID);
    kit::addField(s, 1, 0, QStringLiteral("资产型号"), Model);
    kit::addField(s, 1, 2, QStringLiteral("状态"), FixFlag);
    BtnFind = kit::button(QStringLiteral("BtnFind"), QStringLiteral("查询信息"), RzPanelShow);
    BtnFindAll = kit::button(QStringLiteral("BtnFindAll"), QStringLiteral("查询全部"), RzPanelShow);
    s->addWidget(BtnFind, 1, 4);
    s->addWidget(BtnFindAll, 1, 5);
    RzPanelShow->hide();

    TreeViewBM = kit::named(new TPathTree, QStringLiteral("TreeViewBM"));
    TreeViewBM->setAccessibleName(QStringLiteral("资产目录"));
    // With this policy the widget emits customContextMenuRequested instead of handling the right
    // click itself; the popup connected below depends on it.
    TreeViewBM->setContextMenuPolicy(Qt::CustomContextMenu);
    setLeftPanel(TreeViewBM, 22);

    // Lets pickForMove collect several assets at once.
    DBGrid1->setMultiSelect(true);
    const std::pair<const char*, const char*> columns[] = {
        {"DepartName", "部门"},        {"FixCode", "资产编号"},       {"Biaohao", "国标编号"},     {"FixName", "资产名称"},
        {"FixModel", "型号"},          {"FixUnit", "单位"},           {"Canshu", "详细参数"},      {"FixCome", "资产来源"},
        {"Cangjia", "厂家"},           {"OutDate", "出厂日期"},       {"BuyDate", "购买日期"},     {"BaoyangDate", "保养日期"},
        {"NextXunjianDate", "下次巡检"}, {"Baocundifang", "存放地点"}, {"ShiyongType", "使用情况"}, {"AddType", "增加方式"},
        {"ZheOldType", "折旧方式"},    {"CanzhiMoney", "预计残值"},   {"CanzhiLV", "残值率(%)"},   {"SumMoneys", "总金额"},
        {"YiZheMoneys", "已折金额"},   {"SyuMoneys", "净值"},         {"SumMonth", "总月份"},      {"YiMonth", "已折月份"},
        {"ZheLv", "折旧率(%)"},        {"MonthDepMoneys", "月折旧额"}, {"WorkValue", "总工作量"},   {"YiWorkValue", "已用量"},
        {"WorkMonthValue", "工作量值"}, {"Note", "备注"},              {"InputManName", "操作员"},  {"InputDate", "增加日期"}};
    // The titles are Chinese text in plain char literals and need fromUtf8; fromLatin1 would
    // garble them. The field names are pure ASCII.
    for (const auto& [field, title] : columns) DBGrid1->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), 80);

    auto item = [](QMenu* m, const QString& name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    PopupTree = new QMenu(this);
    PopupTree->setObjectName(QStringLiteral("PopupTree"));
    MnAddRoot = item(PopupTree, QStringLiteral("MnAddRoot"), QStringLiteral("新增根目录(&N)"));
    MnAddChild = item(PopupTree, QStringLiteral("MnAddChild"), QStringLiteral("新建子目录"));
    MnRenameClass = item(PopupTree, QStringLiteral("MnRenameClass"), QStringLiteral("修改(&X)"));
    MnDeleteClass = item(PopupTree, QStringLiteral("MnDeleteClass"), QStringLiteral("删除(&D)"));
    PopupTree->addSeparator();
    MnMoveHere = item(PopupTree, QStringLiteral("MnMoveHere"), QStringLiteral("更换目录(&S)"));
    MnImport = item(PopupTree, QStringLiteral("MnImport"), QStringLiteral("导入数据(&E)"));
    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    MnAddAsset = item(PopupGrid, QStringLiteral("MnAddAsset"), QStringLiteral("新增资产"));
    MnEditAsset = item(PopupGrid, QStringLiteral("MnEditAsset"), QStringLiteral("修改资产"));
    MnDeleteAsset = item(PopupGrid, QStringLiteral("MnDeleteAsset"), QStringLiteral("删除资产"));
    PopupGrid->addSeparator();
    MnPickForMove = item(PopupGrid, QStringLiteral("MnPickForMove"), QStringLiteral("更换目录"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on the grid. It serves the double click on an empty grid, where there is no row to report.
    DBGrid1->viewport()->installEventFilter(this);

    // Evaluated each time the menu opens, because the selection may have changed. MnAddRoot is
    // left out on purpose: a root class needs no selected class, so it can be added even to an
    // empty tree.
    connect(PopupTree, &QMenu::aboutToShow, this, [this] {
        const bool cls = TreeViewBM->currentId() > 0;
        for (QAction* a : {MnAddChild, MnRenameClass, MnDeleteClass, MnMoveHere, MnImport}) a->setEnabled(cls);
    });
    connect(TreeViewBM, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupTree->popup(TreeViewBM->viewport()->mapToGlobal(at)); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupGrid->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // Needed beside currentItemChanged: clicking the class that is already current does not change
    // the current item, yet it has to bring the class back after a search has replaced the
    // listing.
    connect(TreeViewBM, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) {
        if (i) listClass(TPathTree::idOf(i));
    });
    // Covers moves with the keyboard and from code. The item is null when the tree loses its
    // current item, for instance when it is emptied, and the listing is then left alone.
    connect(TreeViewBM, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        if (i) listClass(TPathTree::idOf(i));
    });
    connect(MnAddRoot, &QAction::triggered, this, [this] { addClass(true); });
    connect(MnAddChild, &QAction::triggered, this, [this] { addClass(false); });
    connect(MnRenameClass, &QAction::triggered, this, &TFrmFixedList::renameClass);
    connect(MnDeleteClass, &QAction::triggered, this, &TFrmFixedList::deleteClass);
    connect(MnMoveHere, &QAction::triggered, this, &TFrmFixedList::moveHere);
    connect(MnImport, &QAction::triggered, this, &TFrmFixedList::importAssets);
    connect(MnAddAsset, &QAction::triggered, this, &TFrmFixedList::addAsset);
    connect(MnEditAsset, &QAction::triggered, this, &TFrmFixedList::editAsset);
    connect(MnDeleteAsset, &QAction::triggered, this, &TFrmFixedList::deleteAsset);
    connect(MnPickForMove, &QAction::triggered, this, &TFrmFixedList::pickForMove);
    connect(BtnImport, &QAction::triggered, this, &TFrmFixedList::importAssets);
    connect(BtnAdd, &QAction::triggered, this, &TFrmFixedList::addAsset);
    connect(BtnEdit, &QAction::triggered, this, &TFrmFixedList::editAsset);
    connect(BtnDelete, &QAction::triggered, this, &TFrmFixedList::deleteAsset);
    connect(BtnQuery, &QAction::triggered, this, &TFrmFixedList::toggleSearchPanel);
    connect(BtnFind, &QPushButton::clicked, this, &TFrmFixedList::findAssets);
    connect(BtnFindAll, &QPushButton::clicked, this, &TFrmFixedList::listAll);
}

// loadClasses has a guard of its own, so trouble with the tree does not keep the department box
// from being filled.
void TFrmFixedList::formShow()
{
    loadClasses();
    guarded(this, QStringLiteral("FormShow"), [&] { FillComboByKind(DepartID, ComboKind::Departments); });
}

void TFrmFixedList::loadClasses()
{
    guarded(this, QStringLiteral("loadClasses"), [&] { TreeViewBM->load(TreeStore(AssetSteps::classTable())); });
}

ListQuery TFrmFixedList::listQuery()
{
    switch (listing_) {
    case Listing::Class: return AssetQueries::registerClass(OperatorScopes(), listedClass_);
    case Listing::Search: return AssetQueries::registerSearch(OperatorScopes(), filter_);
    case Listing::None: break;
    }
    // Used for Listing::None, before a class or search has been chosen. listClass refuses ids of 0
    // or less, so -1 cannot collide with a chosen class.
    return AssetQueries::registerClass(OperatorScopes(), -1);
}

// An id of 0 or less is ignored and the current listing stays; otherwise the class is remembered
// before refresh, because listQuery reads it from the members.
void TFrmFixedList::listClass(int classId)
{
    if (classId <= 0) return;
    listing_ = Listing::Class;
    listedClass_ = classId;
    refresh();
}

bool TFrmFixedList::findAssets()
{
    const bool department = !DepartID->currentText().trimmed().isEmpty();
    // The state box does not count as a condition. Choosing 已减少 with the other four boxes blank
    // still brings the message; listAll is the way to list by state alone.
    if (SelfCode->text().trimmed().isEmpty() && GoodsName->text().trimmed().isEmpty() && Model->text().trimmed().isEmpty()
        && !department) {
        ShowMessage(QStringLiteral("至少输入一个条件后才能查询!"), kInfo, MsgIcon::Information, MsgButtons::Ok, this);
        return false;
    }
    // Starting from an empty filter drops the all flag that an earlier listAll may have set.
    filter_ = {};
    filter_.code = SelfCode->text();
    filter_.name = GoodsName->text();
    filter_.model = Model->text();
    // A blank box gives -1 without asking the combo, since an editable combo can keep its current
    // entry after the text has been deleted.
    filter_.department = department ? GetComboObjectId(DepartID) : -1;
    filter_.state = AssetQueries::AssetState(FixFlag->currentIndex());
    listing_ = Listing::Search;
    return refresh();
}

// Ignores the text boxes and the department but still applies the state: with 已减少 chosen, index 2
// becomes AssetState(2).
void TFrmFixedList::listAll()
{
    filter_ = {};
    filter_.all = true;
    filter_.state = AssetQueries::AssetState(FixFlag->currentIndex());
    listing_ = Listing::Search;
    refresh();
}

void TFrmFixedList::toggleSearchPanel()
{
    // isHidden tells whether the panel itself was hidden, whatever the state of the form around
    // it, so the toggle follows the last hide or show.
    const bool show = RzPanelShow->isHidden();
    RzPanelShow->setVisible(show);
    BtnQuery->setText(show ? QStringLiteral("全屏") : QStringLiteral("查询"));
    if (show) SelfCode->setFocus();
}

// Returns 0 when there is no open list, no row or no current row; editAsset and deleteAsset stop
// on that value.
int TFrmFixedList::currentAsset() const
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return 0;
    return ADOQuery1->asInteger(QStringLiteral("FixID"));
}

// Does nothing while no listing is open, as there is nothing to repeat. A fixId above 0 moves the
// cursor back to that asset, because refresh reads the rows anew; after a failed refresh the
// cursor is not moved.
void TFrmFixedList::reread(int fixId)
{
    if (!ADOQuery1->isActive()) return;
    if (!refresh()) return;
    if (fixId > 0) ADOQuery1->locate(QStringLiteral("FixID"), fixId);
}

void TFrmFixedList::addAsset()
{
    const int cls = TreeViewBM->currentId();
    if (cls <= 0) {
        // a new asset goes into the chosen class: without one there is nowhere to put it
        ShowMessage(QStringLiteral("请先选择资产类别！"), kInfo, MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    // Id 0 with no dataset asks for a new asset; editAsset passes the id and the list's dataset
    // instead. The list is reread whatever way the editor was closed.
    ShowAssetEditor(cls, 0, nullptr, this);
    reread();
}

// Needs a class selected in the tree as well as a current row, even when the rows come from a
// search. Without either it returns silently.
void TFrmFixedList::editAsset()
{
    const int cls = TreeViewBM->currentId();
    const int id = currentAsset();
    if (cls <= 0 || id <= 0) return;
    ShowAssetEditor(cls, id, ADOQuery1, this);
    reread(id);
}

void TFrmFixedList::rowDoubleClicked(int)
{
    if (ADOQuery1->isActive() && !ADOQuery1->isEmpty()) editAsset();
    else addAsset();
}

// Steps in only while the grid has no rows, and returns true so that the grid does not handle the
// double click as well. With rows the event goes on as usual and arrives in rowDoubleClicked.
bool TFrmFixedList::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick
        && (!ADOQuery1->isActive() || ADOQuery1->isEmpty())) {
        addAsset();
        return true;
    }
    return TListFormBase::eventFilter(watched, e);
}

void TFrmFixedList::deleteAsset()
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    const int id = currentAsset();
    if (id <= 0) return;
    if (ShowQuestionBox(QStringLiteral("数据删除后不能恢复,是否确定删除?"), this) != MsgResult::Yes) return;
    // showStep gives false for a refused deletion, and value_or turns a step without a value into
    // false too. Only a confirmed deletion goes on to the lines below.
    if (!guardedStep(this, QStringLiteral("deleteAsset"), QStringLiteral("删除失败!"),
                     [&] { return showStep(AssetSteps::deleteAsset(id, Workstation::program())); })
             .value_or(false))
        return;
    // The asset may be waiting for moveHere from an earlier pickForMove; its id must leave the
    // list, or the move would include an asset that is gone.
    moveIds_.removeAll(id);
    showHint(QStringLiteral("删除成功!"));
    reread();
}

// First half of a move. Each call replaces the earlier pick; nothing is written to the database
// until moveHere.
void TFrmFixedList::pickForMove()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const QList<int> rows = DBGrid1->selectedRows();
    moveIds_.clear();
    moveText_.clear();
    QString message;
    // With one selected row or none, the other branch is taken, and that works on the current row
    // instead of the selection.
    moveMulti_ = rows.size() > 1;
    if (moveMulti_) {
        // Selected rows with the codes A1 and A2 make moveText_ "A1,A2,"; moveHere shows the same
        // text in its question.
        for (int row : rows) {
            moveIds_ << ADOQuery1->value(row, QStringLiteral("FixID")).toInt();
            moveText_ += ADOQuery1->value(row, QStringLiteral("FixCode")).toString().trimmed() + QLatin1Char(',');
        }
        message = QStringLiteral("已选资产为: ") + moveText_ + QStringLiteral(" 请选择对应资产目录");
    } else {
        moveIds_ << currentAsset();
        moveText_ = ADOQuery1->asString(QStringLiteral("FixCode"));
        message = QStringLiteral("已选资产为: ") + moveText_ + ADOQuery1->asString(QStringLiteral("FixName"))
            + QStringLiteral(" 请选择对应资产目录");
    }
    ShowMessage(message, kInfo, MsgIcon::Information, MsgButtons::Ok, this);
}

// Second half of a move. Selecting the target class in the tree lists that class in the grid, so
// the picked rows are usually no longer shown; this is why ids were noted and not row numbers.
void TFrmFixedList::moveHere()
{
    if (moveIds_.isEmpty()) {
        ShowMessage(QStringLiteral("请先选择需要更换的资产!"), kInfo, MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    const int cls = TreeViewBM->currentId();
    if (cls <= 0) return;
    const QString className = TreeViewBM->currentItem()->text(0);
    if (ShowMessage(QStringLiteral("是否将资产: ") + moveText_ + QStringLiteral(" 移到") + className + QStringLiteral("目录下吗?"),
                    QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    const QString success = moveMulti_ ? QStringLiteral("资产目录移动成功") : QStringLiteral("资产目录移动成功！");
    const QString failure = moveMulti_ ? QStringLiteral("资产目录移动失败!") : QStringLiteral("资产目录移动失败！");
    bool moved = false;
    // A refused move shows the failure text inside the step, while guardedStep is given the same
    // text for an exception. moved stays false both ways.
    guardedStep(formClassName(), QStringLiteral("moveAssets"), failure, QStringLiteral("错误"), [&] {
        moved = AssetSteps::moveAssets(moveIds_, cls, Workstation::program()).ok();
        if (!moved) ShowMessage(failure, QStringLiteral("错误"), MsgIcon::Error, MsgButtons::Ok, this);
    });
    // The pick is dropped only after a successful move, so after a failure the operator can try
    // again without choosing the assets anew.
    if (moved) {
        moveIds_.clear();
        moveText_.clear();
        ShowMessage(success, QStringLiteral("提示"), MsgIcon::Information, MsgButtons::Ok, this);
    }
    reread();
}

// A child class needs a selected parent; a top class does not, and is passed on with -1 as its
// parent.
void TFrmFixedList::addClass(bool top)
{
    const int parent = TreeViewBM->currentId();
    if (!top && parent <= 0) return;
    if (ShowAssetClassEditor(0, top ? -1 : parent, this)) loadClasses();
}

void TFrmFixedList::renameClass()
{
    const int id = TreeViewBM->currentId();
    if (id <= 0) return;
    // The first argument is 1 here and 0 in addClass, and the second changes its meaning with it:
    // the class itself for a rename, the parent for a new class.
    if (ShowAssetClassEditor(1, id, this)) loadClasses();
}

void TFrmFixedList::deleteClass()
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    const int id = TreeViewBM->currentId();
    if (id <= 0) return;
    if (ShowQuestionBox(QStringLiteral("数据删除后不能恢复,是否确定删除?"), this) != MsgResult::Yes) return;
    if (!guardedStep(this, QStringLiteral("deleteClass"), QStringLiteral("删除失败!"),
                     [&] { return showStep(AssetSteps::removeClass(id, Workstation::program())); })
             .value_or(false))
        return;
    showHint(QStringLiteral("删除成功!"));
    // If the grid shows the deleted class, its listing is closed and forgotten, so that no reread
    // asks for it again; a search or another class stays. updateCount is called by hand because no
    // refresh follows. This comes before loadClasses, since reloading the tree can change the
    // current item and open a new listing that must not be closed.
    if (listing_ == Listing::Class && listedClass_ == id) {
        listing_ = Listing::None;
        ADOQuery1->close();
        updateCount();
    }
    loadClasses();
}

void TFrmFixedList::importAssets()
{
    const int cls = TreeViewBM->currentId();
    if (cls <= 0) {
        ShowMessage(QStringLiteral("请先选择资产目录!"), kInfo, MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    ItemsImportSetup setup;
    setup.objectName = QStringLiteral("FrmFixedListInPut");
    setup.caption = QStringLiteral("资产导入");
    setup.settingsSection = QStringLiteral("FixedListImport");
    setup.unit = QStringLiteral("个资产");
    setup.fields = {{QStringLiteral("FixCode"), QStringLiteral("资产编号"), true},
                    {QStringLiteral("FixName"), QStringLiteral("资产名称"), true},
                    {QStringLiteral("FixModel"), QStringLiteral("资产型号")},
                    {QStringLiteral("FixUnit"), QStringLiteral("单位")},
                    {QStringLiteral("Canshu"), QStringLiteral("详细参数")},
                    {QStringLiteral("DepartName"), QStringLiteral("所属部门"), true},
                    {QStringLiteral("Biaohao"), QStringLiteral("国标编号")},
                    {QStringLiteral("Cangjia"), QStringLiteral("生产厂家")},
                    {QStringLiteral("Baocundifang"), QStringLiteral("存放位置")},
                    {QStringLiteral("BuyDate"), QStringLiteral("购买日期")},
                    {QStringLiteral("SumMoneys"), QStringLiteral("资产金额")},
                    {QStringLiteral("SumMonth"), QStringLiteral("总折月份")},
                    {QStringLiteral("Note"), QStringLiteral("备注")}};
    const QString clsName = TreeViewBM->currentItem() ? TreeViewBM->currentItem()->text(0).trimmed() : QString();
    // The class id and name are captured by value, so the import goes to the class that was
    // selected when the command started, whatever happens to the tree meanwhile.
    setup.import = [cls, clsName](const QVector<SheetItemRow>& rows) {
        QVector<std::pair<int, QMap<QString, QString>>> in;
        in.reserve(rows.size());
        // The sheet's own row number travels with the values, as the position in rows need not be
        // the same.
        for (const SheetItemRow& r : rows) in.push_back({r.sheetRow, r.values});
        const auto done = AssetSteps::importAssets(cls, clsName, in, Workstation::program());
        // a class deleted meanwhile: nothing imported, and the result says why
        return done ? *done : std::pair<int, QStringList>{0, {done.message()}};
    };
    if (ShowRowsImport(setup, this)) reread();
}
