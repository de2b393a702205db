// The production order forms and launchers, registered with the main window's commands at
// start-up: the tabs "生产单" (TFrmMadeTaskDan), "生产查询" (TFrmMadeTaskCx) and "生产到期"
// (TFrmMadeTaskChaoshi); the launchers ShowProductionOrder (ScRecNum, EditFlag, Modal),
// SelectProductionOrder (Mode; the number taken), EditMaterialLine (GoodsCode, StoreID,
// GoodsState, the order as a QObject*) and ShowTrackingNotes (ScRecNum, DocNo, SFlag) for
// the forms and areas that call them by name.
#pragma once

void RegisterProductionOrderForms();
