// "工资提成核算": runs the wage and commission calculation of a month (the database's
// procedure, in one transaction) and lists its result per person; a month without results
// offers its calculation, a calculated one asks before it is calculated again.
#pragma once

#include "WageListBoxes.h"
#include "wages/Wages.h"
#include "lists/ListFormBase.h"

class QLabel;
class QPushButton;

class TFrmPersonCale : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmPersonCale(QWidget* parent = nullptr);

    WagePartyBoxes boxes;
    QPushButton* BtnChaxun;   // 查询
    QAction* BtnCale;         // 核算
    QLabel* StatusSum;        // 总工资：

    accounts::WageFilter filter() const;
    // 查询: the month's rows; none offers the calculation.
    void QueryClick();
    // 核算: asks before a month is calculated again; true when the run was made.
    bool CaleClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;
};
