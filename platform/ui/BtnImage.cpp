/*
 * Draws and drives a label that behaves like a push button by swapping between stored pixmaps.
 * Mouse release and the keyboard both end in click(), the single place that emits clicked().
 * Hover, enabling and the default artwork all go through showPicture(), which keeps shown_ in step
 * with the pixmap on display. Setting a picture merely stores it, so something must call
 * showPicture() afterwards.
 */
#include "BtnImage.h"

#include "AccessibleClick.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TBtnImage::TBtnImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    InstallClickableAccessibility();
}

void TBtnImage::click()
{
    if (isEnabled()) Q_EMIT clicked();
}

void TBtnImage::showPicture(int which)
{
    shown_ = which;
    const QPixmap& p = which == 1 ? enter_ : which == 2 ? leave_ : which == 3 ? disabled_ : QPixmap();
    // A state without a pixmap blanks the label and reports 0, so shown_ never claims a picture
    // that is not there.
    if (p.isNull()) {
        clear();
        shown_ = 0;
    } else {
        setPixmap(p);
    }
}

void TBtnImage::SetPEnable(bool value)
{
    // Enabling shows the leave picture even with the mouse already over the button; the enter
    // picture waits for the next enter event.
    showPicture(value ? 2 : 3);
    enabled_ = value;
    setEnabled(value);
}

void TBtnImage::enterEvent(QEnterEvent* e)
{
    QLabel::enterEvent(e);
    Q_EMIT mouseEntered();
    // The signal goes out regardless, but the swap needs XActive, which is off by default.
    if (active_ && isEnabled()) showPicture(1);
}

void TBtnImage::leaveEvent(QEvent* e)
{
    QLabel::leaveEvent(e);
    Q_EMIT mouseLeft();
    if (active_ && isEnabled()) showPicture(2);
}

void TBtnImage::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // Releasing outside the button after pressing on it cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click();
}

void TBtnImage::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        return;
    }
    QLabel::keyPressEvent(e);
}

void TBtnImage::paintDefaultPictures(const QString& caption, const QSize& size, const QColor& base)
{
    auto paint = [&](const QColor& fill, const QColor& text) {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The one-pixel inset keeps the outline inside the pixmap: a width of 100 gives a plate
        // from 1 to 99.
        path.addRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 6, 6);
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, fill.lighter(125));
        g.setColorAt(1, fill);
        p.fillPath(path, g);
        p.setPen(fill.darker(140));
        p.drawPath(path);
        p.setPen(text);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, caption);
        return pm;
    };
    setXLeavePicture(paint(base, Qt::white));
    setXEnterPicture(paint(base.lighter(120), QColor(255, 255, 200)));
    setXDisablePicture(paint(QColor(170, 170, 170), QColor(230, 230, 230)));
    setAccessibleName(caption);
    setToolTip(caption);
    setFixedSize(size);
    // The setters above do not repaint, so the picture for the current state is put up here.
    showPicture(enabled_ ? 2 : 3);
}
