// The delivery lists' forms and launchers, registered at start-up: the other deliveries,
// the delivery search and statistics, and the overdue and appointment lists.
#pragma once

// Tab forms: TFrmDeliveryOnther (其他配送), TFrmDeliverySearch (配送查询), TFrmDeliverySum
// (配送统计), TFrmDeliveryChaoTime (配送超时), TFrmCarDeliveryYuYue (预约配送).
// Launcher: ShowOtherDeliveryEdit(DelID, Plate).
void RegisterDeliveryListForms();
