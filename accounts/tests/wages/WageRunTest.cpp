// The wage run of a month through the database's procedure: a rerun replaces the month's rows
// and items instead of adding to them; the period of a month under both settings; the
// piece-work checks as a table; the invoice import keeps the good rows and names the bad ones.
#include "AccountsFixture.h"
#include "invoices/Invoices.h"
#include "wages/Wages.h"
#include "db/DataSet.h"

using namespace accounts;

namespace {

// Adds to the shared accounts fixture a log that can be read back and a way to plant piece-work
// entries. The tests act on the fixture's database and look at stored rows, returned messages and
// captured log lines.
class WageRunTest : public AccountsTest {
protected:
    QStringList wageLog;
    // The log callback holds this, so the workstation and its copies may be used only while the
    // test object lives. Each line is stored as menu, slash and remark, which lets a test check
    // both parts with one comparison.
    Workstation wageEnv()
    {
        Workstation e = moneyEnv();
        e.log = [this](const QString& menu, const QString& remark) { wageLog << menu + QLatin1Char('/') + remark; };
        return e;
    }
    // Stores an entry directly, past the editor's checks, with one moment for its input, begin and
    // end dates. The flags go into DanjuFlag as they are: in this test 3 makes an entry that
    // counts and 1 one that does not.
    void pieceWork(const QString& worker, const char* moneys, const QDateTime& at, int flags)
    {
        sql(QStringLiteral("INSERT INTO MadeManListGs (TypeFlag, SellMan, DepartID, InputDate, BeginDate, EndDate, WorkMoneys, DanjuFlag)"
                           " VALUES (1, :w, :d, :at, :at, :at, :m, :f)"),
            {{QStringLiteral(":w"), worker}, {QStringLiteral(":d"), Depart}, {QStringLiteral(":at"), at},
             {QStringLiteral(":m"), money(moneys).toVariant()}, {QStringLiteral(":f"), flags}});
    }
};

TEST_F(WageRunTest, RerunOfAMonthReplacesItsRowsWithoutDoubling)
{
    sql(QStringLiteral("UPDATE DepartPeson SET BasicSalary = 3000 WHERE C_code = '0201'"));
    pieceWork(QStringLiteral("0201"), "120.5", QDateTime(QDate(2026, 3, 10), QTime(9, 0)), 3);
    // The evening of the last day: an upper bound set at midnight on 31 March would lose these 80
    // and leave 120.5.
    pieceWork(QStringLiteral("0201"), "80", QDateTime(QDate(2026, 3, 31), QTime(18, 0)), 3);
    pieceWork(QStringLiteral("0201"), "999", QDateTime(QDate(2026, 3, 12), QTime(9, 0)), 1);   // not approved
    // The first instant of April, so a run that took its upper bound inclusively would add these
    // 777.
    pieceWork(QStringLiteral("0201"), "777", QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 3);    // next month
    sql(QStringLiteral("INSERT INTO Tscl (Tscode, TsDate, BToushuMan, ChuliFangan, ChuliMoney) VALUES ('TS01', '2026-03-05', '0201', 0, 50)"));
    // a trip that arrived, driven by the worker and carried by him as a porter, and one that failed
    const int trip = scalar(QStringLiteral("INSERT INTO CarDelivery (DelCode, DelClassID, DelDate, SongLaMan, DelFlag, ResultDate, AreFee)"
                                           " VALUES ('PS01', 0, '2026-03-14', '0201', 1, '2026-03-15 10:00', 30) RETURNING DelID"))
                         .toInt();
    sql(QStringLiteral("INSERT INTO CarDelivery_Detail (DelID, TruckMan, TruckFee) VALUES (:d, '0201', 12)"), {{QStringLiteral(":d"), trip}});
    // The 99 of this trip must show up nowhere. If DelFlag 2 were paid like 1, the driver's share
    // would be 129 instead of 30 and the number of trips 2.
    sql(QStringLiteral("INSERT INTO CarDelivery (DelCode, DelClassID, DelDate, SongLaMan, DelFlag, AreFee)"
                       " VALUES ('PS02', 0, '2026-03-16', '0201', 2, 99)"));

    const Workstation ws = wageEnv();
    EXPECT_FALSE(monthCalculated(2026, 3, db()));
    // The second pass meets the rows of the first one and must give the same figures. A run that
    // only added would give two rows for the worker, or doubled sums in one row.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(runWages(ws, 2026, 3).ok());
        EXPECT_TRUE(monthCalculated(2026, 3, db()));
        DataSet q(db());
        q.open(QStringLiteral("SELECT count(*) AS n, sum(JijianTc) AS jj, sum(TousuKk) AS ts, sum(SumGs) AS gs, sum(DjNumber) AS dj,"
                              " sum(DaijiaTc) AS daijia, sum(BanyunTc) AS banyun FROM FixRepGs"
                              " WHERE GzYear = 2026 AND GzMonth = 3 AND C_code = '0201'"));
        EXPECT_EQ(q.asInteger(QStringLiteral("n")), 1);
        EXPECT_EQ(Currency::fromVariant(q.value(QStringLiteral("jj"))), money("200.5"));
        EXPECT_EQ(Currency::fromVariant(q.value(QStringLiteral("ts"))), money("50"));
        EXPECT_EQ(q.asInteger(QStringLiteral("dj")), 1);
        EXPECT_EQ(Currency::fromVariant(q.value(QStringLiteral("daijia"))), money("30"));
        EXPECT_EQ(Currency::fromVariant(q.value(QStringLiteral("banyun"))), money("12"));
        // Salary and shares less the complaint: 3000 + 200.5 + 30 + 12 - 50 = 3192.5.
        EXPECT_EQ(Currency::fromVariant(q.value(QStringLiteral("gs"))), money("3192.5"));
        // The items are counted as well as the main row, because a rerun could replace the one and
        // still pile up the other.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM FixRepGs_Detail WHERE FixCode = 'TS01'")).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT InputMan FROM FixRepGs WHERE C_code = '0201'")).toString(), ws.operatorId);
    }
    // One line per run, so the rerun is logged too.
    ASSERT_EQ(wageLog.size(), 2);
    EXPECT_TRUE(wageLog.last().startsWith(QStringLiteral("提成核算/核算2026年03月 提成"))) << wageLog.last().toStdString();

    // the commission detail of the same period lists the approved entries, the complaint, the
    // trip and the porterage
    const ListQuery mx = commissionDetailQuery(*wagePeriod(2026, 3, 0, 1), -1, QStringLiteral("0201"));
    DataSet d(db());
    d.open(mx.sql(), mx.params());
    EXPECT_EQ(d.recordCount(), 5);
    Currency sumTc;
    for (int r = 0; r < d.recordCount(); ++r) sumTc += Currency::fromVariant(d.value(r, QStringLiteral("SumTc")));
    // The deduction comes as a negative line: 120.5 + 80 + 30 + 12 - 50 = 192.5, which is the wage
    // of 3192.5 without the basic salary of 3000.
    EXPECT_EQ(sumTc, money("192.5"));
}

TEST_F(WageRunTest, PeriodOfAMonthUnderBothSettings)
{
    struct Case { int y, m, flag, day1; QDate begin, end; };
    // With flag 0 the period is the calendar month and day1 has no effect. With flag 1 it starts
    // on day1 of the month before and ends the day before day1 of the named month: March with day
    // 26 gives 26 February to 25 March.
    const Case cases[] = {
        {2024, 2, 0, 26, {2024, 2, 1}, {2024, 2, 29}},    // this month, leap year
        {2026, 3, 1, 26, {2026, 2, 26}, {2026, 3, 25}},   // across months
        {2026, 3, 1, 1, {2026, 2, 1}, {2026, 2, 28}},     // day 1: the whole month before
        {2026, 1, 1, 20, {2025, 12, 20}, {2026, 1, 19}},  // across the year
    };
    for (const Case& c : cases) {
        const auto p = wagePeriod(c.y, c.m, c.flag, c.day1);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->begin, c.begin);
        EXPECT_EQ(p->end, c.end);
    }
    // The period of May would have to begin on 31 April. The function gives no period at all,
    // rather than moving to a neighbouring day.
    EXPECT_FALSE(wagePeriod(2026, 5, 1, 31).has_value());   // no 31 April
    // Expecting exactly one changed row makes sure that the setting is really in place. Otherwise
    // the refusal below could not be put down to it.
    ASSERT_EQ(db().execute(QStringLiteral("UPDATE SysSetInfo SET DayFlag = 1, Day1 = 31 WHERE Infocode = 1")), 1);
    const Workstation ws = wageEnv();
    // The same impossible start must reach the caller as a refusal, and the month must not count
    // as calculated afterwards.
    const StepResult r = runWages(ws, 2026, 5);
    EXPECT_TRUE(r.refused());
    EXPECT_FALSE(monthCalculated(2026, 5, db()));
}

TEST_F(WageRunTest, PieceWorkChecksInTheirOrder)
{
    const QDateTime t0(QDate(2026, 3, 1), QTime(8, 0)), t1(QDate(2026, 3, 1), QTime(17, 0));
    struct Case { PieceWorkInput in; const char* message; };
    // Gives a fresh input that passes, so each case below spoils or varies one field and its
    // message can come from that field alone. The values are positional and must follow the order
    // of the members of PieceWorkInput.
    auto ok = [&] { return PieceWorkInput{QStringLiteral("0201"), 1, t0, t1, QStringLiteral("10"), QStringLiteral("100.25"), QStringLiteral("0201")}; };
    std::vector<Case> cases;
    // An empty message stands for an input that passes.
    cases.push_back({ok(), ""});
    { auto in = ok(); in.worker.clear(); cases.push_back({in, "请选择计件员!"}); }
    { auto in = ok(); in.departId = -1; cases.push_back({in, "请选择部门!"}); }
    { auto in = ok(); in.begin = {}; cases.push_back({in, "请输入开始时间!"}); }
    { auto in = ok(); in.end = {}; cases.push_back({in, "请输入结束时间!"}); }
    { auto in = ok(); in.end = t0.addSecs(-60); cases.push_back({in, "结束时间不能早于开始时间!"}); }
    { auto in = ok(); in.workMoneys = QStringLiteral("  "); cases.push_back({in, "请输入工资金额!"}); }
    { auto in = ok(); in.workMoneys = QStringLiteral("."); cases.push_back({in, "工资金额必须是不小于0的数字!"}); }
    { auto in = ok(); in.workMoneys = QStringLiteral("-5"); cases.push_back({in, "工资金额必须是不小于0的数字!"}); }
    { auto in = ok(); in.workMoneys = QStringLiteral("0"); cases.push_back({in, ""}); }
    // read as typed and within the bound: never another figure
    { auto in = ok(); in.workMoneys = QStringLiteral("1e2"); cases.push_back({in, "工资金额必须是不小于0的数字!"}); }
    { auto in = ok(); in.workMoneys = QStringLiteral("1000000000000"); cases.push_back({in, "工资金额超出范围（金额的绝对值须小于1,000,000,000,000）！"}); }
    { auto in = ok(); in.workValue = QStringLiteral("１０"); cases.push_back({in, "工作量必须是不小于0的数字!"}); }
    { auto in = ok(); in.workValue = QStringLiteral("99999999999999"); cases.push_back({in, "工作量超出范围（金额的绝对值须小于1,000,000,000,000）！"}); }
    { auto in = ok(); in.workValue = QStringLiteral("1.2.3"); cases.push_back({in, "工作量必须是不小于0的数字!"}); }
    { auto in = ok(); in.workValue.clear(); cases.push_back({in, ""}); }
    { auto in = ok(); in.inputMan.clear(); cases.push_back({in, "请选择经办人!"}); }
    for (const Case& c : cases) {
        const StepResult r = checkPieceWork(c.in);
        EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
        // Ties the two answers together: a result is ok exactly when its message is empty, so a
        // refusal without words would fail here.
        EXPECT_EQ(r.ok(), *c.message == 0);
    }
}

TEST_F(WageRunTest, InvoiceImportKeepsGoodRowsAndNamesTheBadOnes)
{
    // An invoice stored before the import, so that row 3 collides with the database, while row 6
    // collides with row 2 of the same batch.
    sql(QStringLiteral("INSERT INTO FinInvoiceInOut (InvoiceCode, InvoiceInout, DepartID) VALUES ('FP-OLD', 0, :d)"),
        {{QStringLiteral(":d"), Depart}});
    // The number is the one reported back for a bad row. It is kept apart from the position in the
    // list, which here starts at 0 while the rows start at 2.
    auto row = [](int n, QStringList cells) { return InvoiceImportRow{n, cells}; };
    const QString dep = QStringLiteral("门市部");
    const QList<InvoiceImportRow> rows{
        row(2, {"FP001", "2026-03-01", "增值发票", "收到", "1000.1234", "红星建材", dep, "0201", "XS01", "张三", "货款", ""}),
        row(3, {"FP-OLD", "2026-03-01", "", "", "10", "", dep, "", "", "", "", ""}),
        row(4, {"FP002", "not a date", "", "", "10", "", dep, "", "", "", "", ""}),
        row(5, {"FP003", "2026-03-02", "", "", "abc", "", dep, "", "", "", "", ""}),
        row(6, {"FP001", "2026-03-02", "", "", "5", "", dep, "", "", "", "", ""}),
        row(7, {"FP004", "2026-03-02", "", "开出", "20", "", "无此部门", "", "", "", "", ""}),
        row(8, {"FP005", "46082", "其他发票", "开出", "20", "", dep, "", "", "", "", ""}),
    };
    const Workstation ws = wageEnv();
    // Bad rows do not make the import fail as a whole: value() is still there and carries both the
    // count of stored rows and the list of refused ones.
    const InvoiceImportOutcome out = importInvoices(ws, rows).value();
    EXPECT_EQ(out.imported, 2);
    ASSERT_EQ(out.bad.size(), 5);
    const int badRows[] = {3, 4, 5, 6, 7};
    // The refused rows come back in the order of the input, under their own numbers. The two
    // stored ones are row 2 and row 8, whose date cell is a bare number and is accepted all the
    // same.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out.bad.at(i).first, badRows[i]);
    EXPECT_EQ(out.bad.at(0).second, QStringLiteral("发票单号重复"));
    DataSet q(db());
    q.open(QStringLiteral("SELECT * FROM FinInvoiceInOut WHERE InvoiceCode = 'FP001'"));
    // All four decimals survive the import, although the log line below shows only two.
    EXPECT_EQ(Currency::fromVariant(q.value(QStringLiteral("SumMoneys"))), money("1000.1234"));
    // The words in the cells are stored as codes: 增值发票 becomes 1 and 收到 becomes 0. The client's
    // name is resolved to the id of the fixture's client.
    EXPECT_EQ(q.asInteger(QStringLiteral("InvoiceType")), 1);
    EXPECT_EQ(q.asInteger(QStringLiteral("InvoiceInout")), 0);
    EXPECT_EQ(q.asInteger(QStringLiteral("ClientID")), Client);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InputMan FROM FinInvoiceInOut WHERE InvoiceCode = 'FP005'")).toString(), ws.operatorId);
    ASSERT_EQ(wageLog.size(), 1);
    // Counts only what was stored: 1000.1234 + 20 = 1020.1234, written with two decimals. The
    // amounts of refused rows, such as the 10 of row 3, stay out.
    EXPECT_EQ(wageLog.first(), QStringLiteral("发票管理/导入发票 张数：2，金额：1020.12"));
}

// A text longer than its column is the row's fault, named with its column; a remark has no
// bound.
TEST_F(WageRunTest, InvoiceImportRefusesTextsLongerThanTheirColumnsNamingTheRowAndTheColumn)
{
    // Builds a row that is good except for the one long text, which replaces the cell at the
    // zero-based position at.
    auto row = [](int n, const char* code, int at, const QString& text) {
        InvoiceImportRow r{n, {QString::fromLatin1(code), u("2026-03-01"), {}, {}, u("10"), {}, u("门市部"), {}, {}, {}, {}, {}}};
        r.cells[at] = text;
        return r;
    };
    // The same kind of overlong text goes into three cells: 10 is the summary, 9 the client's name
    // and 11 the remark. Only the last may be this long.
    const QList<InvoiceImportRow> rows{row(2, "FP21", 10, QString(32767, QChar(u'摘'))), row(3, "FP22", 9, QString(100000, QLatin1Char('z'))),
                                       row(4, "FP23", 11, QString(100000, QChar(u'备')))};
    const InvoiceImportOutcome out = importInvoices(wageEnv(), rows).value();
    QStringList bad;
    for (const auto& [n, why] : out.bad) bad << QStringLiteral("%1:").arg(n) + why;
    EXPECT_EQ(bad, (QStringList{u("2:摘要超过255个字符"), u("3:客户名称超过100个字符")}));
    EXPECT_EQ(out.imported, 1);
    // The remark must arrive whole: checking the stored length would reveal a silent cut that the
    // import count does not show.
    EXPECT_EQ(scalar(QStringLiteral("SELECT length(Notes) FROM FinInvoiceInOut WHERE InvoiceCode = 'FP23'")).toInt(), 100000);
}

TEST_F(WageRunTest, InvoiceImportRefusesDatesAndAmountsItWouldChangeOrNotShow)
{
    auto row = [](int n, const char* code, const char* date, const char* amount) {
        // Only the first seven cells are given, so this also covers rows that end before the last
        // column.
        return InvoiceImportRow{n, {QString::fromUtf8(code), QString::fromUtf8(date), {}, {}, QString::fromUtf8(amount), {}, u("门市部")}};
    };
    // The pairs sit on both sides of the limits: 9999-12-30 passes and 9999-12-31 does not, while
    // 0.0001 uses the four decimals allowed and 1.23456 has five.
    const QList<InvoiceImportRow> rows{
        row(2, "FP11", "0001-01-01", "10"),   row(3, "FP12", "1900-12-31", "10"), row(4, "FP13", "2026-03-01", "-5"),
        row(5, "FP14", "2026-03-01", "1.23456"), row(6, "FP15", "", "10"),      row(7, "FP16", "9999-12-30", "0.0001"),
        row(8, "FP17", "9999-12-31", "10"),
    };
    const InvoiceImportOutcome out = importInvoices(wageEnv(), rows).value();
    EXPECT_EQ(out.imported, 1);
    QStringList bad;
    for (const auto& [n, why] : out.bad) bad << QStringLiteral("%1:").arg(n) + why;
    // The offending text is quoted as it was typed, and the empty date gets a message of its own
    // instead of the one about the range.
    EXPECT_EQ(bad, (QStringList{u("2:发票日期超出范围（1901-01-02至9999-12-30）：0001-01-01"),
                                u("3:发票日期超出范围（1901-01-02至9999-12-30）：1900-12-31"), u("4:发票金额不能为负数：-5"),
                                u("5:发票金额最多4位小数：1.23456"), u("6:发票日期不能为空"),
                                u("8:发票日期超出范围（1901-01-02至9999-12-30）：9999-12-31")}));
    // The query has no condition, since one row is expected in the table. Date and amount are
    // compared as text, so a shifted day or a rounded amount would show.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvoiceCode || '/' || InvoiceDate::date || '/' || SumMoneys FROM FinInvoiceInOut")).toString(),
              QStringLiteral("FP16/9999-12-30/0.0001"));
}

} // namespace
