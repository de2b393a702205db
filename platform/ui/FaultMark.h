// How a box shows text it cannot read while that text stands: in red, with the reason as its
// tool tip; the box's own tool tip comes back once the text reads again. The date and money
// boxes keep one each and call show() after every change of their text.
#pragma once

#include <QString>

class QWidget;

class FaultMark {
public:
    // reason empty: the text reads
    void show(QWidget& box, const QString& reason);

private:
    QString ownToolTip_;
    bool marked_ = false;
};
