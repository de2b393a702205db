// The main menu from the keyboard. The menu bar the operator sees is a tool bar of buttons
// that open the menus (ToolBar2), so the keys a menu bar answers are given here: F10, or Alt
// pressed and let go alone, opens the first menu of the bar with its first command active;
// Left and Right go along the bar (from a submenu's command too, as on any menu bar), Up
// and Down through the menu, Right into a submenu and Left back out of it, Enter runs the
// command and Esc closes the menu. The keys work wherever the focus is in the main window,
// a form in a tab included; a dialog in front of it keeps its own keys.
#pragma once

#include <QObject>
#include <QPointer>

class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace nav {

class MenuKeys : public QObject {
    Q_OBJECT
public:
    // bar: the tool bar whose buttons open the menus, each through its action's menu.
    MenuKeys(QMainWindow* window, QToolBar* bar);
    ~MenuKeys() override;

    // Opens the menu of the bar's shown button at index (counted among the shown ones, and
    // round at either end), its first command active. False when the bar shows no menu.
    bool openMenu(int index);
    // The menu of the bar that is open, or null.
    QMenu* openMenuOfBar() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QToolButton*> shownButtons() const;
    // The menu of the bar a menu or submenu belongs to, and its index among the shown ones.
    int barIndexOf(QMenu* menu) const;
    void watchMenus();
    void closeAll(QMenu* from);
    bool menuKey(QMenu* menu, int key);

    QMainWindow* window_;
    QToolBar* bar_;
    QPointer<QMenu> open_;
    bool altAlone_ = false;
};

} // namespace nav
