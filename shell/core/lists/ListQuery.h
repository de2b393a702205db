// The statement of a list: the form's base statement (ending in a where clause) with the
// conditions of its filter boxes and the operator's scopes appended, every typed value a
// bound parameter.
//
//   ListQuery q(QStringLiteral("select a.*, b.DepartName from Workplan a left join Department b "
//                              "on a.DepartID = b.DepartID where 1 = 1"));
//   q.contains(QStringLiteral("a.MailTile"), EditTitle->text())
//    .equals(QStringLiteral("a.DepartID"), departId, departId > 0)
//    .dateRange(QStringLiteral("a.PlanDate"), from, to)
//    .departScope(ws.scopes, QStringLiteral("a"))
//    .ownRecords(ws.scopes, QStringLiteral("a.InputMan"))
//    .orderBy(QStringLiteral("a.PlanDate desc"));
#pragma once

#include "Workstation.h"
#include "db/Connection.h"

#include <QDate>
#include <QString>

class ListQuery {
public:
    explicit ListQuery(QString base = QString()) : sql_(std::move(base)) {}

    // A value the base statement names (":store").
    ListQuery& bindValue(const QString& name, const QVariant& value);
    // " and " + condition: SQL written in code, its values given as params.
    ListQuery& where(const QString& condition, const SqlParams& params = {});
    // " and column = value" when apply is true.
    ListQuery& equals(const QString& column, const QVariant& value, bool apply = true);
    // " and column ILIKE %text%" when the trimmed text is not blank (wildcards in the text
    // are taken literally).
    ListQuery& contains(const QString& column, const QString& text);
    // from <= column < to + 1 day; a null date leaves its side open.
    ListQuery& dateRange(const QString& column, const QDate& from, const QDate& to);
    // A scope's test (Scopes.h) for the table alias and column ("a", "InStoreID"); an empty
    // column takes the scope's own (DepartID, StoreID, MuluID, ClientID).
    ListQuery& scope(const DataScope& scope, const QString& alias = QString(), const QString& column = QString());
    // The operator's scopes (Workstation::scopes); alias is the table alias of the scoped
    // columns ("a"), or empty.
    ListQuery& departScope(const DataScopes& scopes, const QString& alias = QString());
    ListQuery& storeScope(const DataScopes& scopes, const QString& alias = QString());
    // scope: one partner scope (scopes.customers, …), or the scope of a partner kind.
    ListQuery& clientScope(const DataScope& scope, const QString& alias = QString());
    ListQuery& partnerScope(const DataScopes& scopes, PartnerKind kind, const QString& alias = QString());
    ListQuery& goodsFolderScope(const DataScopes& scopes, const QString& alias = QString());
    // Under "own records only" (104060): column = the operator.
    ListQuery& ownRecords(const DataScopes& scopes, const QString& column);
    ListQuery& orderBy(const QString& order);
    // This statement (with its order) as part of an outer one, whose "%1" it replaces; its
    // parameters go along. A grouping or ranking over the rows a filtered list would show.
    ListQuery nestedIn(const QString& outer) const;

    QString sql() const;
    const SqlParams& params() const { return params_; }

private:
    QString bind(const QVariant& value);

    QString sql_;
    QString order_;
    SqlParams params_;
    int next_ = 0;
};
