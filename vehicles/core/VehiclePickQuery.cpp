/*
 * Builds the pickers' query: the type, fuel and department names are joined to the register, then
 * status, department scope and typed text narrow it, and the order comes last.
 */
#include "VehiclePickQuery.h"

// Each searched field is coalesced because in SQL one null would make the whole joined text null,
// and the vehicle would match no search.
ListQuery vehiclePickQuery(const DataScopes& scopes, VehiclePick kind, const QString& filter)
{
    // "where 1 = 1" gives the conditions added below something to follow.
    ListQuery q(QStringLiteral(
        "select ct.SBValues as CarTypeName, ry.SBValues as RanyouTypeName, d.DepartName,"
        " a.ZuoweiNumber, a.CarCPH, a.CarName, a.CarYanse, a.CarPailiang, a.FadongCode, a.ChejiaCode"
        " from CarListInfo a"
        " left join SBItemValue ct on ct.ItemID = 4 and ct.ValueOrder = a.CarType"
        " left join SBItemValue ry on ry.ItemID = 6 and ry.ValueOrder = a.RanyouType"
        " left join Department d on d.DepartID = a.DepartID where 1 = 1"));
    if (kind == VehiclePick::Active) q.where(QStringLiteral("(a.CarFlag & 1) = 0"));
    q.departScope(scopes, QStringLiteral("a"));
    // a match may span two fields: the four are searched as one text
    q.contains(QStringLiteral("(coalesce(a.CarCPH, '') || coalesce(a.CarName, '') || coalesce(a.CarYanse, '')"
                              " || coalesce(a.CarPailiang, ''))"),
               filter);
    return q.orderBy(kind == VehiclePick::Active ? QStringLiteral("a.DepartID, a.CarCPH, a.CarName, a.CarYanse, a.CarPailiang")
                                                 : QStringLiteral("a.CarCPH, a.CarName, a.CarYanse, a.CarPailiang"));
}
