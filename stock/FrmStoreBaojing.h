// "库存报警": the goods whose stock in an enabled warehouse is over their maximum or at or
// under their minimum.
#pragma once

#include "StockQueryList.h"

class IdComboBox;
class QComboBox;
class QToolButton;

class TFrmStoreBaojing : public TStockQueryList {
    Q_OBJECT
public:
    explicit TFrmStoreBaojing(QWidget* parent = nullptr);

    IdComboBox* CMBStore;       // 库房名称
    QToolButton* SPStore;       // "..."
    QComboBox* CBGoodsState;    // 状态
    QCheckBox* CBMax;           // 只判断最大库存
    QCheckBox* CBMin;           // 只判断最小库存
    QLabel* SumMax;             // 最大差异：：
    QLabel* SumMin;             // 最小差异：
    QLabel* SumStock;           // 当前库存：

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void showSums() override;
    void stockFilter(bool on) override;
};
