// "生产安全巡检": the production orders in progress whose next safety inspection falls due
// within system parameter 13 days, those past due included (the orders home-page reminder 2
// counts). It opens with the search panel folded and lists at once; "查询" lists again with
// the filters. A double click on an approved order shows it (right 200702) through the
// launcher "ShowProductionOrder", while an area has registered it.
#pragma once

#include "quality/SafetyDueQuery.h"
#include "lists/DocumentQueryForm.h"

class QLineEdit;

class TFrmMadeSafeXunjian : public TDocumentQueryForm {
    Q_OBJECT
public:
    static const QString OrderViewer;   // "ShowProductionOrder"

    explicit TFrmMadeSafeXunjian(QWidget* parent = nullptr);

    QLineEdit* UserAddress;     // 联系地址 (the whole address)
    QLineEdit* MadeBaoCode;     // 报价单号
    QLineEdit* DesignCode;      // 设计单号
    QLineEdit* OldInOutNo;      // 计划单号

    production::SafetyDueFilter filter() const;
    // The current row's order shown, when it is approved and the operator may open orders.
    bool showOrder();

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void rowDoubleClicked(int row) override;
};
