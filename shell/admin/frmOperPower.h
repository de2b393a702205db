// "操作员权限设置": for the operator chosen in the list, the rights he holds (left tree) and
// those he does not (right tree); rights move between the trees node by node or all at
// once, and "保存" stores the rights moved since the trees were read. The operator list's
// pop-up copies and pastes rights between operators, removes all rights of one, or deletes
// his account.
#pragma once

#include "admin/RightsTrees.h"
#include "ui/BaseForm.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class TPathTree;

class TfrmOperPower : public BaseForm {
    Q_OBJECT
public:
    using Side = RightsEditor::Side;

    explicit TfrmOperPower(QWidget* parent = nullptr);
    ~TfrmOperPower() override;

    QListWidget* DblkOper;      // code + "__" + name
    TPathTree* LeftTree;        // 可用权限: granted
    TPathTree* RightTree;       // 禁止权限: not granted
    QPushButton* IncludeBtn;    // the selected granted right to the right tree
    QPushButton* IncAllBtn;     // every granted right to the right tree
    QPushButton* ExcludeBtn;    // the selected right of the right tree to the granted ones
    QPushButton* ExAllBtn;      // every right of the right tree to the granted ones
    QPushButton* btnApply;      // 保存
    QPushButton* btnClose;      // 关闭
    QMenu* PopupOper;
    QAction* CopyRights;        // 复制权限
    QAction* PasteRights;       // 粘贴权限
    QAction* RemoveAllRights;   // 删除所有权限
    QAction* DeleteOperator;    // 删除操作员

    const RightsEditor& editor() const { return editor_; }
    TPathTree* treeOf(Side side) const { return side == Side::Granted ? LeftTree : RightTree; }
    // The operator whose rights the trees show; empty when none.
    QString currentOperator() const;
    const QString& copiedOperator() const { return copied_; }

    // Reads the operator list again and chooses the operator with this code (the first
    // when there is none).
    void LoadOperators(const QString& choose = QString());
    // Moving in the operator list: both trees are read again; unsaved moves are dropped.
    void OperatorChanged();

    void MoveSelected(Side from);
    void MoveAll(Side from);
    // "查找" of a tree's pop-up.
    void FindRight(Side side);
    void ExpandAll(Side side);
    void CollapseAll(Side side);

    void SaveClick();
    void CopyClick();
    void PasteClick();
    void RemoveAllClick();
    void DeleteOperatorClick();

protected:
    void formShow() override;

private:
    QMenu* treeMenu(Side side, const QString& prefix);
    // Shows the trees of the editor; the moved node (when given) is opened and selected in
    // the tree of side `target`.
    void showTrees(int selectId = 0, Side target = Side::Granted);
    void fillTree(TPathTree* view, const RightsForest& forest);
    void updateButtons();

    RightsEditor editor_;
    QString copied_;
};

// Opens "操作员权限设置" modally (right 101030, or the administrator).
void ShowOperatorRights();
