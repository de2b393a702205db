// "调拨单明细": the line dialog of the warehouse transfer. It is the stock-out dialog with an
// out state and price (at the source warehouse) and an in state and price (at the target):
// it shows the stock at the source in the out state with what can still be put on a
// document there, and the stock at the target in the in state; a goods proposes its latest
// purchase price for both prices.
#pragma once

#include "FrmStoreOutDetail.h"

class TFrmStoreDiaoboDetail : public TFrmStoreOutDetail {
    Q_OBJECT
public:
    explicit TFrmStoreDiaoboDetail(QWidget* parent = nullptr);

    // The line to change (goods code > 0) or a new one, the two warehouses, the out and in
    // states to select (the first item when a text is none of them), the document.
    void setTransferLine(int goodsCode, int sourceStore, int targetStore, const QString& outState, const QString& inState,
                         stock::StockDocument& doc);

    QComboBox* InGoodsState;     // 入库状态
    MoneyEdit* EDInSalePrice;    // 入库单价
    QLabel* LabelInStock;        // 入库库存

protected:
    QString proposedPriceField() const override;
    void showMoreStock(int goodsCode, const QString& state) override;
    void clearMoreStock() override;
    void proposePrices(const DataSet& goods) override;
    void takeLinePrices(const DataSet& line) override;
    stock::LineInput lineInput() const override;
    bool validate() override;

private:
    void showInStock();

    int targetStore_ = 0;
};

// Opens the transfer line dialog for a new line (GoodsCode 0, empty states) or for the
// document's current line; returns its LineResult.
int EditTransferLine(int GoodsCode, int SourceStore, int TargetStore, const QString& OutState, const QString& InState,
                     stock::StockDocument& doc, QWidget* parent = nullptr);
