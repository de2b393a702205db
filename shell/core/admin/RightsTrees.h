// The two trees of the rights editor, without widgets: the rights an operator holds
// (granted) and the rights he does not hold (denied), each a forest of catalogue rights by
// their parents. A right that is the parent of rights on both sides stands in both trees.
//
// Moving a right to the other tree takes its chain of parents along (a granted child needs
// its granted parent, or its menu would not show) and leaves behind no parent without
// children; moving a parent moves its whole subtree. Nothing here reads or writes the
// database: the editor loads the trees from RightsSteps and saves the difference between
// loadedIds() and grantedIds(), the rights the person ticked and unticked.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

// One right as the catalogue lists it.
struct RightRow {
    int id = 0;
    QString name;
    int parentId = 0;   // 0 for a top right
};

// One tree: nodes keyed by right number, children in the order they were added.
class RightsForest {
public:
    struct Node {
        int id = 0;
        QString name;
        int parentId = 0;   // 0 at the top of this tree
        QVector<int> children;
    };

    void clear();
    bool isEmpty() const { return nodes_.isEmpty(); }
    int size() const { return int(nodes_.size()); }
    bool contains(int id) const { return nodes_.contains(id); }
    const Node* node(int id) const;
    const QVector<int>& topLevel() const { return tops_; }

    // Adds the node under parentId when this tree holds it, else at the top. False (and
    // nothing changes) when the tree holds the id already.
    bool add(int id, const QString& name, int parentId);
    // Removes the node with everything below it.
    void removeSubtree(int id);
    // The node's parents in this tree, the top one first.
    QVector<int> ancestors(int id) const;
    // Every node, each parent before its children, siblings in their order.
    QVector<int> preorder() const;
    QVector<int> subtree(int id) const;   // the node and its descendants, in preorder

private:
    void collect(int id, QVector<int>& out) const;

    QHash<int, Node> nodes_;
    QVector<int> tops_;
};

class RightsEditor {
public:
    enum class Side { Granted, Denied };

    RightsForest granted;   // LeftTree  "可用权限"
    RightsForest denied;    // RightTree "禁止权限"

    RightsForest& tree(Side s) { return s == Side::Granted ? granted : denied; }
    const RightsForest& tree(Side s) const { return s == Side::Granted ? granted : denied; }
    static Side other(Side s) { return s == Side::Granted ? Side::Denied : Side::Granted; }

    // Builds both trees from the catalogue rows (each in the order given: parents before
    // children), then drops from the denied tree every granted right that has no denied
    // right below it.
    void load(const QVector<RightRow>& deniedRows, const QVector<RightRow>& grantedRows);
    void clear();

    // Moves one node from the tree of side `from` to the other (see the file comment).
    // Returns the node's id, or 0 when the source holds no such node (nothing changes).
    int move(Side from, int id);
    // Moves every node of the tree of side `from`; the source ends empty.
    void moveAll(Side from);

    // The rights to store: every node of the granted tree.
    QList<int> grantedIds() const;
    // The rights the operator held when the trees were loaded, sorted: what grantedIds()
    // is compared with to know which rights were ticked or unticked.
    const QList<int>& loadedIds() const { return loaded_; }

private:
    // Puts the node into the target with every parent it has in the source.
    static void copyWithAncestors(const RightsForest& source, RightsForest& target, int id);

    QList<int> loaded_;
};
