// The seven record statistics and the two analyses on their main path: "查询" over today's
// records lists the vehicle and writes the panes.
#include "VehicleTestData.h"

#include "FrmAddYouSum.h"
#include "FrmCarInfoSum.h"
#include "FrmCarSearch.h"
#include "FrmSelfCarSum.h"
#include "FrmSumBaoYang.h"
#include "FrmSumBaoxian.h"
#include "FrmSumShigu.h"
#include "FrmSumWeizhang.h"
#include "FrmSumYearCheck.h"
#include "ShellServices.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <functional>
#include <memory>

namespace {

// Seeds one vehicle with one record of each kind from 0 to 6 plus one trip, all stamped with the
// current time, then drives the statistics and analysis forms over that data. Each form is built,
// shown and queried through QueryClick, and its datasets and status texts are compared with totals
// that follow from the seed. Since the fixture holds a single vehicle and single records, the
// expected counts stay at one before any total row is added.
class StatsFormsTest : public VehicleTest {
protected:
    void SetUp() override
    {
        VehicleTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the seeding below would run on a broken setup.
        if (HasFatalFailure()) return;
        InstallShellServices();
        loginAdmin();
        addVehicle(QStringLiteral("XA100"));
        // The time comes from the database session, so the seeded rows share its idea of today.
        const QDateTime now = scalar(QStringLiteral("SELECT localtimestamp")).toDateTime();
        for (int kind = 0; kind <= 6; ++kind) addRecord(kind, QStringLiteral("XA100"), now, 100, now, 40, 20);
        addTrip(QStringLiteral("XA100"), now, 30);
    }
};

TEST_F(StatsFormsTest, EachStatisticsFormSumsTodaysRecordsOfItsKind)
{
    // The factory lets the loop build a fresh form per case; the expected 100.00 totals come from
    // the single record seeded with 100.
    struct Case {
        std::function<TVehicleRecordStats*()> make;
        const char* count;
        const char* pane;   // the last pane
    };
    const Case cases[] = {
        {[] { return new TFrmSelfCarSum; }, "合计：1条,1条", "用车次数：1"},
        {[] { return new TFrmSumYearCheck; }, "合计：1条", "总年检金额：100.00"},
        {[] { return new TFrmSumBaoxian; }, "合计：1条,1条", "总投保金额：100.00"},
        {[] { return new TFrmSumBaoYang; }, "合计：1条,1条", "总费用：100.00"},
        {[] { return new TFrmAddYouSum; }, "合计：1条,1条", "加油次数：1"},
        {[] { return new TFrmSumShigu; }, "合计：1条", "总事故次数：1"},
        {[] { return new TFrmSumWeizhang; }, "合计：1条", "总违章次数：1"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TVehicleRecordStats> f(c.make());
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(f->ADOQuery1->recordCount(), 0) << f->caption().toStdString();   // nothing before 查询
        EXPECT_EQ(kit::unlabelledInputs(f.get()), QStringList()) << f->caption().toStdString();
        f->QueryClick();
        // Fatal, because the next line reads a field of the row; a failure here also skips the
        // remaining cases.
        ASSERT_EQ(f->ADOQuery1->recordCount(), 1) << f->caption().toStdString();
        EXPECT_EQ(f->ADOQuery1->asString(QStringLiteral("CarCPH")), QStringLiteral("XA100"));
        EXPECT_EQ(f->StatusCount->text(), u(c.count)) << f->caption().toStdString();
        EXPECT_EQ(f->Panes.last()->text(), u(c.pane)) << f->caption().toStdString();
        // a plate that has no record empties the list
        f->CMBCarCPH->setEditText(QStringLiteral("ZZ"));
        f->QueryClick();
        EXPECT_EQ(f->ADOQuery1->recordCount(), 0);
        f->close();
    }
}

TEST_F(StatsFormsTest, TheAnalysesListEveryVehicleAndEveryMonthWithTheirTotals)
{
    for (bool trips : {false, true}) {
        // The cast gives both branches of the conditional a common base pointer type.
        std::unique_ptr<TVehicleAnalysis> f(trips ? static_cast<TVehicleAnalysis*>(new TFrmCarInfoSum) : new TFrmCarSearch);
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(kit::unlabelledInputs(f.get()), QStringList());
        f->QueryClick();
        // One vehicle row at index 0 and the total row at index 1; the reads below rely on both.
        ASSERT_EQ(f->ADOQuery1->recordCount(), 2);
        EXPECT_EQ(f->ADOQuery1->value(1, QStringLiteral("DepartName")).toString(), u("合计"));
        EXPECT_EQ(f->ADOQuery1->value(0, QStringLiteral("SelfCs")).toInt(), 1);
        // The trip is seeded for both forms, but only TFrmCarInfoSum counts it.
        EXPECT_EQ(f->ADOQuery1->value(0, QStringLiteral("PeisongCs")).toInt(), trips ? 1 : 0);
        // one month: the records' (and the trips') row, then the total
        EXPECT_EQ(f->ADOQuery2->recordCount(), trips ? 3 : 2);
        // The label leaves out the total rows: 2 and 3 rows read as 1 and 2.
        EXPECT_EQ(f->StatusCount->text(), trips ? u("合计：1条, 2条") : u("合计：1条, 1条"));
        f->DBGrid1->toggleSort(2);   // a title click keeps the count
        EXPECT_EQ(f->StatusCount->text(), trips ? u("合计：1条, 2条") : u("合计：1条, 1条"));
        f->close();
    }
}

} // namespace
