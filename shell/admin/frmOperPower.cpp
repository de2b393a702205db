/*
 * Edits one operator's rights as two trees, granted on the left and denied on the right. editor_
 * holds both sides in memory; choosing an operator loads it, the move buttons change it, and
 * showTrees draws the views from it. Moves reach the database only through SaveClick. Paste,
 * remove all and delete operator act on the database at once after a question, and then load the
 * trees again, which drops moves not yet saved.
 */
#include "admin/frmOperPower.h"

#include "Common.h"
#include "Guarded.h"
#include "InputText.h"
#include "admin/RightsSteps.h"
#include "bases/PathTree.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {
const QString kOperPowerUnit = QStringLiteral("UntOperPower");
}

TfrmOperPower::TfrmOperPower(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("TfrmOperPower"));
    setCaption(QStringLiteral("操作员权限设置"));
    setLogName(QStringLiteral("权限设置"));

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid, 1);

    DblkOper = kit::named(new QListWidget, QStringLiteral("DblkOper"));
    DblkOper->setMinimumWidth(170);
    DblkOper->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* operLabel = new QLabel(QStringLiteral("操作员"));
    operLabel->setBuddy(DblkOper);
    DblkOper->setAccessibleName(QStringLiteral("操作员"));
    grid->addWidget(operLabel, 0, 0);
    grid->addWidget(DblkOper, 1, 0);

    LeftTree = kit::named(new TPathTree, QStringLiteral("LeftTree"));
    RightTree = kit::named(new TPathTree, QStringLiteral("RightTree"));
    for (TPathTree* t : {LeftTree, RightTree}) {
        t->setMinimumWidth(220);
        t->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    auto* leftLabel = new QLabel(QStringLiteral("可用权限"));
    leftLabel->setBuddy(LeftTree);
    LeftTree->setAccessibleName(QStringLiteral("可用权限"));
    auto* rightLabel = new QLabel(QStringLiteral("禁止权限"));
    rightLabel->setBuddy(RightTree);
    RightTree->setAccessibleName(QStringLiteral("禁止权限"));
    grid->addWidget(leftLabel, 0, 1);
    grid->addWidget(LeftTree, 1, 1);
    grid->addWidget(rightLabel, 0, 3);
    grid->addWidget(RightTree, 1, 3);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    // The arrows follow the layout: ">" moves a right from the granted tree to the denied one, so
    // it takes the right away, and "<" gives it back.
    IncludeBtn = kit::button(QStringLiteral("IncludeBtn"), QStringLiteral(">"));
    IncAllBtn = kit::button(QStringLiteral("IncAllBtn"), QStringLiteral(">>"));
    ExcludeBtn = kit::button(QStringLiteral("ExcludeBtn"), QStringLiteral("<"));
    ExAllBtn = kit::button(QStringLiteral("ExAllBtn"), QStringLiteral("<<"));
    const std::pair<QPushButton*, QString> tips[] = {{IncludeBtn, QStringLiteral("禁止所选权限")},
                                                     {IncAllBtn, QStringLiteral("禁止全部权限")},
                                                     {ExcludeBtn, QStringLiteral("授予所选权限")},
                                                     {ExAllBtn, QStringLiteral("授予全部权限")}};
    // This loop also puts the buttons into the layout, so the order of the table is their order
    // from top to bottom.
    for (const auto& [b, tip] : tips) {
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFixedWidth(48);
        moves->addWidget(b);
    }
    moves->addStretch();
    grid->addLayout(moves, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* bottom = new QHBoxLayout;
    auto* hint = kit::named(new QLabel(QStringLiteral("提示：人员列表右键菜单有复制和粘贴权限")), QStringLiteral("LabelHint"));
    bottom->addWidget(hint);
    bottom->addStretch();
    btnApply = kit::button(QStringLiteral("btnApply"), QStringLiteral("保存"));
    btnClose = kit::button(QStringLiteral("btnClose"), QStringLiteral("关闭"));
    bottom->addWidget(btnApply);
    bottom->addWidget(btnClose);
    root->addLayout(bottom);

    PopupOper = new QMenu(this);
    PopupOper->setObjectName(QStringLiteral("PopupOper"));
    CopyRights = kit::named(PopupOper->addAction(QStringLiteral("复制权限")), QStringLiteral("CopyRights"));
    PasteRights = kit::named(PopupOper->addAction(QStringLiteral("粘贴权限")), QStringLiteral("PasteRights"));
    PopupOper->addSeparator();
    RemoveAllRights = kit::named(PopupOper->addAction(QStringLiteral("删除所有权限")), QStringLiteral("RemoveAllRights"));
    DeleteOperator = kit::named(PopupOper->addAction(QStringLiteral("删除操作员")), QStringLiteral("DeleteOperator"));
    // Stays off until CopyClick has remembered an operator.
    PasteRights->setEnabled(false);

    // Both trees get the same three commands, each menu bound to its own side, so a command acts
    // on the tree that was clicked.
    QMenu* leftMenu = treeMenu(Side::Granted, QStringLiteral("Left"));
    QMenu* rightMenu = treeMenu(Side::Denied, QStringLiteral("Right"));
    connect(LeftTree, &QWidget::customContextMenuRequested, this,
            [this, leftMenu](const QPoint& p) { leftMenu->popup(LeftTree->viewport()->mapToGlobal(p)); });
    connect(RightTree, &QWidget::customContextMenuRequested, this,
            [this, rightMenu](const QPoint& p) { rightMenu->popup(RightTree->viewport()->mapToGlobal(p)); });
    connect(DblkOper, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupOper->popup(DblkOper->viewport()->mapToGlobal(p)); });

    // Covers changes made by the user; LoadOperators blocks this signal and calls OperatorChanged
    // itself.
    connect(DblkOper, &QListWidget::currentRowChanged, this, [this] { OperatorChanged(); });
    // Choosing a node in a tree does the same as the arrow button that leads away from that tree.
    connect(LeftTree, &TPathTree::nodeChosen, this, [this] { MoveSelected(Side::Granted); });
    connect(RightTree, &TPathTree::nodeChosen, this, [this] { MoveSelected(Side::Denied); });
    connect(IncludeBtn, &QPushButton::clicked, this, [this] { MoveSelected(Side::Granted); });
    connect(IncAllBtn, &QPushButton::clicked, this, [this] { MoveAll(Side::Granted); });
    connect(ExcludeBtn, &QPushButton::clicked, this, [this] { MoveSelected(Side::Denied); });
    connect(ExAllBtn, &QPushButton::clicked, this, [this] { MoveAll(Side::Denied); });
    connect(btnApply, &QPushButton::clicked, this, &TfrmOperPower::SaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(CopyRights, &QAction::triggered, this, &TfrmOperPower::CopyClick);
    connect(PasteRights, &QAction::triggered, this, &TfrmOperPower::PasteClick);
    connect(RemoveAllRights, &QAction::triggered, this, &TfrmOperPower::RemoveAllClick);
    connect(DeleteOperator, &QAction::triggered, this, &TfrmOperPower::DeleteOperatorClick);

    resize(820, 560);
    updateButtons();
    // Comes last because it fills the list, both trees and the button states, and so needs all the
    // widgets to exist.
    LoadOperators();
}

TfrmOperPower::~TfrmOperPower() = default;

// Builds one tree's menu. The side is captured by value in each connection, and the prefix keeps
// the object names of the two menus apart, such as LeftFind and RightFind.
QMenu* TfrmOperPower::treeMenu(Side side, const QString& prefix)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Popup") + prefix);
    QAction* expand = kit::named(menu->addAction(QStringLiteral("展开")), prefix + QStringLiteral("Expand"));
    QAction* collapse = kit::named(menu->addAction(QStringLiteral("收缩")), prefix + QStringLiteral("Collapse"));
    QAction* find = kit::named(menu->addAction(QStringLiteral("查找")), prefix + QStringLiteral("Find"));
    connect(expand, &QAction::triggered, this, [this, side] { ExpandAll(side); });
    connect(collapse, &QAction::triggered, this, [this, side] { CollapseAll(side); });
    connect(find, &QAction::triggered, this, [this, side] { FindRight(side); });
    return menu;
}

void TfrmOperPower::formShow() { RightTree->setFocus(); }

// Gives the code kept with the row, not the text shown; it is empty when no row is current, and
// callers take that as "no operator".
QString TfrmOperPower::currentOperator() const
{
    const QListWidgetItem* item = DblkOper->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Fills the list and chooses the operator with the given code, or the first one when the code is
// empty or not found. After a failed read the list is empty, and so are the trees.
void TfrmOperPower::LoadOperators(const QString& choose)
{
    QVector<RightsSteps::OperatorEntry> ops;
    guarded(kOperPowerUnit, QStringLiteral("FormCreate"), QStringLiteral("读取操作员列表出错"), [&] { ops = RightsSteps::Operators(); });
    {
        // Clearing and filling would otherwise fire currentRowChanged and load rights for rows
        // that are only passing. The block ends with this scope, and the single load follows.
        const QSignalBlocker block(DblkOper);
        DblkOper->clear();
        for (const RightsSteps::OperatorEntry& o : ops) {
            auto* item = new QListWidgetItem(o.text(), DblkOper);
            item->setData(Qt::UserRole, o.code);
        }
        // Row 0 is the fallback and is replaced only by a match; codes are compared without regard
        // to case.
        int row = 0;
        for (int i = 0; i < ops.size(); ++i)
            if (!choose.isEmpty() && ops[i].code.compare(choose, Qt::CaseInsensitive) == 0) row = i;
        if (!ops.isEmpty()) DblkOper->setCurrentRow(row);
    }
    // Called by hand because the signal was blocked, and also for an empty list, so that the trees
    // are emptied.
    OperatorChanged();
}

void TfrmOperPower::OperatorChanged()
{
    // Emptied first, so that with no operator chosen the rights of the former one can't remain in
    // the editor.
    editor_.clear();
    const QString code = currentOperator();
    if (!code.isEmpty())
        guarded(kOperPowerUnit, QStringLiteral("DblkOperChange"), QStringLiteral("读取操作员权限出错"),
                [&] { RightsSteps::LoadTrees(editor_, code); }, [&] { editor_.clear(); });
    // Clearing the views here makes fillTree find no open nodes, so the new operator's trees don't
    // take over what was expanded for the former one.
    LeftTree->clear();
    RightTree->clear();
    showTrees();
}

// Rebuilds a view from its forest and keeps the nodes open that were open before; without this
// each single move would fold up the tree the user is working in.
void TfrmOperPower::fillTree(TPathTree* view, const RightsForest& forest)
{
    QSet<int> open;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        if ((*it)->isExpanded()) open.insert(TPathTree::idOf(*it));
    QVector<TreeStore::Node> nodes;
    // The nodes are passed on in preorder, each parent ahead of its children.
    const QVector<int> order = forest.preorder();
    nodes.reserve(order.size());
    for (int id : order) {
        const RightsForest::Node* n = forest.node(id);
        nodes.push_back({n->id, n->parentId, n->name, QString()});
    }
    view->setNodes(nodes);
    // An id that has left this tree since has no item and is skipped.
    for (int id : open)
        if (QTreeWidgetItem* item = view->itemOf(id)) item->setExpanded(true);
}

// Draws both sides from editor_. A selectId other than 0 is then selected in the target tree; 0
// selects nothing.
void TfrmOperPower::showTrees(int selectId, Side target)
{
    fillTree(LeftTree, editor_.granted);
    fillTree(RightTree, editor_.denied);
    if (selectId != 0) treeOf(target)->selectId(selectId);
    updateButtons();
}

// The buttons follow the content of the trees, not the selection: a single arrow stays enabled
// with nothing selected, and MoveSelected then does nothing.
void TfrmOperPower::updateButtons()
{
    const bool granted = !editor_.granted.isEmpty();
    const bool denied = !editor_.denied.isEmpty();
    IncludeBtn->setEnabled(granted);
    IncAllBtn->setEnabled(granted);
    ExcludeBtn->setEnabled(denied);
    ExAllBtn->setEnabled(denied);
}

void TfrmOperPower::MoveSelected(Side from)
{
    const int id = treeOf(from)->currentId();
    // The id is read before the trees are rebuilt. move returns 0 when it moved nothing, and the
    // views then stay untouched.
    if (id == 0 || editor_.move(from, id) == 0) return;   // nothing selected, or gone: nothing happens
    // The moved right is selected on the side it went to, so the user sees where it landed.
    showTrees(id, RightsEditor::other(from));
}

void TfrmOperPower::MoveAll(Side from)
{
    // An empty side has nothing to move, so the views aren't rebuilt for it.
    if (editor_.tree(from).isEmpty()) return;
    editor_.moveAll(from);
    showTrees();
}

void TfrmOperPower::ExpandAll(Side side) { treeOf(side)->expandAll(); }

void TfrmOperPower::CollapseAll(Side side) { treeOf(side)->collapseAll(); }

// Searches by name among the rights and then selects the first hit that this tree holds. The hint
// appears only when the name is found nowhere; if the hits are all on the other side, nothing
// changes.
void TfrmOperPower::FindRight(Side side)
{
    if (editor_.tree(side).isEmpty()) return;
    const QString text = InputText(QStringLiteral("权限查找"), QStringLiteral("提示：请输入权限名称...")).trimmed();
    if (text.isEmpty()) return;
    QList<int> found;
    if (!guarded(kOperPowerUnit, QStringLiteral("FindRight"), QStringLiteral("权限查找出错"), [&] { found = RightsSteps::Search(text); })) return;
    if (found.isEmpty()) {
        showHint(QStringLiteral("“") + text + QStringLiteral("”无此权限！"));
        return;
    }
    // the first right found that this tree holds
    for (int id : found)
        if (treeOf(side)->selectId(id)) {
            // The focus goes to the tree, so that the keyboard goes on from the node found.
            treeOf(side)->setFocus();
            return;
        }
}

void TfrmOperPower::SaveClick()
{
    const QString code = currentOperator();
    if (!guardedStep(kOperPowerUnit, QStringLiteral("btnApplyClick"), QStringLiteral("权限保存失败！"), QStringLiteral("系统提示"),
                     [&] {
                         // Save gets the rights as loaded and as granted now, so it can work out
                         // the changes: loaded 1, 2, 3 and granted 1, 3, 4 mean that 2 was taken
                         // away and 4 added. Rights that others changed meanwhile aren't among
                         // these changes.
                         return showStep(RightsSteps::Save(code, editor_.loadedIds(), editor_.grantedIds(), Workstation::program()));
                     })
             .value_or(false))
        return;
    // the trees now show the operator's rights as stored, with what other workstations
    // changed meanwhile, and the next save counts its changes from here
    guarded(kOperPowerUnit, QStringLiteral("btnApplyClick"), QStringLiteral("读取操作员权限出错"),
            [&] { RightsSteps::LoadTrees(editor_, code); }, [&] { editor_.clear(); });
    // Unlike OperatorChanged, the views aren't cleared first, so the nodes that were open stay
    // open after a save.
    showTrees();
    showHint(QStringLiteral("权限保存成功！"));
}

void TfrmOperPower::CopyClick()
{
    if (DblkOper->count() == 0 || currentOperator().isEmpty()) return;
    // Only the operator's code is remembered, not the rights. Paste is given the two codes, so
    // moves made in the trees but not saved are not part of what is pasted.
    copied_ = currentOperator();
    PasteRights->setEnabled(true);
}

void TfrmOperPower::PasteClick()
{
    const QString code = currentOperator();
    if (copied_.isEmpty() || code.isEmpty()) return;
    if (!askQuestion(QStringLiteral("确定要把操作员“%1”的权限粘贴给操作员“%2”吗？\n“%2”原有的权限将被替换。").arg(copied_, code)))
        return;
    // Written to the database at once, with no need for "保存" afterwards. A failure or refusal
    // leaves the trees and their unsaved moves as they are.
    if (!guardedStep(kOperPowerUnit, QStringLiteral("PasteRightsClick"), QStringLiteral("粘贴权限失败！"), QStringLiteral("系统提示"),
                     [&] { return showStep(RightsSteps::Paste(copied_, code, Workstation::program())); })
             .value_or(false))
        return;
    // Reads the rights again, because editor_ still holds those from before the paste and a save
    // would start from them.
    OperatorChanged();
    showHint(QStringLiteral("粘贴权限成功！"));
}

// Takes effect in the database as soon as the question is answered with yes; the trees are then
// loaded again from what is stored.
void TfrmOperPower::RemoveAllClick()
{
    const QString code = currentOperator();
    if (code.isEmpty()) return;
    if (!askQuestion(QStringLiteral("确定要删除操作员“%1”的所有权限吗？").arg(code))) return;
    if (!guardedStep(kOperPowerUnit, QStringLiteral("RemoveAllRightsClick"), QStringLiteral("删除所有权限失败！"), QStringLiteral("系统提示"),
                     [&] { return showStep(RightsSteps::RemoveAll(code, Workstation::program())); })
             .value_or(false))
        return;
    OperatorChanged();
    showHint(QStringLiteral("删除所有权限成功！"));
}

// Deletes the current operator and then moves on to a neighbour in the list. The code is taken
// before the question and used throughout.
void TfrmOperPower::DeleteOperatorClick()
{
    const QString code = currentOperator();
    if (code.isEmpty()) return;
    if (!askQuestion(QStringLiteral("确定要删除操作员“%1”吗？\n该操作员将不能再登录系统。").arg(code))) return;
    if (!guardedStep(kOperPowerUnit, QStringLiteral("DeleteOperatorClick"), QStringLiteral("删除操作员失败！"), QStringLiteral("系统提示"),
                     [&] { return showStep(RightsSteps::DeleteOperator(code, Workstation::program())); })
             .value_or(false))
        return;
    // A deleted operator can't be the source of a paste, so the remembered code is dropped and the
    // command switched off.
    if (copied_.compare(code, Qt::CaseInsensitive) == 0) {
        copied_.clear();
        PasteRights->setEnabled(false);
    }
    // the list stays on the operator that followed the deleted one
    const int row = DblkOper->currentRow();
    // The list still holds the deleted row here. Of five rows, deleting row 2 chooses row 3, and
    // deleting the last, row 4, chooses row 3 before it. With a single row this asks for item -1,
    // which is null, and the code passed on is empty.
    const QListWidgetItem* next = DblkOper->item(row + 1 < DblkOper->count() ? row + 1 : row - 1);
    // The neighbour's code is read from its item before LoadOperators clears the list and deletes
    // the items.
    LoadOperators(next ? next->data(Qt::UserRole).toString() : QString());
    showHint(QStringLiteral("删除操作员成功！"));
}

void ShowOperatorRights()
{
    // Checked before the form is created, since its constructor already reads the operators and
    // their rights.
    if (!RightsSteps::MayAssignRights(Workstation::program())) {
        ShowSysHint(RightsSteps::kNoRight);
        return;
    }
    ShowFormModal(new TfrmOperPower);
}
