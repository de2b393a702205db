// "奖惩查询": the reward and penalty items the wage run wrote (complaints, satisfied and
// unsatisfied follow-ups) by date, department, person and type. It only reads.
#pragma once

#include "WageListBoxes.h"
#include "wages/Wages.h"
#include "lists/ListFormBase.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TFrmPersonjiangcun : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmPersonjiangcun(QWidget* parent = nullptr);

    WagePartyBoxes boxes;
    DateRangeBoxes dates;                 // 制单日期
    QRadioButton* RBType[4];              // 全部, 投诉, 回访满意, 回访不满意
    QPushButton* BtnChaxun;               // 查询
    QLabel* StatusSum;                    // 金额：

    accounts::RewardFilter filter() const;

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;
};
