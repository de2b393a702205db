/*
 * Configures the shared expiry list for insurance: the expiry kind, date caption, form and log
 * names, export title.
 */
#include "FrmBaoxianBrth.h"

TFrmBaoxianBrth::TFrmBaoxianBrth(QWidget* parent) : TVehicleExpiryList(vehicles::ExpiryKind::Insurance, QStringLiteral("保险到期日期"), parent)
{
    setObjectName(QStringLiteral("FrmBaoxianBrth"));
    setCaption(QStringLiteral("车辆保险到期"));
    setLogName(QStringLiteral("保险到期"));
    setExportTitle(QStringLiteral("保险到期表"));
}
