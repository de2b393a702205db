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
//
// A list whose grid shows some of many possible columns names them in a ListColumns and reads
// only the fields its grid shows (and those its commands always need):
//
//   ListColumns cols(QStringLiteral("StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON …"), {"InOutRecnum"});
//   cols.addColumnsOf(QStringLiteral("a"), {"InOutNo", "InOutDate"})
//       .add(QStringLiteral("ClientName"), QStringLiteral("k.ClientName"),
//            QStringLiteral("LEFT JOIN ClientInfo k ON k.ClientID = a.ClientID"));
//   ListQuery q(cols, QStringLiteral("a.InOutType = 16"));
//   q.readFields(shownFields()).equals(…);   // SELECT a.InOutRecnum, a.InOutDate … WHERE a.InOutType = 16 and …
#pragma once

#include "Workstation.h"
#include "db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

// The columns a list can read: the tables of its statement (with the joins its conditions
// need), each field it may return with its expression, and for a field taken from another
// table the join that brings it. Fields are named without regard to letter case.
class ListColumns {
public:
    // tables: "StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON …"; always: the fields read
    // whatever the grid shows (keys, what commands and totals read).
    ListColumns(QString tables, QStringList always);
    // A field: its expression ("a.InOutDate", "b.Amount * b.SalePrice") and the join its
    // expression needs (empty: none). Joins of the same text are made once.
    ListColumns& add(const QString& field, const QString& expression, const QString& join = QString());
    // Fields read as they stand in the table of alias ("a": a.InOutNo, a.InOutDate, …).
    ListColumns& addColumnsOf(const QString& alias, std::initializer_list<const char*> fields);

    bool has(const QString& field) const { return indexOf(field) >= 0; }
    // "SELECT <the fields> FROM <tables and their joins>" for the always-read fields and those
    // of fields that are columns here (empty: every column), in the order they were added.
    QString select(const QStringList& fields) const;

private:
    struct Column {
        QString field, item, join;
    };
    int indexOf(const QString& field) const;

    QString tables_;
    QStringList always_;
    QList<Column> columns_;
};

class ListQuery {
public:
    explicit ListQuery(QString base = QString()) : sql_(std::move(base)) {}
    // The statement over columns: "SELECT … FROM …" of the fields read (readFields), then
    // " WHERE " + where (a condition, "1 = 1" for none) with the conditions.
    ListQuery(ListColumns columns, const QString& where);

    // The fields to read besides the always-read ones (a list's shown fields); empty: every
    // column. Only with columns.
    ListQuery& readFields(const QStringList& fields);
    // Whether the statement is made over columns, and whether field is one of them.
    bool readsColumns() const { return columns_.has_value(); }
    bool canRead(const QString& field) const { return columns_ && columns_->has(field); }

    // A value the base statement names (":store").
    ListQuery& bindValue(const QString& name, const QVariant& value);
    // " and " + condition: SQL written in code, its values given as params.
    ListQuery& where(const QString& condition, const SqlParams& params = {});
    // " and column = value" when apply is true.
    ListQuery& equals(const QString& column, const QVariant& value, bool apply = true);
    // " and " + condition, where every "%1" stands for value, bound once:
    // whereValue("(a.SellMan = %1 or a.SellMan2 = %1)", person).
    ListQuery& whereValue(const QString& condition, const QVariant& value);
    // " and column ILIKE %text%" when the trimmed text is not blank (wildcards in the text
    // are taken literally).
    ListQuery& contains(const QString& column, const QString& text);
    // The goods folder folderId and every folder below it (GoodsMulu.Paths), on alias.MuluID;
    // nothing for 0.
    ListQuery& inGoodsFolder(int folderId, const QString& alias = QStringLiteral("c"));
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
    // The scopes of a document list, in this order: departments and warehouses of the header
    // (alias "a"), the partners of a kind, the goods folders of the goods ("c"), and own
    // records on ownColumn.
    ListQuery& documentScopes(const DataScopes& scopes, PartnerKind partners, const QString& ownColumn);
    // The scopes a kind's list keeps, on the columns it names (Scopes.h), in the order above:
    // department, warehouse and partner of the table alias, the goods folder, own records.
    ListQuery& scopes(const DataScopes& scopes, const ScopeColumns& columns, const QString& alias = QString());
    ListQuery& orderBy(const QString& order);
    // This statement (with its order) as part of an outer one, whose "%1" it replaces; its
    // parameters go along. A grouping or ranking over the rows a filtered list would show.
    ListQuery nestedIn(const QString& outer) const;

    QString sql() const;
    const SqlParams& params() const { return params_; }

private:
    QString bind(const QVariant& value);

    std::optional<ListColumns> columns_;
    QStringList fields_;
    QString sql_;
    QString order_;
    SqlParams params_;
    int next_ = 0;
};
