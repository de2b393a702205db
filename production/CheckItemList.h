// The list of check items, quality ("质量检验项目": the goods-folder tree beside the items of
// the folder clicked) or safety ("安全巡检项目": every item, read on show). "新增" and "修改"
// (also a double click; on an empty list it adds) open the item editor and read the list
// again; "删除" removes the selected items after asking (right 104040, checked when run).
//
// The quality list also copies a folder's items into others ("复制数据", then "粘贴数据" on
// each target: items the target holds already are left out), deletes a folder's items
// ("删除数据"), imports items from a workbook into the folder ("导入数据(&E)", as "导入" does)
// and moves items to another folder in two steps: "更换目录" on the grid picks the
// selected rows (or the current one), "更换目录(&S)" on the tree moves them under the folder
// selected there, all or none.
#pragma once

#include "CheckItemSteps.h"
#include "lists/ListFormBase.h"

class QMenu;
class TPathTree;

class TCheckItemList : public TListFormBase {
    Q_OBJECT
public:
    struct Setup {
        production::CheckKind kind;
        QString caption;           // 质量检验项目, 安全巡检项目
        QString gridKey;           // DBGrid1_MadeMassClass, DBGrid1_MadeSafeClass
        QString exportTitle;       // 质量检验项目表, 安全巡检项目表
        QString classTitle;        // 质量大类, 安全大类
        QString subclassTitle;     // 质量小类, 安全小类
    };

    TCheckItemList(Setup setup, QWidget* parent = nullptr);

    QAction* BtnAdd;              // 新增
    QAction* BtnEdit;             // 修改
    QAction* BtnDel;              // 删除
    QAction* BtnImport;           // 导入: items from a workbook (quality: into the folder chosen)
    QMenu* PopupGrid;             // 新增, 修改, 删除 (, 更换目录)
    QAction* MnMove = nullptr;    // 更换目录 (quality)
    // quality only
    TPathTree* TreeView1 = nullptr;
    QMenu* PopupTree = nullptr;
    QAction* MnCopy = nullptr;       // 复制数据
    QAction* MnPaste = nullptr;      // 粘贴数据
    QAction* MnDelFolder = nullptr;  // 删除数据
    QAction* MnMoveHere = nullptr;   // 更换目录(&S)
    QAction* MnImport = nullptr;     // 导入数据(&E)

    // The folder whose items are listed (quality); 0 before a folder is clicked.
    int folderId() const { return folder_; }
    void showFolder(int folderId);

    void AddClick();
    void EditClick();
    void DeleteClick();
    void ImportClick();
    void CopyClick();
    void PasteClick();
    void DeleteFolderClick();
    // 更换目录: remembers the items picked for a move.
    void PickForMoveClick();
    // 更换目录(&S): moves the picked items under the folder selected in the tree.
    void MoveHereClick();
    // The items picked for a move, as "class + subclass," names.
    const QString& pickedNames() const { return pickedNames_; }

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool quality() const { return setup_.kind == production::CheckKind::Quality; }
    int currentCheckId() const;
    // The selected rows' ids, or the current row's when none is selected.
    QList<int> chosenIds(bool* multi = nullptr) const;
    void reread();
    void updateCommands();
    // Opens the item editor; true when it saved anything.
    bool openEditor(int checkId);

    Setup setup_;
    int folder_ = 0;
    int copySource_ = 0;
    QList<int> picked_;
    QString pickedNames_;
    bool pickedMulti_ = false;
};
