// "工序设置": the goods-folder tree beside the process steps of the folder clicked. "新增" and
// "修改" (also a double click; on an empty list it adds) open "工序信息" and read the list
// again; "删除" removes the selected steps after asking (the right to delete base data,
// checked when run; steps with progress rows of orders stay).
//
// The tree's menu copies a folder's steps into others ("复制数据", then "粘贴数据" on each
// target: steps whose code the target holds already are left out), deletes a folder's steps
// ("删除数据") and moves steps in two steps: "更换目录" on the grid picks the selected rows (or
// the current one), "更换目录(&S)" on the tree moves them under the folder selected there,
// all or none.
//
// The tree and the folder operations have the shape of the quality check items
// (TCheckItemList): the shared tree (TPathTree over TreeStore) and the same menus.
#pragma once

#include "lists/ListFormBase.h"

class QMenu;
class TPathTree;

class TFrmMadeTypeSet : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmMadeTypeSet(QWidget* parent = nullptr);

    TPathTree* TreeViewBM;
    QAction* BtnImport;           // 导入: steps from a workbook into the folder chosen
    QAction* BtnAdd;              // 新增
    QAction* BtnEdit;             // 修改
    QAction* BtnDel;              // 删除
    QMenu* PopupGrid;             // 新增, 修改, 删除, 更换目录
    QAction* MnMove;              // 更换目录
    QMenu* PopupTree;
    QAction* MnCopy;              // 复制数据
    QAction* MnPaste;             // 粘贴数据
    QAction* MnDelFolder;         // 删除数据
    QAction* MnMoveHere;          // 更换目录(&S)
    QAction* MnImport;            // 导入数据(&E), as 导入

    int folderId() const { return folder_; }
    void showFolder(int folderId);

    void AddClick();
    void EditClick();
    void DeleteClick();
    void CopyClick();
    void PasteClick();
    void DeleteFolderClick();
    void PickForMoveClick();
    void MoveHereClick();
    void ImportClick();
    const QString& pickedNames() const { return pickedNames_; }

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int currentSetId() const;
    QList<int> chosenIds(bool* multi = nullptr) const;
    void reread();
    void updateCommands();

    int folder_ = 0;
    int copySource_ = 0;
    QList<int> picked_;
    QString pickedNames_;
    bool pickedMulti_ = false;
};
