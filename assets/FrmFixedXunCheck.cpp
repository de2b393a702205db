/*
 * Hands AssetDueList the inspection kind and its titles; the listing is inherited.
 */
#include "FrmFixedXunCheck.h"

TFrmFixedXunCheck::TFrmFixedXunCheck(QWidget* parent)
    : AssetDueList(AssetQueries::DueKind::Inspection, QStringLiteral("设备需巡检"), QStringLiteral("设备需巡检表"), parent)
{
    setObjectName(QStringLiteral("FrmFixedXunCheck"));
}
