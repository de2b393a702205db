#include "VehiclePickQuery.h"

ListQuery vehiclePickQuery(const DataScopes& scopes, VehiclePick kind, const QString& filter)
{
    ListQuery q(QStringLiteral(
        "select (select k.SBValues from SBItemValue k where k.ItemID = 4 and k.ValueOrder = a.CarType) as CarTypeName,"
        " (select k.SBValues from SBItemValue k where k.ItemID = 6 and k.ValueOrder = a.RanyouType) as RanyouTypeName,"
        " (select d.DepartName from Department d where d.DepartID = a.DepartID) as DepartName,"
        " a.ZuoweiNumber, a.CarCPH, a.CarName, a.CarYanse, a.CarPailiang, a.FadongCode, a.ChejiaCode"
        " from CarListInfo a where 1 = 1"));
    if (kind == VehiclePick::Active) q.where(QStringLiteral("(a.CarFlag & 1) = 0"));
    q.departScope(scopes, QStringLiteral("a"));
    // a match may span two fields: the four are searched as one text
    q.contains(QStringLiteral("(coalesce(a.CarCPH, '') || coalesce(a.CarName, '') || coalesce(a.CarYanse, '')"
                              " || coalesce(a.CarPailiang, ''))"),
               filter);
    return q.orderBy(kind == VehiclePick::Active ? QStringLiteral("a.DepartID, a.CarCPH, a.CarName, a.CarYanse, a.CarPailiang")
                                                 : QStringLiteral("a.CarCPH, a.CarName, a.CarYanse, a.CarPailiang"));
}
