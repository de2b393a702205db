// "配送统计": the trips found by the delivery search's filters, grouped and ranked; the
// groups are numbered in their order and the fees and trips summed below the list.
#pragma once

#include "TripFilterPanel.h"
#include "DeliveryStatsQuery.h"
#include "lists/ListFormBase.h"

#include <memory>

class QComboBox;
class QLabel;

class TFrmDeliverySum : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmDeliverySum(QWidget* parent = nullptr);
    ~TFrmDeliverySum() override;

    std::unique_ptr<deliverylists::TripFilterPanel> Filter;
    QComboBox* CBBoxType;       // 排名内容
    QComboBox* RzCBPX;          // 排名方式
    QLabel* StatusAreFee;       // 运费：
    QLabel* StatusGuolvFee;     // 过路费：
    QLabel* StatusTruckageFee;  // 搬运费：
    QLabel* StatusOntherFee;    // 其他费：
    QLabel* StatusSumFee;       // 总费用：
    QLabel* StatusSumDan;       // 笔数：

    deliverylists::StatsGrouping grouping() const;
    deliverylists::StatsRanking ranking() const;
    void QueryClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    void groupingChanged();
    void updateExportTitle();
};
