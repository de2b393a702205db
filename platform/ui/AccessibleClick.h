// Widgets that are drawn as a picture or a label but act as a button or a link (the image
// buttons, the "[查看]" links of the home page) are offered to assistive technology as what
// they are: a button or a link with a press action, so that a screen reader, a switch
// device or a test driving the desktop's accessibility interface can press them.
//
// Such a class declares Q_CLASSINFO("AccessibleRole", "button") or ("AccessibleRole",
// "link") and a slot click() that does what a mouse click does (nothing while disabled),
// and calls InstallClickableAccessibility() once (its constructor may call it every time).
#pragma once

void InstallClickableAccessibility();

class QToolButton;

// A tool button that opens its menu as soon as it is pressed (the main menu's buttons, 列设置):
// the toolkit offers such a button to assistive technology with no action at all, so that a
// screen reader could not open its menu. This sets the button to open its menu at once and
// offers it as a menu button whose press (and "show menu") opens the menu.
void OpenMenuOnPress(QToolButton* button);
