/*
 * Fills the launcher and form tables by name: the modal dialogs go in as launchers, the log viewer
 * as a factory that builds a new form at each call.
 */
#include "admin/AdminForms.h"

#include "DockUtils.h"
#include "Launchers.h"
#include "admin/FrmZhongduan.h"
#include "admin/FrmZhongduanQx.h"
#include "admin/frmOperPower.h"
#include "admin/frm_changepwd.h"
#include "admin/frm_syslog.h"

#include <QVariant>

void RegisterAdminForms()
{
    // Adapts a plain show function to the launcher signature: the arguments are ignored and the
    // result is true once it returns.
    auto modal = [](void (*show)()) {
        return [show](const QVariantList&) {
            show();
            return QVariant(true);
        };
    };
    RegisterLauncher(QStringLiteral("TfrmOperPower"), modal(&ShowOperatorRights));
    RegisterLauncher(QStringLiteral("Tfrm_changepwd"), modal(&ShowChangePassword));
    RegisterLauncher(QStringLiteral("ShowConnections"), modal(&ShowConnections));
    RegisterLauncher(QStringLiteral("ShowAllowedWorkstations"), modal(&ShowAllowedWorkstations));
    RegisterFormClass(QStringLiteral("Tfrm_syslog"), [] { return new Tfrm_syslog; });
}
