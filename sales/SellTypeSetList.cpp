/*
 * Lists the settings of one owner, a customer or a salesman, chosen in the tree on the left.
 * Selecting an owner node sets listed_ and refreshes, and listQuery() builds the query from
 * listed_. The tree's current owner and listed_ can differ, because a category or department node
 * changes the first and not the second; the commands therefore choose deliberately between them.
 * Adding, editing, deleting and pasting end in relist(), which reads the list again. Copying just
 * remembers an owner in source_.
 */
#include "SellTypeSetList.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>

using namespace sales;

namespace {

// Holds bare pointers, which is enough because columnsOf() fills them with string literals that
// live as long as the program.
struct Column {
    const char* field;
    const char* title;
    int width;
};

// The grid of each class, in order; the keys the commands need follow hidden.
QVector<Column> columnsOf(SellTypeClass cls)
{
    const Column client{"ClientName", "门店", 140}, begin{"BeginDate", "开始日期", 90}, end{"EndDate", "结束日期", 90},
        folder{"MuluName", "商品类型", 90}, notes{"Notes", "说明", 160};
    const QVector<Column> goods{{"SelfCode", "商品编号", 90}, {"ChucangCode", "出厂编码", 90}, {"GoodsName", "商品名称", 140},
                                {"Model", "型号", 80},       {"Style", "规格", 80},          {"Unit", "单位", 50}};
    // << takes a single Column as well as the whole goods vector, whose six columns are appended
    // in their order.
    QVector<Column> c;
    // Commission rates have no period columns, and sales targets name a salesman where the others
    // name customer, folder and goods. There is no default branch: a class not handled here would
    // get an empty column list.
    switch (cls) {
    case SellTypeClass::PriceList:
        c << client << begin << end << folder << goods << Column{"SetValue", "单价", 80} << notes;
        break;
    case SellTypeClass::Promotion:
        c << client << begin << end << folder << goods << Column{"SetNumber", "总数量", 80} << Column{"SetValue", "打折比例(%)", 90}
          << notes;
        break;
    case SellTypeClass::CommissionRate:
        c << client << folder << goods << Column{"SetValue", "提成比例(%)", 90} << notes;
        break;
    case SellTypeClass::SalesTarget:
        c << Column{"SellMan", "人员编号", 80} << Column{"C_name", "姓名", 90} << begin << end << Column{"SetNumber", "销售数量", 90}
          << Column{"SetValue", "销售金额", 100} << notes;
        break;
    }
    return c;
}

} // namespace

TSellTypeSetList::TSellTypeSetList(SellTypeClass cls, QWidget* parent)
    : TListFormBase(parent), cls_(cls), settings_(cls, Workstation::program())
{
    const SellTypeClassInfo& info = SellTypeInfo(cls);
    setCaption(info.caption);
    setExportTitle(info.caption + QStringLiteral("信息表"));
    setDisplayDecimals(2);

    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));

    TreeViewBM = new TPathTree(this);
    TreeViewBM->setObjectName(QStringLiteral("TreeViewBM"));
    TreeViewBM->setAccessibleName(info.salesmanOwned ? QStringLiteral("部门人员") : QStringLiteral("客户类别"));
    setLeftPanel(TreeViewBM, 24);

    DBGrid1->setObjectName(QStringLiteral("RzDBGrid1"));
    for (const Column& c : columnsOf(cls)) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    // SetID is added for all classes because edit, delete and relist find the row by it. A
    // customer-owned class with folders ends up with SetID, ClientID, GoodsCode and MuluID; a
    // salesman-owned one without folders has SetID alone.
    QStringList keys{QStringLiteral("SetID")};
    if (!info.salesmanOwned) keys << QStringLiteral("ClientID") << QStringLiteral("GoodsCode");
    if (info.folder) keys << QStringLiteral("MuluID");
    for (const QString& key : keys) DBGrid1->addColumn(key, key, 60, false);
    DBGrid1->setMultiSelect(true);
    StatusFolder = addStatusPane(QStringLiteral("StatusFolder"));
    StatusFolder->setText(QStringLiteral("当前目录："));

    TreeMenu = new QMenu(this);
    TreeMenu->setObjectName(QStringLiteral("TreeMenu"));
    N_Copy = TreeMenu->addAction(QStringLiteral("复制数据"));
    N_Copy->setObjectName(QStringLiteral("N_Copy"));
    N_Paste = TreeMenu->addAction(QStringLiteral("粘贴数据"));
    N_Paste->setObjectName(QStringLiteral("N_Paste"));
    N_Paste->setEnabled(false);
    TreeViewBM->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, as Qt does for scroll areas, so it is mapped
    // through the viewport and not through the tree itself.
    connect(TreeViewBM, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TreeMenu->popup(TreeViewBM->viewport()->mapToGlobal(at)); });

    GridMenu = new QMenu(this);
    GridMenu->setObjectName(QStringLiteral("GridMenu"));
    N_New = GridMenu->addAction(QStringLiteral("新增"));
    N_New->setObjectName(QStringLiteral("N_New"));
    N_Edit = GridMenu->addAction(QStringLiteral("修改"));
    N_Edit->setObjectName(QStringLiteral("N_Edit"));
    N_Del = GridMenu->addAction(QStringLiteral("删除"));
    N_Del->setObjectName(QStringLiteral("N_Del"));
    GridMenu->addSeparator();
    N_ExportData = GridMenu->addAction(QStringLiteral("导出数据"));
    N_ExportData->setObjectName(QStringLiteral("N_ExportData"));
    // The state is taken from the export button once, at construction.
    N_ExportData->setEnabled(BtnExport->isEnabled());
    N_Close = GridMenu->addAction(QStringLiteral("退出"));
    N_Close->setObjectName(QStringLiteral("N_Close"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GridMenu->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    for (QAction* a : {BtnAdd, N_New}) connect(a, &QAction::triggered, this, &TSellTypeSetList::AddClick);
    for (QAction* a : {BtnEdit, N_Edit}) connect(a, &QAction::triggered, this, &TSellTypeSetList::EditClick);
    for (QAction* a : {BtnDel, N_Del}) connect(a, &QAction::triggered, this, &TSellTypeSetList::DelClick);
    connect(N_ExportData, &QAction::triggered, this, &TListFormBase::ExportClick);
    connect(N_Close, &QAction::triggered, this, &QWidget::close);
    connect(N_Copy, &QAction::triggered, this, &TSellTypeSetList::CopyClick);
    connect(N_Paste, &QAction::triggered, this, &TSellTypeSetList::PasteClick);
    // The signal also passes the previous item, which is not needed. The new item is null when the
    // tree has no current item.
    connect(TreeViewBM, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { nodeSelected(TPathTree::idOf(item)); });
}

void TSellTypeSetList::formShow()
{
    // A copy does not outlast a new showing of the form: the source is emptied before the tree is
    // built.
    source_ = {};
    buildTree();
}

// Reads the owners first and touches the widget only if that worked, so after a failure the tree
// on screen and tree_ still belong together.
bool TSellTypeSetList::buildTree()
{
    if (!guarded(this, QStringLiteral("buildTree"), [&] { tree_ = settings_.ownerTree(); })) return false;
    TreeViewBM->setNodes(tree_.nodes);
    return true;
}

// Finds the tree node of an owner, or 0 when there is none. Salesmen are searched by value in
// tree_.sellMen; a customer's node id is the negated customer id, so customer 42 sits at node -42.
int TSellTypeSetList::nodeOf(const SellTypeOwner& owner) const
{
    if (!owner.isValid()) return 0;
    if (!owner.sellMan.isEmpty()) return tree_.sellMen.key(owner.sellMan, 0);
    return TreeViewBM->itemOf(-owner.clientId) ? -owner.clientId : 0;
}

SellTypeOwner TSellTypeSetList::currentOwner() const { return tree_.ownerOf(TreeViewBM->currentId()); }

void TSellTypeSetList::nodeSelected(int nodeId)
{
    QTreeWidgetItem* item = TreeViewBM->itemOf(nodeId);
    StatusFolder->setText(QStringLiteral("当前目录：") + (item ? item->text(0) : QString()));
    // a category or department node leaves the list as it was
    const SellTypeOwner owner = tree_.ownerOf(nodeId);
    if (!owner.isValid()) return;
    // Has to be set before refresh(), since the query is built from it.
    listed_ = owner;
    refresh();
}

ListQuery TSellTypeSetList::listQuery() { return settings_.listQuery(listed_); }

void TSellTypeSetList::afterRefresh() { updatePaste(); }

// A category node gives an invalid owner, which also differs from the source, so an enabled paste
// does not prove a usable target. PasteClick() tests the target again for that reason.
void TSellTypeSetList::updatePaste() { N_Paste->setEnabled(source_.isValid() && source_ != currentOwner()); }

// Reads the list again and returns to the row with the given SetID. 0 means no row to look for,
// and a failed refresh skips the search.
void TSellTypeSetList::relist(int setId)
{
    if (!listed_.isValid()) return;
    if (refresh() && setId > 0) ADOQuery1->locate(QStringLiteral("SetID"), setId);
}

void TSellTypeSetList::AddClick()
{
    // only for the owner chosen in the tree, whose settings are listed
    const SellTypeOwner owner = currentOwner();
    if (!owner.isValid() || owner != listed_ || !ADOQuery1->isActive()) return;
    openEditor(owner, 0, nullptr);
    // The editor got no list to step through, so the current row is still the one from before; its
    // SetID is taken before relist() reloads the rows. An empty list gives 0.
    relist(ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->value(QStringLiteral("SetID")).toInt() : 0);
}

// Works on listed_ and not on the tree's current owner, so the rows on screen stay editable while
// a category node is selected.
void TSellTypeSetList::EditClick()
{
    if (!listed_.isValid() || !ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    openEditor(listed_, ADOQuery1->value(QStringLiteral("SetID")).toInt(), ADOQuery1);
    // Read again after the editor closes: it was given the list itself, and the current row may
    // have moved while stepping through it.
    relist(ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->value(QStringLiteral("SetID")).toInt() : 0);
}

void TSellTypeSetList::DelClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    // changing prices and commissions takes the right that changing them in the editor takes
    if (!HasRight(Right::ModifyBaseData)) {
        showHint(QStringLiteral("没有修改基础资料权限！"));
        return;
    }
    // Without a selection the current row is deleted, otherwise the selected rows. The ids are
    // collected before the question, so what is deleted is what was marked when the command was
    // given.
    QList<int> ids;
    const QList<int> rows = DBGrid1->selectedRows();
    if (rows.isEmpty()) ids << ADOQuery1->value(QStringLiteral("SetID")).toInt();
    for (int r : rows) ids << ADOQuery1->value(r, QStringLiteral("SetID")).toInt();
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    const int row = ADOQuery1->currentRow();
    // guardedStep gives no value when the step failed and false when it was refused;
    // value_or(false) treats both alike, and the list stays as it is.
    if (!guardedStep(this, QStringLiteral("DelClick"), QStringLiteral("删除失败！"), [&] { return showStep(settings_.remove(ids)); })
             .value_or(false))
        return;
    relist(0);
    // Keeps the cursor near the deleted row: with row 4 current, counted from 0, and 4 rows left,
    // min(4, 3) selects row 3. The count is tested first because an empty list would give -1.
    if (ADOQuery1->recordCount() > 0) ADOQuery1->setCurrentRow(std::min(row, ADOQuery1->recordCount() - 1));
}

// Remembers the owner, not the rows. paste() is later given the two owners, so it works from what
// the source has at that time.
void TSellTypeSetList::CopyClick()
{
    const SellTypeOwner owner = currentOwner();
    if (!owner.isValid()) return;
    source_ = owner;
    updatePaste();
}

void TSellTypeSetList::PasteClick()
{
    const SellTypeOwner target = currentOwner();
    if (!source_.isValid() || !target.isValid() || target == source_) return;
    const auto pasted =
        guardedStep(this, QStringLiteral("PasteClick"), QStringLiteral("粘贴数据失败！"), [&] { return settings_.paste(source_, target); });
    // Two layers of result: an empty optional means the step failed, while a value that tests
    // false is a refusal, whose text still has to be shown here.
    if (!pasted) return;
    if (!*pasted) {   // the target salesman deleted meanwhile
        showStep(pasted->refusal());
        return;
    }
    // The list moves to the target before it is read again, so the pasted rows appear.
    listed_ = target;
    relist(0);
}
