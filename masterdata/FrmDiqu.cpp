/*
 * Shows the region tree in two roles. As a maintenance window it offers a context menu whose
 * commands add, change or delete regions and then rebuild the tree. As a drop-down it opens no
 * menu and waits for a node to be chosen, turns that region into address text, writes it into the
 * attached box and closes itself. The mode is fixed at construction and decides which of the
 * tree's signals are connected.
 */
#include "FrmDiqu.h"

#include "Common.h"
#include "FrmDiquSX.h"
#include "Guarded.h"
#include "LoginState.h"
#include "RegionSteps.h"
#include "bases/PathTree.h"
#include "ui/Modal.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

TFrmDiqu::TFrmDiqu(Mode mode, QWidget* parent) : BaseForm(parent), mode_(mode)
{
    setObjectName(QStringLiteral("FrmDiqu"));
    setCaption(QStringLiteral("区域地址"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new TPathTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("区域地址"));
    root->addWidget(TreeView1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* name, const char* caption) {
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    N_NewRoot = item("N_NewRoot", "新增根目录(&N)");
    N_NewChild = item("N_NewChild", "新建子目录");
    N_Edit = item("N_Edit", "修改(&X)");
    N_Delete = item("N_Delete", "删除(&D)");
    PopupMenu1->addSeparator();
    N_Refresh = item("N_Refresh", "刷新(&U)");
    N_Close = item("N_Close", "关闭(&E)");
    connect(N_NewRoot, &QAction::triggered, this, &TFrmDiqu::NewRootClick);
    connect(N_NewChild, &QAction::triggered, this, &TFrmDiqu::NewChildClick);
    connect(N_Edit, &QAction::triggered, this, &TFrmDiqu::EditClick);
    connect(N_Delete, &QAction::triggered, this, &TFrmDiqu::DeleteClick);
    connect(N_Refresh, &QAction::triggered, this, &TFrmDiqu::buildTree);
    connect(N_Close, &QAction::triggered, this, &QWidget::close);

    // The menu and its actions exist in both modes, but just the maintenance window opens it, so
    // the drop-down does not lead to the editing commands.
    if (mode_ == Mode::Maintain) {
        TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(TreeView1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(at)); });
        resize(360, 460);
    } else {
        // a drop-down writes nothing to the operation log
        setLogVisits(false);
        connect(TreeView1, &TPathTree::nodeChosen, this, &TFrmDiqu::chooseRegion);
    }
}

void TFrmDiqu::formShow()
{
    buildTree();
    TreeView1->setFocus();
}

bool TFrmDiqu::buildTree()
{
    return guarded(this, QStringLiteral("buildTree"), [&] { TreeView1->load(TreeStore(RegionSteps::regionTable())); });
}

void TFrmDiqu::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the drop-down alone; in the maintenance window the key goes on to BaseForm.
    if (mode_ == Mode::DropDown && e->key() == Qt::Key_Escape) {
        e->accept();
        close();
        return;
    }
    BaseForm::keyPressEvent(e);
}

void TFrmDiqu::NewRootClick()
{
    if (EditRegion(0, -1, this)) buildTree();
}

void TFrmDiqu::NewChildClick()
{
    const int id = TreeView1->currentId();
    if (id > 0 && EditRegion(0, id, this)) buildTree();
}

void TFrmDiqu::EditClick()
{
    if (!HasRight(Right::ModifyBaseData)) {
        ShowSysHint(QStringLiteral("没有修改基础资料权限！"), this);
        return;
    }
    const int id = TreeView1->currentId();
    if (id > 0 && EditRegion(1, id, this)) buildTree();
}

void TFrmDiqu::DeleteClick()
{
    if (!HasRight(Right::DeleteBaseData)) {
        ShowSysHint(QStringLiteral("没有删除基础资料权限！"), this);
        return;
    }
    const int id = TreeView1->currentId();
    if (id <= 0) return;
    if (ShowQuestionBox(QStringLiteral("您是否确定要删除本地址区域？"), this) != MsgResult::Yes) return;
    if (!guarded(this, QStringLiteral("DeleteClick"), [&] { return showStep(RegionSteps::remove(id, Workstation::program())); })
             .value_or(false))
        return;
    buildTree();
}

void TFrmDiqu::chooseRegion(int id)
{
    if (id <= 0) return;
    QString text;
    // If the address cannot be read, the window closes and the box keeps its old text.
    if (!guarded(this, QStringLiteral("chooseRegion"), [&] { text = RegionSteps::addressText(id); })) {
        close();
        return;
    }
    // edit_ is a QPointer and turns null when the box is destroyed, so the write is skipped then,
    // as it is when no box was ever set.
    if (edit_) edit_->setText(text);
    TreeView1->clearSelection();
    TreeView1->setCurrentItem(nullptr);
    close();
}

void ShowRegions(QWidget* parent)
{
    if (!HasRight(Right::Regions)) return;
    ShowFormModal(new TFrmDiqu(TFrmDiqu::Mode::Maintain), parent);
}

TFrmDiqu* ShowRegionDropDown(QLineEdit* Edit, int Width)
{
    if (!Edit) return nullptr;
    auto* f = new TFrmDiqu(TFrmDiqu::Mode::DropDown, Edit);
    // Popup makes this a window of its own although Edit is its parent: it closes on a click
    // elsewhere, and its position is given in screen coordinates.
    f->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // The window deletes itself on closing, so the returned pointer must not be used after that.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setAddressEdit(Edit);
    // Hangs the window from the box's lower left corner. For a box 200 wide and 24 high, a Width
    // of -1 gives 200 by 300, starting 24 below the box's top; a Width of 260 is taken as it is.
    f->setGeometry(QRect(Edit->mapToGlobal(QPoint(0, Edit->height())), QSize(Width < 0 ? Edit->width() : Width, 300)));
    f->show();
    return f;
}
