// A register listed beside the department tree (the vehicles, the staff): a click on a
// department lists its rows and names it in the status bar ("当前部门："); the tree's menu
// ("部门更换", the import, "退出") and the grid's menu ("新增", "修改", "删除", "更换部门",
// "导出数据", "退出") run the form's commands. Moving rows to another department takes two
// steps: "更换部门" on the grid remembers the chosen rows (told "你选中…为: … 请选择对应部门"),
// "部门更换" on the target department in the tree asks and moves them.
//
// A form places the tree where its left panel goes (placeDepartTree), its menus after its grid
// (placeDepartMenus; further tree items go in with TreePopup->insertAction), and states what
// a move takes (moveRows and the columns naming a row).
#pragma once

#include "lists/ListFormBase.h"

#include <QStringList>

class QMenu;
class TPathTree;

class TDepartTreeListBase : public TListFormBase {
    Q_OBJECT
public:
    TPathTree* TreeView1 = nullptr;
    QMenu* TreePopup = nullptr;   // 部门更换, the import, 退出
    QAction* NMoveHere = nullptr;
    QAction* NTreeImport = nullptr;
    QAction* NTreeClose = nullptr;
    QMenu* GridPopup = nullptr;   // 新增, 修改, 删除, 更换部门, 导出数据, 退出
    QAction* NAdd = nullptr;
    QAction* NEdit = nullptr;
    QAction* NDelete = nullptr;
    QAction* NChooseMove = nullptr;
    QAction* NExportData = nullptr;
    QAction* NGridClose = nullptr;
    QLabel* StatusDepart = nullptr;   // 当前部门：

    // A click on a department (0 or less: nothing happens): lists it and names it.
    void showDepartment(int departId);
    // 更换部门: remembers the chosen rows and tells which.
    void ChooseMoveClick();
    // 部门更换: after asking, moves the remembered rows to the department selected in the tree.
    void MoveHereClick();

    virtual void AddClick() = 0;
    virtual void EditClick() = 0;
    virtual void DeleteClick() = 0;
    virtual void ImportClick() = 0;

protected:
    struct MoveSetup {
        QString noun;              // 车辆, 人员
        QString keyColumn;         // CarCPH, C_code
        QString nameColumn;        // CarName, C_name
        // one selected row counts as a batch (and is taken instead of the current row)
        bool selectedIsBatch = false;
        // a failed move of a single row lists the target department all the same
        bool showTargetOnSingleFailure = false;
        // the move's question names a single row by its key and name as they are (a batch
        // lists each followed by ","); otherwise a single row is listed like a batch
        bool singleAsItIs = false;
        // the column of each row's id, remembered with its key (movingIds): a move that finds
        // its rows by id, not by a key text that may change before the move is made
        QString idColumn = {};
    };

    explicit TDepartTreeListBase(QWidget* parent = nullptr);

    // The department tree (TreeView1) as the left panel.
    void placeDepartTree(int share);
    // The status pane, both menus and their commands; importCaption names the tree's import.
    void placeDepartMenus(const QString& importCaption);
    void setMoveSetup(MoveSetup setup) { move_ = std::move(setup); }

    // The department shown (0 before any).
    int shownDepartment() const { return depart_; }
    // Before the department's rows are read (what the list shows next).
    virtual void departmentChosen(int departId) { Q_UNUSED(departId); }
    // Whether the remembered rows may move now (a refusal shows its own hint).
    virtual bool mayMove() { return true; }
    // Moves the rows of the keys to target (targetName as the tree shows it, for the refusal
    // that names a department deleted meanwhile): done, or the step's refusal (nothing moved,
    // the pending move stays). Throws DbError.
    virtual StepResult moveRows(const QStringList& keys, int target, const QString& targetName) = 0;

    const QStringList& movingKeys() const { return moveKeys_; }
    // The ids of the remembered rows (MoveSetup::idColumn), in the order of movingKeys().
    const QVector<int>& movingIds() const { return moveIds_; }

private:
    MoveSetup move_;
    int depart_ = 0;
    QStringList moveKeys_, moveNames_;
    QVector<int> moveIds_;
    bool moveBatch_ = false;
};
