/*
 * Makes the production order forms and launchers reachable by name, so that callers need a string
 * and a QVariantList instead of these headers. The launchers take their arguments by position and
 * answer with a QVariant.
 */
#include "ProductionOrderForms.h"

#include "DockUtils.h"
#include "FrmFixChangeEdit.h"
#include "FrmMadeTaskChaoshi.h"
#include "FrmMadeTaskCx.h"
#include "FrmMadeTaskDan.h"
#include "FrmMadeTaskDetail.h"
#include "Launchers.h"
#include "orders/MadeOrderDocument.h"

void RegisterProductionOrderForms()
{
    RegisterFormClass(QStringLiteral("TFrmMadeTaskDan"), [] { return new TFrmMadeTaskDan; });
    RegisterFormClass(QStringLiteral("TFrmMadeTaskCx"), [] { return new TFrmMadeTaskCx; });
    RegisterFormClass(QStringLiteral("TFrmMadeTaskChaoshi"), [] { return new TFrmMadeTaskChaoshi; });

    RegisterLauncher(QStringLiteral("ShowProductionOrder"), [](const QVariantList& a) {
        // Missing trailing arguments get defaults: a list holding just 57 calls
        // ShowProductionOrder(57, 0, 1).
        ShowProductionOrder(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("SelectProductionOrder"), [](const QVariantList& a) {
        return QVariant(SelectProductionOrder(a.value(0, 2).toInt()));
    });
    RegisterLauncher(QStringLiteral("EditMaterialLine"), [](const QVariantList& a) {
        // The cast gives null for a missing argument or an object of another class. An invalid
        // QVariant then goes back, since EditMaterialLine takes the order by reference.
        auto* doc = qobject_cast<production::MadeOrderDocument*>(a.value(3).value<QObject*>());
        if (!doc) return QVariant();
        return QVariant(EditMaterialLine(a.value(0).toInt(), a.value(1).toInt(), a.value(2).toString(), *doc));
    });
    RegisterLauncher(QStringLiteral("ShowTrackingNotes"), [](const QVariantList& a) {
        ShowTrackingNotes(a.value(0).toInt(), a.value(1).toString(), a.value(2, 1).toInt());
        return QVariant(true);
    });
}
