// Opening stock, stocktaking and the stock queries, registered with the main window's
// commands at start-up.
#pragma once

// Tab forms: TFrmStoreInit (库房期初), TFrmStorePandian (库房盘点), TFrmStoreChaxun (库房查询),
// TFrmStoreBaojing (库存报警), TFrmStoreFenbu (库存分布), TFrmStoreInOutSum (商品汇总).
void RegisterStockQueryForms();
