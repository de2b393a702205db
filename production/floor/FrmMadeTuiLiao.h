// "生产退料": the material movement form (FrmMadeBeiLiao.h) with the parameter set of its stage.
#pragma once

#include "FrmMadeBeiLiao.h"

class TFrmMadeTuiLiao : public TFrmMadeBeiLiao {
    Q_OBJECT
public:
    explicit TFrmMadeTuiLiao(QWidget* parent = nullptr) : TFrmMadeBeiLiao(production::MaterialStage::Return, parent) {}
};
