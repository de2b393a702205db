/*
 * Answers assistive technology's questions about a DataGrid with a table made of the shown columns
 * alone. gridFactory gives a grid its GridTable; the table turns child indexes, screen points and
 * the current index into a row and a position, shownSections turns the position into a logical
 * section, and cached hands out a GridCell for it. Cells keep no text or geometry: their answers
 * are read from the model and header when asked. The table holds the ids of the cells it
 * registered with QAccessible and deletes them when the model changes or the table goes. The
 * factory must be installed before a grid's interface is first queried.
 */
#include "GridAccessible.h"

#include "DataGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>
#include <algorithm>

namespace {

// The logical sections of the shown columns, in the order they are shown.
QList<int> shownSections(const DataGrid* grid)
{
    // An entry's index in this list is the "position" used throughout. With sections shown in the
    // order 2, 0, 1 and section 0 hidden, the list is {2, 1}, so section 1 has position 1. It is
    // built anew on each call, so it follows dragging and hiding at once.
    QList<int> out;
    const QHeaderView* h = grid->horizontalHeader();
    // Without a model there are no columns, which also makes the table's childCount 0.
    if (!grid->model()) return out;
    const int n = qMin(h->count(), grid->model()->columnCount());
    for (int v = 0; v < n; ++v) {
        const int logical = h->logicalIndex(v);
        if (logical >= 0 && !h->isSectionHidden(logical)) out << logical;
    }
    return out;
}

// A grid without a model counts as having no rows, so callers can range-check a row without
// testing for the model first.
int rowsOf(const DataGrid* grid) { return grid->model() ? grid->model()->rowCount() : 0; }

// The rectangle must be in w's own coordinates. Callers pass a viewport, because section positions
// and visualRect are relative to that and not to the grid's frame.
QRect toScreen(const QWidget* w, const QRect& r) { return QRect(w->mapToGlobal(r.topLeft()), r.size()); }

class GridTable;

// A cell or a column header: (row, logical section) of a grid; row -1 is the header.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The cell keeps the logical section and not the position, so it stays on the same field when
    // columns are dragged.
    GridCell(DataGrid* grid, int row, int section) : grid_(grid), row_(row), section_(section) {}

    bool isHeader() const { return row_ < 0; }
    int row() const { return row_; }
    // -1 when the column is hidden or the grid is gone.
    int position() const { return grid_ ? int(shownSections(grid_).indexOf(section_)) : -1; }

    // A header's row of -1 passes the row test even in an empty grid. A cell stops being valid
    // when its row is removed (row 5 once five rows are left), its column is hidden or the model
    // is taken away.
    bool isValid() const override
    {
        return grid_ && grid_->model() && row_ < rowsOf(grid_) && section_ < grid_->model()->columnCount() && position() >= 0;
    }
    // A cell has no QObject behind it, so QAccessible knows it solely by the id that the table's
    // cached() registers.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    // The table is looked up through QAccessible, so the cell holds no pointer to it that could
    // dangle.
    QAccessibleInterface* parent() const override { return grid_ ? QAccessible::queryAccessibleInterface(grid_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name) return QString();
        if (isHeader()) return grid_->model()->headerData(section_, Qt::Horizontal, Qt::DisplayRole).toString();
        return index().data(Qt::DisplayRole).toString();
    }

    QAccessible::Role role() const override { return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        // Returns before anything below calls index(), which dereferences the grid and its model
        // without testing them.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QRect shown = rect();
        // The header is a widget of its own with its own viewport, so a header cell is measured
        // against that one. A cell scrolled out has a rectangle outside the viewport and is
        // reported as offscreen.
        const QWidget* area = isHeader() ? static_cast<QWidget*>(grid_->horizontalHeader()->viewport()) : grid_->viewport();
        if (!toScreen(area, area->rect()).intersects(shown)) s.offscreen = true;
        if (isHeader()) return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        // Being the current cell is not enough: the grid must hold the keyboard focus too.
        s.focused = grid_->hasFocus() && grid_->currentIndex() == index();
        if (index().flags() & Qt::ItemIsEditable) s.editable = true;
        return s;
    }

    QRect rect() const override
    {
        if (!isValid()) return QRect();
        if (isHeader()) {
            const QHeaderView* h = grid_->horizontalHeader();
            // sectionViewportPosition takes horizontal scrolling into account and is negative for
            // a section that starts left of the visible part.
            return toScreen(h->viewport(), QRect(h->sectionViewportPosition(section_), 0, h->sectionSize(section_), h->height()));
        }
        return toScreen(grid_->viewport(), grid_->visualRect(index()));
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast is needed because the result is a void pointer: the two base classes lie at
        // different addresses inside the object. A header does not offer the cell interface.
        if (t == QAccessible::TableCellInterface && !isHeader()) return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // ---- the cell
    bool isSelected() const override
    {
        return isValid() && !isHeader() && grid_->selectionModel() && grid_->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Counts shown columns, the same numbering that GridTable::cellAt takes.
    int columnIndex() const override { return position(); }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Call it only after isValid(), since it tests neither the grid nor the model. For a header,
    // row -1 yields an invalid index.
    QModelIndex index() const { return grid_->model()->index(row_, section_); }

    // Becomes null when the grid is destroyed, after which isValid() is false.
    QPointer<DataGrid> grid_;
    int row_;
    int section_;
};

// Adds the table interface to the toolkit's widget interface. Child indexes, rows and positions
// all end in cellAt or headerAt, which check the range before cached creates anything.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(DataGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridTable() override { forget(); }

    // The cast holds because the constructor accepts nothing but a DataGrid.
    DataGrid* grid() const { return static_cast<DataGrid*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        // without a name of its own a grid is named after the form it lists for
        if (t == QAccessible::Name && s.isEmpty())
            for (const QWidget* w = grid()->parentWidget(); w && s.isEmpty(); w = w->parentWidget()) s = w->windowTitle();
        return s;
    }

    // The extra row is the header, so an empty grid with three shown columns still has three
    // children.
    int childCount() const override
    {
        const int columns = columnCount();
        return columns ? (rowCount() + 1) * columns : 0;
    }

    // Undoes the numbering of indexOfChild. With 3 shown columns, index 7 gives row 7 / 3 - 1 = 1
    // and position 7 % 3 = 1, while indexes 0 to 2 give row -1, the header. The test for zero
    // columns guards the division; an index past the end is turned away by cellAt.
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0) return nullptr;
        const int row = index / columns - 1;
        const int column = index % columns;
        return row < 0 ? headerAt(column) : cellAt(row, column);
    }

    // An interface that is no GridCell, or a cell whose row or column is no longer shown, gives
    // -1. A header's row of -1 makes the first term 0.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* c = dynamic_cast<const GridCell*>(child);
        if (!c || !c->isValid()) return -1;
        return (c->row() + 1) * columnCount() + c->position();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint global(x, y);
        const QHeaderView* h = grid()->horizontalHeader();
        const QPoint inHeader = h->viewport()->mapFromGlobal(global);
        if (h->isVisible() && h->viewport()->rect().contains(inHeader)) {
            // logicalIndexAt gives -1 to the right of the last section; no shown section equals
            // that, so the answer is null.
            const int position = shownSections(grid()).indexOf(h->logicalIndexAt(inHeader.x()));
            return position >= 0 ? headerAt(position) : nullptr;
        }
        const QModelIndex i = grid()->indexAt(grid()->viewport()->mapFromGlobal(global));
        const int position = shownSections(grid()).indexOf(i.column());
        return i.isValid() && position >= 0 ? cellAt(i.row(), position) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        // The current index can sit in a hidden column; then no child has the focus.
        const QModelIndex i = grid()->currentIndex();
        const int position = i.isValid() ? int(shownSections(grid()).indexOf(i.column())) : -1;
        return position >= 0 ? cellAt(i.row(), position) : nullptr;
    }

    // ---- the table
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    int columnCount() const override { return int(shownSections(grid()).size()); }
    int rowCount() const override { return rowsOf(grid()); }

    // The column is a position among the shown columns and is turned into a logical section here,
    // so cells are cached by section.
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const QList<int> sections = shownSections(grid());
        if (row < 0 || row >= rowCount() || column < 0 || column >= sections.size()) return nullptr;
        return cached(row, sections[column]);
    }

    QAccessibleInterface* headerAt(int column) const
    {
        const QList<int> sections = shownSections(grid());
        if (column < 0 || column >= sections.size()) return nullptr;
        return cached(-1, sections[column]);
    }

    QString columnDescription(int column) const override
    {
        const QAccessibleInterface* h = headerAt(column);
        return h ? h->text(QAccessible::Name) : QString();
    }
    QString rowDescription(int) const override { return QString(); }

    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (grid()->selectionModel())
            for (const QModelIndex& i : grid()->selectionModel()->selectedRows()) rows << i.row();
        // The selection model promises no order, while callers get the rows from top to bottom.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        const int columns = columnCount();
        for (int row : selectedRows())
            for (int c = 0; c < columns; ++c) cells << cellAt(row, c);
        return cells;
    }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<int> selectedColumns() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return grid()->selectionModel() && grid()->selectionModel()->isRowSelected(row, QModelIndex());
    }
    // Also moves the current index, so the focused cell follows the selection.
    bool selectRow(int row) override
    {
        if (!grid()->model() || row < 0 || row >= rowCount() || grid()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        const QList<int> sections = shownSections(grid());
        // Aims at the first shown column, so the current cell is one that focusChild can report.
        const QModelIndex i = grid()->model()->index(row, sections.isEmpty() ? 0 : sections.first());
        // The selection model does not know the view's selection mode: plain Select would leave
        // the earlier row selected in a single-selection grid. In the other modes the row is added
        // to the selection.
        const bool single = grid()->selectionMode() == QAbstractItemView::SingleSelection;
        grid()->selectionModel()->setCurrentIndex(
            i, (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) | QItemSelectionModel::Rows);
        return true;
    }
    bool unselectRow(int row) override
    {
        if (!grid()->model() || row < 0 || row >= rowCount()) return false;
        // The Rows flag widens the deselection to the whole row, so column 0 serves even when it
        // is hidden. The current index stays where it is.
        grid()->selectionModel()->select(grid()->model()->index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // The rows, the columns or their order changed: the cells handed out are let go (one
    // kept by a reader answers as invalid).
    void modelChange(QAccessibleTableModelChangeEvent*) override { forget(); }

private:
    // Packs the row into the high and the section into the low 32 bits. Adding 1 maps the header's
    // row -1 to 0; row 4, section 3 becomes 5 in the high half and 3 in the low half.
    static quint64 key(int row, int section) { return (quint64(quint32(row + 1)) << 32) | quint32(section); }

    // Gives the same interface for the same cell until forget() runs, so a reader can compare what
    // it was handed.
    QAccessibleInterface* cached(int row, int section) const
    {
        const quint64 k = key(row, section);
        // A missing key yields id 0. An id whose interface QAccessible has since dropped yields
        // null, and the code below then replaces the entry.
        if (const QAccessible::Id id = cells_.value(k))
            if (QAccessibleInterface* i = QAccessible::accessibleInterface(id)) return i;
        auto* cell = new GridCell(grid(), row, section);
        // Registration passes ownership to QAccessible; from here the cell is deleted through its
        // id.
        cells_.insert(k, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    void forget()
    {
        // Clearing the hash alone would leave the cells registered and alive. Pointers to them
        // must not be used after this.
        for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    // Mutable because the const lookups fill it.
    mutable QHash<quint64, QAccessible::Id> cells_;
};

// Defined down here because it needs the complete GridTable. A position of -1 makes headerAt
// return null, and the list stays empty.
QList<QAccessibleInterface*> GridCell::columnHeaderCells() const
{
    auto* t = grid_ ? dynamic_cast<GridTable*>(QAccessible::queryAccessibleInterface(grid_)) : nullptr;
    QAccessibleInterface* h = t ? t->headerAt(position()) : nullptr;
    return h ? QList<QAccessibleInterface*>{h} : QList<QAccessibleInterface*>{};
}

// Qt asks with the object's class name and then with those of its base classes, so a subclass of
// DataGrid gets this table too. Null leaves the object to other factories.
QAccessibleInterface* gridFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("DataGrid") && object && object->isWidgetType())
        if (auto* grid = qobject_cast<DataGrid*>(object)) return new GridTable(grid);
    return nullptr;
}

} // namespace

void InstallGridAccessibility()
{
    // The initialiser of the static runs once, however many grids are constructed.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    (void)installed;
}

// Uses the numbering of GridTable::indexOfChild without creating a cell, so the two must change
// together. Row 2 at position 1 of 4 shown columns gives (2 + 1) × 4 + 1 = 13.
int GridAccessibleChild(const DataGrid* grid, const QModelIndex& index)
{
    if (!index.isValid()) return -1;
    const QList<int> sections = shownSections(grid);
    const int position = int(sections.indexOf(index.column()));
    return position < 0 ? -1 : (index.row() + 1) * int(sections.size()) + position;
}
