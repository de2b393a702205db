/*
 * Builds the SQL for searching delivery trips. tripSource() supplies the joins and the base
 * condition, searchBase() puts the select list in front of it, applyTripFilter() adds the user's
 * choices and the data scopes, and searchQuery() chains these and sets the order. The string lists
 * offered as choices are tied to the filter by position alone: the index of an entry is what
 * TripFilter carries, and the column arrays and switches here read it back. Reordering a list
 * therefore means reordering its counterpart too.
 */
#include "DeliverySearchQuery.h"
#include "names/Documents.h"


namespace deliverylists {

namespace {

// The date columns of tripDateColumns(), in the same order.
const char* const kTripDateColumns[] = {"a.InOutDate",  "a.PrintDate", "a.CheckDate",  "a.SonghuoDate",
                                        "b.PrintDate",  "b.DelDate",   "b.ResultDate", "b.UpdateDate"};

// The person columns of tripPersonRoles(); the porter and the salesman have their own tests.
const char* const kTripPersonColumns[] = {"b.InputMan", "b.PrintMan", "b.ResultMan", "b.UpdateMan", "b.SongLaMan",
                                          "a.ZDMan",    "a.PrintMan", "a.CheckMan",  nullptr,       nullptr};

// Indexed by TripFilter's docType, parallel to tripDocTypes(). Entry 0 stands for the blank choice
// and is never compared; the seventh choice, other deliveries, has no entry because it is no stock
// document type.
const int kDocTypes[] = {0, int(StockDocType::Transfer), int(StockDocType::PurchaseReceipt), int(StockDocType::PurchaseReturn),
                         int(StockDocType::SalesOutbound), int(StockDocType::SalesReturn)};

// Adds no condition when the range is switched off or its column index lies outside the table, so
// a bad index never reaches the array.
void applyRange(ListQuery& q, const DateRange& r)
{
    if (!r.on || r.column < 0 || r.column >= int(std::size(kTripDateColumns))) return;
    q.dateRange(QString::fromLatin1(kTripDateColumns[r.column]), r.from, r.to);
}

} // namespace

// The position of a caption is the DateRange column: index 5, "配送日期", selects b.DelDate.
QStringList tripDateColumns()
{
    return {QStringLiteral("业务单据日期"), QStringLiteral("业务打印日期"), QStringLiteral("业务审核日期"),
            QStringLiteral("业务拉送日期"), QStringLiteral("配送打印日期"), QStringLiteral("配送日期"),
            QStringLiteral("拉送完成日期"), QStringLiteral("修改日期")};
}

QStringList tripTextKinds() { return {QStringLiteral("配送内容"), QStringLiteral("未送/拉回原因")}; }

// The positions are the case values of the state switch in applyTripFilter(); the blank entry 0
// filters nothing.
QStringList tripStates()
{
    return {QString(), QStringLiteral("未打印"), QStringLiteral("已打印"), QStringLiteral("未回单"), QStringLiteral("已回单")};
}

QStringList tripDocTypes()
{
    return {QString(),
            QStringLiteral("调拨单"),
            QStringLiteral("采购入库单"),
            QStringLiteral("采购退货单"),
            QStringLiteral("销售出库单"),
            QStringLiteral("销售退货单"),
            QStringLiteral("其他配送单")};
}

// Positions 0 to 7 index kTripPersonColumns directly. The last two, porter and salesman, hold null
// there and are tested separately.
QStringList tripPersonRoles()
{
    return {QStringLiteral("配送制单员"), QStringLiteral("配送打印员"), QStringLiteral("配送回单员"),
            QStringLiteral("配送修改人"), QStringLiteral("配送员"),     QStringLiteral("业务制单员"),
            QStringLiteral("业务打印员"), QStringLiteral("业务审核员"), QStringLiteral("搬运员"),
            QStringLiteral("业务责任人")};
}

// There is no else branch, so an unlisted type, or a trip without a document row, yields null;
// searchBase() relies on concat to treat that as empty.
QString docTypeNameSql()
{
    return QStringLiteral("(case a.InOutType when 2 then '调拨单' when 11 then '采购入库单' when 12 then '采购退货单'"
                          " when 16 then '销售出库单' when 17 then '销售退货单' end)");
}

// Needs the aliases a and s in the surrounding statement. With a as the inbound row in store B and
// the outbound row of the same number in store A, the result is "A 到 B"; a missing store name
// becomes an empty string instead of turning the whole text null. Any other document, or none,
// takes the expression passed in.
QString transferAddressSql(const QString& otherwise)
{
    return QStringLiteral("(case when a.InOutType = %1 then coalesce((select y.TypeName from StoreGoodsInOut o"
                          " join YansecimaKf y on y.StoreID = o.StoreID where o.InOutNo = a.InOutNo and o.InOutType = %1"
                          " and %2 order by o.InOutRecnum limit 1), '') || ' 到 ' || coalesce(s.TypeName, '')"
                          " else %3 end)")
        .arg(QString::number(int(StockDocType::Transfer)), flagsSet("o.InOutFlags", stockflag::Outbound), otherwise);
}

// The lateral join is a left join, so a trip without a matching document survives with a all null;
// the closing where then keeps such a trip only if it is of class 2. The extra joins must go in
// before that where and may use a, b, s, c, d and v.
QString tripSource(const QString& joins)
{
    // A trip of class 0 or 1 counts when its document (the inbound row of a transfer)
    // needs transport and is not superseded by a batch split; other deliveries have none.
    // The document is looked up per trip by its number ("offset 0" keeps the look-up apart
    // from the join order): the trips of a date range cost the same on a year or ten of
    // documents, whatever the planner guesses of the flag tests.
    return QStringLiteral(
        " from CarDelivery b"
        " left join lateral (select sd.* from StoreGoodsInOut sd where sd.InOutNo = b.InOutNo and b.DelClassID < 2"
        " and %1 and %2"
        " and ((sd.InOutType = %3 and %4) or sd.InOutType in (%5)) offset 0) a on true"
        " left join YansecimaKf s on s.StoreID = a.StoreID"
        " left join ClientInfo c on c.ClientID = a.ClientID"
        " left join Department d on d.DepartID = a.DepartID"
        " left join CarListInfo v on v.CarCPH = b.CarCPH")
               .arg(flagsSet("sd.YewuFlag", yewuflag::NeedsDelivery), flagsClear("sd.InOutFlags", stockflag::SplitHidden),
                    QString::number(int(StockDocType::Transfer)), flagsClear("sd.InOutFlags", stockflag::Outbound),
                    stockTypes({StockDocType::PurchaseReceipt, StockDocType::PurchaseReturn, StockDocType::SalesOutbound,
                                StockDocType::SalesReturn}))
        + joins + QStringLiteral(" where (a.InOutRecnum is not null or b.DelClassID = 2)");
}

// Contact, phone and address prefer what the trip itself stores; nullif turns an empty string into
// null so that coalesce falls back to the document. For a class 2 trip the document type is null
// and concat leaves just "其他配送单".
QString searchBase()
{
    return QStringLiteral("select a.InOutRecnum, a.InOutType, a.InOutDate, a.InOutNo, a.InOutFlags, a.YewuFlag, a.Note,"
                          " a.SonghuoDate, 0 as msgflag, a.CheckDate,"
                          " coalesce(nullif(b.UserName, ''), a.UserName) as UserName,"
                          " coalesce(nullif(b.UserTele, ''), a.UserTele) as UserTele,"
                          " %1 as UserAddress,"
                          " b.GoodsInfo, b.DelID, b.DelDate, b.DelCode, b.CarCPH, b.SongLaMan, b.GoodsNumber, b.TangNum,"
                          " b.GongliNum, b.GuolvFee, b.OntherFee, b.AreFee, b.TruckageFee, b.ResultDate, b.DelFlag,"
                          " b.NoSuceeNote, b.Notes, b.DelClassID,"
                          " sl.C_name as SongLaManName,"
                          " dbo.fn_GetTruckManName(b.DelID) as TruckManName,"
                          " s.TypeName as StoreName,"
                          " sm.C_name as SellManName,"
                          " c.ClientName, d.DepartName, v.CarName,"
                          " ot.SBValues as OntherTypeName,"
                          " concat(%2, case when b.DelClassID = 2 then '其他配送单' end)::varchar(40) as InOutTypeName")
               .arg(transferAddressSql(QStringLiteral("coalesce(nullif(b.UserAddress, ''), a.UserAddress)")),
                    docTypeNameSql())
        // the names by joins on unique keys, not a look-up per trip
        + tripSource(QStringLiteral(" left join DepartPeson sl on sl.C_code = b.SongLaMan"
                                    " left join DepartPeson sm on sm.C_code = a.SellMan"
                                    " left join SBItemValue ot on ot.ItemID = 32 and ot.ValueOrder = b.OntherType"));
}

void applyTripFilter(ListQuery& q, const DataScopes& scopes, const TripFilter& f)
{
    applyRange(q, f.range1);
    applyRange(q, f.range2);
    // Ids count as chosen from 1 upwards; zero or less leaves the column unfiltered.
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.contains(QStringLiteral("b.UserName"), f.contact);
    q.contains(QStringLiteral("b.UserTele"), f.phone);
    q.contains(QStringLiteral("b.UserAddress"), f.address);
    q.contains(QStringLiteral("a.InOutNo"), f.docNo);
    // a plate is one vehicle: compared whole, without regard to letter case
    if (!f.plate.trimmed().isEmpty())
        q.where(QStringLiteral("lower(b.CarCPH) = lower(:plate)"), {{QStringLiteral(":plate"), f.plate.trimmed()}});
    q.contains(QStringLiteral("b.DelCode"), f.tripNo);
    q.contains(QStringLiteral("a.Note"), f.docNote);
    q.contains(QStringLiteral("b.Notes"), f.tripNote);
    // Only kind 1 searches the reason for non-delivery; any other value searches the goods text.
    q.contains(f.textKind == 1 ? QStringLiteral("b.NoSuceeNote") : QStringLiteral("b.GoodsInfo"), f.text);
    switch (f.state) {
    case 1: q.where(QStringLiteral("b.PrintDate is null")); break;
    case 2: q.where(QStringLiteral("b.PrintDate is not null")); break;
    case 3: q.where(QStringLiteral("b.ResultDate is null")); break;
    case 4: q.where(QStringLiteral("b.ResultDate is not null")); break;
    default: break;
    }
    // Choice 6 is tested on the trip's class, since other deliveries have no document row whose
    // type could be compared.
    if (f.docType == 6) q.where(QStringLiteral("b.DelClassID = 2"));
    else if (f.docType > 0 && f.docType < int(std::size(kDocTypes))) q.equals(QStringLiteral("a.InOutType"), kDocTypes[f.docType]);
    const QString person = f.person.trimmed();
    if (!person.isEmpty()) {
        if (f.personRole == TripPorterRole) {
            // A subquery rather than a join, so a trip with several porters still appears once.
            q.where(QStringLiteral("b.DelID in (select x.DelID from CarDelivery_Detail x where x.TruckMan = :porter)"),
                    {{QStringLiteral(":porter"), person}});
        } else if (f.personRole == 9) {
            q.where(QStringLiteral("(a.SellMan = :sellman or a.SellMan2 = :sellman)"), {{QStringLiteral(":sellman"), person}});
        } else if (f.personRole >= 0 && f.personRole < 8) {
            // The bound of 8 keeps the two null entries of the column table from being read.
            q.equals(QString::fromLatin1(kTripPersonColumns[f.personRole]), person);
        }
    }
    // Zero is a valid type here, unlike the ids above, so only a negative value means no choice.
    q.equals(QStringLiteral("b.OntherType"), f.otherType, f.otherType >= 0);
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.clientScope(scopes.clients, QStringLiteral("a"));
}

// Newest trips first; DelID settles the order of trips dispatched at the same moment.
ListQuery searchQuery(const DataScopes& scopes, const TripFilter& f)
{
    ListQuery q(searchBase());
    applyTripFilter(q, scopes, f);
    return q.orderBy(QStringLiteral("b.DelDate desc, b.DelID desc"));
}

// The results match the numbers of SlipKind. A nonzero param38 picks the variant with goods lines:
// class 1 gives 3 instead of 2. Classes other than 0 and 1 give 4 whatever the parameter.
int deliverySlipKind(int delClass, int param38)
{
    switch (delClass) {
    case 0: return param38 != 0 ? 1 : 0;
    case 1: return param38 != 0 ? 3 : 2;
    default: return 4;
    }
}

} // namespace deliverylists
