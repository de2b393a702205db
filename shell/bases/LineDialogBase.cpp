/*
 * Builds a field area over three buttons and brings both save buttons, their shortcuts and Enter
 * in the last field down to saveLine(). That runs the checks, stores the line in the list and
 * closes with a result that tells the caller which save was asked for. The caller must call
 * setLines() before the dialog is shown: the mode it fixes decides the caption, whether formShow()
 * loads or empties the fields, and whether storeLine() edits or appends.
 */
#include "LineDialogBase.h"

#include "db/DataSet.h"
#include "ui/CommandKeys.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLineDialogBase::TLineDialogBase(QWidget* parent) : BaseForm(parent)
{
    auto* root = new QVBoxLayout(this);
    Body = new QWidget(this);
    Body->setObjectName(QStringLiteral("Body"));
    grid_ = new QGridLayout(Body);
    root->addWidget(Body, 1);
    Fields = new FieldBinder(this);

    buttons_ = new QHBoxLayout;
    buttons_->addStretch();
    BtnSaveNew = kit::button(QStringLiteral("RzBitBtn2"), QStringLiteral("保存|新添"), this);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存|关闭"), this);
    BtnCancel = kit::button(QStringLiteral("BtnCancel"), QStringLiteral("关闭"), this);
    buttons_->addWidget(BtnSaveNew);
    buttons_->addWidget(BtnSave);
    buttons_->addWidget(BtnCancel);
    root->addLayout(buttons_);
    connect(BtnSaveNew, &QPushButton::clicked, this, [this] { saveLine(SavedAndNew); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { saveLine(SavedAndClose); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { closeWithResult(Closed); });
    keys::bind(BtnSaveNew, keys::of(keys::Command::SaveAndNew), this);
    keys::bind(BtnSave, keys::of(keys::Command::SaveAndClose), this);
    keys::showKey(BtnCancel, QStringLiteral("Esc"));
}

TLineDialogBase::~TLineDialogBase() = default;

void TLineDialogBase::setLines(DataSet* lines, bool changeCurrent)
{
    lines_ = lines;
    // A change needs a current line to work on. With an empty list, setLines(lines, true) leaves
    // change_ false, so the dialog shows "添加" and the save appends a first line.
    change_ = changeCurrent && lines && !lines->isEmpty();
    Fields->setDataSet(lines);
}

void TLineDialogBase::formShow()
{
    setCaption(caption() + (change_ ? QStringLiteral("修改") : QStringLiteral("添加")));
    if (change_) {
        Fields->load();
        lineLoaded();
    } else {
        Fields->clear();
        newLine();
    }
    // Runs after the hooks, so that defaults set by newLine() or lineLoaded() do not count as
    // entries of the operator.
    Fields->markClean();
}

void TLineDialogBase::arrangeFocus()
{
    // the fields first, then the buttons (made before the dialog added its fields)
    QList<QWidget*> order = tabStopsIn(Body);
    if (order.isEmpty()) return;
    order << BtnSaveNew << BtnSave << BtnCancel;
    chainFocus(order);
}

void TLineDialogBase::keyPressEvent(QKeyEvent* e)
{
    // Enter in the last field saves the line: a line goes in without reaching for the mouse
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The keypad's Enter carries KeypadModifier, which the mask above drops. With Ctrl, Shift or
    // Alt held, enter is false and the key goes on to the base class.
    QWidget* f = QApplication::focusWidget();
    if (enter && f && Body->isAncestorOf(f)) {
        QWidget* next = nextTabStop(f);
        // The last field is the one whose next tab stop lies outside Body; arrangeFocus() makes
        // that stop a button by chaining the buttons after the fields.
        if (next && !Body->isAncestorOf(next)) {
            e->accept();
            // Goes through the button, so a disabled or hidden BtnSave also blocks Enter. The key
            // is used up either way.
            if (BtnSave->isEnabled() && BtnSave->isVisible()) BtnSave->click();
            return;
        }
    }
    BaseForm::keyPressEvent(e);
}

bool TLineDialogBase::saveLine(LineResult result)
{
    // The tests run from left to right and stop at the first failure, so validate() can count on a
    // list and on entries that were taken. Nothing has touched the list yet.
    if (!lines_ || !entriesTaken() || !validate()) return false;
    if (!showStep(storeLine())) return false;
    closeWithResult(result);
    return true;
}

StepResult TLineDialogBase::storeLine()
{
    // edit() or append() must come first, because the fields and writeLine() write into the row it
    // opens; post() then ends that state, so every column has to be written before it.
    if (change_) lines_->edit();
    else lines_->append();
    Fields->store();
    writeLine(*lines_);
    lines_->post();   // an in-memory list: the caller's totals follow from its own events
    return StepResult::done();
}

namespace {
void focusBox(QWidget* w)
{
    w->setFocus();
    // Selects the refused text so that typing replaces it. A combo box is no QLineEdit and only
    // gets the focus.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}
} // namespace

bool TLineDialogBase::checkFilled(QLineEdit* box, const QString& message)
{
    if (!box->text().trimmed().isEmpty()) return true;
    showHint(message);
    focusBox(box);
    return false;
}

bool TLineDialogBase::checkItem(QComboBox* box, const QString& message)
{
    // The test for empty text refuses a combo standing on a blank item, which findText() would
    // find.
    if (box->findText(box->currentText(), Qt::MatchExactly) >= 0 && !box->currentText().isEmpty()) return true;
    showHint(message);
    focusBox(box);
    return false;
}

bool TLineDialogBase::checkQuantity(MoneyEdit* box, const QString& invalid, const QString& zero)
{
    const auto q = box->value();
    // An entry the box cannot read gives no value, so this comes before q is dereferenced. Of the
    // values read, only zero is refused below.
    if (!q) {
        showHint(box->refusal(invalid));
        focusBox(box);
        return false;
    }
    if (q->isZero()) {
        showHint(zero);
        focusBox(box);
        return false;
    }
    return true;
}

bool TLineDialogBase::checkPrice(MoneyEdit* box, const QString& invalid, const QString& zeroQuestion)
{
    const auto p = box->value();
    if (!p) {
        showHint(box->refusal(invalid));
        focusBox(box);
        return false;
    }
    // A zero price is a matter for the operator: the question appears only for zero, and a yes
    // lets the line pass.
    if (p->isZero() && !askQuestion(zeroQuestion)) {
        focusBox(box);
        return false;
    }
    return true;
}
