// "安全巡检项目信息": one safety-inspection item (TCheckItemEditor).
#pragma once

#include "CheckItemEditor.h"

class TFrmMadeSafeClassEdit : public TCheckItemEditor {
    Q_OBJECT
public:
    explicit TFrmMadeSafeClassEdit(QWidget* parent = nullptr);
};

// The modal editor: CheckID 0 adds an item, otherwise that item is edited; with the
// caller's list "上条" and "下条" step through it. True when anything was saved.
bool ShowSafetyItemEdit(int CheckID, DataSet* ListDataset = nullptr, QWidget* parent = nullptr);
