// "区域地址": the region tree. Opened from the main menu (ShowRegions) it keeps the tree;
// dropped down under an address box of another form (ShowRegionDropDown) it writes the
// chosen region into that box.
#pragma once

#include "ui/BaseForm.h"

#include <QPointer>

class QLineEdit;
class QMenu;
class TPathTree;

class TFrmDiqu : public BaseForm {
    Q_OBJECT
public:
    enum class Mode { Maintain, DropDown };
    explicit TFrmDiqu(Mode mode, QWidget* parent = nullptr);

    TPathTree* TreeView1;
    QMenu* PopupMenu1;   // the tree's menu (maintenance only)
    QAction *N_NewRoot, *N_NewChild, *N_Edit, *N_Delete, *N_Refresh, *N_Close;

    Mode mode() const { return mode_; }
    // The box the drop-down writes into.
    void setAddressEdit(QLineEdit* edit) { edit_ = edit; }

    bool buildTree();
    void NewRootClick();    // 新增根目录
    void NewChildClick();   // 新建子目录
    void EditClick();       // 修改
    void DeleteClick();     // 删除
    // The drop-down's choice: the region's parent name and its own name into the box.
    void chooseRegion(int id);

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Mode mode_;
    QPointer<QLineEdit> edit_;
};

// The maintenance window, modal.
void ShowRegions(QWidget* parent = nullptr);
// The drop-down under Edit, Width wide (Edit's width when Width is negative) and 300 high;
// returns at once, the window closes itself on a choice, on Escape or when the operator
// clicks elsewhere.
TFrmDiqu* ShowRegionDropDown(QLineEdit* Edit, int Width = -1);
