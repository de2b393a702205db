// The summary reports whose figures the database's procedures compute (部门统计, 往来单位统计,
// 客户统计, 人员统计, 回访统计, 营业总表, 利润总表): the call of each procedure with its
// arguments as bound values. Dates run [from, to + 1 day), except for the turnover and profit
// totals, which hand over the last day itself (the procedure includes it whole). An unchosen
// id is -1, no person NULL; the operator goes last where the procedure takes one.
#pragma once

#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace decisionreports {

struct SummaryRange {
    int dateKind = 0;   // 0 业务日期, 1 打印日期, 2 审核日期, 3 回访日期
    QDate from, to;
};

ListQuery departSumCall(const SummaryRange& r, int departId, int measure, const QString& operatorId);
ListQuery clientSumCall(const SummaryRange& r, int clientId, int measure, const QString& operatorId);

struct CustomSumArgs {
    int departId = -1, clientId = -1, memberType = -1;
    QString code, name, tel;
    bool withNonMembers = true;   // 含非会员
    int measure = 0;
};
ListQuery customSumCall(const SummaryRange& r, const CustomSumArgs& a, const QString& operatorId);

// The staff and follow-up procedures take no operator: their rows are kept to the staff of
// the operator's departments here.
ListQuery personSumCall(const QDate& from, const QDate& to, int departId, const QString& person, const DataScope& departs);
// mode: 1 delivery persons only, 2 salesmen only, 0 both
ListQuery huifangSumCall(const QDate& from, const QDate& to, int departId, const QString& person, int mode,
                         const DataScope& departs);
// The follow-up mode of the two tick boxes: 1 only 配送员, 2 only 业务员, else 0.
int huifangMode(bool deliveryMen, bool salesmen);

// 营业总表 / 利润总表 by report type 0 日报表, 1 月报表, 2 年报表, 3 门店表 or 部门表.
enum class TotalsFamily { Turnover, Profit };
QString totalsProcedure(TotalsFamily family, int reportType);
// Without the cost right (withCost false) the profit totals leave 生产成本, 支出合计, 毛利 and
// 毛利率 empty.
ListQuery totalsCall(TotalsFamily family, int reportType, const QDate& from, const QDate& to, int departId,
                     const QString& operatorId, bool withCost = true);

// The measure boxes (排名方式).
QStringList departSumMeasures();
QStringList clientSumMeasures();
QStringList customSumMeasures();

} // namespace decisionreports
