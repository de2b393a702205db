/*
 * Makes the balance, history and voucher screens reachable by name. Forms are registered with a
 * factory that creates them on demand, while dialogs are launchers that unpack a QVariantList by
 * position and answer with a QVariant, empty where there is nothing to report.
 */
#include "MemberBalanceForms.h"

#include "DockUtils.h"
#include "FrmCashCouponInfo.h"
#include "FrmCashCouponInfoEdit.h"
#include "FrmChongzhiDuihuan.h"
#include "FrmCustomListXiaofei.h"
#include "FrmJifenClear.h"
#include "Launchers.h"

void RegisterMemberBalanceForms()
{
    RegisterFormClass(QStringLiteral("TFrmCustomListXiaofei"), [] { return new TFrmCustomListXiaofei; });
    RegisterFormClass(QStringLiteral("TFrmCashCouponInfo"), [] { return new TFrmCashCouponInfo; });
    // (CustomID, Mode)
    RegisterLauncher(QStringLiteral("ShowRechargeRedeem"), [](const QVariantList& a) {
        // Without a second argument the mode is 1; a missing member number reads as 0.
        ShowRechargeRedeem(a.value(0).toInt(), a.value(1, 1).toInt());
        return QVariant();
    });
    RegisterLauncher(QStringLiteral("ShowPointsClearing"), [](const QVariantList&) {
        ShowPointsClearing();
        return QVariant();
    });
    // (DjRecnum) → true when anything was saved
    RegisterLauncher(QStringLiteral("EditVoucher"), [](const QVariantList& a) { return QVariant(EditVoucher(a.value(0).toInt())); });
}
