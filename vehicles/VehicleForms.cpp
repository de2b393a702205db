#include "VehicleForms.h"

#include "FixCarAddSelect.h"
#include "FixPmxhSelect.h"
#include "Launchers.h"

#include <QLineEdit>

void RegisterVehicleForms()
{
    RegisterLauncher(QStringLiteral("ShowVehicleDropDown"), [](const QVariantList& a) {
        auto* edit = qobject_cast<QLineEdit*>(a.value(0).value<QObject*>());
        if (!edit) return QVariant(false);
        ShowVehicleDropDown(edit, a.value(1, -1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowActiveVehicleDropDown"), [](const QVariantList& a) {
        auto* edit = qobject_cast<QLineEdit*>(a.value(0).value<QObject*>());
        if (!edit) return QVariant(false);
        ShowActiveVehicleDropDown(edit, a.value(1, -1).toInt());
        return QVariant(true);
    });
}
