#include "AccessibleClick.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaClassInfo>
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

} // namespace

void InstallClickableAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(clickableFactory);
        return true;
    }();
    (void)installed;
}
