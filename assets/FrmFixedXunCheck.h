// "设备需巡检": the assets in service whose next inspection (NextXunjianDate) is due within the reminder
// window (AssetDueList).
#pragma once

#include "AssetDueList.h"

class TFrmFixedXunCheck : public AssetDueList {
    Q_OBJECT
public:
    explicit TFrmFixedXunCheck(QWidget* parent = nullptr);
};
