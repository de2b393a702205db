/*
 * Sets up the document form as a correction form over a PurchaseEditModel: the header boxes are
 * bound to document columns, Notes is the one line column open to typing, and the commands are cut
 * down to saving and leaving. A document arrives by id from the launcher or by number through
 * findDocument. Showing a document, a change of the editing state and a click on the pick-up box
 * all end in followPickUp, which alone decides whether the pick-up date and address can be used.
 */
#include "FrmCaigouUpdate.h"

#include "Common.h"
#include "Guarded.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "PurchaseCorrectionModels.h"
#include "PurchaseKinds.h"
#include "PurchaseTexts.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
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

TFrmCaigouUpdate::TFrmCaigouUpdate(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCaigouUpdate"));
    setCaption(purchasetext::PrivilegedEdit);
    setModel(new PurchaseEditModel(Workstation::program()));
    setCloseAfterSave(true);
    setCommands({Command::Save, Command::Exit});
    BtnEditSave = command(Command::Save);
    BtnEditSave->setObjectName(QStringLiteral("BtnEditSave"));
    BtnEditSave->setText(QStringLiteral("修改保存"));
    setLineCommands({LineCommand::Export, LineCommand::Locate, LineCommand::Columns, LineCommand::ResetColumns});
    setGridKey(QStringLiteral("DBGrid1_CaigouUpdate"));
    setEditableColumns({QStringLiteral("Notes")});

    const LookupBar bar = addLookupBar(BtnEditSave, QStringLiteral("采购单号 → "), QStringLiteral("选择采购单"), launchername::SelectPurchaseDocument, -1,
                                       [this] { findDocument(); });
    LabelNumber = bar.label;
    InOutNoCode = bar.box;
    InOutNoCodeButton = bar.picker;
    BtnChaxun = bar.queryButton;

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBClientID = addComboField(1, 0, QStringLiteral("供 应 商"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"),
                                QStringLiteral("SPClientID"), [this] { SelectClient(CMBClientID, 0); });
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), [this] {
                                   // The staff picker gets the chosen department, or -1 when none
                                   // is chosen: department 12 passes 12, while 0 passes -1.
                                   const int depart = GetComboObjectId(CMBDepartID);
                                   SelectStaff(CMBSellMan, 3, depart > 0 ? depart : -1);
                               });
    UserName = addField(2, 0, QStringLiteral("联 系 人"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(2, 3, QStringLiteral("联系电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    CBLahuo = kit::named(new QCheckBox(QStringLiteral("需拉货")), QStringLiteral("CBLahuo"));
    headerLayout()->addWidget(CBLahuo, 3, 1);
    // The box is bound to a bit of the YewuFlag column and has no column of its own.
    Fields->bindBit(CBLahuo, purchasecol::YewuFlag, 1);
    UserAddress = addField(3, 3, QStringLiteral("拉货地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                           QStringLiteral("UserAddress"));
    SonghuoDate = addField(3, 6, QStringLiteral("拉货日期"), kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate")),
                           purchasecol::SonghuoDate);
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);

    addLineColumns();
    // The columns must be added before this, because the title is set by position; looking the
    // position up by field name keeps it right when the column order changes.
    RzDBGrid1->setColumnTitleAt(RzDBGrid1->positionOfField(QStringLiteral("Notes")), QStringLiteral("说明（此列可修改）"));
    paintEditableColumns();

    // Without this, a click on the box would leave the date and address as they were until the
    // next showing or change of editing state.
    connect(CBLahuo, &QCheckBox::toggled, this, [this] { followPickUp(); });

    // The three lists are filled in one guarded step, so an exception in one skips those after it.
    // The partner condition is a fragment that starts with "and" to continue an existing
    // condition; keep that form when changing it.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Storekeeper);
    });
    resize(1000, 640);
}

void TFrmCaigouUpdate::followPickUp()
{
    // Both conditions are needed: a ticked box in a document that is only being viewed leaves the
    // fields disabled. Disabling doesn't clear them, so the date and address stay in place when
    // the box is unticked.
    const bool on = isEditing() && CBLahuo->isChecked();
    SonghuoDate->setEnabled(on);
    UserAddress->setEnabled(on);
}

void TFrmCaigouUpdate::documentShown()
{
    // With no document loaded, the box keeps what the operator typed; otherwise it follows the
    // document on show.
    if (model()->documentId() > 0) InOutNoCode->setText(model()->documentNumber());
    followPickUp();
}

// The argument is dropped because followPickUp asks isEditing() itself, so that must already give
// the new state when this is called.
void TFrmCaigouUpdate::editingChanged(bool) { followPickUp(); }

bool TFrmCaigouUpdate::findDocument()
{
    // The cast is unchecked and holds because the constructor installs a PurchaseEditModel; change
    // the two together.
    auto* edit = static_cast<PurchaseEditModel*>(model());
    return lookUpForEditing(InOutNoCode, [edit](const QString& number) { return edit->edit().find(number); });
}

void ShowPurchasePrivilegedEdit(int InOutRecnum, int Mode, int Modal, QWidget* parent)
{
    Q_UNUSED(Mode);
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmCaigouUpdate;
    // The caller's Mode has no effect, since 0 is passed here. An id of 0 or less opens the form
    // with no document, for a lookup by number.
    if (InOutRecnum > 0) f->openDocument(InOutRecnum, 0);
    ShowFormModal(f, parent);
}
