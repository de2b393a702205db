/*
 * Describes the accident statistics, which have a per-vehicle view only, as one setup value for
 * the shared statistics form.
 */
#include "FrmSumShigu.h"

namespace {

// Four entries together leave out the second view: the null grid key, the null export title, the
// null tab caption and the empty second column list. Adding such a view means filling all four.
VehicleStatsSetup frmSumShiguSetup()
{
    // Damage and compensation stay separate figures in the columns and in the totals. The insurer
    // label has an entry of its own after the garage's number and carries no number.
    return VehicleStatsSetup{vehicles::RecordType::Accident,
                             "FrmSumShigu",
                             "事故统计",
                             "DBGrid1_ShiguListSum",
                             nullptr,
                             "事故统计表",
                             nullptr,
                             nullptr,
                             {{"DepartName", "部门"}, {"CarCPH", "车牌号"}, {"CarName", "车辆名称"}, {"YearSum", "事故次数"}, {"DanPrice", "总车损金额"}, {"DanPrice2", "总赔偿金额"}, {"BeginDate", "最近事故日期"}},
                             {},
                             "部门",
                             "维修公司",
                             3,
                             "保险公司",
                             nullptr,
                             nullptr,
                             0,
                             false,
                             {{"总车损金额：", "DanPrice"}, {"总赔偿金额：", "DanPrice2"}, {"总事故次数：", "YearSum"}}};
}

} // namespace

TFrmSumShigu::TFrmSumShigu(QWidget* parent) : TVehicleRecordStats(frmSumShiguSetup(), parent) {}
