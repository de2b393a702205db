// The forms of the period reports (日报, 周报, 月报 of sales, purchasing and production) and
// the filter panel they share with the rankings.
//
// TDomainReportForm holds the filter panel of a domain: goods, warehouse, partner,
// department and person (in a role), the document's texts and states, two date ranges, 查询
// and 关闭; filter() reads it.
//
// TPeriodReportForm adds the dimension and the measure on the tool bar and a grid of the
// row label, the total and one column per day, week or month; zeros are not shown and the
// total row stays last.
#pragma once

#include "reports/GroupedReportForm.h"
#include "reports/PeriodReport.h"

class QComboBox;
class QLineEdit;

class TDomainReportForm : public TGroupedReportForm {
    Q_OBJECT
public:
    explicit TDomainReportForm(decision::ReportDomain domain, QWidget* parent = nullptr);

    QComboBox *CBGoodsState = nullptr, *YewuFlag = nullptr, *cmbPrint = nullptr, *InOutType = nullptr,
              *CBOnther = nullptr;
    QLineEdit *UserAddress = nullptr, *OldInOutNo = nullptr, *MadeBaoCode = nullptr, *DesignCode = nullptr,
              *OnthNotes = nullptr;

    decision::PeriodReportFilter filter() const;
    decision::ReportDomain domain() const { return domain_; }

private:
    void buildPanel();

    decision::ReportDomain domain_;
};

class TPeriodReportForm : public TDomainReportForm {
    Q_OBJECT
public:
    explicit TPeriodReportForm(const decision::PeriodReportKind& kind, QWidget* parent = nullptr);

    const decision::PeriodReportKind& kind() const { return kind_; }

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;

private:
    decision::PeriodReportKind kind_;
};
