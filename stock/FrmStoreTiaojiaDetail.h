// "调价单明细": the line dialog of the price adjustment. The old price is the warehouse's
// average price of the goods in the chosen state (never typed); the new price is typed. With
// the quantity box empty, choosing a goods and state proposes the whole current stock, so
// that by default all of it is revalued. Beside the current stock it shows what can still be
// put on a document ("开单数：").
#pragma once

#include "FrmStoreOutDetail.h"

class TFrmStoreTiaojiaDetail : public TFrmStoreOutDetail {
    Q_OBJECT
public:
    explicit TFrmStoreTiaojiaDetail(QWidget* parent = nullptr);

    MoneyEdit* EDInSalePrice;    // 新单价 (EDSalePrice is 原单价)

protected:
    void showMoreStock(int goodsCode, const QString& state) override;
    void proposePrices(const DataSet& goods) override;
    void takeLinePrices(const DataSet& line) override;
    stock::LineInput lineInput() const override;
    bool validate() override;
};

// Opens the price-adjustment line dialog for a new line (GoodsCode 0) or for the document's
// current line; returns its LineResult.
int EditPriceAdjustmentLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc,
                            QWidget* parent = nullptr);
