// The twin reminder lists "配送超时" and "预约配送": they open with the search panel
// collapsed and list at once, then list again with the filters at "查询"; "单据详情" shows
// the current row's document. Each form names its list; the boxes the two do not share
// exist only on the list that has them.
#pragma once

#include "DeliveryDueQuery.h"
#include "TripFilterPanel.h"
#include "lists/ListFormBase.h"

class QComboBox;
class QLineEdit;

class TDeliveryDueList : public TListFormBase, public deliverylists::TripBoxes {
    Q_OBJECT
public:
    deliverylists::DueList list() const { return list_; }

    QAction* BtnDanju;                       // 单据详情
    // the shared boxes come with TripBoxes
    QComboBox* CBlsit = nullptr;             // overdue: 拉送地址 / 业务备注
    QLineEdit* UserAddress;
    QLineEdit* Note = nullptr;               // appointment: 备    注
    QLineEdit* DelCode = nullptr;            // overdue: 配送单号
    QComboBox* CarCPH2 = nullptr;            // overdue: 车 牌 号
    QComboBox* CBInOut = nullptr;            // appointment: 出入方向
    QComboBox* CBPrint;                      // 打印审核
    QComboBox* CBType;                       // 单据类型

    deliverylists::DueFilter filter() const;
    void QueryClick();
    void DetailClick();
    void updateButtons();

protected:
    TDeliveryDueList(deliverylists::DueList list, QWidget* parent);
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    deliverylists::DueList list_;
};
