// Small helpers that forms are built with in code: named widgets, labelled fields whose
// label is the field's buddy (so a screen reader announces the caption), button bars.
#pragma once

#include <QString>
#include <QStringList>

class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kit {

// Names a widget (objectName) and returns it, for one-line construction.
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// Adds "caption" + field as a row; the label becomes the field's buddy and its
// accessible name the caption. Returns the label.
QLabel* addField(QFormLayout* form, const QString& caption, QWidget* field);
// The same in a grid cell pair (label at column col, field at col + 1).
QLabel* addField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* field, int fieldSpan = 1);
// A labelled field in a horizontal strip (search panels).
QLabel* addField(QBoxLayout* box, const QString& caption, QWidget* field);

QPushButton* button(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

// The caption a sentence names a field by: the text of the label whose buddy it is, without
// blanks and the colon ("单 价：" is "单价"), else its accessible name so written; empty when
// it has neither.
QString captionOf(const QWidget* field);

// The widgets below root in the order Tab walks them, then any the focus chain does not
// reach (hidden or not focusable), in the order they were made.
QList<QWidget*> inTabOrder(const QWidget* root);

// Every input widget below root without a caption for assistive technology
// (no buddy label, no accessible name): their object names. Used by the tests.
QStringList unlabelledInputs(QWidget* root);

// A typed box shows its text as `shown` makes it (the characters an input method in
// full-width mode gives, as the characters they stand for), the caret where it was.
void showTypedAs(QLineEdit& box, QString (*shown)(const QString&));

} // namespace kit
