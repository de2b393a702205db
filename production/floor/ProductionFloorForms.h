// The production floor's forms and launchers, registered with the main window's commands at
// start-up: the material movements (生产备料, 生产领料, 生产用料, 生产退料 as tabs;
// ShowMaterialPrepare, ShowMaterialIssue, ShowMaterialUse, ShowMaterialReturn), the intake
// and conversion (ShowProductIntake, ShowSemiToFinished) and the completion and cost
// (ShowCompletionCost).
#pragma once

void RegisterProductionFloorForms();
