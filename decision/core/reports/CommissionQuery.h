// "销售提成统计": per salesman (汇总表), salesman and goods (商品汇总表) or salesman, goods and
// document (明细表) the counted sales lines, their quantity, amount and commission, largest
// commission first. A line of a document with a second salesman gives each of the two a
// row of its own: half a line, half the quantity and amount, and his own commission
// (Amount × TcMoney for the first, Amount × TcMoney2 for the second, never halved). The
// two rows are both kept when alike; one salesman named twice gets both halves.
//
// Rows: mc (for the form), SellManName, InOutNo, InOutDate, MuluName, LSelfCode,
// LGoodsName, LModel, LStyle, LUnit, SumDan, SumAmount, AvePrice, SumMoneyes, TcMoney.
#pragma once

#include "reports/GrossProfitFilter.h"

#include <QStringList>

namespace decisionreports {

enum class CommissionGrouping { Salesman = 0, Goods = 1, Detail = 2 };
QStringList commissionGroupings();   // 汇总表, 商品汇总表, 明细表

ListQuery commissionQuery(const SalesLineFilter& f, const DataScopes& scopes, CommissionGrouping g);

// The half-line rule of the salesman reports as the panes total it: SumDan as a decimal
// ("2.5"), a whole count without decimals.
QString countText(double sumDan);

} // namespace decisionreports
