// "安全巡检记录" + "添加" / "修改" / "查看": one safety inspection record
// (TQualitySafetyRecordEditor).
#pragma once

#include "QualitySafetyRecordEditor.h"

class TFrmMadeSafeEdit : public TQualitySafetyRecordEditor {
    Q_OBJECT
public:
    explicit TFrmMadeSafeEdit(QWidget* parent = nullptr);
};

// The modal editor: FuRecNum 0 adds a record; otherwise Mode 1 views it and any other mode
// changes it. True when anything was saved.
bool ShowSafetyRecordEdit(int FuRecNum, int Mode, QWidget* parent = nullptr);
