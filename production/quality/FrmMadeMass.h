// "质量检验": the quality check records with print and approval (TQualitySafetyRecordList).
#pragma once

#include "QualitySafetyRecordList.h"

class TFrmMadeMass : public TQualitySafetyRecordList {
    Q_OBJECT
public:
    explicit TFrmMadeMass(QWidget* parent = nullptr);
};
