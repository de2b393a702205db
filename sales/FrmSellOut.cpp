/*
 * Builds the sales document form and moves data between its boxes and the sales document behind
 * the model. Both constructors run build(), which creates the boxes, line columns, connections and
 * combo contents. Lines are entered in a dialog that works on doc() itself, so warehouse and
 * customer are first copied from the boxes into the header; an imported order goes the other way,
 * from the header back into boxes. A customer or member change is put to the document first, and
 * when it is refused the box returns to the value the document remembers.
 */
#include "FrmSellOut.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmDiqu.h"
#include "FrmSellOutDetail.h"
#include "Guarded.h"
#include "InputText.h"
#include "LoginState.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "SalesDocumentModel.h"
#include "SalesTexts.h"
#include "StockTexts.h"
#include "lists/ComboFillers.h"
#include "names/SysParams.h"
#include "print/ReportPrint.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/Messages.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>

namespace {
// The pickers of other areas, reached through their launchers: the approved sales orders
// (mode 2) and the members of customer relations.
const QString kOrderPicker = QStringLiteral("SelectSalesOrder");
const QString kMemberPicker = QStringLiteral("SelectMember");

// The box creates the action and so owns it; callers keep the pointer only to connect and switch
// it. Beside the icon the text is not painted, it serves as the tool tip.
QAction* boxButton(QLineEdit* box, const QString& name, const QString& text)
{
    QAction* a = box->addAction(box->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    a->setObjectName(name);
    a->setText(text);
    return a;
}
} // namespace

TFrmSellOut::TFrmSellOut(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmSellOut"));
    setCaption(QStringLiteral("销售单"));
    // doc() reads the document through model(), so the model must be set before the approve button
    // below asks approvalShown().
    setModel(new sales::SalesDocumentModel(sales::SalesOutKind::instance(), Workstation::program()));
    setCommands({Command::Prior, Command::Next, Command::Add, Command::Edit, Command::Delete, Command::Cancel,
                 Command::Save, Command::Print, Command::Approve, Command::Exit});
    build();
    // with parameter 32 = 0 printing is the last step of the form: no approve button
    if (QAction* a = command(Command::Approve)) a->setVisible(doc().approvalShown());
}

// Object name, commands and approve button are left to the derived form. build() has finished when
// the derived constructor's body starts, so the boxes can be used there, and a grid key or import
// kind set there replaces the one from build().
TFrmSellOut::TFrmSellOut(QWidget* parent, DocumentModel* model, const QString& caption) : TDocumentFormBase(parent)
{
    setCaption(caption);
    setModel(model);
    build();
}

TFrmSellOut::~TFrmSellOut()
{
    // a member box that keeps the focus (a refusal focuses it) loses it as the form's widgets
    // go, after this form's own part is gone: it must not call back into it
    if (CustomCode) CustomCode->disconnect(this);
}

void TFrmSellOut::build()
{
    setGridKey(QStringLiteral("DBGrid1_SellOutKd"));
    setImportKind(9);

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("销售日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("库房名称"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"),
                             QStringLiteral("SPStore"), [this] { SelectStore(CMBStore); });
    CMBClientID = addComboField(1, 0, QStringLiteral("销售门店"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"),
                                QStringLiteral("SPClientID"), [this] {
                                    SelectClient(CMBClientID, 1);
                                    // The connection to activated further down covers a choice
                                    // made in the combo's own list; a customer taken from the
                                    // picker gets the same check here.
                                    customerChosen();
                                });
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    // The department is read when the picker is opened, not when the form is built, so the staff
    // offered follow the department chosen at that moment.
    CMBSellMan = addStaffField(1, 6, QStringLiteral("销售人员"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), [this] { SelectStaff(CMBSellMan, 1, GetComboObjectId(CMBDepartID)); });
    CMBSellMan2 = addStaffField(2, 0, QStringLiteral("销售员二"), QStringLiteral("CMBSellMan2"), QStringLiteral("SellMan2"),
                                QStringLiteral("SPSellMan2"), [this] { SelectStaff(CMBSellMan2, 1, GetComboObjectId(CMBDepartID)); });
    OldInOutNo = addField(2, 3, QStringLiteral("订 单 号"), kit::named(new QLineEdit, QStringLiteral("OldInOutNo")),
                          QStringLiteral("OldInOutNo"));
    OldInOutNoButton = boxButton(OldInOutNo, QStringLiteral("OldInOutNoButton"), QStringLiteral("选择销售订单"));
    CustomCode = addField(2, 6, QStringLiteral("客户编号"), kit::named(new QLineEdit, QStringLiteral("CustomCode")),
                          QStringLiteral("CustomCode"));
    CustomCodeButton = boxButton(CustomCode, QStringLiteral("CustomCodeButton"), QStringLiteral("选择客户"));
    UserName = addField(3, 0, QStringLiteral("用户姓名"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(3, 3, QStringLiteral("联系电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    UserAddress = addField(3, 6, QStringLiteral("用户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                           QStringLiteral("UserAddress"), 2);
    // The check box has no column of its own: it is bound to a bit of YewuFlag, and is therefore
    // placed in the header grid by hand instead of through addField().
    CBLahuo = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("需送货")), QStringLiteral("CBLahuo")), QStringLiteral("YewuFlag"), 1);
    headerLayout()->addWidget(CBLahuo, 4, 1);
    SonghuoDate = addField(4, 3, QStringLiteral("送货日期"), kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate")),
                           QStringLiteral("SonghuoDate"));
    Invoice = addField(4, 6, QStringLiteral("发 票 号"), kit::named(new QLineEdit, QStringLiteral("Invoice")), QStringLiteral("Invoice"));
    ReceMoneys = addField(5, 0, QStringLiteral("实收金额"), kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("ReceMoneys")),
                          QStringLiteral("ReceMoneys"));
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    Introducer = Fields->add(bottomLayout(), 0, 2, QStringLiteral("介绍人"), kit::named(new QLineEdit, QStringLiteral("Introducer")),
                             QStringLiteral("Introducer"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    setFirstField(CMBStore);

    addLineColumns({QStringLiteral("SelfCode"), QStringLiteral("ChucangCode"), QStringLiteral("GoodsName"), QStringLiteral("Model"),
                    QStringLiteral("Style"), QStringLiteral("Unit"), QStringLiteral("GoodsState"), QStringLiteral("Amount"),
                    QStringLiteral("OldSalePrice"), QStringLiteral("Discount"), QStringLiteral("SalePrice"), QStringLiteral("Moneys"),
                    QStringLiteral("Notes")});
    NBatchDiscount = new QAction(salestext::BatchDiscountCaption, this);
    NBatchDiscount->setObjectName(QStringLiteral("NBatchDiscount"));
    PopupMenu1->addAction(NBatchDiscount);
    connect(NBatchDiscount, &QAction::triggered, this, [this] { batchDiscount(); });

    // The look-up object is kept because the return form deletes it. A typed number goes straight
    // to importOrder(); pickOrder() gets there through the picker.
    OldInOutNoLookUp = setLookUpField(OldInOutNo, [this] { importOrder(OldInOutNo->text()); }, [this] { pickOrder(); });
    connect(OldInOutNoButton, &QAction::triggered, this, &TFrmSellOut::pickOrder);
    connect(CustomCodeButton, &QAction::triggered, this, &TFrmSellOut::pickMember);
    // Enter and leaving the box both emit editingFinished, and pickMember() calls the same slot,
    // so memberEntered() can run again for a code already taken.
    connect(CustomCode, &QLineEdit::editingFinished, this, &TFrmSellOut::memberEntered);
    // Qt emits activated for the user's choice and not for an index set in code, so putting the
    // old customer back does not start the check again.
    connect(CMBClientID, &QComboBox::activated, this, &TFrmSellOut::customerChosen);
    connect(CBLahuo, &QCheckBox::toggled, this, &TFrmSellOut::followDelivery);
    // The filter of this class has no case for the order box; the return form's override uses it
    // to swallow the double click. Qt calls the filter installed last first, so this one sees the
    // event before any filter set on these boxes earlier.
    for (QWidget* w : {static_cast<QWidget*>(OldInOutNo), static_cast<QWidget*>(CustomCode), static_cast<QWidget*>(UserAddress)})
        w->installEventFilter(this);

    // The fills share one guarded call: an exception in one of them skips the combos after it.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Salesman);
        FillStaffCombo(CMBSellMan2, StaffRole::Salesman);
    });
    resize(1040, 660);
}

// The approval model is tried first, and whatever else is set is taken for a SalesDocumentModel
// without a check. A form derived from this one must therefore use one of the two. The reference
// is to the model's own document, so changes made through it are changes to what is saved.
sales::SalesDocument& TFrmSellOut::doc() const
{
    if (auto* a = qobject_cast<sales::SalesApprovalModel*>(model())) return a->sale();
    return static_cast<sales::SalesDocumentModel*>(model())->sale();
}

// The document's kind and the operator's scopes narrow the list, so the return form gets its own
// documents without overriding this.
ListQuery TFrmSellOut::documentList()
{
    return sales::SalesDocument::openDocuments(doc().kind(), doc().env().scopes, GetSysbaseValue(SysParam::SeparateApprovalStep))
        .orderBy(QStringLiteral("InOutRecnum"));
}

bool TFrmSellOut::printOut(int documentId, int mode) { return PrintStockDocument(documentId, mode, QString(), this); }

// Another document can change the delivery tick while the editing state stays the same, so the
// date box is adjusted here as well as in editingChanged().
void TFrmSellOut::documentShown() { followDelivery(); }

void TFrmSellOut::editingChanged(bool editing)
{
    NBatchDiscount->setEnabled(editing);
    // A picker button needs editing and a registered launcher; pickOrder() and pickMember() test
    // both again, since a double click or the look-up reaches them without the button.
    OldInOutNoButton->setEnabled(editing && HasLauncher(kOrderPicker));
    CustomCodeButton->setEnabled(editing && HasLauncher(kMemberPicker));
    followDelivery();
}

void TFrmSellOut::followDelivery()
{
    // the delivery date is typed only for a document that needs delivery
    SonghuoDate->setReadOnly(!(isEditing() && CBLahuo->isChecked()));
    // Disabled in one case only: editing with the tick off. While a document is just viewed the
    // box is enabled but read-only, so its date stays readable and cannot be typed over.
    SonghuoDate->setEnabled(CBLahuo->isChecked() || !isEditing());
}

StepResult TFrmSellOut::headerStored()
{
    // the member is stored with the id taken when its code was entered, never found again by
    // a code the member editor may have given another member since
    stock::StockHeader& h = doc().header();
    h.setExtra(sales::salescol::CustomID, doc().memberFor(CustomCode->text()));
    // Taking the tick off leaves the date standing in its box, so it is dropped from the header
    // here; otherwise a document without delivery would keep a delivery date.
    if (!CBLahuo->isChecked()) h.setExtra(sales::salescol::SonghuoDate, QVariant());
    return StepResult::done();
}

// ---- lines

bool TFrmSellOut::lineHeader()
{
    // All three checks come before the first write, so after a refusal StoreID and ClientID in the
    // header are still the old ones. An id of 0 or less means that nothing is chosen.
    const int store = GetComboObjectId(CMBStore);
    if (store <= 0) {
        showStep(StepResult::refuse(ordertext::NoWarehouseForLine, QStringLiteral("CMBStore")));
        return false;
    }
    const int client = GetComboObjectId(CMBClientID);
    if (client <= 0) {
        showStep(StepResult::refuse(salestext::NoSalesCustomer, QStringLiteral("CMBClientID")));
        return false;
    }
    // the lines are priced for this customer
    if (!showStep(doc().checkCustomerChange(client))) {
        // With lines priced for customer 5 and the combo moved to 8, a refusal sets the combo back
        // to 5, so box and line prices agree again.
        CMBClientID->selectId(doc().pricedForCustomer());
        return false;
    }
    doc().header().StoreID = store;
    doc().header().ClientID = client;
    return true;
}

void TFrmSellOut::addLine()
{
    if (!isEditing() || !lineHeader()) return;
    // Goods code 0 asks for a new line. The member id comes from the code now in the box, so the
    // line can be priced for a member whose header is not stored yet.
    ShowSalesLine(0, doc().header().StoreID, doc().header().ClientID, doc(), QString(), doc().memberFor(CustomCode->text()), this);
}

void TFrmSellOut::changeLine()
{
    // lineHeader() stands last because it shows messages: outside editing, or with no line to
    // change, the call ends silently and leaves the header alone.
    if (!isEditing() || doc().lines().isEmpty() || !lineHeader()) return;
    ShowSalesLine(doc().lines().asInteger(QStringLiteral("GoodsCode")), doc().header().StoreID, doc().header().ClientID, doc(),
                  doc().lines().asString(QStringLiteral("GoodsState")), doc().memberFor(CustomCode->text()), this);
}

bool TFrmSellOut::batchDiscount()
{
    if (!isEditing() || doc().lines().isEmpty()) return false;
    const QString d = InputText(salestext::BatchDiscountCaption, salestext::BatchDiscountPrompt, QString()).trimmed();
    // An empty or blank answer changes nothing. Other text goes on as typed, and
    // applyBatchDiscount() decides what it accepts.
    if (d.isEmpty()) return false;
    return doc().applyBatchDiscount(d);
}

// ---- customer, order and member

void TFrmSellOut::customerChosen()
{
    if (!isEditing()) return;
    // lineHeader() asks the same question again before a line is entered, which also covers a
    // combo changed without this slot.
    if (!showStep(doc().checkCustomerChange(GetComboObjectId(CMBClientID)))) CMBClientID->selectId(doc().pricedForCustomer());
}

// Works in two parts. Inside guarded() the order is found, the question asked and the document
// filled; the boxes are refreshed only after that has succeeded. A refusal gives false and a
// failed guarded call gives no value, and both end here with the boxes untouched.
bool TFrmSellOut::importOrder(const QString& number)
{
    if (!isEditing()) return false;
    const std::optional<bool> imported = guarded(this, QStringLiteral("ImportOrder"), [&] {
        const Result<int> found = doc().findImportableOrder(number);
        if (!found) return showStep(found.refusal());
        const int order = *found;
        // Stays false for an empty list and for the answer No. No is not a cancel: the order is
        // still imported, only without emptying the list first.
        bool clear = false;
        if (!doc().lines().isEmpty()) clear = ShowMessage(salestext::ClearLinesQuestion, QStringLiteral("提示"), MsgIcon::Question,
                                                          MsgButtons::YesNo, this) == MsgResult::Yes;
        doc().importOrder(order, clear);
        return true;
    });
    if (!imported.value_or(false)) return false;
    // the order's header, shown in the boxes (still to be saved)
    const stock::StockHeader& h = doc().header();
    // Only the boxes set below take the order's values; what was typed in others, such as the
    // address or the introducer, stays as it is.
    CMBStore->selectId(h.StoreID);
    CMBClientID->selectId(h.ClientID);
    CMBDepartID->selectId(h.DepartID);
    // The salesman is kept as a code, not an id, so this combo is set by code, unlike the three
    // above.
    CMBSellMan->setCurrentIndex(idcombo::indexOfCode(CMBSellMan, h.SellMan));
    idcombo::setChosenCode(CMBSellMan, h.SellMan);
    Note->setText(h.Note);
    UserName->setText(h.UserName);
    UserTele->setText(h.UserTele);
    OldInOutNo->setText(h.extra(sales::salescol::OldInOutNo).toString());
    updateStatus();
    return true;
}

void TFrmSellOut::pickOrder()
{
    if (!isEditing() || !HasLauncher(kOrderPicker)) return;
    const QString no = CallLauncher(kOrderPicker, {2}).toString().trimmed();
    // The picked number takes the same way as a typed one, so the order is looked up and checked
    // again and not taken on the picker's word.
    if (!no.isEmpty()) importOrder(no);
}

void TFrmSellOut::pickMember()
{
    if (!isEditing() || !HasLauncher(kMemberPicker)) return;
    const QString code = CallLauncher(kMemberPicker, {}).toString().trimmed();
    if (code.isEmpty()) return;
    // setText() does not emit editingFinished, so memberEntered() has to be called by hand
    // afterwards.
    CustomCode->setText(code);
    memberEntered();
}

void TFrmSellOut::memberEntered()
{
    if (!isEditing()) return;
    const QString code = CustomCode->text().trimmed();
    // An emptied box ends here: the contact boxes keep their text and the document is not asked.
    if (code.isEmpty()) return;
    if (!showStep(doc().checkMemberChange(code))) {
        // The lock is asked before the member is looked up, so a refused code never reaches
        // enterMember() and the box shows the remembered member again.
        CustomCode->setText(doc().rememberedMember());
        return;
    }
    guarded(this, QStringLiteral("FindMember"), [&] {
        // When no member comes back, name, telephone and address stay as typed.
        if (const auto m = doc().enterMember(code)) {
            UserName->setText(m->CustomName);
            UserTele->setText(m->CustomTel);
            UserAddress->setText(m->CustomAdder);
        }
    });
}

bool TFrmSellOut::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true keeps the double click from the box, which would otherwise select a word.
    // Outside editing it passes through, so text can still be selected for copying.
    if (e->type() == QEvent::MouseButtonDblClick && isEditing()) {
        if (watched == UserAddress) {
            ShowRegionDropDown(UserAddress);
            return true;
        }
        if (watched == CustomCode) {
            pickMember();
            return true;
        }
    }
    return TDocumentFormBase::eventFilter(watched, e);
}

void ShowSalesDocument(int InOutRecnum, int EditFlag, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmSellOut;
    // The document is opened before the form is shown. The form gets no parent here and is not
    // deleted here; it is handed to ShowFormModal() together with the parent.
    f->openDocument(InOutRecnum, EditFlag);
    ShowFormModal(f, parent);
}
