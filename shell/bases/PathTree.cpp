/*
 * Turns flat rows of id, parent id and name into tree items, and keeps a hash from id to item that
 * selection, name editing and rebuilding all use. Each item carries its id in its user data, with
 * 0 standing for no node. A name edit spans two methods: editName() notes the node and its old
 * name, and closeEditor() compares against them and decides whether to emit nameEdited.
 */
#include "PathTree.h"

#include <QHeaderView>
#include <QKeyEvent>

TPathTree::TPathTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    // Leaves editName() as the way into the editor, so a double click chooses a node instead of
    // editing it.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item) Q_EMIT nodeChosen(idOf(item));
    });
}

int TPathTree::idOf(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : 0; }

void TPathTree::load(const TreeStore& store) { setNodes(store.nodes()); }

void TPathTree::setNodes(const QVector<TreeStore::Node>& nodes)
{
    // Read before clear(), which deletes the items and the selection with them.
    const int keep = currentId();
    clear();
    items_.clear();
    items_.reserve(nodes.size());
    for (const TreeStore::Node& n : nodes) {
        auto* item = new QTreeWidgetItem(QStringList{n.name});
        item->setData(0, Qt::UserRole, n.id);
        items_.insert(n.id, item);
    }
    // children under their parents, in the order the rows came
    for (const TreeStore::Node& n : nodes) {
        QTreeWidgetItem* item = items_.value(n.id);
        // A parent id that is zero, negative, the node's own or not among the rows gives no
        // parent, and the node goes to the top. All items exist by now, so a child may come before
        // its parent.
        QTreeWidgetItem* parent = n.parentId > 0 && n.parentId != n.id ? items_.value(n.parentId) : nullptr;
        // a damaged table could make a node its own ancestor: such a node stands at the top
        for (QTreeWidgetItem* up = parent; up; up = up->parent())
            if (up == item) parent = nullptr;
        // With row 1 under 2 and row 2 under 1, item 1 is placed under 2 first; the walk up from 1
        // then meets 2, so 2 goes to the top with 1 below it.
        if (parent) parent->addChild(item);
        else addTopLevelItem(item);
    }
    if (keep > 0) selectId(keep);
}

int TPathTree::currentId() const { return idOf(currentItem()); }

bool TPathTree::selectId(int id)
{
    QTreeWidgetItem* item = items_.value(id);
    if (!item) return false;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
    return true;
}

bool TPathTree::editName(int id)
{
    QTreeWidgetItem* item = items_.value(id);
    if (!item) return false;
    selectId(id);
    // Set before the editor opens, since closeEditor() finds the item and its old name through
    // these two fields.
    editingId_ = id;
    editingOld_ = item->text(0);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    editItem(item, 0);
    return true;
}

void TPathTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidget::closeEditor(editor, hint);
    const int id = editingId_;
    // Reset before the signal, so a slot that asks editingId() gets 0. The item is looked up by id
    // because a rebuild during the edit would have deleted the old one.
    editingId_ = 0;
    QTreeWidgetItem* item = items_.value(id);
    if (!item) return;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    const QString name = item->text(0).trimmed();
    if (name.isEmpty()) {
        item->setText(0, editingOld_);
        return;
    }
    if (name != item->text(0)) item->setText(0, name);
    if (name != editingOld_) Q_EMIT nameEdited(id, name);
}

void TPathTree::keyPressEvent(QKeyEvent* e)
{
    // While a name is being edited, Enter belongs to the editor and must not choose the node.
    if (state() != QAbstractItemView::EditingState && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && currentItem()) {
        Q_EMIT nodeChosen(currentId());
        e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}
