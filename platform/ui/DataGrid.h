// The list grid of every form: a table view over a DataSet.
//
// The grid shows the DataSet's rows straight from memory (no query while painting, uniform
// row heights, so 100 000 rows scroll without a stall) and keeps the DataSet's current row
// and its own current row in step both ways. Its columns are positions in display order,
// each bound to one field of the DataSet, with a title, a width and a visibility; the
// operator drags widths and order, the column chooser sets visibility and titles, and the
// layout is kept per workstation under the grid's layout key. A click on a title sorts the
// DataSet by that column, toggling the direction.
//
// From the keyboard: Tab leaves the grid for the next control (the arrows move between
// cells); Enter on a row does what a double click does, where someone listens to it; the
// menu key and Shift+F10 open the grid's menu (customContextMenuRequested) at the current
// cell. Assistive technology sees the columns the operator sees (ui/GridAccessible.h).
// A cell typed into takes what its column keeps: a number cell is the money box, a date cell
// the date box (ui/DateEdit.h), a text cell no more characters than its column's length. A
// cell holding what it cannot take stays open with what was typed, also while a message
// that names it is up.
#pragma once

#include <QColor>
#include <QTableView>
#include <QVector>
#include <functional>

class DataSet;
class QAbstractItemView;

struct GridColumn {
    QString field;       // the DataSet field shown at this position
    QString title;       // the column's caption
    int width = 64;      // pixels
    bool visible = true;
};

// How one cell is painted; invalid colours keep the view's own.
struct CellStyle {
    QColor background;
    QColor foreground;
    bool bold = false;
    Qt::Alignment alignment = {};   // empty: by the field's type
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    // Paints one cell: row as shown (0-based), column = the DataSet's field index.
    using CellStyler = std::function<void(const DataGrid& grid, int row, int column, bool selected, CellStyle& style)>;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataSet(DataSet* ds);
    DataSet* dataSet() const { return ds_; }

    // ---- columns (positions in display order)
    // The columns as the form designs them; without any, every field becomes a column
    // when the DataSet opens.
    void addColumn(const QString& field, const QString& title, int width = 64, bool visible = true);
    // Replaces the current columns (order, titles, widths, visibility); a field the grid
    // does not know is ignored, a known field left out keeps its place at the end.
    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return columns_; }
    const QVector<GridColumn>& designColumns() const { return design_; }
    int gridColumnCount() const { return int(columns_.size()); }
    int positionOfField(const QString& field) const;   // case-insensitive; -1 when absent
    int positionOfSection(int modelColumn) const;        // -1 when the field is not a column
    int sectionOfPosition(int position) const;           // the DataSet field index, -1 when unbound
    void setColumnVisibleAt(int position, bool visible);
    void setColumnWidthAt(int position, int width);
    void setColumnTitleAt(int position, const QString& title);
    // The position of the current cell's column, -1 when none.
    int currentPosition() const;

    // The name this grid's layout is kept under in FieldData.ini ("DBGrid1_WeizhangList").
    void setLayoutKey(const QString& key) { layoutKey_ = key; }
    const QString& layoutKey() const { return layoutKey_; }

    // ---- sorting
    void setTitleClickSorts(bool on) { titleClickSorts_ = on; }
    // Sorts by the column at position: ascending unless the current sort is ascending.
    // False (and nothing changes) for a column without a field, a calculated field, or a
    // DataSet that is not open.
    bool toggleSort(int position);

    // ---- painting
    // The look every grid of the program shares (installed once by the shell).
    static void setDefaultCellStyler(CellStyler styler);
    // A form's own rules, applied after the shared look.
    void setCellStyler(CellStyler styler) { styler_ = std::move(styler); }
    CellStyle cellStyle(int row, int column, bool selected) const;

    // ---- selection
    void setMultiSelect(bool on);
    QList<int> selectedRows() const;   // rows as shown, ascending

    // Writes the text of an open cell editor into the DataSet and closes the editor (before
    // a command that reads the DataSet: a tool button does not take the focus from it). A
    // number or date cell's editor holding text the cell cannot take ("1e5", "12,5",
    // "2026-02-30") stays open and nothing is written: false, and the form's check of its
    // figures names it.
    bool commitEdit();

    // The text of a cell as the grid shows it (position among the columns).
    QString cellText(int row, int position) const;

Q_SIGNALS:
    void rowDoubleClicked(int row);
    void titleClicked(int position);
    // Order, widths, visibility or titles changed (by the operator or by code).
    void columnsChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void requestMenuAtCurrent();
    void accessibleLayoutChanged();
    void applyColumns();
    void syncFromDataSet();
    void currentRowMoved(const QModelIndex& current, const QModelIndex& previous);
    void sectionMoved();
    void sectionResized(int logical, int oldSize, int newSize);
    void sectionClicked(int logical);
    void adoptFields();

    DataSet* ds_ = nullptr;
    QVector<GridColumn> columns_;
    QVector<GridColumn> design_;
    QString layoutKey_;
    CellStyler styler_;
    bool titleClickSorts_ = true;
    bool applying_ = false;
    bool syncing_ = false;
    QList<QMetaObject::Connection> dsConnections_;
};

// The keys of the program's grid, given to a plain table a form builds of its own (a list of a
// few rows in a dialog): Tab and Shift+Tab leave it for the next or the previous control
// instead of walking its cells; Enter on a row does what a double click does.
void GiveGridKeys(QAbstractItemView* view);
