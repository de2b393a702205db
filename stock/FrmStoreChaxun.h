// "库房查询": the stock of every goods in every enabled warehouse, by state, with average
// cost and value (cost figures only with right 104030), purchase and list price.
#pragma once

#include "StockQueryList.h"

class IdComboBox;
class QToolButton;

class TFrmStoreChaxun : public TStockQueryList {
    Q_OBJECT
public:
    explicit TFrmStoreChaxun(QWidget* parent = nullptr);

    IdComboBox* CMBStore;     // 库房名称
    QToolButton* SPStore;     // "..."
    QLabel* SumWH;            // 成品数量：
    QLabel* SumPS;            // 半成品数量：
    QLabel* SumYP;            // 样品数量：
    QLabel* SumMoney;         // 库存金额：

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void showSums() override;
    void stockFilter(bool on) override;
};
