// "资产减少": the disposed assets within the operator's departments, with 新增 (a disposal),
// 查看 (the disposal of the row), 恢复 (back in service), 打印 and the total of 处理金额.
// The list is read at 查询.
#pragma once

#include "lists/ListFormBase.h"

class IdComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmFixedClear : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFixedClear(QWidget* parent = nullptr);

    QAction* BtnAdd;       // 新增
    QAction* BtnView;      // 查看
    QAction* BtnRestore;   // 恢复
    QAction* BtnPrint;     // 打印
    QLineEdit *SelfCode, *GoodsName, *Model, *ChuliNote;
    IdComboBox *DepartID, *ChuliDepartID, *ChuliFlag;
    QComboBox* ShiyongType;
    QPushButton* BtnQuery;       // 查询
    QPushButton* BtnCloseForm;   // 关闭
    QLabel* StatusMoney;         // 处理金额：

    bool query();
    void addDisposal();
    void viewDisposal();
    bool restore();
    void print();

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;

private:
    bool hasRows() const;
    void reread();
};
