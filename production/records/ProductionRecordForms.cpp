/*
 * Registers the two list forms and the two editors under string names, so they can be opened by
 * name.
 */
#include "ProductionRecordForms.h"

#include "DockUtils.h"
#include "FrmMadeBaoPrice.h"
#include "FrmMadeBaoPriceEdit.h"
#include "FrmMadeDesignEdit.h"
#include "FrmMadeDesignInfo.h"
#include "Launchers.h"

void RegisterProductionRecordForms()
{
    RegisterFormClass(QStringLiteral("TFrmMadeBaoPrice"), [] { return new TFrmMadeBaoPrice; });
    RegisterFormClass(QStringLiteral("TFrmMadeDesignInfo"), [] { return new TFrmMadeDesignInfo; });
    RegisterLauncher(QStringLiteral("ShowProductionQuotationEditor"),
                     [](const QVariantList& a) { return QVariant(ShowProductionQuotationEditor(a.value(0).toInt())); });
    // With no argument, value(0) yields an invalid QVariant and toInt() makes it 0, which opens
    // the editor on a new design.
    RegisterLauncher(QStringLiteral("ShowProductDesignEditor"),
                     [](const QVariantList& a) { return QVariant(ShowProductDesignEditor(a.value(0).toInt())); });
}
