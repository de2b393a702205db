/*
 * Reads GoodsInfoList for the product boxes: one function supplies the statement that finds goods
 * by number, the other loads the goods of a known code.
 */
#include "OrderProduct.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace orders {

QString productLookupSql()
{
    // Where several goods share a number, the lowest GoodsCode wins.
    return QStringLiteral("SELECT GoodsCode, SelfCode, GoodsName, Model, Style FROM GoodsInfoList"
                          " WHERE lower(SelfCode) = lower(:code) ORDER BY GoodsCode LIMIT 1");
}

ProductShown productShown(Connection& db, int goodsCode)
{
    ProductShown p;
    if (goodsCode <= 0) return p;
    DataSet g(db);
    g.open(QStringLiteral("SELECT GoodsCode, SelfCode, GoodsName, Model, Style FROM GoodsInfoList WHERE GoodsCode = :g"),
           {{QStringLiteral(":g"), goodsCode}});
    if (g.isEmpty()) return p;
    // Set only after the row is found, so an unknown code leaves 0.
    p.goodsCode = goodsCode;
    p.selfCode = g.asString(QStringLiteral("SelfCode"));
    p.description = g.asString(QStringLiteral("GoodsName")) + g.asString(QStringLiteral("Model")) + g.asString(QStringLiteral("Style"));
    return p;
}

} // namespace orders
