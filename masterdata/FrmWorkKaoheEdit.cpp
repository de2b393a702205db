/*
 * Edits one overtime or leave entry of the table WorkKaohe. ShowOvertimeLeaveEditor creates the
 * form and has setEntry choose between new and modify before it is shown; newRecord and
 * recordLoaded then adjust the fields, and validate, beforeWrite and writeRecord serve the save.
 * The checks, the locking and the numbering are done by WorkEntrySteps, for which this form
 * gathers the input. An entry gets its number after its first write, and savePrint relies on
 * finding it in Danhao by then.
 */
#include "FrmWorkKaoheEdit.h"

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
#include "ui/MoneyEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
QToolButton* pickerButton(const QString& name, const QString& caption)
{
    auto* b = kit::named(new QToolButton, name);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(caption);
    return b;
}

// NoInsert keeps text typed into the combo from becoming a new item that has no id or code behind
// it.
IdComboBox* editableCombo(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
} // namespace

TFrmWorkKaoheEdit::TFrmWorkKaoheEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmWorkKaoheEdit"));
    setCaption(QStringLiteral("加班请假"));
    setTable(QStringLiteral("WorkKaohe"), QStringLiteral("Recnum"));
    // beforeWrite hands the version read to WorkEntrySteps::lockForChange, which compares it in the kind's words
    setVersionCheck(VersionCheck::ByStep);
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setModifyRight(Right::OvertimeLeaveEdit);

    QGridLayout* g = fieldsLayout();
    Danhao = Fields->add(g, 0, 0, QStringLiteral("考核单号"), kit::named(new QLineEdit, QStringLiteral("Danhao")), QStringLiteral("Danhao"));
    showOnly(Danhao);   // given by the first save, never typed
    Danhao->setFocusPolicy(Qt::NoFocus);
    InoutType = Fields->addCombo(g, 0, 2, QStringLiteral("加班请假"), kit::named(new QComboBox, QStringLiteral("InoutType")),
                                 QStringLiteral("InoutType"), ComboValue::Index);
    // The index itself is the stored value, so the order of the items must stay: 0 overtime, 1
    // leave.
    InoutType->addItems({QStringLiteral("加班"), QStringLiteral("请假")});
    DanDate = Fields->add(g, 1, 0, QStringLiteral("发生日期"), kit::named(new DateTimeEdit, QStringLiteral("DanDate")), QStringLiteral("DanDate"));
    WorkDayType = Fields->addCombo(g, 1, 2, QStringLiteral("工作日类型"), editableCombo(QStringLiteral("WorkDayType")),
                                   QStringLiteral("WorkDayType"), ComboValue::Id);
    WorkTimeDuan = Fields->addCombo(g, 2, 0, QStringLiteral("工作时段"), editableCombo(QStringLiteral("WorkTimeDuan")),
                                    QStringLiteral("WorkTimeDuan"), ComboValue::Id);
    C_code = Fields->addCombo(g, 3, 0, QStringLiteral("加班请假人"), editableCombo(QStringLiteral("C_code")), QStringLiteral("C_code"),
                              ComboValue::Code);
    SPC_code = pickerButton(QStringLiteral("SPC_code"), QStringLiteral("选择加班请假人"));
    g->addWidget(SPC_code, 3, 4);
    DepartID = Fields->addCombo(g, 2, 2, QStringLiteral("部    门"), editableCombo(QStringLiteral("DepartID")), QStringLiteral("DepartID"),
                                ComboValue::Id);
    SPDepartID = pickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    g->addWidget(SPDepartID, 2, 4);
    BeginDate = Fields->add(g, 4, 0, QStringLiteral("开始时间"), kit::named(new DateTimeEdit, QStringLiteral("BeginDate")), QStringLiteral("BeginDate"));
    EndDate = Fields->add(g, 4, 2, QStringLiteral("结束时间"), kit::named(new DateTimeEdit, QStringLiteral("EndDate")), QStringLiteral("EndDate"));
    HourAmount = Fields->add(g, 5, 0, QStringLiteral("发生小时"), kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("HourAmount")),
                             QStringLiteral("HourAmount"));
    BuZhuMoneys = Fields->add(g, 6, 0, QStringLiteral("补助金额"), kit::named(new MoneyEdit, QStringLiteral("BuZhuMoneys")), QStringLiteral("BuZhuMoneys"));
    KouMoneys = Fields->add(g, 6, 2, QStringLiteral("扣款金额"), kit::named(new MoneyEdit, QStringLiteral("KouMoneys")), QStringLiteral("KouMoneys"));
    // Amounts are entered without a sign: InoutType decides whether hours count for or against the
    // person, and money has a separate field for each direction.
    for (MoneyEdit* m : {HourAmount, BuZhuMoneys, KouMoneys}) m->setAllowNegative(false);
    Notes = Fields->add(g, 7, 0, QStringLiteral("备    注"), kit::named(new QLineEdit, QStringLiteral("Notes")), QStringLiteral("Notes"), 3);
    // The picker buttons are locked along with the fields, since they could otherwise still change
    // the combos of a locked record.
    Fields->lockAlso(SPC_code);
    Fields->lockAlso(SPDepartID);

    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Close);
    btnSavePrint = kit::button(QStringLiteral("btnSavePrint"), QStringLiteral("保存打印"), this);
    buttonBar()->addWidget(btnSavePrint);
    Fields->lockAlso(btnSavePrint);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));

    // The lists are loaded in the constructor, ahead of the record, because a stored id or code
    // can select an item only once that item is in the combo.
    FillComboFromDictionary(WorkDayType, 25, DictionaryMode::Values);
    FillComboFromDictionary(WorkTimeDuan, 24, DictionaryMode::Values);
    guarded(this, QStringLiteral("create"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(C_code, StaffRole::Any);
    });
    InstallStaffComboCheck(C_code);
    connect(SPC_code, &QToolButton::clicked, this, [this] { SelectStaff(C_code); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(DepartID); });
    connect(btnSavePrint, &QPushButton::clicked, this, &TFrmWorkKaoheEdit::savePrint);
    resize(560, 360);
}

// Has to run before the form shows. A Recnum of 0 or less means a new entry, for which no key is
// set; a positive one becomes the key of the row to modify.
void TFrmWorkKaoheEdit::setEntry(int Recnum)
{
    if (Recnum <= 0) {
        setMode(EditMode::New);
        setCaption(QStringLiteral("加班请假添加"));
        return;
    }
    setMode(EditMode::Modify);
    setRecordKey(Recnum);
    setCaption(QStringLiteral("加班请假修改"));
}

void TFrmWorkKaoheEdit::formShow()
{
    TRecordEditorBase::formShow();
    // Comes after the base's formShow, so this setting of the button is the one that holds: it
    // takes both an editable record and the print right.
    btnSavePrint->setEnabled(!isReadOnly() && HasRight(Right::OvertimeLeavePrint));
}

void TFrmWorkKaoheEdit::newRecord()
{
    InoutType->setCurrentIndex(0);
    // The date comes from the server, so a wrong clock on the workstation does not get into the
    // entry.
    DanDate->setDateTime(GetServerDateTime());
}

// Puts the combos right for values that were not given. A null InoutType is shown as overtime, in
// line with the coalesce in the list's queries, and a 0 in one of the three id columns clears its
// combo, so that no item looks chosen.
void TFrmWorkKaoheEdit::recordLoaded()
{
    if (Record->isNull(QStringLiteral("InoutType"))) InoutType->setCurrentIndex(0);
    if (Record->asInteger(QStringLiteral("WorkDayType")) == 0) WorkDayType->setCurrentIndex(-1);
    if (Record->asInteger(QStringLiteral("WorkTimeDuan")) == 0) WorkTimeDuan->setCurrentIndex(-1);
    if (Record->asInteger(QStringLiteral("DepartID")) == 0) DepartID->setCurrentIndex(-1);
}

StepResult TFrmWorkKaoheEdit::validate()
{
    OvertimeInput in;
    in.leave = InoutType->currentIndex() == 1;
    // The check comes first, so GetComboCode reads the combo as CheckStaffCombo leaves it.
    CheckStaffCombo(C_code);
    in.person = GetComboCode(C_code);
    in.departId = DepartID->currentId();
    in.begin = BeginDate->dateTime();
    in.end = EndDate->dateTime();
    // Keeps an empty box apart from a typed 0: hoursGiven is false for the first and true for the
    // second, whatever number value gives.
    in.hoursGiven = !HourAmount->isEmpty();
    in.hours = HourAmount->value();
    in.timePeriod = WorkTimeDuan->currentId();
    in.dayType = WorkDayType->currentId();
    return WorkEntrySteps::checkOvertime(in);
}

StepResult TFrmWorkKaoheEdit::beforeWrite()
{
    // A new entry has no stored row to lock and passes 0 in place of its key.
    return WorkEntrySteps::lockForChange(EntryKind::OvertimeLeave, mode() == EditMode::New ? 0 : recordKey().toInt(), false,
                                         Workstation::program(), shownState(), HeaderValues::ofRecord(*Record));
}

void TFrmWorkKaoheEdit::writeRecord()
{
    // Set on every write, so a modified entry takes the operator who saves it as its InputMan.
    // Without a data module the value is an empty string.
    Record->setValue(QStringLiteral("InputMan"), DM_data ? DM_data->OperatorID : QString());
    TRecordEditorBase::writeRecord();
    // The number is assigned after the base has written the row, because assignNumber works on the
    // Recnum, which a new entry does not have before that write. An entry that already has a
    // Danhao keeps it.
    if (Record->asString(QStringLiteral("Danhao")).isEmpty()) {
        const QString number = WorkEntrySteps::assignNumber(EntryKind::OvertimeLeave, Record->asInteger(QStringLiteral("Recnum")));
        Record->setValue(Record->currentRow(), QStringLiteral("Danhao"), number);
        // savePrint takes the number from this box, so it has to be shown as well as put into the
        // record.
        Danhao->setText(number);
    }
}

bool TFrmWorkKaoheEdit::savePrint()
{
    // Tested here as well as in formShow, since the method can be called without going through the
    // button.
    if (!HasRight(Right::OvertimeLeavePrint)) return false;
    // Stay keeps the form open after the save, so that the number can be read from Danhao and the
    // form can be the parent for printing; it is closed afterwards.
    if (!save(AfterSave::Stay)) return false;   // nothing is printed of a save that failed
    PrintWorkEntry(EntryKind::OvertimeLeave, Danhao->text(), this);
    close();
    return true;
}

// The form is built without a parent, and ShowFormModal is given the parent instead. An ending
// other than Accepted gives false.
bool ShowOvertimeLeaveEditor(int Recnum, QWidget* parent)
{
    auto* f = new TFrmWorkKaoheEdit;
    f->setEntry(Recnum);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
