// "安全巡检": the safety inspection records with print and approval (TQualitySafetyRecordList).
#pragma once

#include "QualitySafetyRecordList.h"

class TFrmMadeSafe : public TQualitySafetyRecordList {
    Q_OBJECT
public:
    explicit TFrmMadeSafe(QWidget* parent = nullptr);
};
