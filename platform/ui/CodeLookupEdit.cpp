/*
 * Implements a line edit that resolves its text to a single database row and can offer a
 * suggestion grid while the operator types. Leaving the box queues lookUp(), which records the
 * outcome in found_ and foundCode_ and reports it by signal. Typing, picking and choosing from the
 * grid clear found_, so the next departure looks up again, while showFound() sets it without a
 * query. lookupPending_ ties the queued call to the direct ones so that the same departure is not
 * handled twice.
 */
#include "CodeLookupEdit.h"

#include "db/DataSet.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

// The "..." of the button, drawn, since an action in a line edit shows only an icon.
QIcon dotsIcon()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QApplication::palette().color(QPalette::WindowText));
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(p);
}

} // namespace

CodeLookupEdit::CodeLookupEdit(QWidget* parent) : QLineEdit(parent), row_(new DataSet(this))
{
    pick_ = addAction(dotsIcon(), QLineEdit::TrailingPosition);
    pick_->setObjectName(QStringLiteral("BtnSelect"));
    pick_->setText(QStringLiteral("..."));
    pick_->setToolTip(QStringLiteral("选择"));
    connect(pick_, &QAction::triggered, this, [this] {
        setFocus();
        Q_EMIT pickRequested();
    });
    // textEdited comes from the operator's typing, not from setText(), which is why the methods
    // that set the text adjust found_ themselves. Once dropped, found_ stays down: with "A1"
    // found, typing "A12" and deleting the 2 still needs a new look-up.
    connect(this, &QLineEdit::textEdited, this, [this] { found_ = found_ && stillFound(); });
}

// The list is a child of the window, not of this box, so it would outlive the box; the QPointer is
// null if the window has already destroyed it.
CodeLookupEdit::~CodeLookupEdit() { delete list_; }

void CodeLookupEdit::setLookup(const QString& sql) { lookupSql_ = sql; }

void CodeLookupEdit::setSuggestions(const QString& sql, const QVector<GridColumn>& columns, const QString& codeField)
{
    suggestSql_ = sql;
    columns_ = columns;
    codeField_ = codeField;
    if (!suggestions_) suggestions_ = new DataSet(this);
}

bool CodeLookupEdit::lookUp()
{
    // Running now also calls off a look-up still queued by focusOutEvent().
    lookupPending_ = false;
    const QString code = text().trimmed();
    found_ = false;
    foundCode_.clear();
    if (code.isEmpty() || lookupSql_.isEmpty()) return false;
    try {
        row_->open(lookupSql_, {{QStringLiteral(":code"), code}});
        // Two or more matches count as not found, just like none, because the code would be
        // ambiguous.
        found_ = row_->recordCount() == 1;
    } catch (const DbError&) {
        row_->close();   // a failing statement counts as not found
    }
    if (found_) {
        // Stored before the signal, so a handler can already rely on stillFound() or replace the
        // text through showFound().
        foundCode_ = code;
        Q_EMIT found();
    } else {
        Q_EMIT notFound(code);
    }
    // Read again after the handlers ran: one that calls takeCode() turns the result into false.
    return found_;
}

void CodeLookupEdit::takeCode(const QString& code)
{
    setFocus();
    setText(code.trimmed());
    // Cleared even when the same code is picked again, so leaving the box fetches its row afresh.
    found_ = false;
}

void CodeLookupEdit::showFound(const QString& shown)
{
    setText(shown);
    found_ = !shown.trimmed().isEmpty();
    // The displayed text becomes the reference for stillFound(), so it need not be a code at all.
    foundCode_ = found_ ? shown.trimmed() : QString();
    lookupPending_ = false;
}

void CodeLookupEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    QWidget* next = QApplication::focusWidget();
    // Qt has already moved the focus when this event arrives, so focusWidget() names the control
    // being entered.
    const bool intoList = list_ && next && (next == list_ || list_->isAncestorOf(next));
    if (!intoList) hideList();
    // A context menu or a switch to another window is not leaving the box, so neither starts a
    // look-up.
    if (intoList || e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    for (const auto& w : exceptions_)
        if (w && next && (next == w || w->isAncestorOf(next))) return;
    if (text().trimmed().isEmpty() || stillFound() || lookupPending_) return;
    // after the focus has settled, so that the form's message does not open inside the change
    lookupPending_ = true;
    // The flag is checked again because lookUp() or showFound() may have settled the matter
    // meanwhile. With this as context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (lookupPending_) lookUp();
    });
}

void CodeLookupEdit::keyPressEvent(QKeyEvent* e)
{
    // Esc with the suggestions shown closes them only, not the dialog around the box
    if (e->key() == Qt::Key_Escape && list_ && list_->isVisible()) {
        hideList();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CodeLookupEdit::keyReleaseEvent(QKeyEvent* e)
{
    QLineEdit::keyReleaseEvent(e);
    // Suggestions run on release, when the text already contains the typed key.
    if (suggestSql_.isEmpty()) return;
    switch (e->key()) {
    // The release can belong to a press made elsewhere: Enter in the list moves the focus here,
    // and its release would otherwise reopen the list.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return;
    case Qt::Key_Down:
        if (list_ && list_->isVisible()) list_->setFocus();
        return;
    case Qt::Key_Escape:
        hideList();
        return;
    default:
        break;
    }
    // Arrows and modifier keys carry no text and leave the box unchanged, so they run no query.
    if (e->text().isEmpty() && e->key() != Qt::Key_Backspace && e->key() != Qt::Key_Delete) return;
    runSuggestions();
}

void CodeLookupEdit::runSuggestions()
{
    const QString t = text().trimmed();
    if (t.isEmpty()) {
        hideList();
        return;
    }
    try {
        // the operator's "%" and "_" keep their pattern meaning
        suggestions_->open(suggestSql_, {{QStringLiteral(":pattern"), QLatin1Char('%') + t + QLatin1Char('%')}});
    } catch (const DbError&) {
        hideList();
        return;
    }
    placeList();
}

void CodeLookupEdit::placeList()
{
    QWidget* top = window();
    // As a child of the window the list can extend past the box's own container; it is rebuilt if
    // the box has moved to another window.
    if (!list_ || list_->parentWidget() != top) {
        delete list_;
        list_ = new DataGrid(top);
        list_->setObjectName(objectName() + QStringLiteral("_list"));
        list_->setAccessibleName(QStringLiteral("候选列表"));
        for (const GridColumn& c : columns_) list_->addColumn(c.field, c.title, c.width, c.visible);
        list_->setDataSet(suggestions_);
        list_->installEventFilter(this);
        connect(list_, &DataGrid::rowDoubleClicked, this, [this](int) { takeFromList(); });
    }
    const QPoint at = mapTo(top, QPoint(0, height()));
    // At least 420 wide: a box of 150 gets a list of 420, one of 600 a list of 600.
    list_->setGeometry(at.x(), at.y(), qMax(width(), 420), 180);
    list_->raise();
    list_->show();
}

void CodeLookupEdit::takeFromList()
{
    const bool any = suggestions_ && suggestions_->isActive() && !suggestions_->isEmpty();
    // With no row to take, the code is empty and the box is emptied.
    const QString code = any ? suggestions_->asString(codeField_) : QString();
    hideList();
    setText(code);
    found_ = false;
    setFocus();
}

void CodeLookupEdit::hideList()
{
    if (list_) list_->hide();
}

bool CodeLookupEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == list_ && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            takeFromList();
            // Consumed here, so Enter does not also reach the dialog around the list.
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            hideList();
            setFocus();
            return true;
        }
    }
    // Focus returning to the box leaves the list open for more typing; going anywhere else closes
    // it.
    if (watched == list_ && e->type() == QEvent::FocusOut && QApplication::focusWidget() != this) hideList();
    return QLineEdit::eventFilter(watched, e);
}
