/*
 * A form that adds or changes one SMS. setRecord stores the mode and number before the form is
 * shown; formShow then loads the row and enters the add or edit state through the handlers the
 * buttons use. number_ decides what a save does: 0 stands for a new message, a positive number for
 * an existing one. setEditing switches the fields and buttons between viewing and editing.
 */
#include "DuanXinEdit.h"

#include "Guarded.h"
#include "SmsQueue.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace service;

TDuanXinEdit::TDuanXinEdit(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("DuanXinEdit"));
    setCaption(QStringLiteral("短信--编辑"));
    setHintCaption(QStringLiteral("提示信息"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Edthaoma = kit::named(new QLineEdit, QStringLiteral("Edthaoma"));
    Memo1 = kit::named(new MemoEdit, QStringLiteral("Memo1"));
    // Edit1 goes into no layout that would give it a parent, so it gets the form as its owner
    // here.
    Edit1 = kit::named(new QLineEdit(this), QStringLiteral("Edit1"));
    Edit1->hide();
    kit::addField(g, 0, 0, QStringLiteral("手机号码"), Edthaoma);
    kit::addField(g, 1, 0, QStringLiteral("短信内容"), Memo1);
    v->addLayout(g, 1);
    auto* b = new QHBoxLayout;
    BtnAdd = kit::button(QStringLiteral("BtnAdd"), QStringLiteral("新增"), this);
    BtnEdit = kit::button(QStringLiteral("BtnEdit"), QStringLiteral("修改"), this);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"), this);
    BtnCancel = kit::button(QStringLiteral("BtnCancel"), QStringLiteral("取消"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    for (QPushButton* p : {BtnAdd, BtnEdit, BtnSave, BtnCancel, BtnClose}) b->addWidget(p);
    v->addLayout(b);
    connect(BtnAdd, &QPushButton::clicked, this, &TDuanXinEdit::AddClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TDuanXinEdit::EditClick);
    connect(BtnSave, &QPushButton::clicked, this, &TDuanXinEdit::SaveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TDuanXinEdit::CancelClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    // Enter in the number moves to the text
    connect(Edthaoma, &QLineEdit::returnPressed, Memo1, qOverload<>(&QWidget::setFocus));
    setEditing(false);
    resize(460, 300);
}

// A mode other than 1 counts as adding, and the number is then dropped: setRecord(0, 57) leaves
// number_ at 0.
void TDuanXinEdit::setRecord(int Mode, int Number)
{
    mode_ = Mode == 1 ? 1 : 0;
    number_ = mode_ == 1 ? Number : 0;
}

void TDuanXinEdit::setEditing(bool on)
{
    editing_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{Edthaoma, Memo1}) w->setEnabled(on);
    Edthaoma->setReadOnly(!on);
    Memo1->setReadOnly(!on);
    BtnAdd->setEnabled(!on);
    // Depends on number_, so number_ has to be up to date before setEditing is called.
    BtnEdit->setEnabled(!on && number_ > 0);
    BtnSave->setEnabled(on);
    BtnCancel->setEnabled(on);
}

void TDuanXinEdit::loadRecord()
{
    Edit1->clear();
    Edthaoma->clear();
    Memo1->clear();
    if (number_ <= 0) return;
    SqlResult r = Connection::main().run(QStringLiteral("select bh, haoma, nr from dx where bh = :b"), {{QStringLiteral(":b"), number_}});
    if (!r.next()) return;
    Edit1->setText(r.value(0).toString());
    Edthaoma->setText(r.value(1).toString().trimmed());
    Memo1->setPlainText(r.value(2).toString());
}

void TDuanXinEdit::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] { loadRecord(); });
    // With mode 1 but no positive number, EditClick returns at once and the form stays in its
    // viewing state.
    if (mode_ == 1) EditClick();
    else AddClick();
}

void TDuanXinEdit::AddClick()
{
    number_ = 0;
    Edit1->clear();
    Edthaoma->clear();
    Memo1->clear();
    setCaption(QStringLiteral("短信--新增"));
    setEditing(true);
    Edthaoma->setFocus();
}

void TDuanXinEdit::EditClick()
{
    if (number_ <= 0) return;
    setCaption(QStringLiteral("短信--修改"));
    setEditing(true);
    Edthaoma->setFocus();
}

bool TDuanXinEdit::SaveClick()
{
    if (!editing_) return false;
    const auto saved = guardedStep(this, QStringLiteral("BtnSaveClick"), QStringLiteral("保存失败,请重新操作!"), [&] {
        Result<int> r = saveManualSms(Workstation::program(), number_, Edthaoma->text(), Memo1->toPlainText(), caption());
        if (!r) showStep(r.refusal());
        return r;
    });
    // The outer layer is empty when the step itself failed; the inner one holds a refusal that
    // showStep has already shown. Either way editing stays on, and the typed text is kept for
    // another try.
    if (!saved || !*saved) return false;
    number_ = **saved;
    Edit1->setText(QString::number(number_));
    setEditing(false);
    ShowMessage(smstext::Saved, QStringLiteral("提示!"));
    close();
    return true;
}

void TDuanXinEdit::CancelClick()
{
    setEditing(false);
    // For a new message number_ is 0, so the reload just empties the fields; for an existing one
    // it brings back the stored text.
    guarded(this, QStringLiteral("BtnCancelClick"), [&] { loadRecord(); });
}

void EditSmsRecord(int Mode, int Number, QWidget* parent)
{
    auto* f = new TDuanXinEdit;
    f->setRecord(Mode, Number);
    ShowFormModal(f, parent);
}
