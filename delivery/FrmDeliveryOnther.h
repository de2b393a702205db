// "其他配送": the trips without a business document. 新增 and 修改 open the editor, 删除
// removes an open trip with its porters, 打印 prints the current trip's note; a finished trip
// (with a completion date) can still be printed, but no longer changed or deleted. The fees
// of the trips listed are summed below the list.
#pragma once

#include "TripFilterPanel.h"
#include "OtherDeliverySteps.h"
#include "lists/ListFormBase.h"

class DateEdit;
class IdComboBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmDeliveryOnther : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmDeliveryOnther(QWidget* parent = nullptr);

    QAction* ButtonAdd;         // 新增
    QAction* ButtonEdit;        // 修改
    QAction* ButtonDel;         // 删除
    QAction* BtnPrint;          // 打印
    DateRangeBoxes dates;       // CBZhidan, CBDate, DateBegin, DateEnd
    IdComboBox* OntherType;     // 配送类型
    QComboBox* CarCPH;          // 车 牌 号 (its text)
    QLineEdit* UserAddress;     // 配送地址
    QLineEdit* DelCode;         // 配送单号
    QLineEdit* Notes;           // 备    注
    QLineEdit* UserTele;        // 联系电话
    QLineEdit* UserName;        // 联 系 人
    QLineEdit* GoodsInfo;       // 配送内容
    QComboBox* CBState;         // 单据状态
    PickedCombo JsMan;          // the person
    QComboBox* CBpenson;        // 配送员, 制单员, 打印员
    QPushButton* BtnChaxun;     // 查询 (关闭 beside it closes the form)
    QLabel* StatusAreFee;       // 运费：
    QLabel* StatusGuolvFee;     // 过路费：
    QLabel* StatusTruckageFee;  // 搬运费：
    QLabel* StatusOntherFee;    // 其他费：

    deliverylists::OtherDeliveryFilter filter() const;
    int currentTrip() const;
    void updateButtons();
    void QueryClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void PrintClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    void requery(int keepTrip);
};
