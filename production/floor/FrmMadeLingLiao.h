// "生产领料": the material movement form (FrmMadeBeiLiao.h) with the parameter set of its stage.
#pragma once

#include "FrmMadeBeiLiao.h"

class TFrmMadeLingLiao : public TFrmMadeBeiLiao {
    Q_OBJECT
public:
    explicit TFrmMadeLingLiao(QWidget* parent = nullptr) : TFrmMadeBeiLiao(production::MaterialStage::Issue, parent) {}
};
