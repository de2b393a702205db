/*
 * Shows the process steps of one goods folder beside the folder tree and runs the commands on
 * them. folder_ is the centre: showFolder() sets it and then refreshes, listQuery() builds the
 * query from it, and adding, importing, pasting and clearing work on it. Copying and moving each
 * take two commands, with copySource_ and the picked_ fields holding the choice in between.
 * updateCommands() derives what is enabled from folder_, the current row and copySource_, so it
 * has to run after a change to any of them.
 */
#include "FrmMadeTypeSet.h"

#include "FolderItemsImport.h"
#include "FrmMadeTypeSetEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "ProcessStepSteps.h"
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

QAction* stepMenuItem(QMenu* m, const QString& name, const QString& caption)
{
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

TFrmMadeTypeSet::TFrmMadeTypeSet(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmMadeTypeSet"));
    setCaption(QStringLiteral("工序设置"));
    setGridKey(QStringLiteral("DBGrid1_MadeTypeSet"));
    setExportTitle(QStringLiteral("工序设置表"));
    setHintCaption(QStringLiteral("提示"));
    setDisplayDecimals(4);
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));

    DBGrid1->setMultiSelect(true);
    DBGrid1->addColumn(QStringLiteral("MadeTypeCode"), QStringLiteral("工序编号"), 80);
    DBGrid1->addColumn(QStringLiteral("MadeTypeName"), QStringLiteral("工序名称"), 120);
    DBGrid1->addColumn(QStringLiteral("MadeTypeNote"), QStringLiteral("工序描述"), 160);
    DBGrid1->addColumn(QStringLiteral("SetPrice"), QStringLiteral("工序单价"), 70);
    DBGrid1->addColumn(QStringLiteral("SetMixOf"), QStringLiteral("进度占比(%)"), 80);
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("负责部门"), 90);
    DBGrid1->addColumn(QStringLiteral("SellManName"), QStringLiteral("负责人"), 80);
    DBGrid1->addColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 200);

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    // The menu shares these actions with the command bar, so one setEnabled() in updateCommands()
    // covers both places.
    PopupGrid->addAction(BtnAdd);
    PopupGrid->addAction(BtnEdit);
    PopupGrid->addAction(BtnDel);
    PopupGrid->addSeparator();
    MnMove = stepMenuItem(PopupGrid, QStringLiteral("MnMove"), QStringLiteral("更换目录"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position arrives in viewport coordinates, so it is mapped from the
    // viewport and not from the grid itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupGrid->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // Mouse events of the cell area go to the viewport; a filter on the grid would not see the
    // double click on an empty list.
    DBGrid1->viewport()->installEventFilter(this);

    TreeViewBM = kit::named(new TPathTree, QStringLiteral("TreeViewBM"));
    TreeViewBM->setAccessibleName(QStringLiteral("商品目录"));
    TreeViewBM->setContextMenuPolicy(Qt::CustomContextMenu);
    setLeftPanel(TreeViewBM, 22);
    PopupTree = new QMenu(this);
    PopupTree->setObjectName(QStringLiteral("PopupTree"));
    MnCopy = stepMenuItem(PopupTree, QStringLiteral("MnCopy"), QStringLiteral("复制数据"));
    MnPaste = stepMenuItem(PopupTree, QStringLiteral("MnPaste"), QStringLiteral("粘贴数据"));
    MnDelFolder = stepMenuItem(PopupTree, QStringLiteral("MnDelFolder"), QStringLiteral("删除数据"));
    PopupTree->addSeparator();
    MnMoveHere = stepMenuItem(PopupTree, QStringLiteral("MnMoveHere"), QStringLiteral("更换目录(&S)"));
    MnImport = stepMenuItem(PopupTree, QStringLiteral("MnImport"), QStringLiteral("导入数据(&E)"));
    connect(TreeViewBM, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupTree->popup(TreeViewBM->viewport()->mapToGlobal(at)); });
    // Needed beside currentItemChanged, which stays silent when the folder clicked is already the
    // current one; this click then reads the list again.
    connect(TreeViewBM, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) {
        if (i) showFolder(TPathTree::idOf(i));
    });
    // Covers moves with the keyboard. The item is null when the selection is cleared, as
    // formShow() does, and folder_ then stays as it is.
    connect(TreeViewBM, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        if (i) showFolder(TPathTree::idOf(i));
    });

    connect(BtnAdd, &QAction::triggered, this, &TFrmMadeTypeSet::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmMadeTypeSet::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TFrmMadeTypeSet::DeleteClick);
    connect(MnMove, &QAction::triggered, this, &TFrmMadeTypeSet::PickForMoveClick);
    connect(MnCopy, &QAction::triggered, this, &TFrmMadeTypeSet::CopyClick);
    connect(MnPaste, &QAction::triggered, this, &TFrmMadeTypeSet::PasteClick);
    connect(MnDelFolder, &QAction::triggered, this, &TFrmMadeTypeSet::DeleteFolderClick);
    connect(MnMoveHere, &QAction::triggered, this, &TFrmMadeTypeSet::MoveHereClick);
    connect(BtnImport, &QAction::triggered, this, &TFrmMadeTypeSet::ImportClick);
    connect(MnImport, &QAction::triggered, this, &TFrmMadeTypeSet::ImportClick);
    // Edit, delete and move depend on the current row, so they follow each scroll of the data set.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmMadeTypeSet::updateCommands);
    updateCommands();
}

void TFrmMadeTypeSet::formShow()
{
    copySource_ = 0;
    // every folder: the goods-folder scope does not apply to the set-up
    guarded(this, QStringLiteral("FormShow"), [&] { TreeViewBM->load(TreeStore(TreeTable::goodsFolders())); });
    TreeViewBM->setCurrentItem(nullptr);
    // Comes after loading and clearing the tree: an item made current on the way would have gone
    // through showFolder() and set folder_.
    folder_ = 0;
    updateCommands();
}

ListQuery TFrmMadeTypeSet::listQuery() { return production::processStepsQuery(folder_); }

// Serves the tree's signals, where the tree stands on the folder already, and calls from code,
// where the tree has to be moved to it first.
void TFrmMadeTypeSet::showFolder(int folderId)
{
    folder_ = folderId;
    if (TreeViewBM->currentId() != folderId) {
        // Without the blocker, selectId() would raise currentItemChanged and enter showFolder() a
        // second time.
        const QSignalBlocker quiet(TreeViewBM);
        TreeViewBM->selectId(folderId);
    }
    refresh();
    updateCommands();
}

void TFrmMadeTypeSet::reread()
{
    // Before a folder is chosen there is no list to read again.
    if (folder_ > 0) refresh();
}

void TFrmMadeTypeSet::afterRefresh() { updateCommands(); }

void TFrmMadeTypeSet::updateCommands()
{
    const bool row = currentSetId() > 0;
    const bool folder = folder_ > 0;
    BtnAdd->setEnabled(folder);
    BtnEdit->setEnabled(row);
    BtnDel->setEnabled(row);
    MnMove->setEnabled(row);
    MnCopy->setEnabled(folder);
    // A folder is not pasted onto itself: after copying folder 12, paste is disabled on 12 and
    // enabled on 15.
    MnPaste->setEnabled(folder && copySource_ > 0 && copySource_ != folder_);
    MnDelFolder->setEnabled(folder);
    MnMoveHere->setEnabled(folder);
    BtnImport->setEnabled(folder);
    MnImport->setEnabled(folder);
}

void TFrmMadeTypeSet::ImportClick()
{
    if (folder_ <= 0) return;   // steps are imported into the folder chosen
    // Unlike adding and editing, which always read the list again, the import does so only when it
    // reports success.
    if (ShowProcessStepImport(folder_, this)) reread();
}

// Gives 0 for a closed query, an empty list or no current row, so callers need only test for a
// positive id.
int TFrmMadeTypeSet::currentSetId() const
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return 0;
    return ADOQuery1->asInteger(QStringLiteral("SetID"));
}

// Selected rows win over the current one. With 7 and 9 selected and the cursor on 4 the result is
// 7, 9; with nothing selected it is 4. multi tells whether a selection was used, not whether there
// are several ids: a single selected row sets it too.
QList<int> TFrmMadeTypeSet::chosenIds(bool* multi) const
{
    QList<int> ids;
    for (int r : DBGrid1->selectedRows()) ids << ADOQuery1->value(r, QStringLiteral("SetID")).toInt();
    if (multi) *multi = !ids.isEmpty();
    if (ids.isEmpty() && currentSetId() > 0) ids << currentSetId();
    return ids;
}

void TFrmMadeTypeSet::AddClick()
{
    // The double click on an empty list calls this directly, past the disabled action, so the
    // folder is tested again.
    if (folder_ <= 0) return;
    ShowProcessStepEdit(folder_, 0, nullptr, this);
    reread();
}

void TFrmMadeTypeSet::EditClick()
{
    const int id = currentSetId();
    if (id <= 0) return;
    ShowProcessStepEdit(folder_, id, ADOQuery1, this);
    reread();
    // Reading the list again may move the cursor and change the order, so the edited step is found
    // by its id and not by its old position.
    ADOQuery1->locate(QStringLiteral("SetID"), id);
}

void TFrmMadeTypeSet::rowDoubleClicked(int) { EditClick(); }

bool TFrmMadeTypeSet::eventFilter(QObject* watched, QEvent* e)
{
    // Only a list without rows is handled here, and the event then ends; with rows it goes on to
    // the base class.
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick
        && (!ADOQuery1->isActive() || ADOQuery1->isEmpty())) {
        AddClick();
        return true;
    }
    return TListFormBase::eventFilter(watched, e);
}

void TFrmMadeTypeSet::DeleteClick()
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    // The ids are taken before the question is asked, so the answer applies to the rows chosen at
    // that moment.
    const QList<int> ids = chosenIds();
    if (ids.isEmpty()) return;
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    guarded(this, QStringLiteral("DeleteClick"), [&] { showStep(production::removeProcessSteps(ids)); });
    reread();
}

void TFrmMadeTypeSet::CopyClick()
{
    if (folder_ <= 0) return;
    // Only the folder's id is remembered. The steps are read when pasting, so changes made to the
    // source in between come along, and the same source can be pasted into several folders.
    copySource_ = folder_;
    updateCommands();
}

void TFrmMadeTypeSet::PasteClick()
{
    if (folder_ <= 0 || copySource_ <= 0 || copySource_ == folder_) return;
    if (guarded(this, QStringLiteral("PasteClick"), [&] { production::pasteProcessSteps(copySource_, folder_); })) reread();
}

void TFrmMadeTypeSet::DeleteFolderClick()
{
    if (folder_ <= 0) return;
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    if (ShowMessage(QStringLiteral("您是否确定要删除本目录下的数据？"), QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    // Works on the whole folder, whatever rows are selected in the grid.
    guarded(this, QStringLiteral("DeleteFolderClick"), [&] { showStep(production::removeFolderSteps(folder_)); });
    reread();
}

// First half of a move: it changes no data and only keeps the ids and their names. As ids are kept
// and not rows, the pick survives a change to another folder.
void TFrmMadeTypeSet::PickForMoveClick()
{
    if (currentSetId() <= 0) return;
    bool multi = false;
    const QList<int> ids = chosenIds(&multi);
    QString names;
    for (int id : ids) {
        const int row = ADOQuery1->findRow(QStringLiteral("SetID"), id);
        if (row < 0) continue;
        // Selected steps A1 Cut and A2 Sew give "A1Cut,A2Sew,", with a comma after the last one
        // too; a current row taken without a selection gives "A1Cut".
        names += ADOQuery1->value(row, QStringLiteral("MadeTypeCode")).toString().trimmed()
            + ADOQuery1->value(row, QStringLiteral("MadeTypeName")).toString().trimmed();
        if (multi) names += QLatin1Char(',');
    }
    picked_ = ids;
    pickedNames_ = names;
    pickedMulti_ = multi;
    ShowMessage(QStringLiteral("已选类目为: ") + names + QStringLiteral(" 请选择对应商品目录"), QStringLiteral("信息提示"),
                MsgIcon::Information, MsgButtons::Ok, this);
}

void TFrmMadeTypeSet::MoveHereClick()
{
    if (picked_.isEmpty()) {
        ShowMessage(QStringLiteral("请先选择需要更换的类目!"), QStringLiteral("信息提示"), MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    // The target is the folder current in the tree, which the question below then names.
    const int target = TreeViewBM->currentId();
    if (target <= 0) return;
    QTreeWidgetItem* node = TreeViewBM->itemOf(target);
    const QString folderName = node ? node->text(0) : QString();
    if (ShowMessage(QStringLiteral("是否将类目: ") + pickedNames_ + QStringLiteral(" 移到") + folderName + QStringLiteral("目录下吗?"),
                    QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    const QString ok = pickedMulti_ ? QStringLiteral("类目目录移动成功") : QStringLiteral("类目目录移动成功！");
    const QString failed = pickedMulti_ ? QStringLiteral("类目目录移动失败!") : QStringLiteral("类目目录移动失败！");
    // Three outcomes: true clears the pick, false shows the failure below, and an empty result
    // means the step did not run through, with no further message from here.
    const std::optional<bool> moved = guardedStep(formClassName(), QStringLiteral("MoveHereClick"), failed, QStringLiteral("错误"),
                                                  [&] { return production::moveProcessSteps(picked_, target).ok(); });
    if (moved && *moved) {
        // The pick is dropped only on success, so after a refusal it can be tried again on another
        // folder. pickedMulti_ may keep its value, since the next pick sets it anew.
        picked_.clear();
        pickedNames_.clear();
        ShowMessage(ok, QStringLiteral("提示"), MsgIcon::Information, MsgButtons::Ok, this);
    } else if (moved) {
        ShowMessage(failed, QStringLiteral("错误"), MsgIcon::Error, MsgButtons::Ok, this);
    }
    reread();
}
