/*
 * Narrows the shared expiry list to annual checks and gives it its own caption, log name and
 * export title.
 */
#include "FrmYearCheckBrth.h"

TFrmYearCheckBrth::TFrmYearCheckBrth(QWidget* parent) : TVehicleExpiryList(vehicles::ExpiryKind::AnnualCheck, QStringLiteral("年检到期日期"), parent)
{
    setObjectName(QStringLiteral("FrmYearCheckBrth"));
    setCaption(QStringLiteral("车辆年检到期"));
    setLogName(QStringLiteral("年检到期"));
    setExportTitle(QStringLiteral("年检到期表"));
}
