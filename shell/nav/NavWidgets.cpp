#include "nav/NavWidgets.h"

#include "ui/AccessibleClick.h"

#include <QKeyEvent>
#include <QMouseEvent>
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
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click();
}

void NavLabel::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        click();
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
