/*
 * Sets up the shared vehicle analysis without delivery trips; the month grid's key and export
 * title go through the base constructor, the vehicle grid's are set here.
 */
#include "FrmCarSearch.h"

TFrmCarSearch::TFrmCarSearch(QWidget* parent)
    : TVehicleAnalysis(false, QStringLiteral("DBGrid2_CarListSearch"), QStringLiteral("车辆分析表(年月汇总)"), parent)
{
    setObjectName(QStringLiteral("FrmCarSearch"));
    setCaption(QStringLiteral("车辆分析"));
    setGridKey(QStringLiteral("DBGrid1_CarListSearch"));
    setExportTitle(QStringLiteral("车辆分析表"));
}
