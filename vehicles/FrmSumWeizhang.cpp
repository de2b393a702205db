/*
 * Describes the violation statistics, which have a per-vehicle view only, as one setup value for
 * the shared statistics form.
 */
#include "FrmSumWeizhang.h"

namespace {

// DanjuName6 and InfoAdder carry the person and place of the latest violation, text that cannot be
// summed, so the totals cover only the fines and the count.
VehicleStatsSetup frmSumWeizhangSetup()
{
    // The fine is read from DanPrice in both the column and the total, whereas insurance and
    // annual checks take their amount from DanMoney.
    return VehicleStatsSetup{vehicles::RecordType::Violation,
                             "FrmSumWeizhang",
                             "违章统计",
                             "DBGrid1_WeizhangSum",
                             nullptr,
                             "违章统计表",
                             nullptr,
                             nullptr,
                             {{"DepartName", "部门"}, {"CarCPH", "车牌号"}, {"CarName", "车辆名称"}, {"YearSum", "违章次数"}, {"DanPrice", "总罚款金额"}, {"BeginDate", "最近违章日期"}, {"DanjuName6", "最近责任人"}, {"InfoAdder", "最近违章地点"}},
                             {},
                             "部门",
                             nullptr,
                             0,
                             nullptr,
                             "责 任 人",
                             nullptr,
                             0,
                             false,
                             {{"总处罚金额：", "DanPrice"}, {"总违章次数：", "YearSum"}}};
}

} // namespace

TFrmSumWeizhang::TFrmSumWeizhang(QWidget* parent) : TVehicleRecordStats(frmSumWeizhangSetup(), parent) {}
