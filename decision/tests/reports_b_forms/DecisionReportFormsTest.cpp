// The seventeen decision report forms on the report fixture: each opens from its registered
// class with nothing read, reads on 查询 over the fixture's days and shows its rows; the gross
// profit form totals half lines with their halves and hides cost without the cost right; the
// totals forms rename their first column with the report type and empty the grid.
#include "ReportFixtureB.h"

#include "reports/DecisionReportForms.h"
#include "DockUtils.h"
#include "reports/GoodsReportForms.h"
#include "reports/ProductionStatsForms.h"
#include "reports/SalesProfitForms.h"
#include "reports/SummaryReportForms.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// make returns a new form that the caller must own, and rows is the record count expected after a
// query over the fixture's days.
struct DecisionFormCase {
    const char* className;
    std::function<TGroupedReportForm*()> make;
    int rows;
};

// Processing the events here lets the work posted by showing the form finish before a test looks
// at its state.
void showDecisionForm(QWidget& f)
{
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
}

} // namespace

class DecisionReportFormsTest : public ReportTestB {
protected:
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the
    // seeding would go on with a half-built fixture.
    void SetUp() override
    {
        ReportTestB::SetUp();
        if (HasFatalFailure()) return;
        seedReportsB();
    }
    // The controls are tested for null because the helper serves forms that may lack some of them.
    // Dates are entered by hand only after the date box is checked and its first entry chosen.
    void fixtureDays(TGroupedReportForm& f)
    {
        if (f.CBZhidan) f.CBZhidan->setChecked(true);
        if (f.CBDate) f.CBDate->setCurrentIndex(0);
        if (f.InOutDate1) f.InOutDate1->setDate(firstDay());
        if (f.InOutDate2) f.InOutDate2->setDate(lastDay());
    }
};

TEST_F(DecisionReportFormsTest, EveryFormReadsOnQueryAndShowsItsRows)
{
    loginAdmin();
    RegisterDecisionReportForms();
    // The counts follow from the seeded rows; the target form, for example, expects two because
    // the fixture holds the targets T1 and T2. Adding a row to the fixture can change several of
    // them.
    const DecisionFormCase cases[] = {
        {"TFrmSellMaoliList", [] { return new TFrmSellMaoliList; }, 9},
        {"TFrmIntroducerList", [] { return new TFrmIntroducerList; }, 4},
        {"TFrmSellmanSumList", [] { return new TFrmSellmanSumList; }, 9},
        {"TFrmSellRenwuFenxi", [] { return new TFrmSellRenwuFenxi; }, 2},
        {"TFrmMadeManGsSum", [] { return new TFrmMadeManGsSum; }, 2},
        {"TFrmMadeStuffSum", [] { return new TFrmMadeStuffSum; }, 2},
        {"TFrmMadeCBMoneys", [] { return new TFrmMadeCBMoneys; }, 2},
        {"TFrmMadeWorkpiece", [] { return new TFrmMadeWorkpiece; }, 1},
        {"TFrmGoodsCodeSum", [] { return new TFrmGoodsCodeSum; }, 4},
        {"TFrmStoreQuehuo", [] { return new TFrmStoreQuehuo; }, 4},
        {"TFrmDepartIDSum", [] { return new TFrmDepartIDSum; }, 2},
        {"TFrmClientIDSum", [] { return new TFrmClientIDSum; }, 3},
        {"TFrmCustomSum", [] { return new TFrmCustomSum; }, 1},
        {"TFrmPersonSum", [] { return new TFrmPersonSum; }, 3},
        {"TFrmHuifangSum", [] { return new TFrmHuifangSum; }, 2},
        {"TFrmYingyeSum", [] { return new TFrmYingyeSum; }, 11},
        {"TFrmLirunSumRep", [] { return new TFrmLirunSumRep; }, 11},
    };
    for (const DecisionFormCase& c : cases) {
        // Puts the class name into every failure message of this pass, as the checks are the same
        // for all forms.
        SCOPED_TRACE(c.className);
        EXPECT_TRUE(IsFormClassRegistered(QLatin1String(c.className)));
        // The unique_ptr also deletes the form when an ASSERT below leaves the test early; the
        // remaining forms are then not checked.
        std::unique_ptr<TGroupedReportForm> f(c.make());
        showDecisionForm(*f);
        EXPECT_FALSE(f->ADOQuery1->isActive()) << "nothing is read before 查询";
        EXPECT_FALSE(f->BtnPrint->isVisible()) << "these reports print nothing";
        fixtureDays(*f);
        ASSERT_TRUE(f->BtnChaxun);
        f->BtnChaxun->click();
        ASSERT_TRUE(f->ADOQuery1->isActive());
        EXPECT_EQ(f->ADOQuery1->recordCount(), c.rows);
        // Not every report has the mc field. Where it exists, the first row must carry 1.
        if (f->ADOQuery1->hasField(QStringLiteral("mc")) && c.rows > 0) {
            EXPECT_EQ(f->ADOQuery1->value(0, QStringLiteral("mc")).toInt(), 1);
        }
        f->close();
    }
}

TEST_F(DecisionReportFormsTest, GrossProfitBySalesmanTotalsHalvesAndHidesCostWithoutTheRight)
{
    loginAdmin();
    {
        TFrmSellMaoliList f;
        showDecisionForm(f);
        EXPECT_TRUE(f.detailShown());
        fixtureDays(f);
        // Groupings are chosen by position in the box, so inserting or moving an entry there
        // breaks the numbers used in this test.
        f.CBBoxType->setCurrentIndex(6);   // 销售员汇总表
        f.BtnChaxun->click();
        ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
        // The count stays at 9 although the grid has three rows: it matches the rows of the
        // ungrouped list in the test above.
        EXPECT_EQ(f.SPDan->text(), QStringLiteral("笔数：9"));
        EXPECT_EQ(f.SPMaoli->text(), QStringLiteral("毛利：119.00"));
        // The sales of the fixture add up to 70 + 80 + 100 + 30 - 10 + 10 + 10 = 290, and 119 /
        // 290 is 41.03%.
        EXPECT_EQ(f.SPMaoliLv->text(), QStringLiteral("毛利率：41.03%"));
        EXPECT_EQ(f.resultTitle(), QStringLiteral("销售毛利按销售员汇总表"));
        // Gives false for a hidden column and also for one the grid does not have, so a misspelt
        // field name would pass the EXPECT_FALSE checks unnoticed.
        auto shown = [&f](const char* field) {
            const int pos = f.DBGrid1->positionOfField(QLatin1String(field));
            return pos >= 0 && f.DBGrid1->columns()[pos].visible;
        };
        EXPECT_TRUE(shown("SellManName"));
        EXPECT_FALSE(shown("ClientName"));
        EXPECT_FALSE(shown("LSelfCode"));
        EXPECT_FALSE(shown("InOutNo"));   // a column of the detail list
        // No query is run after this choice: the columns have to follow the box by themselves.
        f.CBBoxType->setCurrentIndex(17);   // 销售员和商品汇总表
        EXPECT_TRUE(shown("SellManName"));
        EXPECT_TRUE(shown("LSelfCode"));
        // a new grouping empties the grid until 查询
        f.CBBoxType->setCurrentIndex(21);
        EXPECT_FALSE(f.ADOQuery1->isActive());
    }
    {
        TFrmSellmanSumList f;
        showDecisionForm(f);
        fixtureDays(f);
        f.CBBoxType->setCurrentIndex(0);
        f.Introducer->setText(QStringLiteral("老王"));
        f.BtnChaxun->click();
        ASSERT_EQ(f.ADOQuery1->recordCount(), 1);   // A and E, salesman S01
        EXPECT_EQ(f.SPDan->text(), QStringLiteral("笔数：3"));
    }
}

TEST_F(DecisionReportFormsTest, CostStaysHiddenWithoutTheCostRight)
{
    // The operator gets just these three rights, and the cost right is not among them.
    loginOperator({701400, 701803, 930400});
    TFrmSellMaoliList f;
    showDecisionForm(f);
    fixtureDays(f);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 9);
    // The value itself has to be null in the data set; hiding the column alone would not pass.
    EXPECT_TRUE(f.ADOQuery1->value(0, QStringLiteral("Maoli")).isNull());
    // isVisibleTo asks whether the label was hidden within its form, independently of whether the
    // form itself is on screen.
    EXPECT_FALSE(f.SPMaoli->isVisibleTo(&f));
    const int pos = f.DBGrid1->positionOfField(QStringLiteral("CBPrice"));
    // The column must exist and be hidden. Stopping at a negative position also keeps the next
    // line from indexing with -1.
    ASSERT_GE(pos, 0);
    EXPECT_FALSE(f.DBGrid1->columns()[pos].visible);

    TFrmIntroducerList i;
    showDecisionForm(i);
    // Choosing the profit measure is refused with a message, and the box must then fall back to 金额
    // rather than stay on the refused entry.
    i.RzCBPX->setCurrentIndex(3);   // 毛利
    EXPECT_TRUE(messages->contains(QStringLiteral("没有成本查看权限，不能看毛利排名！")));
    EXPECT_EQ(i.RzCBPX->currentText(), QStringLiteral("金额"));
}

TEST_F(DecisionReportFormsTest, TotalsRenameTheirFirstColumnByReportType)
{
    loginAdmin();
    TFrmYingyeSum f;
    showDecisionForm(f);
    fixtureDays(f);
    f.BtnChaxun->click();
    ASSERT_TRUE(f.ADOQuery1->isActive());
    // Changing the type must close the old result and rename the column at once, before the next
    // query.
    f.CBBoxType->setCurrentIndex(2);   // 年报表
    EXPECT_FALSE(f.ADOQuery1->isActive());
    EXPECT_EQ(f.DBGrid1->columns()[0].title, QStringLiteral("年份"));
    f.BtnChaxun->click();
    // The fixture's days lie within one year, so the yearly report has a single row where the
    // form's initial type gives 11.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("DangqianDate")).toString(), QStringLiteral("2026"));
    EXPECT_EQ(f.resultTitle(), QStringLiteral("营业年报表"));
    // a report without a measure shows no measure box; one without either shows neither
    EXPECT_FALSE(f.RzCBPX->isVisibleTo(&f));
    TFrmStoreQuehuo q;
    showDecisionForm(q);
    EXPECT_FALSE(q.CBBoxType->isVisibleTo(&q));
    EXPECT_FALSE(q.RzCBPX->isVisibleTo(&q));
    q.BtnChaxun->click();   // no person box: nothing to check before the query
    EXPECT_TRUE(q.ADOQuery1->isActive());
}
