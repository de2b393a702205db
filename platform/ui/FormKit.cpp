/*
 * Ties captions to fields and reads those ties back. The addField() functions share makeLabel(),
 * which sets the buddy link that captionOf() and unlabelledInputs() later search for; the
 * accessible name serves where no label is found. The other helpers list widgets in tab order,
 * make named buttons and rewrite a box's text in place.
 */
#include "FormKit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>

namespace kit {

namespace {
QString plainCaption(QString c)
{
    c.remove(QLatin1Char('&'));
    c = c.trimmed();   // "部门属性: ": the colon before the blank goes too
    while (c.endsWith(QLatin1Char(':')) || c.endsWith(QChar(0xFF1A))) c.chop(1);
    // Trimmed again for a blank that stood before the colon: "单价 :" loses its colon, then the
    // blank.
    return c.trimmed();
}

QLabel* makeLabel(const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    if (field->accessibleName().isEmpty()) field->setAccessibleName(plainCaption(caption));
    // The field's names are read once, here, so name it before addField(); a name given later does
    // not reach the label.
    if (!field->objectName().isEmpty()) label->setObjectName(QStringLiteral("lbl_") + field->objectName());
    return label;
}
} // namespace

QLabel* addField(QFormLayout* form, const QString& caption, QWidget* field)
{
    QLabel* label = makeLabel(caption, field);
    form->addRow(label, field);
    return label;
}

QLabel* addField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* field, int fieldSpan)
{
    QLabel* label = makeLabel(caption, field);
    grid->addWidget(label, row, col, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(field, row, col + 1, 1, fieldSpan);
    return label;
}

QLabel* addField(QBoxLayout* box, const QString& caption, QWidget* field)
{
    QLabel* label = makeLabel(caption, field);
    box->addWidget(label);
    box->addWidget(field);
    return label;
}

QString captionOf(const QWidget* field)
{
    const auto sentenceCaption = [](QString c) {
        c = plainCaption(c);
        QString out;
        for (const QChar ch : std::as_const(c))
            if (!ch.isSpace()) out += ch;
        return out;
    };
    if (const QWidget* w = field ? field->window() : nullptr) {
        // The search covers the whole window, since the label need not share the field's parent. A
        // buddy label with a blank caption is passed over for the next one.
        for (const QLabel* l : w->findChildren<QLabel*>()) {
            if (l->buddy() != field) continue;
            const QString c = sentenceCaption(l->text());
            if (!c.isEmpty()) return c;
        }
    }
    return field ? sentenceCaption(field->accessibleName()) : QString();
}

QList<QWidget*> inTabOrder(const QWidget* root)
{
    QList<QWidget*> out;
    QSet<const QWidget*> seen;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    QWidget* w = const_cast<QWidget*>(root)->nextInFocusChain();
    // The focus chain also runs through widgets outside root, which are skipped. The guard ends
    // the walk after at most all.size() + 1 steps, and what it has not reached by then is appended
    // below.
    for (int guard = 0; w && w != root && guard <= all.size(); ++guard, w = w->nextInFocusChain())
        if (root->isAncestorOf(w) && !seen.contains(w)) {
            seen.insert(w);
            out << w;
        }
    for (QWidget* c : all)
        if (!seen.contains(c)) out << c;
    return out;
}

QPushButton* button(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

QStringList unlabelledInputs(QWidget* root)
{
    QSet<QWidget*> labelled;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->buddy()) labelled.insert(l->buddy());
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        if (!input) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                // Buttons are listed too when they have no text, accessible name or tool tip; one
                // of the three is enough.
                if (b->text().trimmed().isEmpty() && b->accessibleName().isEmpty() && b->toolTip().isEmpty()
                    && !b->objectName().startsWith(QLatin1String("qt_")))
                    out << b->objectName();
            }
            continue;
        }
        // a combo's own line edit is covered by the combo
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // A widget without an object name adds an empty entry, so the list is still not empty when
        // something lacks a caption.
        if (!labelled.contains(w) && w->accessibleName().isEmpty()) out << w->objectName();
    }
    return out;
}

void showTypedAs(QLineEdit& box, QString (*shown)(const QString&))
{
    const QString t = box.text();
    const QString now = shown(t);
    // setText() emits textChanged, so a caller connected to that signal comes back here, and equal
    // text ends the round. This needs a shown that leaves its own result unchanged.
    if (now == t) return;
    // setText() moves the caret to the end, so its position is kept and set again; it marks the
    // same place as long as shown replaces character for character.
    const int caret = box.cursorPosition();
    box.setText(now);
    box.setCursorPosition(caret);
}

} // namespace kit
