// The summary reports whose figures the database's procedures compute: 部门统计
// (TFrmDepartIDSum), 往来单位统计 (TFrmClientIDSum), 客户统计 (TFrmCustomSum), 人员统计
// (TFrmPersonSum), 回访统计 (TFrmHuifangSum), 营业总表 (TFrmYingyeSum) and 利润总表
// (TFrmLirunSumRep). Each gathers its filter values, calls its procedure once and shows the
// rows; zeros are painted blank; the ranked ones number the rows in the order received.
#pragma once

#include "reports/GroupedReportForm.h"
#include "reports/SummaryProcedures.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TSummaryReportForm : public TGroupedReportForm {
    Q_OBJECT
public:
    explicit TSummaryReportForm(QWidget* parent = nullptr);

    QComboBox* CBDate = nullptr;   // the date kind, where the report has one
    IdComboBox* DepartID = nullptr;
    QLabel *StatusPaneYs = nullptr, *StatusPaneYajin = nullptr, *RzStatusPaneYY = nullptr, *RzStatusPaneYue = nullptr;

protected:
    // The date row: the date kind box (when kinds are given), from and to.
    void addDates(int row, const QStringList& kinds, const QString& caption = QStringLiteral("日期范围"));
    IdComboBox* addDepartments(int row, int col, const QString& caption = QStringLiteral("部    门"));
    QLabel* pane(const QString& name, const QString& caption);
    decisionreports::SummaryRange range() const;
    // Opens the call into out and, when ranked, writes 1, 2, … into mc.
    void open(DataSet& out, const ListQuery& call, bool ranked);
    QString title_;
public:
    QString resultTitle() const override { return title_; }

protected:
};

class TFrmDepartIDSum : public TSummaryReportForm {
    Q_OBJECT
public:
    explicit TFrmDepartIDSum(QWidget* parent = nullptr);

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
};

class TFrmClientIDSum : public TSummaryReportForm {
    Q_OBJECT
public:
    explicit TFrmClientIDSum(QWidget* parent = nullptr);
    IdComboBox* ClientID = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
};

class TFrmCustomSum : public TSummaryReportForm {
    Q_OBJECT
public:
    explicit TFrmCustomSum(QWidget* parent = nullptr);
    IdComboBox *CMBClientID = nullptr, *UserType = nullptr;
    QLineEdit *CustomCode = nullptr, *CustomName = nullptr, *CustomTel = nullptr;
    QCheckBox* CBNoHuiyuan = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
};

class TFrmPersonSum : public TSummaryReportForm {
    Q_OBJECT
public:
    explicit TFrmPersonSum(QWidget* parent = nullptr);
    IdComboBox* ZDMan = nullptr;

protected:
    void load(DataSet& out) override;
    void formShow() override;
};

class TFrmHuifangSum : public TSummaryReportForm {
    Q_OBJECT
public:
    explicit TFrmHuifangSum(QWidget* parent = nullptr);
    IdComboBox* ZDMan = nullptr;
    QCheckBox *CBDJY = nullptr, *CBYWY = nullptr;
    QLabel* RzStatusPane1 = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void formShow() override;
};

class TTotalsReportForm : public TSummaryReportForm {
    Q_OBJECT
public:
    TTotalsReportForm(decisionreports::TotalsFamily family, QWidget* parent = nullptr);

protected:
    void load(DataSet& out) override;
    void choiceChanged() override;
public:
    QString resultTitle() const override;

protected:

private:
    decisionreports::TotalsFamily family_;
};

class TFrmYingyeSum : public TTotalsReportForm {
    Q_OBJECT
public:
    explicit TFrmYingyeSum(QWidget* parent = nullptr);
};

class TFrmLirunSumRep : public TTotalsReportForm {
    Q_OBJECT
public:
    explicit TFrmLirunSumRep(QWidget* parent = nullptr);
};
