// "车辆档案": the vehicle register beside the department tree. A click on a department lists
// its vehicles (in service, disposed or all, by the panel's "车辆状态"); the query panel
// ("查询", hidden at start) searches the whole register. Vehicles are added, changed,
// deleted, imported, exported and moved to another department ("更换部门" on the grid, then
// "部门更换" on the target department in the tree). Disposed vehicles are drawn in red.
#pragma once

#include "lists/DepartTreeList.h"

#include <QStringList>

class IdComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmCarList : public TDepartTreeListBase {
    Q_OBJECT
public:
    explicit TFrmCarList(QWidget* parent = nullptr);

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

    void runQuery();
    void AddClick() override;
    void EditClick() override;
    void DeleteClick() override;
    void ImportClick() override;

    const QStringList& platesToMove() const { return movingKeys(); }

protected:
    ListQuery listQuery() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;
    void departmentChosen(int departId) override;
    bool mayMove() override;
    StepResult moveRows(const QStringList& keys, int target, const QString& targetName) override;

private:
    void reread();

    bool byTree_ = false;
    bool queried_ = false;
};
