/*
 * Makes the vehicle forms and dialogs reachable by name, so that callers need not include their
 * headers. Forms are registered as factories, while pickers and editors are launchers that unpack
 * a list of variants by position. RegisterVehicleForms has to run before any of these names is
 * looked up.
 */
#include "VehicleForms.h"

#include "DockUtils.h"
#include "FixCarAddSelect.h"
#include "FixPmxhSelect.h"
#include "FrmAddYouSum.h"
#include "FrmBaoxianBrth.h"
#include "FrmBaoyangBrth.h"
#include "FrmCarCarClear.h"
#include "FrmCarCarClearEdit.h"
#include "FrmCarInfoSum.h"
#include "FrmCarList.h"
#include "FrmCarListEdit.h"
#include "FrmCarSearch.h"
#include "FrmSelfCarSum.h"
#include "FrmSumBaoYang.h"
#include "FrmSumBaoxian.h"
#include "FrmSumShigu.h"
#include "FrmSumWeizhang.h"
#include "FrmSumYearCheck.h"
#include "FrmYearCheckBrth.h"
#include "Launchers.h"
#include "db/DataSet.h"

#include <QLineEdit>

void RegisterVehicleForms()
{
    RegisterLauncher(QStringLiteral("ShowVehicleDropDown"), [](const QVariantList& a) {
        // A missing argument, or an object that is not a QLineEdit, ends as a null pointer here,
        // and the launcher answers false without opening anything.
        auto* edit = qobject_cast<QLineEdit*>(a.value(0).value<QObject*>());
        if (!edit) return QVariant(false);
        // Width -1 is passed when the caller gives none. The true returned below means that the
        // picker was opened, not that a vehicle was chosen, because the drop-down does not block.
        ShowVehicleDropDown(edit, a.value(1, -1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowActiveVehicleDropDown"), [](const QVariantList& a) {
        auto* edit = qobject_cast<QLineEdit*>(a.value(0).value<QObject*>());
        if (!edit) return QVariant(false);
        ShowActiveVehicleDropDown(edit, a.value(1, -1).toInt());
        return QVariant(true);
    });

    // the register, its disposal and the expiry lists
    RegisterFormClass(QStringLiteral("TFrmCarList"), [] { return new TFrmCarList; });
    // Each factory call creates a new form without a parent, so whoever calls it has to take the
    // form over.
    RegisterFormClass(QStringLiteral("TFrmCarCarClear"), [] { return new TFrmCarCarClear; });
    RegisterFormClass(QStringLiteral("TFrmBaoxianBrth"), [] { return new TFrmBaoxianBrth; });
    RegisterFormClass(QStringLiteral("TFrmYearCheckBrth"), [] { return new TFrmYearCheckBrth; });
    RegisterFormClass(QStringLiteral("TFrmBaoyangBrth"), [] { return new TFrmBaoyangBrth; });
    RegisterLauncher(QStringLiteral("ShowVehicleEditor"), [](const QVariantList& a) {
        auto* list = qobject_cast<DataSet*>(a.value(2).value<QObject*>());
        // Arguments are department, vehicle and list, and missing ones become 0 or null. A list
        // holding only 5 therefore opens a new vehicle in department 5 with no list to step
        // through. The result tells whether anything was saved.
        return QVariant(ShowVehicleEditor(a.value(0).toInt(), a.value(1).toInt(), list));
    });
    RegisterLauncher(QStringLiteral("ShowVehicleDisposalEditor"),
                     [](const QVariantList& a) { return QVariant(ShowVehicleDisposalEditor(a.value(0).toInt())); });

    // the statistics and analyses over the vehicle records
    RegisterFormClass(QStringLiteral("TFrmSelfCarSum"), [] { return new TFrmSelfCarSum; });
    RegisterFormClass(QStringLiteral("TFrmSumYearCheck"), [] { return new TFrmSumYearCheck; });
    RegisterFormClass(QStringLiteral("TFrmSumBaoxian"), [] { return new TFrmSumBaoxian; });
    RegisterFormClass(QStringLiteral("TFrmSumBaoYang"), [] { return new TFrmSumBaoYang; });
    RegisterFormClass(QStringLiteral("TFrmAddYouSum"), [] { return new TFrmAddYouSum; });
    RegisterFormClass(QStringLiteral("TFrmSumShigu"), [] { return new TFrmSumShigu; });
    RegisterFormClass(QStringLiteral("TFrmSumWeizhang"), [] { return new TFrmSumWeizhang; });
    RegisterFormClass(QStringLiteral("TFrmCarSearch"), [] { return new TFrmCarSearch; });
    RegisterFormClass(QStringLiteral("TFrmCarInfoSum"), [] { return new TFrmCarInfoSum; });
}
