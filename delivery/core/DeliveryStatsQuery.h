// "配送统计": the trips found by the delivery search's filter, grouped by year, month or day
// of the trip date, by vehicle, driver, porter or document type, with the number of trips
// and the sums of their quantities and fees per group, the groups ranked by one figure.
//
// One statement computes the groups. Each row carries DayData, CarCPH, CarName,
// SongLaManName, TruckManName, InOutTypeName (NULL where the grouping does not use it),
// SumDan (trips; for porters, the porter's trip rows), GoodsNumber, TangNum, GuolvFee,
// OntherFee, AreFee, TruckageFee and SumFee (the four fees of each trip, an empty fee
// counting 0). Under the porter grouping a row holds the porter's own fees as TruckageFee
// and 0 for every other figure.
#pragma once

#include "DeliverySearchQuery.h"

namespace deliverylists {

enum class StatsGrouping { Year = 0, Month = 1, Day = 2, Vehicle = 3, Driver = 4, Porter = 5, DocType = 6 };
enum class StatsRanking { Trips = 0, Freight = 1, Porterage = 2, Tolls = 3, Other = 4, AllFees = 5, Quantity = 6, Loads = 7 };

QStringList statsGroupings();   // 年, 年月, 日期, 车辆, 送货员, 搬运员, 单据类型
QStringList statsRankings();    // 笔数, 运费, 搬运费, 过路费, 其他费, 合计费用, 运单总量, 次数

// The grid columns shown under a grouping (field names).
QStringList statsVisibleFields(StatsGrouping g);

// The statement: the groups of the filtered trips, by the ranking figure, largest first
// (groups without the figure last).
ListQuery statsQuery(const DataScopes& scopes, const TripFilter& f, StatsGrouping g, StatsRanking r);

} // namespace deliverylists
