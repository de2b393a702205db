/*
 * Holds rights in two forests and moves nodes between them. A forest finds nodes by number in a
 * hash and keeps its shape in the child lists and the list of tops, so adding and removing must
 * change both together. A move copies nodes with their parents into the target first and removes
 * them from the source afterwards, because the copy reads names and parents from the source.
 */
#include "admin/RightsTrees.h"

#include <algorithm>

// ---------------------------------------------------------------- RightsForest

void RightsForest::clear()
{
    nodes_.clear();
    tops_.clear();
}

const RightsForest::Node* RightsForest::node(int id) const
{
    const auto it = nodes_.constFind(id);
    return it == nodes_.constEnd() ? nullptr : &it.value();
}

bool RightsForest::add(int id, const QString& name, int parentId)
{
    if (nodes_.contains(id)) return false;
    Node n;
    n.id = id;
    n.name = name;
    // The parent must be there already: if 11 comes before its parent 10, it stays at the top with
    // parentId 0 even after 10 is added.
    if (parentId != 0 && parentId != id && nodes_.contains(parentId)) {
        n.parentId = parentId;
        nodes_[parentId].children.push_back(id);
    } else {
        tops_.push_back(id);
    }
    nodes_.insert(id, n);
    return true;
}

void RightsForest::removeSubtree(int id)
{
    const Node* n = node(id);
    if (!n) return;
    if (n->parentId != 0 && nodes_.contains(n->parentId))
        nodes_[n->parentId].children.removeOne(id);
    else
        tops_.removeOne(id);
    // subtree() returns a finished list before the first removal, so the walk never meets a node
    // already gone.
    for (int d : subtree(id)) nodes_.remove(d);
}

QVector<int> RightsForest::ancestors(int id) const
{
    QVector<int> chain;
    const Node* n = node(id);
    // a chain longer than the tree would mean a loop: stop there
    while (n && n->parentId != 0 && chain.size() < nodes_.size()) {
        // Putting each parent in front gives the top one first, the order in which
        // copyWithAncestors must add them.
        chain.push_front(n->parentId);
        n = node(n->parentId);
    }
    return chain;
}

void RightsForest::collect(int id, QVector<int>& out) const
{
    const Node* n = node(id);
    if (!n) return;
    out.push_back(id);
    for (int c : n->children) collect(c, out);
}

QVector<int> RightsForest::preorder() const
{
    QVector<int> out;
    out.reserve(nodes_.size());
    for (int t : tops_) collect(t, out);
    return out;
}

QVector<int> RightsForest::subtree(int id) const
{
    QVector<int> out;
    collect(id, out);
    return out;
}

// ---------------------------------------------------------------- RightsEditor

void RightsEditor::clear()
{
    granted.clear();
    denied.clear();
    loaded_.clear();
}

void RightsEditor::load(const QVector<RightRow>& deniedRows, const QVector<RightRow>& grantedRows)
{
    clear();
    for (const RightRow& r : deniedRows) denied.add(r.id, r.name, r.parentId);
    for (const RightRow& r : grantedRows) granted.add(r.id, r.name, r.parentId);
    // from the last granted node to the first, so that a granted parent whose denied
    // children were all dropped goes too
    const QVector<int> order = granted.preorder();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        // If 20 lies under 10, both are granted and neither has another denied child, 20 is
        // dropped first, which leaves 10 empty to be dropped next.
        const RightsForest::Node* d = denied.node(*it);
        if (d && d->children.isEmpty()) denied.removeSubtree(*it);
    }
    // Taken from the finished tree, so a row given twice counts once.
    loaded_ = grantedIds();
}

void RightsEditor::copyWithAncestors(const RightsForest& source, RightsForest& target, int id)
{
    QVector<int> chain = source.ancestors(id);
    chain.push_back(id);
    for (int a : chain) {
        if (target.contains(a)) continue;
        // Never null, since the callers pass only ids taken from the source.
        const RightsForest::Node* n = source.node(a);
        target.add(a, n->name, n->parentId);
    }
}

int RightsEditor::move(Side from, int id)
{
    RightsForest& source = tree(from);
    RightsForest& target = tree(other(from));
    const RightsForest::Node* n = source.node(id);
    if (!n) return 0;
    // Kept now, because n points into a node that removeSubtree deletes.
    int parent = n->parentId;
    // a parent goes with its whole subtree; a leaf alone; each with its chain of parents
    for (int d : source.subtree(id)) copyWithAncestors(source, target, d);
    source.removeSubtree(id);
    // a parent left without children in the source leaves it too, and so on upwards
    while (parent != 0) {
        const RightsForest::Node* p = source.node(parent);
        if (!p || !p->children.isEmpty()) break;
        // Read before the removal for the same reason. With 11 and 12 under 10, moving 11 leaves
        // 10 in place; moving 12 as well removes it.
        const int up = p->parentId;
        source.removeSubtree(parent);
        parent = up;
    }
    return id;
}

void RightsEditor::moveAll(Side from)
{
    RightsForest& source = tree(from);
    RightsForest& target = tree(other(from));
    if (source.isEmpty()) return;
    for (int id : source.preorder()) copyWithAncestors(source, target, id);
    source.clear();
}

QList<int> RightsEditor::grantedIds() const
{
    const QVector<int> order = granted.preorder();
    QList<int> ids(order.cbegin(), order.cend());
    // Sorted, so the result does not depend on the order of moves.
    std::sort(ids.begin(), ids.end());
    return ids;
}
