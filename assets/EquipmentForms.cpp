/*
 * Makes the equipment forms and editors reachable by name, so that callers need neither their
 * headers nor their types. The lists are registered as factories that build a new form on each
 * call, the editors as launchers that unpack a list of variants into typed arguments. Both kinds
 * of name come into being only when RegisterEquipmentForms() runs.
 */
#include "EquipmentForms.h"

#include "DockUtils.h"
#include "FrmFixedCheckClass.h"
#include "FrmFixedCheckClassEdit.h"
#include "FrmFixedNenghao.h"
#include "FrmFixedNenghaoEdit.h"
#include "FrmFixedShigu.h"
#include "FrmFixedShiguEdit.h"
#include "FrmFixedWeixiu.h"
#include "FrmFixedWeixiuEdit.h"
#include "FrmFixedXunjian.h"
#include "FrmFixedXunjianEdit.h"
#include "FrmFixedZujie.h"
#include "FrmFixedZujieEdit.h"
#include "Launchers.h"
#include "db/DataSet.h"

void RegisterEquipmentForms()
{
    RegisterFormClass(QStringLiteral("TFrmFixedShigu"), [] { return new TFrmFixedShigu; });
    RegisterFormClass(QStringLiteral("TFrmFixedWeixiu"), [] { return new TFrmFixedWeixiu; });
    RegisterFormClass(QStringLiteral("TFrmFixedNenghao"), [] { return new TFrmFixedNenghao; });
    RegisterFormClass(QStringLiteral("TFrmFixedXunjian"), [] { return new TFrmFixedXunjian; });
    RegisterFormClass(QStringLiteral("TFrmFixedZujie"), [] { return new TFrmFixedZujie; });
    RegisterFormClass(QStringLiteral("TFrmFixedCheckClass"), [] { return new TFrmFixedCheckClass; });

    // the record editors: (RecordID, AssetCode[, Mode])
    RegisterLauncher(QStringLiteral("ShowAssetAccidentEditor"), [](const QVariantList& a) {
        // value() gives an invalid variant past the end of the list, so a missing RecordID arrives
        // as 0 and a missing AssetCode as an empty string. The result is true however the editor
        // was closed.
        ShowAssetAccidentEditor(a.value(0).toInt(), a.value(1).toString());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowAssetRepairEditor"), [](const QVariantList& a) {
        ShowAssetRepairEditor(a.value(0).toInt(), a.value(1).toString());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowAssetEnergyEditor"), [](const QVariantList& a) {
        ShowAssetEnergyEditor(a.value(0).toInt(), a.value(1).toString());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowAssetInspectionEditor"), [](const QVariantList& a) {
        // A call with only two arguments passes 0 as the mode.
        ShowAssetInspectionEditor(a.value(0).toInt(), a.value(1).toString(), a.value(2).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowAssetLendingEditor"), [](const QVariantList& a) {
        ShowAssetLendingEditor(a.value(0).toInt(), a.value(1).toString(), a.value(2).toInt());
        return QVariant(true);
    });
    // the caller's list for stepping comes as the object it is
    RegisterLauncher(QStringLiteral("ShowCheckItemEditor"), [](const QVariantList& a) {
        // Unlike the launchers above, this one returns the editor's own result. The cast gives
        // null when the third argument is missing or is not a DataSet.
        return QVariant(ShowCheckItemEditor(a.value(0).toInt(), a.value(1).toInt(), qobject_cast<DataSet*>(a.value(2).value<QObject*>())));
    });
}
