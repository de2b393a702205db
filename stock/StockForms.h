// The stock area's forms and launchers, registered with the main window's commands at
// start-up: the tabs "其他入库单" (TFrmInStoreInfo), "其他出库单" (TFrmOutStoreInfo) and
// "出入查询" (TFrmGoodsCodeInoutChaXun); the launchers ShowOtherInDocument and
// ShowOtherOutDocument (InOutRecnum, EditFlag, Modal), ShowDocumentDetail (InOutRecnum) and
// SelectGoods (returns the chosen goods number) for the areas that call them by name.
#pragma once

void RegisterStockForms();
