/*
 * Holds rows and typed input to the operator's data scopes. checkRowScope tests a stored row by
 * its key, checkHeaderInScope tests values before they are stored, and rowScopeTest builds the
 * same kind of limit as text for a larger query. findTyped looks up what the operator typed within
 * the scopes, and findReached repeats a failed look-up without them to explain the failure. A
 * scope applies where the caller names a column for it; an empty column name switches that part
 * off.
 */
#include "RowScope.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/SqlResult.h"

StepResult checkRowScope(const Workstation& ws, const ScopedRow& row)
{
    const bool departs = !row.departColumn.isEmpty() && ws.scopes.departs.isLimited();
    const bool own = !row.ownerColumn.isEmpty() && ws.scopes.ownRecordsOnly;
    // With nothing to limit, the database is not asked.
    if (!departs && !own) return StepResult::done();
    // table and column names are the callers' constants; the scope is built from integer ids
    QString sql = QStringLiteral("SELECT (true");
    SqlParams p{{QStringLiteral(":k"), row.key}};
    // The opening "(true" lets each condition be appended with its own leading "and", in any
    // combination.
    if (departs) sql += ws.scopes.departs.condition(QStringLiteral("a"), row.departColumn);
    if (own) {
        // A NULL owner is compared as an empty string, so the test gives false instead of NULL and
        // a row without an owner is outside an own-records operator's reach.
        sql += QStringLiteral(" and coalesce(a.%1, '') = :op").arg(row.ownerColumn);
        p.add(QStringLiteral(":op"), ws.operatorId);
    }
    sql += QStringLiteral(") FROM %1 a WHERE a.%2 = :k").arg(row.table, row.keyColumn);
    SqlResult r = ws.connection().run(sql, p);
    // A key that finds no row passes: this check speaks about reach, not existence, so callers
    // must notice a missing row themselves.
    if (!r.next() || r.value(0).toBool()) return StepResult::done();
    return StepResult::refuse(OutsideScopeText);
}

ListQuery typedQuery(const Workstation& ws, const TypedLookup& l, const QString& typed)
{
    ListQuery q(l.select);
    // The typed text travels as a bound value, so quotes in it cannot change the statement.
    q.bindValue(QStringLiteral(":typed"), typed.trimmed());
    q.where(l.match);
    q.scopes(ws.scopes, l.scopes, l.alias);
    if (!l.order.isEmpty()) q.orderBy(l.order);
    return q;
}

QVariant findTyped(const Workstation& ws, const TypedLookup& l, const QString& typed)
{
    if (typed.trimmed().isEmpty()) return {};
    const ListQuery q = typedQuery(ws, l, typed);
    // When several rows match, the first in l.order wins; without an order, which one is returned
    // is up to the database.
    const QVariant key = ws.connection().scalar(q.sql() + QStringLiteral(" limit 1"), q.params());
    // A NULL key is turned into an invalid QVariant, so callers need to test isValid alone.
    return key.isValid() && !key.isNull() ? key : QVariant();
}

// There are three outcomes: the key, an invalid QVariant when no such row exists or the input is
// blank, and a refusal when the row exists out of reach.
Result<QVariant> findReached(const Workstation& ws, const TypedLookup& l, const QString& number, const QString& what)
{
    if (const QVariant key = findTyped(ws, l, number); key.isValid()) return key;
    if (number.trimmed().isEmpty()) return QVariant();
    // the same look-up over every row of the kind tells a row out of reach from none at all
    Workstation everywhere = ws;
    everywhere.scopes = DataScopes();
    // Giving both texts to one arg call fills the places in a single pass, so a "%2" typed in the
    // number stays as typed.
    if (findTyped(everywhere, l, number).isValid())
        return Result<QVariant>::refuse(QStringLiteral("%1%2不在您的数据范围内，不能操作！").arg(what, number.trimmed()));
    return QVariant();
}

QString rowScopeTest(const Workstation& ws, const ScopeColumns& c, SqlParams& params, const QString& alias)
{
    const DataScopes& s = ws.scopes;
    QString test = QStringLiteral("(true");
    if (!c.depart.isEmpty() && s.departs.isLimited()) test += s.departs.condition(alias, c.depart);
    if (!c.store.isEmpty() && s.stores.isLimited()) test += s.stores.condition(alias, c.store);
    if (!c.partner.isEmpty() && s.partners(c.partners).isLimited()) test += s.partners(c.partners).condition(alias, c.partner);
    // The alias is not passed on for this column, so c.goodsFolder must be a name the query can
    // resolve as it stands.
    if (!c.goodsFolder.isEmpty()) test += s.goodsFolders.condition(QString(), c.goodsFolder);
    if (!c.maker.isEmpty() && s.ownRecordsOnly) {
        // With alias "a" and maker column "OP" this adds " and coalesce(a.OP, '') = :scopeop". The
        // parameter is added in this case alone, so params must be used together with the returned
        // text.
        test += QStringLiteral(" and coalesce(%1%2, '') = :scopeop").arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'), c.maker);
        params.add(QStringLiteral(":scopeop"), ws.operatorId);
    }
    return test + QLatin1Char(')');
}

const ScopeColumns& memberScopes()
{
    // Every column but DepartID is empty, so the other scopes are skipped.
    static const ScopeColumns c{QStringLiteral("DepartID"), QString(), QString(), PartnerKind::Any, QString(), QString()};
    return c;
}

HeaderValues HeaderValues::ofRecord(const DataSet& record)
{
    // The record is held by reference and must outlive the returned object. A column it lacks
    // reads as an invalid value, not as an error.
    return HeaderValues([&record](const QString& column) { return record.hasField(column) ? record.value(column) : QVariant(); });
}

HeaderValues HeaderValues::of(const QVariantHash& byColumn)
{
    // The hash is captured by value, so the caller's may go away. Keys are compared one by one
    // because QHash finds exact spellings only, while "departid" should find "DepartID".
    return HeaderValues([byColumn](const QString& column) {
        for (auto it = byColumn.cbegin(); it != byColumn.cend(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value();
        return QVariant();
    });
}

StepResult checkHeaderInScope(const Workstation& ws, const ScopeColumns& c, const HeaderValues& header)
{
    const DataScopes& s = ws.scopes;
    // the id a column names; 0 where it names none
    auto named = [&header](const QString& column) {
        const QVariant v = header.value(column);
        // A missing or NULL column becomes 0, and the tests below look at ids above 0 alone, so a
        // header that names no department, store or partner passes that part.
        return v.isValid() && !v.isNull() ? v.toInt() : 0;
    };
    if (!c.depart.isEmpty() && s.departs.isLimited())
        if (const int id = named(c.depart); id > 0 && !s.departs.allows(id)) return StepResult::refuse(OutsideScopeText);
    if (!c.store.isEmpty() && s.stores.isLimited())
        if (const int id = named(c.store); id > 0 && !s.stores.allows(id)) return StepResult::refuse(OutsideScopeText);
    const DataScope& partners = s.partners(c.partners);
    if (!c.partner.isEmpty() && partners.isLimited()) {
        // the categories below the granted ones are known to the database alone: the list's
        // own condition, on the one value
        if (const int id = named(c.partner); id > 0) {
            // The one-row subquery stands in for a table with a ClientID column, so the list's
            // condition works on a partner id no row needs to hold yet. For id 7 it asks whether 7
            // meets the condition.
            const QVariant in = ws.connection().scalar(QStringLiteral("SELECT (true") + partners.condition(QStringLiteral("a"), QStringLiteral("ClientID"))
                                                           + QStringLiteral(") FROM (SELECT CAST(:p AS integer) AS ClientID) a"),
                                                       {{QStringLiteral(":p"), id}});
            // A NULL answer reads as false and is refused like a plain no.
            if (!in.toBool()) return StepResult::refuse(OutsideScopeText);
        }
    }
    return StepResult::done();
}
