/*
 * Adapts the general settle dialog to purchase payments by supplying its texts, its supplier list
 * and the layout of its party rows. Finding the source document is left to steps_, which the base
 * class reaches through the virtual methods. ShowPurchasePayment() is the entry: it sets the
 * source, shows the dialog and turns its result into a bool.
 */
#include "FrmCaigouFkInfo.h"

#include "Launchers.h"
#include "PurchaseTexts.h"
#include "lists/ComboFillers.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QGridLayout>

using namespace accounts;
using namespace purchase;

namespace {

const TMoneyDialogBase::Wording kPurchasePaymentWording{QStringLiteral("付款金额"), QStringLiteral("付款人员"), QStringLiteral("付款日期"),
                                                        QStringLiteral("付款说明"), QStringLiteral("付款对象>>"), QStringLiteral("付款明细>>")};

// Called in the initializer list, because the base constructor needs the finished look as an
// argument.
TSettleDialogBase::SettleLook paymentLook()
{
    TSettleDialogBase::SettleLook l;
    l.caption = purchasetext::Payment;
    l.pickerText = QStringLiteral("选择采购单");
    l.pickerLauncher = launchername::SelectPurchaseDocument;
    l.partnerKind = 0;
    l.openLabel = purchasetext::OpenPayableLabel;
    l.nextDate = QStringLiteral("下次付款日期");
    l.logEnter = purchasetext::LogEnterPayment;
    l.logEnterOf = purchasetext::LogEnterPaymentOf;
    return l;
}

} // namespace

// The base class is constructed before steps_. It therefore gets its profile from a static
// function, and must not call settleSteps() during its own construction.
TFrmCaigouFkInfo::TFrmCaigouFkInfo(QWidget* parent)
    : TSettleDialogBase(PurchasePayment::profile(), kPurchasePaymentWording, paymentLook(), parent), steps_(Workstation::program())
{
    setObjectName(QStringLiteral("FrmCaigouFkInfo"));
    setMemberRowsVisible(false);

    QGridLayout* g = partyLayout();
    addField(g, 0, 0, QStringLiteral("采购单号"), CarCode);
    addWithButton(g, 0, 2, QStringLiteral("供 应 商"), ClientID, SPClientID);
    addWithButton(g, 1, 0, QStringLiteral("部    门"), DepartID, SPDepartID);
    g->addWidget(RzLabel23, 1, 2, 1, 2);
    addSettleRows();
    resize(640, 460);
}

void TFrmCaigouFkInfo::fillPartners() { FillComboByKind(ClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0")); }

QString TFrmCaigouFkInfo::closeLogText() const
{
    // a free payment leaves as it entered; one for a document names it
    return sourceKind() == 100 || !loaded() ? purchasetext::LogLeavePayment : purchasetext::LogLeavePaymentOf + documentNumber();
}

bool ShowPurchasePayment(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount)
{
    auto* f = new TFrmCaigouFkInfo;
    // The source has to be set before the dialog is shown. Closing the dialog without accepting it
    // returns false.
    f->setSource(SourceRecordID, SourceKind, Note, FixedAmount);
    f->setHideClose(true);
    return ShowFormModal(f) == QDialog::Accepted;
}
