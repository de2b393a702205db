/*
 * Puts one question to the operator in a modal dialog and hands the typed line back to the caller.
 * InputText builds the form, sets its texts and shows it; both buttons and the Enter key end in
 * closeWithResult, and a formClosed handler then copies the form's result into the local answer.
 * OKClick keeps the dialog open while the box is blank, so an empty return value means that no
 * text was confirmed.
 */
#include "InputText.h"

#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmInsert::TFrmInsert(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("TFrmInsert"));
    setCaption(QStringLiteral("信息输入"));
    // a question, not a visit: the caller logs what it does with the answer
    setLogVisits(false);
    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    Edit1 = kit::named(new QLineEdit, QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    Label1 = kit::addField(line, caption(), Edit1);
    root->addLayout(line);
    Label2 = kit::named(new QLabel, QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    root->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = kit::button(QStringLiteral("BtnOK"), QStringLiteral("确认"));
    BtnCancel = kit::button(QStringLiteral("BtnCancel"), QStringLiteral("取消"));
    BtnOK->setDefault(true);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    root->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmInsert::OKClick);
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        // Emptied before closing, because the answer is picked up as the form closes.
        result_.clear();
        closeWithResult(QDialog::Rejected);
    });
    // Enter in the box confirms, as the default button would
    Edit1->installEventFilter(this);
}

bool TFrmInsert::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad. Returning true consumes the
        // key press, so the default button does not confirm a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKClick();
            return true;
        }
    }
    return BaseForm::eventFilter(watched, event);
}

void TFrmInsert::OKClick()
{
    // Trimming serves the test alone: a box of blanks is refused, while " a " is returned with its
    // blanks.
    if (Edit1->text().trimmed().isEmpty()) {
        showHint(QStringLiteral("请输入内容后保存！"));
        Edit1->setFocus();
        return;
    }
    result_ = Edit1->text();
    closeWithResult(QDialog::Accepted);
}

QString InputText(const QString& Caption, const QString& Hint, const QString& Default)
{
    auto* f = new TFrmInsert;
    f->setCaption(Caption);
    f->Label1->setText(Caption);
    f->Edit1->setAccessibleName(Caption);
    f->Label2->setText(Hint);
    f->Edit1->setText(Default);
    f->Edit1->selectAll();
    QString answer;
    // The handler writes to a local by reference, so it must be connected before ShowFormModal,
    // which has to last until the form has closed.
    QObject::connect(f, &BaseForm::formClosed, f, [f, &answer] { answer = f->result(); });
    ShowFormModal(f);
    return answer;
}
