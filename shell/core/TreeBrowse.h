// Reading a tree table level by level, as the drop-down trees over goods folders and partner
// categories do: the top level, the children of one node, the nodes whose name contains a
// text, and the path down to a node. An operator limited to some nodes (the ids granted in
// his scope) sees those nodes with everything below them; a granted node whose ancestors
// lie outside the scope stands at the top.
//
//   TreeBrowse b(TreeTable::goodsFolders(), DM_data->Scopes.goodsFolders.granted());
//   for (const TreeBrowse::Item& i : b.top()) …;      // by name
//   b.children(3); b.matching(QStringLiteral("砖")); b.pathTo(15);   // {3, 9, 15}
#pragma once

#include "TreeStore.h"

#include <QList>
#include <QString>
#include <QVector>

class TreeBrowse {
public:
    struct Item {
        int id = 0;
        QString name;
    };

    // granted: the scope's node ids; empty for an operator who sees the whole tree.
    explicit TreeBrowse(TreeTable table, QList<int> granted = {}, Connection& db = Connection::main());

    // The top level: nodes without a parent (for a table whose tops stand under 0, parent 0
    // or none), or under a scope its outermost granted nodes. Throws DbError.
    QVector<Item> top() const;
    QVector<Item> children(int id) const;
    // The nodes (of any level) whose name contains text, letter case ignored.
    QVector<Item> matching(const QString& text) const;
    // The ids from the top down to id (id last) that this operator sees; empty when id is
    // unknown or outside the scope.
    QList<int> pathTo(int id) const;
    // Whether the operator sees the node.
    bool visible(int id) const;

private:
    QString scopeTest() const;   // " AND (…)" or empty
    QVector<Item> read(const QString& where, const SqlParams& params) const;

    TreeTable t_;
    QList<int> granted_;
    Connection& db_;
};
