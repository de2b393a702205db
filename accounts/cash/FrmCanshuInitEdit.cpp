/*
 * Edits one cash or bank account on top of the shared record editor. EditCashBankAccount sets mode
 * and key first and then runs the dialog modally. validate checks the entries against the
 * database, writeRecord posts them, and failureAsRefusal turns a collision found only at posting
 * into a refusal that names the field. The kind given to the constructor words the captions and is
 * stored with a new account.
 */
#include "FrmCanshuInitEdit.h"

#include "cash/CashBankAccounts.h"
#include "Common.h"
#include "Guarded.h"
#include "cash/MoneyTexts.h"
#include "db/DataSet.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace accounts;

TFrmCanshuInitEdit::TFrmCanshuInitEdit(int Kind, int TypeID, QWidget* parent)
    : TRecordEditorBase(parent), kind_(Kind), typeId_(TypeID), word_(AccountKindWord(Kind))
{
    setObjectName(QStringLiteral("FrmCanshuInitEdit"));
    setCaption(word_ + QStringLiteral("修改"));
    setNewCaption(word_ + QStringLiteral("添加"));
    setLogName(word_ + QStringLiteral("基础信息"));
    setHintCaption(QStringLiteral("提示"));
    setSaveMessages(moneytext::AccountSaved, moneytext::AccountSaveFailed);
    setTable(QStringLiteral("CanshuInit"), QStringLiteral("KemuID"));

    QGridLayout* g = fieldsLayout();
    // The box and its table column carry the same name, and the refusals in failureAsRefusal use
    // that name to point at the field.
    KemuCode = Fields->add(g, 0, 0, QStringLiteral("编号"), kit::named(new QLineEdit, QStringLiteral("KemuCode")), QStringLiteral("KemuCode"));
    KemuName = Fields->add(g, 1, 0, QStringLiteral("名称"), kit::named(new QLineEdit, QStringLiteral("KemuName")), QStringLiteral("KemuName"));
    InitMoney = Fields->add(g, 2, 0, QStringLiteral("期初余额"), kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("InitMoney")),
                            QStringLiteral("InitMoney"));
    Notes = Fields->add(g, 3, 0, QStringLiteral("说明"), kit::named(new MemoEdit, QStringLiteral("Notes")), QStringLiteral("Notes"));
    Notes->setMaximumHeight(80);

    BtnSaveClose = addSaveButton(QStringLiteral("BtnSaveClose"), QStringLiteral("保存|关闭"), AfterSave::Close);
    BtnSaveNew = addSaveButton(QStringLiteral("BtnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    BtnClose = addCancelButton(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    resize(420, 280);
}

void TFrmCanshuInitEdit::formShow()
{
    // without the right to change base data the caption says so instead of "修改"
    setCaption(lacksRight() ? word_ : word_ + QStringLiteral("修改"));
    TRecordEditorBase::formShow();
}

void TFrmCanshuInitEdit::newRecord() { KemuCode->setFocus(); }

StepResult TFrmCanshuInitEdit::validate()
{
    // A new account is checked with id 0, an existing one with its own key, which tells the check
    // which record is being edited. If the check itself breaks off with an error, value_or
    // supplies a refusal without a text, so the save still stops.
    return guardedStep(this, QStringLiteral("validate"), moneytext::AccountSaveFailed, [&] {
               return CheckAccount(Connection::main(), kind_, KemuCode->text(), KemuName->text(),
                                   mode() == EditMode::New ? 0 : recordKey().toInt(), InitMoney->value());
           })
        .value_or(StepResult::refuse(QString()));
}

void TFrmCanshuInitEdit::writeRecord()
{
    // Category and kind are written only for a new account, so editing leaves the stored ones
    // alone. A category id of 0 or less goes in as an empty QVariant and not as the number 0.
    if (mode() == EditMode::New) {
        Record->setValue(QStringLiteral("TypeID"), typeId_ > 0 ? QVariant(typeId_) : QVariant());
        Record->setValue(QStringLiteral("KemuFlag"), kind_);
    }
    Record->post();
}

StepResult TFrmCanshuInitEdit::failureAsRefusal(const DbError& error) const
{
    // another workstation saved the same code or name meanwhile
    if (!error.isUniqueViolation()) return StepResult::done();
    // The constraint's name in the error message tells the two cases apart, and any other unique
    // violation counts as a taken code. If the constraint were renamed in the database, a
    // duplicate name would be reported as a duplicate code.
    if (error.message().contains(QStringLiteral("canshuinit_name"), Qt::CaseInsensitive))
        return StepResult::refuse(moneytext::AccountNameTaken, QStringLiteral("KemuName"));
    return StepResult::refuse(moneytext::AccountCodeTaken, QStringLiteral("KemuCode"));
}

// A KemuID above 0 edits that account; 0 or less starts a new one, for which TypeID matters.
// NavigationDataSet may be null and is used only when editing. The answer is true only when the
// dialog was accepted.
bool EditCashBankAccount(int Kind, int TypeID, int KemuID, DataSet* NavigationDataSet, QWidget* parent)
{
    auto* f = new TFrmCanshuInitEdit(Kind, TypeID);
    if (KemuID > 0) {
        f->setMode(EditMode::Modify);
        f->setRecordKey(KemuID);
        if (NavigationDataSet) f->setBrowseList(NavigationDataSet, QStringLiteral("KemuID"));
    } else {
        f->setMode(EditMode::New);
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
