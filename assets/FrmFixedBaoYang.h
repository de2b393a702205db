// "设备需保养": the assets in service whose next maintenance (BaoyangDate) is due within the reminder
// window (AssetDueList).
#pragma once

#include "AssetDueList.h"

class TFrmFixedBaoYang : public AssetDueList {
    Q_OBJECT
public:
    explicit TFrmFixedBaoYang(QWidget* parent = nullptr);
};
