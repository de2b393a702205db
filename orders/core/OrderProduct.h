// The product an order of a kind that plans one (a production plan) is for: found by the
// number an operator types (GoodsInfoList.SelfCode, without regard to case; stopped goods
// included, as a plan may be made for any product in the catalogue) and shown as its number
// and its description — name, model and style written together.
#pragma once

#include <QString>

class Connection;

namespace orders {

// The look-up of the product box (:code bound to the trimmed number): GoodsCode, SelfCode,
// GoodsName, Model, Style.
QString productLookupSql();

struct ProductShown {
    int goodsCode = 0;     // 0: none (no product, or it left the catalogue)
    QString selfCode;
    QString description;   // GoodsName + Model + Style
};

// The product of a goods code as its boxes show it.
ProductShown productShown(Connection& db, int goodsCode);

} // namespace orders
