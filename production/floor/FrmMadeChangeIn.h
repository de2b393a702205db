// "半成品转成品": the intake form (FrmMadeChengpinIn.h) turning semi-finished goods already
// taken in into finished goods.
#pragma once

#include "FrmMadeChengpinIn.h"

class TFrmMadeChangeIn : public TFrmMadeChengpinIn {
    Q_OBJECT
public:
    explicit TFrmMadeChangeIn(QWidget* parent = nullptr) : TFrmMadeChengpinIn(production::IntakeKind::Conversion, parent) {}
};

// Opens the conversion form modally; ScRecNum above 0 loads that order.
void ShowSemiToFinished(int ScRecNum, QWidget* parent = nullptr);
