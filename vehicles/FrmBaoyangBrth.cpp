/*
 * Configures the shared expiry list for maintenance: the expiry kind, date caption, form and log
 * names, export title.
 */
#include "FrmBaoyangBrth.h"

TFrmBaoyangBrth::TFrmBaoyangBrth(QWidget* parent) : TVehicleExpiryList(vehicles::ExpiryKind::Maintenance, QStringLiteral("需保养日期"), parent)
{
    setObjectName(QStringLiteral("FrmBaoyangBrth"));
    setCaption(QStringLiteral("车辆需保养"));
    setLogName(QStringLiteral("车辆需保养"));
    setExportTitle(QStringLiteral("车辆需要保养表"));
}
