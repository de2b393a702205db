// The pickers beside the department, staff, partner and warehouse combo boxes of nearly every
// form: a searchable list within the operator's scopes whose chosen row becomes the combo's
// selection. The combo was filled beforehand by the combo fillers with the same ids; a chosen
// row the combo does not hold leaves it without a selection.
//
// ExtraCondition is SQL written by the calling code (constants and integer ids only), never
// the operator's input; it is appended to the list's statement as it stands.
#pragma once

#include <QString>

class QComboBox;

// "部门选择": departments.
void SelectDepartment(QComboBox* Combo, const QString& ExtraCondition = QString());
// "人员选择": staff; RoleKind 0 to 6 asks for that role bit (-1 any role), DepartID is the
// caller's department (-1 none).
void SelectStaff(QComboBox* Combo, int RoleKind = -1, int DepartID = -1, const QString& ExtraCondition = QString());
// "往来单位选择": partners of a kind (0 suppliers, 1 customers, 10 both, 100 all but
// suppliers, 200 all).
void SelectClient(QComboBox* Combo, int Kind, const QString& ExtraCondition = QString());
// "库房选择": warehouses.
void SelectStore(QComboBox* Combo, const QString& ExtraCondition = QString());

// The pickers above and the goods-folder drop-down as launchers, for the forms of the shell
// that cannot reach master data (the filter panel, lists/DocumentFilterPanel.h names them):
// SelectStore, SelectClient, SelectDepartment, SelectStaff and ShowGoodsFolderDropDown, each
// with the combo box (a QObject*) first and then the arguments of its routine.
void RegisterMasterPickers();
