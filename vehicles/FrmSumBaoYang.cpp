/*
 * Describes the maintenance statistics, per vehicle and per garage with maintenance type, as one
 * setup value for the shared statistics form.
 */
#include "FrmSumBaoYang.h"

namespace {

// AvgDanMoney is a column in both lists but has no entry in the totals, since averages cannot be
// added: 2 visits for 200 and 1 visit for 400 average 100 and 400, yet all three together average
// 200.
VehicleStatsSetup frmSumBaoYangSetup()
{
    // Each number belongs to the label directly before it, 3 to the garage and 14 to the
    // maintenance type; a setup that leaves out such a label pairs nullptr with 0.
    return VehicleStatsSetup{vehicles::RecordType::Maintenance,
                             "FrmSumBaoYang",
                             "维保统计",
                             "DBGrid1_BaoYangSum",
                             "DBGrid2_BaoYangSum",
                             "维保统计表",
                             "维保统计表(按维保公司)",
                             "维保公司",
                             {{"DepartName", "部门"}, {"CarCPH", "车牌号"}, {"CarName", "车辆名称"}, {"YearSum", "维保次数"}, {"DanPrice", "上门费"}, {"DanPrice2", "人工费"}, {"DanPrice3", "材料费"}, {"DanPrice4", "其他费"}, {"DanMoney", "总费用"}, {"AvgDanMoney", "平均费用"}, {"BeginDate", "最近维保日期"}},
                             {{"DanLianxiName", "维保公司"}, {"RanyouTypeName", "维保类型"}, {"YearSum", "维保次数"}, {"DanPrice", "上门费"}, {"DanPrice2", "人工费"}, {"DanPrice3", "材料费"}, {"DanPrice4", "其他费"}, {"DanMoney", "总费用"}, {"AvgDanMoney", "平均费用"}, {"BeginDate", "最近维保日期"}},
                             "部门",
                             "维保公司",
                             3,
                             nullptr,
                             nullptr,
                             "保养类型",
                             14,
                             true,
                             {{"维保次数：：", "YearSum"}, {"上门费：", "DanPrice"}, {"人工费：", "DanPrice2"}, {"材料费：", "DanPrice3"}, {"其他费：", "DanPrice4"}, {"总费用：", "DanMoney"}}};
}

} // namespace

TFrmSumBaoYang::TFrmSumBaoYang(QWidget* parent) : TVehicleRecordStats(frmSumBaoYangSetup(), parent) {}
