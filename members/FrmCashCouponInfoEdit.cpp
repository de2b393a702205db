/*
 * Builds the dialog that issues new vouchers or changes an existing one, and carries its entries
 * to the voucher functions. For new vouchers the open tab decides where the numbers come from:
 * validate turns that tab into numbers_, and beforeWrite hands numbers_ and the collected fields
 * to issueVouchers. A change goes through the same two steps but ends in changeVoucher. A save
 * therefore depends on validate having run first, and showing a record depends on the combos and
 * the department list being filled already, because stored ids are looked up in them.
 */
#include "FrmCashCouponInfoEdit.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace members;

TFrmCashCouponInfoEdit::TFrmCashCouponInfoEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmCashCouponInfoEdit"));
    setCaption(vouchertext::Caption + QStringLiteral("修改"));
    setNewCaption(vouchertext::Caption + QStringLiteral("添加"));
    setLogName(vouchertext::Caption);
    setTable(QStringLiteral("CashCouponInfo"), QStringLiteral("DjRecnum"));
    // beforeWrite hands the version read to changeVoucher, which compares it in the kind's words
    setVersionCheck(VersionCheck::ByStep);
    setModifyRight(Right::VoucherEdit);
    setSaveMessages(vouchertext::Saved, QStringLiteral("数据保存失败!"));
    QGridLayout* g = fieldsLayout();

    // The tab order is part of the logic: validate reads index 0 as one number, 1 as a list and
    // the last as a range, and formShow hides 1 and 2 by index. Moving or inserting a tab here
    // means changing both.
    PageControl1 = kit::named(new QTabWidget, QStringLiteral("PageControl1"));
    auto* single = new QWidget;
    auto* gs = new QGridLayout(single);
    DjCode = kit::named(new QLineEdit, QStringLiteral("DjCode"));
    kit::addField(gs, 0, 0, QStringLiteral("代金券号"), DjCode);
    PageControl1->addTab(single, QStringLiteral("单个号码"));
    auto* list = new QWidget;
    auto* gl = new QGridLayout(list);
    CodeList = kit::named(new MemoEdit, QStringLiteral("CodeList"));
    CodeList->setMaximumHeight(90);
    kit::addField(gl, 0, 0, QStringLiteral("代金券号"), CodeList);
    PageControl1->addTab(list, QStringLiteral("批量(一行一个)"));
    auto* range = new QWidget;
    auto* gr = new QGridLayout(range);
    CodePrefix = kit::named(new QLineEdit, QStringLiteral("CodePrefix"));
    BeginCode = kit::named(new QLineEdit, QStringLiteral("BeginCode"));
    EndCode = kit::named(new QLineEdit, QStringLiteral("EndCode"));
    kit::addField(gr, 0, 0, QStringLiteral("号码前缀"), CodePrefix);
    kit::addField(gr, 1, 0, QStringLiteral("开始号码"), BeginCode);
    kit::addField(gr, 1, 2, QStringLiteral("结束号码"), EndCode);
    gr->addWidget(new QLabel(QStringLiteral("如:1-9999不够位数将自动用0补位\n例：前缀A，号码段1至0100，生成A0001至A0100")), 2, 0, 1, 4);
    PageControl1->addTab(range, QStringLiteral("批量(号码段)"));
    g->addWidget(PageControl1, 0, 0, 1, 4);

    // Inputs placed through Fields are tied to a record column by name. Those placed with
    // kit::addField, such as the department and the person, have no column here, so recordLoaded
    // fills them by hand.
    FabuDate = kit::named(new DateTimeEdit, QStringLiteral("FabuDate"));
    Fields->add(g, 1, 0, QStringLiteral("发布日期"), FabuDate, QStringLiteral("FabuDate"));
    Moneys = kit::named(new MoneyEdit, QStringLiteral("Moneys"));
    Fields->add(g, 1, 2, QStringLiteral("发行金额"), Moneys, QStringLiteral("Moneys"));
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("发布部门选择"));
    kit::addField(g, 2, 0, QStringLiteral("发布部门"), DepartID);
    JsrMan = kit::named(new IdComboBox, QStringLiteral("JsrMan"));
    // A name can be typed as well as picked, which is why fields() passes on both the code and the
    // text.
    JsrMan->setEditable(true);
    SPJsrMan = TListFormBase::searchPickerButton(QStringLiteral("SPJsrMan"), QStringLiteral("经手人选择"));
    kit::addField(g, 2, 2, QStringLiteral("经手人"), JsrMan);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(SPDepartID);
    pickers->addWidget(SPJsrMan);
    g->addLayout(pickers, 2, 4);
    BeginDate = kit::named(new DateEdit, QStringLiteral("BeginDate"));
    Fields->add(g, 3, 0, QStringLiteral("开始日期"), BeginDate, QStringLiteral("BeginDate"));
    EndDate = kit::named(new DateEdit, QStringLiteral("EndDate"));
    Fields->add(g, 3, 2, QStringLiteral("到期日期"), EndDate, QStringLiteral("EndDate"));
    Notes = kit::named(new QLineEdit, QStringLiteral("Notes"));
    Fields->add(g, 4, 0, QStringLiteral("备注"), Notes, QStringLiteral("Notes"), 3);
    Departs = kit::named(new QListWidget, QStringLiteral("Departs"));
    Departs->setMaximumHeight(110);
    kit::addField(g, 5, 0, QStringLiteral("使用范围"), Departs, 3);

    BtnSave = addSaveButton(QStringLiteral("BtnSave"), QStringLiteral("保存"), AfterSave::Close);
    addCloseButton(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    connect(SPDepartID, &QToolButton::clicked, this, [this] { masterpick::department(DepartID); });
    connect(SPJsrMan, &QToolButton::clicked, this, [this] { masterpick::staff(JsrMan, -1); });
    resize(560, 520);
}

// Fills the choices before the base class shows the form, since newRecord selects a person in
// JsrMan and recordLoaded looks up the department and ticks rows in Departs. With empty lists
// those selections would find nothing.
void TFrmCashCouponInfoEdit::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(JsrMan, StaffRole::Any);
        SqlResult r = Workstation::program().connection().run(
            QStringLiteral("SELECT DepartName, DepartID FROM Department ORDER BY DepartName"));
        while (r.next()) {
            // Giving Departs as the parent adds the item to the list and makes the list its owner.
            // The department id goes into UserRole, where recordLoaded and fields() read it back.
            auto* item = new QListWidgetItem(r.value(0).toString().trimmed(), Departs);
            item->setData(Qt::UserRole, r.value(1).toInt());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Qt draws the box once the item has a check state, so the unticked state is set
            // explicitly.
            item->setCheckState(Qt::Unchecked);
        }
    });
    TRecordEditorBase::formShow();
    // A change concerns one voucher, so the list and range tabs are hidden and the single number
    // remains.
    if (mode() != EditMode::New) {
        PageControl1->setTabVisible(1, false);
        PageControl1->setTabVisible(2, false);
    }
}

// Starts a new issue from the server's clock, so a wrong clock on the workstation does not shift
// the dates. The validity is counted as 365 days, not as a calendar year: across a 29 February it
// ends one day short of the same date next year.
void TFrmCashCouponInfoEdit::newRecord()
{
    const QDateTime now = GetServerDateTime();
    FabuDate->setDateTime(now);
    BeginDate->setDate(now.date());
    EndDate->setDate(now.date().addDays(365));
    if (DM_data) SelectComboByCode(JsrMan, DM_data->OperatorID);
}

// Shows what the field binder does not cover. The ticked departments are not a column of the
// record but are read separately by the voucher's key.
void TFrmCashCouponInfoEdit::recordLoaded()
{
    DjCode->setText(Record->value(QStringLiteral("DjCode")).toString().trimmed());
    DepartID->setCurrentIndex(IndexOfComboObject(DepartID, Record->value(QStringLiteral("DepartID")).toInt()));
    ShowStoredStaff(JsrMan, Record->value(QStringLiteral("JsrMan")).toString().trimmed());
    QList<int> chosen;
    guarded(this, QStringLiteral("FormShow"),
            [&] { chosen = voucherDepartments(Workstation::program().connection(), recordKey().toInt()); });
    // Each row is set to ticked or unticked, so no tick from before survives the load.
    for (int i = 0; i < Departs->count(); ++i)
        Departs->item(i)->setCheckState(chosen.contains(Departs->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
}

// Collects the entries as they stand on screen, for both the check in validate and the write in
// beforeWrite. A negative department id, as for no selection, becomes 0, and with no row ticked
// the departments list stays empty.
VoucherFields TFrmCashCouponInfoEdit::fields() const
{
    VoucherFields f;
    f.FabuDate = FabuDate->dateTime();
    f.Moneys = Moneys->value();
    f.DepartID = std::max(0, GetComboObjectId(DepartID));
    f.JsrMan = GetComboCode(JsrMan);
    f.JsrName = JsrMan->currentText().trimmed();
    f.Notes = Notes->text();
    f.BeginDate = BeginDate->date();
    f.EndDate = EndDate->date();
    for (int i = 0; i < Departs->count(); ++i)
        if (Departs->item(i)->checkState() == Qt::Checked) f.departs << Departs->item(i)->data(Qt::UserRole).toInt();
    return f;
}

// Turns the open tab into numbers_ and then checks the other fields. numbers_ is emptied first
// because a refused save can be tried again, and numbers from the earlier attempt would otherwise
// be issued too.
StepResult TFrmCashCouponInfoEdit::validate()
{
    numbers_.clear();
    // A change uses the single number whatever tab index the control reports.
    const int page = mode() == EditMode::New ? PageControl1->currentIndex() : 0;
    if (page == 0) {
        if (DjCode->text().trimmed().isEmpty()) return StepResult::refuse(vouchertext::NoNumber, QStringLiteral("DjCode"));
        numbers_ << DjCode->text().trimmed();
    } else if (page == 1) {
        numbers_ = voucherList(CodeList->toPlainText());
        if (numbers_.isEmpty()) return StepResult::refuse(vouchertext::NoList, QStringLiteral("CodeList"));
    } else {
        const Result<QStringList> r = voucherRange(CodePrefix->text(), BeginCode->text(), EndCode->text());
        if (!r) return r.refusal();
        numbers_ = *r;
    }
    return checkVoucherFields(fields());
}

// Does the whole write through the voucher functions; writeRecord is empty for that reason. It
// relies on numbers_ as validate left it.
StepResult TFrmCashCouponInfoEdit::beforeWrite()
{
    const Workstation ws = Workstation::program();
    if (mode() == EditMode::New) {
        // A single number already taken is refused here so that the message can point at its
        // input. A list or a range goes straight to issueVouchers, whose refusal is passed on.
        if (PageControl1->currentIndex() == 0 && !voucherNumberFree(ws.connection(), numbers_.value(0)))
            return StepResult::refuse(vouchertext::Duplicate, QStringLiteral("DjCode"));
        const Result<int> r = issueVouchers(ws, numbers_, fields());
        return r ? StepResult::done() : r.refusal();
    }
    // The version shown to the operator goes along, so that a change made by someone else in the
    // meantime can be noticed.
    return changeVoucher(ws, recordKey().toInt(), numbers_.value(0), fields(), shownState().version);
}

// Mode and key are set before the form is shown, because formShow already asks for the mode. A
// DjRecnum of 0 or less issues new vouchers.
bool EditVoucher(int DjRecnum)
{
    auto* f = new TFrmCashCouponInfoEdit;
    f->setMode(DjRecnum > 0 ? EditMode::Modify : EditMode::New);
    if (DjRecnum > 0) f->setRecordKey(DjRecnum);
    return ShowFormModal(f) == QDialog::Accepted;
}
