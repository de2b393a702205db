/*
 * Both lookups run the same select list and read the row through one helper, so an asset looks the
 * same whether it was found by a typed code or by a stored id.
 */
#include "EquipmentAssets.h"

#include "AssetSteps.h"
#include "RowScope.h"
#include "db/SqlResult.h"

namespace equipment {

namespace {

// The text ends in a space because each caller appends its WHERE directly; the coalesce calls keep
// a null name or model from turning the joined name into null.
const char* const kAssetColumns =
    "SELECT FixID, FixCode, coalesce(FixName, '') || coalesce(FixModel, '') AS ShownName, "
    "dbo.fn_GetFixedCheckClassID(FixID) AS CheckClass FROM FixedListInfo ";

std::optional<AssetRef> firstAsset(SqlResult r)
{
    // No row becomes nullopt, which is how both lookups report an asset not found.
    if (!r.next()) return std::nullopt;
    AssetRef a;
    a.fixId = r.value(QStringLiteral("FixID")).toInt();
    a.code = r.value(QStringLiteral("FixCode")).toString().trimmed();
    a.name = r.value(QStringLiteral("ShownName")).toString().trimmed();
    a.checkClass = r.value(QStringLiteral("CheckClass")).toInt();
    return a;
}

} // namespace

std::optional<AssetRef> findAssetInUse(const QString& code, const Workstation& ws)
{
    // A blank code ends here, without a query.
    if (code.trimmed().isEmpty()) return std::nullopt;
    const TypedLookup inUse{QLatin1String(kAssetColumns) + QStringLiteral("WHERE isnull(FixFlag, 0) & 1 = 0"),
                            QStringLiteral("lower(FixCode) = lower(:typed)"), AssetSteps::assetScopes(), QString(), QStringLiteral("FixID")};
    const ListQuery q = typedQuery(ws, inUse, code);
    return firstAsset(ws.connection().run(q.sql() + QStringLiteral(" LIMIT 1"), q.params()));
}

std::optional<AssetRef> assetById(int fixId, Connection& db)
{
    if (fixId <= 0) return std::nullopt;
    return firstAsset(db.run(QLatin1String(kAssetColumns) + QStringLiteral("WHERE FixID = :f"), {{QStringLiteral(":f"), fixId}}));
}

} // namespace equipment
