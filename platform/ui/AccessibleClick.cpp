#include "AccessibleClick.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMetaClassInfo>
#include <QToolButton>
#include <QWidget>

namespace {

const char* const kRoleInfo = "AccessibleRole";

class ClickableAccessible : public QAccessibleWidget {
public:
    ClickableAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        // without a name of its own a link is named by its text
        if (t == QAccessible::Name && s.isEmpty())
            if (const QVariant v = widget()->property("text"); v.isValid()) s = v.toString();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (!widget()->isEnabled()) return;
        // Queued: a press that opens a modal dialog must not hold up the caller's request
        // until the dialog closes.
        QMetaObject::invokeMethod(widget(), "click", Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == pressAction()) return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

QAccessibleInterface* clickableFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    const QMetaObject* mo = object->metaObject();
    // answered for the class that declares the role (the first name asked is the object's own)
    if (className != QLatin1String(mo->className())) return nullptr;
    const int info = mo->indexOfClassInfo(kRoleInfo);
    if (info < 0) return nullptr;
    const QLatin1String role(mo->classInfo(info).value());
    if (mo->indexOfMethod("click()") < 0) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    return new ClickableAccessible(w, role == QLatin1String("link") ? QAccessible::Link : QAccessible::Button);
}

bool opensMenuAtOnce(const QToolButton* b)
{
    return b->popupMode() == QToolButton::InstantPopup && (b->menu() || (b->defaultAction() && b->defaultAction()->menu()));
}

class MenuButtonAccessible : public QAccessibleWidget {
public:
    explicit MenuButtonAccessible(QToolButton* b) : QAccessibleWidget(b, QAccessible::ButtonMenu) {}

    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) s = button()->text().remove(QLatin1Char('&'));
        return s;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled() && opensMenuAtOnce(button())) names = QStringList{pressAction(), showMenuAction()} + names;
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name != pressAction() && name != showMenuAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (!widget()->isEnabled() || !opensMenuAtOnce(button())) return;
        // Queued: the menu runs a loop of its own, and the request must be answered first.
        QMetaObject::invokeMethod(button(), "showMenu", Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* menuButtonFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QToolButton") || !object || !object->isWidgetType()) return nullptr;
    auto* b = qobject_cast<QToolButton*>(object);
    return b && opensMenuAtOnce(b) ? new MenuButtonAccessible(b) : nullptr;
}

} // namespace

void OpenMenuOnPress(QToolButton* button)
{
    static const bool installed = [] {
        QAccessible::installFactory(menuButtonFactory);
        return true;
    }();
    (void)installed;
    button->setPopupMode(QToolButton::InstantPopup);
    // A reader may have asked for the button while it was being built, before it opened its
    // menu at once: that description is dropped, and the next question gets the menu button.
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(button); i && !dynamic_cast<MenuButtonAccessible*>(i))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

void InstallClickableAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(clickableFactory);
        return true;
    }();
    (void)installed;
}
