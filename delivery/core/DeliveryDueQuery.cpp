/*
 * Builds the SQL for the two reminder lists: documents overdue on an open trip, and documents
 * waiting to be dispatched within a number of days. dueQuery picks one of the two base statements,
 * then adds the date ranges, box filters, data scopes and order to it. The overdue statement joins
 * the trips as b and yields a row per trip; the appointment statement knows only the document a,
 * so conditions on b must stay out of it. The functions returning item lists supply the combo
 * texts, and their order is the meaning of the indexes in DueFilter, so texts, arrays and switch
 * cases must change together.
 */
#include "DeliveryDueQuery.h"
#include "DeliveryModel.h"
#include "names/Documents.h"


namespace deliverylists {

namespace {

// Indexed by DateRange::column in the order of dueDateColumns(). The trip date stands last because
// only the overdue statement has b; the appointment list stops at index 3.
const char* const kDueDateColumns[] = {"a.InOutDate", "a.PrintDate", "a.CheckDate", "a.SonghuoDate", "b.DelDate"};
// Indexed by the person role. Entry 0 is null because that role is tested against two columns in
// dueQuery and must not be looked up here.
const char* const kDuePersonColumns[] = {nullptr, "a.CheckMan", "a.ZDMan", "a.PrintMan", "b.SongLaMan"};
// Indexed by the position in dueDocTypes(): choosing item 3, 采购退货单, gives PurchaseReturn. The 0
// only fills the place of the blank item.
const int kDueDocTypes[] = {0, int(StockDocType::Transfer), int(StockDocType::PurchaseReceipt), int(StockDocType::PurchaseReturn),
                            int(StockDocType::SalesOutbound), int(StockDocType::SalesReturn)};

// The columns both lists show of a document: its warehouse s, partner c, department d and
// salesman sm.
QString documentColumns()
{
    // The text relies on the aliases s, c, d and sm from documentJoins(), so the two go together.
    // The goods name function takes system parameter 37 as its second argument, or 0 when the
    // parameter has no row.
    return QStringLiteral(
               "a.InOutRecnum, a.InOutType, a.InOutDate, a.InOutNo, a.InOutFlags, a.YewuFlag, a.UserName, a.UserTele,"
               " a.Note, a.SonghuoDate, 0 as msgflag, a.CheckDate, a.PrintDate,"
               " %1 as UserAddress,"
               " dbo.fn_GetDeliveryGoodsName(a.InOutRecnum,"
               " coalesce((select z.ValueInt from Sysbase z where z.SysID = 37), 0)) as GoodsName,"
               " s.TypeName as StoreName,"
               " sm.C_name as SellManName,"
               " c.ClientName, d.DepartName, %2::varchar(20) as InOutTypeName")
        .arg(transferAddressSql(QStringLiteral("a.UserAddress")), docTypeNameSql());
}

QString documentJoins()
{
    // Left joins keep a document in the list when its warehouse, partner, department or salesman
    // is missing; the name is then null.
    return QStringLiteral(" left join YansecimaKf s on s.StoreID = a.StoreID"
                          " left join ClientInfo c on c.ClientID = a.ClientID"
                          " left join Department d on d.DepartID = a.DepartID"
                          " left join DepartPeson sm on sm.C_code = a.SellMan");
}

QString overdueBase()
{
    // The inner join leaves out documents without a trip and repeats a document for each open
    // trip. A transfer has two rows under one number, and TripDocuments() admits only the inbound
    // one, so its trip isn't listed twice. The agreed date is compared with the current moment,
    // time included.
    return QStringLiteral("select ") + documentColumns()
        + QStringLiteral(", b.DelID, b.DelDate, b.DelCode, b.CarCPH, b.SongLaMan, b.GoodsNumber, b.TangNum, b.GongliNum,"
                         " b.GuolvFee, b.OntherFee, b.AreFee, b.TruckageFee,"
                         " sl.C_name as SongLaManName,"
                         " dbo.fn_GetTruckManName(b.DelID) as TruckManName"
                         " from CarDelivery b join StoreGoodsInOut a on a.InOutNo = b.InOutNo")
        + documentJoins() + QStringLiteral(" left join DepartPeson sl on sl.C_code = b.SongLaMan")
        + QStringLiteral(" where %1 and %2 and %3 and a.SonghuoDate is not null and a.SonghuoDate < getdate()")
              .arg(delivery::deliverysql::OpenTrip(), delivery::deliverysql::NeedsTransport(), delivery::deliverysql::TripDocuments());
}

QString appointmentBase()
{
    // due within the window: whole days from today, as the reminder counts them
    return QStringLiteral("select ") + documentColumns() + QStringLiteral(" from StoreGoodsInOut a") + documentJoins()
        + QStringLiteral(" where %1 and a.PrintDate is not null and %2 and a.SongHuoPdDate is null"
                         " and a.SonghuoDate < CAST(getdate() AS date) + :windowdays")
              .arg(delivery::deliverysql::NeedsTransport(), delivery::deliverysql::ListedRow());
}

void applyRange(ListQuery& q, const DateRange& r, int columns)
{
    // An unticked range or an index outside the list's columns adds no condition. The bound also
    // keeps b.DelDate out of the appointment statement, which would fail on the unknown alias.
    if (!r.on || r.column < 0 || r.column >= columns) return;
    q.dateRange(QString::fromLatin1(kDueDateColumns[r.column]), r.from, r.to);
}

} // namespace

QStringList dueDateColumns(DueList list)
{
    // Both lists share the first four texts, so one index means the same column in either.
    QStringList c{QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期"), QStringLiteral("拉送日期")};
    if (list == DueList::Overdue) c << QStringLiteral("配送日期");
    return c;
}

QStringList duePersonRoles(DueList list)
{
    if (list == DueList::Overdue)
        return {QStringLiteral("责任人"), QStringLiteral("审核人"), QStringLiteral("制单员"), QStringLiteral("打印员"),
                QStringLiteral("配送员")};
    return {QStringLiteral("责任人销售员"), QStringLiteral("审核人"), QStringLiteral("制单员"), QStringLiteral("打印员")};
}

QStringList dueAddressKinds() { return {QStringLiteral("拉送地址"), QStringLiteral("业务备注")}; }

QStringList dueDirections() { return {QString(), QStringLiteral("入库"), QStringLiteral("出库")}; }

QStringList duePrintStates()
{
    // These positions are the cases 1 to 4 of the print state switch in dueQuery; the blank at 0
    // filters nothing.
    return {QString(), QStringLiteral("未打印"), QStringLiteral("已打印"), QStringLiteral("未审核"), QStringLiteral("已审核")};
}

QStringList dueDocTypes()
{
    return {QString(),
            QStringLiteral("调拨单"),
            QStringLiteral("采购入库单"),
            QStringLiteral("采购退货单"),
            QStringLiteral("销售出库单"),
            QStringLiteral("销售退货单")};
}

ListQuery dueQuery(const DataScopes& scopes, DueList list, const DueFilter& f, int days)
{
    const bool overdue = list == DueList::Overdue;
    ListQuery q(overdue ? overdueBase() : appointmentBase());
    // The condition is always true and serves only to bind :windowdays, which the base text
    // already uses. One is added because the base compares with "less than": on the 10th with 3
    // days the limit is the start of the 14th, so the whole 13th is included.
    if (!overdue) q.where(QStringLiteral("true"), {{QStringLiteral(":windowdays"), days + 1}});
    const int columns = overdue ? 5 : 4;
    applyRange(q, f.range1, columns);
    applyRange(q, f.range2, columns);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.contains(QStringLiteral("a.UserName"), f.contact);
    q.contains(QStringLiteral("a.UserTele"), f.phone);
    // The second address kind exists only for the overdue list, where the same text box then
    // searches the document's note.
    q.contains(overdue && f.addressKind == 1 ? QStringLiteral("a.Note") : QStringLiteral("a.UserAddress"), f.address);
    q.contains(QStringLiteral("a.InOutNo"), f.docNo);
    if (!overdue) q.contains(QStringLiteral("a.Note"), f.note);
    if (overdue) {
        q.contains(QStringLiteral("b.DelCode"), f.tripNo);
        // The plate must match as a whole, ignoring case, unlike the trip number above, which
        // matches on a part.
        if (!f.plate.trimmed().isEmpty())
            q.where(QStringLiteral("lower(b.CarCPH) = lower(:plate)"), {{QStringLiteral(":plate"), f.plate.trimmed()}});
    } else if (f.direction == 1) {
        // There is no separate inbound flag: inbound means that the outbound flag is clear.
        q.where(flagsClear("a.InOutFlags", stockflag::Outbound));
    } else if (f.direction == 2) {
        q.where(flagsSet("a.InOutFlags", stockflag::Outbound));
    }
    switch (f.printState) {
    case 1: q.where(flagsClear("a.InOutFlags", stockflag::Printed)); break;
    case 2: q.where(flagsSet("a.InOutFlags", stockflag::Printed)); break;
    case 3: q.where(flagsClear("a.InOutFlags", stockflag::Approved)); break;
    case 4: q.where(flagsSet("a.InOutFlags", stockflag::Approved)); break;
    default: break;
    }
    if (f.docType > 0 && f.docType < int(std::size(kDueDocTypes))) q.equals(QStringLiteral("a.InOutType"), kDueDocTypes[f.docType]);
    const QString person = f.person.trimmed();
    if (!person.isEmpty()) {
        // Role 0 finds the person as first or second salesman. Other roles map to one column, and
        // the limit of 4 keeps the driver, a column of b, out of the appointment list.
        if (f.personRole == 0)
            q.where(QStringLiteral("(a.SellMan = :sellman or a.SellMan2 = :sellman)"), {{QStringLiteral(":sellman"), person}});
        else if (f.personRole > 0 && f.personRole < (overdue ? 5 : 4))
            q.equals(QString::fromLatin1(kDuePersonColumns[f.personRole]), person);
    }
    // The scopes and the own-records filter are added whatever the boxes hold, so user input can
    // only narrow what the user may see.
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.clientScope(scopes.clients, QStringLiteral("a"));
    q.ownRecords(scopes, QStringLiteral("a.ZDMan"));
    // The second sort key settles the order of documents with the same date, so rows don't swap
    // places between refreshes.
    return q.orderBy(overdue ? QStringLiteral("a.InOutDate desc, b.DelID") : QStringLiteral("a.InOutDate desc, a.InOutRecnum"));
}

} // namespace deliverylists
