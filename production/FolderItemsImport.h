// The workbook imports of the production set-up lists kept per goods folder — check items
// ("导入数据(&E)" of 质量检验项目, "导入" of 安全巡检项目) and process steps (工序设置) — on the
// shell's rows import dialog: their fields and the step that adds the rows.
#pragma once

#include "quality/CheckItemSteps.h"

class QWidget;

// Imports check items into the folder (quality) or the safety list; true when any was added.
// folderName: the folder as the tree shows it.
bool ShowCheckItemImport(production::CheckKind kind, int folderId, const QString& folderName, QWidget* parent = nullptr);
// Imports process steps into the folder; true when any was added.
bool ShowProcessStepImport(int folderId, const QString& folderName, QWidget* parent = nullptr);
