// The record statistics and the vehicle analysis: which records count for a vehicle and a
// month, the total rows, the calendar order of months, and the columns taken from a
// vehicle's latest record.
#include "VehicleTestData.h"

#include "VehicleStatsQuery.h"
#include "db/DataSet.h"

using namespace vehicles;

namespace {

class StatsQueryTest : public VehicleTest {
protected:
    void open(DataSet& ds, const ListQuery& q) { ds.open(q.sql(), q.params()); }
    static QDateTime at(int m, int d, int h = 9) { return QDateTime(QDate(2026, m, d), QTime(h, 0)); }
    static QString text(const DataSet& ds, int row, const char* f) { return ds.value(row, QString::fromLatin1(f)).toString(); }
    static double num(const DataSet& ds, int row, const char* f)
    {
        const QVariant v = ds.value(row, QString::fromLatin1(f));
        return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble() : v.toDouble();
    }
};

TEST_F(StatsQueryTest, TheAnalysisPutsEveryKindSideBySidePerVehicleAndPerMonth)
{
    addVehicle(QStringLiteral("XA100"));
    addVehicle(QStringLiteral("XB200"), 1, 1);   // disposed, without records: listed empty
    addVehicle(QStringLiteral("WD300"), 2);      // filtered out by the department
    // an annual check counts by its record date, whatever its check date
    addRecord(1, QStringLiteral("XA100"), at(12, 1), 300, at(10, 31, 17));
    addRecord(1, QStringLiteral("XA100"), at(10, 5), 999, at(11, 1));   // recorded after the range
    addRecord(4, QStringLiteral("XA100"), at(2, 3), 200, QDateTime(), QVariant(), 50);
    addRecord(4, QStringLiteral("XA100"), at(10, 3), 100, QDateTime(), QVariant(), 25);
    addRecord(5, QStringLiteral("XA100"), at(10, 9), QVariant(), QDateTime(), 150);
    addRecord(0, QStringLiteral("WD300"), at(10, 9), 80);
    addTrip(QStringLiteral("XA100"), at(10, 20), 60);
    addTrip(QStringLiteral("XA100"), at(3, 1), 40);

    AnalysisFilter f;
    f.from = QDate(2026, 1, 1);
    f.to = QDate(2026, 10, 31);
    f.departId = 1;
    DataSet v;
    open(v, analysisPerVehicle(DataScopes(), f, true));
    ASSERT_EQ(v.recordCount(), 3);
    EXPECT_EQ(text(v, 0, "CarCPH"), QStringLiteral("XA100"));
    EXPECT_EQ(num(v, 0, "YearCs"), 1);
    EXPECT_EQ(num(v, 0, "YearFee"), 300);
    EXPECT_EQ(num(v, 0, "AddCs"), 2);
    EXPECT_EQ(num(v, 0, "AddNumber"), 75);
    EXPECT_EQ(num(v, 0, "WzFee"), 150);
    EXPECT_EQ(num(v, 0, "PeisongCs"), 2);
    EXPECT_EQ(num(v, 0, "PsSumFee"), 110);   // freight plus tolls of both trips
    EXPECT_EQ(text(v, 1, "CarCPH"), QStringLiteral("XB200"));
    EXPECT_TRUE(v.value(1, QStringLiteral("AddCs")).isNull());
    EXPECT_EQ(text(v, 2, "DepartName"), u("合计"));
    EXPECT_EQ(num(v, 2, "AddYouFee"), 300);
    EXPECT_EQ(num(v, 2, "PeisongCs"), 2);

    // months in calendar order, a month with records and trips as two rows, the total last
    DataSet m;
    open(m, analysisPerMonth(DataScopes(), f, true));
    QStringList months;
    for (int r = 0; r < m.recordCount(); ++r) months << text(m, r, "Lyear") + QLatin1Char('/') + text(m, r, "LMonth");
    EXPECT_EQ(months, (QStringList{QStringLiteral("2026/2"), QStringLiteral("2026/3"), QStringLiteral("2026/10"),
                                   QStringLiteral("2026/10"), u("合计/")}));
    const int total = m.recordCount() - 1;
    EXPECT_EQ(num(m, total, "YearCs"), 1);
    EXPECT_EQ(num(m, total, "AddCs"), 2);
    EXPECT_EQ(num(m, total, "PeisongCs"), 2);

    // the analysis without trips has no trip figures
    DataSet plain;
    open(plain, analysisPerMonth(DataScopes(), f, false));
    EXPECT_EQ(plain.recordCount(), 3);   // 2, 10 and the total
    EXPECT_LT(plain.fieldIndex(QStringLiteral("PeisongCs")), 0);
}

TEST_F(StatsQueryTest, TheRecordStatisticsGroupPerVehicleAndTakeTheLatestRecordsColumns)
{
    addVehicle(QStringLiteral("XA100"), 1, 0, u("东风"));
    sql(u("INSERT INTO CarListInfo (CarCPH, CarFlag) VALUES ('GONE1', 1)"));   // disposed, registered without a name
    sql(u("INSERT INTO CarFuzhuInfo (DanjuType, CarCPH, BeginDate, DanDate, DanMoney, DanNumber, RanyouType, DepartID, JiashiYuan,"
          " DanjuFlag) VALUES"
          " (0, 'XA100', '2026-03-01 08:00', '2026-03-01', 10, NULL, NULL, 1, '0201', 1),"
          " (0, 'XA100', '2026-03-05 08:00', '2026-03-09', 20, NULL, NULL, 2, '0401', 3),"
          " (4, 'XA100', '2026-03-02 08:00', '2026-03-02', 50, 0, 1, 1, NULL, 0),"
          " (4, 'GONE1', '2026-03-02 08:00', '2026-03-02', 90, 30, 1, 1, NULL, 0)"));
    RecordStatsFilter f;
    f.dateKind = statsDefaultDateKind(RecordType::InternalUse);   // 用车日期
    f.from = QDate(2026, 3, 1);
    f.to = QDate(2026, 3, 1);
    DataSet use;
    open(use, recordStatsPerVehicle(DataScopes(), RecordType::InternalUse, f));
    ASSERT_EQ(use.recordCount(), 1);
    EXPECT_EQ(num(use, 0, "YearSum"), 1);
    EXPECT_EQ(num(use, 0, "DanMoney"), 10);
    EXPECT_EQ(text(use, 0, "CarName"), u("东风"));
    // the latest record of the vehicle, outside the range
    EXPECT_EQ(text(use, 0, "DepartName"), u("外地"));
    EXPECT_EQ(text(use, 0, "JiashiYuanName"), u("李经办"));

    f.dateOn = false;
    f.state = 3;   // 已打印未审核
    open(use, recordStatsPerVehicle(DataScopes(), RecordType::InternalUse, f));
    ASSERT_EQ(use.recordCount(), 1);
    EXPECT_EQ(num(use, 0, "DanMoney"), 10);
    DataSet byDriver;
    f.state = 0;
    open(byDriver, recordStatsSecond(DataScopes(), RecordType::InternalUse, f));
    EXPECT_EQ(byDriver.recordCount(), 2);

    // fuel: each vehicle forms its own row (one without a name too); no quantity, no average price
    RecordStatsFilter all;
    all.dateOn = false;
    DataSet fuel;
    open(fuel, recordStatsPerVehicle(DataScopes(), RecordType::Fuel, all));
    ASSERT_EQ(fuel.recordCount(), 2);
    EXPECT_EQ(text(fuel, 0, "CarCPH"), QStringLiteral("GONE1"));
    EXPECT_TRUE(fuel.value(0, QStringLiteral("CarName")).isNull());
    EXPECT_EQ(num(fuel, 0, "AvgPrice"), 3);
    EXPECT_EQ(text(fuel, 0, "RanyouTypeName"), u("柴油"));
    EXPECT_TRUE(fuel.value(1, QStringLiteral("AvgPrice")).isNull());
    DataSet stations;
    open(stations, recordStatsSecond(DataScopes(), RecordType::Fuel, all));
    EXPECT_EQ(stations.recordCount(), 1);
}

} // namespace
