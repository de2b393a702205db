/*
 * Shows one purchase document without offering commands to edit it, and approves it through a
 * PurchaseCheckModel. The document arrives either by its record, from ShowPurchaseReceiptCheck(),
 * or by its number, through the lookup bar and findDocument(). Both ways end in documentShown(),
 * which brings the number box in line with the document. An approval leads to documentApproved(),
 * which closes the dialog and so returns control to the caller.
 */
#include "FrmCaigouCheck.h"

#include "Common.h"
#include "Guarded.h"
#include "Launchers.h"
#include "PurchaseCheckModel.h"
#include "PurchaseKinds.h"
#include "PurchaseLists.h"
#include "PurchaseTexts.h"
#include "lists/ComboFillers.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolBar>

using namespace purchase;

namespace {
} // namespace

TFrmCaigouCheck::TFrmCaigouCheck(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCaigouCheck"));
    setCaption(purchasetext::ApprovalCaption);
    setLogName(purchasetext::Approval);
    setModel(new PurchaseCheckModel(Workstation::program()));
    // Approve and Exit are the whole command set, and the empty line command set below leaves the
    // grid without commands for its lines.
    setCommands({Command::Approve, Command::Exit});
    setLineCommands({});
    setGridKey(QStringLiteral("DBGrid1_CaigouInKd"));

    // The bar is placed by the Approve command, so setCommands() has to run before it. The 1 is
    // the mode in which the picker SelectPurchaseDocument opens.
    const LookupBar bar = addLookupBar(command(Command::Approve), QStringLiteral("采购单号 → "), QStringLiteral("选择采购单"),
                                       launchername::SelectPurchaseDocument, 1, [this] { findDocument(); });
    LabelNumber = bar.label;
    InOutNoCode = bar.box;
    InOutNoCodeButton = bar.picker;
    BtnChaxun = bar.queryButton;

    // the header only shows the loaded document
    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("库房名称"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"));
    CMBClientID = addComboField(1, 0, QStringLiteral("供 应 商"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"));
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"));
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"));
    UserName = addField(2, 0, QStringLiteral("联 系 人"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(2, 3, QStringLiteral("联系电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    OldInOutNo = addField(2, 6, QStringLiteral("计划单号"), kit::named(new QLineEdit, QStringLiteral("OldInOutNo")),
                          purchasecol::OldInOutNo);
    CBLahuo = kit::named(new QCheckBox(QStringLiteral("需拉货")), QStringLiteral("CBLahuo"));
    headerLayout()->addWidget(CBLahuo, 3, 1);
    // Bound to the same field and bit as in the receipt form, so a pick-up request entered there
    // shows as ticked here.
    Fields->bindBit(CBLahuo, purchasecol::YewuFlag, 1);
    SonghuoDate = addField(3, 3, QStringLiteral("拉货日期"), kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate")),
                           purchasecol::SonghuoDate);
    UserAddress = addField(3, 6, QStringLiteral("拉货地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                           QStringLiteral("UserAddress"));
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    addLineColumns();

    // The four lists are filled in one guarded step: if one fill throws, those after it are
    // skipped and their boxes stay without entries.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Storekeeper, true);
    });
    resize(1000, 640);
}

// Copies the number back so that a document opened by its record also appears in the lookup box.
// With no document loaded, the text the operator typed is left alone.
void TFrmCaigouCheck::documentShown()
{
    if (model()->documentId() > 0) InOutNoCode->setText(model()->documentNumber());
}

void TFrmCaigouCheck::documentApproved() { closeNow(); }

// lookUpForShowing() handles the box and the display; the function passed in decides which numbers
// count. A change to what may be approved by number belongs in FindApprovableDocument().
bool TFrmCaigouCheck::findDocument()
{
    const Workstation& ws = model()->workstation();
    return lookUpForShowing(InOutNoCode, [&ws](const QString& number) { return FindApprovableDocument(ws, number); });
}

void ShowPurchaseReceiptCheck(int InOutRecnum, int Mode, int Modal, QWidget* parent)
{
    Q_UNUSED(Mode);
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmCaigouCheck;
    // The document is named before the form is shown. The form is made without a parent and handed
    // to ShowFormModal(), which gets the parent instead; nothing here deletes it.
    f->openDocument(InOutRecnum);
    ShowFormModal(f, parent);
}
