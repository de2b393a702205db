#include "CommandKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

namespace keys {

namespace {

const char* const kHint = "keyHint";          // a key the form handles itself
const char* const kButtonKeys = "boundKeys";  // the keys bound to a button, as written
const char* const kFollowed = "keysFollowed";
const char* const kCommandKey = "commandKey";  // an action whose keys run a command of a form
const char* const kRuns = "keyRuns";           // the button such an action clicks or opens
const char* const kOwnTip = "ownToolTip";      // the tool tip its form gave a command
const char* const kLastTip = "keysToolTip";    // the tool tip written here last

// Keeps an action enabled exactly while the button it clicks is.
class FollowEnabled : public QObject {
public:
    explicit FollowEnabled(QAction* action) : QObject(action), action_(action) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange) action_->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }

private:
    QAction* action_;
};

QKeySequence ctrl(Qt::Key k) { return QKeySequence(Qt::CTRL | k); }
QKeySequence ctrlShift(Qt::Key k) { return QKeySequence(Qt::CTRL | Qt::SHIFT | k); }

QString label(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

QString tip(const QString& base, const QStringList& keyTexts)
{
    QStringList unique;
    for (const QString& k : keyTexts)
        if (!k.isEmpty() && !unique.contains(k)) unique << k;
    if (unique.isEmpty()) return base;
    return base + QStringLiteral(" (") + unique.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// What a tool tip says before its keys: the command's caption, or the hint its form gave it
// ("增加枚举值" for 新增), also one the form gives it later.
QString tipBase(QObject* o, const QString& caption, const QString& current)
{
    const QString shown = label(caption);
    if (current != o->property(kLastTip).toString())
        o->setProperty(kOwnTip, current.isEmpty() || current == shown ? QString() : current);
    const QString own = o->property(kOwnTip).toString();
    return own.isEmpty() ? shown : own;
}

void refreshTip(QAction* a)
{
    QStringList texts;
    for (const QKeySequence& k : a->shortcuts()) texts << text(k);
    texts << a->property(kHint).toString();
    const QString t = tip(tipBase(a, a->text(), a->toolTip()), texts);
    a->setProperty(kLastTip, t);
    if (a->toolTip() != t) a->setToolTip(t);   // no change, no further changed() signal
}

void refreshTip(QAbstractButton* b)
{
    QStringList texts = b->property(kButtonKeys).toStringList();
    texts << b->property(kHint).toString();
    const QString t = tip(tipBase(b, b->text(), b->toolTip()), texts);
    b->setProperty(kLastTip, t);
    b->setToolTip(t);
}

void followTip(QAction* a)
{
    if (!a->property(kFollowed).toBool()) {
        a->setProperty(kFollowed, true);
        // the text (全屏 → 查询) or the keys a form sets later show as they stand
        QObject::connect(a, &QAction::changed, a, [a] { refreshTip(a); });
    }
    refreshTip(a);
}

// The keys not yet taken by another action of scope: a key two actions share would run
// neither.
QList<QKeySequence> freeKeys(const QList<QKeySequence>& wanted, QWidget* scope, const QAction* self)
{
    QList<QKeySequence> out;
    for (const QKeySequence& k : wanted) {
        if (k.isEmpty() || out.contains(k)) continue;
        bool taken = false;
        for (const QAction* other : scope->actions())
            taken = taken || (other != self && other->shortcuts().contains(k));
        if (!taken) out << k;
    }
    return out;
}

// Whether the action's keys would run its command now.
bool live(const QAction* a)
{
    if (!a->isEnabled() || !a->isVisible()) return false;
    if (const auto* b = qobject_cast<const QWidget*>(a->property(kRuns).value<QObject*>()))
        return b->isEnabled() && b->isVisible();
    return true;
}

// Before a key reaches the focused control as a key press, the control is asked whether it
// wants it for itself (a text box wants the keys it edits with). A command's key that would
// run a command now is not the control's: the command runs, as its tool tip says.
class CommandKeysFirst : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence key(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
        for (auto* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
            for (const QAction* a : w->actions()) {
                if (a->property(kCommandKey).toBool() && a->shortcutContext() == Qt::WidgetWithChildrenShortcut
                    && a->shortcuts().contains(key) && live(a)) {
                    e->ignore();
                    return true;
                }
            }
            if (w->isWindow()) break;   // a command's key works inside its own window only
        }
        return false;
    }
};

void commandKeysFirst()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new CommandKeysFirst(QCoreApplication::instance()));
}

QString caption(const QAction* a) { return label(a->text()); }

bool hasKey(const QAction* a) { return !a->shortcuts().isEmpty() || !a->property(kHint).toString().isEmpty(); }

// A drop-down command of a tool bar: its keys open the menu under its button.
void bindMenu(QAction* command, QToolButton* button, const QList<QKeySequence>& keys, QWidget* scope)
{
    auto* a = new QAction(command->text(), command);
    a->setObjectName(command->objectName() + QStringLiteral("_key"));
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setProperty(kCommandKey, true);
    a->setProperty(kRuns, QVariant::fromValue<QObject*>(button));
    scope->addAction(a);
    QObject::connect(a, &QAction::triggered, button, [button] {
        if (button->isEnabled() && button->isVisible()) button->showMenu();
    });
    QStringList texts;
    for (const QKeySequence& k : keys) texts << text(k);
    command->setProperty(kHint, texts.join(QStringLiteral(", ")));
    followTip(command);
}

} // namespace

QList<QKeySequence> of(Command c)
{
    switch (c) {
    case Command::New: return {ctrl(Qt::Key_N)};
    case Command::Edit: return {ctrl(Qt::Key_E)};
    case Command::Delete: return {ctrl(Qt::Key_Delete)};
    case Command::Save: return {ctrl(Qt::Key_S)};
    case Command::SaveAndClose: return {ctrl(Qt::Key_Return), ctrl(Qt::Key_Enter)};
    case Command::SaveAndNew: return {ctrl(Qt::Key_N)};
    case Command::SavePrint: return {ctrlShift(Qt::Key_S)};
    case Command::Print: return {ctrl(Qt::Key_P)};
    case Command::Preview: return {ctrlShift(Qt::Key_P)};
    case Command::Design: return {ctrlShift(Qt::Key_D)};
    case Command::Approve: return {QKeySequence(Qt::Key_F9)};
    case Command::Close: return {ctrl(Qt::Key_Q)};
    case Command::Prior: return {ctrl(Qt::Key_PageUp)};
    case Command::Next: return {ctrl(Qt::Key_PageDown)};
    case Command::Search: return {ctrl(Qt::Key_F)};
    case Command::Query: return {QKeySequence(Qt::Key_F5)};
    case Command::Export: return {ctrlShift(Qt::Key_E)};
    case Command::Columns: return {ctrlShift(Qt::Key_L)};
    case Command::Panel: return {QKeySequence(Qt::Key_F11)};
    }
    return {};
}

QList<QKeySequence> forCaption(const QString& caption)
{
    static const std::pair<const char*, Command> known[] = {
        {"新增", Command::New},     {"修改", Command::Edit},   {"删除", Command::Delete},  {"保存", Command::Save},
        {"打印", Command::Print},   {"预览", Command::Preview}, {"审核", Command::Approve}, {"查询", Command::Query},
        {"刷新", Command::Query},   {"退出", Command::Close},   {"列设置", Command::Columns}, {"全屏", Command::Panel},
    };
    const QString c = label(caption);
    for (const auto& [name, command] : known)
        if (c == QString::fromUtf8(name)) return of(command);
    return {};
}

void bind(QAction* action, const QList<QKeySequence>& keys, QWidget* scope)
{
    QList<QKeySequence> all = action->shortcuts();
    all << freeKeys(keys, scope, action);
    action->setShortcuts(all);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setProperty(kCommandKey, true);
    if (!scope->actions().contains(action)) scope->addAction(action);
    followTip(action);
    commandKeysFirst();
}

QAction* bind(QAbstractButton* button, const QList<QKeySequence>& keys, QWidget* scope)
{
    auto* a = new QAction(button->text(), button);
    a->setObjectName(button->objectName() + QStringLiteral("_key"));
    a->setShortcuts(freeKeys(keys, scope, a));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setProperty(kCommandKey, true);
    a->setProperty(kRuns, QVariant::fromValue<QObject*>(button));
    scope->addAction(a);
    QObject::connect(a, &QAction::triggered, button, [button] {
        if (button->isEnabled() && button->isVisible()) button->click();
    });
    QStringList texts = button->property(kButtonKeys).toStringList();
    for (const QKeySequence& k : a->shortcuts()) texts << text(k);
    button->setProperty(kButtonKeys, texts);
    refreshTip(button);
    commandKeysFirst();
    return a;
}

void reachCommands(QWidget* scope)
{
    int digit = 0;   // the next of Alt+1 … Alt+9, Alt+0 to offer
    auto nextFreeAlt = [&]() -> QList<QKeySequence> {
        while (digit < 10) {
            const int d = ++digit % 10;
            const QList<QKeySequence> k = freeKeys({QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + d))}, scope, nullptr);
            if (!k.isEmpty()) return k;
        }
        return {};
    };
    for (QToolBar* bar : scope->findChildren<QToolBar*>()) {
        if (bar->window() != scope->window()) continue;   // a dialog of the form has keys of its own
        for (QAction* a : bar->actions()) {
            if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) continue;
            if (hasKey(a)) {
                followTip(a);   // keys the form gave it itself show as the others do
                continue;
            }
            QList<QKeySequence> keys = freeKeys(forCaption(a->text()), scope, a);
            if (keys.isEmpty()) keys = nextFreeAlt();
            if (keys.isEmpty()) return;   // more commands than keys: the rest stay on the bar only
            auto* button = a->menu() ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr;
            if (button)
                bindMenu(a, button, keys, scope);
            else
                bind(a, keys, scope);
        }
    }
    // a form that saves by a button of its own (BtnSave, outside a tool bar) saves by the
    // program's key as well, as every editor does
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>(QStringLiteral("BtnSave"))) {
        if (b->window() != scope->window() || !b->property(kButtonKeys).toStringList().isEmpty()) continue;
        if (qobject_cast<QToolBar*>(b->parentWidget())) continue;
        const QList<QKeySequence> k = freeKeys(of(Command::Save), scope, nullptr);
        if (k.isEmpty()) continue;
        // enabled while the button is: a form that saves only once it holds a document
        // (查询 first) offers no save before
        QAction* a = bind(b, k, scope);
        a->setEnabled(b->isEnabled());
        b->installEventFilter(new FollowEnabled(a));
    }
}

void bindClose(QWidget* scope, const std::function<void()>& close)
{
    const QList<QKeySequence> keys = freeKeys(of(Command::Close), scope, nullptr);
    if (keys.isEmpty()) return;   // the form's own command has the key
    for (const char* name : {"退出", "关闭"}) {
        const QString wanted = QString::fromUtf8(name);
        for (QToolBar* bar : scope->findChildren<QToolBar*>()) {
            if (bar->window() != scope->window()) continue;
            for (QAction* a : bar->actions()) {
                if (!a->isSeparator() && !a->menu() && caption(a) == wanted) {
                    bind(a, keys, scope);
                    return;
                }
            }
        }
        for (QAbstractButton* b : scope->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b) || b->window() != scope->window()
                || label(b->text()) != wanted)
                continue;
            bind(b, keys, scope);
            return;
        }
    }
    auto* a = new QAction(QStringLiteral("退出"), scope);
    a->setObjectName(QStringLiteral("CloseKey"));
    QObject::connect(a, &QAction::triggered, scope, [close] { close(); });
    bind(a, keys, scope);
}

void showKey(QAction* action, const QString& key)
{
    action->setProperty(kHint, key);
    followTip(action);
}

void showKey(QAbstractButton* button, const QString& key)
{
    button->setProperty(kHint, key);
    refreshTip(button);
}

QString text(const QKeySequence& key)
{
    // the portable form: the translated one would write 删除 for the Delete key, beside the
    // command of the same name
    QString s = key.toString(QKeySequence::PortableText);
    s.replace(QStringLiteral("Return"), QStringLiteral("Enter"));
    s.replace(QStringLiteral("Ins"), QStringLiteral("Insert"));
    return s;
}

} // namespace keys
