/*
 * Registers the partner tab, the regions window and the numbering settings by name. The tab's
 * factory returns null when the operator lacks the partner right, so its caller must expect that;
 * the two launchers return true after their window call.
 */
#include "PartnerForms.h"

#include "DockUtils.h"
#include "FrmBaseClient.h"
#include "FrmDiqu.h"
#include "Launchers.h"
#include "LoginState.h"
#include "frmXuhaoNo.h"

void RegisterPartnerForms()
{
    // the command's right, asked again where the form is made
    RegisterFormClass(QStringLiteral("TFrmBaseClient"),
                      []() -> BaseForm* { return HasRight(Right::Partners) ? new TFrmBaseClient : nullptr; });
    RegisterLauncher(QStringLiteral("ShowRegions"), [](const QVariantList&) {
        ShowRegions();
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowNumberingSettings"), [](const QVariantList&) {
        ShowNumberingSettings();
        return QVariant(true);
    });
}
