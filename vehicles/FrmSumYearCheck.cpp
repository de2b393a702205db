/*
 * Describes the annual-check statistics, which have a per-vehicle view only, as one setup value
 * for the shared statistics form.
 */
#include "FrmSumYearCheck.h"

namespace {

// As with insurance, BeginDate is titled as the earliest date and EndDate as the last expiry, so
// the two dates of a row can come from different checks.
VehicleStatsSetup frmSumYearCheckSetup()
{
    // The number 5 belongs to the vehicle office label before it; the later nullptr and 0 are the
    // same kind of pair left unused.
    return VehicleStatsSetup{vehicles::RecordType::AnnualCheck,
                             "FrmSumYearCheck",
                             "年检统计",
                             "DBGrid1_YearCheckSum",
                             nullptr,
                             "年检统计表",
                             nullptr,
                             nullptr,
                             {{"DepartName", "部门"}, {"CarCPH", "车牌号"}, {"CarName", "车辆名称"}, {"YearSum", "年检次数"}, {"DanMoney", "总年检金额"}, {"BeginDate", "最早年检日期"}, {"EndDate", "最后到期日期"}},
                             {},
                             "部门",
                             "车 管 所",
                             5,
                             nullptr,
                             nullptr,
                             nullptr,
                             0,
                             false,
                             {{"总年检次数：", "YearSum"}, {"总年检金额：", "DanMoney"}}};
}

} // namespace

TFrmSumYearCheck::TFrmSumYearCheck(QWidget* parent) : TVehicleRecordStats(frmSumYearCheckSetup(), parent) {}
