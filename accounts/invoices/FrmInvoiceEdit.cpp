/*
 * Edits one invoice in a modal form on top of the general record editor. EditInvoice() creates the
 * form and setInvoice() chooses between a new and a stored record before it is shown. Saving
 * passes through validate(), then beforeWrite(), which locks and checks again, and writeRecord(),
 * which completes the record and adds the log line. Most fields are bound through Fields, but the
 * amount is carried by hand in recordLoaded() and writeRecord().
 */
#include "FrmInvoiceEdit.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "db/DataSet.h"
#include "db/DbError.h"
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
// The visible text is only an ellipsis, so the caption is set as the accessible name. Without
// focus the button is skipped by Tab, and a click leaves the focus where it was.
QToolButton* invoicePicker(const QString& name, const QString& caption)
{
    auto* b = kit::named(new QToolButton, name);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(caption);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
IdComboBox* invoiceCombo(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    // Typed text is not added to the list as an item. It may therefore match no entry, a case that
    // input() and writeRecord() handle.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
} // namespace

TFrmInvoiceEdit::TFrmInvoiceEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmInvoiceEdit"));
    setCaption(QStringLiteral("发票"));
    setTable(QStringLiteral("FinInvoiceInOut"), QStringLiteral("Recnum"));
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setModifyRight(Right::InvoiceEdit);

    QGridLayout* g = fieldsLayout();
    InvoiceCode = Fields->add(g, 0, 0, QStringLiteral("发票单号"), kit::named(new QLineEdit, QStringLiteral("InvoiceCode")),
                              QStringLiteral("InvoiceCode"));
    InvoiceDate = Fields->add(g, 0, 2, QStringLiteral("发票日期"), kit::named(new DateTimeEdit, QStringLiteral("InvoiceDate")),
                              QStringLiteral("InvoiceDate"));
    // Bound by position, so the order of the items is part of the stored data: 普通发票 is 0, 增值发票 1
    // and 其他发票 2. Reordering them would give existing invoices another type. The same holds for 收到
    // as 0 and 开出 as 1 below.
    InvoiceType = Fields->addCombo(g, 1, 0, QStringLiteral("发票类型"), kit::named(new QComboBox, QStringLiteral("InvoiceType")),
                                   QStringLiteral("InvoiceType"), ComboValue::Index);
    InvoiceType->addItems({QStringLiteral("普通发票"), QStringLiteral("增值发票"), QStringLiteral("其他发票")});
    InvoiceInout = Fields->addCombo(g, 1, 2, QStringLiteral("收开类型"), kit::named(new QComboBox, QStringLiteral("InvoiceInout")),
                                    QStringLiteral("InvoiceInout"), ComboValue::Index);
    InvoiceInout->addItems({QStringLiteral("收到"), QStringLiteral("开出")});
    ClientID = Fields->addCombo(g, 2, 0, QStringLiteral("往来单位"), invoiceCombo(QStringLiteral("ClientID")), QStringLiteral("ClientID"),
                                ComboValue::Id, 3);
    SPClientID = invoicePicker(QStringLiteral("SPClientID"), QStringLiteral("选择往来单位"));
    g->addWidget(SPClientID, 2, 4);
    YewuCode = Fields->add(g, 3, 0, QStringLiteral("业务单号"), kit::named(new QLineEdit, QStringLiteral("YewuCode")), QStringLiteral("YewuCode"));
    UserName = Fields->add(g, 3, 2, QStringLiteral("客户名称"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    // Not bound to a column: recordLoaded() fills it and writeRecord() stores it. It must be given
    // to lockAlso() separately, or it would not follow the locking of the bound fields.
    SumMoneys = kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("SumMoneys"));
    SumMoneys->setAllowNegative(false);
    kit::addField(g, 4, 0, QStringLiteral("发票金额"), SumMoneys);
    Fields->lockAlso(SumMoneys);
    DepartID = Fields->addCombo(g, 4, 2, QStringLiteral("部    门"), invoiceCombo(QStringLiteral("DepartID")), QStringLiteral("DepartID"),
                                ComboValue::Id);
    SPDepartID = invoicePicker(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    g->addWidget(SPDepartID, 4, 4);
    InputMan = Fields->addCombo(g, 5, 0, QStringLiteral("经 办 人"), invoiceCombo(QStringLiteral("InputMan")), QStringLiteral("InputMan"),
                                ComboValue::Code);
    SPInputMan = invoicePicker(QStringLiteral("SPInputMan"), QStringLiteral("选择经办人"));
    g->addWidget(SPInputMan, 5, 4);
    Summary = Fields->add(g, 6, 0, QStringLiteral("摘    要"), kit::named(new QLineEdit, QStringLiteral("Summary")), QStringLiteral("Summary"), 3);
    Notes = Fields->add(g, 7, 0, QStringLiteral("备    注"), kit::named(new MemoEdit, QStringLiteral("Notes")), QStringLiteral("Notes"), 3);
    // The pickers change the combos beside them, so they have to be locked together with the
    // fields.
    for (QWidget* w : {static_cast<QWidget*>(SPClientID), static_cast<QWidget*>(SPDepartID), static_cast<QWidget*>(SPInputMan)})
        Fields->lockAlso(w);

    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Close);
    btnSavePrint = kit::button(QStringLiteral("btnSavePrint"), QStringLiteral("保存打印"), this);
    buttonBar()->addWidget(btnSavePrint);
    Fields->lockAlso(btnSavePrint);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));

    // Filled in the constructor, before a record is chosen or shown, so that the stored ids and
    // codes find their items.
    guarded(this, QStringLiteral("create"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillComboByKind(ClientID, ComboKind::Partners);
        FillStaffCombo(InputMan, StaffRole::Any);
    });
    InstallStaffComboCheck(InputMan);
    connect(SPClientID, &QToolButton::clicked, this, [this] { SelectClient(ClientID, 200); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(DepartID); });
    connect(SPInputMan, &QToolButton::clicked, this, [this] { SelectStaff(InputMan); });
    connect(btnSavePrint, &QPushButton::clicked, this, &TFrmInvoiceEdit::savePrint);
    resize(600, 420);
}

// Must run before the form is shown. A key of 0 or less opens a new invoice; any other is taken as
// the Recnum of the invoice to change.
void TFrmInvoiceEdit::setInvoice(int Recnum)
{
    if (Recnum <= 0) {
        setMode(EditMode::New);
        setCaption(QStringLiteral("发票添加"));
        return;
    }
    setMode(EditMode::Modify);
    setRecordKey(Recnum);
    setCaption(QStringLiteral("发票修改"));
}

void TFrmInvoiceEdit::formShow()
{
    TRecordEditorBase::formShow();
    // Set after the base's formShow(), so this is the state that stands: the button needs an
    // editable record and also the print right.
    btnSavePrint->setEnabled(!isReadOnly() && HasRight(Right::InvoicePrint));
}

void TFrmInvoiceEdit::newRecord()
{
    InvoiceType->setCurrentIndex(0);
    // Position 1 is 开出, so a new invoice starts as issued.
    InvoiceInout->setCurrentIndex(1);
    // The server's time is used, so a wrong clock on the workstation does not date the invoice.
    InvoiceDate->setDateTime(GetServerDateTime());
    SumMoneys->clear();
    // The operator and their department are only proposals and can be changed. Without the data
    // module both steps are skipped.
    if (DM_data) {
        SelectComboByCode(InputMan, DM_data->OperatorID);
        DepartID->setCurrentIndex(IndexOfComboObject(DepartID, DM_data->OperatorDepartID));
    }
    ClientID->setCurrentIndex(-1);
}

void TFrmInvoiceEdit::recordLoaded()
{
    // An id of 0 means that no partner or department is set, so the combo is shown blank.
    if (Record->asInteger(QStringLiteral("ClientID")) == 0) ClientID->setCurrentIndex(-1);
    if (Record->asInteger(QStringLiteral("DepartID")) == 0) DepartID->setCurrentIndex(-1);
    const QVariant money = Record->value(QStringLiteral("SumMoneys"));
    // A null amount is shown as an empty field, not as zero, which keeps a missing amount apart
    // from a real 0.
    SumMoneys->setText(money.isNull() ? QString() : Currency::fromVariant(money).toString(4));
}

// The snapshot used by both checks and by writeRecord(), so they read the controls by the same
// rules. A new invoice has recnum 0. The handler is passed as the text shown, not as a code, and a
// blank or unmatched department becomes 0.
InvoiceInput TFrmInvoiceEdit::input() const
{
    InvoiceInput in;
    in.recnum = mode() == EditMode::New ? 0 : recordKey().toInt();
    in.InvoiceCode = InvoiceCode->text();
    in.InvoiceDate = InvoiceDate->dateTime();
    in.InvoiceType = InvoiceType->currentIndex();
    in.InvoiceInout = InvoiceInout->currentIndex();
    in.SumMoneys = SumMoneys->text();
    in.InputMan = InputMan->currentText().trimmed().isEmpty() ? QString() : InputMan->currentText();
    in.DepartID = DepartID->currentText().trimmed().isEmpty() ? 0 : std::max(0, DepartID->currentId());
    return in;
}

StepResult TFrmInvoiceEdit::validate()
{
    // If the check itself fails to run, there is no result to use and the refusal takes its place,
    // so an invoice that could not be checked is not saved.
    return guarded(this, QStringLiteral("validate"), [&] { return checkInvoice(input(), Connection::main()); })
        .value_or(StepResult::refuse(QStringLiteral("保存失败,请重新操作!")));
}

StepResult TFrmInvoiceEdit::beforeWrite()
{
    Connection& db = Connection::main();
    // The lock comes before the second check: what validate() saw may have changed since, and a
    // check made before the lock could go stale again.
    if (StepResult r = lockInvoiceForSave(Workstation::program(), mode() == EditMode::New ? 0 : recordKey().toInt()); !r) return r;
    return checkInvoice(input(), db);
}

void TFrmInvoiceEdit::writeRecord()
{
    const InvoiceInput in = input();
    Record->setValue(QStringLiteral("InvoiceCode"), in.InvoiceCode.trimmed());
    for (const char* f : {"Summary", "YewuCode", "UserName"})
        Record->setValue(QString::fromLatin1(f), Record->asString(QString::fromLatin1(f)).trimmed());
    Record->setValue(QStringLiteral("Notes"), Notes->toPlainText().trimmed());
    const std::optional<Currency> money = Currency::parseTyped(in.SumMoneys);   // read by checkInvoice
    // An amount that cannot be parsed is stored as null; the log line below then shows the zero
    // amount.
    Record->setValue(QStringLiteral("SumMoneys"), money ? money->toVariant() : QVariant());
    // a handler typed but not chosen: the operator
    if (GetComboCode(InputMan).isEmpty() && DM_data) {
        Record->setValue(QStringLiteral("InputMan"), DM_data->OperatorID);
        // Keeps the name on the form in step with the code just stored.
        InputMan->setEditText(DM_data->OperatorName);
    }
    // Comes after the setValue() calls, because values set later would miss this write.
    TRecordEditorBase::writeRecord();
    // the save's line goes with its transaction: stored with the invoice, or neither
    Workstation::program().writeLog(InvoiceMenu, QStringLiteral("保存发票 编号：") + in.InvoiceCode.trimmed() + QStringLiteral("，金额：") +
                                                     money.value_or(Currency()).toString(2));
}

StepResult TFrmInvoiceEdit::failureAsRefusal(const DbError& error) const
{
    // Recognises a repeated number by a name inside the database's message and points the refusal
    // at the number field. The match is case-sensitive, so it depends on that name staying as
    // written. Other errors get done(), meaning that there is no special wording for them here.
    if (QString::fromUtf8(error.what()).contains(QStringLiteral("fininvoiceinout_code")))
        return StepResult::refuse(QStringLiteral("发票单号重复!"), QStringLiteral("InvoiceCode"));
    return StepResult::done();
}

bool TFrmInvoiceEdit::savePrint()
{
    if (!HasRight(Right::InvoicePrint)) return false;
    // The print right is tested before this, so nothing is stored when printing is not allowed.
    // The form stays open after the save because the key is read from the record next, and a new
    // invoice has none until it is stored.
    if (!save(AfterSave::Stay)) return false;
    const QString key = Record->asString(QStringLiteral("Recnum"));
    // The invoice is already saved here. A print failure is reported but does not undo the save:
    // the form still closes and the result is true.
    guardedStep<std::exception>(this, QStringLiteral("savePrint"), QStringLiteral("打印出错！"),
                                [&] { PrintDocument(key, PrintKind::Invoice, 0, QString(), this); });
    close();
    return true;
}

// True only when the dialog ended as accepted. A Recnum of 0 adds an invoice.
bool EditInvoice(int Recnum, QWidget* parent)
{
    auto* f = new TFrmInvoiceEdit;
    f->setInvoice(Recnum);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
