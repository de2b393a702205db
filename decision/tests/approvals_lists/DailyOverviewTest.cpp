// The daily overview: the boxes show the day's figures as it opens, amounts with two decimals
// and empty when 0, counts as returned; a followed-up sale still counts, a part of a batch
// split does not; the cost figures only for an operator who may see costs; the operator's
// department scope narrows the figures; the overview and the lists open on the site's day,
// whatever the workstation's clock says.
#include "ApprovalsFixture.h"

#include "DailyOverview.h"
#include "DailyOverviewFigures.h"
#include "approvals/FrmSellOrderNoCheck.h"
#include "core/SiteClock.h"

#include "ui/DateEdit.h"
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <ctime>

using namespace decision;

namespace {

class DailyOverviewTest : public ApprovalsTest {};

TEST(DayFigureTextTest, AmountsAreShownWithTwoDecimalsAndEmptyWhenZero)
{
    struct Case {
        QVariant value;
        bool amount;
        const char* shown;
    };
    const Case cases[] = {{QStringLiteral("-12.5"), true, "-12.50"}, {QStringLiteral("0.004"), true, "0.00"},
                          {QStringLiteral("0.0000"), true, ""},       {QVariant(), true, ""},
                          {QStringLiteral("0"), false, "0"},          {QStringLiteral("12.5"), false, "12.5"}};
    for (const Case& c : cases) EXPECT_EQ(DayFigureText(c.value, c.amount), QString::fromUtf8(c.shown)) << c.shown;
}

TEST_F(DailyOverviewTest, ShowsTodaysFiguresAsItOpens)
{
    // two sales of today: one followed up (bit 64), and a part of a batch split that the
    // split source already counts
    const int sold = printedDoc(sales::SalesOutKind::instance(), {{"B01", "3"}});
    const int visited = printedDoc(sales::SalesOutKind::instance(), {{"B01", "2"}});
    const int part = printedDoc(sales::SalesOutKind::instance(), {{"B01", "7"}});
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 64 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), visited}});
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 32 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), part}});
    const Currency money2 = Currency::fromVariant(doc(sold, "DJMoneys")) + Currency::fromVariant(doc(visited, "DJMoneys"));

    TFrmDayInfo f;
    open(f);
    EXPECT_TRUE(log.contains(u("每日总揽/进入每日总揽")));
    EXPECT_EQ(f.InOutDate->date(), QDate::currentDate());
    EXPECT_EQ(f.box(QStringLiteral("SellSum"))->text(), QStringLiteral("2"));
    EXPECT_EQ(f.box(QStringLiteral("SellAmount"))->text(), QStringLiteral("5"));
    EXPECT_EQ(f.box(QStringLiteral("SellMoneys"))->text(), money2.toString(2));
    EXPECT_EQ(f.box(QStringLiteral("TSellMoneys"))->text(), QString());   // no returns: an empty amount
    EXPECT_EQ(f.box(QStringLiteral("TSellSum"))->text(), QStringLiteral("0"));
    EXPECT_EQ(f.box(QStringLiteral("SellSum"))->toolTip(), QStringLiteral("2"));
    EXPECT_EQ(f.OntherCaption[0]->text(), u("销售成本"));   // the administrator sees costs

    // another day: nothing
    f.InOutDate->setDate(QDate::currentDate().addDays(-3));
    f.BtnCX->click();
    EXPECT_EQ(f.box(QStringLiteral("SellSum"))->text(), QStringLiteral("0"));
    EXPECT_EQ(f.box(QStringLiteral("SellMoneys"))->text(), QString());

    // printing puts out the figures of the day last read
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("day.pdf")));
    f.printOn(printer);
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("day.pdf"))).size(), 0);
}

// The site's day is the server's, as the documents are stamped: a workstation whose clock
// runs in another time zone (twelve hours behind UTC, against a server fourteen ahead, so
// that their days always differ) opens the overview on the day of the documents and sees
// that day's work; a query list opens on the same day.
TEST_F(DailyOverviewTest, OpensOnTheSitesDayWhateverTheWorkstationsZone)
{
    struct Zones {
        QByteArray workstation = qgetenv("TZ");
        Connection& server;
        ~Zones()
        {
            if (workstation.isNull()) qunsetenv("TZ");
            else qputenv("TZ", workstation);
            tzset();
            server.execute(QStringLiteral("SET TIME ZONE DEFAULT"));
        }
    } zones{qgetenv("TZ"), db()};
    sql(QStringLiteral("SET TIME ZONE 'Etc/GMT-14'"));
    qputenv("TZ", "Etc/GMT+12");
    tzset();
    const QDate siteDay = scalar(QStringLiteral("SELECT current_date")).toDate();
    ASSERT_NE(siteDay, QDate::currentDate());   // the workstation's clock says another day
    EXPECT_EQ(site::today(), siteDay);

    printedDoc(sales::SalesOutKind::instance(), {{"B01", "3"}});
    TFrmDayInfo f;
    open(f);
    EXPECT_EQ(f.InOutDate->date(), siteDay);
    EXPECT_EQ(f.box(QStringLiteral("SellSum"))->text(), QStringLiteral("1"));

    TFrmSellOrderNoCheck list;
    open(list);
    EXPECT_EQ(list.InOutDate1->date(), siteDay);
    EXPECT_EQ(list.InOutDate2->date(), siteDay);
}

TEST_F(DailyOverviewTest, AnOperatorSeesHisScopeAndNoCostsWithoutTheRight)
{
    printedDoc(sales::SalesOutKind::instance(), {{"B01", "3"}});   // in the department Depart
    const int other = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('09', '外地分部') RETURNING DepartID")).toInt();
    loginOperator({int(Right::DailyOverview)}, {.departs = {other}});
    if (HasFatalFailure()) return;
    DataSet day(db());
    ReadDailyOverview(day, QDate::currentDate(), Workstation::program());
    EXPECT_EQ(day.asInteger(QStringLiteral("SellSum")), 0);
    EXPECT_EQ(day.asString(QStringLiteral("OntherCaption1")), QString());
    EXPECT_EQ(day.asString(QStringLiteral("OntherNote1")), QString());

    loginOperator({int(Right::DailyOverview), int(Right::ViewCost)}, {.departs = {Depart}}, QStringLiteral("op2"));
    if (HasFatalFailure()) return;
    ReadDailyOverview(day, QDate::currentDate(), Workstation::program());
    EXPECT_EQ(day.asInteger(QStringLiteral("SellSum")), 1);
    EXPECT_EQ(day.asString(QStringLiteral("OntherCaption2")), u("销售毛利"));
}

} // namespace
