/*
 * Shows the partner categories in a tree and the partners of the chosen one in a grid. A change of
 * the tree's current item runs listCategory, which stores the id in listed_; listQuery builds the
 * list from that field, so it must be set before refresh. Writes go through PartnerSteps,
 * ImportPartners or the EditPartner dialog; refusals are shown, a DbError caught here goes through
 * failed, and a successful change re-reads the tree or the list. Moving partners takes two
 * commands in order: ChangeFolderClick remembers them, MoveToFolderClick moves them into the
 * category then current.
 */
#include "FrmBaseClient.h"

#include "Common.h"
#include "FrmBaseEditClient.h"
#include "Guarded.h"
#include "LoginState.h"
#include "PartnerImport.h"
#include "PartnerSteps.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "sheet/Workbook.h"
#include "ui/DataGrid.h"
#include "ui/FileDialogs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

TFrmBaseClient::TFrmBaseClient(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmBaseClient"));
    setCaption(QStringLiteral("往来单位"));
    // it enters under one menu name and leaves under another (formShow)
    setLogName(QStringLiteral("往来单位管理"));
    setGridKey(QStringLiteral("DBGrid1_kh"));
    setExportTitle(QStringLiteral("客户信息表"));

    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnChangeFolder = addCommand(QStringLiteral("BtnChangeFolder"), QStringLiteral("目录更换"));
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));

    TreeView1 = new TPathTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("往来单位类别"));
    setLeftPanel(TreeView1, 22);

    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {
        {"ClientCode", "单位编号", 90},  {"ClientName", "单位名称", 180}, {"Connector", "联系人", 70},
        {"TelePhone", "联系电话", 100},  {"MobilePhone", "手机", 100},    {"Address", "联系地址", 180},
        {"Fax", "传真", 90},             {"Email", "Email", 120},         {"LeixingFlagName", "类型", 70},
        {"KaihuBank", "开户行", 120},    {"KaihuBankCode", "银行帐号", 140}, {"Notes", "备注", 160},
    };
    // The titles hold Chinese text and must be decoded as UTF-8; Latin-1, which is enough for the
    // plain field names, would garble them.
    for (const auto& c : columns)
        DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    DBGrid1->setMultiSelect(true);
    StatusFolder = addStatusPane(QStringLiteral("StatusFolder"));
    StatusFolder->setText(QStringLiteral("当前目录："));

    TreeMenu = new QMenu(this);
    TreeMenu->setObjectName(QStringLiteral("TreeMenu"));
    N_AddFolder = TreeMenu->addAction(QStringLiteral("添加新目录"));
    N_AddSubFolder = TreeMenu->addAction(QStringLiteral("添加子目录"));
    N_EditFolder = TreeMenu->addAction(QStringLiteral("修改目录"));
    N_DelFolder = TreeMenu->addAction(QStringLiteral("删除目录"));
    TreeMenu->addSeparator();
    N_MoveToFolder = TreeMenu->addAction(QStringLiteral("更换目录"));
    N_ImportTree = TreeMenu->addAction(QStringLiteral("导入资料"));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this position in viewport coordinates, so it is mapped through
    // the viewport; mapping it through the tree itself would shift the menu by the frame and
    // header.
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TreeMenu->popup(TreeView1->viewport()->mapToGlobal(at)); });

    GridMenu = new QMenu(this);
    GridMenu->setObjectName(QStringLiteral("GridMenu"));
    N_New = GridMenu->addAction(QStringLiteral("新增"));
    N_Edit = GridMenu->addAction(QStringLiteral("修改"));
    N_Del = GridMenu->addAction(QStringLiteral("删除"));
    N_ChangeFolder = GridMenu->addAction(QStringLiteral("目录更换"));
    GridMenu->addSeparator();
    N_ExportData = GridMenu->addAction(QStringLiteral("导出数据"));
    // The enabled state is copied once; this line does not tie the menu entry to later changes of
    // the button.
    N_ExportData->setEnabled(BtnExport->isEnabled());
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GridMenu->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    N_AddFolder->setObjectName(QStringLiteral("N_AddFolder"));
    N_AddSubFolder->setObjectName(QStringLiteral("N_AddSubFolder"));
    N_EditFolder->setObjectName(QStringLiteral("N_EditFolder"));
    N_DelFolder->setObjectName(QStringLiteral("N_DelFolder"));
    N_MoveToFolder->setObjectName(QStringLiteral("N_MoveToFolder"));
    N_ImportTree->setObjectName(QStringLiteral("N_ImportTree"));
    N_New->setObjectName(QStringLiteral("N_New"));
    N_Edit->setObjectName(QStringLiteral("N_Edit"));
    N_Del->setObjectName(QStringLiteral("N_Del"));
    N_ChangeFolder->setObjectName(QStringLiteral("N_ChangeFolder"));
    N_ExportData->setObjectName(QStringLiteral("N_ExportData"));

    connect(N_AddFolder, &QAction::triggered, this, &TFrmBaseClient::AddFolderClick);
    connect(N_AddSubFolder, &QAction::triggered, this, &TFrmBaseClient::AddSubFolderClick);
    connect(N_EditFolder, &QAction::triggered, this, &TFrmBaseClient::EditFolderClick);
    connect(N_DelFolder, &QAction::triggered, this, &TFrmBaseClient::DelFolderClick);
    connect(N_MoveToFolder, &QAction::triggered, this, &TFrmBaseClient::MoveToFolderClick);
    connect(N_ImportTree, &QAction::triggered, this, &TFrmBaseClient::ImportClick);
    // A toolbar command and its menu twin run the same slot, so a check placed in the slot covers
    // both ways in.
    for (QAction* a : {BtnAdd, N_New}) connect(a, &QAction::triggered, this, &TFrmBaseClient::NewClick);
    for (QAction* a : {BtnEdit, N_Edit}) connect(a, &QAction::triggered, this, &TFrmBaseClient::EditClick);
    for (QAction* a : {BtnDel, N_Del}) connect(a, &QAction::triggered, this, &TFrmBaseClient::DelClick);
    for (QAction* a : {BtnChangeFolder, N_ChangeFolder}) connect(a, &QAction::triggered, this, &TFrmBaseClient::ChangeFolderClick);
    connect(BtnImport, &QAction::triggered, this, &TFrmBaseClient::ImportClick);
    connect(N_ExportData, &QAction::triggered, this, &TListFormBase::ExportClick);

    // This fires for keyboard moves and changes made by code as well as for clicks. Qt passes null
    // when no item is current any more, so idOf has to cope with null here.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { listCategory(TPathTree::idOf(item)); });
    connect(TreeView1, &TPathTree::nameEdited, this, &TFrmBaseClient::renameCategory);
}

// The log name changes only now, so anything logged before the form is shown carries the name set
// in the constructor. The tree is loaded here for the first time.
void TFrmBaseClient::formShow()
{
    setLogName(QStringLiteral("供应商客户管理"));
    buildTree();
}

// The exception itself goes to the log, while the user sees only the given message. The cursor is
// restored before the box opens, so that a wait cursor left by the interrupted work does not stay
// over it.
void TFrmBaseClient::failed(const std::exception& e, const QString& routine, const QString& message, const QString& caption,
                            bool errorIcon)
{
    AppendErrorLog(e, formClassName(), routine, message);
    RestoreCursor();
    ShowMessage(message, caption, errorIcon ? MsgIcon::Error : MsgIcon::Information, MsgButtons::Ok, this);
}

// The callers in this file ignore the result, so after a failed load they go on with whatever the
// tree then holds; code that follows a call must expect itemOf to find nothing.
bool TFrmBaseClient::buildTree()
{
    return guarded(this, QStringLiteral("buildTree"), [&] { TreeView1->load(TreeStore(PartnerSteps::categoryTable())); });
}

// The query is built from listed_ on each call, so the list follows the category stored there and
// not directly the tree's current item.
ListQuery TFrmBaseClient::listQuery() { return PartnerSteps::categoryListQuery(listed_); }

void TFrmBaseClient::listCategory(int id)
{
    // This must come before refresh, which would otherwise list the previous category. An id
    // without an item leaves the name in the status pane empty.
    listed_ = id;
    QTreeWidgetItem* item = TreeView1->itemOf(id);
    StatusFolder->setText(QStringLiteral("当前目录：") + (item ? item->text(0) : QString()));
    if (id > 0) {
        refresh();
    } else {
        // With no category chosen the query is closed, not just left alone: the partner commands
        // test isActive and would otherwise still act on rows of the former category. No refresh
        // runs on this path, so the count is updated by hand.
        ADOQuery1->close();
        updateCount();
    }
}

void TFrmBaseClient::relist(int clientId)
{
    // Without a listed category there is nothing to read again. The partner is located only after
    // a successful refresh and for an id above 0, so relist(0) re-reads the list and leaves the
    // choice of row to the caller.
    if (listed_ <= 0) return;
    if (refresh() && clientId > 0) ADOQuery1->locate(QStringLiteral("ClientID"), clientId);
}

// ---------------------------------------------------------------- the category tree

void TFrmBaseClient::addCategory(int parentId, const QString& name)
{
    // The id is declared outside the try because the tree work below needs it. That work is
    // reached only after the step returned a new id; a refusal or a DbError leaves the method with
    // the tree untouched.
    int id = 0;
    try {
        const Result<int> added = PartnerSteps::addCategory(parentId, name, Workstation::program());
        if (!added) {
            showStep(added.refusal());
            return;
        }
        id = *added;
    } catch (const DbError& e) {
        failed(e, QStringLiteral("addCategory"), QStringLiteral("添加失败！"), QStringLiteral("系统提示"), false);
        return;
    }
    // The new category is in the table but not yet in the tree, so the reload has to come before
    // itemOf can find it.
    buildTree();
    // the new category stands first on its level, its name open for editing
    if (QTreeWidgetItem* item = TreeView1->itemOf(id)) {
        // The item is taken out before it is inserted again, because Qt ignores the insertion of
        // an item that still belongs to a tree. Only the display order changes here; no position
        // is written to the table.
        if (QTreeWidgetItem* p = item->parent()) {
            p->removeChild(item);
            p->insertChild(0, item);
        } else {
            TreeView1->takeTopLevelItem(TreeView1->indexOfTopLevelItem(item));
            TreeView1->insertTopLevelItem(0, item);
        }
    }
    // The category is already stored under its default name. A name typed now arrives through
    // nameEdited in renameCategory, which saves it.
    TreeView1->editName(id);
}

void TFrmBaseClient::AddFolderClick()
{
    // The new category becomes a sibling of the current one, since it gets the same parent. With
    // no current item the parent stays 0, which means the top level.
    int parent = 0;
    if (QTreeWidgetItem* item = TreeView1->currentItem()) parent = TPathTree::idOf(item->parent());
    addCategory(parent, QStringLiteral("新增目录"));
}

void TFrmBaseClient::AddSubFolderClick()
{
    // Without a chosen category the command does not refuse but adds a top category, under the
    // same default name that AddFolderClick uses.
    const int current = TreeView1->currentId();
    if (current > 0) addCategory(current, QStringLiteral("新增子目录"));
    else addCategory(0, QStringLiteral("新增目录"));
}

void TFrmBaseClient::EditFolderClick()
{
    const int current = TreeView1->currentId();
    if (current > 0) TreeView1->editName(current);
}

void TFrmBaseClient::renameCategory(int id, const QString& name)
{
    // ok becomes true only when the step succeeded, so a refusal and a DbError share the one
    // reload below, which also discards the name just typed.
    bool ok = false;
    try {
        ok = showStep(PartnerSteps::renameCategory(id, name, Workstation::program()));
    } catch (const DbError& e) {
        failed(e, QStringLiteral("renameCategory"), QStringLiteral("保存失败！"), QStringLiteral("系统提示"), false);
    }
    if (!ok) {
        buildTree();   // the tree shows what the table holds
        return;
    }
    // The status pane holds its own copy of the listed category's name and would go on showing the
    // old one.
    if (id == listed_) StatusFolder->setText(QStringLiteral("当前目录：") + name);
}

void TFrmBaseClient::DelFolderClick()
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    // The id is read before the question, so the category deleted is the one that was current when
    // the command was given.
    const int id = TreeView1->currentId();
    if (id <= 0) return;
    if (!askQuestion(QStringLiteral("删除是彻底删除，是否确认删除吗？"))) return;
    try {
        if (!showStep(PartnerSteps::deleteCategory(id, Workstation::program()))) return;
    } catch (const DbError& e) {
        failed(e, QStringLiteral("deleteCategory"), QStringLiteral("删除失败！"), QStringLiteral("系统提示"), true);
        return;
    }
    buildTree();   // the deleted category was the chosen one: nothing is listed now
}

// ---------------------------------------------------------------- the partners

void TFrmBaseClient::rowDoubleClicked(int) { EditClick(); }

void TFrmBaseClient::NewClick()
{
    const int category = TreeView1->currentId();
    if (category <= 0) {
        showHint(QStringLiteral("请先选择目录！"));
        return;
    }
    EditPartner(category, 0, nullptr, this);
    // The result of the dialog is ignored and the list is read again even after a cancel. The
    // cursor returns to the partner that was current before, not to the new one; a closed or empty
    // list gives 0, which skips the search.
    relist(ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->value(QStringLiteral("ClientID")).toInt() : 0);
}

void TFrmBaseClient::EditClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    EditPartner(listed_, ADOQuery1->value(QStringLiteral("ClientID")).toInt(), ADOQuery1, this);
    // ClientID is read again instead of being kept from before the dialog, because stepping
    // through ADOQuery1 inside the editor can leave it on another partner.
    relist(ADOQuery1->value(QStringLiteral("ClientID")).toInt());
}

void TFrmBaseClient::DelClick()
{
    // the right is asked again by the step; here it spares the question
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const int id = ADOQuery1->value(QStringLiteral("ClientID")).toInt();
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    try {
        if (!showStep(PartnerSteps::deletePartner(id, Workstation::program()))) return;
    } catch (const DbError& e) {
        failed(e, QStringLiteral("deletePartner"), QStringLiteral("删除失败！"), QStringLiteral("系统提示"), true);
        return;
    }
    const int row = ADOQuery1->currentRow();
    relist(0);
    // The row that followed the deleted one moves up into its place, so the old index is used
    // again, capped at the last row. With five partners and row 4 deleted, four remain and min(4,
    // 3) selects row 3. An empty list is skipped, as the cap would be -1.
    if (ADOQuery1->recordCount() > 0) ADOQuery1->setCurrentRow(std::min(row, ADOQuery1->recordCount() - 1));
}

void TFrmBaseClient::ChangeFolderClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) {
        showHint(QStringLiteral("请先选择需要更换类别的客户！"));
        return;
    }
    // The choice is kept in members because picking the target in the tree lists another category
    // and replaces these rows. Clearing first makes each run replace the earlier choice instead of
    // adding to it.
    moveIds_.clear();
    moveCodes_.clear();
    moveNames_.clear();
    const QList<int> rows = DBGrid1->selectedRows();
    // Only two or more selected rows count as a selection; with one or none the current record of
    // the query is taken.
    moveSeveral_ = rows.size() > 1;
    QString text;
    if (moveSeveral_) {
        for (int r : rows) {
            moveIds_ << ADOQuery1->value(r, QStringLiteral("ClientID")).toInt();
            // Codes and names are gathered separately, each followed by a comma, so partners A1
            // Foo and B2 Bar appear in the message as "A1,B2,Foo,Bar,". The values are read by row
            // number, which needs no change of the current record.
            moveCodes_ += ADOQuery1->value(r, QStringLiteral("ClientCode")).toString().trimmed() + QLatin1Char(',');
            moveNames_ += ADOQuery1->value(r, QStringLiteral("ClientName")).toString().trimmed() + QLatin1Char(',');
        }
        text = QStringLiteral("你选中客户为: ") + moveCodes_ + moveNames_ + QStringLiteral(" 请选择对应类别");
    } else {
        moveIds_ << ADOQuery1->value(QStringLiteral("ClientID")).toInt();
        moveCodes_ = ADOQuery1->asString(QStringLiteral("ClientCode"));
        moveNames_ = ADOQuery1->asString(QStringLiteral("ClientName"));
        text = QStringLiteral("你选中客户为: ") + moveCodes_ + moveNames_ + QStringLiteral(" 请选择对应类别.");
    }
    showHint(text);
}

void TFrmBaseClient::MoveToFolderClick()
{
    if (moveIds_.isEmpty()) {
        showHint(QStringLiteral("请先选择需要更换类别的客户！"));
        return;
    }
    const int target = TreeView1->currentId();
    if (target <= 0) {
        showHint(QStringLiteral("请选择对应类别！"));
        return;
    }
    // currentItem can be used without a null check because the id above 0 came from the current
    // item.
    const QString name = TreeView1->currentItem()->text(0);
    if (!askQuestion(QStringLiteral("您确认将: ") + moveCodes_ + moveNames_ + QStringLiteral(" 等客户移到") + name + QStringLiteral("吗?")))
        return;
    const QString failure = QStringLiteral("类别更换失败!");
    try {
        // the step's own failure is the form's "类别更换失败!"
        if (const StepResult moved = PartnerSteps::movePartners(moveIds_, target, Workstation::program()); !moved) {
            ShowMessage(moved.message(), QStringLiteral("错误"), MsgIcon::Error, MsgButtons::Ok, this);
            return;
        }
    } catch (const DbError& e) {
        failed(e, QStringLiteral("movePartners"), failure, QStringLiteral("错误"), true);
        return;
    }
    // After moving several partners the choice is forgotten. A single partner stays remembered, so
    // it can be moved on to another category without choosing it again. A failed move has returned
    // before this point and keeps the choice for another try.
    if (moveSeveral_) {
        moveIds_.clear();
        moveCodes_.clear();
        moveNames_.clear();
    }
    showHint(QStringLiteral("类别更换成功"));
    listCategory(target);
}

void TFrmBaseClient::ImportClick()
{
    const int category = TreeView1->currentId();
    if (category <= 0) {
        showHint(QStringLiteral("请先选择目录！"));
        return;
    }
    const QString path = AskOpenFileName(QStringLiteral("往来单位导入"), QString(),
                                         QStringLiteral("Excel 文件 (*.xlsx *.xls *.ods);;所有文件 (*)"), this);
    // A cancelled file dialog gives an empty path and ends the command without a message.
    if (path.isEmpty()) return;
    PartnerImportResult result;
    try {
        const Result<PartnerImportResult> imported = ImportPartners(path, category, Workstation::program());
        if (!imported) {
            showStep(imported.refusal());
            return;
        }
        result = *imported;
    } catch (const sheet::SheetError& e) {
        // A problem with the sheet is only shown to the user, while a database error also goes to
        // the error log through failed.
        showHint(e.message());
        return;
    } catch (const DbError& e) {
        failed(e, QStringLiteral("ImportPartners"), QStringLiteral("数据导入出错!"), QStringLiteral("系统提示"), true);
        return;
    }
    // The second number is derived as rows minus imported: 50 rows with 47 imported are reported
    // as 47 and 3.
    QString text = QStringLiteral("数据导入完成! 成功导入数据:%1条,%2条数据未能导入")
                       .arg(QString::number(result.imported), QString::number(result.rows - result.imported));
    // Up to 20 problems are listed in full; with 21 the first 20 appear, followed by an ellipsis
    // line. The counts above still cover the whole sheet.
    const int shown = 20;
    if (!result.problems.isEmpty()) {
        text += QLatin1Char('\n') + result.problems.mid(0, shown).join(QLatin1Char('\n'));
        if (result.problems.size() > shown) text += QStringLiteral("\n……");
    }
    showHint(text);
    listCategory(category);
}
