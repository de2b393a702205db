/*
 * Assembles a list's SELECT from parts: ListColumns chooses columns and the joins they need,
 * ListQuery collects conditions and their bound values, and sql() puts the text together on
 * demand. Conditions are appended as " and ..." to the text given at construction, so that text
 * must already end in a condition they can follow. The SQL carries parameter names while the
 * values wait in params_, and both must travel together when a query is wrapped.
 */
#include "ListQuery.h"

ListColumns::ListColumns(QString tables, QStringList always) : tables_(std::move(tables)), always_(std::move(always)) {}

// Field Total with expression "sum(b.Number)" is selected as "sum(b.Number) AS Total", while
// StoreID with "a.StoreID" stays as it is.
ListColumns& ListColumns::add(const QString& field, const QString& expression, const QString& join)
{
    // a table's column keeps its own name; anything else is named by the field
    const bool plain = expression.endsWith(QLatin1Char('.') + field, Qt::CaseInsensitive);
    columns_.append(Column{field, plain ? expression : expression + QStringLiteral(" AS ") + field, join});
    return *this;
}

ListColumns& ListColumns::addColumnsOf(const QString& alias, std::initializer_list<const char*> fields)
{
    for (const char* f : fields) add(QLatin1String(f), alias + QLatin1Char('.') + QLatin1String(f));
    return *this;
}

int ListColumns::indexOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An empty field list selects all columns. Names that match no column are skipped, and the result
// follows the order in which columns were added, not the order requested.
QString ListColumns::select(const QStringList& fields) const
{
    QList<bool> wanted(columns_.size(), fields.isEmpty());
    for (const QStringList* list : {&always_, &fields})
        for (const QString& f : *list)
            if (const int i = indexOf(f); i >= 0) wanted[i] = true;
    QStringList items, joins;
    for (int i = 0; i < columns_.size(); ++i) {
        if (!wanted[i]) continue;
        items << columns_[i].item;
        // Joins are compared as whole texts, so columns sharing a table must spell its join
        // identically to have it written once.
        if (!columns_[i].join.isEmpty() && !joins.contains(columns_[i].join)) joins << columns_[i].join;
    }
    QString sql = QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tables_;
    for (const QString& j : joins) sql += QLatin1Char(' ') + j;
    return sql;
}

ListQuery::ListQuery(ListColumns columns, const QString& where) : columns_(std::move(columns)), sql_(where) {}

ListQuery& ListQuery::readFields(const QStringList& fields)
{
    fields_ = fields;
    return *this;
}

// The counter rises before each use, so names within a query do not repeat: after :lq4 comes :lq5.
QString ListQuery::bind(const QVariant& value)
{
    const QString name = QStringLiteral(":lq") + QString::number(++next_);
    params_.add(name, value);
    return name;
}

// For a name already written in the SQL text; keep it out of the :lq series that bind() hands out.
ListQuery& ListQuery::bindValue(const QString& name, const QVariant& value)
{
    params_.add(name, value);
    return *this;
}

// The condition is pasted without parentheses, so one with an "or" at its top level must bring its
// own. A blank condition drops its params too.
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

// The value is bound once and its name replaces each %1, so "(a.SellMan = %1 or a.SellMan2 = %1)"
// uses one parameter twice.
ListQuery& ListQuery::whereValue(const QString& condition, const QVariant& value)
{
    sql_ += QStringLiteral(" and ") + QString(condition).replace(QStringLiteral("%1"), bind(value));
    return *this;
}

ListQuery& ListQuery::inGoodsFolder(int folderId, const QString& alias)
{
    if (folderId <= 0) return *this;
    // Folder 12 gives the pattern "%,12,%"; the commas keep it from matching 112 or 120. The
    // second test below takes the folder itself by id, whatever its own path holds.
    const QString paths = bind(QStringLiteral("%,") + QString::number(folderId) + QStringLiteral(",%"));
    sql_ += QStringLiteral(" and ") + alias + QStringLiteral(".MuluID in (select MuluID from GoodsMulu where Paths like ") + paths
        + QStringLiteral(" or MuluID = ") + bind(folderId) + QLatin1Char(')');
    return *this;
}

ListQuery& ListQuery::contains(const QString& column, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return *this;
    // The wildcards are added in SQL, so the bound value is just the trimmed text. The doubled
    // backslash in the literal reaches the server as a single one.
    sql_ += QStringLiteral(" and ") + column + QStringLiteral(" ILIKE '%' || like_escape(") + bind(t)
        + QStringLiteral(") || '%' ESCAPE '\\'");
    return *this;
}

// The upper bound is midnight after the last day: a range to 31 March asks for less than 1 April
// 0:00, so times during the 31st count. An invalid date leaves its side open.
ListQuery& ListQuery::dateRange(const QString& column, const QDate& from, const QDate& to)
{
    if (from.isValid()) sql_ += QStringLiteral(" and ") + column + QStringLiteral(" >= ") + bind(QDateTime(from, QTime(0, 0)));
    if (to.isValid())
        sql_ += QStringLiteral(" and ") + column + QStringLiteral(" < ") + bind(QDateTime(to.addDays(1), QTime(0, 0)));
    return *this;
}

ListQuery& ListQuery::scope(const DataScope& scope, const QString& alias, const QString& column)
{
    // No " and " is put in front here; the scope's text has to bring it.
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

// Relies on the statement's aliases: a for the document header, c for the table with the goods
// folder. ownColumn is used as given, so it needs its own alias.
ListQuery& ListQuery::documentScopes(const DataScopes& s, PartnerKind partners, const QString& ownColumn)
{
    const QString header = QStringLiteral("a");
    departScope(s, header).storeScope(s, header).partnerScope(s, partners, header);
    return goodsFolderScope(s, QStringLiteral("c")).ownRecords(s, ownColumn);
}

ListQuery& ListQuery::scopes(const DataScopes& s, const ScopeColumns& c, const QString& alias)
{
    if (!c.depart.isEmpty()) scope(s.departs, alias, c.depart);
    if (!c.store.isEmpty()) scope(s.stores, alias, c.store);
    if (!c.partner.isEmpty()) scope(s.partners(c.partners), alias, c.partner);
    // The folder column gets no alias and must carry its own if it needs one, whereas the maker
    // column is prefixed with alias below.
    if (!c.goodsFolder.isEmpty()) scope(s.goodsFolders, QString(), c.goodsFolder);
    if (!c.maker.isEmpty()) ownRecords(s, (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + c.maker);
    return *this;
}

ListQuery& ListQuery::orderBy(const QString& order)
{
    order_ = order;
    return *this;
}

// The finished statement, order included, replaces the place marker in outer. Values and counter
// are copied along, so if the inner query ended at :lq3, the next condition on the wrapper binds
// :lq4 and does not clash.
ListQuery ListQuery::nestedIn(const QString& outer) const
{
    ListQuery q(outer.arg(sql()));
    q.params_ = params_;
    q.next_ = next_;
    return q;
}

QString ListQuery::sql() const
{
    // Without columns the collected text is the whole statement. The order is added only here, so
    // conditions may still be appended after orderBy().
    const QString body = columns_ ? columns_->select(fields_) + QStringLiteral(" WHERE ") + sql_ : sql_;
    return order_.trimmed().isEmpty() ? body : body + QStringLiteral(" order by ") + order_;
}
