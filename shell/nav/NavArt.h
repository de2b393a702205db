// The pictures of the main window's navigation. The program ships no artwork: every button
// picture is drawn here, a rounded plate in the colour of its module with a sign taken
// from its caption.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRect;
class TBtnImage;

namespace nav {

// The colour of a module home page (1 purchasing … 11 system); page 0 the reminders.
QColor PageColor(int page);
// The colour of a top-level menu (by its component name, "mnCaigou").
QColor MenuColor(const QString& topMenu);

// The sign drawn on a plate: one character of the caption that tells it apart from its
// neighbours ("采购入库" → "入", "入库审核" → "审").
QString PlateSign(const QString& caption);

// Gives the button its three pictures: a plate with the caption's sign (and the caption
// itself when withCaption), lighter under the mouse, grey when switched off. An empty sign
// takes PlateSign of the caption.
void PaintPlateButton(TBtnImage* button, const QString& caption, const QSize& size, const QColor& base,
                      bool withCaption, const QString& sign = QString());
// A small picture for a menu item.
QIcon MenuIcon(const QString& caption, const QColor& base);
// The background of the home pages, painted for a page of the given size where it needs
// painting; and the picture at the right end of the top bar.
void PaintHomeBackground(QPainter& p, const QSize& size, const QRect& dirty);
QPixmap TopBarPicture(const QSize& size);
// The decorative sign of a reminder box.
QPixmap ReminderBoxPicture(const QString& caption, const QColor& base);

} // namespace nav
