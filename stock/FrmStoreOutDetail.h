// "其他出库明细": the line dialog of the other stock-out document. It is the stock-in dialog
// (TFrmStoreInDetail) with the goods' list price as the proposed price and, beside the
// current stock, what can still be put on a document ("开单数：").
#pragma once

#include "FrmStoreInDetail.h"

class TFrmStoreOutDetail : public TFrmStoreInDetail {
    Q_OBJECT
public:
    explicit TFrmStoreOutDetail(QWidget* parent = nullptr);

    QLabel* LabelOpen;   // 开单数

protected:
    QString proposedPriceField() const override;
    void showMoreStock(int goodsCode, const QString& state) override;
    void clearMoreStock() override;
};

int EditStockOutLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, QWidget* parent = nullptr);
