/*
 * Makes the quality and safety forms reachable by name. Tab forms are registered as factories that
 * build a new form on each call; the modal editors are registered as launchers that unpack
 * positional arguments and return the editor's bool as a QVariant.
 */
#include "QualitySafetyForms.h"

#include "DockUtils.h"
#include "FrmMadeMass.h"
#include "FrmMadeMassClass.h"
#include "FrmMadeMassClassEdit.h"
#include "FrmMadeMassEdit.h"
#include "FrmMadeSafe.h"
#include "FrmMadeSafeClass.h"
#include "FrmMadeSafeClassEdit.h"
#include "FrmMadeSafeEdit.h"
#include "FrmMadeSafeXunjian.h"
#include "Launchers.h"
#include "db/DataSet.h"

void RegisterQualitySafetyForms()
{
    RegisterFormClass(QStringLiteral("TFrmMadeMassClass"), [] { return new TFrmMadeMassClass; });
    RegisterFormClass(QStringLiteral("TFrmMadeSafeClass"), [] { return new TFrmMadeSafeClass; });
    RegisterFormClass(QStringLiteral("TFrmMadeMass"), [] { return new TFrmMadeMass; });
    RegisterFormClass(QStringLiteral("TFrmMadeSafe"), [] { return new TFrmMadeSafe; });
    RegisterFormClass(QStringLiteral("TFrmMadeSafeXunjian"), [] { return new TFrmMadeSafeXunjian; });
    // a caller's list for stepping comes as the object it is
    RegisterLauncher(QStringLiteral("ShowQualityItemEdit"), [](const QVariantList& a) {
        // QVariantList::value gives an invalid variant past the end, so a left-out number becomes
        // 0 and a left-out list becomes a null pointer, the same as the function's own default.
        return QVariant(ShowQualityItemEdit(a.value(0).toInt(), a.value(1).toInt(), qobject_cast<DataSet*>(a.value(2).value<QObject*>())));
    });
    RegisterLauncher(QStringLiteral("ShowSafetyItemEdit"), [](const QVariantList& a) {
        return QVariant(ShowSafetyItemEdit(a.value(0).toInt(), qobject_cast<DataSet*>(a.value(1).value<QObject*>())));
    });
    // Called without arguments, both numbers are 0 and the editor opens for a new record.
    RegisterLauncher(QStringLiteral("ShowQualityRecordEdit"),
                     [](const QVariantList& a) { return QVariant(ShowQualityRecordEdit(a.value(0).toInt(), a.value(1).toInt())); });
    RegisterLauncher(QStringLiteral("ShowSafetyRecordEdit"),
                     [](const QVariantList& a) { return QVariant(ShowSafetyRecordEdit(a.value(0).toInt(), a.value(1).toInt())); });
}
