/*
 * Shows one stock document, its header boxes above its lines, in a form with an empty command set
 * and a hidden toolbar. The constructor installs the model, ties boxes to document fields by name
 * and fills the combo lists; ShowDocumentDetail then loads a record and shows the form modally.
 * documentShown completes the picture from the model returned by view(): type, state, checker,
 * check date and the captions that depend on the kind of document.
 */
#include "FrmGoodscodeInoutInfo.h"

#include "Common.h"
#include "Guarded.h"
#include "names/Documents.h"
#include "StockDocumentView.h"
#include "db/Connection.h"
#include "lists/ComboFillers.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

TFrmGoodscodeInoutInfo::TFrmGoodscodeInoutInfo(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmGoodscodeInoutInfo"));
    setCaption(QStringLiteral("单据详情"));
    setModel(new stock::StockDocumentView(Workstation::program()));
    setCommands({});
    RzToolbar1->hide();

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("库房名称"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"));
    CMBClientID = addComboField(1, 0, QStringLiteral("往来单位"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"));
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"));
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"));
    YewuCode = addField(2, 0, QStringLiteral("业务单号"), kit::named(new QLineEdit, QStringLiteral("YewuCode")), QStringLiteral("YewuCode"));
    UserName = addField(2, 3, QStringLiteral("客户姓名"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(2, 6, QStringLiteral("客户电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    UserAddress = addField(3, 0, QStringLiteral("客户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                           QStringLiteral("UserAddress"), 2);
    // No field name is given for this box and the next one, so documentShown has to write their
    // texts.
    EdtType = addField(3, 3, QStringLiteral("单据类型"), kit::named(new QLineEdit, QStringLiteral("EdtType")), QString());
    EdtDanjuzhuangtai = addField(3, 6, QStringLiteral("单据状态"), kit::named(new QLineEdit, QStringLiteral("EdtDanjuzhuangtai")), QString());
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);

    addLineColumns();
    SPState->hide();
    SPChecker = kit::named(new QLabel(this), QStringLiteral("SPChecker"));
    SPCheckDate = kit::named(new QLabel(this), QStringLiteral("SPCheckDate"));
    StatusBar1->addWidget(SPChecker);
    StatusBar1->addWidget(SPCheckDate);

    // The lists are filled while the form is built, before ShowDocumentDetail opens the document,
    // so the items are there to match its ids. One guarded block holds all four fills: if one
    // throws, those after it are skipped.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses, QStringLiteral(" and TypeFlags = 2"));
        FillComboByKind(CMBClientID, ComboKind::Partners);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Storekeeper);
    });
    resize(960, 600);
}

// The cast is unchecked and relies on the constructor having installed a StockDocumentView; a
// different model there needs a change here.
stock::StockDocumentView& TFrmGoodscodeInoutInfo::view() const { return *static_cast<stock::StockDocumentView*>(model()); }

void TFrmGoodscodeInoutInfo::documentShown()
{
    const stock::StockDocumentView& v = view();
    // An id of 0 or less means that no document is loaded, and the state box is then blanked
    // instead of showing a state for nothing.
    const bool shown = v.documentId() > 0;
    EdtType->setText(v.typeName());
    EdtDanjuzhuangtai->setText(shown ? v.stateText() : QString());
    SPChecker->setText(QStringLiteral("审核：") + v.checkerName());
    SPCheckDate->setText(QStringLiteral("审核日期：") + v.checkDateText());
    // purchase documents name their pick-up contact
    const bool purchase = v.inOutType() == int(StockDocType::PurchaseReceipt) || v.inOutType() == int(StockDocType::PurchaseReturn)
        || v.inOutType() == int(StockDocType::PurchasePriceChange);
    // Each box comes with its usual caption first and its purchase caption second: UserName reads
    // "联 系 人" on a purchase return and "客户姓名" on a document outside the three purchase types.
    const std::pair<QLineEdit*, std::pair<const char*, const char*>> labels[] = {
        {UserName, {"客户姓名", "联 系 人"}}, {UserTele, {"客户电话", "联系电话"}}, {UserAddress, {"客户地址", "拉货地址"}}};
    for (const auto& [box, texts] : labels)
        if (auto* l = findChild<QLabel*>(QStringLiteral("lbl_") + box->objectName()))
            l->setText(QString::fromUtf8(purchase ? texts.second : texts.first));
}

void ShowDocumentDetail(int InOutRecnum, QWidget* parent)
{
    auto* f = new TFrmGoodscodeInoutInfo;
    f->openDocument(InOutRecnum);
    ShowFormModal(f, parent);
}
