/*
 * Builds the parts of a field that has a picker and ties the pick to the box itself. The button
 * and the strip only lay the field out; the caller connects the button's click. onDoubleClick adds
 * an event filter, so the box needs no subclass to start the pick by mouse or key.
 */
#include "PickerField.h"

#include "FormKit.h"
#include "IdComboBox.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace kit {

namespace {

// A double click, or the picker key F4 (a combo keeps F4 for its own list), runs the pick.
class DoubleClickRuns : public QObject {
public:
    DoubleClickRuns(QObject* parent, std::function<void()> pick) : QObject(parent), pick_(std::move(pick)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            pick_();
            // Returning true ends the event here, so the box does not also select the word under
            // the pointer.
            return true;
        }
        if (e->type() == QEvent::KeyPress && !qobject_cast<QComboBox*>(o)) {
            const auto* k = static_cast<QKeyEvent*>(e);
            // F4 with a modifier, such as Alt+F4, passes on untouched.
            if (k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier) {
                pick_();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> pick_;
};

} // namespace

QToolButton* pickerButton(const QString& name, const QString& caption)
{
    auto* b = named(new QToolButton, name);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(caption);
    b->setToolTip(caption);
    // A click on the button leaves the keyboard in the box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget* withPicker(QWidget* box, QToolButton* picker)
{
    // Made without a parent, so the caller must place it; the layout makes box and picker its
    // children.
    auto* strip = new QWidget;
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(box, 1);
    h->addWidget(picker);
    return strip;
}

IdComboBox* typedCombo(const QString& name)
{
    auto* c = named(new IdComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

void onDoubleClick(QWidget* box, QObject* owner, std::function<void()> pick)
{
    box->installEventFilter(new DoubleClickRuns(owner, std::move(pick)));
}

} // namespace kit
