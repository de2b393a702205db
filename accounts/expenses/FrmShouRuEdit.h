// "其他收入" + "添加"/"修改": the editor of one document of the kind (accounts/expenses/OtherDocEditBase.h).
#pragma once

#include "OtherDocEditBase.h"

class TFrmShouRuEdit : public TOtherDocEditBase {
    Q_OBJECT
public:
    explicit TFrmShouRuEdit(QWidget* parent = nullptr);
};

// Adds (RecordID 0) or changes the document SkRecnum = RecordID, modally; true when saved.
bool EditOtherIncome(int RecordID, QWidget* parent = nullptr);
