#include "ListQuery.h"


QString ListQuery::bind(const QVariant& value)
{
    const QString name = QStringLiteral(":lq") + QString::number(++next_);
    params_.add(name, value);
    return name;
}

ListQuery& ListQuery::bindValue(const QString& name, const QVariant& value)
{
    params_.add(name, value);
    return *this;
}

ListQuery& ListQuery::where(const QString& condition, const SqlParams& params)
{
    if (condition.trimmed().isEmpty()) return *this;
    sql_ += QStringLiteral(" and ") + condition;
    for (const auto& [n, v] : params.items()) params_.add(n, v);
    return *this;
}

ListQuery& ListQuery::equals(const QString& column, const QVariant& value, bool apply)
{
    if (apply) sql_ += QStringLiteral(" and ") + column + QStringLiteral(" = ") + bind(value);
    return *this;
}

ListQuery& ListQuery::contains(const QString& column, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return *this;
    sql_ += QStringLiteral(" and ") + column + QStringLiteral(" ILIKE '%' || like_escape(") + bind(t)
        + QStringLiteral(") || '%' ESCAPE '\\'");
    return *this;
}

ListQuery& ListQuery::dateRange(const QString& column, const QDate& from, const QDate& to)
{
    if (from.isValid()) sql_ += QStringLiteral(" and ") + column + QStringLiteral(" >= ") + bind(QDateTime(from, QTime(0, 0)));
    if (to.isValid())
        sql_ += QStringLiteral(" and ") + column + QStringLiteral(" < ") + bind(QDateTime(to.addDays(1), QTime(0, 0)));
    return *this;
}

ListQuery& ListQuery::scope(const DataScope& scope, const QString& alias, const QString& column)
{
    sql_ += scope.condition(alias, column);
    return *this;
}

ListQuery& ListQuery::departScope(const DataScopes& s, const QString& alias) { return scope(s.departs, alias); }

ListQuery& ListQuery::storeScope(const DataScopes& s, const QString& alias) { return scope(s.stores, alias); }

ListQuery& ListQuery::clientScope(const DataScope& s, const QString& alias) { return scope(s, alias); }

ListQuery& ListQuery::partnerScope(const DataScopes& s, PartnerKind kind, const QString& alias)
{
    return scope(s.partners(kind), alias);
}

ListQuery& ListQuery::goodsFolderScope(const DataScopes& s, const QString& alias) { return scope(s.goodsFolders, alias); }

ListQuery& ListQuery::ownRecords(const DataScopes& s, const QString& column)
{
    if (s.ownRecordsOnly) sql_ += QStringLiteral(" and ") + column + QStringLiteral(" = ") + bind(s.operatorId);
    return *this;
}

ListQuery& ListQuery::orderBy(const QString& order)
{
    order_ = order;
    return *this;
}

ListQuery ListQuery::nestedIn(const QString& outer) const
{
    ListQuery q(outer.arg(sql()));
    q.params_ = params_;
    q.next_ = next_;
    return q;
}

QString ListQuery::sql() const
{
    return order_.trimmed().isEmpty() ? sql_ : sql_ + QStringLiteral(" order by ") + order_;
}
