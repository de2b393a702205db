// The stock balance queries (库房查询, 库存报警, 库存分布) and the goods in/out summary
// (商品汇总): their statements, with every typed value bound and the operator's scopes
// appended, and the figures of their status bars. None of them writes.
//
// Cost figures (average cost, stock value, purchase price, cost of goods issued, margin)
// are read only for an operator who may see costs (right 104030); for the others the
// statements give those columns empty.
#pragma once

#include "core/Currency.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class Connection;
class DataSet;

namespace stock::queries {

// The goods filters every query offers: number, name and model containing the trimmed text,
// a goods folder with every folder below it.
struct GoodsFilter {
    QString SelfCode, GoodsName, Model;
    int Folder = 0;
};

// ---- 库房查询: one row per goods and enabled warehouse (store > 0: that one), with the
// quantity, average cost and value of each state: WHNumber/WHAvePrice/WHMoney (成品),
// PSNumber/… (半成品), YPNumber/… (样品), and the goods' BuyPrice and SalePrice.
ListQuery stockQuery(const DataScopes& scopes, const GoodsFilter& goods, int store, bool withCost);

// ---- 库存报警: one row per goods that has a stock limit and enabled warehouse; WHNumber is
// the stock of the chosen state (every state when blank), MaxChayi = WHNumber − MaxNumber and
// MinChayi = WHNumber − MinNumber where that limit is set. A limit that is not set (empty or
// 0) is never tested. The rows are those the test alarms:
enum class AlarmTest {
    Either,    // both boxes or neither: over the maximum or at or under the minimum
    MaxOnly,   // 只判断最大库存: over the maximum
    MinOnly,   // 只判断最小库存: at or under the minimum
};
ListQuery alarmQuery(const DataScopes& scopes, const GoodsFilter& goods, int store, const QString& state, AlarmTest test);

// ---- 库存分布: one column per warehouse.
struct Warehouse {
    int StoreID = 0;
    QString TypeName;
};
// The enabled warehouses by name; with scopes, only those of their warehouse scope.
// The distribution's columns are those within the scope.
QVector<Warehouse> enabledWarehouses(Connection& db, const std::optional<DataScopes>& scopes);
// One row per goods: WHNumber, WHMoney and WHAvePrice (WHMoney / WHNumber, the mean of the
// warehouses' averages when nothing is in stock) over the warehouses within the operator's
// scope, and "Amount" + n = the stock in the n-th warehouse of columns; of the chosen state
// only when one is chosen.
ListQuery distributionQuery(const DataScopes& scopes, const GoodsFilter& goods, const QString& state, const QVector<Warehouse>& columns,
                            bool withCost);

// ---- 商品汇总: per goods and warehouse, the lines of stock documents approved in the period
// (price adjustments and purchase price changes aside; a batch split supersedes only
// documents not approved): RKAmount/RKMoneyes in, CKAmount/CKMoneyes out, CKCBMoneyes the cost of what
// went out, Maoli the margin, MaoliLv the margin in percent (empty without out money), and
// the current stock DQNumber/DQAvePrice/DQMoney of the chosen state (every state when blank).
struct SummaryFilter {
    QDate From, To;          // approval dates, both days included
    int StoreID = 0, ClientID = 0, DepartID = 0;   // 0: any
    GoodsFilter goods;
    QString GoodsState;      // blank: any
};
ListQuery summaryQuery(const DataScopes& scopes, const SummaryFilter& filter, bool withCost);

// ---- status bars
// Σ of a field over the rows shown, each value taken with four decimals.
Currency sumOf(const DataSet& rows, const QString& field);
// Σ of several fields over the rows shown.
Currency sumOf(const DataSet& rows, const QStringList& fields);
// 毛利率(%) of the sums: margin × 100 / out money, nothing when |out money| ≤ 0.0001.
std::optional<Currency> marginRate(Currency margin, Currency outMoney);
// Shows only the rows where at least one of the fields is not 0 (on), or every row read.
void showNonZero(DataSet& rows, const QStringList& fields, bool on);

} // namespace stock::queries
