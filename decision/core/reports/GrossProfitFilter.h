// The filter of the sales line reports (销售毛利, 介绍分析, 销售提成统计): the sales and sales
// returns that count (not the source of a batch split, see below), two date ranges, the
// party boxes, goods, the document texts, the state boxes and a person in a role, within
// the operator's scopes. Every typed value is a bound parameter.
//
// A document counts when it is not a batch split's source: stockflag::SplitPart clear, or
// SplitSuperseded and SplitHidden both set. SplitPart marks the parts of a split only; a
// recorded follow-up visit sets FollowedUp, so a followed-up sale stays in every figure.
//
// Shared by the decision reports over production orders as well: the date range, the
// folder filter and the goods-folder scope.
#pragma once

#include "lists/ListFilter.h"

#include <QDate>
#include <QString>

namespace decisionreports {

// A ticked range selects [from, to + 1 day) of the column of its kind.
using DateRange = ListDateRange;

struct SalesLineFilter {
    // kinds: 0 a.InOutDate (销售日期), 1 a.PrintDate, 2 a.CheckDate
    DateRange range1, range2;
    int storeId = 0, clientId = 0, departId = 0;   // 0: any
    QString selfCode, goodsName, model;           // contained, without regard to case
    QString goodsState;                           // equal; empty: any
    int folderId = 0;                             // the folder and every folder below it
    QString userName, userTele, userAddress, oldInOutNo, inOutNo, note, notes, introducer;
    int delivery = 0;   // 送货情况: 0 any, 1 需送货, 2 不需送货
    // 审核/打印: 0 any, 1 未审核, 2 已审核, 3 未打印, 4 已打印 (one box, or two boxes
    // whose values both apply: check and print)
    int check = 0;
    int print = 0;      // 打印状态 box of its own: 0 any, 1 未打印, 2 已打印
    int typeItem = 0;   // 单据类型: 0 any, 1 销售单 (16), 2 退货单 (17)
    // A person (staff code) in a role: 0 销售员 (either salesman), 1 审核人, 2 制单员, 3 打印员.
    QString person;
    int personRole = 0;
};

// The filter as conditions (" and …") on a StoreGoodsInOut a, StoreGoodsInOutDetail b,
// GoodsInfoList c; scoped: the operator's department, warehouse, customer and goods-folder
// scopes and "own records only" on a.ZDMan.
ListQuery salesLineConditions(const SalesLineFilter& f, const DataScopes& scopes, bool scoped = true);

// Sales and sales returns, split parts counted, their sources left out.
QString countedSalesCondition(const QString& alias = QStringLiteral("a"));

// ---- shared pieces of the decision reports
// A statement with the values its conditions bound.
ListQuery withParams(const QString& sql, const SqlParams& params);
// Scalar look-ups of a name for small results (a few hundred rows: targets, goods); large
// groupings join their names instead.
QString departName(const QString& idExpr);
QString storeName(const QString& idExpr);
QString folderName(const QString& idExpr);
// DayData: year + "年", month + "月", day + "日" as far as the keys go.
QString dayData(const QString& y, const QString& m, const QString& d);

} // namespace decisionreports
