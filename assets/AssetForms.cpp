/*
 * Makes the asset forms and dialogs reachable by name, so callers need not include their headers.
 * Form names are tied to factories, and launcher names to functions that unpack a QVariantList,
 * call the typed function and wrap its answer in a QVariant. RegisterAssetForms() has to run
 * before a name is asked for.
 */
#include "AssetForms.h"

#include "DockUtils.h"
#include "FixedListSelect.h"
#include "FixedTypeFM.h"
#include "FrmFixListEdit.h"
#include "FrmFixListMuluEdit.h"
#include "FrmFixedBaoYang.h"
#include "FrmFixedChange.h"
#include "FrmFixedClear.h"
#include "FrmFixedClearEdit.h"
#include "FrmFixedDepValue.h"
#include "FrmFixedList.h"
#include "FrmFixedListSearch.h"
#include "FrmFixedSum.h"
#include "FrmFixedWorkValue.h"
#include "FrmFixedXunCheck.h"
#include "Launchers.h"
#include "db/DataSet.h"

#include <QComboBox>
#include <QLineEdit>

void RegisterAssetForms()
{
    // These lambdas are factories: registering them builds no form, and each call to one makes a
    // new instance.
    RegisterFormClass(QStringLiteral("TFrmFixedList"), [] { return new TFrmFixedList; });
    RegisterFormClass(QStringLiteral("TFrmFixedClear"), [] { return new TFrmFixedClear; });
    RegisterFormClass(QStringLiteral("TFrmFixedWorkValue"), [] { return new TFrmFixedWorkValue; });
    RegisterFormClass(QStringLiteral("TFrmFixedDepValue"), [] { return new TFrmFixedDepValue; });
    RegisterFormClass(QStringLiteral("TFrmFixedBaoYang"), [] { return new TFrmFixedBaoYang; });
    RegisterFormClass(QStringLiteral("TFrmFixedXunCheck"), [] { return new TFrmFixedXunCheck; });
    RegisterFormClass(QStringLiteral("TFrmFixedListSearch"), [] { return new TFrmFixedListSearch; });
    RegisterFormClass(QStringLiteral("TFrmFixedSum"), [] { return new TFrmFixedSum; });

    RegisterLauncher(QStringLiteral("ShowAssetDropDown"), [](const QVariantList& a) {
        auto* edit = qobject_cast<QLineEdit*>(a.value(0).value<QObject*>());
        // A missing argument, or an object that is not a line edit, ends here as null and answers
        // false.
        if (!edit) return QVariant(false);
        ShowAssetDropDown(edit, a.value(1, -1).toInt());
        // True means the drop-down was called, not that an asset was chosen.
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowAssetClassDropDown"), [](const QVariantList& a) {
        auto* combo = qobject_cast<QComboBox*>(a.value(0).value<QObject*>());
        if (!combo) return QVariant(false);
        ShowAssetClassDropDown(combo, a.value(1, -1).toInt(), a.value(2).toString());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowAssetClassEditor"), [](const QVariantList& a) {
        // Left-out arguments become mode 0 and class id -1.
        return QVariant(ShowAssetClassEditor(a.value(0).toInt(), a.value(1, -1).toInt()));
    });
    RegisterLauncher(QStringLiteral("ShowAssetEditor"), [](const QVariantList& a) {
        // The list is optional: without a DataSet in third place the editor receives null.
        auto* list = qobject_cast<DataSet*>(a.value(2).value<QObject*>());
        return QVariant(ShowAssetEditor(a.value(0).toInt(), a.value(1).toInt(), list));
    });
    RegisterLauncher(QStringLiteral("ShowAssetDisposalEditor"),
                     [](const QVariantList& a) { return QVariant(ShowAssetDisposalEditor(a.value(0).toInt())); });
    RegisterLauncher(QStringLiteral("ShowAssetChange"), [](const QVariantList& a) { return QVariant(ShowAssetChange(a.value(0).toInt())); });
}
