/*
 * Edits one complaint in three modes and prints its sheet. EditComplaint sets key and mode before
 * the form is shown, because formShow uses both to load the record and to enable the right boxes.
 * Saving gathers the boxes into a ComplaintInput, has it checked, stores it and takes back the
 * record number, which the print marking then needs. The loaded row version travels with the
 * input. PrintComplaintSheet is shared with callers outside the editor and works from ready texts,
 * not from the form.
 */
#include "FrmKefuToushuEdit.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "SmsQueue.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"
#include "ui/TextBound.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace service;

namespace {

// Names the report template, both for the check that its file is there and for the print itself,
// so the two cannot drift apart.
const QString kSheet = QStringLiteral("投诉处理单");

// Makes an editable staff box. NoInsert keeps a typed name from becoming a new list entry when
// Enter is pressed, so the list holds only what was filled in; save() checks the typed text once
// more.
IdComboBox* staffBox(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    InstallStaffComboCheck(c);
    return c;
}

// Makes the small button beside a box. It takes no focus, so a click leaves the cursor where it
// was, and since its text is only an ellipsis the caption is given as the accessible name.
QToolButton* picker(const QString& name, const QString& caption)
{
    auto* b = kit::named(new QToolButton, name);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(caption);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Puts a box and its button into one widget that fits a single grid cell; the box gets the spare
// width. The label would otherwise belong to this wrapper, which is why the callers set the buddy
// to the box itself.
QWidget* withPicker(QWidget* box, QToolButton* button)
{
    auto* w = new QWidget;
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(box, 1);
    h->addWidget(button);
    return w;
}

} // namespace

TFrmKefuToushuEdit::TFrmKefuToushuEdit(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmKefuToushuEdit"));
    setCaption(QStringLiteral("投诉处理"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Tscode = kit::named(new QLineEdit, QStringLiteral("Tscode"));
    // The number is never typed: it is loaded with the record or filled from the result of a save.
    Tscode->setReadOnly(true);
    FixCode = kit::named(new QLineEdit, QStringLiteral("FixCode"));
    TsDate = kit::named(new DateTimeEdit, QStringLiteral("TsDate"));
    TsMan = kit::named(new QLineEdit, QStringLiteral("TsMan"));
    TsTel = kit::named(new QLineEdit, QStringLiteral("TsTel"));
    // The object name doubles as the column name in Tscl, so renaming one of these boxes would
    // break its link to the column.
    for (QLineEdit* e : {FixCode, TsMan, TsTel}) kit::boundByColumn(e, QStringLiteral("Tscl"), e->objectName());
    ZDMan = staffBox(QStringLiteral("ZDMan"));
    BToushuMan = staffBox(QStringLiteral("BToushuMan"));
    CMBDepartID = kit::named(new IdComboBox, QStringLiteral("CMBDepartID"));
    TsNote = kit::named(new MemoEdit, QStringLiteral("TsNote"));
    TsNote->setFixedHeight(70);
    ChuliMan = staffBox(QStringLiteral("ChuliMan"));
    ChuliDate = kit::named(new DateTimeEdit, QStringLiteral("ChuliDate"));
    ChuliFangan = kit::named(new QComboBox, QStringLiteral("ChuliFangan"));
    ChuliFangan->addItems({QStringLiteral("罚款"), QStringLiteral("奖励"), QStringLiteral("其他")});
    // Nothing is preselected, so a complaint without a measure is told apart from one with 罚款,
    // which is position 0.
    ChuliFangan->setCurrentIndex(-1);
    ChuliMoney = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("ChuliMoney"));
    ChuliMoney->setAllowNegative(false);
    ChuliNote = kit::named(new MemoEdit, QStringLiteral("ChuliNote"));
    ChuliNote->setFixedHeight(60);
    // each box takes no more than its column keeps
    for (QLineEdit* e : {FixCode, TsMan, TsTel}) e->setProperty("dbColumn", QStringLiteral("Tscl.") + e->objectName());

    auto* pickZd = picker(QStringLiteral("SPZDMan"), QStringLiteral("制单人选择"));
    auto* pickBt = picker(QStringLiteral("SPBToushuMan"), QStringLiteral("被投诉人选择"));
    auto* pickCl = picker(QStringLiteral("SPChuliMan"), QStringLiteral("处理人选择"));
    auto* pickDp = picker(QStringLiteral("SPDepartID"), QStringLiteral("部门选择"));
    // The box is looked up when the button is clicked, through this, and the choice is put
    // straight into it.
    connect(pickZd, &QToolButton::clicked, this, [this] { masterpick::staff(ZDMan, -1); });
    connect(pickBt, &QToolButton::clicked, this, [this] { masterpick::staff(BToushuMan, -1); });
    connect(pickCl, &QToolButton::clicked, this, [this] { masterpick::staff(ChuliMan, -1); });
    connect(pickDp, &QToolButton::clicked, this, [this] { masterpick::department(CMBDepartID); });

    kit::addField(g, 0, 0, QStringLiteral("投诉单号"), Tscode);
    kit::addField(g, 0, 2, QStringLiteral("业务单号"), FixCode);
    kit::addField(g, 1, 0, QStringLiteral("投诉日期"), TsDate);
    kit::addField(g, 1, 2, QStringLiteral("投 诉 人"), TsMan);
    kit::addField(g, 2, 0, QStringLiteral("投诉电话"), TsTel);
    kit::addField(g, 2, 2, QStringLiteral("制 单 人"), withPicker(ZDMan, pickZd))->setBuddy(ZDMan);
    kit::addField(g, 3, 0, QStringLiteral("被投诉人"), withPicker(BToushuMan, pickBt))->setBuddy(BToushuMan);
    kit::addField(g, 3, 2, QStringLiteral("部    门"), withPicker(CMBDepartID, pickDp))->setBuddy(CMBDepartID);
    kit::addField(g, 4, 0, QStringLiteral("投诉内容"), TsNote, 3);
    kit::addField(g, 5, 0, QStringLiteral("处 理 人"), withPicker(ChuliMan, pickCl))->setBuddy(ChuliMan);
    kit::addField(g, 5, 2, QStringLiteral("处理日期"), ChuliDate);
    kit::addField(g, 6, 0, QStringLiteral("处理方式"), ChuliFangan);
    kit::addField(g, 6, 2, QStringLiteral("处罚金额"), ChuliMoney);
    kit::addField(g, 7, 0, QStringLiteral("处理说明"), ChuliNote, 3);
    v->addLayout(g);
    v->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"), this);
    BtnSavePrint = kit::button(QStringLiteral("BtnSavePrint"), QStringLiteral("保存打印"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnSavePrint);
    buttons->addWidget(BtnClose);
    v->addLayout(buttons);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmKefuToushuEdit::SaveClick);
    connect(BtnSavePrint, &QPushButton::clicked, this, &TFrmKefuToushuEdit::SavePrintClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    resize(620, 480);
}

// Settles the mode from the key first: without a key it is adding, whatever Mode says. Key 0 with
// Mode 1 adds, key 57 with Mode 1 handles, and key 57 with any other Mode modifies. A negative key
// counts as 0. Call it before the form is shown.
void TFrmKefuToushuEdit::setComplaint(int Key, int Mode)
{
    key_ = qMax(0, Key);
    mode_ = key_ == 0 ? ComplaintMode::Add : Mode == 1 ? ComplaintMode::Handle : ComplaintMode::Modify;
    switch (mode_) {
    case ComplaintMode::Add: setCaption(QStringLiteral("投诉处理添加")); break;
    case ComplaintMode::Modify: setCaption(QStringLiteral("投诉处理修改")); break;
    case ComplaintMode::Handle: setCaption(QStringLiteral("投诉处罚处理")); break;
    }
}

void TFrmKefuToushuEdit::formShow()
{
    // The order matters: the lists must be filled before loadRecord selects in them, and the
    // server time is only a default that a stored date then replaces. For a new complaint
    // loadRecord does nothing and the defaults stay.
    guarded(this, QStringLiteral("FormShow"), [&] {
        for (IdComboBox* c : {ZDMan, BToushuMan, ChuliMan}) {
            FillStaffCombo(c, StaffRole::Any);
            // Filling the list may leave an entry selected; clearing it keeps a person nobody
            // chose from being saved.
            c->setCurrentIndex(-1);
        }
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        TsDate->setDateTime(GetServerDateTime());
        loadRecord();
    });
    BtnSavePrint->setEnabled(HasRight(Right::ComplaintPrint));
    // Adding opens both groups, modifying only the complaint and handling only the measure. The
    // focus goes to the first person box of the group that can be edited.
    const bool complaint = mode_ != ComplaintMode::Handle, handling = mode_ != ComplaintMode::Modify;
    for (QWidget* w : std::initializer_list<QWidget*>{FixCode, TsDate, TsMan, TsTel, TsNote, ZDMan, BToushuMan})
        w->setEnabled(complaint);
    for (QWidget* w : std::initializer_list<QWidget*>{ChuliMan, ChuliDate, ChuliFangan, ChuliMoney, ChuliNote}) w->setEnabled(handling);
    (complaint ? static_cast<QWidget*>(TsMan) : ChuliMan)->setFocus();
}

void TFrmKefuToushuEdit::loadRecord()
{
    if (key_ == 0) return;
    // The values are read by position, so a column added to the select must go at the end or the
    // numbers below shift. PostgreSQL's xmin changes whenever the row is written again, which
    // makes it usable as a version; it comes last, at position 14.
    SqlResult r = Connection::main().run(
        QStringLiteral("select Tscode, FixCode, TsDate, TsMan, TsTel, TsNote, ZDMan, BToushuMan, DepartID, ChuliMan, ChuliDate, "
                       "ChuliFangan, ChuliMoney, ChuliNote, xmin::text from Tscl where TsRecnum = :r"),
        {{QStringLiteral(":r"), key_}});
    if (!r.next()) return;
    version_ = r.value(14).toString();
    Tscode->setText(r.value(0).toString().trimmed());
    FixCode->setText(r.value(1).toString().trimmed());
    TsDate->setDateTime(r.value(2).toDateTime());
    TsMan->setText(r.value(3).toString().trimmed());
    TsTel->setText(r.value(4).toString().trimmed());
    TsNote->setPlainText(r.value(5).toString());
    // a stored person the staff list does not hold is shown by name and kept as stored, never
    // replaced by the operator or dropped by a save that leaves the box alone
    ShowStoredStaff(ZDMan, r.value(6).toString().trimmed());
    ShowStoredStaff(BToushuMan, r.value(7).toString().trimmed());
    // Without a positive department id the box is left with no selection.
    CMBDepartID->setCurrentIndex(r.value(8).toInt() > 0 ? CMBDepartID->indexOfId(r.value(8).toInt()) : -1);
    ShowStoredStaff(ChuliMan, r.value(9).toString().trimmed());
    const QDateTime handled = r.value(10).toDateTime();
    // Dates before 1901-01-02 count as not handled and leave the box empty: a stored 1900-01-01
    // shows nothing, while 1901-01-02 itself is shown.
    ChuliDate->setDateTime(handled.isValid() && handled.date() >= QDate(1901, 1, 2) ? handled : QDateTime());
    // The measure is stored as its position in the list, so 1 selects 奖励. A null must be caught
    // first, since toInt would turn it into 0 and show 罚款.
    ChuliFangan->setCurrentIndex(r.value(11).isNull() ? -1 : r.value(11).toInt());
    ChuliMoney->setVariant(r.value(12));
    ChuliNote->setPlainText(r.value(13).toString());
}

// Reads every box, including those disabled in this mode, and sends the mode along to tell which
// part was being edited. Persons go over twice, as code and as the trimmed name shown.
ComplaintInput TFrmKefuToushuEdit::input() const
{
    ComplaintInput in;
    in.mode = mode_;
    in.TsRecnum = key_;
    in.FixCode = FixCode->text();
    in.TsDate = TsDate->dateTime();
    in.TsMan = TsMan->text();
    in.TsTel = TsTel->text();
    in.TsNote = TsNote->toPlainText();
    in.ZDMan = GetComboCode(ZDMan);
    in.BToushuMan = GetComboCode(BToushuMan);
    in.DepartID = qMax(0, GetComboObjectId(CMBDepartID));
    in.ChuliMan = GetComboCode(ChuliMan);
    in.ChuliDate = ChuliDate->dateTime();
    // Is -1 while no measure is chosen; otherwise it is the position that loadRecord reads back.
    in.ChuliFangan = ChuliFangan->currentIndex();
    in.ChuliMoney = ChuliMoney->value();
    in.ChuliNote = ChuliNote->toPlainText();
    in.ZDManName = ZDMan->currentText().trimmed();
    in.BToushuManName = BToushuMan->currentText().trimmed();
    in.ChuliManName = ChuliMan->currentText().trimmed();
    // Empty for a new complaint; otherwise the version read by loadRecord, so that it belongs to
    // the values the operator started from.
    in.version = version_;
    return in;
}

// Goes through the checks from cheap to costly and writes only when all pass. On false the form
// stays open with its entries, so the operator can correct them and try again.
bool TFrmKefuToushuEdit::save()
{
    if (!entriesTaken()) return false;
    // a typed person must be a listed one
    for (IdComboBox* c : {ZDMan, BToushuMan, ChuliMan})
        if (c->isEnabled() && !c->currentText().trimmed().isEmpty() && !CheckStaffCombo(c)) return false;
    const ComplaintInput in = input();
    if (!showStep(checkComplaint(in))) return false;
    // Two failures have to be told apart: the outer value is empty when the step itself broke
    // down, the inner one is false when the save was refused. The refusal is already shown inside
    // the step, so the test after it just leaves.
    const auto saved = guardedStep(this, QStringLiteral("BtnSaveClick"), complainttext::Failed, [&] {
        Result<SavedComplaint> r = saveComplaint(Workstation::program(), in);
        if (!r) showStep(r.refusal());
        return r;
    });
    if (!saved || !*saved) return false;
    // A new complaint had key 0 until now; the stored number is needed by SavePrintClick to mark
    // the right record as printed.
    key_ = (*saved)->TsRecnum;
    Tscode->setText((*saved)->Tscode);
    // a complaint entered without a maker is the operator's (handling keeps the stored one)
    if (in.ZDMan.isEmpty() && mode_ != ComplaintMode::Handle) ZDMan->setEditText(DM_data ? DM_data->OperatorName : QString());
    showHint(complainttext::Saved);
    return true;
}

bool TFrmKefuToushuEdit::SaveClick()
{
    // The form closes only after a successful save, so a refused one loses no input.
    const bool ok = save();
    if (ok) close();
    return ok;
}

bool TFrmKefuToushuEdit::SavePrintClick()
{
    // Tested before saving, so that without the right nothing is stored either.
    if (!HasRight(Right::ComplaintPrint)) return false;
    if (!save()) return false;
    ComplaintSheet sheet;
    // The sheet takes its texts from the boxes after the save, so an operator's name filled in
    // there as maker is printed too.
    sheet.ChuliFangshi = ChuliFangan->currentText();
    sheet.ChuliFlag = GetComboCode(ChuliMan).isEmpty() ? QStringLiteral("未处理") : QStringLiteral("已处理");
    sheet.BToushuMan = BToushuMan->currentText();
    sheet.DepartName = CMBDepartID->currentText();
    sheet.TsDate = TsDate->dateTime().toString(QStringLiteral("yyyy-MM-dd"));
    sheet.ChuliManName = ChuliMan->currentText();
    sheet.PrintMan = DM_data ? DM_data->OperatorName.trimmed() : QString();
    sheet.ZDName = ZDMan->currentText();
    // The result is not used: the complaint is already stored, so the form closes and true is
    // returned even when the printer dialog was cancelled.
    PrintComplaintSheet(this, sheet, [&] {
        return guarded(this, QStringLiteral("BtnSavePrintClick"), [&] { return showStep(markComplaintPrinted(Workstation::program(), key_)); })
            .value_or(false);
    });
    close();
    return true;
}

bool PrintComplaintSheet(BaseForm* form, const ComplaintSheet& s, const std::function<bool()>& mark)
{
    // A missing template is found out here, before the operator is asked for a printer and before
    // anything is marked.
    if (!PrintCanStart(form, QStringLiteral("PrintSheet"), complainttext::PrintFailed, [&] { RequireReportFile(kSheet); })) return false;
    // Holds the sheet's single row. The report gets a pointer to it, so it has to live until
    // printing is over.
    DataSet doc;
    const auto header = guardedStep(form, QStringLiteral("PrintSheet"), complainttext::PrintFailed, [&] {
        const auto [name, tel] = companyNameAndPhone(Connection::main());
        QVector<FieldDef> fields;
        // Names and values are matched by position: the third name, ChuliFangshi, belongs to the
        // third value, s.ChuliFangshi. A field added here needs its value at the same place in
        // appendRow, and the template refers to the names.
        for (const char* n : {"COMname", "COMtel", "ChuliFangshi", "ChuliFlag", "BToushuMan", "DepartName", "TsDate", "ChuliManName",
                              "PrintMan", "ZDName"})
            fields << FieldDef::of(QString::fromLatin1(n), FieldType::String, 255);
        doc.createFields(fields);
        doc.appendRow({name, tel, s.ChuliFangshi, s.ChuliFlag, s.BToushuMan, s.DepartName, s.TsDate, s.ChuliManName, s.PrintMan, s.ZDName});
        return true;
    });
    if (!header) return false;
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(form);
    if (!printer) return false;
    // Without a mark function the sheet is simply printed. A mark that returns false ends the
    // print before any output, so no sheet goes out uncounted.
    if (mark && !mark()) return false;
    // Doc is the name under which the template finds the row.
    return PutOutOnChosenPrinter(
        *printer, [&] { return PrintReportTemplate(kSheet, {{QStringLiteral("Doc"), &doc}}, PrintModePrint, QString(), form); },
        form->formClassName(), QStringLiteral("PrintSheet"), form->hintCaption());
}

// Sets key and mode before showing, since formShow loads the record by them.
void EditComplaint(int Key, int Mode, QWidget* parent)
{
    auto* f = new TFrmKefuToushuEdit;
    f->setComplaint(Key, Mode);
    ShowFormModal(f, parent);
}
