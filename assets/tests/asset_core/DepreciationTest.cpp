// The monthly depreciation: the database's amount for each method, across a year's end and
// at the end of the life; booking a month once whatever the lists say; taking it back by
// what was booked; the workload entry's rows.
#include "AssetFixture.h"

#include "DepreciationSteps.h"
#include "TwoWorkstations.h"
#include "db/DataSet.h"

namespace {

// Decodes the literal as UTF-8. The method names are Chinese text that goes into the asset's
// record, and a Latin-1 conversion would turn each of their bytes into a character of its own.
QString Dp(const char* s) { return QString::fromUtf8(s); }

// Thin wrappers over DepreciationSteps and the database's amount function, so that the tests read
// as a sequence of months. They work on the fixture's workstation unless a test hands run another
// one.
class DepreciationTest : public AssetTest {
protected:
    // Asks the database function itself rather than computing in C++. The result is text with four
    // decimals, so a comparison is exact to the last stored digit. For a month already booked it
    // gives the booked amount, so tests that want the computed one must call it before run.
    QString amount(int fixId, int year, int month)
    {
        const QVariant v = scalar(QStringLiteral("SELECT dbo.fn_GetDepMoney(:i, :y, :m)"),
                                  {{QStringLiteral(":i"), fixId}, {QStringLiteral(":y"), year}, {QStringLiteral(":m"), month}});
        // NULL and zero mean different things here. An asset without a method gives "null", while
        // one whose life is over gives "0.0000".
        return v.isNull() ? QStringLiteral("null") : Currency::fromVariant(v).toString(4);
    }
    // Returns how many assets the run booked. Without a workstation given it runs on the fixture's
    // own; the tests pass another one to act as a second user.
    int run(int year, int month, const QList<int>& ids, const Workstation* ws = nullptr)
    {
        const Result<int> r = DepreciationSteps::runDepreciation(year, month, ids, ws ? *ws : workstation());
        EXPECT_TRUE(r.ok());
        // A failed run gives -1, which no count of booked assets can equal, so the caller's
        // comparison fails as well as the check above.
        return r.valueOr(-1);
    }
    // The counterpart of run: returns how many assets had a booked month taken back, or -1 when
    // the step failed.
    int undo(int year, int month, const QList<int>& ids)
    {
        const Result<int> r = DepreciationSteps::undoDepreciation(year, month, ids, workstation());
        EXPECT_TRUE(r.ok());
        return r.valueOr(-1);
    }
    // Enters a month's workload the way the entry list does: rows first, then the value now
    // stored, then the new one. It returns void, so it may use ASSERT_TRUE, which the helpers
    // returning a count cannot.
    void setWork(int fixId, int year, int month, const QString& value)
    {
        // The month's rows have to exist before the value is read and saved; the save is given a
        // row to fill, not one to create.
        DepreciationSteps::ensureWorkloadRows(year, month, workstation());
        // typed over what the list reads now
        const QVariant now = scalar(QStringLiteral("SELECT WorkValues FROM Fixed_WorkValue WHERE FixID = :i AND LYear = :y AND LMonth = :m"),
                                    {{QStringLiteral(":i"), fixId}, {QStringLiteral(":y"), year}, {QStringLiteral(":m"), month}});
        // The entry carries the value the list showed and the value typed over it, both optional.
        // An empty old value has to be passed as nullopt and not as zero, since a row nobody has
        // filled holds NULL.
        const DepreciationSteps::WorkloadEntry e{fixId, QString(), now.isNull() ? std::nullopt : std::optional(Currency::fromVariant(now)),
                                                 Currency::parse(value)};
        ASSERT_TRUE(DepreciationSteps::saveWorkload(year, month, {e}, workstation()).ok());
    }
};

} // namespace

// Books December and January for one asset of each method and checks the amounts before each
// booking and the running totals after both. An asset without a method goes along to show that it
// is passed over.
TEST_F(DepreciationTest, EachMethodBooksItsAmountMonthByMonthAcrossTheYearsEnd)
{
    loginAdmin();
    const int line = asset({.code = QStringLiteral("A1"), .depart = 1, .method = Dp("年限平均法"), .sum = QStringLiteral("12000"),
                            .months = 60, .usedMonths = 0, .residualRate = QStringLiteral("5")});
    const int work = asset({.code = QStringLiteral("A2"), .depart = 1, .method = Dp("工作量法"), .sum = QStringLiteral("10000"),
                            .months = 60, .usedMonths = 0, .work = QStringLiteral("1000")});
    const int ddb = asset({.code = QStringLiteral("A3"), .depart = 1, .method = Dp("双倍余额递减法"), .sum = QStringLiteral("12000"),
                           .months = 60, .usedMonths = 0});
    const int syd = asset({.code = QStringLiteral("A4"), .depart = 1, .method = Dp("年数总和法"), .sum = QStringLiteral("15000"),
                           .months = 60, .usedMonths = 0});
    // No method is given, so the function answers NULL for this asset and the run leaves it out of
    // its count.
    const int none = asset({.code = QStringLiteral("A5"), .depart = 1, .sum = QStringLiteral("500")});
    // Both months' workloads are entered before any amount is read. At 10000 / 1000 = 10 a unit,
    // 35 units make 350 and 20 units make 200, together the 550 expected at the end.
    setWork(work, 2024, 12, QStringLiteral("35"));
    setWork(work, 2025, 1, QStringLiteral("20"));

    struct Case {
        int id;
        const char* december;
        const char* january;
        // The sum of the amounts as booked, each already rounded to four decimals: 416.6667 +
        // 416.6667 = 833.3334, and not 833.3333 as rounding the exact total would give.
        const char* doneAfter;
    };
    // straight line: (12000 - 5%) / 60; workload: 10 per unit; double declining: 12000 x 2 / 60
    // on the value at the start of the asset's year; sum of the years' digits: 15000 x 5/15 / 12
    const Case cases[] = {{line, "190.0000", "190.0000", "380.0000"},
                          {work, "350.0000", "200.0000", "550.0000"},
                          {ddb, "400.0000", "400.0000", "800.0000"},
                          {syd, "416.6667", "416.6667", "833.3334"}};
    // Read before the run, so these are computed amounts and not ones read back from a booking.
    for (const Case& c : cases) EXPECT_EQ(amount(c.id, 2024, 12), QString::fromLatin1(c.december)) << c.id;
    EXPECT_EQ(amount(none, 2024, 12), QStringLiteral("null"));

    // Five assets are listed and four are booked; the one without a method does not make the run
    // fail.
    EXPECT_EQ(run(2024, 12, {line, work, ddb, syd, none}), 4);
    // December is booked by now, so the balances have moved. The double declining asset still
    // gives 400: its base is the value at the start of its own year, 12000, and not the 11600 left
    // after December.
    for (const Case& c : cases) EXPECT_EQ(amount(c.id, 2025, 1), QString::fromLatin1(c.january)) << c.id;
    EXPECT_EQ(run(2025, 1, {line, work, ddb, syd}), 4);
    for (const Case& c : cases) {
        EXPECT_EQ(money(c.id, QStringLiteral("YiZheMoneys")), QString::fromLatin1(c.doneAfter)) << c.id;
        EXPECT_EQ(field(c.id, QStringLiteral("YiMonth")).toInt(), 2) << c.id;
        // The remaining value has to move together with the depreciated total. These assets were
        // entered with nothing depreciated, so original value less remaining value equals what the
        // two runs booked.
        EXPECT_EQ((Currency::fromVariant(field(c.id, QStringLiteral("SumMoneys"))) - Currency::fromVariant(field(c.id, QStringLiteral("SyuMoneys")))).toString(4),
                  QString::fromLatin1(c.doneAfter)) << c.id;
    }
    // only the workload asset carries its workload forward
    EXPECT_EQ(money(work, QStringLiteral("YiWorkValue")), QStringLiteral("55.0000"));
    // The column stays NULL for the other methods; the run must not turn it into a zero.
    EXPECT_TRUE(field(line, QStringLiteral("YiWorkValue")).isNull());
    // a booked month keeps its amount: the function gives it back
    EXPECT_EQ(amount(ddb, 2024, 12), QStringLiteral("400.0000"));
}

// The last month books the remainder instead of the regular amount, so rounding differences from
// earlier months do not survive the end of the life.
TEST_F(DepreciationTest, TheLastMonthTakesWhatIsLeftAndNothingIsBookedAfterTheLife)
{
    loginAdmin();
    // 11400 to book over 60 months; 59 booked with 11209.99 so far
    const int a = asset({.code = QStringLiteral("L1"), .depart = 1, .method = Dp("年限平均法"), .sum = QStringLiteral("12000"),
                         .months = 60, .usedMonths = 59, .done = QStringLiteral("11209.99"), .residualRate = QStringLiteral("5")});
    // 11400 - 11209.99 = 190.01, one cent above the regular 190, because 59 months at 190 would
    // have made 11210.
    EXPECT_EQ(amount(a, 2025, 2), QStringLiteral("190.0100"));
    EXPECT_EQ(run(2025, 2, {a}), 1);
    EXPECT_EQ(money(a, QStringLiteral("SyuMoneys")), QStringLiteral("600.0000"));   // the residual value
    // Zero and not NULL: the asset has a method, there is just nothing left to book.
    EXPECT_EQ(amount(a, 2025, 3), QStringLiteral("0.0000"));
    EXPECT_EQ(run(2025, 3, {a}), 0);   // the life is over: the month stays open, 已折月份 stays 60
    EXPECT_EQ(field(a, QStringLiteral("YiMonth")).toInt(), 60);
    // Only booked amounts are counted, so a row for March with an empty amount would be allowed;
    // what must not appear is a booked zero.
    EXPECT_EQ(count(QStringLiteral("Fixed_DepValue"), QStringLiteral("LYear = 2025 AND LMonth = 3 AND DepValue IS NOT NULL")), 0);
}

// Booking and undo each have to be repeatable without a second effect, and the undo has to work
// from the booked figures, not from the inputs as they stand later.
TEST_F(DepreciationTest, AMonthIsBookedOnceAndTakenBackByWhatWasBooked)
{
    loginAdmin();
    const int work = asset({.code = QStringLiteral("W1"), .depart = 1, .method = Dp("工作量法"), .sum = QStringLiteral("10000"),
                            .months = 60, .usedMonths = 0, .work = QStringLiteral("1000")});
    const int line = asset({.code = QStringLiteral("W2"), .depart = 1, .method = Dp("年限平均法"), .sum = QStringLiteral("6000"),
                            .months = 60, .usedMonths = 0});
    // 35 units at 10000 / 1000 = 10 each give 350 for the first asset; the second books 6000 / 60
    // = 100.
    setWork(work, 2025, 3, QStringLiteral("35"));
    EXPECT_EQ(run(2025, 3, {work, line}), 2);

    // another workstation runs the month from a list read before the booking: nothing twice
    auto other = otherWorkstation();
    const Workstation ws2 = simulatedWorkstation(*other);
    // The same ids are passed again, as from a list that still shows the month open. The step
    // decides by what the database holds, so it returns 0 and the totals checked below stay at one
    // month.
    EXPECT_EQ(run(2025, 3, {work, line}, &ws2), 0);
    EXPECT_EQ(field(work, QStringLiteral("YiMonth")).toInt(), 1);
    EXPECT_EQ(money(work, QStringLiteral("YiZheMoneys")), QStringLiteral("350.0000"));

    // the workload changes after the booking; the undo takes back what was booked
    setWork(work, 2025, 3, QStringLiteral("50"));
    // Saving a new workload does not reach the carried-forward total; that still holds the 35
    // units counted by the booking.
    EXPECT_EQ(money(work, QStringLiteral("YiWorkValue")), QStringLiteral("35.0000"));
    // Taking back by the new workload would subtract 500 and 50 units, leaving -150 and -15. The
    // zeros expected below are reached only with the booked 350 and 35.
    EXPECT_EQ(undo(2025, 3, {work, line}), 2);
    for (int id : {work, line}) {
        EXPECT_EQ(field(id, QStringLiteral("YiMonth")).toInt(), 0) << id;
        EXPECT_EQ(money(id, QStringLiteral("YiZheMoneys")), QStringLiteral("0.0000")) << id;
        // Nothing was depreciated when the assets were entered, so after the undo the whole
        // original value remains.
        EXPECT_EQ(money(id, QStringLiteral("SyuMoneys")), money(id, QStringLiteral("SumMoneys"))) << id;
    }
    EXPECT_EQ(money(work, QStringLiteral("YiWorkValue")), QStringLiteral("0.0000"));
    EXPECT_EQ(count(QStringLiteral("Fixed_DepValue"), QStringLiteral("DepValue IS NOT NULL")), 0);
    // a month not booked: nothing to take back
    EXPECT_EQ(undo(2025, 3, {work, line}), 0);
    // A second undo must not count the months down below zero.
    EXPECT_EQ(field(work, QStringLiteral("YiMonth")).toInt(), 0);
}

// D1 is the plain case and each of the others differs in one respect that matters to the lists:
// another department, no department, disposed, or no method.
TEST_F(DepreciationTest, TheListsShowTheAssetsInServiceWithAMethodWithinTheDepartments)
{
    const int mine = asset({.code = QStringLiteral("D1"), .depart = 1, .method = Dp("工作量法"), .sum = QStringLiteral("100"),
                            .months = 10, .usedMonths = 0, .work = QStringLiteral("10")});
    asset({.code = QStringLiteral("D2"), .depart = 2, .method = Dp("工作量法"), .sum = QStringLiteral("100"), .months = 10});
    asset({.code = QStringLiteral("D3"), .method = Dp("年限平均法"), .sum = QStringLiteral("100"), .months = 10});
    asset({.code = QStringLiteral("D4"), .depart = 1, .method = Dp("工作量法"), .sum = QStringLiteral("100"), .flag = 1});
    asset({.code = QStringLiteral("D5"), .depart = 1, .sum = QStringLiteral("100")});
    // The operator is limited to department 1, which should hide D2 while leaving D3, an asset
    // without any department, visible.
    loginOperator({int(Right::AssetDepreciation), int(Right::AssetWorkload)}, {.departs = {1}});

    // Runs a list's query with its own parameters and collects the codes in row order, so the
    // comparisons below check the order as well as the contents.
    auto codes = [&](const ListQuery& q) {
        DataSet ds;
        ds.open(q.sql(), q.params());
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.value(r, QStringLiteral("FixCode")).toString();
        return out;
    };
    // D2 is outside the departments, D4 is disposed and D5 has no method. D3 stays because having
    // no department does not put an asset out of scope.
    EXPECT_EQ(codes(DepreciationSteps::depreciationQuery(OperatorScopes(), 2025, 4)), (QStringList{QStringLiteral("D1"), QStringLiteral("D3")}));
    // opening the month gives every workload asset in service its empty row, whatever the scope
    DepreciationSteps::ensureWorkloadRows(2025, 4, workstation());
    // The two rows are those of D1 and D2. D4 is disposed, and D3 and D5 are not depreciated by
    // workload.
    EXPECT_EQ(count(QStringLiteral("Fixed_WorkValue"), QStringLiteral("LYear = 2025 AND LMonth = 4")), 2);
    // D2 has its row but is not shown to this operator; the scope limits the list, not the making
    // of the rows.
    EXPECT_EQ(codes(DepreciationSteps::workloadQuery(OperatorScopes(), 2025, 4)), QStringList{QStringLiteral("D1")});
    // clearing a value clears its operator and time
    ASSERT_TRUE(DepreciationSteps::saveWorkload(2025, 4, {{mine, QStringLiteral("D1"), std::nullopt, Currency::fromInt(5)}}, workstation()).ok());
    // The save records the logged-in operator beside the value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InputMan FROM Fixed_WorkValue WHERE FixID = :i"), {{QStringLiteral(":i"), mine}}).toString(),
              QStringLiteral("op1"));
    // The old value passed is the 5 saved just before, and the missing new value means clear it,
    // not leave it alone.
    ASSERT_TRUE(DepreciationSteps::saveWorkload(2025, 4, {{mine, QStringLiteral("D1"), Currency::fromInt(5), std::nullopt}}, workstation()).ok());
    // Both rows are counted: the one of D2, never filled, and the one of D1, which after clearing
    // looks just the same.
    EXPECT_EQ(count(QStringLiteral("Fixed_WorkValue"), QStringLiteral("InputMan IS NULL AND InputDate IS NULL AND WorkValues IS NULL")), 2);
}

// Two connections book the same asset and month with their transactions overlapping. The later one
// has to wait, then find the month booked and leave it.
TEST_F(DepreciationTest, TwoWorkstationsBookingTheSameMonthAtOnceBookItOnce)
{
    loginAdmin();
    const int a = asset({.code = QStringLiteral("K1"), .depart = 1, .method = Dp("年限平均法"), .sum = QStringLiteral("6000"),
                         .months = 60, .usedMonths = 0});
    auto wsA = otherWorkstation(QStringLiteral("wsA"));
    auto wsB = otherWorkstation(QStringLiteral("wsB"));
    const Workstation first = simulatedWorkstation(*wsA), second = simulatedWorkstation(*wsB);
    // Starting at -1 keeps a step that never ran, or that failed, apart from one that ran and
    // booked nothing.
    int bookedA = -1, bookedB = -1;
    testsupport::TwoWorkstations race;
    // The first booking is wrapped in heldOpen and the second is run against it, so the outcome
    // does not hang on which thread happens to be quicker.
    const auto [oa, ob] = race.run(race.heldOpen(*wsA, [&] {
                                       bookedA = DepreciationSteps::runDepreciation(2025, 6, {a}, first).valueOr(-1);
                                       return StepResult::done();
                                   }),
                                   [&] {
                                       bookedB = DepreciationSteps::runDepreciation(2025, 6, {a}, second).valueOr(-1);
                                       return StepResult::done();
                                   });
    EXPECT_TRUE(oa.done()) << oa.error.toStdString();
    EXPECT_TRUE(ob.done()) << ob.error.toStdString();
    // Shows that the two really met. Without it the counts below would also come out right if one
    // had simply run after the other.
    EXPECT_TRUE(race.secondWaited());
    EXPECT_EQ(bookedA, 1);
    // The loser of the race gets an ordinary result of 0, not an error.
    EXPECT_EQ(bookedB, 0);
    EXPECT_EQ(field(a, QStringLiteral("YiMonth")).toInt(), 1);
    EXPECT_EQ(money(a, QStringLiteral("YiZheMoneys")), QStringLiteral("100.0000"));
}

// Runs two assets from July 2024 past the end of their lives, since methods that change by the
// year must change after twelve months of the asset's life and not in January.
TEST_F(DepreciationTest, TheYearsMethodsTurnAtTheAssetsYearAndEndWithTheLife)
{
    loginAdmin();
    // double declining over 4 years from July: 12000 x 2/4 a year on the value at the start of
    // the asset's year (500, then 250 a month), the last two years (12000 - 5% - 9000) / 24
    const int ddb = asset({.code = QStringLiteral("Y1"), .depart = 1, .method = Dp("双倍余额递减法"), .sum = QStringLiteral("12000"),
                           .months = 48, .usedMonths = 0, .residualRate = QStringLiteral("5")});
    // sum of the years' digits over 18 months: the first year weighs 2 in each of its 12
    // months, the second 1 in each of its 6, so 15000 x 2/30 and 15000 x 1/30 a month
    const int syd = asset({.code = QStringLiteral("Y2"), .depart = 1, .method = Dp("年数总和法"), .sum = QStringLiteral("15000"),
                           .months = 18, .usedMonths = 0});
    // Keyed by the month of the asset's life, starting at 1, so that an index reads like the
    // comments above.
    QMap<int, QString> ddbAt, sydAt;
    // 49 months is one more than the longer life, which shows the zero after it. The shorter asset
    // is over after 18 and stays in the list all the same.
    for (int i = 0; i < 49; ++i) {
        // Counts from July 2024: i = 0 gives 2024 and month 7, i = 6 gives 12 / 12 = 1 year on and
        // month 1, and i = 48 gives July 2028.
        const int y = 2024 + (6 + i) / 12, m = (6 + i) % 12 + 1;
        // Both amounts are read before the month is booked, so they are what the function computes
        // from the months before.
        ddbAt[i + 1] = amount(ddb, y, m);
        sydAt[i + 1] = amount(syd, y, m);
        // The count is not compared, because it changes along the way: two assets at first, one
        // after month 18, none in month 49. A failure is still reported by the helper.
        run(y, m, {ddb, syd});
    }
    // the asset's first year crosses the calendar's: December and January alike
    EXPECT_EQ(ddbAt[6], QStringLiteral("500.0000"));
    EXPECT_EQ(ddbAt[7], QStringLiteral("500.0000"));
    EXPECT_EQ(ddbAt[12], QStringLiteral("500.0000"));
    EXPECT_EQ(ddbAt[13], QStringLiteral("250.0000"));
    EXPECT_EQ(ddbAt[19], QStringLiteral("250.0000"));   // January of the asset's second year
    EXPECT_EQ(ddbAt[24], QStringLiteral("250.0000"));
    // After two years 6000 + 3000 = 9000 is booked. The last 24 months share 12000 - 600 - 9000 =
    // 2400 evenly, 100 each, where the declining rule would have gone on with 3000 x 2/4 / 12 =
    // 125.
    EXPECT_EQ(ddbAt[25], QStringLiteral("100.0000"));
    EXPECT_EQ(ddbAt[48], QStringLiteral("100.0000"));
    EXPECT_EQ(ddbAt[49], QStringLiteral("0.0000"));
    // 12000 - 6000 - 3000 - 2400 = 600, the 5% residual value, reached exactly.
    EXPECT_EQ(money(ddb, QStringLiteral("SyuMoneys")), QStringLiteral("600.0000"));
    EXPECT_EQ(field(ddb, QStringLiteral("YiMonth")).toInt(), 48);

    EXPECT_EQ(sydAt[1], QStringLiteral("1000.0000"));
    EXPECT_EQ(sydAt[12], QStringLiteral("1000.0000"));
    EXPECT_EQ(sydAt[13], QStringLiteral("500.0000"));
    EXPECT_EQ(sydAt[18], QStringLiteral("500.0000"));   // the last month: no remainder piled up
    EXPECT_EQ(sydAt[19], QStringLiteral("0.0000"));
    // 12 x 1000 + 6 x 500 = 15000, and without a residual rate nothing is left over.
    EXPECT_EQ(money(syd, QStringLiteral("SyuMoneys")), QStringLiteral("0.0000"));
    // The asset was listed for 31 more months after its last one, and none of them was counted.
    EXPECT_EQ(field(syd, QStringLiteral("YiMonth")).toInt(), 18);
}

TEST_F(DepreciationTest, AWorkloadAssetStopsAtItsMonthsSoTheCardStaysSaveable)
{
    loginAdmin();
    // Both months are used up while only 300 of 10000 is booked, so only the month count can stop
    // this asset. The 10 units entered next would otherwise be worth 100.
    const int work = asset({.code = QStringLiteral("Y3"), .depart = 1, .method = Dp("工作量法"), .sum = QStringLiteral("10000"),
                            .months = 2, .usedMonths = 2, .done = QStringLiteral("300"), .work = QStringLiteral("1000")});
    setWork(work, 2025, 5, QStringLiteral("10"));
    EXPECT_EQ(amount(work, 2025, 5), QStringLiteral("0.0000"));
    EXPECT_EQ(run(2025, 5, {work}), 0);
    // A third month would put the used months above the total, which the card's check refuses.
    EXPECT_EQ(field(work, QStringLiteral("YiMonth")).toInt(), 2);
    // without months set the workload alone decides
    const int open = asset({.code = QStringLiteral("Y4"), .depart = 1, .method = Dp("工作量法"), .sum = QStringLiteral("10000"),
                            .usedMonths = 7, .work = QStringLiteral("1000")});
    // 10 units at 10 each; the seven months already used have no total to be measured against.
    setWork(open, 2025, 5, QStringLiteral("10"));
    EXPECT_EQ(amount(open, 2025, 5), QStringLiteral("100.0000"));
}

// An asset brought in with earlier depreciation has no booked months here to derive its opening
// value from, so the figures entered with it must lead to the same base as a full history does.
TEST_F(DepreciationTest, ADecliningBalanceAssetEnteredPartWayThroughItsLifeBooksAsOneDepreciatedHereFromTheStart)
{
    loginAdmin();
    // entered after three months of its life with 1 200 depreciated, none booked here yet
    const int entered = asset({.code = QStringLiteral("P1"), .depart = 1, .method = Dp("双倍余额递减法"), .sum = QStringLiteral("12000"),
                               .months = 60, .usedMonths = 3, .done = QStringLiteral("1200")});
    const int fromStart = asset({.code = QStringLiteral("P2"), .depart = 1, .method = Dp("双倍余额递减法"), .sum = QStringLiteral("12000"),
                                 .months = 60, .usedMonths = 0});
    // Brings the second asset to the state the first was entered with: three months at 400,
    // together 1200.
    for (int m = 1; m <= 3; ++m) run(2025, m, {fromStart});
    EXPECT_EQ(money(fromStart, QStringLiteral("YiZheMoneys")), QStringLiteral("1200.0000"));

    // the fourth month of the life on, into the asset's second year: the same amounts
    QStringList enteredAt, fromStartAt;
    // Counts by month of life, so 4 is April 2025 and 13 is January 2026. The range crosses into
    // the second year, where the base is taken anew and a wrong opening value would show.
    for (int life = 4; life <= 14; ++life) {
        const int y = 2025 + (life - 1) / 12, m = (life - 1) % 12 + 1;
        enteredAt << amount(entered, y, m);
        fromStartAt << amount(fromStart, y, m);
        EXPECT_EQ(run(y, m, {entered, fromStart}), 2) << life;
    }
    EXPECT_EQ(enteredAt, fromStartAt);
    // Taking the 10800 left at entry as the year's base would give 360 here.
    EXPECT_EQ(enteredAt.first(), QStringLiteral("400.0000"));   // 12000 x 2 / 60
    EXPECT_EQ(enteredAt.at(13 - 4), QStringLiteral("240.0000")); // (12000 - 12 x 400) x 2 / 60
    // Both must end with 1200 + 9 x 400 + 2 x 240 = 5280 depreciated and 6720 remaining.
    for (const char* column : {"YiZheMoneys", "SyuMoneys"})
        EXPECT_EQ(money(entered, QString::fromLatin1(column)), money(fromStart, QString::fromLatin1(column))) << column;
}

// Compares the stored figures before and after a run and its undo over assets of each method,
// beside others the run must leave alone.
TEST_F(DepreciationTest, TheRunBooksEachListedAssetOnceWithTheFunctionsAmountAndTheUndoTakesBackWhatItBooked)
{
    loginAdmin();
    struct Asset {
        AssetSpec entry;
        bool booked;   // whether the run books it
    };
    const Asset assets[] = {
        {{.code = QStringLiteral("Q1"), .depart = 1, .method = Dp("年限平均法"), .sum = QStringLiteral("12000"), .months = 60,
          .usedMonths = 7, .done = QStringLiteral("1330"), .residualRate = QStringLiteral("5")}, true},
        {{.code = QStringLiteral("Q2"), .depart = 2, .method = Dp("工作量法"), .sum = QStringLiteral("10000"), .months = 60,
          .usedMonths = 2, .done = QStringLiteral("500"), .work = QStringLiteral("1000")}, true},
        {{.code = QStringLiteral("Q3"), .depart = 1, .method = Dp("双倍余额递减法"), .sum = QStringLiteral("9000"), .months = 36,
          .usedMonths = 0, .done = QStringLiteral("0")}, true},
        {{.code = QStringLiteral("Q4"), .method = Dp("年数总和法"), .sum = QStringLiteral("15000"), .months = 60, .usedMonths = 13,
          .done = QStringLiteral("5416.6667")}, true},
        // a workload asset without the month's workload, a life that is over, a disposed
        // asset, one without a method: nothing to book
        {{.code = QStringLiteral("Q5"), .depart = 1, .method = Dp("工作量法"), .sum = QStringLiteral("10000"), .months = 60,
          .usedMonths = 0, .work = QStringLiteral("1000")}, false},
        {{.code = QStringLiteral("Q6"), .depart = 1, .method = Dp("年限平均法"), .sum = QStringLiteral("600"), .months = 6,
          .usedMonths = 6, .done = QStringLiteral("600")}, false},
        {{.code = QStringLiteral("Q7"), .depart = 1, .method = Dp("年限平均法"), .sum = QStringLiteral("600"), .months = 6,
          .usedMonths = 0, .flag = 1}, false},
        {{.code = QStringLiteral("Q8"), .depart = 1, .sum = QStringLiteral("600")}, false},
    };
    // Holds the ids in the order of the table above, so one index serves assets, ids, amounts and
    // before alike.
    QList<int> ids;
    for (const Asset& a : assets) ids << asset(a.entry);
    setWork(ids[1], 2025, 9, QStringLiteral("35"));
    // A carried-forward total that is not zero shows that the run adds to it: 20 + 35 = 55, where
    // overwriting would leave 35.
    sql(QStringLiteral("UPDATE FixedListInfo SET YiWorkValue = 20 WHERE FixID = :i"), {{QStringLiteral(":i"), ids[1]}});
    // the month before is booked for the first asset, by the operator of the time
    sql(QStringLiteral("INSERT INTO Fixed_DepValue (FixID, LYear, LMonth, DepValue, InputMan) VALUES (:i, 2025, 8, 190, 'x')"),
        {{QStringLiteral(":i"), ids[0]}});

    // Reads an asset's four running figures as one text. The coalesce calls matter: concat_ws
    // skips NULL arguments, which would shift the later figures to the wrong place, and the dash
    // keeps NULL apart from zero.
    auto figures = [&](int id) {
        return scalar(QStringLiteral("SELECT concat_ws(',', coalesce(YiMonth::text, '-'), coalesce(YiZheMoneys::text, '-'),"
                                     " coalesce(SyuMoneys::text, '-'), coalesce(YiWorkValue::text, '-')) FROM FixedListInfo WHERE FixID = :i"),
                      {{QStringLiteral(":i"), id}})
            .toString();
    };
    QStringList amounts, before;
    for (int id : ids) {
        // Taken before the run, as the amounts the bookings are later measured against.
        amounts << amount(id, 2025, 9);
        before << figures(id);
    }
    // The third is 9000 x 2 / 36 = 500 and the fourth, in its second year, 15000 x 4/15 / 12 =
    // 333.3333. The disposed asset still gets 600 / 6 = 100 from the function; it is the run that
    // leaves disposed assets out.
    EXPECT_EQ(amounts, (QStringList{QStringLiteral("190.0000"), QStringLiteral("350.0000"), QStringLiteral("500.0000"),
                                    QStringLiteral("333.3333"), QStringLiteral("0.0000"), QStringLiteral("0.0000"),
                                    QStringLiteral("100.0000"), QStringLiteral("null")}));

    EXPECT_EQ(run(2025, 9, ids + ids), 4);   // an asset named twice is booked once
    Currency total;
    for (int i = 0; i < int(std::size(assets)); ++i) {
        const QString code = assets[i].entry.code;
        const QVariant booked = scalar(QStringLiteral("SELECT DepValue FROM Fixed_DepValue WHERE FixID = :i AND LYear = 2025 AND LMonth = 9"),
                                       {{QStringLiteral(":i"), ids[i]}});
        if (!assets[i].booked) {
            EXPECT_TRUE(booked.isNull()) << code.toStdString();
            // An asset passed over keeps its figures to the letter, a NULL included.
            EXPECT_EQ(figures(ids[i]), before[i]) << code.toStdString();
            continue;
        }
        const Currency m = *Currency::parse(amounts[i]);
        total += m;
        EXPECT_EQ(Currency::fromVariant(booked).toString(4), amounts[i]) << code.toStdString();
        const QStringList was = before[i].split(QLatin1Char(','));
        // Adds to a figure in its text form and gives four decimals back, as the database prints
        // it. Text that does not parse counts as zero.
        auto plus = [](const QString& text, Currency by) { return (Currency::parse(text).value_or(Currency()) + by).toString(4); };
        // only the workload asset carries its month's workload forward
        const QString yiWork = i == 1 ? plus(was[3], Currency::fromInt(35)) : was[3];
        // One month more, the amount added to the depreciated total and taken from the remaining
        // value, put together in the order figures reads them.
        EXPECT_EQ(figures(ids[i]), QStringList({QString::number(was[0].toInt() + 1), plus(was[1], m), plus(was[2], -m), yiWork})
                                       .join(QLatin1Char(',')))
            << code.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT InputMan FROM Fixed_DepValue WHERE FixID = :i AND LYear = 2025 AND LMonth = 9"),
                         {{QStringLiteral(":i"), ids[i]}})
                      .toString(),
                  QStringLiteral("admin"));
    }
    // Sums the month over the whole table, so an amount booked for an asset outside the expected
    // four would show: 190 + 350 + 500 + 333.3333 = 1373.3333.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT sum(DepValue) FROM Fixed_DepValue WHERE LYear = 2025 AND LMonth = 9")))
                  .toString(4),
              total.toString(4));
    // every asset in service with a method has its month's row, booked or not
    EXPECT_EQ(count(QStringLiteral("Fixed_DepValue"), QStringLiteral("LYear = 2025 AND LMonth = 9")), 6);
    EXPECT_EQ(run(2025, 9, ids), 0);   // a second run of the month books nothing

    EXPECT_EQ(undo(2025, 9, ids), 4);
    // Comparing with the texts from before the run covers the assets never booked too: the undo
    // was given their ids and must not have moved them.
    for (int i = 0; i < int(std::size(assets)); ++i) EXPECT_EQ(figures(ids[i]), before[i]) << assets[i].entry.code.toStdString();
    EXPECT_EQ(count(QStringLiteral("Fixed_DepValue"), QStringLiteral("LYear = 2025 AND LMonth = 9 AND DepValue IS NOT NULL")), 0);
    // The first asset's August booking belongs to another month and survives the undo of
    // September.
    EXPECT_EQ(count(QStringLiteral("Fixed_DepValue"), QStringLiteral("LYear = 2025 AND LMonth = 8 AND DepValue = 190")), 1);
}
