// "生产用料": the material movement form (FrmMadeBeiLiao.h) with the parameter set of its stage.
#pragma once

#include "FrmMadeBeiLiao.h"

class TFrmMadeJinLiao : public TFrmMadeBeiLiao {
    Q_OBJECT
public:
    explicit TFrmMadeJinLiao(QWidget* parent = nullptr) : TFrmMadeBeiLiao(production::MaterialStage::Use, parent) {}
};
