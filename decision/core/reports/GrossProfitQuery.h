// "销售毛利": the gross profit of the counted sales lines, summed by one of 21 groupings or
// listed line by line (明细表, newest document first).
//
// Summary rows carry DayData, ClientName, StoreName, DepartName, SellManName, ZDManName,
// PrintManName, CheckManName, MuluName, LSelfCode, LGoodsName, LModel, LStyle, LUnit,
// SumDan, SumAmount, AvePrice, SumMoneyes, sumCBMoneyes, Maoli and MaoliLv, highest profit
// first. In the salesman groupings a line of a document with a second salesman gives each
// of the two half of it (SumDan 0.5 and half of every figure); both halves are kept even
// when the two lines are alike, and a document naming one salesman twice gives him both.
//
// Without the cost right (104030) the cost, profit and margin columns are empty and the
// groups come by sales amount.
#pragma once

#include "reports/GrossProfitFilter.h"

#include <QStringList>

namespace decisionreports {

enum class ProfitGrouping {
    Year = 0, Month, Day, Customer, Store, Depart, Salesman, Maker, Printer, Checker, Goods,
    // 11–20: the key of 0–9 with goods
    Detail = 21,
};

QStringList profitGroupings();   // 年汇总表 … 审核员和商品汇总表, 明细表

// The grid fields a grouping shows besides the measures (DayData … goods columns).
QStringList profitKeyFields(int grouping);

ListQuery grossProfitQuery(const SalesLineFilter& f, const DataScopes& scopes, int grouping, bool withCost);

// The document state text of a row: "需送货" (YewuFlag bit 1), then "未打印"/"已打印" (bit 2 of
// InOutFlags), then "未审核"/"已审核" (bit 4).
QString documentStateSql(const QString& alias = QStringLiteral("a"));

} // namespace decisionreports
