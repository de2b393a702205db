/*
 * Lists the accounts of the category chosen in the tree and offers adding, editing and deleting
 * them as well as renaming categories. Showing the form fills the tree; a new current item goes to
 * listCategory, which keeps its id in listed_, and listQuery builds the query from that id.
 * Editing and deleting act on the current row of ADOQuery1. After a command, relist reads the
 * accounts again and can return to a given KemuID.
 */
#include "FrmCanshuInit.h"

#include "cash/CashBankAccounts.h"
#include "Common.h"
#include "FrmCanshuInitEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "cash/MoneyTexts.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QMenu>

using namespace accounts;

TFrmCanshuInit::TFrmCanshuInit(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCanshuInit"));
    setCaption(QStringLiteral("现金银行"));
    setGridKey(QStringLiteral("DBGrid1_CanshuInit"));
    setExportTitle(caption() + QStringLiteral("表"));

    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnRefresh = addCommand(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"));

    TreeView1 = new TPathTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("科目类别"));
    setLeftPanel(TreeView1, 25);

    DBGrid1->addColumn(QStringLiteral("KemuCode"), QStringLiteral("编号"), 100);
    DBGrid1->addColumn(QStringLiteral("KemuName"), QStringLiteral("名称"), 180);
    DBGrid1->addColumn(QStringLiteral("InitMoney"), QStringLiteral("期初余额"), 110);
    DBGrid1->addColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 220);

    GridMenu = new QMenu(this);
    GridMenu->setObjectName(QStringLiteral("GridMenu"));
    N_New = GridMenu->addAction(QStringLiteral("新增"));
    N_Edit = GridMenu->addAction(QStringLiteral("修改"));
    N_Del = GridMenu->addAction(QStringLiteral("删除"));
    N_ChangeFolder = GridMenu->addAction(QStringLiteral("目录更换"));
    N_ChangeFolder->setVisible(false);   // the accounts keep their category
    GridMenu->addSeparator();
    N_ExportData = GridMenu->addAction(QStringLiteral("导出数据"));
    // The menu entry takes the export button's state as it stands at this moment; a later change
    // of the button does not reach it.
    N_ExportData->setEnabled(BtnExport->isEnabled());
    N_Close = GridMenu->addAction(QStringLiteral("退出"));
    N_New->setObjectName(QStringLiteral("N_New"));
    N_Edit->setObjectName(QStringLiteral("N_Edit"));
    N_Del->setObjectName(QStringLiteral("N_Del"));
    N_ChangeFolder->setObjectName(QStringLiteral("N_ChangeFolder"));
    N_ExportData->setObjectName(QStringLiteral("N_ExportData"));
    N_Close->setObjectName(QStringLiteral("N_Close"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Scroll areas report this position in viewport coordinates, so it is mapped through the
    // viewport. Mapping through the grid itself would shift the menu by the height of the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GridMenu->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    // Toolbar and menu entries share one slot each, so the checks inside the slots cover both ways
    // in.
    for (QAction* a : {BtnAdd, N_New}) connect(a, &QAction::triggered, this, &TFrmCanshuInit::NewClick);
    for (QAction* a : {BtnEdit, N_Edit}) connect(a, &QAction::triggered, this, &TFrmCanshuInit::EditClick);
    for (QAction* a : {BtnDel, N_Del}) connect(a, &QAction::triggered, this, &TFrmCanshuInit::DelClick);
    connect(BtnRefresh, &QAction::triggered, this, &TFrmCanshuInit::RefreshClick);
    connect(N_ExportData, &QAction::triggered, this, &TListFormBase::ExportClick);
    connect(N_Close, &QAction::triggered, this, &QWidget::close);

    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { listCategory(TPathTree::idOf(item)); });
    connect(TreeView1, &TPathTree::nameEdited, this, &TFrmCanshuInit::renameCategory);
    // a second click on the chosen category edits its name in place
    TreeView1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void TFrmCanshuInit::formShow() { buildTree(); }

// The categories are read inside guarded, so a failed read gives false here instead of an
// exception leaving formShow.
bool TFrmCanshuInit::buildTree()
{
    return guarded(this, QStringLiteral("buildTree"), [&] { TreeView1->setNodes(AccountCategories(Connection::main())); });
}

ListQuery TFrmCanshuInit::listQuery() { return AccountListQuery(listed_); }

void TFrmCanshuInit::listCategory(int id)
{
    // Has to be set before refresh, because listQuery reads it to build the query.
    listed_ = id;
    if (id > 0) {
        refresh();
    } else {
        // Without a category the query is closed, so that the rows of the previous one do not stay
        // in the grid; the count is then updated separately, as refresh does not run.
        ADOQuery1->close();
        updateCount();
    }
}

// The kind is worked out from the category's text as the tree shows it, so AccountKindOfCategory
// has to recognise that text. An id without a tree item is passed on as an empty name.
int TFrmCanshuInit::listedKind() const
{
    QTreeWidgetItem* item = TreeView1->itemOf(listed_);
    return AccountKindOfCategory(item ? item->text(0) : QString());
}

// Reads the list again and puts the cursor on kemuId when it is above 0; with 0 no account is
// searched for. locate runs only after a successful refresh, since otherwise there may be no rows
// to search.
void TFrmCanshuInit::relist(int kemuId)
{
    if (listed_ <= 0) return;
    if (refresh() && kemuId > 0) ADOQuery1->locate(QStringLiteral("KemuID"), kemuId);
}

// The tree already shows the new text when this runs. A refused step and a database error both
// leave ok false, and the rebuild then takes the edit back.
void TFrmCanshuInit::renameCategory(int id, const QString& name)
{
    bool ok = false;
    try {
        ok = showStep(RenameAccountCategory(Workstation::program(), id, name));
    } catch (const DbError& e) {
        AppendErrorLog(e, formClassName(), QStringLiteral("renameCategory"), moneytext::CategoryRenameFailed);
        RestoreCursor();
        showHint(moneytext::CategoryRenameFailed);
    }
    if (!ok) buildTree();   // the tree shows what the table holds
}

void TFrmCanshuInit::NewClick()
{
    // nothing before a category was chosen
    if (listed_ <= 0 || !ADOQuery1->isActive()) return;
    // KemuID 0 asks for a new account, with the kind and category taken from the tree. The answer
    // is not used: the list is read again whether or not something was saved.
    EditCashBankAccount(listedKind(), listed_, 0, nullptr, this);
    relist(0);
}

void TFrmCanshuInit::EditClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const int id = ADOQuery1->value(QStringLiteral("KemuID")).toInt();
    // The kind comes from the row here, not from the category. The query goes along as the browse
    // list, so its cursor may stand on another account when the dialog closes.
    EditCashBankAccount(ADOQuery1->value(QStringLiteral("KemuFlag")).toInt(), listed_, id, ADOQuery1, this);
    // The id is therefore read again: opened on account 5 and left on 8, the list returns to 8.
    // The id from before serves when the query has no row.
    relist(ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->value(QStringLiteral("KemuID")).toInt() : id);
}

void TFrmCanshuInit::rowDoubleClicked(int) { EditClick(); }

void TFrmCanshuInit::DelClick()
{
    // the right is asked here, not only by what the window offers
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(moneytext::NoDeleteRight);
        return;
    }
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    // Read before the question is asked, so the deletion concerns the account that was current
    // when the command was given.
    const int id = ADOQuery1->value(QStringLiteral("KemuID")).toInt();
    if (!askQuestion(moneytext::AccountDeleteQuestion)) return;
    // There are two ways to fail: guardedStep comes back empty after an error, and showStep gives
    // false after a refusal. value_or folds both into false, and the list is then left as it is.
    if (!guardedStep(this, QStringLiteral("DelClick"), moneytext::AccountDeleteFailed,
                     [&] { return showStep(DeleteAccount(Workstation::program(), id)); })
             .value_or(false))
        return;
    relist(0);
}

void TFrmCanshuInit::RefreshClick()
{
    // The current id is worked out before relist reads the table again, so the cursor can return
    // to the same account; an empty or closed list passes 0.
    if (listed_ > 0) relist(ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->value(QStringLiteral("KemuID")).toInt() : 0);
}
