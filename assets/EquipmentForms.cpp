#include "EquipmentForms.h"

#include "DockUtils.h"
#include "FrmFixedCheckClass.h"
#include "FrmFixedCheckClassEdit.h"
#include "Launchers.h"
#include "db/DataSet.h"

void RegisterEquipmentForms()
{
    RegisterFormClass(QStringLiteral("TFrmFixedCheckClass"), [] { return new TFrmFixedCheckClass; });
    // the caller's list for stepping comes as the object it is
    RegisterLauncher(QStringLiteral("ShowCheckItemEditor"), [](const QVariantList& a) {
        return QVariant(ShowCheckItemEditor(a.value(0).toInt(), a.value(1).toInt(), qobject_cast<DataSet*>(a.value(2).value<QObject*>())));
    });
}
