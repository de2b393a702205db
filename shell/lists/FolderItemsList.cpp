/*
 * Shows a list of items, on request beside a tree of folders, and lets the operator add, edit,
 * import, delete, copy and move them. The Setup handed in supplies the texts, the query and the
 * functions that do the work, so the code here only decides when they may run and on which ids.
 * Choosing a folder sets folder_, which listQuery passes on at the next refresh, and
 * updateCommands then enables what fits the folder and row. Copying and moving take two steps: the
 * first remembers a folder or a set of items, the second acts on the folder chosen by then.
 */
#include "lists/FolderItemsList.h"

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

QAction* folderMenuItem(QMenu* m, const QString& name, const QString& caption)
{
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

// The parameter has been moved into setup_, so the body reads setup_ and must not go back to the
// parameter. Without setup_.folders the tree, its menu and the Mn actions are not created here,
// which is why other methods test for folders before using them.
TFolderItemsList::TFolderItemsList(Setup setup, QWidget* parent) : TListFormBase(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setCaption(setup_.caption);
    setGridKey(setup_.gridKey);
    setExportTitle(setup_.exportTitle);
    setHintCaption(QStringLiteral("提示"));
    setDisplayDecimals(4);
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    DBGrid1->setMultiSelect(true);

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    // Without a word of its own the grid's menu holds the very actions of the tool bar, so
    // captions and enabled state need no copying.
    if (setup_.gridMenuWord.isEmpty()) {
        PopupGrid->addAction(BtnAdd);
        PopupGrid->addAction(BtnEdit);
        PopupGrid->addAction(BtnDel);
    } else {
        // the grid's menu names what it adds ("新增参数"), running the tool bar's commands
        for (QAction* tool : {BtnAdd, BtnEdit, BtnDel}) {
            // mid(3) drops the "Btn" of the tool's name: BtnAdd gives MnAdd, BtnDel gives MnDel.
            QAction* a = folderMenuItem(PopupGrid, QStringLiteral("Mn") + tool->objectName().mid(3), tool->text() + setup_.gridMenuWord);
            connect(a, &QAction::triggered, tool, &QAction::trigger);
            connect(tool, &QAction::enabledChanged, a, &QAction::setEnabled);
            // enabledChanged reports later changes only, so the starting state is copied by hand.
            a->setEnabled(tool->isEnabled());
        }
    }
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupGrid->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // a double click on an empty list adds an item
    DBGrid1->viewport()->installEventFilter(this);

    if (setup_.folders) {
        PopupGrid->addSeparator();
        MnMove = folderMenuItem(PopupGrid, QStringLiteral("MnMove"), QStringLiteral("更换目录"));
        Tree = kit::named(new TPathTree, setup_.treeName);
        Tree->setAccessibleName(setup_.treeTitle);
        Tree->setContextMenuPolicy(Qt::CustomContextMenu);
        setLeftPanel(Tree, 22);
        PopupTree = new QMenu(this);
        PopupTree->setObjectName(QStringLiteral("PopupTree"));
        MnCopy = folderMenuItem(PopupTree, QStringLiteral("MnCopy"), QStringLiteral("复制数据"));
        MnPaste = folderMenuItem(PopupTree, QStringLiteral("MnPaste"), QStringLiteral("粘贴数据"));
        MnDelFolder = folderMenuItem(PopupTree, QStringLiteral("MnDelFolder"), QStringLiteral("删除数据"));
        PopupTree->addSeparator();
        MnMoveHere = folderMenuItem(PopupTree, QStringLiteral("MnMoveHere"), QStringLiteral("更换目录(&S)"));
        MnImport = folderMenuItem(PopupTree, QStringLiteral("MnImport"), QStringLiteral("导入数据(&E)"));
        connect(Tree, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupTree->popup(Tree->viewport()->mapToGlobal(at)); });
        // A click on the folder that is already current raises no currentItemChanged, so this
        // connection is what reads the list again in that case.
        connect(Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) {
            if (i) showFolder(TPathTree::idOf(i));
        });
        // Covers a folder reached by the keyboard. The item is null when the tree loses its
        // current item, as formShow brings about, and no folder is shown then.
        connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
            if (i) showFolder(TPathTree::idOf(i));
        });
        connect(MnMove, &QAction::triggered, this, &TFolderItemsList::PickForMoveClick);
        connect(MnCopy, &QAction::triggered, this, &TFolderItemsList::CopyClick);
        connect(MnPaste, &QAction::triggered, this, &TFolderItemsList::PasteClick);
        connect(MnDelFolder, &QAction::triggered, this, &TFolderItemsList::DeleteFolderClick);
        connect(MnMoveHere, &QAction::triggered, this, &TFolderItemsList::MoveHereClick);
        connect(MnImport, &QAction::triggered, this, &TFolderItemsList::ImportClick);
    }

    connect(BtnImport, &QAction::triggered, this, &TFolderItemsList::ImportClick);
    connect(BtnAdd, &QAction::triggered, this, &TFolderItemsList::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFolderItemsList::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TFolderItemsList::DeleteClick);
    // Moving to another row can change whether there is an item to edit or delete.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFolderItemsList::updateCommands);
    updateCommands();
}

// With folders the list is not read here: the operator first chooses a folder. A folder copied
// during an earlier show is forgotten.
void TFolderItemsList::formShow()
{
    copySource_ = 0;
    if (setup_.folders) {
        // every folder: the goods-folder scope does not apply to the set-up
        guarded(this, QStringLiteral("FormShow"), [&] { Tree->load(TreeStore(setup_.tree)); });
        Tree->setCurrentItem(nullptr);
        // Set after the tree is loaded and its current item cleared, so a folder made current
        // during loading does not remain chosen.
        folder_ = 0;
    } else {
        refresh();
    }
    updateCommands();
}

ListQuery TFolderItemsList::listQuery() { return setup_.query(folder_); }

// folder_ is set first because refresh builds its query from it. Called from the tree's own
// signals the tree already stands on the folder, and the selection below is skipped.
void TFolderItemsList::showFolder(int folderId)
{
    folder_ = folderId;
    if (Tree && Tree->currentId() != folderId) {
        // Selecting the folder would raise currentItemChanged and enter this method a second time.
        const QSignalBlocker quiet(Tree);
        Tree->selectId(folderId);
    }
    refresh();
    updateCommands();
}

// Reads the list again after a change. A form with folders but none chosen has nothing to read,
// while a form without folders is read in every case.
void TFolderItemsList::reread()
{
    if (setup_.folders && folder_ <= 0) return;
    refresh();
}

void TFolderItemsList::afterRefresh() { updateCommands(); }

// Edit, delete and picking for a move need a current row; the other commands need a folder, or no
// folders in the set-up at all.
void TFolderItemsList::updateCommands()
{
    const bool row = currentId() > 0;
    const bool folder = !setup_.folders || folder_ > 0;
    BtnImport->setEnabled(folder);
    BtnAdd->setEnabled(folder);
    BtnEdit->setEnabled(row);
    BtnDel->setEnabled(row);
    // The actions below exist only with folders.
    if (!setup_.folders) return;
    MnMove->setEnabled(row);
    MnCopy->setEnabled(folder);
    // After copying folder 5, paste stays off while 5 is chosen and comes on when folder 7 is.
    MnPaste->setEnabled(folder && copySource_ > 0 && copySource_ != folder_);
    MnDelFolder->setEnabled(folder);
    // Enabled even with nothing picked; MoveHereClick then tells the operator to pick items first.
    MnMoveHere->setEnabled(folder);
    MnImport->setEnabled(folder);
}

// Empty without a tree, without a chosen folder, or when the tree has no node for it.
QString TFolderItemsList::folderName() const
{
    const QTreeWidgetItem* node = Tree && folder_ > 0 ? Tree->itemOf(folder_) : nullptr;
    return node ? node->text(0).trimmed() : QString();
}

// 0 stands for no row, so callers test for an id above 0.
int TFolderItemsList::currentId() const
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return 0;
    return ADOQuery1->asInteger(setup_.idField);
}

// Selected rows win over the current row, which counts only when none is selected. multi tells
// that rows were selected, not that there are several: one selected row 12 gives {12} and true,
// while only the cursor on 12 gives {12} and false.
QList<int> TFolderItemsList::chosenIds(bool* multi) const
{
    QList<int> ids;
    for (int r : DBGrid1->selectedRows()) ids << ADOQuery1->value(r, setup_.idField).toInt();
    if (multi) *multi = !ids.isEmpty();
    if (ids.isEmpty() && currentId() > 0) ids << currentId();
    return ids;
}

// Item id 0 with no data set marks a new item for setup_.edit, where EditClick passes the current
// id and the open query. The list is read again whatever the editor did.
void TFolderItemsList::AddClick()
{
    if (setup_.folders && folder_ <= 0) return;
    setup_.edit(folder_, 0, nullptr, this);
    reread();
}

// The id is kept before editing, because reading the list again replaces the rows; locate then
// looks for the same item.
void TFolderItemsList::EditClick()
{
    const int id = currentId();
    if (id <= 0) return;
    setup_.edit(folder_, id, ADOQuery1, this);
    reread();
    ADOQuery1->locate(setup_.idField, id);
}

void TFolderItemsList::ImportClick()
{
    if (setup_.folders && folder_ <= 0) return;   // items are imported into the folder chosen
    // The list is read again only when the import returns true.
    if (setup_.import(folder_, folderName(), this)) reread();
}

// The row number is not needed, as EditClick works on the current row and does nothing without
// one.
void TFolderItemsList::rowDoubleClicked(int) { EditClick(); }

bool TFolderItemsList::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick
        && (!ADOQuery1->isActive() || ADOQuery1->isEmpty())) {
        AddClick();
        // The event ends here and does not reach the grid.
        return true;
    }
    return TListFormBase::eventFilter(watched, e);
}

// Tells the operator about a missing right itself, so callers just return. They ask only when the
// set-up demands the right, separately for items and for whole folders.
bool TFolderItemsList::mayDelete()
{
    // the items are base data: deleting them takes the right to delete base data
    if (HasRight(Right::DeleteBaseData)) return true;
    showHint(QStringLiteral("没有删除基础资料权限！"));
    return false;
}

void TFolderItemsList::DeleteClick()
{
    if (setup_.itemDeleteRight && !mayDelete()) return;
    const QList<int> ids = chosenIds();
    // Checked before the question, so the operator is not asked about deleting nothing.
    if (ids.isEmpty()) return;
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    guarded(this, QStringLiteral("DeleteClick"), [&] { showStep(setup_.removeItems(ids)); });
    // Read again after a failed deletion as well, so the list shows what is stored.
    reread();
}

// Only the folder's id is remembered and no items are read here; PasteClick hands that id to
// setup_.paste.
void TFolderItemsList::CopyClick()
{
    if (!setup_.folders || folder_ <= 0) return;
    copySource_ = folder_;
    updateCommands();
}

// Repeats the conditions that enable MnPaste, so a call from elsewhere can't paste a folder into
// itself. copySource_ is kept afterwards, and the same folder can be pasted into further ones.
void TFolderItemsList::PasteClick()
{
    if (!setup_.folders || folder_ <= 0 || copySource_ <= 0 || copySource_ == folder_) return;
    // a target deleted meanwhile on another workstation is named, and nothing is copied
    if (guarded(this, QStringLiteral("PasteClick"), [&] { showStep(setup_.paste(copySource_, folder_, folderName())); })) reread();
}

// Only the list is read again; the tree is not reloaded and folder_ stays chosen.
void TFolderItemsList::DeleteFolderClick()
{
    if (!setup_.folders || folder_ <= 0) return;
    if (setup_.folderDeleteRight && !mayDelete()) return;
    if (ShowMessage(QStringLiteral("您是否确定要删除本目录下的数据？"), QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    guarded(this, QStringLiteral("DeleteFolderClick"), [&] { showStep(setup_.removeFolder(folder_)); });
    reread();
}

// First half of a move: remembers the ids and a text naming them. They are copied out of the grid
// because choosing the target folder reads the list anew and replaces its rows; MoveHereClick
// finishes the move.
void TFolderItemsList::PickForMoveClick()
{
    if (!setup_.folders || currentId() <= 0) return;
    bool multi = false;
    const QList<int> ids = chosenIds(&multi);
    QString names;
    for (int id : ids) {
        const int row = ADOQuery1->findRow(setup_.idField, id);
        // An item not found in the list is left out of the names, but its id stays in the set to
        // be moved.
        if (row < 0) continue;
        for (const QString& f : std::as_const(setup_.nameFields)) names += ADOQuery1->value(row, f).toString().trimmed();
        // The name fields of an item are joined without a gap and the comma follows each item, the
        // last too: fields "A1" and "Bolt", then "A2" and "Nut", give "A1Bolt,A2Nut,". A single
        // unselected row gets a comma only if the set-up asks for it.
        if (multi || setup_.commaAfterSingle) names += QLatin1Char(',');
    }
    picked_ = ids;
    pickedNames_ = names;
    pickedMulti_ = multi;
    ShowMessage(QStringLiteral("已选类目为: ") + names + QStringLiteral(" 请选择对应") + setup_.treeTitle, QStringLiteral("信息提示"),
                MsgIcon::Information, MsgButtons::Ok, this);
}

// Second half of a move: takes the items kept by PickForMoveClick to the tree's current folder,
// after a question.
void TFolderItemsList::MoveHereClick()
{
    if (!setup_.folders) return;
    if (picked_.isEmpty()) {
        ShowMessage(QStringLiteral("请先选择需要更换的类目!"), QStringLiteral("信息提示"), MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    const int target = Tree->currentId();
    if (target <= 0) return;
    QTreeWidgetItem* node = Tree->itemOf(target);
    const QString folderName = node ? node->text(0) : QString();
    if (ShowMessage(QStringLiteral("是否将类目: ") + pickedNames_ + QStringLiteral(" 移到") + folderName + QStringLiteral("目录下吗?"),
                    QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    // the messages of a move of several rows and of one, as the operator knows them
    const QString ok = pickedMulti_ ? QStringLiteral("类目目录移动成功") : QStringLiteral("类目目录移动成功！");
    const QString failed = pickedMulti_ ? QStringLiteral("类目目录移动失败!") : QStringLiteral("类目目录移动失败！");
    // Three results: true is a finished move, false a step that reported failure, and empty no
    // result at all. For the empty one no message is shown below, as guardedStep was given the
    // failure text and its title.
    const std::optional<bool> moved = guardedStep(formClassName(), QStringLiteral("MoveHereClick"), failed, QStringLiteral("错误"),
                                                  [&] { return setup_.move(picked_, target).ok(); });
    if (moved && *moved) {
        // The picked items are forgotten only after success, so a failed move can be tried again
        // without picking anew.
        picked_.clear();
        pickedNames_.clear();
        ShowMessage(ok, QStringLiteral("提示"), MsgIcon::Information, MsgButtons::Ok, this);
    } else if (moved) {
        ShowMessage(failed, QStringLiteral("错误"), MsgIcon::Error, MsgButtons::Ok, this);
    }
    reread();
}
