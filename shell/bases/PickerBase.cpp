/*
 * Lets the operator narrow a queried list and hands the chosen rows back as copies. pick() listens
 * for rowsPicked and shows the form; formShow() fills the list through refresh(), unless a no-list
 * message is set; choose() copies the rows, emits them and closes. Closing in another way emits
 * nothing, so the caller gets a result whose chosen() is false. The event filter joins the search
 * boxes and the grid, so that keys pressed in one can act on the other.
 */
#include "PickerBase.h"

#include "Common.h"
#include "Guarded.h"
#include "db/DataSet.h"
#include "lists/FrmDingwei.h"
#include "ui/DataGrid.h"
#include "ui/CommandKeys.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

QVariant PickResult::value(const QString& field, int row) const
{
    // A row out of range or an unknown column gives an invalid QVariant, so text() returns an
    // empty string and id() returns 0 without a check by the caller.
    if (row < 0 || row >= rows_.size()) return {};
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return rows_[row].value(i);
    return {};
}

PickResult PickResult::fromRows(const DataSet& list, const QList<int>& rows)
{
    PickResult r;
    // Set even when rows is empty: a picker closed with an empty choice reports chosen() true and
    // count() 0, unlike one that was cancelled.
    r.chosen_ = true;
    r.fields_ = list.fieldNames();
    for (int row : rows) {
        QVariantList values;
        // Values are stored in the column order of fieldNames(), because value() uses the position
        // of the name as the index into the row.
        for (int c = 0; c < list.fieldCount(); ++c) values << list.value(row, c);
        r.rows_.push_back(values);
    }
    return r;
}

TPickerBase::TPickerBase(QWidget* parent) : BaseForm(parent)
{
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BtnChoose = kit::button(QStringLiteral("BtnChoose"), QStringLiteral("选择"), this);
    BtnSearch = kit::button(QStringLiteral("BtnSearch"), QStringLiteral("搜索"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("退出"), this);
    HintLabel = kit::named(new QLabel(QStringLiteral("    说明：双击列表即可选择返回"), this), QStringLiteral("HintLabel"));
    bar->addWidget(BtnChoose);
    bar->addWidget(BtnSearch);
    bar->addWidget(BtnClose);
    bar->addWidget(HintLabel, 1);
    root->addLayout(bar);

    searchPanel_ = new QWidget(this);
    searchPanel_->setObjectName(QStringLiteral("SearchPanel"));
    searchPanel_->hide();
    root->addWidget(searchPanel_);

    List = new DataSet(this);
    List->setObjectName(QStringLiteral("List"));
    Grid = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    Grid->setDataSet(List);
    Grid->installEventFilter(this);
    split_ = new QSplitter(Qt::Horizontal, this);
    split_->addWidget(Grid);
    root->addWidget(split_, 1);

    connect(BtnChoose, &QPushButton::clicked, this, &TPickerBase::choose);
    connect(BtnSearch, &QPushButton::clicked, this, [this] { ShowQuickLocate(Grid, Grid->currentPosition()); });
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(Grid, &DataGrid::rowDoubleClicked, this, [this](int) { choose(); });
    keys::showKey(BtnChoose, QStringLiteral("Enter"));
    keys::bind(BtnSearch, keys::of(keys::Command::Search), this);
    keys::showKey(BtnClose, QStringLiteral("Esc"));
}

TPickerBase::~TPickerBase() = default;

PickResult TPickerBase::pick(TPickerBase* picker, QWidget* parent)
{
    PickResult out;
    // The lambda copies the result while the picker is still open, so nothing here reads the
    // picker after ShowFormModal() returns. The reference to out holds because the call waits for
    // the form to close.
    QObject::connect(picker, &TPickerBase::rowsPicked, [&out](const PickResult& r) { out = r; });
    ShowFormModal(picker, parent);
    return out;
}

QGridLayout* TPickerBase::searchLayout()
{
    if (!search_) {
        search_ = new QGridLayout(searchPanel_);
        search_->setContentsMargins(4, 2, 4, 2);
    }
    searchPanel_->show();
    return search_;
}

QLineEdit* TPickerBase::addSearchBox(const QString& caption, const QString& objectName, int row, int col)
{
    auto* e = kit::named(new QLineEdit(this), objectName);
    kit::addField(searchLayout(), row, col, caption, e);
    e->installEventFilter(this);
    // The order of the calls matters: the first box added is the one that takes over what is typed
    // in the grid.
    searchBoxes_ << e;
    return e;
}

void TPickerBase::requeryOn(QLineEdit* edit)
{
    // Each change of the text runs the query again, so typing "abc" reads the list three times.
    connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
}

void TPickerBase::setLeftPanel(QWidget* panel, int share)
{
    // Inserting at 0 moves the grid to index 1, which the stretch factors rely on. share is a
    // percentage: 20 gives the factors 20 and 80.
    split_->insertWidget(0, panel);
    split_->setStretchFactor(0, share);
    split_->setStretchFactor(1, 100 - share);
}

void TPickerBase::setMultiPick(bool on)
{
    // Both must change together: the grid allows the marking, and choose() asks for marked rows
    // only when multi_ is set.
    multi_ = on;
    Grid->setMultiSelect(on);
}

void TPickerBase::arrangeFocus()
{
    if (Grid->accessibleName().isEmpty()) Grid->setAccessibleName(caption());
    // the search boxes, the list, then the buttons (the list was made before the boxes)
    QList<QWidget*> order = tabStopsIn(searchPanel_);
    order << Grid << BtnChoose << BtnSearch << BtnClose;
    chainFocus(order);
}

void TPickerBase::formShow()
{
    // With a no-list message the picker opens without reading anything; until refresh() has opened
    // the list, choose() answers with that message.
    if (noListMessage_.isEmpty()) refresh();
    Grid->setFocus();
}

bool TPickerBase::refresh()
{
    const ListQuery q = listQuery();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each path calls RestoreCursor() once: a failure in the second
    // lambda, a success after the return. Closing the list on failure keeps choose() from handing
    // back rows of an earlier query.
    const bool opened = guarded(this, QStringLiteral("refresh"), [&] { List->open(q.sql(), q.params()); }, [&] {
        List->close();
        RestoreCursor();
    });
    if (!opened) return false;
    RestoreCursor();
    afterRefresh();
    return true;
}

bool TPickerBase::choose()
{
    // A list that was never opened or failed to open is not the same as an empty one: it refuses
    // the choice whatever emptyChoice_ says.
    if (!List->isActive()) {
        if (!noListMessage_.isEmpty()) ShowMessage(noListMessage_, hintCaption(), noListIcon_, MsgButtons::Ok, this);
        return false;
    }
    if (List->isEmpty() && emptyChoice_ == EmptyChoice::Stay) return false;
    QList<int> rows;
    if (!List->isEmpty()) {
        // Without marked rows a multi-row picker falls back to the current one: rows 2 and 5
        // marked give both, none marked with row 3 current gives row 3. For an empty list rows
        // stays empty, and the picker closes with no rows.
        rows = multi_ ? Grid->selectedRows() : QList<int>{};
        if (rows.isEmpty()) rows << List->currentRow();
    }
    result_ = PickResult::fromRows(*List, rows);
    // Emitted before closing, so that pick() holds its copy by the time the modal call returns.
    Q_EMIT rowsPicked(result_);
    closeWithResult(QDialog::Accepted);
    return true;
}

bool TPickerBase::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        // Shift is left out of the mask, so capitals count as typing, while Ctrl, Alt and Meta
        // combinations stay with the grid.
        const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // typed into the list: the search goes on in the first search box
        if (watched == Grid && plain && !searchBoxes_.isEmpty() && key != Qt::Key_Space && !k->text().isEmpty() && k->text().at(0).isPrint()
            && searchBoxes_.first()->isVisible() && searchBoxes_.first()->isEnabled()) {
            QLineEdit* box = searchBoxes_.first();
            box->setFocus(Qt::OtherFocusReason);
            // With no selection and the cursor at the end, the key adds to the text: "ab" in the
            // box and "c" typed in the grid give "abc".
            box->deselect();
            box->end(false);
            // Moving the focus does not carry over the key already pressed, so it is sent on by
            // hand; returning true keeps the grid from acting on it too.
            QApplication::sendEvent(box, e);
            return true;
        }
        // the arrows of a search box move in the list
        if (qobject_cast<QLineEdit*>(watched) && watched != Grid
            && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
            // The event passes through this filter again with the grid as its target. An arrow or
            // page key has no printable text and is not Enter, so it falls through to the grid,
            // while the focus stays in the box.
            QApplication::sendEvent(Grid, e);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Grid) {
                choose();
                return true;
            }
            if (qobject_cast<QLineEdit*>(watched)) {   // Enter in a search box moves to the grid
                Grid->setFocus();
                return true;
            }
        }
    }
    return BaseForm::eventFilter(watched, e);
}
