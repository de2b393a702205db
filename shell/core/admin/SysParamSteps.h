// The steps of "参数配置值": the list of the named system parameters, narrowed by a word of
// their name or note, and the saving of the values changed in it.
#pragma once

#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QString>

class DataSet;
struct Workstation;

namespace sysparams {

inline const QString kNoRight = QStringLiteral("你没有权限进行此操作！");

// The parameters that have a name, by number; with a non-blank word only those whose name
// or note contains it (letter case ignored, wildcards taken literally).
ListQuery ParameterList(const QString& word);
// Makes the opened list keep its edits until SaveParameters: only ValueInt is written back,
// by SysID.
void PrepareParameterList(DataSet& list);
// Writes the changed values in one transaction on the list's connection; false when nothing
// was changed. Refused without right 102030 (参数配置值, kNoRight), nothing written. Throws
// DbError (the list keeps its edits).
Result<bool> SaveParameters(const Workstation& ws, DataSet& list);

} // namespace sysparams
