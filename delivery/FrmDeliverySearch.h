// "配送查询": every trip, open or settled, with its document, vehicle, people, fees and
// result; the fees of the trips found are summed below the list. "特权打印" reprints the
// current trip's delivery note, "单据详情" shows the document of a trip that has one.
#pragma once

#include "TripFilterPanel.h"
#include "lists/ListFormBase.h"

#include <memory>

class QLabel;

class TFrmDeliverySearch : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmDeliverySearch(QWidget* parent = nullptr);
    ~TFrmDeliverySearch() override;

    QAction* BtnUpdate;   // 特权打印
    QAction* BtnDanju;    // 单据详情
    std::unique_ptr<deliverylists::TripFilterPanel> Filter;
    QLabel* StatusAreFee;       // 运费：
    QLabel* StatusGuolvFee;     // 过路费：
    QLabel* StatusTruckageFee;  // 搬运费：
    QLabel* StatusOntherFee;    // 其他费：

    void QueryClick();
    // Reprints the current trip's note; false when nothing was printed.
    bool PrintClick();
    void DetailClick();
    void updateButtons();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;
};
