// "提成明细": the commission lines of a month per document, as the database's
// P_InertRepCalGs_Mx gives them for the month's period, a department and a person.
#pragma once

#include "WageListBoxes.h"
#include "wages/Wages.h"
#include "lists/ListFormBase.h"

class QLabel;
class QPushButton;

class TFrmPersonGsMingxi : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmPersonGsMingxi(QWidget* parent = nullptr);

    WagePartyBoxes boxes;
    QPushButton* BtnChaxun;   // 查询
    QLabel* StatusSum;        // 提成金额：

    void QueryClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    std::optional<accounts::WagePeriod> period_;
};
