// The administration forms of the main window's 【基础设置】 menu: rights assignment, change
// password, online and allowed workstations, the operation log.
#pragma once

// Registers their launchers and the log viewer's form class with the command table.
void RegisterAdminForms();
