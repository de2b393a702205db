/*
 * Sets up the shared dialog for other money as a receipt. kReceiptLook fixes the side, wording and
 * log texts given to the base, while the two entry functions differ in the flags and in whether a
 * total is returned.
 */
#include "FrmOntherSyInfo.h"

#include "cash/CashTexts.h"

using namespace accounts;

namespace {

const TOtherMoneyDialog::Look kReceiptLook{
    OtherMoney::Side::Receipt,
    {QStringLiteral("收银金额"), QStringLiteral("收银人员"), QStringLiteral("收银日期"), QStringLiteral("收银说明"),
     QStringLiteral("客户信息>>"), QStringLiteral("收银明细>>")},
    cashtext::OtherReceipt,
    cashtext::OtherReceipt,
    QStringLiteral("ComeNote"),
    cashtext::OtherReceipt,
    true,
    cashtext::LogEnterOtherReceipt,
    cashtext::LogEnterReceiptOf,
    cashtext::LogLeaveOtherReceipt,
    cashtext::LogLeaveReceiptOf};

} // namespace

TFrmOntherSyInfo::TFrmOntherSyInfo(QWidget* parent) : TOtherMoneyDialog(kReceiptLook, parent)
{
    setObjectName(QStringLiteral("FrmOntherSyInfo"));
    // Summary comes from the base, whose constructor has already run; ComeNote only points to the
    // same widget.
    ComeNote = Summary;
}

bool ShowOtherReceipt(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount)
{
    // The caller gets only the saved flag, as no address for a total is passed.
    return ShowOtherMoneyDialog(new TFrmOntherSyInfo, SourceRecordID, SourceKind, Note, FixedAmount, false, false, nullptr);
}

bool ReceiveOnApproval(int SourceRecordID, int SourceKind, Currency& Amount, const QString& Note, bool HideClose,
                       Currency FixedAmount, DocumentStep Step, const lifecycle::SeenState& Shown)
{
    // Step and Shown are passed on unchanged, next to the address that receives the total.
    return ShowOtherMoneyDialog(new TFrmOntherSyInfo, SourceRecordID, SourceKind, Note, FixedAmount, true, HideClose,
                                &Amount, Step, Shown);
}
