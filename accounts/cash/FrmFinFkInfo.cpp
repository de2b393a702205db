/*
 * Provides the payment variant of the shared dialog for other money. kPaymentLook carries the
 * side, captions and log texts into TOtherMoneyDialog, and both entry functions create the form
 * and leave the run to ShowOtherMoneyDialog.
 */
#include "FrmFinFkInfo.h"

#include "cash/CashTexts.h"

using namespace accounts;

namespace {

const TOtherMoneyDialog::Look kPaymentLook{
    OtherMoney::Side::Payment,
    {QStringLiteral("付款金额"), QStringLiteral("付款人员"), QStringLiteral("付款日期"), QStringLiteral("付款说明"),
     QStringLiteral("客户信息>>"), QStringLiteral("付款明细>>")},
    cashtext::Payment,
    cashtext::OtherPayment,
    QStringLiteral("ComeNotes"),
    cashtext::Payment,
    false,
    cashtext::LogEnterOtherPayment,
    cashtext::LogEnterPaymentOf,
    cashtext::LogLeaveOtherPayment,
    cashtext::LogLeavePaymentOf};

} // namespace

TFrmFinFkInfo::TFrmFinFkInfo(QWidget* parent) : TOtherMoneyDialog(kPaymentLook, parent)
{
    setObjectName(QStringLiteral("FrmFinFkInfo"));
    // A second name for the base's Summary field: both pointers lead to the same widget.
    ComeNotes = Summary;
}

bool ShowOtherPayment(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount)
{
    // The null pointer means that no saved total is handed back here.
    return ShowOtherMoneyDialog(new TFrmFinFkInfo, SourceRecordID, SourceKind, Note, FixedAmount, false, false, nullptr);
}

bool PayOnApproval(int SourceRecordID, int SourceKind, Currency& Amount, const QString& Note, bool HideClose,
                   Currency FixedAmount, DocumentStep Step, const lifecycle::SeenState& Shown)
{
    // Amount goes in by address so that the dialog can fill it.
    return ShowOtherMoneyDialog(new TFrmFinFkInfo, SourceRecordID, SourceKind, Note, FixedAmount, true, HideClose, &Amount,
                                Step, Shown);
}
