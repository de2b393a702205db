// A read-only tree over a tree table (TreeStore): one node per row, its name shown and its
// id kept, children under their parents whatever order the rows come in (a row whose parent
// is missing stands at the top). Rebuilding keeps the selection on the same id.
//
//   TreeViewBM = kit::named(new TPathTree, QStringLiteral("TreeViewBM"));
//   TreeStore store(TreeTable::departments());
//   TreeViewBM->load(store);                   // throws DbError
//   connect(TreeViewBM, &TPathTree::nodeChosen, this, [](int id) { … });   // double click, Enter
//   int id = TreeViewBM->currentId();          // 0 without a selection
#pragma once

#include "TreeStore.h"

#include <QHash>
#include <QTreeWidget>

class TPathTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TPathTree(QWidget* parent = nullptr);

    void load(const TreeStore& store);
    void setNodes(const QVector<TreeStore::Node>& nodes);

    int currentId() const;
    // Selects the node (its path opened); false when the tree has no such node.
    bool selectId(int id);
    QTreeWidgetItem* itemOf(int id) const { return items_.value(id); }
    static int idOf(const QTreeWidgetItem* item);

Q_SIGNALS:
    void nodeChosen(int id);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QHash<int, QTreeWidgetItem*> items_;
};
