/*
 * Makes the purchasing forms available by class name and their functions by launcher name. Callers
 * pass a QVariantList read by position, so the order of arguments is part of each launcher's
 * contract; a missing one takes the default given here.
 */
#include "PurchaseForms.h"

#include "DockUtils.h"
#include "FrmCaigouChaXun.h"
#include "FrmCaigouCheck.h"
#include "FrmCaigouFkInfo.h"
#include "FrmCaigouIn.h"
#include "FrmCaigouOut.h"
#include "Launchers.h"

void RegisterPurchaseForms()
{
    RegisterFormClass(QStringLiteral("TFrmCaigouIn"), [] { return new TFrmCaigouIn; });
    RegisterFormClass(QStringLiteral("TFrmCaigouOut"), [] { return new TFrmCaigouOut; });
    RegisterFormClass(QStringLiteral("TFrmCaigouCheck"), [] { return new TFrmCaigouCheck; });
    RegisterFormClass(QStringLiteral("TFrmCaigouChaXun"), [] { return new TFrmCaigouChaXun; });
    RegisterLauncher(QStringLiteral("SelectPurchaseDocument"),
                     [](const QVariantList& a) { return QVariant(SelectPurchaseDocument(a.value(0, -1).toInt())); });

    RegisterLauncher(QStringLiteral("ShowPurchasePayment"), [](const QVariantList& a) {
        // A list holding only 5 gives 5, 11, an empty text and the amount made from an invalid
        // QVariant.
        return QVariant(ShowPurchasePayment(a.value(0, -1).toInt(), a.value(1, 11).toInt(), a.value(2).toString(),
                                            Currency::fromVariant(a.value(3))));
    });
    RegisterLauncher(QStringLiteral("ShowPurchaseReceipt"), [](const QVariantList& a) {
        ShowPurchaseReceipt(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        // True tells the caller only that the launcher ran, not whether anything was saved.
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowPurchaseReceiptCheck"), [](const QVariantList& a) {
        ShowPurchaseReceiptCheck(a.value(0).toInt(), a.value(1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowPurchaseReturn"), [](const QVariantList& a) {
        // The fourth argument is the source receipt: (0, -1, 1, 57) starts a new return from
        // receipt 57, and leaving it out gives 0, which loads none.
        ShowPurchaseReturn(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt(), a.value(3).toInt());
        return QVariant(true);
    });
}
