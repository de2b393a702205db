#include "BaseForm.h"

#include "CommandKeys.h"
#include "IdComboBox.h"
#include "Messages.h"
#include "MoneyEdit.h"
#include "core/Step.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QMetaObject>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace {
BaseForm::LogWriter& logWriter()
{
    static BaseForm::LogWriter w;
    return w;
}
std::vector<std::pair<QString, BaseForm::PrepareHook>>& prepareHooks()
{
    static std::vector<std::pair<QString, BaseForm::PrepareHook>> h;
    return h;
}
} // namespace

void BaseForm::setPrepareHook(const QString& name, PrepareHook hook)
{
    auto& hooks = prepareHooks();
    for (auto& [n, h] : hooks) {
        if (n == name) {
            h = std::move(hook);
            return;
        }
    }
    hooks.emplace_back(name, std::move(hook));
}

void BaseForm::prepare(BaseForm* form)
{
    for (const auto& [name, hook] : prepareHooks())
        if (hook) hook(form);
}

BaseForm::BaseForm(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_DeleteOnClose, false); }

BaseForm::~BaseForm() = default;

QString BaseForm::formClassName() const { return QString::fromLatin1(metaObject()->className()); }

void BaseForm::setLogWriter(LogWriter writer) { logWriter() = std::move(writer); }

void BaseForm::writeLog(const QString& menu, const QString& remark)
{
    if (logWriter()) logWriter()(menu, remark);
}

void BaseForm::closeWithResult(int r)
{
    modalResult_ = r;
    close();
}

void BaseForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (shown_) return;
    shown_ = true;
    // the name the log keeps is fixed now: a caption that later shows a mode ("添加",
    // "(无权限修改)") still leaves under the name it entered
    if (logName_.isEmpty()) logName_ = caption();
    prepare(this);
    if (logVisits_) writeLog(logName(), QStringLiteral("进入") + logName());
    enterLeavesCombos();
    arrangeFocus();
    formShow();
    if (closed_) return;
    // every command of the form within reach of a key, and every tab closed by the same one
    keys::reachCommands(this);
    if (hosting_ == Hosting::Tab) keys::bindClose(this, [this] { close(); });
    if (hosting_ != Hosting::Free) takeFocus();
}

namespace {

bool takesTabFocus(const QWidget* w, const QWidget* top);

bool isButton(const QWidget* w)
{
    return (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w))
        || qobject_cast<const QTabBar*>(w);
}

// A box that only shows what it holds (a number the program gives, a name looked up).
bool isReadOnlyBox(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->isReadOnly();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return t->isReadOnly();
    return false;
}

} // namespace

void BaseForm::takeFocus()
{
    // The window a tab opens in is active already: nothing gives the new form the keyboard
    // unless it takes it, and its keys (退出, its commands) work only with the focus inside it.
    // A dialog would open on whatever its toolkit picks (its default button). The place
    // formShow() chose stands; else the first field that Tab stops at and that takes typing,
    // else its first field, else its first control: a form never opens on a button that Enter
    // or Space would press while it has a field.
    const QWidget* now = window()->focusWidget();
    if (now && isAncestorOf(now) && now->isVisible() && now->isEnabled()) return;
    QWidget* first = chainStart_ && takesTabFocus(chainStart_, window()) ? chainStart_.data() : nullptr;
    if (!first && chainStart_) first = nextTabStop(chainStart_);
    if (!first) first = nextTabStop(this);
    QWidget* field = nullptr;
    for (QWidget* w = first; w;) {
        if (!isButton(w)) {
            if (!isReadOnlyBox(w)) {
                field = w;
                break;
            }
            if (!field) field = w;
        }
        w = nextTabStop(w);
        if (w == first) break;
    }
    if (field) first = field;
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void BaseForm::closeEvent(QCloseEvent* e)
{
    if (closed_) {
        e->accept();
        return;
    }
    if (!canClose()) {
        e->ignore();
        return;
    }
    e->accept();
    runClosePattern();
}

void BaseForm::runClosePattern()
{
    closed_ = true;
    if (logVisits_) writeLog(logName(), QStringLiteral("退出") + logName());
    formClose();
    Q_EMIT formClosed(this);
}

void BaseForm::closeNow()
{
    if (closed_) return;
    runClosePattern();
    hide();
}

void BaseForm::showHint(const QString& text) { ShowMessage(text, hintCaption_, MsgIcon::Information, MsgButtons::Ok, this); }

bool BaseForm::askQuestion(const QString& text)
{
    return ShowMessage(text, hintCaption_, MsgIcon::Question, MsgButtons::YesNo, this) == MsgResult::Yes;
}

namespace {

// Where a refusal puts the operator back once its message has gone: the box it names, kept by
// a guarded pointer, since a box may be gone by then (a grid closes its cell's editor when
// another window takes the keyboard, and frees it while the message is up). A box that was a
// grid cell's editor and is gone is opened again at its cell, with the text it held.
class RefusedPlace {
public:
    explicit RefusedPlace(QWidget* box) : box_(box)
    {
        if (!box) return;
        for (QWidget* p = box->parentWidget(); p; p = p->parentWidget()) {
            if (auto* view = qobject_cast<QAbstractItemView*>(p)) {
                view_ = view;
                break;
            }
        }
        if (view_ && box->parentWidget() == view_->viewport()) {
            QModelIndex at = view_->indexAt(box->geometry().center());
            if (!at.isValid()) at = view_->currentIndex();
            cell_ = at;
        }
        if (auto* line = qobject_cast<QLineEdit*>(box)) text_ = line->text();
        else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->isEditable()) text_ = combo->currentText();
    }

    void focus()
    {
        QWidget* w = box_;
        if (!w && view_ && cell_.isValid()) {
            view_->setCurrentIndex(cell_);
            view_->edit(cell_);
            w = view_->indexWidget(cell_);
            if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(text_);
            else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) combo->setEditText(text_);
        }
        if (!w) return;
        w->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    }

private:
    QPointer<QWidget> box_;
    QPointer<QAbstractItemView> view_;
    QPersistentModelIndex cell_;
    QString text_;
};

} // namespace

bool BaseForm::showStep(const StepResult& result)
{
    if (result.ok()) return true;
    // the control is found before the message: the one it names may be gone after it
    RefusedPlace place(result.focus().isEmpty() ? nullptr : findChild<QWidget*>(result.focus()));
    if (!result.message().isEmpty()) showHint(result.message());
    place.focus();
    return false;
}

bool BaseForm::figuresTaken()
{
    QLineEdit* box = nullptr;
    const StepResult r = CheckTypedFigures(this, &box);
    if (r) return true;
    RefusedPlace place(box);
    showHint(r.message());
    place.focus();
    return false;
}

bool BaseForm::picksTaken()
{
    QComboBox* box = nullptr;
    const StepResult r = CheckTypedPicks(this, &box);
    if (r) return true;
    RefusedPlace place(box);
    showHint(r.message());
    place.focus();
    return false;
}

namespace {

// The picker of a box the operator types into, opened from the keyboard as a click opens it:
// the button inside the box (an action at its end: 选择销售订单, a code box's "…"), else the
// "…" button beside it (选择生产单, a record editor's pickers). False when it has none that is
// enabled.
bool openPickerOf(QWidget* box)
{
    auto* line = qobject_cast<QLineEdit*>(box);
    if (!line || !line->isEnabled() || line->isReadOnly() || qobject_cast<QComboBox*>(line->parentWidget())) return false;
    for (QAction* a : line->actions()) {
        // the box's own buttons carry an icon (the clear button is the toolkit's)
        if (a->icon().isNull() || a->objectName().startsWith(QLatin1String("_q_"))) continue;
        if (!a->isEnabled() || !a->isVisible()) return false;
        a->trigger();
        return true;
    }
    QWidget* strip = line->parentWidget();
    QLayout* row = strip ? strip->layout() : nullptr;
    const int at = row ? row->indexOf(line) : -1;
    if (at < 0) return false;
    for (int i = at + 1; i < row->count(); ++i) {
        auto* b = qobject_cast<QToolButton*>(row->itemAt(i)->widget());
        if (!b) continue;
        const QString t = b->text().trimmed();
        if (t != QStringLiteral("…") && t != QStringLiteral("...")) return false;
        if (!b->isEnabled() || !b->isVisible()) return false;
        b->click();
        return true;
    }
    return false;
}

} // namespace

void BaseForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier) {
        QWidget* f = QApplication::focusWidget();
        if (f && isAncestorOf(f) && openPickerOf(f)) {
            e->accept();
            return;
        }
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QWidget* f = QApplication::focusWidget();
        // a check box is a field too: Space ticks it, Enter goes on
        if (f && isAncestorOf(f)
            && (qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f) || qobject_cast<QAbstractSpinBox*>(f)
                || qobject_cast<QLineEdit*>(f->parentWidget()) || qobject_cast<QCheckBox*>(f)
                || qobject_cast<QRadioButton*>(f))) {
            focusNextChild();
            e->accept();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

namespace {

// Enter in an editable combo goes to the form as it does from any other field. The combo's
// own edit would take the first Enter after the focus arrived (its text is selected then,
// and Enter accepts that text as a completion), so that the operator had to press it twice.
class ComboEnter : public QObject {
public:
    explicit ComboEnter(BaseForm* form) : QObject(form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            auto* combo = qobject_cast<QComboBox*>(watched);
            const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (enter && combo && combo->isEditable() && !(combo->view() && combo->view()->isVisible())
                && !(combo->completer() && combo->completer()->popup() && combo->completer()->popup()->isVisible())) {
                QApplication::sendEvent(form_, e);
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    BaseForm* form_;
};

// Whether Tab may stop at w (the toolkit's own test, as far as a form's controls need it):
// a compound control's parts are reached through the control itself.
bool takesTabFocus(const QWidget* w, const QWidget* top)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(top) && !w->focusProxy()
        && !w->isWindow();
}

} // namespace

void BaseForm::enterLeavesCombos()
{
    auto* filter = new ComboEnter(this);
    for (QComboBox* c : findChildren<QComboBox*>()) c->installEventFilter(filter);
}

QWidget* BaseForm::nextTabStop(QWidget* from, bool forward) const
{
    QWidget* w = from;
    for (int guard = 0; w && guard < 100000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) break;
        if (isAncestorOf(w) && takesTabFocus(w, window())) return w;
    }
    return nullptr;
}

namespace {

// The widgets a layout places, in the order it places them.
void laidOut(QLayout* layout, QList<QWidget*>& out)
{
    struct Placed {
        int row, col;
        QLayoutItem* item;
    };
    QList<Placed> items;
    for (int i = 0; i < layout->count(); ++i) {
        int row = 0, col = i;
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int rows = 0, cols = 0;
            grid->getItemPosition(i, &row, &col, &rows, &cols);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &row, &role);
            col = int(role);
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
                   box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop)) {
            col = -i;
        }
        items << Placed{row, col, layout->itemAt(i)};
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Placed& a, const Placed& b) { return std::pair(a.row, a.col) < std::pair(b.row, b.col); });
    for (const Placed& p : items) {
        if (QWidget* w = p.item->widget())
            out << w;
        else if (QLayout* inner = p.item->layout())
            laidOut(inner, out);
    }
}

void stopsAsLaidOut(QWidget* part, QList<QWidget*>& out)
{
    QList<QWidget*> kids;
    if (part->layout()) laidOut(part->layout(), kids);
    QList<QWidget*> rest;
    for (QObject* o : part->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !kids.contains(w)) rest << w;
    }
    std::stable_sort(rest.begin(), rest.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    kids << rest;
    for (QWidget* w : kids) {
        if (w->isWindow() || w->parentWidget() != part) continue;   // a dialog or pop-up of its own
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()) out << w;
        stopsAsLaidOut(w, out);
    }
}

} // namespace

QList<QWidget*> BaseForm::tabStopsAsLaidOut(QWidget* part)
{
    QList<QWidget*> out;
    stopsAsLaidOut(part, out);
    return out;
}

void BaseForm::arrangeFocus() { chainFocus(tabStopsAsLaidOut(this)); }

QList<QWidget*> BaseForm::tabStopsIn(QWidget* part) const
{
    QList<QWidget*> out;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (part->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()) out << w;
    return out;
}

void BaseForm::chainFocus(const QList<QWidget*>& order)
{
    // The focus chain is a ring: the toolkit leaves it where it is when the order already
    // holds round it, so the first of the order need not come first after the form. Where
    // the form's Tab order starts is kept here.
    if (!chainStart_) {
        for (QWidget* w : order) {
            if (w) {
                chainStart_ = w;
                break;
            }
        }
    }
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (!w || w == previous) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

bool BaseForm::focusNextPrevChild(bool next)
{
    QWidget* from = QApplication::focusWidget();
    if (hosting_ != Hosting::Tab || !from || !isAncestorOf(from)) return QWidget::focusNextPrevChild(next);
    // a tab's form is one part of the main window: the focus goes round inside it
    if (QWidget* to = nextTabStop(from, next)) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}
