#include "CommandKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QStringList>
#include <QWidget>

namespace keys {

namespace {

const char* const kHint = "keyHint";          // a key the form handles itself
const char* const kButtonKeys = "boundKeys";  // the keys bound to a button, as written
const char* const kFollowed = "keysFollowed";

QKeySequence ctrl(Qt::Key k) { return QKeySequence(Qt::CTRL | k); }
QKeySequence ctrlShift(Qt::Key k) { return QKeySequence(Qt::CTRL | Qt::SHIFT | k); }

QString label(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

QString tip(const QString& caption, const QStringList& keyTexts)
{
    QStringList unique;
    for (const QString& k : keyTexts)
        if (!k.isEmpty() && !unique.contains(k)) unique << k;
    if (unique.isEmpty()) return label(caption);
    return label(caption) + QStringLiteral(" (") + unique.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void refreshTip(QAction* a)
{
    QStringList texts;
    for (const QKeySequence& k : a->shortcuts()) texts << text(k);
    texts << a->property(kHint).toString();
    const QString t = tip(a->text(), texts);
    if (a->toolTip() != t) a->setToolTip(t);   // no change, no further changed() signal
}

void refreshTip(QAbstractButton* b)
{
    QStringList texts = b->property(kButtonKeys).toStringList();
    texts << b->property(kHint).toString();
    b->setToolTip(tip(b->text(), texts));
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
    }
    return {};
}

QList<QKeySequence> forCaption(const QString& caption)
{
    static const std::pair<const char*, Command> known[] = {
        {"新增", Command::New},     {"修改", Command::Edit},   {"删除", Command::Delete},  {"保存", Command::Save},
        {"打印", Command::Print},   {"预览", Command::Preview}, {"审核", Command::Approve}, {"查询", Command::Query},
        {"刷新", Command::Query},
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
    if (!scope->actions().contains(action)) scope->addAction(action);
    followTip(action);
}

QAction* bind(QAbstractButton* button, const QList<QKeySequence>& keys, QWidget* scope)
{
    auto* a = new QAction(button->text(), button);
    a->setObjectName(button->objectName() + QStringLiteral("_key"));
    a->setShortcuts(freeKeys(keys, scope, a));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    scope->addAction(a);
    QObject::connect(a, &QAction::triggered, button, [button] {
        if (button->isEnabled() && button->isVisible()) button->click();
    });
    QStringList texts;
    for (const QKeySequence& k : a->shortcuts()) texts << text(k);
    button->setProperty(kButtonKeys, texts);
    refreshTip(button);
    return a;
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
