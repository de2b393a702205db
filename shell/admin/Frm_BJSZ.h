// "数据字典": the lookup lists on the left, the values of the chosen list on the right; values
// are added, renamed and removed here (the lists themselves belong to the installation).
#pragma once

#include "ui/BaseForm.h"

class QAction;
class QListWidget;
class QMenu;
class QToolBar;
class QTreeWidget;

class TFrm_BJSZ : public BaseForm {
    Q_OBJECT
public:
    explicit TFrm_BJSZ(QWidget* parent = nullptr);

    QToolBar* ToolBar1;
    QTreeWidget* TreeView1;   // the lists
    QListWidget* ListBox1;    // the values of the chosen list
    QMenu* PopupMenu1;        // the list box's menu
    QAction* BtnAdd;          // 新增
    QAction* BtnEdit;         // 修改
    QAction* BtnDelete;       // 删除
    QAction* BtnClose;        // 退出

    // The list of the selected node, -1 when none.
    int currentList() const;
    // Shows the lists; the values of the list of id selected (none: nothing selected).
    bool LoadLists();
    void SelectList(int itemId);

    void AddClick();
    void EditClick();
    void DeleteClick();

protected:
    void formShow() override;

private:
    void loadValues();
    bool allowed();
};
