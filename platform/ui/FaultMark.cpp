/*
 * Turns a box red with a reason and back again, and returns early when the same state and reason
 * already stand.
 */
#include "FaultMark.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

void FaultMark::show(QWidget& box, const QString& reason)
{
    const bool fault = !reason.isEmpty();
    if (fault == marked_ && (!fault || box.toolTip() == reason)) return;
    // Runs only on entering the fault, so a second reason cannot replace the saved tip with the
    // first.
    if (!marked_) ownToolTip_ = box.toolTip();
    marked_ = fault;
    if (fault) {
        QPalette p;   // only the text's colour: the rest follows the form
        p.setColor(QPalette::Text, QColor(0xc0, 0x00, 0x00));
        box.setPalette(p);
    } else {
        box.setPalette(QPalette());
    }
    box.setToolTip(fault ? reason : ownToolTip_);
}
