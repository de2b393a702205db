/*
 * Makes the seven lists creatable by class name and the seven editors callable by launcher name,
 * so callers need neither their headers nor their types.
 */
#include "VehicleRecordForms.h"

#include "DockUtils.h"
#include "Launchers.h"
#include "VehicleRecordEditor.h"
#include "VehicleRecordList.h"

void RegisterVehicleRecordForms()
{
    // The text is the key a caller asks by; renaming the class alone does not change it.
    RegisterFormClass(QStringLiteral("TFrmSelfCarInfo"), [] { return new TFrmSelfCarInfo; });
    RegisterFormClass(QStringLiteral("TFrmCarYearCheck"), [] { return new TFrmCarYearCheck; });
    RegisterFormClass(QStringLiteral("TFrmCarBaoxian"), [] { return new TFrmCarBaoxian; });
    RegisterFormClass(QStringLiteral("TFrmCarBaoYang"), [] { return new TFrmCarBaoYang; });
    RegisterFormClass(QStringLiteral("TFrmAddYou"), [] { return new TFrmAddYou; });
    RegisterFormClass(QStringLiteral("TFrmCarWeizhang"), [] { return new TFrmCarWeizhang; });
    RegisterFormClass(QStringLiteral("TFrmCarShigu"), [] { return new TFrmCarShigu; });
    const std::pair<const char*, vehicles::RecordType> editors[] = {
        {"ShowVehicleUseEditor", vehicles::RecordType::InternalUse},
        {"ShowVehicleAnnualCheckEditor", vehicles::RecordType::AnnualCheck},
        {"ShowVehicleInsuranceEditor", vehicles::RecordType::Insurance},
        {"ShowVehicleMaintenanceEditor", vehicles::RecordType::Maintenance},
        {"ShowVehicleFuelEditor", vehicles::RecordType::Fuel},
        {"ShowVehicleViolationEditor", vehicles::RecordType::Violation},
        {"ShowVehicleAccidentEditor", vehicles::RecordType::Accident},
    };
    for (const auto& [name, type] : editors) {
        // A plain copy, because a structured binding cannot portably be captured by a lambda
        // before C++20.
        const vehicles::RecordType t = type;
        RegisterLauncher(QString::fromLatin1(name), [t](const QVariantList& a) {
            // Missing arguments are harmless: an absent first one reads as 0, a new record, and an
            // absent or non-widget second one gives a null parent.
            return QVariant(ShowVehicleRecordEditor(t, a.value(0).toInt(), qobject_cast<QWidget*>(a.value(1).value<QObject*>())));
        });
    }
}
