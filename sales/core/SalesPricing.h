// The pricing of a sales line, without widgets: what the sales line dialog proposes for a
// goods (the customer's price from dbo.fn_GetSellPrice, else the list price, and the
// discount price / list price), the two rules that keep list price, discount and price
// consistent while the operator types, and the stock figures the dialog shows.
//
//   SalesPricing pricing(doc.env());
//   const SalesPrice p = pricing.propose(doc.header().ClientID, memberId, goodsCode, doc.header().InOutDate);
//   OldSalePrice->setText(p.listPrice.toString(MoneyDecimals)); EDSalePrice->… p.price; Discount->… p.discount
//   on leaving EDSalePrice:  Discount->setText(SalesPricing::discountText(OldSalePrice->text(), EDSalePrice->text()));
//   on a list-price change or leaving Discount:
//       EDSalePrice->setText(SalesPricing::priceText(OldSalePrice->text(), Discount->text(), MoneyDecimals));
#pragma once

#include "StockDocument.h"

#include "core/Currency.h"

#include <QDateTime>
#include <QString>

namespace sales {

struct SalesPrice {
    Currency listPrice;      // the goods' list price (GoodsInfoList.SalePrice)
    Currency price;          // the customer's price when there is one, else the list price
    Currency discount;       // price / list price to four decimals; 1 when the list price is 0
    bool special = false;    // the price came from the customer's price list, a promotion or a member price
};

// What the line dialog shows of the warehouse's stock.
struct StockFigures {
    Currency current;        // "当前库存：" (StoreGoodsShu)
    Currency available;      // "开单数：" current stock less what open documents hold
};

class SalesPricing {
public:
    explicit SalesPricing(Workstation env);

    // The price proposed for goods sold to customer (0: none) and member (0: none) on the
    // document's date, by system parameter 20.
    SalesPrice propose(int clientId, int memberId, int goodsCode, const QDateTime& date) const;
    StockFigures stock(int storeId, int goodsCode, const QString& goodsState) const;

    // Price → discount, on leaving the price box: price / list price as "%0.4f" when both are
    // amounts and the list price is not 0, else "1".
    static QString discountText(const QString& listPrice, const QString& price);
    // Discount → price, on a change of the list price or on leaving the discount box: the
    // discount × the list price to four decimals, shown with `decimals`, when both are
    // amounts; else the list price's text as it stands.
    static QString priceText(const QString& listPrice, const QString& discount, int decimals);

private:
    Workstation env_;
};

} // namespace sales
