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
