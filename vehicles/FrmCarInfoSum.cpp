/*
 * Sets the headings, grid keys and export title for the vehicle statistics form, leaving queries
 * to TVehicleAnalysis.
 */
#include "FrmCarInfoSum.h"

TFrmCarInfoSum::TFrmCarInfoSum(QWidget* parent)
    : TVehicleAnalysis(true, QStringLiteral("DBGrid2_CarListSum"), QStringLiteral("车辆统计表(年月汇总)"), parent)
{
    setObjectName(QStringLiteral("FrmCarInfoSum"));
    setCaption(QStringLiteral("车辆统计"));
    setGridKey(QStringLiteral("DBGrid1_CarListSum"));
    setExportTitle(QStringLiteral("车辆统计表"));
}
