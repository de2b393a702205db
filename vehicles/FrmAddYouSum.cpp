/*
 * Supplies the fuel statistics form with its whole configuration, built as one value and handed to
 * TVehicleRecordStats by the constructor.
 */
#include "FrmAddYouSum.h"

namespace {

VehicleStatsSetup frmAddYouSumSetup()
{
    // The values are positional, so one moved or left out shifts those after it. The first column
    // list starts with department and vehicle, the second with the petrol station; from the fuel
    // type on they are alike. The closing totals name DanNumber, DanMoney and YearSum, which occur
    // in both lists.
    return VehicleStatsSetup{vehicles::RecordType::Fuel,
                             "FrmAddYouSum",
                             "加油统计",
                             "DBGrid1_AddYouSum",
                             "DBGrid2_AddYouSum",
                             "加油统计表",
                             "加油统计表(按加油站)",
                             "加油站",
                             {{"DepartName", "部门"}, {"CarCPH", "车牌号"}, {"CarName", "车辆名称"}, {"RanyouTypeName", "燃油类型"}, {"YearSum", "加油次数"}, {"DanNumber", "加油总量"}, {"AvgPrice", "平均单价"}, {"DanMoney", "总金额"}, {"AvgDanNumber", "平均加油量"}, {"AvgDanMoney", "平均金额"}, {"BeginDate", "最近加油日期"}},
                             {{"DanLianxiName", "加油站"}, {"RanyouTypeName", "燃油类型"}, {"YearSum", "加油次数"}, {"DanNumber", "加油总量"}, {"AvgPrice", "平均单价"}, {"DanMoney", "总金额"}, {"AvgDanNumber", "平均加油量"}, {"AvgDanMoney", "平均金额"}, {"BeginDate", "最近加油日期"}},
                             "部门",
                             "加 油 站",
                             4,
                             nullptr,
                             nullptr,
                             "燃油类型",
                             6,
                             false,
                             {{"总加油量：", "DanNumber"}, {"总金额：", "DanMoney"}, {"加油次数：", "YearSum"}}};
}

} // namespace

TFrmAddYouSum::TFrmAddYouSum(QWidget* parent) : TVehicleRecordStats(frmAddYouSumSetup(), parent) {}
