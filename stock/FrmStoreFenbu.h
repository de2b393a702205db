// "库存分布": the stock of every goods, in total and in one column per enabled warehouse of
// the operator's scope. The columns are the warehouses when the form is created.
#pragma once

#include "StockQueryList.h"

class QComboBox;

class TFrmStoreFenbu : public TStockQueryList {
    Q_OBJECT
public:
    explicit TFrmStoreFenbu(QWidget* parent = nullptr);

    QComboBox* CBGoodsState;   // 状态
    QLabel* SumNumber;         // 数量：
    QLabel* SumMoney;          // 库存金额：

    // The warehouses of the columns "Amount1" … in order.
    const QVector<stock::queries::Warehouse>& warehouses() const { return warehouses_; }

protected:
    ListQuery listQuery() override;
    void showSums() override;
    void stockFilter(bool on) override;

private:
    QVector<stock::queries::Warehouse> warehouses_;
};
