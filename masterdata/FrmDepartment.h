// "部门管理": the department tree with its pop-up menu (new top department, new
// sub-department, change, delete, properties, refresh, close), shown modally.
#pragma once

#include "ui/BaseForm.h"

class QAction;
class QMenu;
class TPathTree;

class TFrmDepartment : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmDepartment(QWidget* parent = nullptr);

    TPathTree* TreeViewBM;
    QMenu* PopupMenu1;
    QAction* NAddRoot;     // 新增根目录(&N)
    QAction* NAddChild;    // 新建子目录
    QAction* NModify;      // 修改(&X)
    QAction* NDelete;      // 删除(&D)
    QAction* NProperties;  // 属性(&S)
    QAction* NRefresh;     // 刷新(&U)
    QAction* NClose;       // 关闭(&E)

    // Reads the departments again and rebuilds the tree (the selection stays on its id).
    bool refresh();

    void AddRootClick();
    void AddChildClick();
    void ModifyClick();
    void DeleteClick();
    void PropertiesClick();

protected:
    void formShow() override;
};

// The main-window command 部门设置: the tree, modally.
void ShowDepartments(QWidget* parent = nullptr);
