/*
 * Shows the check items of one kind in a grid and runs the commands on them. For quality, a folder
 * chosen in the tree goes through showFolder, which stores it in folder_, and listQuery then
 * filters by it; for safety the whole table is read when the form is shown. Commands that change
 * data hand ids or folders to the production functions and then read the list again through
 * reread. updateCommands derives the enabled state of the actions from the current row, folder_
 * and copySource_, so it has to run after any of these changes. Copying and moving take two steps,
 * with the first one's choice kept in members until the second.
 */
#include "CheckItemList.h"

#include "FolderItemsImport.h"
#include "FrmMadeMassClassEdit.h"
#include "FrmMadeSafeClassEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "TreeStore.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTreeWidgetItem>

namespace {

QAction* checkMenuItem(QMenu* m, const QString& name, const QString& caption)
{
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

// Setup is moved into setup_, so the body must read setup_ and not the parameter. The tree and its
// menus are created for quality only; their pointers stay null for safety, and methods that both
// kinds use must allow for that.
TCheckItemList::TCheckItemList(Setup setup, QWidget* parent) : TListFormBase(parent), setup_(std::move(setup))
{
    setCaption(setup_.caption);
    setGridKey(setup_.gridKey);
    setExportTitle(setup_.exportTitle);
    setHintCaption(QStringLiteral("提示"));
    setDisplayDecimals(4);
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));

    DBGrid1->setMultiSelect(true);
    DBGrid1->addColumn(QStringLiteral("TypeName"), setup_.classTitle, 120);
    DBGrid1->addColumn(QStringLiteral("MinTypeName"), setup_.subclassTitle, 120);
    if (quality()) {
        DBGrid1->addColumn(QStringLiteral("BeginValue"), QStringLiteral("指标下限"), 70);
        DBGrid1->addColumn(QStringLiteral("EndValue"), QStringLiteral("指标上限"), 70);
    }
    DBGrid1->addColumn(QStringLiteral("SuccessName"), QStringLiteral("通过标题"), 80);
    DBGrid1->addColumn(QStringLiteral("ErrorName"), QStringLiteral("未通过标题"), 80);
    DBGrid1->addColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 200);

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    // The menu holds the same actions as the commands, so enabling or disabling one in
    // updateCommands takes effect in both places.
    PopupGrid->addAction(BtnAdd);
    PopupGrid->addAction(BtnEdit);
    PopupGrid->addAction(BtnDel);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in the coordinates of its viewport, so the viewport does
    // the mapping; mapping from the grid itself would shift the menu by the header and frame.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupGrid->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // a double click on an empty list adds an item
    DBGrid1->viewport()->installEventFilter(this);

    if (quality()) {
        PopupGrid->addSeparator();
        MnMove = checkMenuItem(PopupGrid, QStringLiteral("MnMove"), QStringLiteral("更换目录"));
        TreeView1 = kit::named(new TPathTree, QStringLiteral("TreeView1"));
        TreeView1->setAccessibleName(QStringLiteral("商品目录"));
        TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
        setLeftPanel(TreeView1, 22);
        PopupTree = new QMenu(this);
        PopupTree->setObjectName(QStringLiteral("PopupTree"));
        MnCopy = checkMenuItem(PopupTree, QStringLiteral("MnCopy"), QStringLiteral("复制数据"));
        MnPaste = checkMenuItem(PopupTree, QStringLiteral("MnPaste"), QStringLiteral("粘贴数据"));
        MnDelFolder = checkMenuItem(PopupTree, QStringLiteral("MnDelFolder"), QStringLiteral("删除数据"));
        PopupTree->addSeparator();
        MnMoveHere = checkMenuItem(PopupTree, QStringLiteral("MnMoveHere"), QStringLiteral("更换目录(&S)"));
        MnImport = checkMenuItem(PopupTree, QStringLiteral("MnImport"), QStringLiteral("导入数据(&E)"));
        connect(TreeView1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupTree->popup(TreeView1->viewport()->mapToGlobal(at)); });
        // Clicking the folder that is already current changes no current item, so this signal is
        // needed to read that folder again; the next one covers moves by keyboard.
        connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) {
            if (i) showFolder(TPathTree::idOf(i));
        });
        // The item is null when the current item is cleared, as formShow does, hence the test.
        connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
            if (i) showFolder(TPathTree::idOf(i));
        });
        connect(MnMove, &QAction::triggered, this, &TCheckItemList::PickForMoveClick);
        connect(MnCopy, &QAction::triggered, this, &TCheckItemList::CopyClick);
        connect(MnPaste, &QAction::triggered, this, &TCheckItemList::PasteClick);
        connect(MnDelFolder, &QAction::triggered, this, &TCheckItemList::DeleteFolderClick);
        connect(MnMoveHere, &QAction::triggered, this, &TCheckItemList::MoveHereClick);
        connect(MnImport, &QAction::triggered, this, &TCheckItemList::ImportClick);
    }

    connect(BtnAdd, &QAction::triggered, this, &TCheckItemList::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TCheckItemList::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TCheckItemList::DeleteClick);
    connect(BtnImport, &QAction::triggered, this, &TCheckItemList::ImportClick);
    // Moving to another row can change whether there is an item to edit or delete.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TCheckItemList::updateCommands);
    updateCommands();
}

// Starts each showing without a folder to copy from. The quality grid is not read here: it waits
// until a folder is chosen.
void TCheckItemList::formShow()
{
    copySource_ = 0;
    if (quality()) {
        // every folder: the goods-folder scope does not apply to the set-up
        guarded(this, QStringLiteral("FormShow"), [&] { TreeView1->load(TreeStore(TreeTable::goodsFolders())); });
        // Loading the tree may make an item current and so set folder_ through showFolder. Both
        // are therefore cleared after the load, not before it.
        TreeView1->setCurrentItem(nullptr);
        folder_ = 0;
    } else {
        refresh();
    }
    updateCommands();
}

// The "1 = 1" gives an added condition a where clause to join. Safety items are sorted by class,
// with CheckID settling the order within a class; quality items are sorted by CheckID alone.
ListQuery TCheckItemList::listQuery()
{
    if (!quality()) return ListQuery(QStringLiteral("select a.* from MadeSafeClass a where 1 = 1")).orderBy(QStringLiteral("a.TypeName, a.CheckID"));
    ListQuery q(QStringLiteral("select a.* from MadeMassClass a where 1 = 1"));
    q.equals(QStringLiteral("a.MuluID"), folder_);
    return q.orderBy(QStringLiteral("a.CheckID"));
}

void TCheckItemList::showFolder(int folderId)
{
    // Must be set before refresh, because listQuery reads it.
    folder_ = folderId;
    if (TreeView1 && TreeView1->currentId() != folderId) {
        // When the folder comes from code rather than the tree, the tree is brought in line with
        // its signals blocked, or currentItemChanged would call showFolder again from within. The
        // blocker ends with this block, before the refresh.
        const QSignalBlocker quiet(TreeView1);
        TreeView1->selectId(folderId);
    }
    refresh();
    updateCommands();
}

// Used after a command instead of refresh, so that a quality list with no folder chosen is left
// unread.
void TCheckItemList::reread()
{
    if (quality() && folder_ <= 0) return;
    refresh();
}

void TCheckItemList::afterRefresh() { updateCommands(); }

void TCheckItemList::updateCommands()
{
    const bool row = currentCheckId() > 0;
    BtnAdd->setEnabled(!quality() || folder_ > 0);
    BtnImport->setEnabled(!quality() || folder_ > 0);
    BtnEdit->setEnabled(row);
    BtnDel->setEnabled(row);
    // Tested because the action does not exist in the safety list.
    if (MnMove) MnMove->setEnabled(row);
    // The actions below are null for safety, so this return must stay ahead of them.
    if (!quality()) return;
    const bool folder = folder_ > 0;
    MnCopy->setEnabled(folder);
    // With folder 5 copied, pasting is off while folder 5 is selected and on for folder 8.
    // PasteClick repeats the test.
    MnPaste->setEnabled(folder && copySource_ > 0 && copySource_ != folder_);
    MnDelFolder->setEnabled(folder);
    MnMoveHere->setEnabled(folder);
    MnImport->setEnabled(folder);
}

// Returns 0 when there is no current item, which callers test as "<= 0". The state of the query is
// tested first so that no field is read without a row.
int TCheckItemList::currentCheckId() const
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return 0;
    return ADOQuery1->asInteger(QStringLiteral("CheckID"));
}

QList<int> TCheckItemList::chosenIds(bool* multi) const
{
    QList<int> ids;
    const QList<int> rows = DBGrid1->selectedRows();
    for (int r : rows) ids << ADOQuery1->value(r, QStringLiteral("CheckID")).toInt();
    // Tells whether rows were selected, not whether there are several: one selected row gives
    // true, and only the fallback to the current row gives false. PickForMoveClick keeps this for
    // the choice of messages.
    if (multi) *multi = !ids.isEmpty();
    if (ids.isEmpty() && currentCheckId() > 0) ids << currentCheckId();
    return ids;
}

// Only an existing item is opened with the list to step through; a new one has no place in it yet.
bool TCheckItemList::openEditor(int checkId)
{
    if (quality()) return ShowQualityItemEdit(folder_, checkId, checkId > 0 ? ADOQuery1 : nullptr, this);
    return ShowSafetyItemEdit(checkId, checkId > 0 ? ADOQuery1 : nullptr, this);
}

void TCheckItemList::AddClick()
{
    // The disabled button is not enough here, since eventFilter calls this method directly on a
    // double click.
    if (quality() && folder_ <= 0) return;
    openEditor(0);
    reread();
}

void TCheckItemList::EditClick()
{
    // The id is kept because reading the list again loses the position; locate then returns to the
    // item first opened.
    const int id = currentCheckId();
    if (id <= 0) return;
    openEditor(id);
    reread();
    ADOQuery1->locate(QStringLiteral("CheckID"), id);
}

void TCheckItemList::ImportClick()
{
    if (quality() && folder_ <= 0) return;   // quality items are imported into the folder chosen
    if (ShowCheckItemImport(setup_.kind, folder_, this)) reread();
}

// The row number is ignored: the item opened is that of the query's current row.
void TCheckItemList::rowDoubleClicked(int) { EditClick(); }

bool TCheckItemList::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick
        && (!ADOQuery1->isActive() || ADOQuery1->isEmpty())) {
        // The event is consumed even when AddClick does nothing for want of a folder. With rows in
        // the list, the double click goes on to the base.
        AddClick();
        return true;
    }
    return TListFormBase::eventFilter(watched, e);
}

void TCheckItemList::DeleteClick()
{
    // the items are base data: deleting them takes the right to delete base data
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    // The ids are fixed before the question is asked, so the answer applies to the rows chosen at
    // that moment.
    const QList<int> ids = chosenIds();
    if (ids.isEmpty()) return;
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    guarded(this, QStringLiteral("DeleteClick"), [&] { production::removeItems(setup_.kind, ids); });
    // Read again even if the removal failed, so the grid shows what the table holds.
    reread();
}

void TCheckItemList::CopyClick()
{
    if (!quality() || folder_ <= 0) return;
    // Only the folder's id is remembered; no item is read or written until PasteClick.
    copySource_ = folder_;
    updateCommands();
}

void TCheckItemList::PasteClick()
{
    if (!quality() || folder_ <= 0 || copySource_ <= 0 || copySource_ == folder_) return;
    // copySource_ is kept afterwards, so the same folder can be pasted into further targets.
    if (guarded(this, QStringLiteral("PasteClick"), [&] { production::pasteQualityItems(copySource_, folder_); })) reread();
}

void TCheckItemList::DeleteFolderClick()
{
    if (!quality() || folder_ <= 0) return;
    if (ShowMessage(QStringLiteral("您是否确定要删除本目录下的数据？"), QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    if (guarded(this, QStringLiteral("DeleteFolderClick"), [&] { production::removeFolderItems(folder_); })) reread();
}

void TCheckItemList::PickForMoveClick()
{
    if (!quality() || currentCheckId() <= 0) return;
    bool multi = false;
    const QList<int> ids = chosenIds(&multi);
    QString names;
    // Each name is class plus subclass and a comma: "A " and "B" give "AB,". An id not found in
    // the list adds no name but is still moved.
    for (int id : ids) {
        const int row = ADOQuery1->findRow(QStringLiteral("CheckID"), id);
        if (row >= 0)
            names += ADOQuery1->value(row, QStringLiteral("TypeName")).toString().trimmed()
                + ADOQuery1->value(row, QStringLiteral("MinTypeName")).toString().trimmed() + QLatin1Char(',');
    }
    // Ids and names are stored because choosing the target folder reads the grid anew and the
    // picked rows vanish from it. A new pick replaces the earlier one entirely.
    picked_ = ids;
    pickedNames_ = names;
    pickedMulti_ = multi;
    ShowMessage(QStringLiteral("已选类目为: ") + names + QStringLiteral(" 请选择对应商品目录"), QStringLiteral("信息提示"),
                MsgIcon::Information, MsgButtons::Ok, this);
}

void TCheckItemList::MoveHereClick()
{
    if (!quality()) return;
    if (picked_.isEmpty()) {
        ShowMessage(QStringLiteral("请先选择需要更换的类目!"), QStringLiteral("信息提示"), MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    const int target = TreeView1->currentId();
    if (target <= 0) return;
    QTreeWidgetItem* node = TreeView1->itemOf(target);
    const QString folderName = node ? node->text(0) : QString();
    if (ShowMessage(QStringLiteral("是否将类目: ") + pickedNames_ + QStringLiteral(" 移到") + folderName + QStringLiteral("目录下吗?"),
                    QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    // the messages of a move of several rows and of one, as the operator knows them
    const QString ok = pickedMulti_ ? QStringLiteral("类目目录移动成功") : QStringLiteral("类目目录移动成功！");
    const QString failed = pickedMulti_ ? QStringLiteral("类目目录移动失败!") : QStringLiteral("类目目录移动失败！");
    // There are three outcomes: true for moved, false for refused, and no value when the step did
    // not complete. The last shows no message here, since guardedStep was given the failure text
    // and title.
    const std::optional<bool> moved = guardedStep(formClassName(), QStringLiteral("MoveHereClick"), failed, QStringLiteral("错误"),
                                                  [&] { return production::moveQualityItems(picked_, target).ok(); });
    if (moved && *moved) {
        // Only a successful move clears the pick; after a failure the operator can try again
        // without picking anew.
        picked_.clear();
        pickedNames_.clear();
        ShowMessage(ok, QStringLiteral("提示"), MsgIcon::Information, MsgButtons::Ok, this);
    } else if (moved) {
        ShowMessage(failed, QStringLiteral("错误"), MsgIcon::Error, MsgButtons::Ok, this);
    }
    reread();
}
