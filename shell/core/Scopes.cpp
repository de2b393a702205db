/*
 * Turns granted ids into a piece of SQL that a statement appends to its where clause. The
 * factories fix kind and ids, and condition() picks the column and builds the test with the
 * helpers above it. An empty id list means no limit. The piece starts with " and ", so the where
 * clause must already hold a condition.
 */
#include "Scopes.h"

#include <QStringList>

namespace {

// An empty list gives empty text, and "in ()" is not valid SQL, so condition() calls this under
// isLimited().
QString joinIds(const QList<int>& ids)
{
    QStringList parts;
    for (int id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// "XX.Paths like '%,3,%' or XX.Paths like '%,7,%'": the subtrees under the granted nodes.
QString subtreeTest(const QList<int>& ids)
{
    QStringList parts;
    // The commas keep 3 from matching 13 or 30, so a path must have a comma on both sides of an
    // id, even at its ends.
    for (int id : ids) parts << QStringLiteral("XX.Paths like '%,%1,%'").arg(id);
    return parts.join(QLatin1String(" or "));
}

QString partnerKindTest(PartnerKind k)
{
    switch (k) {
    case PartnerKind::Supplier: return QStringLiteral("LeixingFlag = 0");
    case PartnerKind::Customer: return QStringLiteral("LeixingFlag = 1");
    case PartnerKind::NotSupplier: return QStringLiteral("LeixingFlag <> 0");
    case PartnerKind::Any: return QStringLiteral("1 = 1");
    // Leaves the switch for the return below it, which also serves a value outside the enum.
    case PartnerKind::SupplierOrCustomer: break;
    }
    return QStringLiteral("LeixingFlag in (0, 1)");
}

} // namespace

DataScope DataScope::departments(QList<int> granted) { return DataScope(Kind::Departments, std::move(granted)); }
DataScope DataScope::warehouses(QList<int> granted) { return DataScope(Kind::Warehouses, std::move(granted)); }
DataScope DataScope::goodsFolders(QList<int> granted) { return DataScope(Kind::GoodsFolders, std::move(granted)); }
DataScope DataScope::partners(PartnerKind kind, QList<int> granted)
{
    return DataScope(Kind::Partners, std::move(granted), kind);
}

QString DataScope::defaultColumn() const
{
    switch (kind_) {
    case Kind::Departments: return QStringLiteral("DepartID");
    case Kind::Warehouses: return QStringLiteral("StoreID");
    case Kind::GoodsFolders: return QStringLiteral("MuluID");
    case Kind::Partners: return QStringLiteral("ClientID");
    }
    return QString();
}

QString DataScope::condition(const QString& alias, const QString& column) const
{
    const QString col = (alias.isEmpty() ? QString() : alias + QLatin1Char('.'))
        + (column.isEmpty() ? defaultColumn() : column);
    QString test;
    switch (kind_) {
    case Kind::Departments:
    case Kind::Warehouses:
        // Without a limit 0 fails the test; NULL <> 0 is not true either, so NULL rows pass
        // through the "is null" added at the end.
        test = isLimited() ? col + QStringLiteral(" in (") + joinIds(granted_) + QLatin1Char(')') : col + QStringLiteral(" <> 0");
        break;
    case Kind::GoodsFolders:
        // goods without a folder belong to no granted folder, but to everyone whom no folder
        // limits: an unlimited scope tests nothing
        if (!isLimited()) return QString();
        return QStringLiteral(" and ") + col + QStringLiteral(" in (select XX.MuluID from GoodsMulu XX where ")
            + subtreeTest(granted_) + QLatin1Char(')');
    case Kind::Partners:
        // The partner kind narrows the rows under a limit; without one it plays no part.
        test = isLimited() ? col + QStringLiteral(" in (select ClientID from ClientInfo where ") + partnerKindTest(partner_)
                + QStringLiteral(" and TypeID in (select XX.TypeID from TYClient XX where ") + subtreeTest(granted_)
                + QStringLiteral("))")
                           : col + QStringLiteral(" <> 0");
        break;
    }
    // a row that names no department (warehouse, partner) is never hidden
    return QStringLiteral(" and (") + test + QStringLiteral(" or ") + col + QStringLiteral(" is null)");
}

// With 3 and 7 granted, 7 passes and 8 does not; 0 passes if it was itself granted.
bool DataScope::allows(int id) const
{
    if (!isLimited()) return id != 0;
    return granted_.contains(id);
}
