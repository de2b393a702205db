// The delivery search and statistics: which trips each filter finds, the fee sums, the
// note a trip is reprinted with, and the groups and ranks of the statistics.
#include "DeliveryListsFixture.h"

#include "FrmDeliverySearch.h"
#include "FrmDeliverySum.h"
#include "db/DataSet.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace deliverylists;

namespace {

// Builds a small set of deliveries in the database and checks what the search form, the bare
// search query and the statistics form make of it. SetUp adds three documents and five trips
// before each test, and the expected codes, counts and sums follow from those rows. The form tests
// set the filter boxes, call QueryClick and then read the form's ADOQuery1 and status labels; the
// join test opens the query itself without a form. A changed fee, date, plate or porter in SetUp
// therefore changes the expectations further down.
class SearchStatsTest : public DeliveryListsTest {
protected:
    void SetUp() override
    {
        DeliveryListsTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the inserts would run on a fixture that failed to start.
        if (HasFatalFailure()) return;
        const QDateTime now = QDateTime::currentDateTime();
        addDocument(QStringLiteral("XS001"), 16, now, Store);
        addDocument(QStringLiteral("CG001"), 11, now, OtherStore);
        // PS009 rides on this document, and its code is in none of the expected lists, not even
        // when the dates are switched off.
        addDocument(QStringLiteral("XS009"), 16, now, Store, QVariant(), QStringLiteral("0101"), 2 | 16);   // superseded by a split
        addTrip(0, QStringLiteral("PS001"), QStringLiteral("XS001"), QStringLiteral("XA123"), now, "100", {QStringLiteral("0301")});
        addTrip(1, QStringLiteral("LH001"), QStringLiteral("CG001"), QStringLiteral("YB456"), now, "50",
                {QStringLiteral("0301"), QStringLiteral("0302")});
        // A trip without a document, so what is read from a document is empty for it. The third
        // decimal of the fee makes the sums below show rounding: 100 + 30.255 is expected as
        // 130.26.
        addTrip(2, QStringLiteral("QT001"), QString(), QStringLiteral("XA123"), now, "30.255");
        addTrip(0, QStringLiteral("PS009"), QStringLiteral("XS009"), QStringLiteral("XA123"), now, "1");
        // Same document as PS001, but the trip is a day older. It tells the trip date from the
        // document date: today's trip range drops it, while a range on the document date finds it.
        addTrip(0, QStringLiteral("PS002"), QStringLiteral("XS001"), QStringLiteral("YB456"), now.addDays(-1), "7");
    }
    // Sorts the values, so a comparison checks which rows were found and not their order. The
    // expected lists must be written in ascending order too.
    static QStringList listed(const DataSet* ds, const char* field)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r) out << ds->value(r, QString::fromLatin1(field)).toString();
        out.sort();
        return out;
    }
};

TEST_F(SearchStatsTest, EachFilterFindsItsTrips)
{
    TFrmDeliverySearch f;
    f.show();
    QApplication::processEvents();
    EXPECT_FALSE(f.ADOQuery1->isActive());   // nothing until 查询
    TripFilterPanel& p = *f.Filter;

    // One filter setting and the trip codes it must leave. The set function runs after the boxes
    // are reset, so it changes only what its case is about; what is printed if the comparison
    // fails.
    struct Case {
        const char* what;
        std::function<void()> set;
        QStringList trips;
    };
    const Case cases[] = {
        {"today's trips of documents that need transport, and the other delivery", [] {},
         {QStringLiteral("LH001"), QStringLiteral("PS001"), QStringLiteral("QT001")}},
        {"a warehouse hides the other delivery", [&] { p.store.combo->setCurrentIndex(p.store.combo->indexOfId(Store)); },
         {QStringLiteral("PS001")}},
        {"type 其他配送单", [&] { p.CBType->setCurrentIndex(6); }, {QStringLiteral("QT001")}},
        {"type 采购入库单", [&] { p.CBType->setCurrentIndex(2); }, {QStringLiteral("LH001")}},
        {"a porter", [&] { p.CBpenson->setCurrentIndex(8); SelectComboByCode(p.person.combo, QStringLiteral("0302")); },
         {QStringLiteral("LH001")}},
        {"a driver", [&] { p.CBpenson->setCurrentIndex(4); SelectComboByCode(p.person.combo, QStringLiteral("0201")); },
         {QStringLiteral("PS001"), QStringLiteral("QT001")}},
        {"the plate, whole and in any case", [&] { p.CarCPH2->setEditText(QStringLiteral("xa123")); },
         {QStringLiteral("PS001"), QStringLiteral("QT001")}},
        {"a part of a plate is no plate", [&] { p.CarCPH2->setEditText(QStringLiteral("XA")); }, {}},
        {"a text with a quote is a text", [&] { p.EditOnther->setText(QStringLiteral("红'砖")); }, {}},
        {"the content", [&] { p.EditOnther->setText(QStringLiteral("红")); },
         {QStringLiteral("LH001"), QStringLiteral("PS001"), QStringLiteral("QT001")}},
        {"no date: yesterday's trip too", [&] { p.range1.check->setChecked(false); },
         {QStringLiteral("LH001"), QStringLiteral("PS001"), QStringLiteral("PS002"), QStringLiteral("QT001")}},
        {"the second range on the document date", [&] {
             // The trip date range has to go off first, or yesterday's PS002 would stay hidden.
             // QT001 drops out because it has no document whose date could match.
             p.range1.check->setChecked(false);
             p.range2.check->setChecked(true);
             p.range2.from->setDate(QDate::currentDate().addDays(-3));
         },
         {QStringLiteral("LH001"), QStringLiteral("PS001"), QStringLiteral("PS002")}},
    };
    for (const Case& c : cases) {
        // each case from the boxes as the form shows them
        p.store.combo->setCurrentIndex(0);
        p.CBType->setCurrentIndex(0);
        p.CBpenson->setCurrentIndex(0);
        p.person.combo->setCurrentIndex(0);
        p.CarCPH2->setCurrentIndex(0);
        p.EditOnther->clear();
        p.range1.check->setChecked(true);
        p.range2.check->setChecked(false);
        // Only the start of the second range is put back, since no case moves its end.
        p.range2.from->setDate(QDate::currentDate());
        c.set();
        f.QueryClick();
        EXPECT_EQ(listed(f.ADOQuery1, "DelCode"), c.trips) << c.what;
    }

    // the sums of the rows found; a document only for trips that have one
    p.range1.check->setChecked(true);
    // The last case left the second range on and the first one off. With both put back and the
    // plate set, PS001 and QT001 remain: two rows, 100 + 30.255.
    p.range2.check->setChecked(false);
    p.CarCPH2->setEditText(QStringLiteral("XA123"));
    f.QueryClick();
    EXPECT_EQ(f.StatusAreFee->text(), u("运费：130.26"));
    EXPECT_EQ(f.StatusCount->text(), u("合计：2条"));
    // Moves to the trip without a document, as the button checks that follow depend on the current
    // row.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("DelCode"), QStringLiteral("QT001")));
    EXPECT_FALSE(f.BtnDanju->isEnabled());
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("InOutTypeName")), u("其他配送单"));
    EXPECT_TRUE(f.BtnUpdate->isEnabled());
}

TEST_F(SearchStatsTest, TheSearchNamesEachTripsPeopleKindAndVehicleByJoins)
{
    // Only QT001 gets this kind, and before the query is opened, so PS001 can show that a trip
    // without one still comes up, with a null kind name.
    sql(QStringLiteral("UPDATE CarDelivery SET OntherType = 2 WHERE DelCode = 'QT001'"));
    TripFilter filter;
    // Today alone on the trip date: PS002 is a day too old, which leaves PS001, LH001 and QT001.
    filter.range1 = {true, TripDelDateColumn, QDate::currentDate(), QDate::currentDate()};
    const ListQuery q = searchQuery(DataScopes{}, filter);
    DataSet ds(db());
    ds.open(q.sql(), q.params());
    ASSERT_EQ(ds.recordCount(), 3);
    ASSERT_TRUE(ds.locate(QStringLiteral("DelCode"), QStringLiteral("PS001")));
    EXPECT_EQ(ds.asString(QStringLiteral("SongLaManName")), u("张司机"));
    EXPECT_EQ(ds.asString(QStringLiteral("SellManName")), u("王制单"));
    EXPECT_EQ(ds.asString(QStringLiteral("CarName")), u("东风货车"));
    EXPECT_TRUE(ds.value(QStringLiteral("OntherTypeName")).isNull());
    ASSERT_TRUE(ds.locate(QStringLiteral("DelCode"), QStringLiteral("QT001")));
    EXPECT_EQ(ds.asString(QStringLiteral("OntherTypeName")), u("其他运输"));
    EXPECT_TRUE(ds.value(QStringLiteral("SellManName")).isNull());   // no document
    ASSERT_TRUE(ds.locate(QStringLiteral("DelCode"), QStringLiteral("LH001")));
    EXPECT_EQ(ds.asString(QStringLiteral("SongLaManName")), u("李司机"));
    EXPECT_EQ(ds.asString(QStringLiteral("TruckManName")), u("赵搬运,钱搬运"));
}

TEST_F(SearchStatsTest, AReprintFollowsTheTripsClassAndParameter38)
{
    // Each row is trip class, parameter value, expected slip kind. Classes 0 and 1 have two kinds
    // each, chosen by the parameter: class 1 gives 2 for value 0 and 3 for value 2. Class 2 gives
    // 4 for both values tried.
    const int cases[][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 2, 3}, {2, 0, 4}, {2, 1, 4}};
    for (const auto& c : cases) EXPECT_EQ(deliverySlipKind(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST_F(SearchStatsTest, TheStatisticsGroupAndRankTheTripsFound)
{
    TFrmDeliverySum f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.CBBoxType->currentText(), u("车辆"));
    EXPECT_EQ(f.RzCBPX->currentText(), u("运费"));
    // The title is put together from the two choices checked just above, grouping first and
    // ranking in brackets.
    EXPECT_EQ(f.exportTitle(), u("配送统计按车辆(运费)表"));

    // by vehicle, freight first: XA123 carries the delivery and the other delivery
    f.QueryClick();
    // Two plates make two rows: XA123 with 100 + 30.255 from two trips, then YB456 with 50 from
    // one. The field mc holds the rank, counted from 1.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("CarCPH")).toString(), QStringLiteral("XA123"));
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("CarName")).toString(), u("东风货车"));
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("mc")).toInt(), 1);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("SumDan")).toInt(), 2);
    EXPECT_EQ(f.ADOQuery1->value(1, QStringLiteral("mc")).toInt(), 2);
    EXPECT_EQ(f.StatusSumDan->text(), u("笔数：3"));
    EXPECT_EQ(f.StatusSumFee->text(), u("总费用：180.26"));

    // by porter: one row per porter, the porters' fees only
    f.CBBoxType->setCurrentIndex(int(StatsGrouping::Porter));
    EXPECT_FALSE(f.ADOQuery1->isActive());   // a new grouping closes the result
    // Ranked by trips, porter 0301 comes first with PS001 and LH001, ahead of 0302 with LH001
    // alone.
    f.RzCBPX->setCurrentIndex(int(StatsRanking::Trips));
    f.QueryClick();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("TruckManName")).toString(), u("赵搬运"));
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("SumDan")).toInt(), 2);
    EXPECT_EQ(f.StatusTruckageFee->text(), u("搬运费：30.00"));
    EXPECT_EQ(f.StatusAreFee->text(), u("运费：0.00"));
    // a porter chosen in the person filter: that porter's row alone
    f.Filter->CBpenson->setCurrentIndex(TripPorterRole);
    // LH001 was carried by 0301 as well, so the filter must narrow the porter rows and not just
    // the trips; otherwise two rows would come back.
    SelectComboByCode(f.Filter->person.combo, QStringLiteral("0302"));
    f.QueryClick();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("TruckManName")).toString(), u("钱搬运"));

    // by day: the date written out; by type: the other delivery under its own name
    f.Filter->person.combo->setCurrentIndex(0);
    f.CBBoxType->setCurrentIndex(int(StatsGrouping::Day));
    f.QueryClick();
    const QDate today = QDate::currentDate();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    // Month and day are written without leading zeros, as arg() on a plain number does not pad.
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("DayData")).toString(),
              QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
    f.CBBoxType->setCurrentIndex(int(StatsGrouping::DocType));
    f.RzCBPX->setCurrentIndex(int(StatsRanking::Freight));
    f.QueryClick();
    EXPECT_EQ(listed(f.ADOQuery1, "InOutTypeName"),
              (QStringList{u("其他配送单"), u("采购入库单"), u("销售出库单")}));
    // The list above was sorted for comparison, so the ranking is checked on the first row: sales
    // with 100 come before purchases with 50 and the other delivery with 30.255.
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("InOutTypeName")).toString(), u("销售出库单"));
}

} // namespace
