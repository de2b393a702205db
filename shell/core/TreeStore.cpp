/*
 * Reads and changes a tree kept as a parent column plus a path of ids, using the table and column
 * names of a TreeTable so that one set of statements serves every tree. Each change opens a
 * transaction, locks the rows it depends on, checks them, and only then writes; a refusal returns
 * before commit(), so nothing of it remains. add() inserts the row and leaves parent and path to
 * place(), while move() rewrites the paths of a whole subtree. Path tests rely on pathMark(), and
 * paths must keep their leading and trailing commas for them to work.
 */
#include "TreeStore.h"

#include "db/DataSet.h"

#include <QStringList>
#include <algorithm>

TreeTable TreeTable::departments()
{
    TreeTable t;
    t.table = QStringLiteral("Department");
    t.idColumn = QStringLiteral("DepartID");
    t.nameColumn = QStringLiteral("DepartName");
    return t;
}

TreeTable TreeTable::goodsFolders()
{
    TreeTable t;
    t.table = QStringLiteral("GoodsMulu");
    t.idColumn = QStringLiteral("MuluID");
    t.nameColumn = QStringLiteral("MuluName");
    return t;
}

TreeTable TreeTable::regions()
{
    TreeTable t;
    t.table = QStringLiteral("Diqu");
    t.idColumn = QStringLiteral("AddID");
    t.nameColumn = QStringLiteral("AddName");
    return t;
}

TreeTable TreeTable::partnerCategories()
{
    TreeTable t;
    t.table = QStringLiteral("TYClient");
    t.idColumn = QStringLiteral("TypeID");
    t.nameColumn = QStringLiteral("TypeName");
    t.zeroTop = true;
    return t;
}

namespace {

// place() and move() end every path with the node's own id and a comma, so a node's own path
// contains its mark as well as those of its ancestors.
QString pathMark(int id) { return QLatin1Char(',') + QString::number(id) + QLatin1Char(','); }

QString idList(const QList<int>& ids)
{
    QStringList parts;
    for (int id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

} // namespace

TreeStore::TreeStore(TreeTable table, Connection& db) : t_(std::move(table)), db_(db) {}

// The aliases let the callers read the same four fields from any tree table. The text ends in a
// space because they append WHERE or ORDER BY directly.
QString TreeStore::select() const
{
    return QStringLiteral("SELECT %1 AS id, coalesce(%2, 0) AS parent, %3 AS name, %4 AS paths FROM %5 ")
        .arg(t_.idColumn, t_.parentColumn, t_.nameColumn, t_.pathsColumn, t_.table);
}

// What is stored for a top node. select() folds null into 0, so in a Node parentId 0 means top for
// both kinds of table.
QVariant TreeStore::topParent() const { return t_.zeroTop ? QVariant(0) : QVariant(); }

QVector<TreeStore::Node> TreeStore::nodes() const
{
    DataSet q(db_);
    // PostgreSQL sorts nulls last in ascending order; coalesce brings the top nodes to the front.
    q.open(select() + QStringLiteral("ORDER BY coalesce(%1, 0), %2").arg(t_.parentColumn, t_.idColumn));
    QVector<Node> out;
    out.reserve(q.recordCount());
    for (int r = 0; r < q.recordCount(); ++r)
        out.push_back({q.value(r, QStringLiteral("id")).toInt(), q.value(r, QStringLiteral("parent")).toInt(),
                       q.value(r, QStringLiteral("name")).toString().trimmed(),
                       q.value(r, QStringLiteral("paths")).toString().trimmed()});
    return out;
}

// lockClause becomes part of the SQL text, so it must be a literal from this class. A row lock
// lasts only until the transaction ends, so a caller that needs it must have one open before the
// call.
std::optional<TreeStore::Node> TreeStore::read(int id, const char* lockClause) const
{
    DataSet q(db_);
    q.open(select() + QStringLiteral("WHERE %1 = :id%2").arg(t_.idColumn, QLatin1String(lockClause)), {{QStringLiteral(":id"), id}});
    if (q.isEmpty()) return std::nullopt;
    return Node{q.asInteger(QStringLiteral("id")), q.asInteger(QStringLiteral("parent")), q.asString(QStringLiteral("name")),
                q.asString(QStringLiteral("paths"))};
}

std::optional<TreeStore::Node> TreeStore::node(int id) const { return read(id, ""); }

// A place or a move changes a node's parent and path, never its id: the lock keeps out the
// tree's other changes of the row, not the saves that only name the node (key-share locks,
// keep() and the foreign keys of the rows that name it), which go on meanwhile.
std::optional<TreeStore::Node> TreeStore::lock(int id) const { return read(id, " FOR NO KEY UPDATE"); }

std::optional<TreeStore::Node> TreeStore::keep(int id) const { return read(id, " FOR KEY SHARE"); }

StepResult TreeStore::moveRowsInto(int id, const QString& name, const QStringList& codes, const RowsMove& m)
{
    Transaction t(db_);
    if (!keep(id)) return StepResult::refuse(m.nodeGone.arg(name.isEmpty() ? QString::number(id) : name));
    // Sorted and without repeats, B, A, B is locked as A, B. Two calls that share codes therefore
    // take them in the same sequence.
    QStringList order = codes;
    order.removeDuplicates();
    std::sort(order.begin(), order.end());
    QStringList gone;
    for (const QString& code : std::as_const(order)) {
        DataSet rows(db_);
        rows.open(m.lockRows, {{QStringLiteral(":code"), code}});
        // The missing codes are collected rather than refused one at a time, so that the operator
        // sees all of them in one message.
        if (rows.isEmpty()) gone << code;
        // One code may name several rows, and each is tested by the first column that lockRows
        // selects. A refusal here ends the call at once, even when missing codes were already
        // noted.
        for (int i = 0; i < rows.recordCount(); ++i)
            if (m.eachRow)
                if (StepResult r = m.eachRow(rows.value(i, 0)); !r) return r;
    }
    if (!gone.isEmpty()) {
        QStringList named;
        // Goes through codes, not order, to keep the caller's sequence: C, A, C with both gone is
        // reported as C, A.
        for (const QString& code : codes)
            if (gone.contains(code) && !named.contains(code)) named << code;
        return StepResult::refuse(m.rowsGone.arg(named.join(QStringLiteral("、"))));
    }
    // The updates start only after every code was found and every row passed.
    for (const QString& code : std::as_const(order))
        db_.execute(m.moveRows, {{QStringLiteral(":node"), id}, {QStringLiteral(":code"), code}});
    t.commit();
    return StepResult::done();
}

QList<int> TreeStore::subtree(int id) const
{
    DataSet q(db_);
    // The test on the id finds the node even when its own path is empty or null. An unknown id
    // that stands in no path gives an empty list, and the result is sorted by id, not by depth.
    q.open(QStringLiteral("SELECT %1 AS id FROM %2 WHERE %1 = :id OR strpos(%3, :mark) > 0 ORDER BY %1")
               .arg(t_.idColumn, t_.table, t_.pathsColumn),
           {{QStringLiteral(":id"), id}, {QStringLiteral(":mark"), pathMark(id)}});
    QList<int> ids;
    for (int r = 0; r < q.recordCount(); ++r) ids << q.value(r, QStringLiteral("id")).toInt();
    return ids;
}

Result<int> TreeStore::add(int parentId, const Values& values)
{
    Transaction t(db_);
    QStringList cols, names;
    SqlParams params;
    int i = 0;
    // Two values give the placeholders :v1 and :v2. Values are bound, but column names go into the
    // SQL as they are, so they must come from code.
    for (const auto& [column, value] : values) {
        cols << column;
        names << QStringLiteral(":v%1").arg(++i);
        params.add(names.last(), value);
    }
    // An empty column list is not valid in an INSERT, so a node without values needs the DEFAULT
    // VALUES form.
    const QString sql = cols.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(t_.table, t_.idColumn)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
              .arg(t_.table, cols.join(QLatin1String(", ")), names.join(QLatin1String(", ")), t_.idColumn);
    // The path ends with the node's own id, which exists only after the insert; hence the row is
    // written first and placed afterwards.
    const int id = db_.scalar(sql, params).toInt();
    const StepResult placed = place(id, parentId);
    if (!placed) return placed;   // the transaction rolls back: no node without its path
    t.commit();
    return id;
}

StepResult TreeStore::place(int id, int parentId)
{
    Transaction t(db_);
    // A lone comma is the path above a top node: id 5 becomes ",5,". Under parent 3 with path
    // ",3," it becomes ",3,5,".
    QString paths = QStringLiteral(",");
    QVariant parent = topParent();
    if (parentId > 0) {
        // the parent's row stays as read until the caller commits: a move of it waits
        const auto p = lock(parentId);
        if (!p) return StepResult::refuse(t_.missingText);
        // A row being placed may already have nodes below it; a parent whose path runs through id
        // would close a loop.
        if (p->id == id || p->paths.contains(pathMark(id))) return StepResult::refuse(t_.ownSubtreeText);
        // A parent with an empty path is treated as if it stood at the top, so the new path still
        // holds the parent's mark.
        paths = p->paths.isEmpty() ? pathMark(p->id) : p->paths;
        parent = parentId;
    }
    const int n = db_.execute(QStringLiteral("UPDATE %1 SET %2 = :parent, %3 = :paths WHERE %4 = :id")
                                  .arg(t_.table, t_.parentColumn, t_.pathsColumn, t_.idColumn),
                              {{QStringLiteral(":parent"), parent},
                               {QStringLiteral(":paths"), paths + QString::number(id) + QLatin1Char(',')},
                               {QStringLiteral(":id"), id}});
    if (n != 1) return StepResult::refuse(t_.missingText);
    t.commit();
    return StepResult::done();
}

StepResult TreeStore::move(int id, int newParentId)
{
    Transaction t(db_);
    // both rows, in id order, so that two moves of the same pair wait for each other instead
    // of locking each other out; the parent's path is read once the lock is held
    std::optional<Node> node, p;
    if (newParentId > 0 && newParentId != id) {
        const auto a = lock(std::min(id, newParentId));
        const auto b = lock(std::max(id, newParentId));
        // Puts the two locked rows back in their roles: for move(9, 3), a is row 3 and b is row 9,
        // so node is b and p is a.
        node = id < newParentId ? a : b;
        p = id < newParentId ? b : a;
    } else {
        node = lock(id);
        // The row is locked once and serves as both, so the subtree test below refuses the move.
        if (newParentId == id) p = node;
    }
    if (!node) return StepResult::refuse(t_.missingText);
    QString parentPaths = QStringLiteral(",");
    QVariant parent = topParent();
    if (newParentId > 0) {
        if (!p) return StepResult::refuse(t_.missingText);
        // the node itself, or one of its own descendants
        if (p->id == id || p->paths.contains(pathMark(id))) return StepResult::refuse(t_.ownSubtreeText);
        parentPaths = p->paths.isEmpty() ? pathMark(p->id) : p->paths;
        parent = newParentId;
    }
    // A negative target counts as 0, the top. When the parent is already right nothing has been
    // written, so leaving without commit() only releases the locks.
    if (node->parentId == std::max(newParentId, 0)) return StepResult::done();
    db_.execute(QStringLiteral("UPDATE %1 SET %2 = :parent WHERE %3 = :id").arg(t_.table, t_.parentColumn, t_.idColumn),
                {{QStringLiteral(":parent"), parent}, {QStringLiteral(":id"), id}});
    // every path through the node: the new path up to the node, then what followed it
    const QString newPath = parentPaths + QString::number(id) + QLatin1Char(',');
    // Moving 7 from under 3 to under 5 makes newPath ",5,7,". In its child's path ",3,7,12," the
    // mark ",7," starts at 3 and is 3 long, so the text from position 6, "12,", is kept and the
    // result is ",5,7,12,". For node 7 itself nothing follows the mark, and newPath alone remains.
    db_.execute(QStringLiteral("UPDATE %1 SET %2 = :path || substr(%2, strpos(%2, :mark) + length(:mark)) "
                               "WHERE %3 = :id OR strpos(%2, :mark) > 0")
                    .arg(t_.table, t_.pathsColumn, t_.idColumn),
                {{QStringLiteral(":path"), newPath}, {QStringLiteral(":mark"), pathMark(id)}, {QStringLiteral(":id"), id}});
    // a node whose own path was lost gets it back
    db_.execute(QStringLiteral("UPDATE %1 SET %2 = :path WHERE %3 = :id AND strpos(coalesce(%2, ''), :mark) = 0")
                    .arg(t_.table, t_.pathsColumn, t_.idColumn),
                {{QStringLiteral(":path"), newPath}, {QStringLiteral(":mark"), pathMark(id)}, {QStringLiteral(":id"), id}});
    t.commit();
    return StepResult::done();
}

StepResult TreeStore::remove(int id, Children children, const QVector<TreeUse>& uses)
{
    Transaction t(db_);
    // the delete waits for every save that keeps the node, then finds the rows they wrote
    if (!read(id, " FOR UPDATE")) return StepResult::refuse(t_.missingText);
    // the subtree's rows stay as read: nothing is added under them meanwhile
    DataSet sub(db_);
    sub.open(QStringLiteral("SELECT %1 AS id FROM %2 WHERE %1 = :id OR strpos(%3, :mark) > 0 ORDER BY %1 FOR UPDATE")
                 .arg(t_.idColumn, t_.table, t_.pathsColumn),
             {{QStringLiteral(":id"), id}, {QStringLiteral(":mark"), pathMark(id)}});
    QList<int> ids;
    for (int r = 0; r < sub.recordCount(); ++r) ids << sub.value(r, QStringLiteral("id")).toInt();
    // a child whose path was lost still names its parent
    const bool orphans = db_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :id LIMIT 1").arg(t_.table, t_.parentColumn),
                                    {{QStringLiteral(":id"), id}})
                             .isValid();
    // ids holds the node itself, so more than one entry means descendants.
    if ((ids.size() > 1 || orphans) && children == Children::Refuse) return StepResult::refuse(t_.childrenText);
    // the ids are the database's own integers
    const QString in = idList(ids);
    // The tests cover the whole subtree, so a single descendant in use stops the entire delete.
    // The first use that finds a row supplies the message, which makes the order of uses matter.
    for (const TreeUse& u : uses) {
        // The parentheses keep an OR inside where from reaching past the test on the ids.
        const QString narrow = u.where.isEmpty() ? QString() : QStringLiteral(" AND (") + u.where + QLatin1Char(')');
        if (db_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IN (%3)%4 LIMIT 1").arg(u.table, u.column, in, narrow)).isValid())
            return StepResult::refuse(u.message);
    }
    db_.execute(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(t_.table, t_.idColumn, in));
    t.commit();
    return StepResult::done();
}
