/*
 * Registers the organisation's tabs as factories and its windows and editors as launchers, so
 * callers reach them by name and not through their headers. A launcher unpacks its arguments by
 * position, with a default for each missing one. The editors return their own result, whereas the
 * department window returns a fixed true.
 */
#include "MasterdataForms.h"

#include "DockUtils.h"
#include "FrmDepartment.h"
#include "FrmDepartmentSX.h"
#include "FrmPensonBrth.h"
#include "FrmPensonInfo.h"
#include "FrmTelS.h"
#include "FrmWorkKaohe.h"
#include "FrmWorkKaoheEdit.h"
#include "FrmWorkPanl.h"
#include "FrmWorkPanlEdit.h"
#include "Frmperson.h"
#include "Launchers.h"

void RegisterMasterdataForms()
{
    // Only the factories are stored here; a form is built each time its factory runs.
    RegisterFormClass(QStringLiteral("TFrmperson"), [] { return new TFrmperson; });
    RegisterFormClass(QStringLiteral("TFrmTelS"), [] { return new TFrmTelS; });
    RegisterFormClass(QStringLiteral("TFrmPensonBrth"), [] { return new TFrmPensonBrth; });
    RegisterFormClass(QStringLiteral("TFrmWorkPanl"), [] { return new TFrmWorkPanl; });
    RegisterFormClass(QStringLiteral("TFrmWorkKaohe"), [] { return new TFrmWorkKaohe; });

    RegisterLauncher(QStringLiteral("ShowDepartments"), [](const QVariantList&) {
        ShowDepartments();
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowDepartmentEditor"), [](const QVariantList& a) {
        return QVariant(ShowDepartmentEditor(a.value(0).toInt(), a.value(1, -1).toInt()));
    });
    // Passes three arguments only. The dataset and the parent, which TFrmperson hands over when it
    // calls the editor directly, keep their defaults here.
    RegisterLauncher(QStringLiteral("ShowStaffEditor"), [](const QVariantList& a) {
        return QVariant(ShowStaffEditor(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2).toString()));
    });
    // The record number comes first and the mode second, the reverse of the department and staff
    // editors above.
    RegisterLauncher(QStringLiteral("ShowWorkPlanEditor"), [](const QVariantList& a) {
        return QVariant(ShowWorkPlanEditor(a.value(0).toInt(), a.value(1).toInt()));
    });
    RegisterLauncher(QStringLiteral("ShowOvertimeLeaveEditor"), [](const QVariantList& a) {
        return QVariant(ShowOvertimeLeaveEditor(a.value(0).toInt()));
    });
}
