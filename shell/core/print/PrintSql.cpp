/*
 * Composes the SQL text that reads stock documents, production intakes, orders and delivery notes
 * for printing; no statement is run here. The document functions select one header row and the
 * line functions one row per goods line, and the caller binds the placeholders each text names.
 * PersonName and the shared goods columns are pasted into the larger texts, so the table aliases
 * used there (a, b, x, o, m) must match what the pasted parts refer to. The functions keep no
 * state and can be called in any order.
 */
#include "PrintSql.h"

#include "names/Documents.h"

namespace printsql {

// The argument is pasted in as SQL, so it has to be a column expression of the enclosing query and
// not a value. Pass it qualified, as in a.SellMan: inside the subquery a bare name that
// DepartPeson also has would bind to pn instead. The subquery with LIMIT 1 keeps the outer row
// count unchanged, and an unknown code gives NULL instead of dropping the row.
QString PersonName(const QString& column)
{
    return QStringLiteral("(CASE WHEN %1 IN ('admin', 'ADMIN') THEN '管理员' ELSE "
                          "(SELECT pn.C_name FROM DepartPeson pn WHERE pn.C_code = %1 LIMIT 1) END)")
        .arg(column);
}

// Relies on ItemID and ValueOrder together naming at most one row, because a scalar subquery that
// returns two makes the whole statement fail. No match gives NULL. As in PersonName, the column is
// SQL text and should be qualified by its alias.
QString LookupText(int itemId, const QString& column)
{
    return QStringLiteral("(SELECT lv.SBValues FROM SBItemValue lv WHERE lv.ItemID = %1 AND lv.ValueOrder = %2)")
        .arg(itemId)
        .arg(column);
}

// The set of paired types is decided by IsPairedStockDoc alone, so printing keeps no second list
// that could drift from it.
bool IsPairedType(int t) { return IsPairedStockDoc(StockDocType(t)); }

// These names reach the paper through the :typename placeholder of StockDoc. A number without a
// case here yields an empty name, so a new type needs its own line.
QString StockTypeName(int t)
{
    switch (StockDocType(t)) {
    case StockDocType::OtherIn: return QStringLiteral("其他入库单");
    case StockDocType::OtherOut: return QStringLiteral("其他出库单");
    case StockDocType::Transfer: return QStringLiteral("调拨单");
    case StockDocType::Stocktaking: return QStringLiteral("盘点单");
    case StockDocType::Assembly: return QStringLiteral("组装拆分单");
    case StockDocType::PriceAdjustment: return QStringLiteral("调价单");
    case StockDocType::PurchaseReceipt: return QStringLiteral("采购入库单");
    case StockDocType::PurchaseReturn: return QStringLiteral("采购退货单");
    case StockDocType::PurchasePriceChange: return QStringLiteral("采购调价单");
    case StockDocType::SalesOutbound: return QStringLiteral("销售出库单");
    case StockDocType::SalesReturn: return QStringLiteral("销售退货单");
    case StockDocType::MaterialIn: return QStringLiteral("生产材料入库单");
    case StockDocType::MaterialOut: return QStringLiteral("生产材料单");
    case StockDocType::ProductionIntake: return QStringLiteral("生产入库单");
    default: return QString();
    }
}

// Alias a is the printed row and b its partner, joined on the bound :inrow instead of a column of
// a. With :inrow = -1 no partner matches, and the left joins still return the row of a with
// InStoreName and the other In columns NULL. For a pair, StoreName and OutStoreName both come from
// the out row, while InStoreName is the store of the in row.
QString StockDoc()
{
    // The CASE tests approval before printing, so a document with both CheckDate and PrintDate
    // reads as approved. SumAmount is a subquery because joining the lines would multiply the
    // header row; it is NULL for a document without lines.
    return QStringLiteral(
               "SELECT a.*, s.TypeName AS StoreName, s.TypeName AS OutStoreName, s2.TypeName AS InStoreName, "
               "b.InOutRecnum AS InInOutRecnum, b.DJMoneys AS InDJMoneys, "
               "c.ClientCode, c.ClientName, c.Connector, c.TelePhone, c.MobilePhone, c.Address AS ClientAddress, c.Fax, "
               "d.DepartName, %1 AS SellManName, %2 AS SellMan2Name, %3 AS ShiyongManName, %4 AS ZDManName, "
               "%5 AS CheckManName, %6 AS PrintManName, cu.CustomName, :typename AS InOutTypeName, "
               "CASE WHEN a.CheckDate IS NOT NULL THEN '单据已审核' WHEN a.PrintDate IS NOT NULL THEN '单据已打印未审核' "
               "ELSE '单据未打印未审核' END AS StateName, "
               "(SELECT sum(x.Amount) FROM StoreGoodsInOutDetail x WHERE x.InOutRecnum = a.InOutRecnum) AS SumAmount "
               "FROM StoreGoodsInOut a "
               "LEFT JOIN YansecimaKf s ON s.StoreID = a.StoreID "
               "LEFT JOIN StoreGoodsInOut b ON b.InOutRecnum = :inrow "
               "LEFT JOIN YansecimaKf s2 ON s2.StoreID = b.StoreID "
               "LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID "
               "LEFT JOIN Department d ON d.DepartID = a.DepartID "
               "LEFT JOIN CustomInfo cu ON cu.CustomID = a.CustomID "
               "WHERE a.InOutRecnum = :id")
        .arg(PersonName(QStringLiteral("a.SellMan")), PersonName(QStringLiteral("a.SellMan2")),
             PersonName(QStringLiteral("a.ShiyongMan")), PersonName(QStringLiteral("a.ZDMan")),
             PersonName(QStringLiteral("a.CheckMan")), PersonName(QStringLiteral("a.PrintMan")));
}

namespace {
// the goods columns every line list shares
const char* const kGoods = "b.SelfCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit";
} // namespace

// All four branches return the same columns under the same names in the same order, so one
// template can print any type; a column added to one must be added to the others, as a typed NULL
// where it has no meaning. Only the assembly and price adjustment texts contain :inrow, the other
// two just :id.
QString StockLines(int t, bool cost)
{
    // The shared goods columns are written with alias b, so every branch has to join GoodsInfoList
    // as b.
    const QString goods = QString::fromLatin1(kGoods);
    // the unit cost only for an operator who may see costs; the column stays, empty
    const auto costOf = [cost](const char* alias) {
        // The alias is the line source of the calling branch: x, o or a. The NULL is cast to
        // numeric and named CBPrice so that the column keeps its type and name whichever way cost
        // is set.
        return cost ? QStringLiteral("%1.CBPrice").arg(QLatin1String(alias)) : QStringLiteral("NULL::numeric AS CBPrice");
    };
    // Sorting by dir first keeps the two halves apart while the numbering runs on: two consumed
    // lines and one produced line come out as 1 and 2 with 出库, then 3 with 入库. The window and the
    // final ORDER BY must use the same keys, or LineNo would not follow the printed order.
    if (StockDocType(t) == StockDocType::Assembly) {
        // assembly: the consumed lines (out row), then the produced ones (in row)
        return QStringLiteral(
                   "SELECT row_number() OVER (ORDER BY x.dir, x.MXRecNum) AS LineNo, "
                   "CASE x.dir WHEN 0 THEN '出库' ELSE '入库' END AS Direction, %1, x.GoodsCode, x.GoodsState, x.Amount, "
                   "x.SalePrice, round(x.Amount * x.SalePrice, 4) AS Moneys, x.OldSalePrice, x.Discount, %2, "
                   "NULL::numeric AS InSalePrice, NULL::numeric AS InMoneys, NULL::numeric AS DiffMoneys, x.Notes "
                   "FROM (SELECT a.*, 0 AS dir FROM StoreGoodsInOutDetail a WHERE a.InOutRecnum = :id "
                   "      UNION ALL SELECT a.*, 1 AS dir FROM StoreGoodsInOutDetail a WHERE a.InOutRecnum = :inrow) x "
                   "JOIN GoodsInfoList b ON b.GoodsCode = x.GoodsCode ORDER BY x.dir, x.MXRecNum")
            .arg(goods, costOf("x"));
    }
    // The two sides are matched by position, the n-th out line with the n-th in line by MXRecNum,
    // so both rows must hold their lines in the same order. An out line without a partner stays,
    // with its In columns and DiffMoneys NULL. Example: Amount 10, out price 5 and in price 5.5
    // give Moneys 50, InMoneys 55 and DiffMoneys 5.
    if (StockDocType(t) == StockDocType::PriceAdjustment) {
        // price adjustment: each out line (old price) beside its in line (new price)
        return QStringLiteral(
                   "WITH o AS (SELECT a.*, row_number() OVER (ORDER BY a.MXRecNum) AS n FROM StoreGoodsInOutDetail a "
                   "           WHERE a.InOutRecnum = :id), "
                   "     i AS (SELECT a.*, row_number() OVER (ORDER BY a.MXRecNum) AS n FROM StoreGoodsInOutDetail a "
                   "           WHERE a.InOutRecnum = :inrow) "
                   "SELECT o.n AS LineNo, '' AS Direction, %1, o.GoodsCode, o.GoodsState, o.Amount, o.SalePrice, "
                   "round(o.Amount * o.SalePrice, 4) AS Moneys, o.OldSalePrice, o.Discount, %2, "
                   "i.SalePrice AS InSalePrice, round(o.Amount * i.SalePrice, 4) AS InMoneys, "
                   "round(o.Amount * i.SalePrice, 4) - round(o.Amount * o.SalePrice, 4) AS DiffMoneys, o.Notes "
                   "FROM o JOIN GoodsInfoList b ON b.GoodsCode = o.GoodsCode LEFT JOIN i ON i.n = o.n ORDER BY o.n")
            .arg(goods, costOf("o"));
    }
    // Both prices sit on one row here, so no partner is needed: CBPrice is shown as SalePrice and
    // the row's SalePrice as InSalePrice. Amount 4 with CBPrice 12.5 and SalePrice 11 gives Moneys
    // 50, InMoneys 44 and DiffMoneys -6. MXFlag = 1 selects the put-back rows; without it the
    // other rows of the document would be printed too.
    if (StockDocType(t) == StockDocType::PurchasePriceChange) {
        // purchase price change: the rows putting the goods back at the new price carry the
        // old price as their cost
        return QStringLiteral(
                   "SELECT row_number() OVER (ORDER BY a.MXRecNum) AS LineNo, '' AS Direction, %1, a.GoodsCode, "
                   "a.GoodsState, a.Amount, a.CBPrice AS SalePrice, round(a.Amount * a.CBPrice, 4) AS Moneys, "
                   "a.OldSalePrice, a.Discount, %2, a.SalePrice AS InSalePrice, "
                   "round(a.Amount * a.SalePrice, 4) AS InMoneys, "
                   "round(a.Amount * a.SalePrice, 4) - round(a.Amount * a.CBPrice, 4) AS DiffMoneys, a.Notes "
                   "FROM StoreGoodsInOutDetail a JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode "
                   "WHERE a.InOutRecnum = :id AND a.MXFlag = 1 ORDER BY a.MXRecNum")
            .arg(goods, costOf("a"));
    }
    // Every other type number ends here, including one that StockTypeName has no name for. Moneys
    // is rounded per line to four places, so 3 at 0.33335 gives 1.0001.
    return QStringLiteral("SELECT row_number() OVER (ORDER BY a.MXRecNum) AS LineNo, '' AS Direction, %1, a.GoodsCode, "
                          "a.GoodsState, a.Amount, a.SalePrice, round(a.Amount * a.SalePrice, 4) AS Moneys, "
                          "a.OldSalePrice, a.Discount, %2, NULL::numeric AS InSalePrice, "
                          "NULL::numeric AS InMoneys, NULL::numeric AS DiffMoneys, a.Notes "
                          "FROM StoreGoodsInOutDetail a JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode "
                          "WHERE a.InOutRecnum = :id ORDER BY a.MXRecNum")
        .arg(goods, costOf("a"));
}

// The stock document a leads, and its production order m is found by a.YewuCode = m.InOutNo. Plain
// names such as InOutNo and Notes come from the order, those with New in front from the intake.
// Without an order the row still comes back: goods and department fall back to the intake's own
// through coalesce, and the order's columns are NULL.
QString ProductionIntakeDoc()
{
    // Each LATERAL subquery is cut to one row by LIMIT 1 and joined ON true, so neither several
    // orders of one number nor several lines can multiply the result. Amount and GoodsState are
    // therefore those of the first line by MXRecNum. NoSuccNumber is what remains to be made: 100
    // ordered with 60 done gives 40.
    return QStringLiteral(
               "SELECT si.COMname, si.tel AS COMtel, s.TypeName AS StoreName, m.InOutNo, m.OldInOutNo, m.DesignCode, "
               "m.MadeBaoCode, m.UserName, m.UserTele, m.UserAddress, g.SelfCode AS Selfcode, "
               "trim(concat_ws(' ', g.GoodsName, g.Model, g.Style)) AS GoodsInfo, m.MadeNumber, m.MadePrice, m.DJMoneys, "
               "m.BeginDate, m.EndDate, m.Notes, m.InOutDate, %1 AS SellMan, %2 AS MassMan, %3 AS SafeMan, "
               "c.ClientCode, c.ClientName, c.Connector, c.TelePhone, c.MobilePhone, c.Address, c.Fax, d.DepartName, "
               "a.InOutNo AS NewInOutNo, a.Note AS NewNote, a.InOutDate AS NewInOutDate, %4 AS NewSellMan, "
               "l.Amount AS NewNumber, l.GoodsState, m.SuccNumber, (m.MadeNumber - m.SuccNumber) AS NoSuccNumber, "
               "m.BanCengNumber, a.DJMoneys AS NewMoneys, :zd AS ZDName, g.Unit "
               "FROM StoreGoodsInOut a "
               "LEFT JOIN LATERAL (SELECT x.COMname, x.tel FROM sysinfo x ORDER BY x.userID LIMIT 1) si ON true "
               "LEFT JOIN YansecimaKf s ON s.StoreID = a.StoreID "
               "LEFT JOIN LATERAL (SELECT x.* FROM MadeInfoMaster x WHERE x.InOutNo = a.YewuCode "
               "                   ORDER BY x.InOutType LIMIT 1) m ON true "
               "LEFT JOIN LATERAL (SELECT x.GoodsCode, x.GoodsState, x.Amount FROM StoreGoodsInOutDetail x "
               "                   WHERE x.InOutRecnum = a.InOutRecnum ORDER BY x.MXRecNum LIMIT 1) l ON true "
               "LEFT JOIN GoodsInfoList g ON g.GoodsCode = coalesce(m.MadeGoodscode, l.GoodsCode) "
               "LEFT JOIN ClientInfo c ON c.ClientID = m.ClientID "
               "LEFT JOIN Department d ON d.DepartID = coalesce(m.DepartID, a.DepartID) "
               "WHERE a.InOutRecnum = :id")
        .arg(PersonName(QStringLiteral("m.SellMan")), PersonName(QStringLiteral("m.MassMan")),
             PersonName(QStringLiteral("m.SafeMan")), PersonName(QStringLiteral("a.SellMan")));
}

// The Plan columns describe the goods named in the order's header (PlanGoodscode), not its lines,
// and are NULL when the header names none.
QString OrderDoc()
{
    // The flag conditions are built by flagsSet from the orderflag names, so no bit values are
    // written out here. The first match wins: an order both printed and approved shows 已审核, and
    // 已打印 appears for one neither approved nor rejected.
    return QStringLiteral(
               "SELECT a.*, s.TypeName AS StoreName, c.ClientCode, c.ClientName, c.Connector, c.TelePhone, c.MobilePhone, "
               "c.Address AS ClientAddress, c.Fax, d.DepartName, %1 AS SellManName, %2 AS ZDManName, %3 AS CheckManName, "
               "%4 AS PrintManName, :typename AS InOutTypeName, g.SelfCode AS PlanSelfCode, g.GoodsName AS PlanGoodsName, "
               "g.Model AS PlanModel, g.Style AS PlanStyle, g.Unit AS PlanUnit, "
               "CASE WHEN %5 THEN '已审核' WHEN %6 THEN '已驳回' "
               "WHEN %7 THEN '已打印' ELSE '未审核' END AS StateName, "
               "(SELECT sum(x.Amount) FROM OrderInOutDetail x WHERE x.OrderRecnum = a.OrderRecnum) AS SumAmount "
               "FROM OrderInOut a "
               "LEFT JOIN YansecimaKf s ON s.StoreID = a.StoreID "
               "LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID "
               "LEFT JOIN Department d ON d.DepartID = a.DepartID "
               "LEFT JOIN GoodsInfoList g ON g.GoodsCode = a.PlanGoodscode "
               "WHERE a.OrderRecnum = :id")
        .arg(PersonName(QStringLiteral("a.SellMan")), PersonName(QStringLiteral("a.ZDMan")),
             PersonName(QStringLiteral("a.CheckMan")), PersonName(QStringLiteral("a.PrintMan")),
             flagsSet("a.InOutFlags", orderflag::Approved), flagsSet("a.InOutFlags", orderflag::Rejected),
             flagsSet("a.InOutFlags", orderflag::Printed));
}

// OpenAmount is the part of the line not yet covered by FHAmount: Amount 100 with FHAmount 30
// leaves 70. It turns negative when FHAmount exceeds Amount and is NULL when either is NULL.
QString OrderLines()
{
    return QStringLiteral("SELECT row_number() OVER (ORDER BY a.MXRecNum) AS LineNo, %1, a.GoodsCode, a.GoodsState, "
                          "a.Amount, a.SalePrice, round(a.Amount * a.SalePrice, 4) AS Moneys, a.FHAmount, "
                          "(a.Amount - a.FHAmount) AS OpenAmount, a.Notes "
                          "FROM OrderInOutDetail a JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode "
                          "WHERE a.OrderRecnum = :id ORDER BY a.MXRecNum")
        .arg(QString::fromLatin1(kGoods));
}

// Selects no CBPrice, which is why it needs no cost switch as StockLines does.
QString DeliveryLines()
{
    return QStringLiteral("SELECT row_number() OVER (ORDER BY a.MXRecNum) AS LineNo, b.SelfCode, a.GoodsCode, "
                          "b.ChucangCode, b.GoodsName, a.OldSalePrice, b.Model, b.Style, b.Unit, a.Amount, a.SalePrice, "
                          "a.GoodsState, a.Notes, a.Discount, round(a.Amount * a.SalePrice, 4) AS Moneys "
                          "FROM StoreGoodsInOutDetail a JOIN GoodsInfoList b ON a.GoodsCode = b.GoodsCode "
                          "WHERE a.InOutRecnum = :id ORDER BY a.MXRecNum");
}

} // namespace printsql
