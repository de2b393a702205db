// "资产折旧": the assets in service with a depreciation method, within the operator's
// departments, with the amount the database computes for the chosen month; "折旧" books the
// month for the listed assets not yet booked, "反折旧" takes it back for the booked ones,
// each in one transaction (DepreciationSteps).
#pragma once

#include "lists/ListFormBase.h"

class QComboBox;

class TFrmFixedDepValue : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFixedDepValue(QWidget* parent = nullptr);

    QComboBox* Lyear;
    QComboBox* LMonth;
    QAction* BtnQuery;     // 查询
    QAction* BtnDep;       // 折旧
    QAction* BtnUndoDep;   // 反折旧

    int year() const;
    int month() const;
    bool query();
    bool depreciate();
    bool undo();

protected:
    ListQuery listQuery() override;
    void formShow() override;

private:
    QList<int> listed(bool booked) const;
    bool shown_ = false;
};
