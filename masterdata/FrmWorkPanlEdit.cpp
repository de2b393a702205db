/*
 * Edits one work plan in one of three ways: as a new plan, as a change, or as the completion of an
 * existing one. setPlan picks the way and must run before the form is shown, because formShow
 * opens and locks the fields by completion_. On saving, validate gathers the input for
 * WorkEntrySteps::checkPlan, beforeWrite locks the plan through WorkEntrySteps::lockForChange, and
 * writeRecord stores it and gives a plan without a number its number. savePrint runs the same save
 * and then prints by that number.
 */
#include "FrmWorkPanlEdit.h"

#include "Common.h"
#include "DataModule.h"
#include "EntryPrint.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
QToolButton* planPickerButton(const QString& name, const QString& caption)
{
    auto* b = kit::named(new QToolButton, name);
    b->setText(QStringLiteral("…"));
    // The button shows only an ellipsis, so the caption is set as the accessible name to tell a
    // screen reader what it picks.
    b->setAccessibleName(caption);
    return b;
}

IdComboBox* planCombo(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    // Typed text only searches or stands in the edit; without NoInsert, pressing Enter would add
    // it to the list as a new item.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
} // namespace

TFrmWorkPanlEdit::TFrmWorkPanlEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmWorkPanlEdit"));
    setCaption(QStringLiteral("工作计划"));
    setTable(QStringLiteral("Workplan"), QStringLiteral("Recnum"));
    // beforeWrite hands the version read to WorkEntrySteps::lockForChange, which compares it in the kind's words
    setVersionCheck(VersionCheck::ByStep);
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    // This is the right for a plain change; setPlan replaces it when the form is opened for
    // completion.
    setModifyRight(Right::WorkPlanEdit);

    QGridLayout* g = fieldsLayout();
    JihuaCode = Fields->add(g, 0, 0, QStringLiteral("计划单号"), kit::named(new QLineEdit, QStringLiteral("JihuaCode")), QStringLiteral("JihuaCode"));
    showOnly(JihuaCode);   // given by the first save, never typed
    JihuaCode->setFocusPolicy(Qt::NoFocus);
    PlanDate = Fields->add(g, 0, 2, QStringLiteral("制单日期"), kit::named(new DateTimeEdit, QStringLiteral("PlanDate")), QStringLiteral("PlanDate"));
    JihuaType = Fields->addCombo(g, 1, 0, QStringLiteral("计划类型"), planCombo(QStringLiteral("JihuaType")), QStringLiteral("JihuaType"),
                                 ComboValue::Id);
    BeginDate = Fields->add(g, 2, 0, QStringLiteral("开始日期"), kit::named(new DateEdit, QStringLiteral("BeginDate")), QStringLiteral("BeginDate"));
    EndDate = Fields->add(g, 2, 2, QStringLiteral("到期日期"), kit::named(new DateEdit, QStringLiteral("EndDate")), QStringLiteral("EndDate"));
    ZherenMan = Fields->addCombo(g, 3, 0, QStringLiteral("责 任 人"), planCombo(QStringLiteral("ZherenMan")), QStringLiteral("ZherenMan"),
                                 ComboValue::Code);
    SPZherenMan = planPickerButton(QStringLiteral("SPZherenMan"), QStringLiteral("选择责任人"));
    g->addWidget(SPZherenMan, 3, 4);
    DepartID = Fields->addCombo(g, 1, 2, QStringLiteral("部    门"), planCombo(QStringLiteral("DepartID")), QStringLiteral("DepartID"),
                                ComboValue::Id);
    SPDepartID = planPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    g->addWidget(SPDepartID, 1, 4);
    MailTile = Fields->add(g, 4, 0, QStringLiteral("计划内容"), kit::named(new MemoEdit, QStringLiteral("MailTile")), QStringLiteral("MailTile"), 3);
    MailTile->setMaximumHeight(90);
    Notes = Fields->add(g, 5, 0, QStringLiteral("备    注"), kit::named(new QLineEdit, QStringLiteral("Notes")), QStringLiteral("Notes"), 3);
    ResultFlag = Fields->addCombo(g, 6, 0, QStringLiteral("处理结果"), planCombo(QStringLiteral("ResultFlag")), QStringLiteral("ResultFlag"),
                                  ComboValue::Id);
    SjWanchengDate = Fields->add(g, 6, 2, QStringLiteral("完成日期"), kit::named(new DateEdit, QStringLiteral("SjWanchengDate")),
                                 QStringLiteral("SjWanchengDate"));
    ResultNote = Fields->add(g, 7, 0, QStringLiteral("处理说明"), kit::named(new QLineEdit, QStringLiteral("ResultNote")), QStringLiteral("ResultNote"), 3);
    // The picker buttons are bound to no column, so they are named to Fields one by one to be
    // locked with the rest.
    Fields->lockAlso(SPZherenMan);
    Fields->lockAlso(SPDepartID);

    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Close);
    btnSavePrint = kit::button(QStringLiteral("btnSavePrint"), QStringLiteral("保存打印"), this);
    buttonBar()->addWidget(btnSavePrint);
    Fields->lockAlso(btnSavePrint);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));

    // The combos get their entries here, before a record is loaded, so that a stored id or code
    // can find its entry.
    FillComboFromDictionary(JihuaType, 22, DictionaryMode::Values);
    FillComboFromDictionary(ResultFlag, 23, DictionaryMode::Values);
    // Both fills share one guarded block: if the departments fail with an exception, the staff are
    // not read either.
    guarded(this, QStringLiteral("create"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(ZherenMan, StaffRole::Any);
    });
    InstallStaffComboCheck(ZherenMan);
    connect(SPZherenMan, &QToolButton::clicked, this, [this] { SelectStaff(ZherenMan); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(DepartID); });
    connect(btnSavePrint, &QPushButton::clicked, this, &TFrmWorkPanlEdit::savePrint);
    resize(560, 420);
}

// A Recnum of 0 or less makes a new plan whatever Mode says. For example, (0, 1) is a new plan,
// (57, 0) a change of plan 57 and (57, 1) its completion, which needs the WorkPlanComplete right
// instead of WorkPlanEdit.
void TFrmWorkPanlEdit::setPlan(int Recnum, int Mode)
{
    completion_ = Recnum > 0 && Mode == 1;
    if (Recnum <= 0) {
        setMode(EditMode::New);
        setCaption(QStringLiteral("工作计划添加"));
        return;
    }
    setMode(EditMode::Modify);
    setRecordKey(Recnum);
    setModifyRight(completion_ ? Right::WorkPlanComplete : Right::WorkPlanEdit);
    setCaption(completion_ ? QStringLiteral("工作计划完成处理") : QStringLiteral("工作计划修改"));
}

void TFrmWorkPanlEdit::formShow()
{
    TRecordEditorBase::formShow();
    // Comes after the base's formShow, so the split of the fields by completion has the last word.
    applyFieldAccess();
}

// Splits the fields into two groups that are open in turn: the plan's own fields for a new or
// changed plan, and result, completion date and result note for completion. Each picker button
// follows its combo.
void TFrmWorkPanlEdit::applyFieldAccess()
{
    btnSavePrint->setEnabled(!isReadOnly() && HasRight(Right::WorkPlanPrint));
    // A read-only form stops here; the lines below would open one of the two groups again.
    if (isReadOnly()) return;
    const bool c = completion_;
    PlanDate->setReadOnly(c);
    JihuaType->setEnabled(!c);
    BeginDate->setReadOnly(c);
    EndDate->setReadOnly(c);
    ZherenMan->setEnabled(!c);
    SPZherenMan->setEnabled(!c);
    DepartID->setEnabled(!c);
    SPDepartID->setEnabled(!c);
    MailTile->setReadOnly(c);
    ResultFlag->setEnabled(c);
    SjWanchengDate->setReadOnly(!c);
    ResultNote->setReadOnly(!c);
}

void TFrmWorkPanlEdit::newRecord()
{
    // The server's clock is read once, so the three dates agree and don't depend on the
    // workstation. The end is set 30 days on: a plan begun on 1 March gets 31 March.
    const QDateTime now = GetServerDateTime();
    PlanDate->setDateTime(now);
    BeginDate->setDate(now.date());
    EndDate->setDate(now.date().addDays(30));
}

void TFrmWorkPanlEdit::recordLoaded()
{
    // a stored 0 selects nothing
    if (Record->asInteger(QStringLiteral("JihuaType")) == 0) JihuaType->setCurrentIndex(-1);
    if (Record->asInteger(QStringLiteral("DepartID")) == 0) DepartID->setCurrentIndex(-1);
    if (Record->asInteger(QStringLiteral("ResultFlag")) == 0) ResultFlag->setCurrentIndex(-1);
}

StepResult TFrmWorkPanlEdit::validate()
{
    WorkPlanInput in;
    in.type = JihuaType->currentId();
    in.content = MailTile->toPlainText();
    // The staff combo is checked before its code is read, so the lines below work on the checked
    // entry.
    CheckStaffCombo(ZherenMan);
    in.person = GetComboCode(ZherenMan);
    // Tells a name that matches nobody from an empty box. Text without a code gives personTyped
    // true and an empty person; an empty box gives false and an empty person, so checkPlan can
    // treat the two differently.
    in.personTyped = !ZherenMan->currentText().trimmed().isEmpty() && in.person.isEmpty();
    in.departId = DepartID->currentId();
    in.completion = completion_;
    in.result = ResultFlag->currentId();
    in.completedOn = SjWanchengDate->date();
    return WorkEntrySteps::checkPlan(in);
}

StepResult TFrmWorkPanlEdit::beforeWrite()
{
    // A new plan has no row yet and is passed as Recnum 0; a change or completion passes its key
    // and completion_, which tells the step which of the two it is.
    return WorkEntrySteps::lockForChange(EntryKind::WorkPlan, mode() == EditMode::New ? 0 : recordKey().toInt(), completion_,
                                         Workstation::program(), shownState(), HeaderValues::ofRecord(*Record));
}

void TFrmWorkPanlEdit::writeRecord()
{
    // The content is stored trimmed, and InputMan becomes the current operator on each save, a
    // change or completion included. Both are set before the base writes the record.
    Record->setValue(QStringLiteral("MailTile"), MailTile->toPlainText().trimmed());
    Record->setValue(QStringLiteral("InputMan"), DM_data ? DM_data->OperatorID : QString());
    TRecordEditorBase::writeRecord();
    // The number is made from the Recnum, which a new plan has only after the base has written it,
    // so this can't move up. A plan that has its number keeps it.
    if (Record->asString(QStringLiteral("JihuaCode")).isEmpty()) {
        const QString number = WorkEntrySteps::assignNumber(EntryKind::WorkPlan, Record->asInteger(QStringLiteral("Recnum")));
        Record->setValue(Record->currentRow(), QStringLiteral("JihuaCode"), number);
        // The edit is set as well, because savePrint takes the number to print from its text.
        JihuaCode->setText(number);
    }
}

bool TFrmWorkPanlEdit::savePrint()
{
    // Checked here again although the button is disabled without the right, since this method is
    // public.
    if (!HasRight(Right::WorkPlanPrint)) return false;
    // The form has to stay open after the save: it is the parent of the printing and still holds
    // the plan's number. It is closed only after that.
    if (!save(AfterSave::Stay)) return false;   // nothing is printed of a save that failed
    PrintWorkEntry(EntryKind::WorkPlan, JihuaCode->text(), this);
    close();
    return true;
}

bool ShowWorkPlanEditor(int Recnum, int Mode, QWidget* parent)
{
    auto* f = new TFrmWorkPanlEdit;
    // Sets the mode before the form is shown, as formShow depends on it.
    f->setPlan(Recnum, Mode);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
