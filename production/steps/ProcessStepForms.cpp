/*
 * Ties form class names and launcher names to the code that opens them, so a caller needs only the
 * string. Form entries are factories that return a new form; launchers take their arguments from
 * the list by position.
 */
#include "ProcessStepForms.h"

#include "DockUtils.h"
#include "floor/FrmMadeDispatchGs.h"
#include "floor/FrmMadeGXRate.h"
#include "floor/FrmMadeInoutChaXun.h"
#include "FrmMadeTypeSet.h"
#include "FrmMadeTypeSetEdit.h"
#include "orders/FrmMadeUpdataEdit.h"
#include "Launchers.h"
#include "db/DataSet.h"

void RegisterProcessStepForms()
{
    RegisterFormClass(QStringLiteral("TFrmMadeTypeSet"), [] { return new TFrmMadeTypeSet; });
    RegisterFormClass(QStringLiteral("TFrmMadeGXRate"), [] { return new TFrmMadeGXRate; });
    RegisterFormClass(QStringLiteral("TFrmMadeInoutChaXun"), [] { return new TFrmMadeInoutChaXun; });
    // QVariantList::value gives an empty value past the end, so a missing SetID becomes 0, which
    // means a new step, and a missing list becomes a null pointer.
    RegisterLauncher(QStringLiteral("ShowProcessStepEdit"), [](const QVariantList& a) {
        return QVariant(ShowProcessStepEdit(a.value(0).toInt(), a.value(1).toInt(), qobject_cast<DataSet*>(a.value(2).value<QObject*>())));
    });
    RegisterLauncher(QStringLiteral("ShowProcessProgress"), [](const QVariantList& a) {
        ShowProcessProgress(a.value(0).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowDispatchHours"), [](const QVariantList& a) {
        ShowDispatchHours(a.value(0).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowProductionPrivilegedEdit"), [](const QVariantList& a) {
        ShowProductionPrivilegedEdit(a.value(0).toInt());
        return QVariant(true);
    });
}
