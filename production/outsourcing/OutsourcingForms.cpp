/*
 * Makes the outsourcing forms and dialogs reachable by name, through factories for the tabs and
 * launchers that unpack a variant list into typed arguments.
 */
#include "OutsourcingForms.h"

#include "DockUtils.h"
#include "FrmEntrustFkInfo.h"
#include "FrmMadeEntrustCX.h"
#include "FrmMadeEntrustDan.h"
#include "FrmMadeEntrustYuyue.h"
#include "Launchers.h"

void RegisterOutsourcingForms()
{
    RegisterFormClass(QStringLiteral("TFrmMadeEntrustDan"), [] { return new TFrmMadeEntrustDan; });
    RegisterFormClass(QStringLiteral("TFrmMadeEntrustYukuan"), [] { return new TFrmMadeEntrustYukuan; });
    RegisterFormClass(QStringLiteral("TFrmMadeEntrustYuyue"), [] { return new TFrmMadeEntrustYuyue; });
    RegisterFormClass(QStringLiteral("TFrmMadeEntrustCX"), [] { return new TFrmMadeEntrustCX; });

    RegisterLauncher(QStringLiteral("ShowOutsourcingOrder"), [](const QVariantList& a) {
        // Missing arguments take defaults: a list holding only 57 opens order 57 with edit flag 0
        // and modal flag 1.
        ShowOutsourcingOrder(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowOutsourcingPayment"), [](const QVariantList& a) {
        // An absent fourth argument yields an invalid variant, which becomes an empty Currency
        // instead of being converted.
        const QVariant fixed = a.value(3);
        const Currency amount = fixed.isValid() ? Currency::fromVariant(fixed) : Currency();
        return QVariant(ShowOutsourcingPayment(a.value(0, -1).toInt(), a.value(1, 13).toInt(), a.value(2).toString(), amount));
    });
}
