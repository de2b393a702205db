// "车辆档案": the vehicle register beside the department tree. A click on a department lists
// its vehicles (in service, disposed or all, by the panel's "车辆状态"); the query panel
// ("查询", hidden at start) searches the whole register. Vehicles are added, changed,
// deleted, imported, exported and moved to another department ("更换部门" on the grid, then
// "部门更换" on the target department in the tree). Disposed vehicles are drawn in red.
#pragma once

#include "lists/ListFormBase.h"

#include <QStringList>

class IdComboBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TPathTree;

class TFrmCarList : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmCarList(QWidget* parent = nullptr);

    TPathTree* TreeView1;
    QMenu* TreePopup;           // 部门更换, 导入信息, 退出
    QAction* NMoveHere;
    QAction* NTreeImport;
    QAction* NTreeClose;
    QMenu* GridPopup;           // 新增, 修改, 删除, 更换部门, 导出数据, 退出
    QAction* NAdd;
    QAction* NEdit;
    QAction* NDelete;
    QAction* NChooseMove;
    QAction* NExportData;
    QAction* NGridClose;
    QAction* BtnAdd;            // 新增
    QAction* BtnEdit;           // 修改
    QAction* BtnDel;            // 删除
    QAction* BtnImport;         // 导入
    QAction* BtnQuery;          // 查询 (shows or hides the query panel)
    QLineEdit* EditCPH;         // 车 牌 号
    QLineEdit* EditName;        // 车辆名称
    QComboBox* CMBYanse;        // 车辆颜色
    QLineEdit* EditNotes;       // 备    注
    IdComboBox* CMBType;        // 车辆类型
    IdComboBox* CMBDepart;      // 部    门
    QToolButton* SPDepart;
    IdComboBox* CMBRanyou;      // 燃油类型
    QComboBox* CMBFlag;         // 车辆状态: 全部, 正常, 已清理
    QPushButton* BtnChaxun;     // 查询
    QPushButton* BtnGuanbi;     // 关闭
    QLabel* StatusDepart;       // 当前部门：

    void showDepartment(int departId);
    void runQuery();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void ImportClick();
    void ChooseMoveClick();
    void MoveHereClick();

    const QStringList& platesToMove() const { return movePlates_; }

protected:
    ListQuery listQuery() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;

private:
    void reread();

    bool byTree_ = false;
    bool queried_ = false;
    int depart_ = 0;
    QStringList movePlates_, moveNames_;
    bool moveBatch_ = false;
};
