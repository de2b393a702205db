// "费用报销" + "添加"/"修改": the editor of one document of the kind (accounts/expenses/OtherDocEditBase.h).
#pragma once

#include "OtherDocEditBase.h"

class TFrmFyBaoxiaoEdit : public TOtherDocEditBase {
    Q_OBJECT
public:
    explicit TFrmFyBaoxiaoEdit(QWidget* parent = nullptr);
};

// Adds (RecordID 0) or changes the document SkRecnum = RecordID, modally; true when saved.
bool EditReimbursement(int RecordID, QWidget* parent = nullptr);
