/*
 * Reads one order and its material lines into two datasets for printing and names the template by
 * the order's type. The header is opened first and the lines follow when it has a row, both by the
 * same key. A caller therefore has to test the returned name before it touches the lines.
 */
#include "MadeOrderPrintData.h"

#include "MadeOrderKind.h"
#include "db/Connection.h"
#include "db/DataSet.h"

namespace production {

QString madeOrderTemplate(int inOutType)
{
    // A type other than outsourcing gets the production template; there is no error for an unknown
    // one.
    return inOutType == int(MadeType::Outsourcing) ? QStringLiteral("委托加工单") : QStringLiteral("生产单");
}

QString openMadeOrderPrintData(Connection& db, int ScRecNum, DataSet& doc, DataSet& lines)
{
    const SqlParams key{{QStringLiteral(":r"), ScRecNum}};
    // The names come by left joins, so an order without a client, or with a product that is gone,
    // still prints, with those fields null.
    doc.open(QStringLiteral(
                 "select a.ScRecNum, a.InOutNo, a.InOutType, a.InOutDate, a.MadeNumber, a.MadePrice, a.DJMoneys,"
                 " a.BeginDate, a.EndDate, a.Notes, a.OldInOutNo, a.MadeBaoCode, a.DesignCode, a.UserName, a.UserTele,"
                 " a.UserAddress, a.PrintNum, c.SelfCode as MadeSelfCode, c.GoodsName as MadeGoodsName, c.Model as MadeModel,"
                 " c.Style as MadeStyle, c.Unit as MadeUnit, s.TypeName as StoreName, k.ClientName, d.DepartName,"
                 " p1.C_name as SellManName, p2.C_name as SafeManName, p3.C_name as MassManName, p4.C_name as ZDManName,"
                 " p5.C_name as CheckManName"
                 " from MadeInfoMaster a"
                 " left join GoodsInfoList c on c.GoodsCode = a.MadeGoodscode"
                 " left join YansecimaKf s on s.StoreID = a.StoreID"
                 " left join ClientInfo k on k.ClientID = a.ClientID"
                 " left join Department d on d.DepartID = a.DepartID"
                 " left join DepartPeson p1 on p1.C_code = a.SellMan"
                 " left join DepartPeson p2 on p2.C_code = a.SafeMan"
                 " left join DepartPeson p3 on p3.C_code = a.MassMan"
                 " left join DepartPeson p4 on p4.C_code = a.InputMan"
                 " left join DepartPeson p5 on p5.C_code = a.CheckMan"
                 " where a.ScRecNum = :r"),
             key);
    // The lines dataset is not opened in this case.
    if (doc.isEmpty()) return QString();
    // LineNo numbers by RecNum, the same key that sorts the rows, so the printed numbers run 1, 2,
    // 3 down the page. Moneys is rounded per line: 1.25 × 0.3333 = 0.416625 becomes 0.4166.
    lines.open(QStringLiteral("select row_number() over (order by a.RecNum) as LineNo, b.SelfCode, b.ChucangCode, b.GoodsName,"
                              " b.Model, b.Style, b.Unit, a.GoodsCode, a.GoodsState, a.Amount, a.SalePrice,"
                              " round(a.Amount * a.SalePrice, 4) as Moneys, a.Notes"
                              " from MadeInfo_Stuff a left join GoodsInfoList b on b.GoodsCode = a.GoodsCode"
                              " where a.ScRecNum = :r order by a.RecNum"),
               key);
    return madeOrderTemplate(doc.asInteger(QStringLiteral("InOutType")));
}

} // namespace production
