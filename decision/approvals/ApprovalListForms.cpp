/*
 * Makes the approval lists and the daily overview available by name. Each of the eight form
 * classes is registered with a factory that creates a new form without a parent, and one launcher
 * name is tied to ShowDailyOverview(). Registering creates no form; that happens when a factory or
 * the launcher is called.
 */
#include "ApprovalListForms.h"

#include "DailyOverview.h"
#include "DockUtils.h"
#include "FrmCaigouNoCheck.h"
#include "FrmDiaoboNoCheck.h"
#include "FrmMadePlaneNoCheck.h"
#include "FrmOntherInNoCheck.h"
#include "FrmOntherOutNoCheck.h"
#include "FrmOrderInNoCheck.h"
#include "FrmSellNoCheck.h"
#include "FrmSellOrderNoCheck.h"
#include "Launchers.h"

void RegisterApprovalListForms()
{
    RegisterFormClass(QStringLiteral("TFrmCaigouNoCheck"), [] { return new TFrmCaigouNoCheck; });
    RegisterFormClass(QStringLiteral("TFrmSellNoCheck"), [] { return new TFrmSellNoCheck; });
    RegisterFormClass(QStringLiteral("TFrmOntherInNoCheck"), [] { return new TFrmOntherInNoCheck; });
    RegisterFormClass(QStringLiteral("TFrmOntherOutNoCheck"), [] { return new TFrmOntherOutNoCheck; });
    RegisterFormClass(QStringLiteral("TFrmDiaoboNoCheck"), [] { return new TFrmDiaoboNoCheck; });
    RegisterFormClass(QStringLiteral("TFrmOrderInNoCheck"), [] { return new TFrmOrderInNoCheck; });
    RegisterFormClass(QStringLiteral("TFrmSellOrderNoCheck"), [] { return new TFrmSellOrderNoCheck; });
    RegisterFormClass(QStringLiteral("TFrmMadePlaneNoCheck"), [] { return new TFrmMadePlaneNoCheck; });

    // The arguments are ignored, and the result is true even if the day's query failed.
    RegisterLauncher(QStringLiteral("ShowDailyOverview"), [](const QVariantList&) {
        ShowDailyOverview();
        return QVariant(true);
    });
}
