/*
 * Builds the SELECT statements behind the combo boxes and turns their rows into items through one
 * shared reader. The reader goes by position, text first and data second, so the column order of
 * each statement matters. Master data and staff are read over the workstation's connection with
 * its scope conditions appended, while the lookup lists use the main connection and no scope.
 */
#include "ComboQueries.h"

#include "Workstation.h"
#include "db/DataSet.h"

namespace {

// text in the first column, the id (or code) in the second when there is one
QVector<ComboItem> read(Connection& db, const QString& sql, const SqlParams& params, QMetaType::Type dataType)
{
    DataSet q(db);
    q.open(sql, params);
    QVector<ComboItem> items;
    items.reserve(q.recordCount());
    // Data is attached only when the statement has a second column and the caller names a type;
    // otherwise the item's data stays an invalid QVariant.
    const bool withData = q.fieldCount() > 1 && dataType != QMetaType::UnknownType;
    for (int r = 0; r < q.recordCount(); ++r) {
        ComboItem item;
        item.text = q.value(r, 0).toString().trimmed();
        if (withData) {
            const QVariant v = q.value(r, 1);
            // A null or non-numeric id becomes a valid 0 here, which differs from the invalid data
            // of a list without ids.
            item.data = dataType == QMetaType::Int ? QVariant(v.toInt()) : QVariant(v.toString().trimmed());
        }
        items.push_back(item);
    }
    return items;
}

} // namespace

QVector<ComboItem> ComboItemsByKind(const Workstation& ws, ComboKind kind, const QString& extraCondition,
                                    const SqlParams& params)
{
    const DataScopes& s = ws.scopes;
    QString sql;
    SqlParams bound = params;
    switch (kind) {
    case ComboKind::Customers:
        sql = QStringLiteral("select ClientName, ClientID from ClientInfo where LeixingFlag = 1")
            + s.customers.condition()
            + QStringLiteral(" order by ClientName");
        // This statement leaves out extraCondition, so the values meant for its placeholders are
        // dropped with it.
        bound = {};
        break;
    case ComboKind::Partners:
        // The constant "1 = 1" gives extraCondition and the scope condition something to follow,
        // as both are appended without a joining word of their own.
        sql = QStringLiteral("select ClientName, ClientID from ClientInfo where 1 = 1 ") + extraCondition
            + s.anyClients.condition()
            + QStringLiteral(" order by ClientName");
        break;
    case ComboKind::Departments:
        sql = QStringLiteral("select DepartName, DepartID from Department where 1 = 1 ") + extraCondition
            + s.departs.condition() + QStringLiteral(" order by DepartID");
        break;
    case ComboKind::Warehouses:
        sql = QStringLiteral("select TypeName, StoreID from YansecimaKf where 1 = 1 ") + extraCondition
            + s.stores.condition() + QStringLiteral(" order by TypeName");
        break;
    case ComboKind::SuppliersAndCustomers:
        sql = QStringLiteral("select ClientName, ClientID from ClientInfo where LeixingFlag in (0,1)")
            + s.clients.condition()
            + QStringLiteral(" order by ClientName");
        bound = {};
        break;
    }
    // A kind outside the cases leaves the text empty and yields an empty list without a query.
    if (sql.isEmpty()) return {};
    return read(ws.connection(), sql, bound, QMetaType::Int);
}

QVector<ComboItem> StaffComboItems(const Workstation& ws, StaffRole role, bool includeStopped, const QString& extraCondition,
                                   const SqlParams& params)
{
    QString sql = QStringLiteral("select C_name, C_code from DepartPeson where 1 = 1") + ws.scopes.departs.condition();
    if (!includeStopped) sql += QStringLiteral(" and I_signed = 1");
    // with parameter 3 set, persons are offered whatever their roles
    const int k = int(role);
    // Finance is 2, so 1 << 2 gives "UserClass & 4 = 4"; arg() fills both places of %1. The range
    // test also keeps Any (-1) away from the shift, where a negative count would be undefined.
    if (ws.parameter(SysParam::StaffPickIgnoresRoles) == 0 && k >= 0 && k <= 6)
        sql += QStringLiteral(" and UserClass & %1 = %1").arg(1 << k);
    // Appended untrimmed, because its leading space separates it from the text before it.
    if (!extraCondition.trimmed().isEmpty()) sql += extraCondition;
    sql += QStringLiteral(" order by DepartID, C_name, C_code");
    return read(ws.connection(), sql, params, QMetaType::QString);
}

QVector<ComboItem> DictionaryItems(int itemId)
{
    return read(Connection::main(), QStringLiteral("SELECT SBValues, ValueOrder FROM SBItemValue WHERE ItemID = :id ORDER BY ValueOrder"),
                {{QStringLiteral(":id"), itemId}}, QMetaType::Int);
}

QVector<ComboItem> CarPlateItems()
{
    return read(Connection::main(), QStringLiteral("SELECT CarCPH FROM CarListInfo WHERE CarFlag & 1 = 0 order by CarCPH"), {}, QMetaType::UnknownType);
}

// Member types and gifts share the table CustomInfo_Type and are told apart by TypeFlag, 0 here
// and 1 in GiftItems().
QVector<ComboItem> MemberTypeItems()
{
    return read(Connection::main(), QStringLiteral("SELECT TypeName, CustomType FROM CustomInfo_Type WHERE TypeFlag = 0 order by CustomType"), {},
                QMetaType::Int);
}

QVector<ComboItem> GiftItems()
{
    return read(Connection::main(), QStringLiteral("SELECT TypeName FROM CustomInfo_Type WHERE TypeFlag = 1 order by CustomType"), {},
                QMetaType::UnknownType);
}
