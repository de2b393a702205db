// The production floor's steps against the database: what each material movement leaves
// (counter, journal, stock document, stock), the limits of parameter 42 also when two
// workstations race for the last of them, intake and conversion with their numbers and
// counters (two intakes at once), completion once per order, a failed write rolling a
// movement back whole, and a card read before a privileged edit of its order writing nothing.
#include "FloorFixture.h"

#include "floor/CompletionSteps.h"
#include "floor/IntakeSteps.h"
#include "floor/MaterialMovement.h"
#include "floor/MaterialStockDocument.h"
#include "orders/PrivilegedEditSteps.h"
#include "Relay.h"
#include "TwoWorkstations.h"

#include <functional>

using namespace production;

namespace {

// Fixture for calling the steps directly, without a form. intakeOf supplies a complete intake, and
// a test then changes only the part it is about.
class FloorStepsTest : public FloorTest {
protected:
    // An intake typed on the order's card as it shows the order now.
    IntakeInput intakeOf(int r, IntakeKind kind, const char* qty, const char* price = "2.5")
    {
        IntakeInput in;
        in.ScRecNum = r;
        in.kind = kind;
        // Quantity and price stay texts, as they come from the boxes, because reading and refusing
        // them is part of the step under test.
        in.quantity = QString::fromLatin1(qty);
        in.price = QString::fromLatin1(price);
        in.storekeeper = QStringLiteral("0102");
        // A fixed time, so that a test can compare the date stored on the document.
        in.date = QDateTime(QDate(2024, 5, 6), QTime(9, 30));
        // Read again on each call, so an intake built after another step carries the order's
        // current version and is not refused as outdated.
        if (const auto card = readOrderCard(db(), r)) in.version = card->version;
        return in;
    }
};

TEST_F(FloorStepsTest, EachMovementLeavesItsCounterJournalDocumentAndStock)
{
    const int r = approvedMade();
    // With the parameter on, an issue needs a prepared quantity and a return an issued one, so the
    // rows below only work in their given order.
    params[int(SysParam::MaterialUsageCountsIssued)] = 1;
    // The rows build on each other: counterAfter and stockAfter are running totals, not the effect
    // of one row. The last row adds 0.9995 to the 5 already used, giving 5.9995, and takes the
    // stock from -6 to -6.9995.
    struct Case {
        MaterialStage stage;
        int p43;
        const char* qty;
        const char* counterColumn;
        const char* counterAfter;
        int documentType;      // 0: none
        const char* stockAfter;
    } cases[] = {
        {MaterialStage::Prepare, 1, "8", "ZBAmount", "8", 0, "0"},          // preparing never touches stock
        {MaterialStage::Issue, 1, "8", "LYAmount", "8", 19, "-8"},
        {MaterialStage::Use, 1, "5", "SYAmount", "5", 0, "-8"},             // use writes one only with 43 = 2
        {MaterialStage::Return, 1, "2", "TJAmount", "2", 18, "-6"},
        {MaterialStage::Use, 2, "0.9995", "SYAmount", "5.9995", 19, "-6.9995"},   // exact four decimals
    };
    // Each movement must add exactly one journal entry, also those that write no stock document.
    int journal = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(materialStage(c.stage).caption.toStdString() + " " + c.qty);
        params[int(SysParam::MaterialDocuments)] = c.p43;
        // The last row writes the second document of type 19, so the count is compared with the
        // one before the move and not with 1.
        const int docsBefore = c.documentType ? documents(r, c.documentType) : 0;
        expectDone(move(r, c.stage, shale, c.qty));
        EXPECT_EQ(counter(r, shale, QString::fromLatin1(c.counterColumn)), money(c.counterAfter));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeChangeStuff WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}}), ++journal);
        // The highest ChangeID is the entry this movement wrote; earlier rows have left theirs in
        // the same table.
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Amount FROM MadeChangeStuff WHERE ScRecNum = :r"
                                                              " ORDER BY ChangeID DESC LIMIT 1"),
                                               {{QStringLiteral(":r"), r}})),
                  money(c.qty));
        if (c.documentType) {
            EXPECT_EQ(documents(r, c.documentType), docsBefore + 1);
            DataSet d(db());
            d.open(QStringLiteral("SELECT InOutFlags, PrintNum, DJMoneys, InOutNo, CheckMan FROM StoreGoodsInOut"
                                  " WHERE YewuCode = :no AND InOutType = :t ORDER BY InOutRecnum DESC LIMIT 1"),
                   {{QStringLiteral(":no"), numberOf(r)}, {QStringLiteral(":t"), c.documentType}});
            EXPECT_EQ(d.asInteger(QStringLiteral("InOutFlags")), c.documentType == 19 ? 7 : 6);
            EXPECT_EQ(d.asInteger(QStringLiteral("PrintNum")), 1);
            // Worked out with Currency instead of written as a figure: 0.9995 at 3.5 is 3.49825,
            // more decimals than the quantity has, so the expectation has to round as the program
            // does.
            EXPECT_EQ(d.asCurrency(QStringLiteral("DJMoneys")), money(c.qty) * money("3.5"));
            EXPECT_FALSE(d.asString(QStringLiteral("InOutNo")).isEmpty());
        }
        // The warehouse starts without shale, so the stock is the plain sum of the movements: 8
        // issued give -8, and 2 returned bring it to -6.
        EXPECT_EQ(stockOf(Store, shale), money(c.stockAfter));
    }
    // The issue, the return and the second use wrote one document each; preparing and the first
    // use wrote none.
    EXPECT_EQ(documents(r, 18) + documents(r, 19), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r AND LogNote LIKE :p"),
                    {{QStringLiteral(":r"), r}, {QStringLiteral(":p"), u("领料：页岩% 8 %")}}),
              1);
    EXPECT_EQ(differences(), 0);
}

TEST_F(FloorStepsTest, WithParameter42IssueIsLimitedByWhatWasPrepared)
{
    const int r = approvedMade();
    params[int(SysParam::MaterialUsageCountsIssued)] = 1;
    // These 8 are the ceiling for the issues that follow.
    expectDone(move(r, MaterialStage::Prepare, coal, "8"));
    // 10 is more than the 8 prepared. The refusal must leave the counter at zero, not fill it up
    // to the limit.
    EXPECT_EQ(move(r, MaterialStage::Issue, coal, "10").message(), u("商品编号/名称:FL02/内燃煤已备料数量不足,不能保存！"));
    EXPECT_TRUE(counter(r, coal, QStringLiteral("LYAmount")).isZero());
    // Exactly the prepared quantity passes, after which even 1 more is refused.
    expectDone(move(r, MaterialStage::Issue, coal, "8"));
    EXPECT_EQ(move(r, MaterialStage::Issue, coal, "1").message(), u("商品编号/名称:FL02/内燃煤已备料数量不足,不能保存！"));
    // A return is measured against what was issued: 9 cannot come back when 8 went out.
    EXPECT_EQ(move(r, MaterialStage::Return, coal, "9").message(), u("商品编号/名称:FL02/内燃煤已退料数量不足,不能保存！"));
    EXPECT_EQ(counter(r, coal, QStringLiteral("LYAmount")), money("8"));
    // without the parameter nothing limits the stage
    params[int(SysParam::MaterialUsageCountsIssued)] = 0;
    // 8 are issued already, so this brings the total to 18 with only 8 prepared.
    expectDone(move(r, MaterialStage::Issue, coal, "10"));
    EXPECT_EQ(counter(r, coal, QStringLiteral("LYAmount")), money("18"));

    // a list: lines left at 0 move nothing, a negative quantity is refused
    DataSet list;
    // A dataset in memory with the columns materialMoves reads, so the check of the entry list
    // runs without a form.
    list.createFields({FieldDef::of(QStringLiteral("RecNum"), FieldType::Integer), FieldDef::of(QStringLiteral("SelfCode"), FieldType::String),
                       FieldDef::of(QStringLiteral("GoodsName"), FieldType::String), FieldDef::of(QStringLiteral("BCAmount"), FieldType::Money)});
    // One line without a value and one with 0: both count as not filled in, and with no other line
    // the whole entry is refused.
    list.appendRow({1, QStringLiteral("FL01"), u("页岩"), QVariant()});
    list.appendRow({2, QStringLiteral("FL02"), u("内燃煤"), money("0").toVariant()});
    EXPECT_EQ(materialMoves(MaterialStage::Use, list).message(), u("请输入本次用料数量后保存.."));
    // Rows count from 0, so 1 is the coal line, and the refusal has to name FL02.
    list.setValue(1, QStringLiteral("BCAmount"), money("-1").toVariant());
    EXPECT_EQ(materialMoves(MaterialStage::Use, list).message(), u("商品编号/名称:FL02/内燃煤本次用料数必须大于零！"));
    list.setValue(1, QStringLiteral("BCAmount"), money("2").toVariant());
    ASSERT_TRUE(materialMoves(MaterialStage::Use, list).ok());
    // Only the coal line with its 2 is left; the shale line, still without a value, is dropped and
    // not refused.
    EXPECT_EQ(materialMoves(MaterialStage::Use, list)->size(), 1);
}

// 8 are prepared and each side wants 5. Either issue fits alone, but together they would make 10,
// so one must be refused whichever way they overlap.
TEST_F(FloorStepsTest, TwoIssuesRacingForTheLastOfALimitNeverExceedIt)
{
    const int r = approvedMade();
    params[int(SysParam::MaterialUsageCountsIssued)] = 1;
    expectDone(move(r, MaterialStage::Prepare, shale, "8"));
    // Each side needs its own connection, because locks only hold one database session back from
    // another.
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations race;
    // The first issue is held open while the second starts, so the second meets an order whose
    // change is not yet committed.
    const auto [first, second] = race.run(race.heldOpen(*a, [&] { return move(r, MaterialStage::Issue, shale, "5", a.get()); }),
                                          [&] { return move(r, MaterialStage::Issue, shale, "5", b.get()); });
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    // Once the first issue is in, only 3 of the 8 are left, so the second 5 must be refused from
    // the new counter, not from the one before the wait.
    EXPECT_EQ(second.answer, u("商品编号/名称:FL01/页岩已备料数量不足,不能保存！"));
    // Shows that the two really overlapped; calls that ran one after the other would give the same
    // figures and prove nothing about locking.
    EXPECT_TRUE(race.secondWaited());
    EXPECT_EQ(counter(r, shale, QStringLiteral("LYAmount")), money("5"));
    // The refused issue must leave no journal entry either.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeChangeStuff WHERE ScRecNum = :r AND ChangeFlag = 1"), {{QStringLiteral(":r"), r}}), 1);
}

TEST_F(FloorStepsTest, AFailedJournalWriteRollsTheMovementBackWhole)
{
    const int r = approvedMade();
    // Makes the issue write a stock document as well, so there is more than the counter to roll
    // back.
    params[int(SysParam::MaterialDocuments)] = 1;
    // The trigger raises an error on any insert into the journal, so the movement fails in the
    // middle of its own writes.
    sql(QStringLiteral("CREATE FUNCTION refuse_journal() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'journal full'; END $$"));
    sql(QStringLiteral("CREATE TRIGGER refuse_journal BEFORE INSERT ON MadeChangeStuff FOR EACH ROW EXECUTE FUNCTION refuse_journal()"));
    // A database failure arrives as an exception, unlike a broken rule, which comes back as a
    // refusal with a message.
    EXPECT_THROW(move(r, MaterialStage::Issue, shale, "3"), DbError);
    // The counter, the document and the log line are checked separately, since any of them could
    // have been written outside the transaction.
    EXPECT_TRUE(counter(r, shale, QStringLiteral("LYAmount")).isZero());
    EXPECT_EQ(documents(r, 19), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r AND LogNote LIKE '领料%'"), {{QStringLiteral(":r"), r}}), 0);
}

// Follows one order of 10 through a finished intake of 3, a semi-finished intake of 4 and a
// conversion of those 4, then checks which entries the intake refuses.
TEST_F(FloorStepsTest, IntakesAndConversionsShareTheOrdersSubNumbersAndMoveItsCounters)
{
    const int r = approvedMade("10");
    const QString no = numberOf(r);
    const auto finished = takeIntake(env(), intakeOf(r, IntakeKind::Finished, "3"));
    ASSERT_TRUE(finished.ok()) << finished.message().toStdString();
    // The sub-number is appended to the order's number and counts on across the kinds of intake:
    // -1, -2, -3.
    EXPECT_EQ(finished->number, no + QStringLiteral("-1"));
    // 3 at the price of 2.5.
    EXPECT_EQ(finished->figures.money, money("7.5"));
    const auto semi = takeIntake(env(), intakeOf(r, IntakeKind::SemiFinished, "4"));
    ASSERT_TRUE(semi.ok());
    EXPECT_EQ(semi->number, no + QStringLiteral("-2"));
    // Only 4 semi-finished goods are in. The refused attempt uses up no number, for the conversion
    // that follows still gets -3.
    EXPECT_EQ(takeIntake(env(), intakeOf(r, IntakeKind::Conversion, "5")).message(), u("已入半成品数量不足，请重新核对！"));
    const auto conversion = takeIntake(env(), intakeOf(r, IntakeKind::Conversion, "4"));
    ASSERT_TRUE(conversion.ok());
    EXPECT_EQ(conversion->number, no + QStringLiteral("-3"));

    // 3 taken in finished plus 4 converted make 7, and the conversion uses up the 4 semi-finished
    // ones.
    EXPECT_EQ(Currency::fromVariant(made(r, "SuccNumber")), money("7"));
    EXPECT_EQ(Currency::fromVariant(made(r, "BanCengNumber")), Currency());
    // Stock is kept by goods state, so the same product has one figure for finished and another
    // for semi-finished goods.
    EXPECT_EQ(stockOf(Store, product, u("成品")), money("7"));
    EXPECT_EQ(stockOf(Store, product, u("半成品")), Currency());
    DataSet d(db());
    // A conversion is one document with two lines; sorted by MXRecNum, the semi-finished goods
    // going out come before the finished ones coming in.
    d.open(QStringLiteral("SELECT h.InOutFlags, h.DJMoneys, h.SellMan, h.InOutDate, l.GoodsState, l.Amount, l.SalePrice"
                          " FROM StoreGoodsInOut h JOIN StoreGoodsInOutDetail l ON l.InOutRecnum = h.InOutRecnum"
                          " WHERE h.InOutNo = :no ORDER BY l.MXRecNum"),
           {{QStringLiteral(":no"), conversion->number}});
    ASSERT_EQ(d.recordCount(), 2);
    EXPECT_EQ(d.asInteger(QStringLiteral("InOutFlags")), 6);
    // 4 at 2.5: the outgoing line does not reduce the document's value, although its quantity is
    // negative.
    EXPECT_EQ(d.asCurrency(QStringLiteral("DJMoneys")), money("10"));
    EXPECT_EQ(d.asString(QStringLiteral("SellMan")), QStringLiteral("0102"));
    EXPECT_EQ(d.asDateTime(QStringLiteral("InOutDate")), QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    EXPECT_EQ(d.value(0, QStringLiteral("GoodsState")).toString(), u("半成品"));
    EXPECT_EQ(Currency::fromVariant(d.value(0, QStringLiteral("Amount"))), money("-4"));
    EXPECT_EQ(Currency::fromVariant(d.value(1, QStringLiteral("Amount"))), money("4"));
    EXPECT_EQ(madeLogged(r, u("入库 单号：") + no + u("-1 成品数量：3")), 1);
    EXPECT_EQ(madeLogged(r, u("半成品转成品入库 单号：") + no + u("-3 数量：4")), 1);

    // finished goods beyond the order are asked about, not refused; no quantity, none
    // above zero and no storekeeper are refused
    EXPECT_TRUE(checkIntake(env(), intakeOf(r, IntakeKind::Finished, "3.0001"))->beyondOrdered);
    // 7 of the ordered 10 are finished, so 3 more just fill the order, while 3.0001 go beyond it.
    EXPECT_FALSE(checkIntake(env(), intakeOf(r, IntakeKind::Finished, "3"))->beyondOrdered);
    EXPECT_EQ(checkIntake(env(), intakeOf(r, IntakeKind::Finished, "")).message(), u("请输入入库数量！"));
    EXPECT_EQ(checkIntake(env(), intakeOf(r, IntakeKind::SemiFinished, "-2")).message(), u("入库数量必须大于零！"));
    // the figures as typed, or refused by their boxes: never another figure, and a price that
    // is no amount is no price of 0
    const struct {
        IntakeKind kind;
        const char *quantity, *price, *refusal, *focus;
    } typed[] = {
        {IntakeKind::Finished, "1e1", "2.5", "请输入入库数量！", "Number"},
        {IntakeKind::Conversion, "１", "2.5", "请输入入库数量！", "Number"},
        {IntakeKind::Finished, "20000000000", "2.5", "入库数量输入错误！", "Number"},
        {IntakeKind::Finished, "1", "abc", "生产单价输入错误！", "MadePrice"},
        {IntakeKind::Finished, "1", "2.5e0", "生产单价输入错误！", "MadePrice"},
        {IntakeKind::Finished, "1", "-2.5", "生产单价不能为负数！", "MadePrice"},
        {IntakeKind::Finished, "1000", "9999999999", "商品金额超出范围（金额的绝对值须小于1,000,000,000,000）！", "MadePrice"},
    };
    for (const auto& t : typed) {
        const auto c = checkIntake(env(), intakeOf(r, t.kind, t.quantity, t.price));
        EXPECT_EQ(c.message(), u(t.refusal)) << t.quantity << " " << t.price;
        // The focus text names the box the form should go to, so a quantity fault and a price
        // fault must not be mixed up.
        EXPECT_EQ(c.focus(), QLatin1String(t.focus)) << t.quantity << " " << t.price;
    }
    // an empty price box is a price of 0; a semi-finished intake ignores the box
    EXPECT_EQ(checkIntake(env(), intakeOf(r, IntakeKind::Finished, "1", ""))->money, Currency());
    EXPECT_TRUE(checkIntake(env(), intakeOf(r, IntakeKind::SemiFinished, "1", "abc")).ok());
    // Starts from an intake that is complete apart from this, so the missing storekeeper is the
    // only ground for the refusal.
    IntakeInput nobody = intakeOf(r, IntakeKind::Finished, "1");
    nobody.storekeeper.clear();
    EXPECT_EQ(checkIntake(env(), nobody).message(), u("请选择责任人！"));
    EXPECT_EQ(differences(), 0);
}

// The connection breaks right after the answer to a step's COMMIT: an intake, a
// semi-finished intake, a conversion and an order's save are told done, stored once with
// their log lines (nothing runs after the commit to fail), and the saved order saved again
// is still one order.
TEST_F(FloorStepsTest, AStepWhoseConnectionBreaksAfterItsCommitIsToldDoneAndStoredOnce)
{
    const int r = approvedMade("10");
    const QString no = numberOf(r);
    // The relay stands between the program and the test database and can cut the connection at a
    // chosen moment.
    testsupport::Relay relay(testsupport::TestDatabase::instance().settings().port);
    // Same database and login as db(); only host and port are changed, so that the traffic passes
    // through the relay.
    ConnectionSettings s = testsupport::TestDatabase::instance().settings();
    s.host = QStringLiteral("127.0.0.1");
    s.port = relay.port();
    const auto orderLog = [&](int order) {
        return count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r AND SFlag = 0"), {{QStringLiteral(":r"), order}});
    };
    // Finished and semi-finished counters in one text, with the four decimals the database
    // returns, as in 3.0000/2.0000.
    const auto counters = [&] { return made(r, "SuccNumber").toString() + QLatin1Char('/') + made(r, "BanCengNumber").toString(); };
    // Filled by the last case's run and read by its storedOnce, because a StepResult does not
    // carry the order's number.
    int saved = 0;   // the order the save made
    // run performs the step over the connection that breaks; storedOnce then looks at the result
    // over the fixture's own connection.
    struct Case {
        const char* step;
        std::function<StepResult(const Workstation&)> run;
        std::function<void()> storedOnce;
    };
    // The cases share the order r, so the expected counters add up: 3/0 after the first, 3/2 after
    // the second and 5/0 once the 2 are converted.
    const Case cases[] = {
        {"生产入库", [&](const Workstation& ws) { return takeIntake(ws, intakeOf(r, IntakeKind::Finished, "3")).refusal(); },
         [&] {
             EXPECT_EQ(counters(), QStringLiteral("3.0000/0.0000"));
             EXPECT_EQ(madeLogged(r, u("入库 单号：") + no + u("-1 成品数量：3")), 1);
         }},
        {"半成品入库", [&](const Workstation& ws) { return takeIntake(ws, intakeOf(r, IntakeKind::SemiFinished, "2")).refusal(); },
         [&] {
             EXPECT_EQ(counters(), QStringLiteral("3.0000/2.0000"));
             EXPECT_EQ(madeLogged(r, u("入库 单号：") + no + u("-2 半成品数量：2")), 1);
         }},
        {"半成品转成品", [&](const Workstation& ws) { return takeIntake(ws, intakeOf(r, IntakeKind::Conversion, "2")).refusal(); },
         [&] {
             EXPECT_EQ(counters(), QStringLiteral("5.0000/0.0000"));
             EXPECT_EQ(madeLogged(r, u("半成品转成品入库 单号：") + no + u("-3 数量：2")), 1);
         }},
        {"生产单",
         [&](const Workstation& ws) {
             // The document gets the relayed connection too, otherwise its commit would not pass
             // the relay and nothing would be cut.
             auto d = newMade("10", ws.db);
             const StepResult done = d->save();
             saved = d->header().ScRecNum;
             return done;
         },
         [&] {
             // An ASSERT leaves only this lambda, so the loop goes on with its count of cuts.
             ASSERT_GT(saved, 0);
             EXPECT_EQ(orderLog(saved), 1);
             // saved again, by the clerk who was told it was done: still the one order
             auto again = loadedMade(saved);
             expectDone(again->save());
             // The order r is left out, so the one that remains is the order this case made; a
             // second row would mean the repeated save had created a copy.
             EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeInfoMaster WHERE InOutType = 0 AND ScRecNum <> :r"),
                             {{QStringLiteral(":r"), r}}),
                       1);
             EXPECT_EQ(orderLog(saved), 2);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A new connection for each case, since the previous one was cut.
        Connection relayed(QStringLiteral("relayed"));
        QString error;
        ASSERT_TRUE(relayed.open(s, &error)) << error.toStdString();
        // the program's own connection, as a workstation's steps use it
        Connection::setMain(&relayed);
        Workstation ws = env(&relayed);
        // The log is written over the relayed connection as well, so a log line sent after the
        // commit would run into the break and be noticed.
        ws.log = [c = &relayed](const QString& menu, const QString& remark) { write_step_log(*c, QStringLiteral("0101"), menu, remark); };
        // Armed only after the connection is open and set up, so the cut falls on the commit of
        // the step itself.
        relay.cutAt(testsupport::Relay::Cut::AfterCommitAnswer);
        try {
            // An exception here would mean that a step already stored was reported as failed. It
            // is caught so that the main connection is still restored below.
            expectDone(c.run(ws));
        } catch (const DbError& e) {
            ADD_FAILURE() << "told failed after its commit: " << e.message().toStdString();
        }
        // Set back before storedOnce reads the result and before relayed is destroyed at the end
        // of this pass.
        Connection::setMain(&db());
        // Proves that the connection was really cut in this case; without a cut the other checks
        // would pass too and show nothing.
        EXPECT_EQ(relay.cuts(), ++n);
        c.storedOnce();
    }
    EXPECT_EQ(differences(), 0);
}

// The semi-finished goods an order took in may leave the warehouse on another document
// before they are converted: the conversion then meets the stock test of every stock-out's
// approval, and leaves no negative stock unless parameter 30 lets it be approved.
TEST_F(FloorStepsTest, AConversionOfSemiFinishedGoodsShippedMeanwhileMeetsTheNegativeStockRule)
{
    const int r = approvedMade("40");
    // Leaves the order's counter and the stock both at 30 semi-finished; the document below lowers
    // only the stock.
    ASSERT_TRUE(takeIntake(env(), intakeOf(r, IntakeKind::SemiFinished, "30")).ok());
    ASSERT_EQ(stockOf(Store, product, u("半成品")), money("30"));
    {
        // another document ships 20 of them, approved as it is written
        Transaction t(db());
        // The header carries no order, so the shipment changes the stock but leaves the order's
        // counter of semi-finished goods at 30.
        FloorDocHeader h;
        h.StoreID = Store;
        h.SellMan = QStringLiteral("0102");
        // The document is written inside the caller's transaction and becomes visible to others
        // only with the commit below.
        const Result<int> shipped = writeFloorStockDocument(MaterialIssueKind::instance(), env(), h,
                                                            {{product, u("半成品"), money("20"), Currency()}});
        ASSERT_TRUE(shipped.ok()) << shipped.message().toStdString();
        t.commit();
    }
    ASSERT_EQ(stockOf(Store, product, u("半成品")), money("10"));
    // The refusal names the goods by code and name, so that part of the expected message is taken
    // from the database.
    const QString goods = scalar(QStringLiteral("SELECT SelfCode || '/' || GoodsName FROM GoodsInfoList WHERE GoodsCode = :g"),
                                 {{QStringLiteral(":g"), product}})
                              .toString();

    params[int(SysParam::NegativeStockAllowed)] = 0;
    // The order's own counter would allow 30, but only 10 are left in the warehouse, so it is the
    // stock rule that refuses.
    EXPECT_EQ(takeIntake(env(), intakeOf(r, IntakeKind::Conversion, "30")).message(),
              u("商品编号/名称:") + goods + u("是负库不允许审核！"));
    // The smallest quantity above the stock of 10 that four decimals can express.
    EXPECT_EQ(takeIntake(env(), intakeOf(r, IntakeKind::Conversion, "10.0001")).message(),
              u("商品编号/名称:") + goods + u("是负库不允许审核！"));
    // nothing of the refused conversions stays: no document, the counters and stock as they were
    EXPECT_EQ(documents(r, 20), 1);
    // Still 30, so a refused conversion can be entered again later in a smaller quantity.
    EXPECT_EQ(Currency::fromVariant(made(r, "BanCengNumber")), money("30"));
    EXPECT_EQ(Currency::fromVariant(made(r, "SuccNumber")), Currency());
    EXPECT_EQ(stockOf(Store, product, u("半成品")), money("10"));
    EXPECT_EQ(stockOf(Store, product, u("成品")), Currency());

    // what the stock covers converts
    ASSERT_TRUE(takeIntake(env(), intakeOf(r, IntakeKind::Conversion, "10")).ok());
    EXPECT_EQ(stockOf(Store, product, u("半成品")), Currency());
    EXPECT_EQ(stockOf(Store, product, u("成品")), money("10"));

    // where negative stock may be approved, the rest of the order's semi-finished goods converts
    params[int(SysParam::NegativeStockAllowed)] = 1;
    // The order has 20 semi-finished goods left on its counter but none in stock, so the
    // conversion ends at -20.
    ASSERT_TRUE(takeIntake(env(), intakeOf(r, IntakeKind::Conversion, "20")).ok());
    EXPECT_EQ(stockOf(Store, product, u("半成品")), money("-20"));
    EXPECT_EQ(Currency::fromVariant(made(r, "BanCengNumber")), Currency());
    EXPECT_EQ(differences(), 0);
}

// The two intakes are of different kinds but draw on the same row of sub-numbers, so a number read
// without a lock would be given out twice.
TEST_F(FloorStepsTest, TwoIntakesAtOnceGetDifferentNumbers)
{
    const int r = approvedMade("10");
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    // Kept outside the lambdas because the race only hands back a StepResult, which has no place
    // for the number.
    QString na, nb;
    testsupport::TwoWorkstations race;
    const auto [first, second] = race.run(race.heldOpen(*a, [&] {
                                              auto d = takeIntake(env(a.get()), intakeOf(r, IntakeKind::Finished, "2"));
                                              // The number is read only when the intake succeeded;
                                              // after a refusal it stays empty and the comparison
                                              // below fails.
                                              if (d) na = d->number;
                                              return d ? StepResult::done() : d.refusal();
                                          }),
                                          [&] {
                                              auto d = takeIntake(env(b.get()), intakeOf(r, IntakeKind::SemiFinished, "3"));
                                              if (d) nb = d->number;
                                              return d ? StepResult::done() : d.refusal();
                                          });
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_TRUE(second.done()) << second.answer.toStdString() << second.error.toStdString();
    // The second intake had to wait, so it took its number only after the first one had taken -1.
    EXPECT_TRUE(race.secondWaited());
    EXPECT_EQ(na, numberOf(r) + QStringLiteral("-1"));
    EXPECT_EQ(nb, numberOf(r) + QStringLiteral("-2"));
    // Both counters live on the order's row; if either intake had written back an old copy of it,
    // one of these would be 0.
    EXPECT_EQ(Currency::fromVariant(made(r, "SuccNumber")), money("2"));
    EXPECT_EQ(Currency::fromVariant(made(r, "BanCengNumber")), money("3"));
}

TEST_F(FloorStepsTest, AnOrderIsCompletedOnceAndItsCostOnlyWithAnAccountant)
{
    const int r = approvedMade();
    CompletionInput in;
    in.ScRecNum = r;
    in.endDate = QDateTime(QDate(2024, 6, 1), QTime(17, 0));
    in.damaged = QStringLiteral("1.5");
    // Given on purpose without an accountant, to show that the cost is then left out while the
    // completion itself goes through.
    in.CLCB = QStringLiteral("100");   // no accountant: the cost stays as it was
    // The worker is asked for first; the missing accountant is no ground for a refusal.
    EXPECT_EQ(completeOrder(env(), in).message(), u("请选择完工人员！"));
    in.worker = QStringLiteral("0101");
    expectDone(completeOrder(env(), in));
    EXPECT_EQ(made(r, "SuccEndDate").toDateTime(), in.endDate);
    EXPECT_EQ(made(r, "SuccEndMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(Currency::fromVariant(made(r, "SHLV")), money("1.5"));
    EXPECT_EQ(made(r, "SuccEndNote").toString(), QString());
    // toString gives an empty text for null too, so this line is what shows that an empty note is
    // stored as an empty text.
    EXPECT_FALSE(made(r, "SuccEndNote").isNull());
    EXPECT_TRUE(made(r, "CLCB").isNull());
    EXPECT_EQ(madeLogged(r, u("完工处理")), 1);
    // Once completed, the order no longer accepts material steps.
    EXPECT_EQ(orderReadyFor(db(), r, HubStep::Material).message(), madetext::NotApproved);

    // a second completion, say from a form opened before the first, changes nothing
    in.worker = QStringLiteral("0102");
    // Worker and accountant are both given this time, so the earlier completion is the only ground
    // left for the refusal.
    in.accountant = QStringLiteral("0101");
    EXPECT_EQ(completeOrder(env(), in).message(), madetext::NotApprovedOrCompleted);
    EXPECT_EQ(made(r, "SuccEndMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(madeLogged(r, u("完工处理")), 1);

    const int other = approvedMade();
    // Reuses the same input, now with an accountant, so the 100 in CLCB that was ignored for the
    // first order is stored for this one.
    in.ScRecNum = other;
    in.CBMoneys = QStringLiteral("10");
    in.YSCB = QString();   // an empty box: left as it was
    expectDone(completeOrder(env(), in));
    EXPECT_EQ(Currency::fromVariant(made(other, "CBMoneys")), money("10"));
    EXPECT_EQ(Currency::fromVariant(made(other, "CLCB")), money("100"));
    EXPECT_TRUE(made(other, "YSCB").isNull());
    EXPECT_EQ(made(other, "CBHSMan").toString(), QStringLiteral("0101"));
    // 1.5 and 2 are added; the empty boxes and the x count as nothing and do not spoil the sum.
    EXPECT_EQ(proposedCostTotal({QStringLiteral("1.5"), QString(), QStringLiteral("2"), QStringLiteral("x"), QString(), QString()}), money("3.5"));
    // only what the save takes: an exponent, two points, a decimal comma or a sign count nothing
    EXPECT_EQ(proposedCostTotal({QStringLiteral("1e5"), QStringLiteral("1.2.3"), QStringLiteral("12,5"), QStringLiteral("-5"),
                                 QStringLiteral("2"), QString()}),
              money("2"));
    // six parts of the most digits a box shows, and more than any amount has: still a sum
    EXPECT_EQ(proposedCostTotal(QStringList(6, QStringLiteral("999999999999"))), money("5999999999994"));
    EXPECT_EQ(proposedCostTotal(QStringList(6, QStringLiteral("900000000000000000"))), Currency());
}

// A box whose text is no amount, a negative amount or one beyond the bound refuses the
// completion by its name and focuses it: the completion never reports done with the box
// dropped, and stores none of it.
TEST_F(FloorStepsTest, ACompletionRefusesACostBoxItCannotKeepByItsName)
{
    const int r = approvedMade();
    struct Case {
        // A pointer to the member, so that a row can say which of the texts it spoils.
        QString CompletionInput::*box;
        const char* text;
        const char* refusal;
        const char* focus;
    };
    const Case cases[] = {
        {&CompletionInput::CLCB, "1.2.3", "材料成本输入错误！", "CLCB"},
        {&CompletionInput::GSCB, "12345678901234567", "人工成本超出范围（金额的绝对值须小于1,000,000,000,000）！", "GSCB"},
        {&CompletionInput::YSCB, "900000000000000", "运输成本超出范围（金额的绝对值须小于1,000,000,000,000）！", "YSCB"},
        {&CompletionInput::OTCB, "-5", "损耗成本不能为负数！", "OTCB"},
        {&CompletionInput::OTCB2, "1e3", "其他成本输入错误！", "OTCB2"},
        {&CompletionInput::OTCB3, "12,5", "其他成本2输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）", "OTCB3"},
        {&CompletionInput::CBMoneys, "1000000000000", "总成本额超出范围（金额的绝对值须小于1,000,000,000,000）！", "CBMoneys"},
        {&CompletionInput::damaged, "-1", "损坏数量不能为负数！", "Number"},
        {&CompletionInput::damaged, "x", "损坏数量输入错误！", "Number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CompletionInput in;
        in.ScRecNum = r;
        in.endDate = QDateTime(QDate(2024, 6, 1), QTime(17, 0));
        in.worker = QStringLiteral("0101");
        in.accountant = QStringLiteral("0102");
        // A valid cost beside the bad box. In the rows that spoil another box it must not be
        // stored either, which shows that nothing is saved in part.
        in.CLCB = QStringLiteral("100");
        // Has to follow the line above, because the first row spoils CLCB itself and must replace
        // the 100.
        in.*c.box = QString::fromUtf8(c.text);
        const StepResult res = completeOrder(env(), in);
        EXPECT_EQ(res.message(), u(c.refusal));
        // The focus names the box on the form, which for the damaged quantity is Number and not
        // the member's name.
        EXPECT_EQ(res.focus(), QLatin1String(c.focus));
        // The order has to stay open, so that the completion can be repeated once the box is
        // corrected.
        EXPECT_TRUE(made(r, "SuccEndDate").isNull());
        EXPECT_TRUE(made(r, "CLCB").isNull());
        EXPECT_EQ(madeLogged(r, u("完工处理")), 0);
    }
    // the most a box holds is stored as it stands
    CompletionInput in;
    in.ScRecNum = r;
    in.endDate = QDateTime(QDate(2024, 6, 1), QTime(17, 0));
    in.worker = QStringLiteral("0101");
    in.accountant = QStringLiteral("0102");
    // Commas between groups of three digits are accepted, and the figure lies just under the bound
    // of 1,000,000,000,000.
    in.CBMoneys = QStringLiteral("999,999,999,999.99");
    expectDone(completeOrder(env(), in));
    EXPECT_EQ(Currency::fromVariant(made(r, "CBMoneys")), money("999999999999.99"));
}

} // namespace

// Takes one right away at a time and shows that the step belonging to it is refused with its own
// sentence and changes nothing.
TEST_F(FloorStepsTest, EachFloorStepRefusesAnOperatorWithoutItsRight)
{
    const int r = approvedMade();
    CompletionInput done;
    done.ScRecNum = r;
    done.worker = QStringLiteral("0101");
    done.endDate = QDateTime(QDate(2024, 6, 1), QTime(17, 0));
    // Packs the row counts and the order's fields into one text for comparison. In SQL, joining a
    // null makes the whole text null, hence the coalesce around SuccNumber.
    const auto state = [&] {
        return scalar(QStringLiteral("SELECT (SELECT count(*) FROM MadeChangeStuff) || '|' || (SELECT count(*) FROM StoreGoodsInOut)"
                                     " || '|' || coalesce(SuccNumber, 0) || '|' || (SuccEndDate IS NULL) FROM MadeInfoMaster WHERE ScRecNum = :r"),
                      {{QStringLiteral(":r"), r}})
            .toString();
    };
    struct Case {
        const char* step;
        Right right;
        const char* sentence;
        std::function<StepResult(const Workstation&)> run;
    };
    const Case cases[] = {
        {"生产备料", Right::MaterialPreparation, "你没有生产备料的权限！",
         [&](const Workstation& ws) { return moveMaterials(ws, MaterialStage::Prepare, shownOrder(r), {moveOf(r, shale, "1")}); }},
        {"成品入库", Right::FinishedIntake, "你没有生产成品入库的权限！",
         [&](const Workstation& ws) { return takeIntake(ws, intakeOf(r, IntakeKind::Finished, "1")).refusal(); }},
        {"半成品入库", Right::SemiFinishedIntake, "你没有生产半成品入库的权限！",
         [&](const Workstation& ws) { return takeIntake(ws, intakeOf(r, IntakeKind::SemiFinished, "1")).refusal(); }},
        {"完工及成本", Right::CompletionCost, "你没有完工及成本的权限！", [&](const Workstation& ws) { return completeOrder(ws, done); }},
    };
    for (const Case& c : cases) {
        const QString before = state();
        Workstation ws = env();
        // Grants every right except the one of the case, so a step that asked for a different
        // right would go through and fail the check.
        ws.hasRight = [right = c.right](int id) { return id != int(right); };
        EXPECT_EQ(c.run(ws).message(), u(c.sentence)) << c.step;
        // The message alone would not show whether something had been written before the right was
        // checked.
        EXPECT_EQ(state(), before) << c.step;
    }
}

// A privileged edit changes the order under a card that is open: the card's steps would
// write the old price, department or customer texts beside the documents the edit changed,
// so each is refused and writes nothing until the order is read again.
TEST_F(FloorStepsTest, AStepTypedOnACardReadBeforeAPrivilegedEditWaitsForTheOrderReadAgain)
{
    const int r = approvedMade();
    // Gives the later conversion semi-finished goods to work on; without them it would be refused
    // for quantity and not for the old card.
    ASSERT_TRUE(takeIntake(env(), intakeOf(r, IntakeKind::SemiFinished, "5")).ok());
    const auto state = [&] {
        return scalar(QStringLiteral("SELECT (SELECT count(*) FROM MadeChangeStuff) || '|' || (SELECT count(*) FROM StoreGoodsInOut)"
                                     " || '|' || SuccNumber || '|' || BanCengNumber FROM MadeInfoMaster WHERE ScRecNum = :r"),
                      {{QStringLiteral(":r"), r}})
            .toString();
    };
    struct Case {
        const char* step;
        // Takes the card as an argument so that the same step can run once with the old card and
        // once with a new one.
        std::function<StepResult(const OrderCard&)> run;
    };
    const Case cases[] = {
        {"生产备料",
         [&](const OrderCard& card) {
             MaterialOrderShown shown = shownOrder(r);
             // shownOrder reads the current version, so the one from the card has to be put back
             // to play the form left open.
             shown.version = card.version;
             return moveMaterials(env(), MaterialStage::Prepare, shown, {moveOf(r, shale, "1")});
         }},
        {"成品入库",
         [&](const OrderCard& card) {
             IntakeInput in = intakeOf(r, IntakeKind::Finished, "1");
             in.version = card.version;
             return takeIntake(env(), in).refusal();
         }},
        {"半成品入库",
         [&](const OrderCard& card) {
             IntakeInput in = intakeOf(r, IntakeKind::SemiFinished, "1");
             in.version = card.version;
             return takeIntake(env(), in).refusal();
         }},
        {"半成品转成品",
         [&](const OrderCard& card) {
             IntakeInput in = intakeOf(r, IntakeKind::Conversion, "1");
             in.version = card.version;
             return takeIntake(env(), in).refusal();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Must be read before the edit below; that is what makes this card outdated.
        const OrderCard card = *readOrderCard(db(), r);
        PrivilegedEditInput edit;
        edit.sellMan = made(r, "SellMan").toString();
        edit.quantity = QStringLiteral("10");
        edit.price = QStringLiteral("2.5");
        // The customer text differs in each pass, so the edit always has something new to write.
        edit.userName = u(c.step);
        // xmin is PostgreSQL's own column with the transaction that wrote the row. It changes with
        // an update and so serves as the version on which the edit is based.
        edit.version = made(r, "xmin::text").toString();
        expectDone(savePrivilegedEdit(env(), r, edit));
        // Taken after the edit, so that only what the refused step might write can make a
        // difference.
        const QString before = state();
        EXPECT_EQ(c.run(card).message(), madetext::CardChanged);
        EXPECT_EQ(state(), before);
        // The same step goes through with a card read again, so the refusal came from the old
        // version and not from the input.
        expectDone(c.run(*readOrderCard(db(), r)));
    }
}
