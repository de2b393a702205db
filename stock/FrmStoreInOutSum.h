// "商品汇总": per goods and warehouse, what came in and went out through the stock documents
// approved in a period, with amounts, the cost of what went out and the margin (cost
// figures only with right 104030), and the current stock.
#pragma once

#include "StockQueryList.h"

class DateEdit;
class IdComboBox;
class QComboBox;
class QToolButton;

class TFrmStoreInOutSum : public TStockQueryList {
    Q_OBJECT
public:
    explicit TFrmStoreInOutSum(QWidget* parent = nullptr);

    DateEdit* InOutDate1;       // 日期范围: from
    DateEdit* InOutDate2;       // to
    IdComboBox* CMBStore;       // 库房名称
    QToolButton* SPStore;
    IdComboBox* CMBClientID;    // 往来单位
    QToolButton* SPClientID;
    IdComboBox* CMBDepartID;    // 部门
    QToolButton* SPDepartID;
    QComboBox* CBGoodsState;    // 状态
    QLabel* SumInAmount;        // 入库数量:
    QLabel* SumInMoney;         // 入库金额:
    QLabel* SumOutCost;         // 出库成本:
    QLabel* SumOutMoney;        // 出库金额:
    QLabel* SumOutAmount;       // 出库数量:
    QLabel* SumMargin;          // 毛利:
    QLabel* SumMarginRate;      // 毛利率(%):

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void showSums() override;
};
