// "质量检验项目": the goods-folder tree beside the quality-check items of the folder clicked
// (TCheckItemList).
#pragma once

#include "CheckItemList.h"

class TFrmMadeMassClass : public TCheckItemList {
    Q_OBJECT
public:
    explicit TFrmMadeMassClass(QWidget* parent = nullptr);
};
