/*
 * Asks the operator for one line of text in a small modal dialog. InputText builds the dialog,
 * fills it through setTexts, runs it and hands back the text. The OK handler accepts input that is
 * not blank and stores it in result_, which InputText reads after acceptance.
 */
#include "FrmInsert.h"

#include "InputText.h"
#include "lists/FormStyle.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// With no parent given, as in InputText, the currently active window becomes the owner.
TFrmInsert::TFrmInsert(QWidget* parent) : QDialog(parent ? parent : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("FrmInsert"));
    setWindowTitle(QStringLiteral("信息输入"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Edit1 = kit::named(new QLineEdit, QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    LabCaption = kit::addField(g, 0, 0, QString(), Edit1);
    LabCaption->setObjectName(QStringLiteral("LabCaption"));
    LabHint = kit::named(new QLabel, QStringLiteral("LabHint"));
    g->addWidget(LabHint, 1, 1);
    v->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOk = kit::button(QStringLiteral("BtnOk"), QStringLiteral("确认"));
    BtnCancel = kit::button(QStringLiteral("BtnCancel"), QStringLiteral("取消"));
    BtnOk->setDefault(true);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    v->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, &TFrmInsert::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    StyleForm(this);
}

void TFrmInsert::setTexts(const QString& caption, const QString& hint, const QString& text)
{
    setWindowTitle(caption);
    LabCaption->setText(caption);
    Edit1->setAccessibleName(caption);
    LabHint->setText(hint);
    Edit1->setText(text);
    // Selecting the preset text lets the first keystroke replace it.
    Edit1->selectAll();
}

void TFrmInsert::BtnOkClick()
{
    // Trimming serves the test alone: three spaces are refused, while " a " passes and is returned
    // with its spaces.
    if (Edit1->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("请输入内容后保存！"), QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, this);
        Edit1->setFocus();
        return;
    }
    // Stored before accept(), so result() is filled once the modal call ends.
    result_ = Edit1->text();
    accept();
}

// Returns a null string on cancel; accepted text has at least one non-blank character, so callers
// can tell the two apart by emptiness.
QString InputText(const QString& Caption, const QString& Hint, const QString& Default)
{
    TFrmInsert dlg;
    dlg.setTexts(Caption, Hint, Default);
    if (execModal(&dlg) != QDialog::Accepted) return QString();
    return dlg.result();
}
