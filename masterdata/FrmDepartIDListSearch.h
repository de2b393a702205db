// "部门选择": the departments within the operator's scope, narrowed by a search text over
// code, name, person in charge and telephone.
#pragma once

#include "bases/PickerBase.h"

class TFrmDepartIDListSearch : public TPickerBase {
    Q_OBJECT
public:
    explicit TFrmDepartIDListSearch(QWidget* parent = nullptr);

    // SQL written by the calling code (" and DepartFlag = 0"), appended as it stands.
    void setExtraCondition(const QString& condition) { extra_ = condition; }

    QLineEdit* NoteValue;   // 搜索条件

protected:
    ListQuery listQuery() override;

private:
    QString extra_;
};
