// Combo boxes filled from the master data and the lookup lists, always within the
// operator's data scopes (a row without a value in the scoped column is never hidden).
// Items carry the record's integer id, or for persons the staff code (see ui/IdComboBox.h);
// forms store the id or the code. Every filler clears the combo first and leaves nothing
// selected.
#pragma once

#include "lists/ComboQueries.h"

#include <QString>

class QComboBox;

// A leading item (no id) comes first when given. Database errors reach the caller (DbError).
void FillComboByKind(QComboBox* combo, ComboKind kind, const QString& extraCondition = QString(),
                     const QString& leadingItem = QString(), const SqlParams& params = {});

// Staff of the operator's departments: the name shown, the staff code attached; see
// StaffComboItems. blankFirst: an empty first item. Database errors reach the caller.
void FillStaffCombo(QComboBox* combo, StaffRole role, bool includeStopped = false, bool blankFirst = false,
                    const QString& extraCondition = QString(), const SqlParams& params = {});

// How a lookup list fills a combo: items carrying ValueOrder (the leading item first when
// the list has values), or plain texts after the leading item (or an empty one).
enum class DictionaryMode { Values = 0, PlainTexts = 1 };
// The values of lookup list itemId. A failure leaves the combo empty and is written to the
// error log.
void FillComboFromDictionary(QComboBox* combo, int itemId, DictionaryMode mode, const QString& leadingItem = QString());

// Plates of the vehicles in service (plain texts), member types (id = CustomType), gift
// names (plain texts). A failure leaves the combo empty and is written to the error log.
void FillCarPlateCombo(QComboBox* combo);
void FillMemberTypeCombo(QComboBox* combo);
void FillGiftCombo(QComboBox* combo);

// Selects the staff item whose code equals code exactly; nothing selected when code is
// empty or no item has it.
void SelectComboByCode(QComboBox* combo, const QString& code);
// A record's stored person in its staff box: the item when the list holds him, else his name
// (the code when he has none) as the box's stored value (idcombo::showStored), which the box
// names, its staff check accepts and a save keeps while the text stands; empty for no code.
void ShowStoredStaff(QComboBox* combo, const QString& code);
// The leave check of a staff combo: the typed text may be a name or a staff code. A code
// that names nobody in the list gives "此人员不存在!", empties the text and keeps the focus
// there (false). On success the combo's chosen code is set (idcombo::chosenCode).
bool CheckStaffCombo(QComboBox* combo);
// Runs CheckStaffCombo whenever the focus leaves the combo.
void InstallStaffComboCheck(QComboBox* combo);

// The id of the item the box names (idcombo::selectedId); -1 when it names none.
int GetComboObjectId(const QComboBox* combo);
// The staff code of the item the box names (idcombo::selectedCode); empty when it names none.
QString GetComboCode(const QComboBox* combo);
// The index of the first item carrying id; -1 when none.
int IndexOfComboObject(const QComboBox* combo, int id);
