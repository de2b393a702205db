#include "DataGrid.h"

#include "TextBound.h"

#include "DateEdit.h"
#include "GridAccessible.h"
#include "Messages.h"
#include "MoneyEdit.h"
#include "db/DataSet.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QValidator>
#include <algorithm>

namespace {

DataGrid::CellStyler& defaultStyler()
{
    static DataGrid::CellStyler s;
    return s;
}

// Whether a cell's open editor holds what its cell takes: a number cell's money box an amount
// (or nothing), a date cell's box a date (or nothing); any other editor takes whatever it holds.
bool cellTakes(const QWidget* editor)
{
    if (const auto* m = qobject_cast<const MoneyEdit*>(editor)) return bool(m->read());
    if (const auto* d = qobject_cast<const DateBox*>(editor)) return bool(d->read());
    return true;
}

// A cell editor's judge of its text: what the cell takes is acceptable, anything else
// intermediate, never invalid, so that no key is dropped; Enter and Tab leave only a text the
// cell takes (the editor stays open, its text marked, until it is put right or Esc drops it).
class TakesCell : public QValidator {
public:
    explicit TakesCell(QLineEdit* box) : QValidator(box), box_(box) {}
    State validate(QString& text, int&) const override
    {
        return text.trimmed().isEmpty() || cellTakes(box_) ? Acceptable : Intermediate;
    }

private:
    QLineEdit* box_;
};

// The text an editor showed when it opened.
constexpr const char* kShownText = "brixelShownText";

bool numberField(FieldType t) { return t == FieldType::Money || t == FieldType::Integer || t == FieldType::LargeInt; }
bool dateField(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }

// Paints each cell in the colours the grid's stylers choose; the text itself is drawn the
// standard way from the DataSet's display text. A number cell is typed into the money box,
// read as every typed amount is read; a date cell into the date box, read as every typed date
// is read (a spin box would drop the keys it does not take and show another date).
class DataGridDelegate : public QStyledItemDelegate {
public:
    explicit DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const DataSet* ds = grid_->dataSet();
        const bool known = ds && index.column() >= 0 && index.column() < ds->fieldCount();
        const FieldType type = known ? ds->field(index.column()).type : FieldType::Unknown;
        QLineEdit* box = nullptr;
        if (known && numberField(type)) {
            auto* m = new MoneyEdit(type != FieldType::Money ? MoneyEdit::Count : MoneyEdit::Quantity, parent);
            m->setCaption(titleOf(index));
            box = m;
        } else if (known && dateField(type)) {
            // a time column the grid shows as days only is typed as days
            const QString shown = ds->field(index.column()).displayFormat;
            const bool days = type == FieldType::Date
                || (!shown.isEmpty() && !shown.contains(QLatin1Char('h'), Qt::CaseInsensitive));
            DateBox* d = days ? static_cast<DateBox*>(new DateEdit(parent)) : new DateTimeEdit(parent);
            d->setCaption(titleOf(index));
            d->setPlaceholderText(QString());   // a cell shows no hint over its neighbours
            box = d;
        } else {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            // a text cell takes no more than its column keeps, as a bound box does
            if (auto* line = qobject_cast<QLineEdit*>(editor);
                line && known && type == FieldType::String && ds->field(index.column()).size > 0)
                kit::boundTo(line, ds->field(index.column()).size);
            return editor;
        }
        box->setObjectName(QStringLiteral("CellEditor"));
        box->setFrame(false);
        box->setValidator(new TakesCell(box));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<MoneyEdit*>(editor)) box->setText(index.data(Qt::EditRole).toString());
        else if (auto* d = qobject_cast<DateEdit*>(editor)) d->setValue(index.data(Qt::EditRole));
        else if (auto* dt = qobject_cast<DateTimeEdit*>(editor)) dt->setValue(index.data(Qt::EditRole));
        else return QStyledItemDelegate::setEditorData(editor, index);
        editor->setProperty(kShownText, qobject_cast<QLineEdit*>(editor)->text());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* d = qobject_cast<DateBox*>(editor)) {
            // a cell left as it was shown keeps its value (the seconds the box does not show)
            if (d->text() == editor->property(kShownText).toString()) return;
            // a text the cell cannot read is never written (nor another date in its place)
            const auto typed = d->read();
            if (!typed) return;
            const std::optional<QDateTime>& v = *typed;
            const DataSet* ds = grid_->dataSet();
            const bool dayColumn = ds && index.column() < ds->fieldCount() && ds->field(index.column()).type == FieldType::Date;
            model->setData(index, !v ? QVariant() : dayColumn ? QVariant(v->date()) : QVariant(*v), Qt::EditRole);
            return;
        }
        auto* box = qobject_cast<MoneyEdit*>(editor);
        if (!box) return QStyledItemDelegate::setModelData(editor, model, index);
        // a text the cell cannot take is never written (nor anything in its place)
        const auto typed = box->read();
        if (!typed) return;
        const std::optional<Currency>& v = *typed;
        model->setData(index, !v ? QString() : box->kind() == MoneyEdit::Count ? QString::number(v->units()) : v->toSqlText(), Qt::EditRole);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A cell holding what it cannot take stays open, with what was typed, while another
        // window has the keyboard: the message that names it is up, and the operator comes
        // back to the cell to put it right. (The toolkit would close the editor and throw
        // the typing away.)
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
            if (auto* editor = qobject_cast<QWidget*>(object); editor && !cellTakes(editor)) return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(opt, index);
        const bool selected = opt->state & QStyle::State_Selected;
        const CellStyle s = grid_->cellStyle(index.row(), index.column(), selected);
        if (s.background.isValid()) {
            if (selected) opt->palette.setColor(QPalette::Highlight, s.background);
            else opt->backgroundBrush = s.background;
        }
        if (s.foreground.isValid())
            opt->palette.setColor(selected ? QPalette::HighlightedText : QPalette::Text, s.foreground);
        if (s.bold) opt->font.setBold(true);
        if (s.alignment) opt->displayAlignment = s.alignment;
    }

private:
    // The column's title as the grid shows it, which names the cell in a refusal.
    QString titleOf(const QModelIndex& index) const
    {
        const int position = grid_->positionOfSection(index.column());
        QString title = position >= 0 ? grid_->columns().at(position).title : QString();
        if (title.isEmpty()) title = index.model()->headerData(index.column(), Qt::Horizontal).toString();
        return title.remove(QLatin1Char(' '));
    }

    DataGrid* grid_;
};

} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    InstallGridAccessibility();
    setItemDelegate(new DataGridDelegate(this));
    // Tab goes on to the next control of the form; the arrows move between the cells
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // one fixed row height: the view never measures rows, whatever their number
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->hide();
    // the corner button (select all) is hidden with the row header, but still named for
    // assistive technology
    for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        corner->setAccessibleName(QStringLiteral("全选"));
    QHeaderView* head = horizontalHeader();
    head->setSectionsMovable(true);
    head->setSectionsClickable(true);
    head->setHighlightSections(false);
    head->setSectionResizeMode(QHeaderView::Interactive);
    head->setDefaultAlignment(Qt::AlignCenter);
    connect(head, &QHeaderView::sectionMoved, this, [this] { sectionMoved(); });
    connect(head, &QHeaderView::sectionResized, this, &DataGrid::sectionResized);
    connect(head, &QHeaderView::sectionClicked, this, &DataGrid::sectionClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) Q_EMIT rowDoubleClicked(i.row());
    });
}

DataGrid::~DataGrid()
{
    for (const auto& c : std::as_const(dsConnections_)) disconnect(c);
}

void DataGrid::setDataSet(DataSet* ds)
{
    for (const auto& c : std::as_const(dsConnections_)) disconnect(c);
    dsConnections_.clear();
    ds_ = ds;
    setModel(ds);
    if (!ds) return;
    // after the view's own reset handling, which keeps the header's sections
    dsConnections_ << connect(ds, &QAbstractItemModel::modelReset, this, [this] {
        adoptFields();
        applyColumns();
        syncFromDataSet();
    });
    dsConnections_ << connect(ds, &DataSet::afterScroll, this, &DataGrid::syncFromDataSet);
    dsConnections_ << connect(ds, &QObject::destroyed, this, [this] {
        ds_ = nullptr;
        dsConnections_.clear();
    });
    dsConnections_ << connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::currentRowMoved);
    adoptFields();
    applyColumns();
    syncFromDataSet();
}

bool DataGrid::commitEdit()
{
    if (state() != QAbstractItemView::EditingState) return true;
    bool all = true;
    // the open editor is a child of the viewport
    for (QWidget* w : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        // a figure or date the cell cannot take stays in its open editor, for the form's
        // check (BaseForm::figuresTaken) to name
        if (!cellTakes(w)) {
            all = false;
            continue;
        }
        commitData(w);
        closeEditor(w, QAbstractItemDelegate::NoHint);
    }
    return all;
}

// ---- columns

void DataGrid::addColumn(const QString& field, const QString& title, int width, bool visible)
{
    if (design_.isEmpty()) columns_.clear();   // columns made from the fields give way to designed ones
    GridColumn c{field, title, width, visible};
    design_ << c;
    if (positionOfField(field) < 0) columns_ << c;
    applyColumns();
}

void DataGrid::setColumns(const QVector<GridColumn>& wanted)
{
    QVector<GridColumn> out;
    QVector<bool> used(columns_.size(), false);
    for (const GridColumn& w : wanted) {
        const int p = positionOfField(w.field);
        if (p < 0 || used[p]) continue;
        used[p] = true;
        GridColumn c = columns_[p];
        c.title = w.title;
        c.width = w.width;
        c.visible = w.visible;
        out << c;
    }
    for (int p = 0; p < columns_.size(); ++p)
        if (!used[p]) out << columns_[p];
    columns_ = out;
    applyColumns();
    Q_EMIT columnsChanged();
}

int DataGrid::positionOfField(const QString& field) const
{
    for (int p = 0; p < columns_.size(); ++p)
        if (columns_[p].field.compare(field, Qt::CaseInsensitive) == 0) return p;
    return -1;
}

int DataGrid::sectionOfPosition(int position) const
{
    if (!ds_ || position < 0 || position >= columns_.size()) return -1;
    return ds_->fieldIndex(columns_[position].field);
}

int DataGrid::positionOfSection(int modelColumn) const
{
    if (!ds_ || modelColumn < 0 || modelColumn >= ds_->fieldCount()) return -1;
    return positionOfField(ds_->field(modelColumn).name);
}

void DataGrid::setColumnVisibleAt(int position, bool visible)
{
    if (position < 0 || position >= columns_.size()) return;
    columns_[position].visible = visible;
    applyColumns();
    Q_EMIT columnsChanged();
}

void DataGrid::setColumnWidthAt(int position, int width)
{
    if (position < 0 || position >= columns_.size() || width <= 0) return;
    columns_[position].width = width;
    applyColumns();
    Q_EMIT columnsChanged();
}

void DataGrid::setColumnTitleAt(int position, const QString& title)
{
    if (position < 0 || position >= columns_.size()) return;
    columns_[position].title = title;
    applyColumns();
    Q_EMIT columnsChanged();
}

int DataGrid::currentPosition() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? positionOfSection(i.column()) : -1;
}

// Without designed columns every field of the DataSet is a column, titled by its caption.
void DataGrid::adoptFields()
{
    if (!ds_ || !design_.isEmpty()) return;
    QVector<GridColumn> out;
    for (const GridColumn& c : std::as_const(columns_))
        if (ds_->hasField(c.field)) out << c;
    for (int i = 0; i < ds_->fieldCount(); ++i) {
        const FieldDef& f = ds_->field(i);
        bool known = false;
        for (const GridColumn& c : std::as_const(out)) known = known || c.field.compare(f.name, Qt::CaseInsensitive) == 0;
        if (known) continue;
        const QString title = f.caption.isEmpty() ? f.name : f.caption;
        out << GridColumn{f.name, title, std::max(64, fontMetrics().horizontalAdvance(title) + 16), true};
    }
    columns_ = out;
}

// Puts the header in the columns' order, widths and visibility, and the titles into the
// DataSet's captions (the model's header); fields that are no column stay hidden.
void DataGrid::applyColumns()
{
    if (!ds_ || applying_) return;
    applying_ = true;
    QHeaderView* head = horizontalHeader();
    const int n = ds_->fieldCount();
    QVector<bool> bound(n, false);
    int visual = 0;
    for (const GridColumn& c : std::as_const(columns_)) {
        const int logical = ds_->fieldIndex(c.field);
        if (logical < 0 || logical >= head->count() || bound[logical]) continue;
        bound[logical] = true;
        if (ds_->field(logical).caption != c.title) ds_->setCaption(c.field, c.title);
        const int from = head->visualIndex(logical);
        if (from != visual) head->moveSection(from, visual);
        ++visual;
        if (head->isSectionHidden(logical) == c.visible) head->setSectionHidden(logical, !c.visible);
        if (c.width > 0 && head->sectionSize(logical) != c.width) head->resizeSection(logical, c.width);
    }
    for (int logical = 0; logical < n && logical < head->count(); ++logical)
        if (!bound[logical] && !head->isSectionHidden(logical)) head->setSectionHidden(logical, true);
    applying_ = false;
    accessibleLayoutChanged();
}

// The operator dragged a title: the columns take the header's order.
void DataGrid::sectionMoved()
{
    if (applying_ || !ds_) return;
    QHeaderView* head = horizontalHeader();
    QVector<std::pair<int, int>> keyed;   // (visual index or beyond, position)
    for (int p = 0; p < columns_.size(); ++p) {
        const int logical = ds_->fieldIndex(columns_[p].field);
        const int v = logical >= 0 && logical < head->count() ? head->visualIndex(logical) : head->count() + p;
        keyed.push_back({v, p});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVector<GridColumn> out;
    for (const auto& k : keyed) out << columns_[k.second];
    columns_ = out;
    accessibleLayoutChanged();
    Q_EMIT columnsChanged();
}

void DataGrid::sectionResized(int logical, int, int newSize)
{
    if (applying_ || newSize <= 0) return;
    const int p = positionOfSection(logical);
    if (p < 0 || columns_[p].width == newSize) return;
    columns_[p].width = newSize;
    Q_EMIT columnsChanged();
}

void DataGrid::sectionClicked(int logical)
{
    const int p = positionOfSection(logical);
    if (p < 0) return;
    Q_EMIT titleClicked(p);
    if (titleClickSorts_) toggleSort(p);
}

// ---- sorting

bool DataGrid::toggleSort(int position)
{
    if (position < 0 || position >= columns_.size()) return false;
    const QString field = columns_[position].field.trimmed();
    if (field.isEmpty() || !ds_ || !ds_->isActive()) return false;
    const int logical = ds_->fieldIndex(field);
    if (logical < 0 || ds_->field(logical).calculated) return false;
    static const QRegularExpression ascending(QStringLiteral("\\bASC\\b"));
    const bool nowAscending = ascending.match(ds_->sort()).hasMatch();
    const QString name = ds_->field(logical).name;
    ds_->setSort(name + (nowAscending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(logical, nowAscending ? Qt::DescendingOrder : Qt::AscendingOrder);
    return true;
}

// ---- painting

void DataGrid::setDefaultCellStyler(CellStyler styler) { defaultStyler() = std::move(styler); }

CellStyle DataGrid::cellStyle(int row, int column, bool selected) const
{
    CellStyle s;
    if (defaultStyler()) defaultStyler()(*this, row, column, selected, s);
    if (styler_) styler_(*this, row, column, selected, s);
    return s;
}

QString DataGrid::cellText(int row, int position) const
{
    const int logical = sectionOfPosition(position);
    if (logical < 0) return QString();
    return ds_->data(ds_->index(row, logical), Qt::DisplayRole).toString();
}

// ---- current row and selection

void DataGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel()) return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The DataSet moved: the view follows (selects the row and scrolls it into sight).
void DataGrid::syncFromDataSet()
{
    if (!ds_ || syncing_ || !selectionModel()) return;
    const int row = ds_->currentRow();
    syncing_ = true;
    if (row < 0 || row >= ds_->rowCount()) {
        selectionModel()->clearCurrentIndex();
    } else if (currentIndex().row() != row || !selectionModel()->isRowSelected(row)) {
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        if (column < 0) {
            const QHeaderView* head = horizontalHeader();
            for (int v = 0; v < head->count() && column < 0; ++v)
                if (!head->isSectionHidden(head->logicalIndex(v))) column = head->logicalIndex(v);
        }
        if (column >= 0) {
            const QModelIndex idx = ds_->index(row, column);
            selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(idx);
        }
    }
    syncing_ = false;
}

// The operator moved in the view: the DataSet follows (posting a row being edited).
void DataGrid::currentRowMoved(const QModelIndex& current, const QModelIndex&)
{
    if (!ds_ || syncing_ || !current.isValid() || current.row() == ds_->currentRow()) return;
    syncing_ = true;
    try {
        ds_->setCurrentRow(current.row());
    } catch (const DbError& e) {
        ShowMessage(e.userText(), QStringLiteral("错误"), MsgIcon::Error);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()), QStringLiteral("错误"), MsgIcon::Error);
    }
    syncing_ = false;
    if (ds_->currentRow() != current.row()) syncFromDataSet();
}

// ---- the keyboard and assistive technology

namespace {

// Enter on a row of a plain table does what a double click does (the table's own keys; an
// open cell editor has the keys to itself). It goes no further: a list in a dialog never
// presses the dialog's default button.
class TableEnter : public QObject {
public:
    explicit TableEnter(QAbstractItemView* view) : QObject(view), view_(view) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
            || !view_->currentIndex().isValid())
            return false;
        Q_EMIT view_->doubleClicked(view_->currentIndex());
        return true;
    }

private:
    QAbstractItemView* view_;
};

} // namespace

void GiveGridKeys(QAbstractItemView* view)
{
    if (!view) return;
    view->setTabKeyNavigation(false);
    view->installEventFilter(new TableEnter(view));
}

void DataGrid::keyPressEvent(QKeyEvent* e)
{
    const bool menuKey = e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier);
    if (menuKey && contextMenuPolicy() == Qt::CustomContextMenu) {
        requestMenuAtCurrent();
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && state() != EditingState && currentIndex().isValid()
        && isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowDoubleClicked))) {
        Q_EMIT rowDoubleClicked(currentIndex().row());
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

bool DataGrid::event(QEvent* e)
{
    // the menu the keyboard asks for (the desktop may send it for the menu key) opens at the
    // current cell, not wherever the mouse pointer rests
    if (e->type() == QEvent::ContextMenu && static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard
        && contextMenuPolicy() == Qt::CustomContextMenu) {
        requestMenuAtCurrent();
        e->accept();
        return true;
    }
    return QTableView::event(e);
}

void DataGrid::requestMenuAtCurrent()
{
    const QModelIndex i = currentIndex();
    QPoint at = i.isValid() ? visualRect(i).center() : QPoint(0, 0);
    if (!viewport()->rect().contains(at)) at = QPoint(0, 0);
    Q_EMIT customContextMenuRequested(at);   // viewport coordinates, as for a click
}

// The table of assistive technology counts the shown columns only, so its events name
// cells by their place among those (the toolkit's count every field of the model).
void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (!QAccessible::isActive()) return;
    const int child = GridAccessibleChild(this, current);
    if (child < 0) return;
    QAccessibleEvent ev(this, QAccessible::Focus);
    ev.setChild(child);
    QAccessible::updateAccessibility(&ev);
}

void DataGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive()) return;
    for (const auto& [indexes, type] : {std::pair{selected.indexes(), QAccessible::SelectionAdd},
                                        std::pair{deselected.indexes(), QAccessible::SelectionRemove}}) {
        for (const QModelIndex& i : indexes) {
            const int child = GridAccessibleChild(this, i);
            if (child < 0) continue;
            QAccessibleEvent ev(this, type);
            ev.setChild(child);
            QAccessible::updateAccessibility(&ev);
            break;   // one cell stands for the row
        }
    }
}

void DataGrid::accessibleLayoutChanged()
{
    if (!QAccessible::isActive()) return;
    QAccessibleTableModelChangeEvent ev(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&ev);
}
