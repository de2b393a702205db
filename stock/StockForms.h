// The stock area's forms and launchers, registered with the main window's commands at
// start-up: the tabs "其他入库单" (TFrmInStoreInfo), "其他出库单" (TFrmOutStoreInfo), "调拨单"
// (TFrmDiaoboStoreInfo), "组装拆分单" (TFrmZuCaiStoreInfo), "调价单" (TFrmStoreTiaojiaInfo) and
// "出入查询" (TFrmGoodsCodeInoutChaXun); the launchers ShowOtherInDocument and
// ShowOtherOutDocument (InOutRecnum, EditFlag, Modal), ShowTransferDocument and
// ShowAssemblyDocument (InOutNo, EditFlag, Modal), ShowDocumentDetail (InOutRecnum),
// SelectGoods (returns the chosen goods number) and ImportLinesFromExcel (the line list, the
// import kind 0 … 12; returns the lines appended) for the areas that call them by name.
#pragma once

void RegisterStockForms();
