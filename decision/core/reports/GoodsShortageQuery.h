// "商品统计" and "缺货分析".
//
// Goods statistics: per goods (商品汇总表) or per warehouse and goods (库房商品汇总表) the
// lines of the approved stock documents whose approval date lies in the range (price
// adjustments and purchase price changes left out), counted and summed by kind of
// movement, with the cost of what went out, the profit and margin, and the current stock,
// average price and stock value from StoreGoodsShu (of the chosen goods state; over every
// warehouse of the operator's scope in the goods summary, of the row's warehouse
// otherwise). Without the cost right the cost, profit, margin, average price and stock
// value columns are empty.
//
// Shortage analysis: every goods with a minimum stock, per warehouse in use (ZTFlags 0) or
// over all of them ("所有库房"), its current stock (of a goods state when chosen) and the
// shortage MinChayi = minimum − stock. Within the operator's goods-folder and warehouse
// scopes.
#pragma once

#include "reports/GrossProfitFilter.h"

namespace decisionreports {

struct GoodsStatsFilter {
    QDate from, to;          // approval date
    int storeId = 0, clientId = 0, departId = 0;
    QString goodsState;      // 成品, 半成品, 样品; empty: any
    int folderId = 0;
    QString selfCode, goodsName, model;
};

// perStore: 库房商品汇总表 (the warehouse a key and StoreName filled).
ListQuery goodsStatsQuery(const GoodsStatsFilter& f, const DataScopes& scopes, bool perStore, bool withCost);

struct ShortageFilter {
    bool perStore = true;    // 按各库房算
    int storeId = 0;         // a chosen warehouse implies per warehouse
    QString goodsState;
    int folderId = 0;
    QString selfCode, goodsName, model;
};

ListQuery shortageQuery(const ShortageFilter& f, const DataScopes& scopes);

} // namespace decisionreports
