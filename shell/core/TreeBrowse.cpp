/*
 * Answers a drop-down's questions about one tree table with plain SELECTs, cut down to the
 * operator's granted nodes. children(), matching() and an unscoped top() hand a WHERE text to
 * read(), which appends the condition from scopeTest(); visible() appends the same one. A scoped
 * top() and pathTo() compare the granted ids with the stored path in memory instead. With no
 * granted ids the condition is empty and the whole tree shows. Nothing is cached or locked, so
 * each call reads the table anew.
 */
#include "TreeBrowse.h"

#include "db/DataSet.h"

#include <QStringList>
#include <algorithm>

namespace {
// The comma on both sides makes the match exact: ",3," is found in ",3,9," but not in ",13," or
// ",30,".
QString mark(int id) { return QLatin1Char(',') + QString::number(id) + QLatin1Char(','); }
} // namespace

TreeBrowse::TreeBrowse(TreeTable table, QList<int> granted, Connection& db)
    : t_(std::move(table)), granted_(std::move(granted)), db_(db)
{
}

QString TreeBrowse::scopeTest() const
{
    if (granted_.isEmpty()) return QString();
    // the granted ids are the database's own integers
    QStringList parts;
    // A null path is read as empty text, so such a row fails the test instead of yielding null.
    for (int id : granted_)
        parts << QStringLiteral("strpos(coalesce(%1, ''), '%2') > 0").arg(t_.pathsColumn, mark(id));
    // Without the parentheses AND would bind only to the first test, and a row under the second
    // granted node would pass whatever the caller's condition says.
    return QStringLiteral(" AND (") + parts.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

QVector<TreeBrowse::Item> TreeBrowse::read(const QString& where, const SqlParams& params) const
{
    DataSet q(db_);
    // All the texts go in with one arg() call, so a percent mark inside where is not taken for a
    // placeholder.
    q.open(QStringLiteral("SELECT %1 AS id, %2 AS name FROM %3 WHERE %4%5 ORDER BY %2, %1")
               .arg(t_.idColumn, t_.nameColumn, t_.table, where, scopeTest()),
           params);
    QVector<Item> out;
    out.reserve(q.recordCount());
    for (int r = 0; r < q.recordCount(); ++r)
        out.push_back({q.value(r, QStringLiteral("id")).toInt(), q.value(r, QStringLiteral("name")).toString().trimmed()});
    return out;
}

QVector<TreeBrowse::Item> TreeBrowse::top() const
{
    if (granted_.isEmpty()) {
        // Where tops stand under 0, a null parent counts as a top too.
        const QString where = t_.zeroTop ? QStringLiteral("coalesce(%1, 0) = 0").arg(t_.parentColumn)
                                         : QStringLiteral("%1 IS NULL").arg(t_.parentColumn);
        return read(where, {});
    }
    // the granted nodes that no other granted node holds in its subtree
    QStringList ids;
    for (int id : granted_) ids << QString::number(id);
    DataSet q(db_);
    q.open(QStringLiteral("SELECT %1 AS id, %2 AS name, coalesce(%3, '') AS paths FROM %4 WHERE %1 IN (%5) ORDER BY %2, %1")
               .arg(t_.idColumn, t_.nameColumn, t_.pathsColumn, t_.table, ids.join(QLatin1Char(','))));
    QVector<Item> out;
    for (int r = 0; r < q.recordCount(); ++r) {
        const int id = q.value(r, QStringLiteral("id")).toInt();
        const QString paths = q.value(r, QStringLiteral("paths")).toString();
        // A node's own path holds its own mark, hence g != id. With 3, 9 and 20 granted and 9
        // stored as ",3,9,", node 9 is left out and 3 and 20 stay.
        const bool under = std::any_of(granted_.begin(), granted_.end(),
                                       [&](int g) { return g != id && paths.contains(mark(g)); });
        if (!under) out.push_back({id, q.value(r, QStringLiteral("name")).toString().trimmed()});
    }
    return out;
}

QVector<TreeBrowse::Item> TreeBrowse::children(int id) const
{
    return read(QStringLiteral("%1 = :id").arg(t_.parentColumn), {{QStringLiteral(":id"), id}});
}

QVector<TreeBrowse::Item> TreeBrowse::matching(const QString& text) const
{
    // strpos takes the text literally, so % and _ typed by the operator are ordinary characters,
    // unlike with LIKE.
    return read(QStringLiteral("strpos(lower(%1), lower(:t)) > 0").arg(t_.nameColumn), {{QStringLiteral(":t"), text}});
}

bool TreeBrowse::visible(int id) const
{
    return db_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :id%3").arg(t_.table, t_.idColumn, scopeTest()),
                      {{QStringLiteral(":id"), id}})
        .isValid();
}

QList<int> TreeBrowse::pathTo(int id) const
{
    const QVariant paths = db_.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id").arg(t_.pathsColumn, t_.table, t_.idColumn),
                                      {{QStringLiteral(":id"), id}});
    if (!paths.isValid()) return {};
    QList<int> ids;
    for (const QString& part : paths.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        // Pieces that are no positive number, and repeats, are dropped: ",3,9,15," gives 3, 9, 15.
        if (ok && n > 0 && !ids.contains(n)) ids << n;
    }
    // a node whose path was lost still names itself
    if (!ids.contains(id)) ids << id;
    if (granted_.isEmpty()) return ids;
    // the nodes on the path that lie in the scope: from the first granted one down
    int from = -1;
    // For the path 3, 9, 15 and a grant of 9, from becomes 1 and the result is 9, 15. When no id
    // on the path is granted, from stays -1 and the list is empty.
    for (int i = 0; i < ids.size() && from < 0; ++i)
        if (granted_.contains(ids[i])) from = i;
    return from < 0 ? QList<int>{} : ids.mid(from);
}
