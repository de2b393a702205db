#include "AccountsForms.h"

#include "DockUtils.h"
#include "FrmCanshuInit.h"
#include "FrmCanshuInitEdit.h"
#include "FrmFinSyInfo.h"
#include "FrmShoukuanSell.h"
#include "Launchers.h"

void RegisterAccountsForms()
{
    RegisterFormClass(QStringLiteral("TFrmCanshuInit"), [] { return new TFrmCanshuInit; });

    RegisterLauncher(QStringLiteral("ShowSalesReceipt"), [](const QVariantList& a) {
        return QVariant(ShowSalesReceipt(a.value(0, -1).toInt(), a.value(1, 12).toInt(), a.value(2).toString(),
                                         Currency::fromVariant(a.value(3))));
    });
    RegisterLauncher(QStringLiteral("ShowMemberReceipt"), [](const QVariantList& a) {
        Currency amount;
        const bool saved = ShowMemberReceipt(a.value(0).toInt(), a.value(1).toInt(), amount, a.value(2).toString(),
                                             a.value(3).toBool(), Currency::fromVariant(a.value(4)));
        return QVariant(QVariantList{saved, amount.toVariant()});
    });
    RegisterLauncher(QStringLiteral("EditCashBankAccount"), [](const QVariantList& a) {
        return QVariant(EditCashBankAccount(a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt()));
    });
}
