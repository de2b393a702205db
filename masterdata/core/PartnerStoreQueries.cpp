#include "PartnerStoreQueries.h"

namespace {

// " and (a ILIKE %text% or b ILIKE %text% …)" with the text bound once; wildcards in the
// text are taken literally.
void searchIn(ListQuery& q, const QStringList& columns, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return;
    QStringList tests;
    for (const QString& c : columns) tests << c + QStringLiteral(" ILIKE '%' || like_escape(:search) || '%' ESCAPE '\\'");
    q.where(QLatin1Char('(') + tests.join(QStringLiteral(" or ")) + QLatin1Char(')'), {{QStringLiteral(":search"), t}});
}

// The caller's " and …" condition for ListQuery::where, which writes the "and" itself.
QString withoutLeadingAnd(const QString& condition)
{
    QString t = condition.trimmed();
    if (t.startsWith(QLatin1String("and"), Qt::CaseInsensitive)
        && (t.size() == 3 || !(t.at(3).isLetterOrNumber() || t.at(3) == QLatin1Char('_'))))
        t = t.mid(3);
    return t;
}

} // namespace

ListQuery ClientPickerQuery(const DataScopes& scopes, int Kind, const QString& ExtraCondition, const QString& SearchText)
{
    ListQuery q(QStringLiteral("select ClientID, ClientCode, ClientName, Connector, TelePhone from ClientInfo where 1 = 1"));
    switch (Kind) {
    case 0:
        q.where(QStringLiteral("LeixingFlag = 0")).clientScope(scopes.suppliers);
        break;
    case 1:
        q.where(QStringLiteral("LeixingFlag = 1")).clientScope(scopes.customers);
        break;
    case 10:
        q.where(QStringLiteral("LeixingFlag in (0, 1)"))
            .clientScope(scopes.clients);
        break;
    case 100:
        q.where(QStringLiteral("LeixingFlag <> 0"))
            .clientScope(scopes.nonSuppliers);
        break;
    case 200:
        q.clientScope(scopes.anyClients);
        break;
    default:
        // a kind no caller should pass: nothing, rather than every partner outside the scopes
        q.where(QStringLiteral("1 = 0"));
        break;
    }
    q.where(withoutLeadingAnd(ExtraCondition));
    searchIn(q, {QStringLiteral("ClientCode"), QStringLiteral("ClientName"), QStringLiteral("Connector"), QStringLiteral("TelePhone")},
             SearchText);
    return q.orderBy(QStringLiteral("ClientCode"));
}

ListQuery StorePickerQuery(const DataScopes& scopes, const QString& ExtraCondition, const QString& SearchText)
{
    // only the warehouses among the coded entries of YansecimaKf
    ListQuery q(QStringLiteral("select StoreID, TypeCode, TypeName from YansecimaKf where TypeFlags = 2"));
    q.storeScope(scopes);
    q.where(withoutLeadingAnd(ExtraCondition));
    searchIn(q, {QStringLiteral("TypeCode"), QStringLiteral("TypeName")}, SearchText);
    return q.orderBy(QStringLiteral("TypeCode"));
}
