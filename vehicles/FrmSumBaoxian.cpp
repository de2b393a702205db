/*
 * Describes the insurance statistics, per vehicle and per insurer with insurance type, as one
 * setup value for the shared statistics form.
 */
#include "FrmSumBaoxian.h"

namespace {

// By their titles BeginDate is the earliest insurance date and EndDate the last expiry, so the
// pair spans all policies of a row rather than describing one of them.
VehicleStatsSetup frmSumBaoxianSetup()
{
    // The totals name YearSum and DanMoney, which both column lists carry; keep them in both when
    // changing the columns.
    return VehicleStatsSetup{vehicles::RecordType::Insurance,
                             "FrmSumBaoxian",
                             "保险统计",
                             "DBGrid1_BaoxianSum",
                             "DBGrid2_BaoxianSum",
                             "保险统计表",
                             "保险统计表(按保险公司)",
                             "保险公司",
                             {{"DepartName", "部门"}, {"CarCPH", "车牌号"}, {"CarName", "车辆名称"}, {"YearSum", "保险次数"}, {"DanMoney", "总投保金额"}, {"BeginDate", "最早保险日期"}, {"EndDate", "最后到期日期"}},
                             {{"DanLianxiName", "保险公司"}, {"RanyouTypeName", "保险类型"}, {"YearSum", "保险次数"}, {"DanMoney", "总投保金额"}, {"BeginDate", "最早保险日期"}, {"EndDate", "最后到期日期"}},
                             "部门",
                             "保险公司",
                             2,
                             nullptr,
                             nullptr,
                             "保险类型",
                             15,
                             false,
                             {{"总投保次数：", "YearSum"}, {"总投保金额：", "DanMoney"}}};
}

} // namespace

TFrmSumBaoxian::TFrmSumBaoxian(QWidget* parent) : TVehicleRecordStats(frmSumBaoxianSetup(), parent) {}
