/*
 * Binds text names to the accounts' tab forms and to the functions that open their dialogs, so
 * that other areas can reach them by name. RegisterAccountsForms is the entry: it registers the
 * ledger tabs and three launchers, then calls the registrations of the cash office, the other
 * documents, and the wages and invoices. A launcher that takes arguments unpacks them from a
 * QVariantList by position, calls the typed function and wraps its answer in a QVariant. The
 * compiler checks neither the names nor the positions, so a change of order here has to be made at
 * the callers too.
 */
#include "AccountsForms.h"

#include "DockUtils.h"
#include "cash/FrmCanshuInit.h"
#include "cash/FrmCanshuInitEdit.h"
#include "cash/FrmCaigouFkChaXun.h"
#include "cash/FrmChangeSyInfo.h"
#include "cash/FrmFinFkInfo.h"
#include "cash/FrmOntherSyInfo.h"
#include "cash/FrmShouFuChaXun.h"
#include "cash/FrmShouyinChaXun.h"
#include "cash/FrmZhangwuYuE.h"
#include "cash/FrmFinSyInfo.h"
#include "ledger/FrmShoukuanSell.h"
#include "ledger/FrmSellShoukuan.h"
#include "ledger/FrmCaigouFukuan.h"
#include "ledger/FrmKehuInit.h"
#include "ledger/FrmGysInit.h"
#include "ledger/FrmSumClientYShou.h"
#include "ledger/FrmSumClientYF.h"
#include "ledger/FrmSellYukuan.h"
#include "ledger/FrmCaigouYukuan.h"
#include "ledger/FrmSellYuYue.h"
#include "ledger/FrmCaigouYuYue.h"
#include "Launchers.h"
#include "expenses/OtherDocForms.h"

#include <algorithm>

void RegisterAccountsForms()
{
    RegisterFormClass(QStringLiteral("TFrmCanshuInit"), [] { return new TFrmCanshuInit; });
    RegisterFormClass(QStringLiteral("TFrmSellShoukuan"), [] { return new TFrmSellShoukuan; });
    RegisterFormClass(QStringLiteral("TFrmCaigouFukuan"), [] { return new TFrmCaigouFukuan; });
    RegisterFormClass(QStringLiteral("TFrmKehuInit"), [] { return new TFrmKehuInit; });
    RegisterFormClass(QStringLiteral("TFrmGysInit"), [] { return new TFrmGysInit; });
    RegisterFormClass(QStringLiteral("TFrmSumClientYShou"), [] { return new TFrmSumClientYShou; });
    RegisterFormClass(QStringLiteral("TFrmSumClientYF"), [] { return new TFrmSumClientYF; });
    RegisterFormClass(QStringLiteral("TFrmSellYukuan"), [] { return new TFrmSellYukuan; });
    RegisterFormClass(QStringLiteral("TFrmCaigouYukuan"), [] { return new TFrmCaigouYukuan; });
    RegisterFormClass(QStringLiteral("TFrmSellYuYue"), [] { return new TFrmSellYuYue; });
    RegisterFormClass(QStringLiteral("TFrmCaigouYuYue"), [] { return new TFrmCaigouYuYue; });

    // An index past the end of the list takes the default given to value(), so trailing arguments
    // may be left out: an empty list gives record -1, a free receipt, and kind 12. An entry that
    // is present but is no number becomes 0 through toInt, not the default.
    RegisterLauncher(QStringLiteral("ShowSalesReceipt"), [](const QVariantList& a) {
        return QVariant(ShowSalesReceipt(a.value(0, -1).toInt(), a.value(1, 12).toInt(), a.value(2).toString(),
                                         Currency::fromVariant(a.value(3))));
    });
    RegisterLauncher(QStringLiteral("ShowMemberReceipt"), [](const QVariantList& a) {
        // The dialog hands its total back through amount. A QVariant carries one value, so the
        // saved flag and the total travel as a two-entry list with the flag first.
        Currency amount;
        const bool saved = ShowMemberReceipt(a.value(0).toInt(), a.value(1).toInt(), amount, a.value(2).toString(),
                                             a.value(3).toBool(), Currency::fromVariant(a.value(4)));
        return QVariant(QVariantList{saved, amount.toVariant()});
    });
    // A KemuID of 0, which is also what a missing third argument gives, opens the editor for a new
    // account.
    RegisterLauncher(QStringLiteral("EditCashBankAccount"), [](const QVariantList& a) {
        return QVariant(EditCashBankAccount(a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt()));
    });
    // The remaining groups hang on this function, so start-up needs only this one call to register
    // them.
    RegisterCashOfficeForms();
    RegisterOtherDocForms();
    RegisterWageAndInvoiceForms();
}

void RegisterCashOfficeForms()
{
    RegisterFormClass(QStringLiteral("TFrmZhangwuYuE"), [] { return new TFrmZhangwuYuE; });
    RegisterFormClass(QStringLiteral("TFrmShouFuChaXun"), [] { return new TFrmShouFuChaXun; });
    RegisterFormClass(QStringLiteral("TFrmShouyinChaXun"), [] { return new TFrmShouyinChaXun; });
    RegisterFormClass(QStringLiteral("TFrmCaigouFkChaXun"), [] { return new TFrmCaigouFkChaXun; });
    // (SourceRecordID, SourceKind, Note, FixedAmount) → true when saved
    RegisterLauncher(QStringLiteral("ShowOtherReceipt"), [](const QVariantList& a) {
        // An empty argument list gives record -1 and kind 100 here, against kind 12 for the sales
        // receipt.
        return QVariant(ShowOtherReceipt(a.value(0, -1).toInt(), a.value(1, 100).toInt(), a.value(2).toString(),
                                         Currency::fromVariant(a.value(3))));
    });
    RegisterLauncher(QStringLiteral("ShowOtherPayment"), [](const QVariantList& a) {
        return QVariant(ShowOtherPayment(a.value(0, -1).toInt(), a.value(1, 100).toInt(), a.value(2).toString(),
                                         Currency::fromVariant(a.value(3))));
    });
    // (SourceRecordID, SourceKind, Note, HideClose, FixedAmount, Step: 0 the money alone, 1 with
    // the document's approval, 2 with its red reversal) → QVariantList{saved, total}
    RegisterLauncher(QStringLiteral("ReceiveOnApproval"), [](const QVariantList& a) {
        Currency amount;
        // The step is clamped to 0..2 before the cast, so that a stray number cannot become an
        // enum value outside the three steps. A missing sixth argument gives 0, the money alone; 7
        // becomes 2, the red reversal.
        const bool saved = ReceiveOnApproval(a.value(0).toInt(), a.value(1).toInt(), amount, a.value(2).toString(),
                                             a.value(3).toBool(), Currency::fromVariant(a.value(4)),
                                             accounts::DocumentStep(std::clamp(a.value(5).toInt(), 0, 2)));
        return QVariant(QVariantList{saved, amount.toVariant()});
    });
    RegisterLauncher(QStringLiteral("PayOnApproval"), [](const QVariantList& a) {
        Currency amount;
        // Argument positions and clamping match ReceiveOnApproval, so both launchers can be called
        // with the same list; a step of -3 becomes 0.
        const bool saved = PayOnApproval(a.value(0).toInt(), a.value(1).toInt(), amount, a.value(2).toString(),
                                         a.value(3).toBool(), Currency::fromVariant(a.value(4)),
                                         accounts::DocumentStep(std::clamp(a.value(5).toInt(), 0, 2)));
        return QVariant(QVariantList{saved, amount.toVariant()});
    });
    RegisterLauncher(QStringLiteral("ShowAccountTransfer"), [](const QVariantList&) {
        ShowAccountTransfer();
        // The transfer reports nothing back. The invalid QVariant fills the launcher's return type
        // and reads as false through toBool.
        return QVariant();
    });
}
