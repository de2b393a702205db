#include "LedgerStatistics.h"

namespace accounts {

namespace {

// The rows of the side matching the filter (alias a, partner k).
void addConditions(ListQuery& q, LedgerSide side, const StatisticsFilter& f, const DataScopes& scopes)
{
    q.dateRange(QStringLiteral("a.YwDate"), f.from, f.to);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.contains(QStringLiteral("a.DanCode"), f.danCode);
    q.contains(QStringLiteral("a.SFcode"), f.sfCode);
    q.contains(QStringLiteral("a.Note"), f.note);
    q.contains(QStringLiteral("a.DataType"), f.dataType);
    q.equals(QStringLiteral("a.SFType"), f.sfType, f.sfType >= 0);
    q.equals(QStringLiteral("a.SellMan"), f.sellMan.trimmed(), !f.sellMan.trimmed().isEmpty());
    q.equals(QStringLiteral("a.ZDMan"), f.zdMan.trimmed(), !f.zdMan.trimmed().isEmpty());
    if (f.typeId > 0)
        q.where(QStringLiteral("k.TypeID IN (SELECT TypeID FROM TYClient WHERE Paths LIKE :tp OR TypeID = :tid)"),
                {{QStringLiteral(":tp"), QStringLiteral("%,%1,%").arg(f.typeId)}, {QStringLiteral(":tid"), f.typeId}});
    q.partnerScope(scopes, sideTexts(side).scopeKind, QStringLiteral("a"));
}

} // namespace

ListQuery ledgerDetailQuery(LedgerSide side, const StatisticsFilter& f, const DataScopes& scopes)
{
    ListQuery q(QStringLiteral(
                    "SELECT a.YwRecnum, a.ClientID, k.ClientName, a.YwDate, a.DataType, a.DanCode, a.YwMoney, a.SkMoney,"
                    " v.SBValues AS SKtypeName, p1.C_name AS ZDManName, p2.C_name AS SellManName, a.SFcode, a.Note,"
                    " a.InOutRecnum,"
                    // the kind of the row's stock document, looked up by its key row by row: joined,
                    // the planner may read every stock document ever written to match one month
                    " coalesce((SELECT d.InOutType FROM StoreGoodsInOut d WHERE d.InOutRecnum = a.InOutRecnum), -1) AS InOutType"
                    " FROM ClientYewu a JOIN ClientInfo k ON k.ClientID = a.ClientID"
                    " LEFT JOIN SBItemValue v ON v.ItemID = 11 AND v.ValueOrder = a.SFType"
                    " LEFT JOIN DepartPeson p1 ON p1.C_code = a.ZDMan"
                    " LEFT JOIN DepartPeson p2 ON p2.C_code = a.SellMan"
                    " WHERE %1")
                    .arg(sideTexts(side).partnerCondition));
    addConditions(q, side, f, scopes);
    return q.orderBy(QStringLiteral("a.YwDate DESC, a.YwRecnum DESC"));
}

ListQuery ledgerSummaryQuery(LedgerSide side, const StatisticsFilter& f, const DataScopes& scopes)
{
    ListQuery rows(QStringLiteral("SELECT a.ClientID, a.YwMoney, a.SkMoney FROM ClientYewu a JOIN ClientInfo k ON k.ClientID = a.ClientID"
                                  " WHERE %1")
                       .arg(sideTexts(side).partnerCondition));
    addConditions(rows, side, f, scopes);
    const QString balance = balanceExpression(side, QStringLiteral("x"));
    const QString closing = side == LedgerSide::Receivable ? QStringLiteral("g.SkMoney - g.YwMoney") : QStringLiteral("g.YwMoney - g.SkMoney");
    // the period's sums per partner, and what every partner brought forward, summed in one
    // pass over the earlier rows (looked up partner by partner through the index, the earlier
    // years cost a random read per row: ten times the pass on five years)
    ListQuery q = rows.nestedIn(QStringLiteral(
        "WITH m AS (%1),"
        " g AS (SELECT ClientID, coalesce(sum(YwMoney), 0) AS YwMoney, coalesce(sum(SkMoney), 0) AS SkMoney FROM m GROUP BY ClientID),"
        " i AS (SELECT x.ClientID, sum(") + balance + QStringLiteral(") AS InitMoney FROM ClientYewu x"
        " WHERE x.YwDate < :bf GROUP BY x.ClientID)"
        " SELECT g.ClientID, k.ClientName, coalesce(i.InitMoney, 0) AS InitMoney, g.YwMoney, g.SkMoney,"
        " coalesce(i.InitMoney, 0) + ") + closing + QStringLiteral(" AS Yue"
        " FROM g JOIN ClientInfo k ON k.ClientID = g.ClientID LEFT JOIN i ON i.ClientID = g.ClientID"
        " ORDER BY k.ClientName, g.ClientID"));
    q.bindValue(QStringLiteral(":bf"), f.from.isValid() ? QVariant(f.from.startOfDay()) : QVariant(QDateTime(QDate(1900, 1, 1), QTime())));
    return q;
}

} // namespace accounts
