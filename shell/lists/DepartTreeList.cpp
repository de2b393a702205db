/*
 * Pairs a department tree with a list of rows and lets the operator move rows between departments.
 * A chosen node goes to showDepartment, which records the department, tells the derived form and
 * re-reads the list. A move takes two commands that share the remembered keys, names, ids and
 * batch flag: ChooseMoveClick fills them from the grid, and MoveHereClick, run later from the
 * tree's menu, asks and passes the keys to the derived form's moveRows. The tree has to be placed
 * before the menus, since the menu code connects to it.
 */
#include "DepartTreeList.h"

#include "Common.h"
#include "Routines.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "db/DbError.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

TDepartTreeListBase::TDepartTreeListBase(QWidget* parent) : TListFormBase(parent) {}

void TDepartTreeListBase::placeDepartTree(int share)
{
    TreeView1 = kit::named(new TPathTree(this), QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("部门"));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    setLeftPanel(TreeView1, share);
}

void TDepartTreeListBase::placeDepartMenus(const QString& importCaption)
{
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StatusDepart = addStatusPane(QStringLiteral("StatusDepart"));
    StatusDepart->setText(QStringLiteral("当前部门："));

    // Entries appear in the menu in the order of these calls. The menu owns each action, and the
    // object name lets it be found by name.
    const auto item = [](QMenu* m, const char* name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    TreePopup = kit::named(new QMenu(this), QStringLiteral("TreePopup"));
    NMoveHere = item(TreePopup, "NMoveHere", QStringLiteral("部门更换"));
    NTreeImport = item(TreePopup, "NTreeImport", importCaption);
    NTreeClose = item(TreePopup, "NTreeClose", QStringLiteral("退出"));
    GridPopup = kit::named(new QMenu(this), QStringLiteral("GridPopup"));
    NAdd = item(GridPopup, "NAdd", QStringLiteral("新增"));
    NEdit = item(GridPopup, "NEdit", QStringLiteral("修改"));
    NDelete = item(GridPopup, "NDelete", QStringLiteral("删除"));
    NChooseMove = item(GridPopup, "NChooseMove", QStringLiteral("更换部门"));
    NExportData = item(GridPopup, "NExportData", QStringLiteral("导出数据"));
    NGridClose = item(GridPopup, "NGridClose", QStringLiteral("退出"));

    // Qt reports the menu position of a scrolling view in viewport coordinates, so the viewport
    // does the mapping; mapping from the view itself would shift the menu by its frame and header.
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { TreePopup->popup(TreeView1->viewport()->mapToGlobal(p)); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { GridPopup->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { showDepartment(TPathTree::idOf(i)); });
    connect(TreeView1, &TPathTree::nodeChosen, this, &TDepartTreeListBase::showDepartment);
    connect(NMoveHere, &QAction::triggered, this, &TDepartTreeListBase::MoveHereClick);
    connect(NTreeImport, &QAction::triggered, this, [this] { ImportClick(); });
    connect(NTreeClose, &QAction::triggered, this, &QWidget::close);
    connect(NAdd, &QAction::triggered, this, [this] { AddClick(); });
    connect(NEdit, &QAction::triggered, this, [this] { EditClick(); });
    connect(NDelete, &QAction::triggered, this, [this] { DeleteClick(); });
    connect(NChooseMove, &QAction::triggered, this, &TDepartTreeListBase::ChooseMoveClick);
    connect(NExportData, &QAction::triggered, this, &TListFormBase::ExportClick);
    connect(NGridClose, &QAction::triggered, this, &QWidget::close);
}

// The order matters: depart_ and departmentChosen come before refresh, so the derived form can set
// up what the list reads next. When the tree has no node for the id, the status pane keeps its
// former text but the list is still refreshed.
void TDepartTreeListBase::showDepartment(int departId)
{
    if (departId <= 0) return;
    depart_ = departId;
    departmentChosen(departId);
    TreeView1->selectId(departId);
    if (QTreeWidgetItem* i = TreeView1->itemOf(departId)) StatusDepart->setText(QStringLiteral("当前部门：") + i->text(0));
    refresh();
}

void TDepartTreeListBase::ChooseMoveClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) {
        ShowMessage(QStringLiteral("请先选择需要更换部门的") + move_.noun + QStringLiteral("！"), QStringLiteral("提示"),
                    MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    // several rows chosen make a batch; otherwise the current row moves alone
    QList<int> rows = DBGrid1->selectedRows();
    // With selectedIsBatch one selected row is already a batch; without it two are needed. So a
    // single selected row is dropped in the second case and the current row, which may be another
    // one, is taken instead.
    const bool batch = move_.selectedIsBatch ? !rows.isEmpty() : rows.size() > 1;
    if (!batch) rows.clear();
    if (rows.isEmpty()) rows << ADOQuery1->currentRow();
    moveBatch_ = batch;
    moveKeys_.clear();
    moveNames_.clear();
    moveIds_.clear();
    // Keys, names and ids are filled in one pass and so share their order: entry 0 of each
    // describes the same row. The ids stay empty when no idColumn is set.
    for (int r : rows) {
        moveKeys_ << ADOQuery1->value(r, move_.keyColumn).toString().trimmed();
        moveNames_ << ADOQuery1->value(r, move_.nameColumn).toString().trimmed();
        if (!move_.idColumn.isEmpty()) moveIds_ << ADOQuery1->value(r, move_.idColumn).toInt();
    }
    const QString chosen = QStringLiteral("你选中") + move_.noun + QStringLiteral("为: ");
    QString text;
    if (batch) {
        QString keys, names;
        for (const QString& k : moveKeys_) keys += k + QLatin1Char(',');
        for (const QString& n : moveNames_) names += n + QLatin1Char(',');
        text = chosen + keys + names + QStringLiteral(" 请选择对应部门");
    } else {
        text = chosen + moveKeys_.value(0) + moveNames_.value(0) + QStringLiteral(" 请选择对应部门.");
    }
    ShowMessage(text, QStringLiteral("提示"), MsgIcon::Information, MsgButtons::Ok, this);
}

void TDepartTreeListBase::MoveHereClick()
{
    // The target is the tree's current node, not depart_, so it need not be the department being
    // listed.
    const int target = TreeView1->currentId();
    if (moveKeys_.isEmpty() || target <= 0) return;
    if (!mayMove()) return;
    QString keys, names;
    // A batch of keys A, B with names X, Y reads "A,B,X,Y,"; a single row under singleAsItIs reads
    // "AX". This affects only the question, as moveRows gets the key list itself.
    if (move_.singleAsItIs && !moveBatch_) {
        keys = moveKeys_.value(0);
        names = moveNames_.value(0);
    } else {
        for (const QString& k : moveKeys_) keys += k + QLatin1Char(',');
        for (const QString& n : moveNames_) names += n + QLatin1Char(',');
    }
    const QString departName = TreeView1->currentItem() ? TreeView1->currentItem()->text(0) : QString();
    if (ShowMessage(QStringLiteral("您确认将: ") + keys + names + QStringLiteral(" 等") + move_.noun + QStringLiteral("移到") + departName
                        + QStringLiteral("吗?"),
                    QStringLiteral("提示"), MsgIcon::Question, MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    try {
        // A refusal returns here with the remembered rows untouched, so the operator can pick
        // another department and try again. A DbError keeps them too.
        if (const StepResult moved = moveRows(moveKeys_, target, departName); !moved) {
            showStep(moved);
            return;
        }
    } catch (const DbError& e) {
        AppendErrorLog(e, formClassName(), QStringLiteral("MoveHereClick"), caption());
        RestoreCursor();
        if (move_.showTargetOnSingleFailure && moveKeys_.size() == 1) showDepartment(target);
        ShowMessage(QStringLiteral("部门更换失败!"), QStringLiteral("错误"), MsgIcon::Error, MsgButtons::Ok, this);
        return;
    }
    // Counts the rows rather than reading moveBatch_, because a batch may hold one row. After
    // success several rows are forgotten, while a single one stays remembered and can be moved on
    // without choosing it again.
    const bool several = moveKeys_.size() > 1;
    showDepartment(target);
    if (several) {
        moveKeys_.clear();
        moveNames_.clear();
        moveIds_.clear();
    }
    ShowMessage(QStringLiteral("部门更换成功"), QStringLiteral("提示"), MsgIcon::Information, MsgButtons::Ok, this);
}
