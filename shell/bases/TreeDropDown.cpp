/*
 * Gives a combo box a tree as its drop-down and keeps the chosen node's id beside the text as a
 * dynamic property. Opening is one chain: open records the combo and the filter, show triggers
 * showEvent, and that reads the first level and expands down to the current choice. Further levels
 * are read through the itemExpanded signal, whether the user or openPath expands the node. Closing
 * ends in hideEvent, where finish writes the selection back before the window schedules its own
 * deletion, so the window must live on the heap.
 */
#include "TreeDropDown.h"

#include "Common.h"
#include "Guarded.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr char kTag[] = "Tag";
constexpr int kTreeDropHeight = 240;
} // namespace

// Blank text outweighs a stored id: with tag 7 and the text erased this gives 0, though the
// property still holds 7.
int ComboTag(const QComboBox* combo)
{
    if (!combo || combo->currentText().trimmed().isEmpty()) return 0;
    return combo->property(kTag).toInt();
}

void SetComboTag(QComboBox* combo, int id)
{
    if (combo) combo->setProperty(kTag, id);
}

// The text change signals while the old id is still stored; writing the tag last means that a slot
// which resets it cannot undo the choice.
void SetComboChoice(QComboBox* combo, int id, const QString& name)
{
    if (!combo) return;
    combo->setEditText(name);
    SetComboTag(combo, id);
}

// ---------------------------------------------------------------------------- TreeComboBox

TreeComboBox::TreeComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setProperty(kTag, 0);
}

void TreeComboBox::showPopup()
{
    if (dropDown_) dropDown_(this);
    else QComboBox::showPopup();
}

// ---------------------------------------------------------------------------- TTreeDropDown

TTreeDropDown::TTreeDropDown(TreeBrowse browse, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), browse_(std::move(browse))
{
    setFrameShape(QFrame::Box);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(1, 1, 1, 1);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setColumnCount(1);
    TreeView1->header()->hide();
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click chooses and closes here, so it must not expand the node as well.
    TreeView1->setExpandsOnDoubleClick(false);
    box->addWidget(TreeView1);
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &TTreeDropDown::expandNode);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { close(); });
}

TTreeDropDown::~TTreeDropDown() = default;

int TTreeDropDown::idOf(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : 0; }

QTreeWidgetItem* TTreeDropDown::itemOf(int id) const
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (idOf(*it) == id) return *it;
    return nullptr;
}

// With height 240 and a screen bottom of 1080, a corner at y 840 just fits and stays; from y 900
// the window moves up to 640.
QPoint TTreeDropDown::placement(QPoint bottomLeft, int height, int screenBottom)
{
    if (screenBottom < bottomLeft.y() + height) return {bottomLeft.x(), bottomLeft.y() - height - 20};
    return bottomLeft;
}

void TTreeDropDown::open(QComboBox* combo, int width, const QString& nameFilter)
{
    // Both must be set before show below, because showEvent runs inside it and reads them.
    combo_ = combo;
    filter_ = nameFilter;
    if (combo->currentText().isEmpty()) SetComboTag(combo, 0);
    const int w = width < 0 ? combo->width() : width;
    resize(w, kTreeDropHeight);
    const QPoint corner = combo->mapToGlobal(QPoint(0, combo->height()));
    const QScreen* screen = combo->screen() ? combo->screen() : QGuiApplication::primaryScreen();
    const int screenBottom = screen ? screen->geometry().height() : corner.y() + kTreeDropHeight;
    move(placement(corner, kTreeDropHeight, screenBottom));
    show();
    TreeView1->setFocus();
}

void TTreeDropDown::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    if (opened_) return;
    opened_ = true;
    guarded(QStringLiteral("TTreeDropDown"), QStringLiteral("showEvent"), windowTitle(), [&] {
        loadFirstLevel();
        const int tag = ComboTag(combo_);
        if (tag != 0) openPath(tag);
    });
}

void TTreeDropDown::addItems(const QVector<TreeBrowse::Item>& items, QTreeWidgetItem* under)
{
    for (const TreeBrowse::Item& i : items) {
        auto* item = new QTreeWidgetItem(QStringList{i.name});
        item->setData(0, Qt::UserRole, i.id);
        // Whether a node has children is unknown until it is expanded, so the indicator is forced;
        // without it there would be no arrow to click and the children would not be asked for.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        if (under) under->addChild(item);
        else TreeView1->addTopLevelItem(item);
    }
}

void TTreeDropDown::loadFirstLevel()
{
    addItems(filter_.isEmpty() ? browse_.top() : browse_.matching(filter_), nullptr);
}

void TTreeDropDown::expandNode(QTreeWidgetItem* item)
{
    if (!item) return;
    TreeView1->setCurrentItem(item);
    if (loaded_.contains(item)) return;
    // Marked before the read; a failed read takes the mark back, so that expanding the node again
    // retries it.
    loaded_.insert(item);
    if (!guarded(QStringLiteral("TTreeDropDown"), QStringLiteral("expandNode"), windowTitle(),
                 [&] { addItems(browse_.children(idOf(item)), item); }, [&] { loaded_.remove(item); }))
        return;
    if (item->childCount() == 0) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Walks the path from the top, since itemOf finds a node only once its parent's children are
// loaded. The target is selected last because each expansion makes the expanded node current.
void TTreeDropDown::openPath(int id)
{
    const QList<int> path = browse_.pathTo(id);
    for (int node : path) {
        if (node == id) break;
        if (QTreeWidgetItem* item = itemOf(node)) item->setExpanded(true);   // loads its children
    }
    if (QTreeWidgetItem* item = itemOf(id)) {
        TreeView1->setCurrentItem(item);
        TreeView1->scrollToItem(item);
    }
}

void TTreeDropDown::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QFrame::keyPressEvent(e);
}

void TTreeDropDown::finish()
{
    if (finished_) return;
    finished_ = true;
    // the selected node; the current one alone (the view's focus gives it one) is no choice
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    if (combo_ && !selected.isEmpty()) SetComboChoice(combo_, idOf(selected.first()), selected.first()->text(0));
}

void TTreeDropDown::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    if (!opened_) return;
    finish();
    // Deferred, because the window is still inside its own event handler here.
    deleteLater();
}
