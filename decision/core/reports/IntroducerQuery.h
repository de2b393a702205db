// "介绍分析": the counted sales lines of documents with an introducer (a.Introducer not blank),
// summed per introducer text as stored (汇总表) or per introducer and goods (明细表), ranked
// by lines, quantity, amount or profit, largest first. One branch: a document with two
// salesmen counts each line once. The operator's scopes apply as in the other sales reports.
//
// Rows: Introducer, MuluName, LSelfCode, LGoodsName, LModel, LStyle, LUnit, SumDan,
// SumAmount, AvePrice, SumMoneyes, Maoli (empty without the cost right), mc for the form.
#pragma once

#include "reports/GrossProfitFilter.h"

namespace decisionreports {

enum class IntroducerMeasure { Lines = 0, Quantity = 1, Amount = 2, Profit = 3 };

// withCost false: Maoli empty, and a profit ranking ranks by amount.
ListQuery introducerQuery(const SalesLineFilter& f, const DataScopes& scopes, bool withGoods, IntroducerMeasure m,
                          bool withCost);

} // namespace decisionreports
