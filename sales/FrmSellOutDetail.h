// "销售商品明细": the line dialog of the sales documents. It is the stock-out line dialog
// with pricing: the list price (原价) of the goods, the price the customer (and member) pays
// on the document's date (dbo.fn_GetSellPrice by system parameter 20, else the list price)
// and the discount, kept consistent while the operator types — a changed list price
// re-prices at once from the discount, a price left re-derives the discount, a discount
// left re-prices. The line goes to the sales document (putLine), which checks it again.
#pragma once

#include "FrmStoreOutDetail.h"

namespace sales {
class SalesDocument;
}

class TFrmSellOutDetail : public TFrmStoreOutDetail {
    Q_OBJECT
public:
    explicit TFrmSellOutDetail(QWidget* parent = nullptr);

    // The goods of the line to change (0: a new line), the document's warehouse and
    // customer, the state to select, the member (0: none), the document.
    void setSaleLine(int goodsCode, int storeId, int clientId, const QString& state, int customId, sales::SalesDocument& doc);

    MoneyEdit* OldSalePrice;   // 原    价
    MoneyEdit* Discount;       // 折    扣

    // The two rules of list price, discount and price.
    void priceToDiscount();
    void discountToPrice();

protected:
    // A return's line: the quantity is shown and typed as given back (−Amount), above zero
    // (a sign is refused by the box), and stored negated; the proposed price is the goods'
    // list price, for no customer.
    void setReturnLine(bool on);

    bool validate() override;
    StepResult storeLine() override;
    void lineLoaded() override;
    void newLine() override;

private:
    void priceGoods();

    sales::SalesDocument* sale_ = nullptr;
    int clientId_ = 0;
    int customId_ = 0;
    QString lineCode_;   // the goods number of the line being changed
    bool loading_ = false;
    bool returnLine_ = false;
};

// Opens the sales line dialog for a new line (Mode 0) or for the document's current line;
// returns its LineResult.
int ShowSalesLine(int Mode, int StoreID, int ClientID, sales::SalesDocument& doc, const QString& GoodsState, int CustomID,
                  QWidget* parent = nullptr);
