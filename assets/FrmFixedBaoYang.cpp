/*
 * Configures the shared due list for maintenance; its behaviour comes from AssetDueList.
 */
#include "FrmFixedBaoYang.h"

TFrmFixedBaoYang::TFrmFixedBaoYang(QWidget* parent)
    : AssetDueList(AssetQueries::DueKind::Maintenance, QStringLiteral("设备需保养"), QStringLiteral("设备需保养表"), parent)
{
    setObjectName(QStringLiteral("FrmFixedBaoYang"));
}
