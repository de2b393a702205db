/*
 * Collects a list's filter as SQL text in sql_ and the matching values in params_. The condition
 * methods append pieces that start with " and ", so the text they extend must already hold a where
 * clause. Values go through bind() and reach the SQL as parameter names, while columns, scopes and
 * order texts are joined in as they are.
 */
#include "ListQuery.h"

#include "DataModule.h"

QString ListQuery::bind(const QVariant& value)
{
    // A fresh number per call keeps two filters on one column apart, such as :lq1 and :lq2.
    const QString name = QStringLiteral(":lq") + QString::number(++next_);
    params_.add(name, value);
    return name;
}

ListQuery& ListQuery::where(const QString& condition, const SqlParams& params)
{
    // A blank condition drops its params too.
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
    // 1 March to 31 March becomes >= 1 March 00:00 and < 1 April 00:00, so times during the last
    // day still match.
    if (from.isValid()) sql_ += QStringLiteral(" and ") + column + QStringLiteral(" >= ") + bind(QDateTime(from, QTime(0, 0)));
    if (to.isValid())
        sql_ += QStringLiteral(" and ") + column + QStringLiteral(" < ") + bind(QDateTime(to.addDays(1), QTime(0, 0)));
    return *this;
}

ListQuery& ListQuery::scope(const QString& scope, const QString& column, const QString& alias)
{
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // before a login there is no scope to keep to
    const QString s = scope.trimmed().isEmpty() ? QStringLiteral("1 = 1") : prefix + scope.trimmed();
    // Rows without a value in the column stay visible. With alias a, the scope "DepartID in (1,2)"
    // gives "(a.DepartID in (1,2) or a.DepartID is null)"; the prefix covers just the first name.
    sql_ += QStringLiteral(" and (") + s + QStringLiteral(" or ") + prefix + column + QStringLiteral(" is null)");
    return *this;
}

ListQuery& ListQuery::departScope(const QString& alias)
{
    return scope(DM_data ? DM_data->DepartScope : QString(), QStringLiteral("DepartID"), alias);
}

ListQuery& ListQuery::storeScope(const QString& alias)
{
    return scope(DM_data ? DM_data->StoreScope : QString(), QStringLiteral("StoreID"), alias);
}

ListQuery& ListQuery::clientScope(const QString& s, const QString& alias) { return scope(s, QStringLiteral("ClientID"), alias); }

ListQuery& ListQuery::goodsFolderScope(const QString& alias)
{
    const QString s = DM_data ? DM_data->GoodsFolderScope.trimmed() : QString();
    if (s.isEmpty()) return *this;
    sql_ += QStringLiteral(" and ") + (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + s;
    return *this;
}

ListQuery& ListQuery::ownRecords(const QString& column)
{
    if (DM_data && DM_data->OwnRecordsOnly) sql_ += QStringLiteral(" and ") + column + QStringLiteral(" = ") + bind(DM_data->OperatorID);
    return *this;
}

ListQuery& ListQuery::orderBy(const QString& order)
{
    order_ = order;
    return *this;
}

QString ListQuery::sql() const
{
    // The order is kept apart until here, so conditions may still be added after orderBy().
    return order_.trimmed().isEmpty() ? sql_ : sql_ + QStringLiteral(" order by ") + order_;
}
