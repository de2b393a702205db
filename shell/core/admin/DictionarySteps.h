// The steps of "数据字典": the lookup lists (SBItem) and their values (SBItemValue).
//
// A value's code (ValueOrder) is fixed for life: tables that keep a list value in code form
// store it. So renaming a value keeps its code, and a new value takes a code above every code
// the list has ever handed out (the list's highest code + 1, 1 for an empty list), so that
// the code of a removed value is never given to another one.
#pragma once

#include "Workstation.h"
#include "core/Step.h"

#include <QString>
#include <QVector>

namespace dictionary {

struct ListEntry {
    int ItemID = 0;
    QString ItemName;
};
struct ValueEntry {
    int ValueOrder = 0;
    QString SBValues;
};

// The lists, by ItemID. Throws DbError.
QVector<ListEntry> Lists();
// The values of one list, by code. Throws DbError.
QVector<ValueEntry> Values(int itemId);

// The three steps run on ws's connection under the right of 数据字典, which its buttons carry
// ("你没有权限进行此操作！").
//
// Adds text (trimmed) to the list with ValueFlags 3: the new value's code. Refused with
// "数据重复，请重新输入!" when the list already holds it in any letter case, and when it is
// longer than the column takes. Throws DbError.
Result<int> AddValue(const Workstation& ws, int itemId, const QString& text);
// Gives the value of that code a new text (trimmed); its code stays. The same refusals, and
// "该数据已不存在，请刷新！" when the value is gone. Throws DbError.
StepResult RenameValue(const Workstation& ws, int itemId, int valueOrder, const QString& text);
// Removes the value of that code ("该数据已不存在，请刷新！" when it is gone already).
// Throws DbError.
StepResult RemoveValue(const Workstation& ws, int itemId, int valueOrder);

} // namespace dictionary
