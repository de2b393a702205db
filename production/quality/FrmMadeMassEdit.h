// "质量检查记录" + "添加" / "修改" / "查看": one quality check record (TQualitySafetyRecordEditor).
#pragma once

#include "QualitySafetyRecordEditor.h"

class TFrmMadeMassEdit : public TQualitySafetyRecordEditor {
    Q_OBJECT
public:
    explicit TFrmMadeMassEdit(QWidget* parent = nullptr);
};

// The modal editor: FuRecNum 0 adds a record; otherwise Mode 1 views it and any other mode
// changes it. True when anything was saved.
bool ShowQualityRecordEdit(int FuRecNum, int Mode, QWidget* parent = nullptr);
