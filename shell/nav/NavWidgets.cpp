/*
 * Turns a left-button release, Space, Return or Enter into one click() call, which emits clicked()
 * only while the label is enabled; the page widget passes its exposed rectangle to the shared
 * background painter.
 */
#include "nav/NavWidgets.h"

#include "nav/NavArt.h"
#include "ui/AccessibleClick.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace nav {

NavLabel::NavLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
    InstallClickableAccessibility();
}

void NavLabel::click()
{
    if (isEnabled()) Q_EMIT clicked();
}

void NavLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // Releasing outside the label cancels the click: on one 60 pixels wide, x = 59 still counts
    // and x = 60 does not.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click();
}

void NavLabel::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        // Returning here leaves the event accepted, so the parent never sees the key.
        return;
    }
    QLabel::keyPressEvent(e);
}

void NavLabel::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Qt no longer erases the background first, so paintEvent must cover every exposed pixel.
HomePage::HomePage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void HomePage::paintEvent(QPaintEvent* e)
{
    // every page shows the same background, painted where it is exposed: a resize of the
    // window paints nothing twice
    QPainter p(this);
    PaintHomeBackground(p, size(), e->rect());
}

} // namespace nav
