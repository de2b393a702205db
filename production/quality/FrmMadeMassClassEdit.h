// "质量检验项目信息": one quality-check item of a goods folder (TCheckItemEditor).
#pragma once

#include "CheckItemEditor.h"

class TFrmMadeMassClassEdit : public TCheckItemEditor {
    Q_OBJECT
public:
    explicit TFrmMadeMassClassEdit(QWidget* parent = nullptr);
};

// The modal editor: CheckID 0 adds an item to the folder, otherwise that item is edited;
// with the caller's list "上条" and "下条" step through it. True when anything was saved.
bool ShowQualityItemEdit(int FolderID, int CheckID, DataSet* ListDataset = nullptr, QWidget* parent = nullptr);
