#include "PickerField.h"

#include "FormKit.h"
#include "IdComboBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace kit {

namespace {

class DoubleClickRuns : public QObject {
public:
    DoubleClickRuns(QObject* parent, std::function<void()> pick) : QObject(parent), pick_(std::move(pick)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            pick_();
            return true;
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
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget* withPicker(QWidget* box, QToolButton* picker)
{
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
