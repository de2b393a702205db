#include "nav/NavWidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace nav {

NavLabel::NavLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
}

void NavLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint())) Q_EMIT clicked();
}

void NavLabel::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void NavLabel::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

HomePage::HomePage(QWidget* parent) : QWidget(parent) {}

void HomePage::setBackground(const QPixmap& p)
{
    background_ = p;
    update();
}

void HomePage::paintEvent(QPaintEvent*)
{
    if (background_.isNull()) return;
    QPainter p(this);
    p.drawPixmap(rect(), background_);
}

} // namespace nav
