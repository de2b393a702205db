// The production floor's forms and launchers, registered at start-up.
#pragma once

// Tab forms: TFrmMadeTypeSet (工序设置), TFrmMadeGXRate (工序进度), TFrmMadeInoutChaXun
// (生产出入库查询). Launchers: ShowProcessStepEdit(MuluID, SetID[, list]) → true when saved,
// ShowProcessProgress(ScRecNum), ShowDispatchHours(ScRecNum), ShowProductionPrivilegedEdit(ScRecNum).
void RegisterProcessStepForms();
