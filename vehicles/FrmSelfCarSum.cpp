/*
 * Describes the internal-use statistics as one setup value, with grid columns, labels and totals,
 * and hands it to the shared statistics form without adding behaviour.
 */
#include "FrmSelfCarSum.h"

namespace {

// The setup is filled by position, so an entry added or dropped shifts those after it. The first
// column list leads with the vehicle and closes with its latest date, department and user; the
// second leads with department and user and closes with the latest vehicle.
VehicleStatsSetup frmSelfCarSumSetup()
{
    // A field has no fixed title across the setups: BeginDate is the latest use here but the
    // earliest date for insurance, and DanPrice is fuel here but the call-out fee for maintenance.
    return VehicleStatsSetup{vehicles::RecordType::InternalUse,
                             "FrmSelfCarSum",
                             "内用统计",
                             "DBGrid1_SelfCarListSum",
                             "DBGrid2_SelfCarListSum",
                             "内用统计表",
                             "内用统计表(按部门人员)",
                             "部门人员",
                             {{"CarCPH", "车牌号"}, {"CarName", "车辆名称"}, {"YearSum", "用车次数"}, {"DanPrice", "油费"}, {"DanPrice2", "过路费"}, {"DanPrice3", "停车费"}, {"DanPrice4", "其他费用"}, {"DanMoney", "总费用"}, {"BeginDate", "最近用车日期"}, {"DepartName", "最近用车部门"}, {"JiashiYuanName", "最近用车人员"}},
                             {{"DepartName", "用车部门"}, {"JiashiYuanName", "用车人员"}, {"YearSum", "用车次数"}, {"DanPrice", "油费"}, {"DanPrice2", "过路费"}, {"DanPrice3", "停车费"}, {"DanPrice4", "其他费用"}, {"DanMoney", "总费用"}, {"BeginDate", "最近用车日期"}, {"CarCPH", "最近用车车牌号"}, {"CarName", "最近用车车辆名称"}},
                             "用车部门",
                             nullptr,
                             0,
                             nullptr,
                             "用车人员",
                             nullptr,
                             0,
                             false,
                             {{"油费：", "DanPrice"}, {"过路费：", "DanPrice2"}, {"停车：", "DanPrice3"}, {"其他费用：", "DanPrice4"}, {"总费用：", "DanMoney"}, {"用车次数：", "YearSum"}}};
}

} // namespace

TFrmSelfCarSum::TFrmSelfCarSum(QWidget* parent) : TVehicleRecordStats(frmSelfCarSumSetup(), parent) {}
