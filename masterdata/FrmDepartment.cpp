/*
 * Shows the departments as a tree and maintains them through a context menu. Commands that act on
 * a department take the tree's current id, hand it to the editor or to the delete step, and reload
 * the tree when something was saved or deleted. Changing and deleting first ask for the operator's
 * right; the other commands have no such check here. The tree is filled when the form is shown,
 * not in the constructor.
 */
#include "FrmDepartment.h"

#include "Common.h"
#include "FrmDepartmentSX.h"
#include "Guarded.h"
#include "LoginState.h"
#include "OrgSteps.h"
#include "bases/PathTree.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

TFrmDepartment::TFrmDepartment(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmDepartment"));
    setCaption(QStringLiteral("部门管理"));
    auto* root = new QVBoxLayout(this);
    TreeViewBM = kit::named(new TPathTree(this), QStringLiteral("TreeViewBM"));
    TreeViewBM->setAccessibleName(QStringLiteral("部门"));
    TreeViewBM->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(TreeViewBM);

    PopupMenu1 = kit::named(new QMenu(this), QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* name, const char* caption) {
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        return a;
    };
    NAddRoot = item("NAddRoot", "新增根目录(&N)");
    NAddChild = item("NAddChild", "新建子目录");
    NModify = item("NModify", "修改(&X)");
    NDelete = item("NDelete", "删除(&D)");
    NProperties = item("NProperties", "属性(&S)");
    PopupMenu1->addSeparator();
    NRefresh = item("NRefresh", "刷新(&U)");
    NClose = item("NClose", "关闭(&E)");

    // A tree widget reports this point in viewport coordinates, so the viewport does the mapping;
    // mapping through the widget itself would leave the menu off by the frame and any header.
    connect(TreeViewBM, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(TreeViewBM->viewport()->mapToGlobal(p)); });
    connect(NAddRoot, &QAction::triggered, this, &TFrmDepartment::AddRootClick);
    connect(NAddChild, &QAction::triggered, this, &TFrmDepartment::AddChildClick);
    connect(NModify, &QAction::triggered, this, &TFrmDepartment::ModifyClick);
    connect(NDelete, &QAction::triggered, this, &TFrmDepartment::DeleteClick);
    connect(NProperties, &QAction::triggered, this, &TFrmDepartment::PropertiesClick);
    connect(NRefresh, &QAction::triggered, this, &TFrmDepartment::refresh);
    connect(NClose, &QAction::triggered, this, &QWidget::close);
    resize(320, 460);
}

void TFrmDepartment::formShow() { refresh(); }

bool TFrmDepartment::refresh()
{
    return guarded(this, QStringLiteral("refresh"), [&] { TreeViewBM->load(TreeStore(TreeTable::departments())); });
}

void TFrmDepartment::AddRootClick()
{
    if (ShowDepartmentEditor(0, -1, this)) refresh();
}

void TFrmDepartment::AddChildClick()
{
    const int id = TreeViewBM->currentId();
    // An id of zero or less stands for no selection; passing it on would make the editor create a
    // top department instead of a child.
    if (id <= 0) return;
    if (ShowDepartmentEditor(0, id, this)) refresh();
}

void TFrmDepartment::ModifyClick()
{
    // Asked before the selection, so an operator without the right gets the hint even when no
    // department is selected.
    if (!HasRight(Right::ModifyBaseData)) {
        showHint(QStringLiteral("没有修改基础资料权限！"));
        return;
    }
    const int id = TreeViewBM->currentId();
    if (id <= 0) return;
    if (ShowDepartmentEditor(1, id, this)) refresh();
}

void TFrmDepartment::PropertiesClick()
{
    const int id = TreeViewBM->currentId();
    // Mode 2 only displays the record, so there is nothing to reload afterwards.
    if (id > 0) ShowDepartmentEditor(2, id, this);
}

void TFrmDepartment::DeleteClick()
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return;
    }
    const int id = TreeViewBM->currentId();
    if (id <= 0) return;
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    // Both a missing result and a refused step, which gives false, end the method here, so the
    // success hint and the reload follow only a real deletion.
    if (!guardedStep(this, QStringLiteral("DeleteClick"), QStringLiteral("数据删除失败!"),
                     [&] { return showStep(DepartmentSteps::remove(id, Workstation::program())); })
             .value_or(false))
        return;
    showHint(QStringLiteral("删除成功!"));
    refresh();
}

void ShowDepartments(QWidget* parent) { ShowFormModal(new TFrmDepartment, parent); }
