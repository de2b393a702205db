// The outsourcing forms and launchers, registered with the main window's commands at
// start-up: the tabs "委托加工单" (TFrmMadeEntrustDan), "委托付余款" (TFrmMadeEntrustYukuan),
// "委托预约付款" (TFrmMadeEntrustYuyue) and "委托付款查询" (TFrmMadeEntrustCX); the launchers
// ShowOutsourcingOrder (ScRecNum, EditFlag, Modal) and ShowOutsourcingPayment (RecordID,
// SyType, Note, FixedAmount) for the forms and areas that call them by name.
#pragma once

void RegisterOutsourcingForms();
