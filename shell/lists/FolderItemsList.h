// The shape of the set-up lists whose items are kept per node of a tree — per goods folder
// (质量检验项目, 工序设置) or per asset class (设备巡检参数) — or in one list (安全巡检项目):
// the tree beside the items of the node clicked, or the items alone, read on show. "导入", "新增", "修改" (also a double click; on an
// empty list it adds) open the item's dialogs and read the list again; "删除" removes the
// selected items after asking (the right to delete base data, checked when run).
//
// With folders the tree's menu copies a folder's items into others ("复制数据", then
// "粘贴数据" on each target), deletes a folder's items ("删除数据"), imports into the folder
// ("导入数据(&E)") and moves items in two steps: "更换目录" on the grid picks the selected
// rows (or the current one), "更换目录(&S)" on the tree moves them under the folder selected
// there. What each list does with its items is its setup's.
#pragma once

#include "TreeStore.h"
#include "core/Step.h"
#include "lists/ListFormBase.h"

#include <functional>

class DataSet;
class QMenu;
class TPathTree;

class TFolderItemsList : public TListFormBase {
    Q_OBJECT
public:
    struct Setup {
        QString objectName, caption, gridKey, exportTitle;
        QString idField;          // CheckID, SetID
        QStringList nameFields;   // the item's name in the move's messages, joined
        bool folders = true;      // items kept per goods folder, the tree beside them
        QString treeName;         // the tree's object name
        bool commaAfterSingle = true;    // a single pick's name ends with "," as well
        bool folderDeleteRight = false;  // 删除数据 needs the right to delete base data
        bool itemDeleteRight = true;     // 删除 needs the right to delete base data
        TreeTable tree = TreeTable::goodsFolders();
        QString gridMenuWord;            // the grid menu's 新增, 修改, 删除 + this word ("参数")
        QString treeTitle = QStringLiteral("商品目录");   // the tree's accessible name, and the
                                                          // move's "请选择对应…" word
        std::function<ListQuery(int folder)> query;
        // the item's dialog (id 0: a new item) over the list; true when it saved anything
        std::function<bool(int folder, int id, DataSet* list, QWidget* parent)> edit;
        // the import into the folder, named as the tree shows it; true when it added anything
        std::function<bool(int folder, const QString& folderName, QWidget* parent)> import;
        std::function<StepResult(const QList<int>& ids)> removeItems;
        std::function<StepResult(int folder)> removeFolder;
        // the copy of source's items into target, named as the tree shows it: how many were
        // copied, or the refusal (the target gone meanwhile)
        std::function<Result<int>(int source, int target, const QString& targetName)> paste;
        std::function<StepResult(const QList<int>& ids, int target)> move;
    };

    explicit TFolderItemsList(Setup setup, QWidget* parent = nullptr);

    QAction* BtnImport;           // 导入
    QAction* BtnAdd;              // 新增
    QAction* BtnEdit;             // 修改
    QAction* BtnDel;              // 删除
    QMenu* PopupGrid;             // 新增, 修改, 删除 (each + gridMenuWord) (, 更换目录)
    QAction* MnMove = nullptr;    // 更换目录
    // with folders only
    TPathTree* Tree = nullptr;
    QMenu* PopupTree = nullptr;
    QAction* MnCopy = nullptr;       // 复制数据
    QAction* MnPaste = nullptr;      // 粘贴数据
    QAction* MnDelFolder = nullptr;  // 删除数据
    QAction* MnMoveHere = nullptr;   // 更换目录(&S)
    QAction* MnImport = nullptr;     // 导入数据(&E)

    // The folder whose items are listed; 0 before a folder is clicked.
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
    // The items picked for a move, as the messages name them.
    const QString& pickedNames() const { return pickedNames_; }

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int currentId() const;
    // The listed folder's name as the tree shows it.
    QString folderName() const;
    // The selected rows' ids, or the current row's when none is selected.
    QList<int> chosenIds(bool* multi = nullptr) const;
    void reread();
    void updateCommands();
    bool mayDelete();

    Setup setup_;
    int folder_ = 0;
    int copySource_ = 0;
    QList<int> picked_;
    QString pickedNames_;
    bool pickedMulti_ = false;
};
