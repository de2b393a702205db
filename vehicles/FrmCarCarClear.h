// "车辆清理": the disposed vehicles, listed by "查询" (nothing before), with the total of the
// disposal amounts. From here a disposal is recorded ("新增"), shown and rewritten ("查看"),
// printed, and undone ("恢复": the vehicle is in service again with all its data).
#pragma once

#include "lists/ListFormBase.h"

class IdComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmCarCarClear : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmCarCarClear(QWidget* parent = nullptr);

    QAction* BtnAdd;            // 新增
    QAction* BtnView;           // 查看
    QAction* BtnRestore;        // 恢复
    QAction* BtnPrint;          // 打印
    QLineEdit* EditCPH;         // 车 牌 号
    QLineEdit* EditName;        // 车辆名称
    QComboBox* CMBYanse;        // 车辆颜色
    QLineEdit* EditNotes;       // 清理说明
    IdComboBox* CMBType;        // 车辆类型
    IdComboBox* CMBDepart;      // 部    门
    QToolButton* SPDepart;
    IdComboBox* CMBRanyou;      // 燃油类型
    IdComboBox* CMBChuli;       // 清理方式
    QPushButton* BtnChaxun;     // 查询
    QPushButton* BtnGuanbi;     // 关闭
    QLabel* StatusMoney;        // 清理金额：

    void QueryClick();
    void AddClick();
    void ViewClick();
    void RestoreClick();
    void PrintClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;

private:
    void reread();
};
