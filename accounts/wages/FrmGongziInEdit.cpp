/*
 * Edits one piece-work entry in a modal form built on the general record editor. setEntry()
 * chooses between a new and an existing record before the form is shown; newRecord() or
 * recordLoaded() then completes the boxes. For a save, validate() checks the input as typed,
 * beforeWrite() locks the entry, and writeRecord() stores it together with its log line. Most
 * fields are bound through Fields, but the two amounts are carried to and from the record by hand.
 * After a write kept_ remembers what the next new entry starts with.
 */
#include "FrmGongziInEdit.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "names/Rights.h"
#include "print/DocumentPrint.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace accounts;

namespace {
QToolButton* piecePicker(const QString& name, const QString& caption)
{
    auto* b = kit::named(new QToolButton, name);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(caption);
    // Without focus the button is skipped by the Tab key, and clicking it does not take the focus
    // from the box beside it. As its text is only an ellipsis, the caption serves as accessible
    // name.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
IdComboBox* pieceCombo(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    // Typed text is used to find an entry and is never added to the list. The text may therefore
    // match nothing.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
MoneyEdit* amountBox(const QString& name)
{
    auto* e = kit::named(new MoneyEdit(MoneyEdit::Quantity), name);
    e->setAllowNegative(false);
    return e;
}
// Text that cannot be read as an amount becomes a null value and not 0. recordLoaded() shows null
// as an empty box, so "not given" and a typed 0 stay apart.
QVariant amountValue(const QString& text)
{
    const std::optional<Currency> c = pieceAmount(text);
    return c ? c->toVariant() : QVariant();
}
} // namespace

TFrmGongziInEdit::TFrmGongziInEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmGongziInEdit"));
    setCaption(QStringLiteral("计件工资"));
    setTable(QStringLiteral("MadeManListGs"), QStringLiteral("GsRecnum"));
    // beforeWrite hands the version read to lockPieceForSave, which compares it in the kind's words
    setVersionCheck(VersionCheck::ByStep);
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setModifyRight(Right::PieceWorkEdit);

    QGridLayout* g = fieldsLayout();
    Danhao = Fields->add(g, 0, 0, QStringLiteral("业务单号"), kit::named(new QLineEdit, QStringLiteral("Danhao")), QStringLiteral("Danhao"));
    InputDate = Fields->add(g, 0, 2, QStringLiteral("发生日期"), kit::named(new DateTimeEdit, QStringLiteral("InputDate")), QStringLiteral("InputDate"));
    WorkTimeDuan = Fields->addCombo(g, 1, 0, QStringLiteral("工作时段"), pieceCombo(QStringLiteral("WorkTimeDuan")),
                                    QStringLiteral("WorkTimeDuan"), ComboValue::Id);
    DepartID = Fields->addCombo(g, 1, 2, QStringLiteral("部    门"), pieceCombo(QStringLiteral("DepartID")), QStringLiteral("DepartID"), ComboValue::Id);
    SPDepartID = piecePicker(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    g->addWidget(SPDepartID, 1, 4);
    SellMan = Fields->addCombo(g, 2, 0, QStringLiteral("计 件 员"), pieceCombo(QStringLiteral("SellMan")), QStringLiteral("SellMan"), ComboValue::Code);
    SPSellMan = piecePicker(QStringLiteral("SPSellMan"), QStringLiteral("选择计件员"));
    g->addWidget(SPSellMan, 2, 4);
    BeginDate = Fields->add(g, 3, 0, QStringLiteral("开始时间"), kit::named(new DateTimeEdit, QStringLiteral("BeginDate")), QStringLiteral("BeginDate"));
    EndDate = Fields->add(g, 3, 2, QStringLiteral("结束时间"), kit::named(new DateTimeEdit, QStringLiteral("EndDate")), QStringLiteral("EndDate"));
    // Placed with kit::addField and not through Fields, so the binder neither loads nor stores the
    // amounts. recordLoaded() and writeRecord() do it, and a further box of this sort would need
    // both.
    WorkValue = amountBox(QStringLiteral("WorkValue"));
    kit::addField(g, 4, 0, QStringLiteral("工 作 量"), WorkValue);
    WorkMoneys = amountBox(QStringLiteral("WorkMoneys"));
    kit::addField(g, 4, 2, QStringLiteral("工资金额"), WorkMoneys);
    InputMan = Fields->addCombo(g, 5, 0, QStringLiteral("经 办 人"), pieceCombo(QStringLiteral("InputMan")), QStringLiteral("InputMan"), ComboValue::Code);
    SPInputMan = piecePicker(QStringLiteral("SPInputMan"), QStringLiteral("选择经办人"));
    g->addWidget(SPInputMan, 5, 4);
    Notes = Fields->add(g, 6, 0, QStringLiteral("备    注"), kit::named(new MemoEdit, QStringLiteral("Notes")), QStringLiteral("Notes"), 3);
    // The pickers and amounts are unknown to the binder as fields. Unless named here, they would
    // stay usable when the bound fields are locked.
    for (QWidget* w : std::initializer_list<QWidget*>{SPDepartID, SPSellMan, SPInputMan, WorkValue, WorkMoneys}) Fields->lockAlso(w);

    btnSaveClose = addSaveButton(QStringLiteral("btnSaveClose"), QStringLiteral("保存关闭"), AfterSave::Close);
    // A plain button instead of addSaveButton, since printing has to come between the save and the
    // closing of the form.
    btnSavePrint = kit::button(QStringLiteral("btnSavePrint"), QStringLiteral("保存打印"), this);
    buttonBar()->addWidget(btnSavePrint);
    Fields->lockAlso(btnSavePrint);
    btnSaveNew = addSaveButton(QStringLiteral("btnSaveNew"), QStringLiteral("保存新增"), AfterSave::New);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));

    FillComboFromDictionary(WorkTimeDuan, 24, DictionaryMode::Values);
    // The lists are filled here, before a record is loaded, so that its ids and codes find their
    // entries. Any staff member can be the worker, while the handler is offered from the finance
    // staff.
    guarded(this, QStringLiteral("create"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::Any);
        FillStaffCombo(InputMan, StaffRole::Finance);
    });
    InstallStaffComboCheck(SellMan);
    InstallStaffComboCheck(InputMan);
    connect(SPSellMan, &QToolButton::clicked, this, [this] { SelectStaff(SellMan); });
    connect(SPInputMan, &QToolButton::clicked, this, [this] { SelectStaff(InputMan); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(DepartID); });
    connect(btnSavePrint, &QPushButton::clicked, this, &TFrmGongziInEdit::savePrint);
    resize(580, 400);
}

// Must be called before the form is shown. A key of 0 or less means a new entry, and then no
// record key is set.
void TFrmGongziInEdit::setEntry(int Key)
{
    if (Key <= 0) {
        setMode(EditMode::New);
        setCaption(QStringLiteral("计件工资添加"));
        return;
    }
    setMode(EditMode::Modify);
    setRecordKey(Key);
    setCaption(QStringLiteral("计件工资修改"));
}

void TFrmGongziInEdit::formShow()
{
    TRecordEditorBase::formShow();
    // Set after the base has shown the form, so that this decision is the last one: the button
    // needs both an editable form and the right to print.
    btnSavePrint->setEnabled(!isReadOnly() && HasRight(Right::PieceWorkPrint));
}

void TFrmGongziInEdit::newRecord()
{
    InputDate->setDateTime(GetServerDateTime());
    // The amounts are not bound, so they have to be emptied here, or the next entry would start
    // with the figures of the one before.
    WorkValue->clear();
    WorkMoneys->clear();
    // Empty until an entry has been written in this window, so the first new entry starts without
    // these values. The worker is left out on purpose of the list and has to be chosen for each
    // entry.
    if (kept_) {   // 保存新增: the same department, slot, period and handler
        DepartID->setCurrentIndex(IndexOfComboObject(DepartID, kept_->depart));
        WorkTimeDuan->setCurrentIndex(IndexOfComboObject(WorkTimeDuan, kept_->slot));
        BeginDate->setDateTime(kept_->begin);
        EndDate->setDateTime(kept_->end);
        SelectComboByCode(InputMan, kept_->inputMan);
    }
}

void TFrmGongziInEdit::recordLoaded()
{
    // A stored 0 means that nothing was chosen, for the slot as for the department. Index -1 shows
    // that as an empty box.
    if (Record->asInteger(QStringLiteral("WorkTimeDuan")) == 0) WorkTimeDuan->setCurrentIndex(-1);
    if (Record->asInteger(QStringLiteral("DepartID")) == 0) DepartID->setCurrentIndex(-1);
    for (const auto& [box, field] : {std::pair{WorkValue, "WorkValue"}, std::pair{WorkMoneys, "WorkMoneys"}}) {
        const QVariant v = Record->value(QString::fromLatin1(field));
        // Four decimals, because the text is what a later save stores: 1.2345 shown as 1.23 would
        // be written back as 1.23 although nobody had changed it.
        box->setText(v.isNull() ? QString() : Currency::fromVariant(v).toString(4));
    }
}

PieceWorkInput TFrmGongziInEdit::input() const
{
    PieceWorkInput in;
    in.worker = SellMan->currentText().trimmed().isEmpty() ? QString() : GetComboCode(SellMan);
    // Emptied text counts as no choice even if the box still has a selected entry. The -1 is what
    // checkPieceWork answers with the request to choose a department.
    in.departId = DepartID->currentText().trimmed().isEmpty() ? -1 : DepartID->currentId();
    in.begin = BeginDate->dateTime();
    in.end = EndDate->dateTime();
    // The amounts go over as typed and not as numbers, so the check can tell an empty box from a
    // malformed figure and from one out of range.
    in.workValue = WorkValue->text();
    in.workMoneys = WorkMoneys->text();
    in.inputMan = InputMan->currentText().trimmed().isEmpty() ? QString() : GetComboCode(InputMan);
    return in;
}

StepResult TFrmGongziInEdit::validate() { return checkPieceWork(input()); }

StepResult TFrmGongziInEdit::beforeWrite()
{
    // A record without a valid key is treated as new whatever the mode says, and a new one is
    // handed on with id 0.
    const bool adding = mode() == EditMode::New || !recordKey().isValid();
    return lockPieceForSave(Workstation::program(), adding ? 0 : recordKey().toInt(), shownState(), HeaderValues::ofRecord(*Record));
}

void TFrmGongziInEdit::writeRecord()
{
    Record->setValue(QStringLiteral("TypeFlag"), 1);
    // These values must be in the record before the base's writeRecord() below, which stores it.
    Record->setValue(QStringLiteral("WorkValue"), amountValue(WorkValue->text()));
    Record->setValue(QStringLiteral("WorkMoneys"), amountValue(WorkMoneys->text()));
    Record->setValue(QStringLiteral("Notes"), Notes->toPlainText().trimmed());
    TRecordEditorBase::writeRecord();
    // Read only after the base has written, because a new entry has no number before that and the
    // log line needs it.
    const int id = Record->asInteger(QStringLiteral("GsRecnum"));
    // the save's line goes with its transaction: stored with the entry, or neither
    Workstation::program().writeLog(PieceWorkMenu, QStringLiteral("保存计件工资录入ID：") + QString::number(id) + QStringLiteral("，金额：") +
                                                       pieceAmount(WorkMoneys->text()).value_or(Currency()).toString(2));
    // Reached only if the write and the log line went through without an exception. Otherwise the
    // values of the save before remain.
    kept_ = Kept{DepartID->currentId(), WorkTimeDuan->currentId(), BeginDate->dateTime(), EndDate->dateTime(), GetComboCode(InputMan)};
}

bool TFrmGongziInEdit::savePrint()
{
    // Asked before saving, so that without the right to print nothing is stored either.
    if (!HasRight(Right::PieceWorkPrint)) return false;
    // Stay keeps the record loaded, which the key for printing is then read from. If the save is
    // refused, the form remains open and nothing is printed.
    if (!save(AfterSave::Stay)) return false;
    const QString key = Record->asString(QStringLiteral("GsRecnum"));
    guardedStep<std::exception>(this, QStringLiteral("savePrint"), QStringLiteral("打印出错！"),
                                [&] { PrintDocument(key, PrintKind::PieceWork, 0, QString(), this); });
    // The form closes even if printing failed: the entry is already stored and can be printed from
    // the list. The result true therefore tells of the save and not of the print.
    close();
    return true;
}

// Opens the editor for the key, or for a new entry with 0, and waits until it is closed. True
// means that the dialog ended as accepted.
bool ShowPieceWorkEditor(int Key, QWidget* parent)
{
    auto* f = new TFrmGongziInEdit;
    f->setEntry(Key);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
