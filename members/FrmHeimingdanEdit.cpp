/*
 * Edits one blacklist entry on top of the shared record editor, which reads and writes the bound
 * boxes. setEntry() picks a new or an existing record before the form is shown; the overrides then
 * supply the publication date, the entry checks, the registering operator and the wording for a
 * duplicate. publishDate_ carries the date from one new entry to the next.
 */
#include "FrmHeimingdanEdit.h"
#include "core/SiteClock.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "db/DbError.h"
#include "names/Rights.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace members;

TFrmHeimingdanEdit::TFrmHeimingdanEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmHeimingdanEdit"));
    setCaption(QStringLiteral("黑名单基础信息"));
    setNewCaption(QStringLiteral("黑名单基础信息添加"));
    setLogName(QStringLiteral("黑名单信息"));
    setTable(QStringLiteral("CustomInfo_Hmd"), QStringLiteral("CustomID"));
    setModifyRight(Right::BlacklistEdit);
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));

    QGridLayout* g = fieldsLayout();
    CustomName = Fields->add(g, 0, 0, QStringLiteral("姓名单位"), kit::named(new QLineEdit, QStringLiteral("CustomName")),
                             QStringLiteral("CustomName"));
    ZhengjianCode = Fields->add(g, 1, 0, QStringLiteral("证件号码"), kit::named(new QLineEdit, QStringLiteral("ZhengjianCode")),
                                QStringLiteral("ZhengjianCode"));
    FabuMan = Fields->add(g, 2, 0, QStringLiteral("发布机构"), kit::named(new QLineEdit, QStringLiteral("FabuMan")), QStringLiteral("FabuMan"));
    FabuDate = Fields->add(g, 3, 0, QStringLiteral("发布日期"), kit::named(new DateEdit, QStringLiteral("FabuDate")), QStringLiteral("FabuDate"));
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setFixedHeight(80);
    Fields->add(g, 4, 0, QStringLiteral("黑名事由"), Notes, QStringLiteral("Notes"));
    BtnSaveClose = addSaveButton(QStringLiteral("BtnSaveClose"), QStringLiteral("保存|关闭"), AfterSave::Close);
    BtnSaveNew = addSaveButton(QStringLiteral("BtnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    BtnClose = addCloseButton(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    resize(460, 320);
}

void TFrmHeimingdanEdit::setEntry(int CustomID)
{
    // An id of 0 or below starts a new entry and sets no key; input() then reports the id as 0.
    if (CustomID <= 0) {
        setMode(EditMode::New);
        return;
    }
    setMode(EditMode::Modify);
    setRecordKey(CustomID);
}

void TFrmHeimingdanEdit::formShow()
{
    // Set before the base class shows the form, so that newRecord() has a date to fall back on.
    publishDate_ = GetServerDateTime().date();
    if (mode() == EditMode::Modify && !lacksRight()) setCaption(QStringLiteral("黑名单基础信息修改"));
    TRecordEditorBase::formShow();
}

void TFrmHeimingdanEdit::newRecord()
{
    // a further entry keeps the date the last one had
    if (FabuDate->isEmpty()) FabuDate->setDate(publishDate_.isValid() ? publishDate_ : site::today());
    publishDate_ = FabuDate->date();
    CustomName->setFocus();
}

BlacklistInput TFrmHeimingdanEdit::input() const
{
    // Only id, name and number go into the checks; the other boxes reach the table through their
    // bindings.
    return {mode() == EditMode::New ? 0 : recordKey().toInt(), CustomName->text(), ZhengjianCode->text()};
}

StepResult TFrmHeimingdanEdit::validate()
{
    // Remembered before the check, while the box still holds the date of the entry being saved.
    publishDate_ = FabuDate->date();
    return guardedStep(this, QStringLiteral("validate"), QStringLiteral("保存失败,请重新操作!"),
                       [&] { return checkBlacklistEntry(input()); })
        .value_or(StepResult::refuse(QString()));
}

StepResult TFrmHeimingdanEdit::beforeWrite() { return lockBlacklistSave(Workstation::program(), input()); }

void TFrmHeimingdanEdit::writeRecord()
{
    // Set before the base class writes, and only for a new record, so a later change keeps the
    // operator who first registered the entry.
    if (mode() == EditMode::New) Record->setValue(QStringLiteral("InputMan"), Workstation::program().operatorId);
    TRecordEditorBase::writeRecord();
}

StepResult TFrmHeimingdanEdit::failureAsRefusal(const DbError& error) const
{
    // The table's unique constraint also catches a duplicate saved elsewhere after validate() has
    // passed. Other errors return done(), meaning they are not turned into a refusal here.
    if (error.isUniqueViolation()) return StepResult::refuse(blacklisttext::Duplicate, QStringLiteral("CustomName"));
    return StepResult::done();
}

void EditBlacklistEntry(int CustomID, QWidget* parent)
{
    auto* f = new TFrmHeimingdanEdit;
    // Has to precede showing, because formShow() already asks for the mode.
    f->setEntry(CustomID);
    ShowFormModal(f, parent);
}
