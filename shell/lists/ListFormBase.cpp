/*
 * Builds the window common to the list forms and runs its statement into the one data set behind
 * the grid. refresh() checks the filter boxes, takes the statement from the form's listQuery() and
 * passes it to openList, which fills ADOQuery1, sets formats and the tick delegate, remembers the
 * statement and calls afterRefresh(). The remembered statement lets the column chooser read again
 * when a column is shown that was not read before. Ticks are values in the data set's rows, so the
 * click, the Space key and the menu all change them through setTicked.
 */
#include "ListFormBase.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "db/DataSet.h"
#include "lists/FormStyle.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "ui/AccessibleClick.h"
#include "ui/CommandKeys.h"
#include "ui/Busy.h"
#include "ui/Messages.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TListFormBase::TListFormBase(QWidget* parent) : BaseForm(parent)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnSearch = ToolBar1->addAction(QStringLiteral("搜索"));
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    // The form's own commands are inserted before this action, which keeps them to the left of the
    // shared ones.
    firstShared_ = BtnSearch;
    auto* columnsMenu = new QMenu(this);
    BtnColumns = columnsMenu->addAction(QStringLiteral("设置显示列"));
    BtnColumns->setObjectName(QStringLiteral("BtnColumns"));
    BtnResetColumns = columnsMenu->addAction(QStringLiteral("恢复默认列"));
    BtnResetColumns->setObjectName(QStringLiteral("BtnResetColumns"));
    BtnColumnsMenu = ToolBar1->addAction(QStringLiteral("列设置"));
    BtnColumnsMenu->setObjectName(QStringLiteral("BtnColumnsMenu"));
    BtnColumnsMenu->setMenu(columnsMenu);
    // The button exists only once the action is on the tool bar, so it is looked up after
    // addAction.
    if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(BtnColumnsMenu))) OpenMenuOnPress(b);
    BtnExport = ToolBar1->addAction(QStringLiteral("导出"));
    BtnExport->setObjectName(QStringLiteral("BtnExport"));
    ToolBar1->addSeparator();
    BtnClose = ToolBar1->addAction(QStringLiteral("退出"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    root->addWidget(ToolBar1);

    RzPanelShow = new QFrame(this);
    RzPanelShow->setObjectName(QStringLiteral("RzPanelShow"));
    RzPanelShow->setProperty("Tag", 1);
    // Stays hidden until searchLayout() is asked for, so a form without filters shows no empty
    // strip.
    RzPanelShow->hide();
    root->addWidget(RzPanelShow);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(ADOQuery1);
    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("ListSplitter"));
    split_->setChildrenCollapsible(false);
    split_->addWidget(DBGrid1);
    // The stretch of 1 gives the splitter all the spare height; the bars keep their own.
    root->addWidget(split_, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusCount = new QLabel(this);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    StatusBar1->addWidget(StatusCount);
    root->addWidget(StatusBar1);
    updateCount();

    setExportNeedsRight(true);
    connect(BtnSearch, &QAction::triggered, this, &TListFormBase::SearchClick);
    connect(BtnColumns, &QAction::triggered, this, &TListFormBase::ColumnsClick);
    connect(BtnResetColumns, &QAction::triggered, this, &TListFormBase::ResetColumnsClick);
    connect(BtnExport, &QAction::triggered, this, &TListFormBase::ExportClick);
    connect(BtnClose, &QAction::triggered, this, &QWidget::close);
    // The lambda calls the virtual rowDoubleClicked, so a form reacts by overriding it and needs
    // no connection of its own.
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, [this](int row) { rowDoubleClicked(row); });
    // The count follows the model itself, so rows added or removed without a refresh are counted
    // too.
    connect(ADOQuery1, &QAbstractItemModel::modelReset, this, &TListFormBase::updateCount);
    connect(ADOQuery1, &QAbstractItemModel::rowsInserted, this, &TListFormBase::updateCount);
    connect(ADOQuery1, &QAbstractItemModel::rowsRemoved, this, &TListFormBase::updateCount);
    keys::bind(BtnSearch, keys::of(keys::Command::Search), this);
    keys::bind(BtnExport, keys::of(keys::Command::Export), this);
    keys::bind(BtnClose, keys::of(keys::Command::Close), this);
}

void TListFormBase::arrangeFocus()
{
    if (DBGrid1->accessibleName().isEmpty()) DBGrid1->setAccessibleName(caption());
    // the search panel's boxes, then the list (made before the form added the boxes)
    QList<QWidget*> order = tabStopsIn(RzPanelShow);
    // Without filter boxes the default tab order is left alone.
    if (order.isEmpty()) return;
    order << DBGrid1;
    chainFocus(order);
}

TListFormBase::~TListFormBase() = default;

void TListFormBase::setGridKey(const QString& key) { DBGrid1->setLayoutKey(key); }

QString TListFormBase::gridKey() const { return DBGrid1->layoutKey(); }

void TListFormBase::setCountSuffix(const QString& suffix)
{
    countSuffix_ = suffix;
    updateCount();
}

void TListFormBase::setCountPrefix(const QString& prefix)
{
    countPrefix_ = prefix;
    updateCount();
}

void TListFormBase::setExportNeedsRight(bool on)
{
    exportNeedsRight_ = on;
    // The right is looked up at this moment, not followed later. With no data module yet, a list
    // that needs the right has "导出" disabled. ExportClick passes the same flag on to ExportGrid.
    BtnExport->setEnabled(!on || (DM_data && DM_data->CanExport));
}

QAction* TListFormBase::addCommand(const QString& objectName, const QString& caption)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(objectName);
    // Commands stand in the order of the calls, since each goes directly before "搜索".
    ToolBar1->insertAction(firstShared_, a);
    keys::bind(a, keys::forCaption(caption), this);
    return a;
}

QAction* TListFormBase::addMenuCommand(const QString& objectName, const QString& caption, const QList<QAction*>& actions)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName + QStringLiteral("Menu"));
    for (QAction* a : actions) {
        // Only takes the action off the tool bar; the object, its connections and its name stay,
        // and the menu shows the same action.
        ToolBar1->removeAction(a);
        menu->addAction(a);
    }
    auto* a = new QAction(caption, this);
    a->setObjectName(objectName);
    a->setMenu(menu);
    ToolBar1->insertAction(firstShared_, a);
    if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(a))) {
        b->setPopupMode(QToolButton::InstantPopup);
        OpenMenuOnPress(b);
    }
    return a;
}

QToolButton* TListFormBase::searchPickerButton(const QString& objectName, const QString& caption)
{
    // Made without a parent; addSearchPickField gives it one by putting it into a layout.
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(caption);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TListFormBase::addSearchPickField(int row, int col, const QString& caption, QWidget* box, QToolButton* button)
{
    QGridLayout* s = searchLayout();
    auto* cell = new QWidget(RzPanelShow);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(box, 1);
    h->addWidget(button);
    auto* label = new QLabel(caption);
    label->setBuddy(box);
    // The box needs its object name before this call: "EditTitle" gives the label "lbl_EditTitle".
    label->setObjectName(QStringLiteral("lbl_") + box->objectName());
    // Captions may be spaced out to line up; for screen readers the blanks go, so "日  期" is read
    // as "日期".
    box->setAccessibleName(caption.simplified().remove(QLatin1Char(' ')));
    s->addWidget(label, row, col, Qt::AlignRight | Qt::AlignVCenter);
    // A field takes two grid columns, the label in col and the box in col + 1, so the next one in
    // the row starts at col + 2.
    s->addWidget(cell, row, col + 1);
}

QAction* TListFormBase::addPanelToggle()
{
    // A second call returns the same action, so there is one button and one connection.
    if (BtnFull) return BtnFull;
    BtnFull = new QAction(QStringLiteral("全屏"), this);
    BtnFull->setObjectName(QStringLiteral("BtnFull"));
    ToolBar1->insertAction(BtnExport, BtnFull);
    connect(BtnFull, &QAction::triggered, this, [this] { setPanelCollapsed(!panelCollapsed_); });
    return BtnFull;
}

void TListFormBase::setPanelCollapsed(bool collapsed)
{
    panelCollapsed_ = collapsed;
    // Without a search layout the panel stays hidden even when it is not collapsed.
    RzPanelShow->setVisible(!collapsed && search_);
    if (BtnFull) BtnFull->setText(collapsed ? QStringLiteral("查询") : QStringLiteral("全屏"));
}

QGridLayout* TListFormBase::searchLayout()
{
    if (!search_) {
        search_ = new QGridLayout(RzPanelShow);
        search_->setContentsMargins(8, 6, 8, 6);
    }
    // Each call shows the panel, but not against the operator's choice: while collapsed it stays
    // so, even if a box is added.
    RzPanelShow->setVisible(!panelCollapsed_);
    return search_;
}

QLabel* TListFormBase::addStatusPane(const QString& objectName)
{
    auto* l = new QLabel(this);
    l->setObjectName(objectName);
    StatusBar1->addWidget(l);
    return l;
}

void TListFormBase::setLeftPanel(QWidget* panel, int share)
{
    split_->insertWidget(0, panel);
    split_->setStretchFactor(0, share);
    // Counts on the grid, or its container, being the splitter's only widget so far; after the
    // insertion it is number 1. A share of 20 gives stretches of 20 and 80 and sizes of 200 and
    // 800, which the splitter scales to its real width. Keep share between 1 and 99, so that both
    // sides get some.
    split_->setStretchFactor(1, 100 - share);
    split_->setSizes({share * 10, (100 - share) * 10});
}

void TListFormBase::setGridContainer(QWidget* container)
{
    const int i = split_->indexOf(DBGrid1);
    // replaceWidget keeps the place beside a left panel, but leaves DBGrid1 without a parent, so
    // the form must then put it into the container. If the grid was moved there beforehand, the
    // splitter no longer holds it and the container is appended.
    if (i >= 0) split_->replaceWidget(i, container);
    else split_->addWidget(container);
}

void TListFormBase::updateCount()
{
    StatusCount->setText(countPrefix_ + QString::number(ADOQuery1->recordCount()) + countSuffix_);
}

bool TListFormBase::refresh()
{
    // a filter box holding text it cannot take is no filter: the list would show every row
    if (!figuresTaken() || !picksTaken()) return false;
    // Reached only when both checks pass; otherwise the rows and the remembered statement stay as
    // they were.
    return openList(listQuery());
}

bool TListFormBase::openList(const ListQuery& q)
{
    {
        // one statement over what may be years of rows: nothing to count while it runs
        const BusyCursor busy;
        if (!guarded(this, QStringLiteral("refresh"), [&] { ADOQuery1->open(q.sql(), q.params()); })) {
            updateCount();
            return false;
        }
        // Done after each open, because the fields and their places may differ from one statement
        // to the next.
        SetFieldDisplayFormats(*ADOQuery1, decimals_);
        applyTickDelegate();
    }
    // Set only after success: a failed statement does not replace the one that readShownColumns
    // builds on. The busy cursor has ended with the block above, so it does not cover
    // afterRefresh().
    lastQuery_ = q;
    updateCount();
    afterRefresh();
    return true;
}

QStringList TListFormBase::shownFields() const
{
    QStringList out;
    for (const GridColumn& c : DBGrid1->columns())
        if (c.visible) out << c.field;
    return out;
}

void TListFormBase::readShownColumns()
{
    if (!ADOQuery1->isActive() || !lastQuery_.readsColumns()) return;
    const QStringList shown = shownFields();
    // Only a shown field that the statement could read and the data set lacks leads to another
    // query; hiding a column, or showing one already read, costs nothing.
    const bool unread = std::any_of(shown.begin(), shown.end(),
                                    [this](const QString& f) { return lastQuery_.canRead(f) && !ADOQuery1->hasField(f); });
    if (!unread) return;
    // Works on a copy, so lastQuery_ changes only if openList succeeds.
    ListQuery q = lastQuery_;
    const int row = ADOQuery1->currentRow();
    // The row is restored by its number, not by its document: row 12 is set again only if the new
    // result has at least 13 rows.
    if (openList(q.readFields(shown)) && row >= 0 && row < ADOQuery1->recordCount()) ADOQuery1->setCurrentRow(row);
}

void TListFormBase::SearchClick() { ShowQuickLocate(DBGrid1, DBGrid1->currentPosition()); }

void TListFormBase::ColumnsClick()
{
    ShowColumnChooser(DBGrid1, gridKey());
    // The order matters: the form's hook can hide columns again before they are saved, and the
    // last step reads only for the columns that remain shown. The layout is saved whatever the
    // chooser's outcome.
    columnsChosen();
    SaveGridColumns(DBGrid1, gridKey());
    SaveGridCaptions(DBGrid1, gridKey() + QStringLiteral("_sx"));
    readShownColumns();
}

void TListFormBase::ResetColumnsClick() { ResetGridColumns(gridKey()); }

void TListFormBase::ExportClick()
{
    // A list not yet read, or without rows, writes no file and asks nothing.
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    ExportGrid(DBGrid1, exportTitle_.isEmpty() ? caption() + QStringLiteral("表") : exportTitle_, exportNeedsRight_, this);
}

// ---------------------------------------------------------------- the tick column

namespace {

class TickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The painter is shared with the other cells, so the pen set here is put back at the end.
        p->save();
        // Fills the cell whatever its state, so the tick column stays yellow on a selected row
        // too.
        p->fillRect(option.rect, QColor(255, 255, 230));
        if (index.data(Qt::EditRole).toInt() != 0) {
            QRect r = option.rect.adjusted(8, 0, 0, 0);
            p->setPen(QColor(0, 128, 0));
            p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u2714"));
        }
        p->restore();
    }
    // paint() draws no text, but the base class measures the cell by it; empty, the 0 or 1 does
    // not count.
    QString displayText(const QVariant&, const QLocale&) const override { return QString(); }
};

// Space on a row of the list flips its tick, as a click into the tick column does: one
// document is ticked without the mouse, and without filtering the list down to it. (While a
// cell is typed into, its editor has the keys.)
class SpaceTicks : public QObject {
public:
    SpaceTicks(QAbstractItemView* grid, std::function<void(int)> flip) : QObject(grid), grid_(grid), flip_(std::move(flip)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Space with a modifier, or without a current cell, goes on to the grid as usual.
        if (k->key() != Qt::Key_Space || k->modifiers() != Qt::NoModifier || !grid_->currentIndex().isValid()) return false;
        flip_(grid_->currentIndex().row());
        // Taken here, so that the grid does not also act on the key.
        return true;
    }

private:
    QAbstractItemView* grid_;
    std::function<void(int)> flip_;
};

} // namespace

void TListFormBase::addTickColumn(const QString& field, const QString& title, int width)
{
    tickField_ = field;
    DBGrid1->addColumn(field, title, width);
    // Button, connections, key filter and delegate are made once. They look up tickField_ when
    // used, so a later call that names another field needs no new ones.
    if (!BtnTick) {
        auto* menu = new QMenu(this);
        BtnTickAll = menu->addAction(QStringLiteral("全选 "));
        BtnTickAll->setObjectName(QStringLiteral("BtnTickAll"));
        BtnTickNone = menu->addAction(QStringLiteral("全反选"));
        BtnTickNone->setObjectName(QStringLiteral("BtnTickNone"));
        BtnTick = new QAction(QStringLiteral("选择"), this);
        BtnTick->setObjectName(QStringLiteral("BtnTick"));
        BtnTick->setMenu(menu);
        ToolBar1->insertAction(firstShared_, BtnTick);
        if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(BtnTick))) OpenMenuOnPress(b);
        connect(BtnTickAll, &QAction::triggered, this, [this] { tickAll(true); });
        connect(BtnTickNone, &QAction::triggered, this, [this] { tickAll(false); });
        connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
            // The clicked column is compared with the field's index in the data set. If the list
            // did not read the field there is no match, and the click changes nothing.
            if (i.isValid() && !tickField_.isEmpty() && i.column() == ADOQuery1->fieldIndex(tickField_))
                setTicked(i.row(), !isTicked(i.row()));
        });
        DBGrid1->installEventFilter(new SpaceTicks(DBGrid1, [this](int row) {
            if (!tickField_.isEmpty()) setTicked(row, !isTicked(row));
        }));
        // Only made here; applyTickDelegate attaches it once a query has shown which column holds
        // the field.
        tickDelegate_ = new TickDelegate(this);
    }
}

void TListFormBase::applyTickDelegate()
{
    if (tickField_.isEmpty()) return;
    // The field may have moved, say from column 5 to 7; without this, column 5 would go on being
    // painted as ticks.
    if (tickSection_ >= 0) DBGrid1->setItemDelegateForColumn(tickSection_, nullptr);
    tickSection_ = ADOQuery1->fieldIndex(tickField_);
    if (tickSection_ >= 0) DBGrid1->setItemDelegateForColumn(tickSection_, static_cast<TickDelegate*>(tickDelegate_));
}

bool TListFormBase::isTicked(int row) const
{
    // Any number other than 0 counts as ticked; a value that is no number reads as 0.
    return !tickField_.isEmpty() && ADOQuery1->isActive() && ADOQuery1->value(row, tickField_).toInt() != 0;
}

void TListFormBase::setTicked(int row, bool on)
{
    if (tickField_.isEmpty() || !ADOQuery1->isActive()) return;
    ADOQuery1->setValue(row, tickField_, on ? 1 : 0);
}

void TListFormBase::tickAll(bool on)
{
    if (!ADOQuery1->isActive()) return;
    // Sets every row to the same state: "全反选" calls this with false and clears all ticks, it does
    // not invert them.
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) setTicked(r, on);
}

QList<int> TListFormBase::tickedRows() const
{
    // These are row numbers in the data set, good only until its rows change; a caller that
    // refreshes while working through them should fetch its keys first.
    QList<int> rows;
    if (!ADOQuery1->isActive()) return rows;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r)
        if (isTicked(r)) rows << r;
    return rows;
}

QList<int> TListFormBase::requireTicks()
{
    const QList<int> rows = tickedRows();
    // The caller needs only to stop on an empty list; the operator has been told already.
    if (rows.isEmpty()) ShowSysHint(QStringLiteral("请选择单据后操作！"), this);
    return rows;
}

lifecycle::RowState TListFormBase::currentRowState(const lifecycle::DocKind& kind) const
{
    // Judged from the list's own rows as last read; this method runs no refresh first.
    return lifecycle::rowState(kind, *ADOQuery1);
}
