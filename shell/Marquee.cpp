/*
 * Scrolls a line of text leftwards: a timer advances offset_ and repaints, and setText restarts
 * the run from beyond the right edge.
 */
#include "Marquee.h"

#include <QPainter>

Marquee::Marquee(QWidget* parent) : QWidget(parent)
{
    timer_.setInterval(60);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const int w = fontMetrics().horizontalAdvance(text_);
        // In a pane 300 wide, a text of 120 runs from -300 to 122 and then starts over.
        offset_ = offset_ > w ? -width() : offset_ + 2;
        update();
    });
}

void Marquee::setText(const QString& text)
{
    text_ = text;
    setAccessibleName(text);
    offset_ = -width();
    if (text_.isEmpty()) timer_.stop(); else timer_.start();
    update();
}

void Marquee::paintEvent(QPaintEvent*)
{
    if (text_.isEmpty()) return;
    QPainter p(this);
    p.drawText(rect().adjusted(-offset_, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text_);
}
