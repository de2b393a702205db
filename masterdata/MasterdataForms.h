// The organisation's forms and launchers, registered with the main window's commands at
// start-up.
#pragma once

// Tab forms: TFrmperson (人员信息), TFrmTelS (通讯录), TFrmPensonBrth (员工生日), TFrmWorkPanl
// (工作计划), TFrmWorkKaohe (加班请假). Launchers: ShowDepartments (部门设置); for the forms of
// other areas ShowDepartmentEditor(Mode, Id), ShowStaffEditor(Mode, DepartID, Code),
// ShowWorkPlanEditor(Recnum, Mode), ShowOvertimeLeaveEditor(Recnum).
void RegisterMasterdataForms();
