/*
 * Keeps two lists in step: the dictionary lists in TreeView1 and the values of the chosen one in
 * ListBox1. Showing the form runs LoadLists, and a change of the current node runs loadValues,
 * which fills the list box for that node. Each row carries its database key under Qt::UserRole,
 * ItemID for a list and ValueOrder for a value, and the edit commands find their record by these
 * keys, not by text or position. Add, edit and delete write to the database first and touch the
 * list box only after the step succeeded.
 */
#include "Frm_BJSZ.h"

#include "Common.h"
#include "Guarded.h"
#include "InputText.h"
#include "LoginState.h"
#include "admin/DictionarySteps.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The unit name passed to guarded with each handler's name, so an error names the place it came
// from.
const QString kBjszUnit = QStringLiteral("Unt_BJSZ");
} // namespace

TFrm_BJSZ::TFrm_BJSZ(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("Frm_BJSZ"));
    setCaption(QStringLiteral("数据字典"));
    setLogName(QStringLiteral("数据字典设置"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = kit::named(new QToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnAdd = ToolBar1->addAction(QStringLiteral("新增"));
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    BtnAdd->setToolTip(QStringLiteral("增加枚举值"));
    BtnEdit = ToolBar1->addAction(QStringLiteral("修改"));
    BtnEdit->setObjectName(QStringLiteral("BtnEdit"));
    BtnEdit->setToolTip(QStringLiteral("刷新当前数据"));
    BtnDelete = ToolBar1->addAction(QStringLiteral("删除"));
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    ToolBar1->addSeparator();
    BtnClose = ToolBar1->addAction(QStringLiteral("退出"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    root->addWidget(ToolBar1);

    auto* split = new QSplitter(Qt::Horizontal);
    TreeView1 = kit::named(new QTreeWidget, QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // The lists have no children, so no room is kept for expand arrows.
    TreeView1->setRootIsDecorated(false);
    TreeView1->setAccessibleName(QStringLiteral("数据字典列表"));
    ListBox1 = kit::named(new QListWidget, QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("数据内容"));
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    split->addWidget(TreeView1);
    split->addWidget(ListBox1);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);

    // The menu holds the same QAction objects as the tool bar, so one connection for each action
    // serves both places.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(BtnAdd);
    PopupMenu1->addAction(BtnEdit);
    PopupMenu1->addAction(BtnDelete);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(BtnClose);

    connect(BtnAdd, &QAction::triggered, this, &TFrm_BJSZ::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrm_BJSZ::EditClick);
    connect(BtnDelete, &QAction::triggered, this, &TFrm_BJSZ::DeleteClick);
    connect(BtnClose, &QAction::triggered, this, [this] { close(); });
    // The only link from the tree to the values: moving by mouse, by keyboard or through
    // SelectList all end in loadValues.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { loadValues(); });
    connect(ListBox1, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(p)); });
}

void TFrm_BJSZ::formShow() { LoadLists(); }

// The lists are read into a local vector before the tree is cleared, so a failed read returns
// false and leaves the tree as it was.
bool TFrm_BJSZ::LoadLists()
{
    QVector<dictionary::ListEntry> lists;
    if (!guarded(kBjszUnit, QStringLiteral("FormShow"), caption(), [&] { lists = dictionary::Lists(); })) return false;
    TreeView1->clear();
    for (const dictionary::ListEntry& l : lists) {
        auto* item = new QTreeWidgetItem(TreeView1, {l.ItemName});
        item->setData(0, Qt::UserRole, l.ItemID);
    }
    return true;
}

// Sets the current node, which in turn loads its values. An id that no node carries leaves the
// selection as it is.
void TFrm_BJSZ::SelectList(int itemId)
{
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = TreeView1->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == itemId) {
            TreeView1->setCurrentItem(item);
            return;
        }
    }
}

// The -1 lets callers tell "no node" from a stored id; they treat every negative result as nothing
// chosen.
int TFrm_BJSZ::currentList() const
{
    QTreeWidgetItem* item = TreeView1->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TFrm_BJSZ::loadValues()
{
    // Cleared before the test and the read, so with no list chosen, or after a failed read, no
    // values of the former list stay under the new one.
    ListBox1->clear();
    const int list = currentList();
    if (list < 0) return;
    guarded(kBjszUnit, QStringLiteral("TreeView1Change"), caption(), [&] {
        for (const dictionary::ValueEntry& v : dictionary::Values(list)) {
            auto* item = new QListWidgetItem(v.SBValues, ListBox1);
            item->setData(Qt::UserRole, v.ValueOrder);
        }
    });
}

// Asked at each command, since the buttons stay enabled without the right; the hint is shown here,
// so callers just return.
bool TFrm_BJSZ::allowed()
{
    if (HasRight(Right::DataDictionary)) return true;
    showHint(QStringLiteral("你没有权限进行此操作！"));
    return false;
}

void TFrm_BJSZ::AddClick()
{
    const int list = currentList();
    if (list < 0 || !allowed()) return;
    // The name of the chosen list is the title of the input box; currentList has already made sure
    // that there is a current node.
    const QString text = InputText(TreeView1->currentItem()->text(0), QStringLiteral("新增提示：请输入数据内容..."), QString());
    if (text.isEmpty()) return;
    int order = 0;
    StepResult r;
    // Two kinds of failure are kept apart: guarded returns false when the call itself broke down,
    // while a refusal by the step is carried out in r and shown below.
    if (!guarded(kBjszUnit, QStringLiteral("BtnAddClick"), caption(), [&] {
            const Result<int> added = dictionary::AddValue(Workstation::program(), list, text);
            r = added.refusal();
            order = added.valueOr(0);
        }))
        return;
    if (!r) {
        ShowMessage(r.message(), QStringLiteral("提示"), MsgIcon::Error, MsgButtons::Ok, this);
        return;
    }
    // The new value goes to the end of the box without reading the list again. It needs the order
    // number that AddValue returned, because a later edit or delete of this row finds the value by
    // it.
    auto* item = new QListWidgetItem(text.trimmed(), ListBox1);
    item->setData(Qt::UserRole, order);
    ListBox1->setCurrentItem(item);
}

void TFrm_BJSZ::EditClick()
{
    const int list = currentList();
    QListWidgetItem* item = ListBox1->currentItem();
    if (list < 0 || !item || !allowed()) return;
    const QString text = InputText(TreeView1->currentItem()->text(0), QStringLiteral("修改提示：请输入数据内容..."), item->text());
    // Typing only blanks around the old text counts as no change: with "red" stored, " red " is
    // trimmed to "red" and nothing is written.
    if (text.isEmpty() || text.trimmed() == item->text()) return;
    StepResult r;
    if (!guarded(kBjszUnit, QStringLiteral("BtnEditClick"), caption(),
                 [&] { r = dictionary::RenameValue(Workstation::program(), list, item->data(Qt::UserRole).toInt(), text); }))
        return;
    if (!r) {
        // Taken before loadValues, which clears the box and deletes the item; after that the
        // pointer must not be used, and the order number is what finds the row again.
        const int order = item->data(Qt::UserRole).toInt();
        ShowMessage(r.message(), QStringLiteral("提示"), MsgIcon::Error, MsgButtons::Ok, this);
        // the list as it stands now (another workstation may have changed it)
        loadValues();
        // If the value is no longer in the list, no row matches and none is chosen here.
        for (int i = 0; i < ListBox1->count(); ++i)
            if (ListBox1->item(i)->data(Qt::UserRole).toInt() == order) ListBox1->setCurrentRow(i);
        return;
    }
    item->setText(text.trimmed());
}

void TFrm_BJSZ::DeleteClick()
{
    const int list = currentList();
    QListWidgetItem* item = ListBox1->currentItem();
    if (list < 0 || !item || !allowed()) return;
    if (!askQuestion(QStringLiteral("确定要删除“") + item->text() + QStringLiteral("”吗？"))) return;
    StepResult r;
    if (!guarded(kBjszUnit, QStringLiteral("BtnDeleteClick"), caption(),
                 [&] { r = dictionary::RemoveValue(Workstation::program(), list, item->data(Qt::UserRole).toInt()); }))
        return;
    if (!r) {
        ShowMessage(r.message(), QStringLiteral("提示"), MsgIcon::Error, MsgButtons::Ok, this);
        // A refused delete reads the values again, so the box shows what is stored. item is
        // invalid from here on.
        loadValues();
        return;
    }
    // takeItem only takes the row out of the box and hands over ownership, so the item has to be
    // deleted here.
    delete ListBox1->takeItem(ListBox1->row(item));
}
