/*
 * Fits the general settle dialog to outsourcing payments by handing it a profile, wording and
 * look, while steps_ finds the order by id or by typed number. The constructor only arranges the
 * rows that differ. ShowOutsourcingPayment gives the form its source first and then runs it
 * modally.
 */
#include "FrmEntrustFkInfo.h"

#include "orders/FrmMadeTaskCx.h"
#include "lists/ComboFillers.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QGridLayout>

using namespace accounts;
using namespace production;

namespace {

const TMoneyDialogBase::Wording kEntrustWording{QStringLiteral("付款金额"), QStringLiteral("付款人员"), QStringLiteral("付款日期"),
                                                QStringLiteral("付款说明"), QStringLiteral("付款对象>>"), QStringLiteral("付款明细>>")};

TSettleDialogBase::SettleLook entrustLook()
{
    TSettleDialogBase::SettleLook l;
    l.caption = outsourcingtext::Caption;
    l.pickerText = QStringLiteral("选择委托单");
    l.partnerKind = 0;
    l.openLabel = outsourcingtext::OpenLabel;
    l.nextDate = QStringLiteral("下次付款日期");
    l.logEnter = outsourcingtext::LogEnter;
    l.logEnterOf = outsourcingtext::LogEnterOf;
    // Has to stay the same as the name of the form's loadTypedOrder method.
    l.loadStep = QStringLiteral("loadTypedOrder");
    l.onlyLoaded = true;
    return l;
}

} // namespace

TFrmEntrustFkInfo::TFrmEntrustFkInfo(QWidget* parent)
    : TSettleDialogBase(OutsourcingPayment::profile(), kEntrustWording, entrustLook(), parent), steps_(Workstation::program())
{
    setObjectName(QStringLiteral("FrmEntrustFkInfo"));
    setMemberRowsVisible(false);

    QGridLayout* g = partyLayout();
    addWithButton(g, 0, 0, QStringLiteral("委托单位"), ClientID, SPClientID);
    addWithButton(g, 0, 2, QStringLiteral("部    门"), DepartID, SPDepartID);
    addField(g, 1, 0, QStringLiteral("委托单号"), CarCode);
    g->addWidget(RzLabel23, 1, 2, 1, 2);
    addSettleRows();
    resize(640, 460);
}

void TFrmEntrustFkInfo::fillPartners() { FillComboByKind(ClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0")); }

QString TFrmEntrustFkInfo::pickNumber() { return SelectProductionOrder(-2, this); }

QString TFrmEntrustFkInfo::closeLogText() const { return outsourcingtext::LogLeave + documentNumber(); }

bool ShowOutsourcingPayment(int RecordID, int SyType, const QString& Note, Currency FixedAmount, QWidget* parent)
{
    auto* f = new TFrmEntrustFkInfo;
    // The source must be set before ShowFormModal, which returns only once the dialog is closed.
    f->setSource(RecordID, SyType, Note, FixedAmount);
    // Just an accepted dialog counts as paid; closing it in another way gives false.
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
