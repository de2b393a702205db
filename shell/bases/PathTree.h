// A read-only tree over a tree table (TreeStore): one node per row, its name shown and its
// id kept, children under their parents whatever order the rows come in (a row whose parent
// is missing stands at the top). Rebuilding keeps the selection on the same id.
//
//   TreeViewBM = kit::named(new TPathTree, QStringLiteral("TreeViewBM"));
//   TreeStore store(TreeTable::departments());
//   TreeViewBM->load(store);                   // throws DbError
//   connect(TreeViewBM, &TPathTree::nodeChosen, this, [](int id) { … });   // double click, Enter
//   int id = TreeViewBM->currentId();          // 0 without a selection
//
// A node's name can be edited in place (editName); when the operator ends the edit with a
// changed, non-blank name, nameEdited tells the node's id and the new name, and the form
// writes it (a blank name puts the old one back).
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

    // Opens the in-place editor on the node's name; false when the tree has no such node.
    bool editName(int id);
    // The node whose name is being edited (0 when none).
    int editingId() const { return editingId_; }

Q_SIGNALS:
    void nodeChosen(int id);
    // An in-place edit ended with another name (trimmed, not blank).
    void nameEdited(int id, const QString& name);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QHash<int, QTreeWidgetItem*> items_;
    int editingId_ = 0;
    QString editingOld_;
};
