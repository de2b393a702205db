// The quality and safety forms and launchers, registered at start-up.
#pragma once

// Tab forms: TFrmMadeMassClass (质量检验项目), TFrmMadeSafeClass (安全巡检项目), TFrmMadeMass
// (质量检验), TFrmMadeSafe (安全巡检), TFrmMadeSafeXunjian (生产安全巡检).
// Launchers: ShowQualityItemEdit(FolderID, CheckID[, list]), ShowSafetyItemEdit(CheckID[, list]),
// ShowQualityRecordEdit(FuRecNum, Mode), ShowSafetyRecordEdit(FuRecNum, Mode); each true
// when the editor saved anything.
void RegisterQualitySafetyForms();
