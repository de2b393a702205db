#include "nav/MenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace nav {

namespace {

// The arrows inside the menus of the bar. A filter of its own: the window's filter sees
// every key once per widget it passes, and a key that changes the menu must act once.
class MenuArrows : public QObject {
public:
    MenuArrows(QObject* parent, std::function<bool(QMenu*, int)> handle) : QObject(parent), handle_(std::move(handle)) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Left || k->key() == Qt::Key_Right) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
                if (auto* menu = qobject_cast<QMenu*>(watched); menu && handle_(menu, k->key())) return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<bool(QMenu*, int)> handle_;
};

QMenu* parentMenu(const QMenu* menu) { return qobject_cast<QMenu*>(menu->parentWidget()); }

} // namespace

MenuKeys::MenuKeys(QMainWindow* window, QToolBar* bar) : QObject(window), window_(window), bar_(bar)
{
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    f10->setObjectName(QStringLiteral("MainMenuKey"));
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, [this] { openMenu(0); });
    watchMenus();
    qApp->installEventFilter(this);
}

MenuKeys::~MenuKeys()
{
    if (qApp) qApp->removeEventFilter(this);
}

void MenuKeys::watchMenus()
{
    auto* arrows = new MenuArrows(this, [this](QMenu* menu, int key) { return menuKey(menu, key); });
    for (QAction* a : bar_->actions()) {
        QMenu* top = a->menu();
        if (!top) continue;
        top->installEventFilter(arrows);
        for (QMenu* sub : top->findChildren<QMenu*>()) sub->installEventFilter(arrows);
        // the button shows pressed while its menu is open from the keyboard
        connect(top, &QMenu::aboutToHide, this, [this, a] {
            if (auto* b = qobject_cast<QToolButton*>(bar_->widgetForAction(a))) b->setDown(false);
        });
    }
}

QList<QToolButton*> MenuKeys::shownButtons() const
{
    QList<QToolButton*> out;
    for (QAction* a : bar_->actions()) {
        if (!a->menu() || !a->isVisible()) continue;
        if (auto* b = qobject_cast<QToolButton*>(bar_->widgetForAction(a)); b && b->isVisible()) out << b;
    }
    return out;
}

bool MenuKeys::openMenu(int index)
{
    const QList<QToolButton*> buttons = shownButtons();
    if (buttons.isEmpty()) return false;
    const int n = int(buttons.size());
    QToolButton* b = buttons[((index % n) + n) % n];
    QMenu* menu = b->defaultAction() ? b->defaultAction()->menu() : nullptr;
    if (!menu) return false;
    b->setDown(true);
    menu->setActiveAction(nullptr);   // a menu opened before remembers its last command
    menu->popup(b->mapToGlobal(QPoint(0, b->height())));
    // Down puts the menu on its first command as the menu's own keys do (setActiveAction
    // would open a submenu standing first)
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
    open_ = menu;
    return true;
}

QMenu* MenuKeys::openMenuOfBar() const { return open_ && open_->isVisible() ? open_.data() : nullptr; }

int MenuKeys::barIndexOf(QMenu* menu) const
{
    QMenu* top = menu;
    while (QMenu* p = parentMenu(top)) top = p;
    const QList<QToolButton*> buttons = shownButtons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->defaultAction() && buttons[i]->defaultAction()->menu() == top) return i;
    return -1;
}

void MenuKeys::closeAll(QMenu* from)
{
    for (QMenu* m = from; m; m = parentMenu(m)) m->hide();
}

bool MenuKeys::menuKey(QMenu* menu, int key)
{
    // Right into a submenu, Left out of one: the menu's own keys
    if (key == Qt::Key_Right) {
        const QAction* a = menu->activeAction();
        if (a && a->menu() && a->isEnabled()) return false;
    } else if (parentMenu(menu)) {
        return false;
    }
    const int at = barIndexOf(menu);
    if (at < 0) return false;
    closeAll(menu);
    openMenu(key == Qt::Key_Right ? at + 1 : at - 1);
    return true;
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* e)
{
    // Alt let go with no other key or click since it went down opens the first menu. The
    // filter sees a key once for every widget it passes on its way up: each look is the same.
    // A key that a shortcut takes (Alt and a module button's letter) never comes as a key
    // press: its shortcut override ends Alt alone too.
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Alt) altAlone_ = false;
        break;
    case QEvent::Shortcut:
        altAlone_ = false;
        break;
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Alt) {
            if (!k->isAutoRepeat())
                altAlone_ = (k->modifiers() & ~Qt::AltModifier) == Qt::NoModifier && QApplication::activeWindow() == window_
                    && !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
        } else {
            altAlone_ = false;
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Alt && altAlone_) {
            altAlone_ = false;
            if (QApplication::activeWindow() == window_ && !QApplication::activePopupWidget()) openMenu(0);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        altAlone_ = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}

} // namespace nav
