// "安全巡检项目": the safety-inspection items of the whole company (TCheckItemList).
#pragma once

#include "CheckItemList.h"

class TFrmMadeSafeClass : public TCheckItemList {
    Q_OBJECT
public:
    explicit TFrmMadeSafeClass(QWidget* parent = nullptr);
};
