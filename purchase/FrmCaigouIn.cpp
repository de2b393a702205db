/*
 * Enters and changes purchase receipts on a StockDocumentModel, with the document's kind supplying
 * the caption, the model's rules and the list to step through. The boxes hold the header while
 * doc() holds the document, so work on the document from outside the boxes, such as a plan import,
 * first stores the header and shows the document again at the end. Lines are edited in a dialog of
 * their own that works directly on doc(). The pick-up boxes follow both the editing state and the
 * tick of CBLahuo.
 */
#include "FrmCaigouIn.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmCaigouInDetail.h"
#include "FrmDiqu.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "PurchaseImport.h"
#include "PurchaseKinds.h"
#include "PurchaseLists.h"
#include "PurchaseTexts.h"
#include "StockDocumentModel.h"
#include "lists/ComboFillers.h"
#include "print/ReportPrint.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QStyle>

using namespace purchase;

namespace {
// The purchase plan query as a picker of approved plans (mode 2).
const QString kPlanPicker = QStringLiteral("SelectPurchasePlan");
} // namespace

// Delegates to the constructor below and then adds what that one leaves open: object name, grid
// key, import kind and line columns. A form built on the other constructor has to set these
// itself.
TFrmCaigouIn::TFrmCaigouIn(QWidget* parent) : TFrmCaigouIn(PurchaseReceiptKind::instance(), parent)
{
    setObjectName(QStringLiteral("FrmCaigouIn"));
    setGridKey(QStringLiteral("DBGrid1_CaigouInKd"));
    setImportKind(6);
    addLineColumns();
}

// Takes the kind as a parameter, so another kind of purchase receipt can use the same header and
// commands. The kind goes to the model and is kept for documentList().
TFrmCaigouIn::TFrmCaigouIn(const PurchaseReceiptKind& kind, QWidget* parent) : TDocumentFormBase(parent), kind_(kind)
{
    setCaption(kind.caption());
    setModel(new stock::StockDocumentModel(kind, Workstation::program()));
    setCommands({Command::Prior, Command::Next, Command::Add, Command::Edit, Command::Delete, Command::Cancel,
                 Command::Save, Command::Print, Command::Approve, Command::Exit});
    build();
}

void TFrmCaigouIn::build()
{
    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("库房名称"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"),
                             QStringLiteral("SPStore"), [this] { SelectStore(CMBStore); });
    CMBClientID = addComboField(1, 0, QStringLiteral("供 应 商"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"),
                                QStringLiteral("SPClientID"), [this] { SelectClient(CMBClientID, 0); });
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), [this] { SelectStaff(CMBSellMan, 3, GetComboObjectId(CMBDepartID)); });
    UserName = addField(2, 0, QStringLiteral("联 系 人"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(2, 3, QStringLiteral("联系电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    OldInOutNo = addField(2, 6, QStringLiteral("计划单号"), kit::named(new QLineEdit, QStringLiteral("OldInOutNo")),
                          purchasecol::OldInOutNo);
    OldInOutNoButton = OldInOutNo->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    OldInOutNoButton->setObjectName(QStringLiteral("OldInOutNoButton"));
    OldInOutNoButton->setText(QStringLiteral("选择采购计划"));
    CBLahuo = kit::named(new QCheckBox(QStringLiteral("需拉货")), QStringLiteral("CBLahuo"));
    headerLayout()->addWidget(CBLahuo, 3, 1);
    // The tick is a bit of the field and not a field of its own, so it is bound here and not by
    // addField().
    Fields->bindBit(CBLahuo, purchasecol::YewuFlag, 1);
    SonghuoDate = addField(3, 3, QStringLiteral("拉货日期"), kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate")),
                           purchasecol::SonghuoDate);
    UserAddress = addField(3, 6, QStringLiteral("拉货地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                           QStringLiteral("UserAddress"));
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    setFirstField(CMBStore);
    // Lets eventFilter() see the double click on the address box.
    UserAddress->installEventFilter(this);
    // The first function imports the plan whose number was typed, the second picks one; pickPlan()
    // ends in the same importPlan().
    setLookUpField(OldInOutNo, [this] { importPlan(); }, [this] { pickPlan(); });

    connect(CBLahuo, &QCheckBox::toggled, this, [this] { followPickUp(); });
    connect(OldInOutNoButton, &QAction::triggered, this, &TFrmCaigouIn::pickPlan);

    // A fill that throws ends this step, so the lists after it stay unfilled, but the constructor
    // still goes on to the resize.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Storekeeper);
    });
    resize(1000, 640);
}

// The cast is unchecked and holds because the constructor sets a StockDocumentModel. A derived
// form that sets another kind of model would break every use of doc().
stock::StockDocument& TFrmCaigouIn::doc() const { return static_cast<stock::StockDocumentModel*>(model())->document(); }

void TFrmCaigouIn::formShow()
{
    // without a separate approval step the form has no 审核
    if (GetSysbaseValue(SysParam::SeparateApprovalStep) == 0) command(Command::Approve)->setVisible(false);
    TDocumentFormBase::formShow();
}

// Steps through documents of this kind's type within the operator's scopes. The last argument is
// true when the parameter is 0, the same case in which formShow() hides the approval command.
ListQuery TFrmCaigouIn::documentList()
{
    return openPurchaseDocuments(OperatorScopes(), kind_.inOutType(), GetSysbaseValue(SysParam::SeparateApprovalStep) == 0);
}

// Enables the date and address only while editing and with the tick set. Either condition can
// change alone, so it is called from the tick's signal, from documentShown() and from
// editingChanged().
void TFrmCaigouIn::followPickUp()
{
    const bool on = isEditing() && CBLahuo->isChecked();
    SonghuoDate->setEnabled(on);
    UserAddress->setEnabled(on);
}

void TFrmCaigouIn::documentShown() { followPickUp(); }

void TFrmCaigouIn::editingChanged(bool editing)
{
    // Without a registered plan query the button stays disabled even while editing; a number can
    // still be typed and imported.
    OldInOutNoButton->setEnabled(editing && HasLauncher(kPlanPicker));
    followPickUp();
}

StepResult TFrmCaigouIn::headerStored()
{
    // the pick-up address is kept only with the pick-up request (the date by the kind)
    if (!CBLahuo->isChecked()) doc().header().UserAddress.clear();
    return StepResult::done();
}

// Returns the warehouse chosen in the header, or 0 after showing a hint and moving the focus to
// the box. Callers treat 0 as the order to stop, because a line is edited for a given warehouse.
int TFrmCaigouIn::lineStore()
{
    const int store = GetComboObjectId(CMBStore);
    if (store > 0) return store;
    showHint(purchasetext::NoStoreForLine);
    CMBStore->setFocus();
    return 0;
}

void TFrmCaigouIn::addLine()
{
    // Goods code 0 and an empty state stand for a line that has no goods yet; changeLine() passes
    // the values of the current line instead.
    if (const int store = lineStore()) EditPurchaseReceiptLine(0, store, QString(), doc(), this);
}

void TFrmCaigouIn::changeLine()
{
    const int store = lineStore();
    // The warehouse is tested first, so its hint appears even when there is no line to change.
    if (!store || doc().lines().isEmpty()) return;
    EditPurchaseReceiptLine(doc().lines().asInteger(QStringLiteral("GoodsCode")), store,
                            doc().lines().asString(QStringLiteral("GoodsState")), doc(), this);
}

bool TFrmCaigouIn::printOut(int documentId, int mode) { return PrintStockDocument(documentId, mode, QString(), this); }

// Asks only when there are lines to lose. Any answer but Yes keeps them, and TakePlan() then works
// on a document that still contains them.
void TFrmCaigouIn::askClearLines()
{
    if (doc().lines().isEmpty()) return;
    if (ShowMessage(purchasetext::ClearLinesQuestion, QStringLiteral("提示"), MsgIcon::Question, MsgButtons::YesNo, this)
        == MsgResult::Yes)
        doc().clearLines();
}

// Takes the plan named in the box into the document. Returns false and takes nothing when the form
// is not editing, the box is blank or the header cannot be stored.
bool TFrmCaigouIn::importPlan()
{
    if (!isEditing() || OldInOutNo->text().trimmed().isEmpty()) return false;
    // The typed header has to be in the document before the import, because showDocument() below
    // fills the boxes from the document and would otherwise bring back older values.
    if (!storeHeader()) return false;
    const std::optional<bool> taken = guarded(this, QStringLiteral("ImportPlan"), [&] {
        // The plan is looked up before the question about the lines, so an unknown or unapproved
        // number leaves the present lines untouched.
        const Result<int> plan = FindApprovedPlan(doc().env(), OldInOutNo->text());
        if (!plan) return showStep(plan.refusal());
        askClearLines();
        TakePlan(doc(), *plan, GetSysbaseValue(SysParam::OrderImportQuantities));
        return true;
    });
    // The optional is empty when the step threw and false when the plan was refused.
    // value_or(false) treats both alike, and the boxes are not shown anew.
    if (!taken.value_or(false)) return false;
    showDocument();
    return true;
}

void TFrmCaigouIn::pickPlan()
{
    if (!isEditing() || !HasLauncher(kPlanPicker)) return;
    OldInOutNo->setFocus();
    // The result replaces whatever number was in the box. An empty result leaves the box empty,
    // and the test below then skips the import.
    OldInOutNo->setText(CallLauncher(kPlanPicker, {2}).toString().trimmed());
    if (!OldInOutNo->text().isEmpty()) importPlan();
}

bool TFrmCaigouIn::eventFilter(QObject* watched, QEvent* e)
{
    // followPickUp() disables the address box without a pick-up request, so the region list opens
    // only for a document that has one.
    if (watched == UserAddress && e->type() == QEvent::MouseButtonDblClick && isEditing() && UserAddress->isEnabled()) {
        ShowRegionDropDown(UserAddress);
        // Ends the event here, so the line edit does not also select a word on the double click.
        return true;
    }
    return TDocumentFormBase::eventFilter(watched, e);
}

void ShowPurchaseReceipt(int InOutRecnum, int Mode, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmCaigouIn;
    // Mode is used here, unlike Modal: it goes to openDocument() with the record, before the form
    // is shown.
    f->openDocument(InOutRecnum, Mode);
    ShowFormModal(f, parent);
}
