// The production plan on the order engine: saved (waiting for approval at once), printed,
// rejected with a reason and line notes, saved again and approved, with the rows each step
// writes; the checks before a save; a re-save on one workstation against an approval on
// another; the booking of ordered quantities; and the plan lists and query.
#include "PlanFixture.h"

#include "OrderQuery.h"
#include "plans/PlanBooking.h"
#include "TwoWorkstations.h"

using namespace production;

namespace {

// Runs the plan's steps on the order document without any form and checks the rows, flags, log
// entries and answers each one leaves. A step works on a document loaded earlier, so several tests
// keep an old copy on purpose and expect the answer to follow the current row. Steps that succeed
// go through expectDone, while refusals are compared by their message. Where a state is hard to
// reach by steps, the rows are set by plain SQL, after the steps that would overwrite them.
class ProductionPlanStepsTest : public PlanTest {
protected:
    // Read before and after a second save: an unchanged counter shows that no new number was
    // drawn, which comparing the plan's number alone would not prove.
    int numberingCounter()
    {
        return scalar(QStringLiteral("SELECT CurrNo FROM SetXuhaoNo WHERE XuNo = :k"), {{QStringLiteral(":k"), 4}}).toInt();
    }
    // Returned in ascending order, so first() is the smallest key and last() the largest. Equal
    // lists mean the lines were left alone, higher keys that they were written anew.
    QList<int> lineKeys(int recnum)
    {
        DataSet ds(db());
        ds.open(QStringLiteral("SELECT MXRecNum FROM OrderInOutDetail WHERE OrderRecnum = :r ORDER BY MXRecNum"),
                {{QStringLiteral(":r"), recnum}});
        QList<int> keys;
        for (int r = 0; r < ds.recordCount(); ++r) keys << ds.value(r, QStringLiteral("MXRecNum")).toInt();
        return keys;
    }
};

// Follows one plan through its whole life, so each part relies on the row the part before it left;
// a new step in the middle changes the flags, print counts and log counts expected further down.
TEST_F(ProductionPlanStepsTest, SavedPrintedRejectedSavedAgainAndApproved)
{
    auto d = newPlan("1234.5678");
    d->header().UserAddress = u("城东开发区");
    d->header().DaohuoDate = QDateTime(QDate(2024, 6, 30), QTime(0, 0));
    orderLine(*d, QStringLiteral("FL01"), "20", "3.5");
    orderLine(*d, QStringLiteral("FL02"), "1.25", "12");
    expectDone(d->save());
    const int r = d->header().OrderRecnum;
    const QString no = numberOf(r);
    ASSERT_FALSE(no.isEmpty());
    EXPECT_FALSE(no.contains(QLatin1Char('-')));
    // a saved plan counts as printed: it waits for approval at once, its state text by the dates
    EXPECT_EQ(flags(r), 2);
    EXPECT_EQ(order(r, "InOutType").toInt(), 2);
    EXPECT_EQ(order(r, "PlanGoodscode").toInt(), product);
    EXPECT_EQ(Currency::fromVariant(order(r, "PlanNumber")), money("1234.5678"));
    EXPECT_EQ(Currency::fromVariant(order(r, "DJMoneys")), money("85"));   // 20 × 3.5 + 1.25 × 12
    EXPECT_EQ(Currency::fromVariant(order(r, "SuccNumber")), Currency());
    EXPECT_EQ(order(r, "UserAddress").toString(), u("城东开发区"));
    EXPECT_EQ(order(r, "ZDMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(d->stateText(), ordertext::StateOpen);
    EXPECT_EQ(planLogged(u("生产计划单号：") + no), 1);
    // Found by its number right after the save and before any print.
    EXPECT_EQ(orders::OrderDocument::findForApproval(orderKind(), no, env()).valueOr(0), r);

    expectDone(d->print());
    expectDone(d->print());   // an unapproved plan may be printed again
    EXPECT_EQ(flags(r), 2);
    EXPECT_EQ(order(r, "PrintNum").toInt(), 2);
    EXPECT_EQ(order(r, "PrintMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(d->stateText(), ordertext::StatePrinted);
    EXPECT_EQ(planLogged(u("打印生产计划单号：") + no), 2);

    // the approver rejects it with a reason and a note on a line
    auto check = loadedPlan(r);
    // A reason of blanks counts as none and is refused. The real one below is stored without its
    // surrounding spaces.
    EXPECT_EQ(check->reject(QStringLiteral("  ")).message(), ordertext::NoReason);
    // Changes only the approver's copy; the note reaches the table with the rejection that
    // follows.
    check->lines().setValue(1, QStringLiteral("Notes"), u("换低硫煤"));
    expectDone(check->reject(u(" 煤耗偏高 ")));
    EXPECT_EQ(flags(r), 2 | 128);
    EXPECT_EQ(order(r, "ReslutMan").toString(), QStringLiteral("0101"));
    EXPECT_FALSE(order(r, "ReslutDate").isNull());
    EXPECT_EQ(order(r, "ReslutNote").toString(), u("煤耗偏高"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOutDetail WHERE OrderRecnum = :r AND Notes = :n"),
                    {{QStringLiteral(":r"), r}, {QStringLiteral(":n"), u("换低硫煤")}}),
              1);
    EXPECT_EQ(planLogged(u("拒审生产计划单号：") + no), 1);

    // still waiting in the lists, but approved only once saved again
    EXPECT_EQ(orders::OrderDocument::findForApproval(orderKind(), no, env()).valueOr(0), r);
    // The lists still offer the plan, so the refusal has to come from the approval itself. It
    // leaves the flags at 130.
    EXPECT_EQ(check->approve().message(), plantext::RejectedNoApprove);
    EXPECT_EQ(flags(r), 2 | 128);

    // Both values have to be taken before the second save, which replaces the lines and could draw
    // a number.
    const QList<int> keysBefore = lineKeys(r);
    const int counter = numberingCounter();
    auto again = loadedPlan(r);
    EXPECT_TRUE(again->rejected());
    again->header().DaohuoDate = QDateTime(QDate(2024, 7, 15), QTime(0, 0));
    expectDone(again->save());
    // The save lifts the rejection, from 130 to 2, and clears who rejected and when. Only the
    // reason stays, so a filled ReslutNote does not mean that the plan is rejected now.
    EXPECT_EQ(flags(r), 2);
    EXPECT_TRUE(order(r, "ReslutMan").isNull());
    EXPECT_TRUE(order(r, "ReslutDate").isNull());
    EXPECT_EQ(order(r, "ReslutNote").toString(), u("煤耗偏高"));   // kept as history
    EXPECT_EQ(order(r, "DaohuoDate").toDateTime().date(), QDate(2024, 7, 15));
    EXPECT_EQ(numberOf(r), no);                                   // numbered once
    EXPECT_EQ(numberingCounter(), counter);
    const QList<int> keysAfter = lineKeys(r);
    ASSERT_EQ(keysAfter.size(), 2);
    // The smallest new key lies above the largest old one, so no line was kept. A line's MXRecNum
    // therefore does not survive a save and must not be held as a lasting reference.
    EXPECT_GT(keysAfter.first(), keysBefore.last());              // the lines written anew

    auto approver = loadedPlan(r);
    expectDone(approver->approve());
    EXPECT_EQ(flags(r), 6);
    EXPECT_EQ(order(r, "CheckMan").toString(), QStringLiteral("0101"));
    EXPECT_FALSE(order(r, "CheckDate").isNull());
    EXPECT_EQ(planLogged(u("审核生产计划单号：") + no), 1);
    EXPECT_EQ(lineKeys(r), keysAfter);   // an approval leaves the lines alone

    // approved: no change, no print, no second approval, no delete; the lists leave it
    EXPECT_EQ(again->save().message(), ordertext::ApprovedNoChange);
    EXPECT_EQ(again->print().message(), ordertext::ApprovedOnlyPrivileged);
    EXPECT_EQ(approver->approve().message(), ordertext::ApprovedNoMore);
    EXPECT_EQ(again->remove().message(), ordertext::ApprovedNoDelete);
    EXPECT_EQ(orders::OrderDocument::findForApproval(orderKind(), no, env()).message(), ordertext::NotWaiting);
    // The privileged print is the one step still open to an approved plan; it raises the count
    // from 2 to 3.
    expectDone(approver->privilegedPrint());
    EXPECT_EQ(order(r, "PrintNum").toInt(), 3);
}

// Every case starts from a fresh plan that could be saved and spoils it in one place, except the
// first, which lacks both warehouse and person and so proves that the warehouse is asked for
// first.
TEST_F(ProductionPlanStepsTest, TheChecksBeforeASaveComeInTheirOrderAndAPlanMayHaveNoLines)
{
    struct Case {
        const char* name;
        std::function<void(orders::OrderDocument&)> spoil;
        QString answer;
        // Name of the control that the answer points to, the same name the widget has on the plan
        // form.
        const char* focus;
    };
    // Missing comes in several shapes here: 0 for a key, blanks for a person and an invalid
    // QVariant for a quantity. Each has to be refused like an empty field.
    const Case cases[] = {
        {"no warehouse", [](orders::OrderDocument& d) { d.header().StoreID = 0; d.header().SellMan.clear(); }, ordertext::NoWarehouse,
         "CMBStore"},
        {"no person", [](orders::OrderDocument& d) { d.header().SellMan = QStringLiteral("  "); }, ordertext::NoPerson, "CMBSellMan"},
        {"no product", [](orders::OrderDocument& d) { d.header().setExtra(plancol::PlanGoodscode, 0); }, plantext::NoProduct,
         "PlanGoodsCode"},
        {"no quantity", [](orders::OrderDocument& d) { d.header().setExtra(plancol::PlanNumber, QVariant()); }, plantext::NoPlanNumber,
         "PlanNumber"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = newPlan();
        c.spoil(*d);
        const StepResult r = d->save();
        EXPECT_EQ(r.message(), c.answer);
        EXPECT_EQ(r.focus(), QLatin1String(c.focus));
    }
    // None of the refused saves may leave a header behind, not even one without lines.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOut")), 0);

    // Lines are not among the checks: the plan is saved with a total of 0, and its ClientID stays
    // NULL as a plan has no client.
    auto empty = newPlan();
    expectDone(empty->save());
    EXPECT_EQ(Currency::fromVariant(order(empty->header().OrderRecnum, "DJMoneys")), Currency());
    EXPECT_TRUE(order(empty->header().OrderRecnum, "ClientID").isNull());
}

// Both workstations load the plan before either acts, so B always saves from an outdated copy. Two
// things are checked: B waits for A's transaction, and B is then refused without having touched
// the lines.
TEST_F(ProductionPlanStepsTest, AReSaveNeverOverwritesWhatAnotherWorkstationDidMeanwhile)
{
    // B has the plan open for change while A approves it (holding the row), or prints it
    for (const bool approve : {true, false}) {
        SCOPED_TRACE(approve ? "approved meanwhile" : "printed meanwhile");
        const int r = savedPlan();
        // Taken before the race; a save by B would replace the lines and so change these keys even
        // if the amounts were equal.
        const QList<int> keys = lineKeys(r);
        auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
        auto planA = loadedPlan(r, a.get()), planB = loadedPlan(r, b.get());
        // Changes the amount from 20 to 99 in B's copy only, so that a save slipping through would
        // be seen in the table.
        planB->lines().setValue(0, QStringLiteral("Amount"), money("99").toVariant());
        testsupport::TwoWorkstations race;
        // A's step runs first and its transaction is held open while B saves on a second
        // connection. B can answer only once A has let go of the row.
        const auto [oa, ob] = race.run(race.heldOpen(*a, [&] { return approve ? planA->approve() : planA->print(); }),
                                       [&] { return planB->save(); });
        // An empty string stands for success. A database error gets a prefix, so a deadlock or
        // timeout cannot pass for one of the expected refusals.
        auto answer = [](const testsupport::Outcome& o) { return o.error.isEmpty() ? o.answer : QStringLiteral("error: ") + o.error; };
        EXPECT_EQ(answer(oa), QString());
        // After an approval B is told that the plan is approved. A print leaves the flags at 2, so
        // B has to notice it by something other than the flags and answers that the plan was
        // changed elsewhere.
        EXPECT_EQ(answer(ob), approve ? ordertext::ApprovedNoChange : ordertext::ChangedElsewhere);
        // Without this the test could pass by B simply running after A was finished, which would
        // say nothing about the lock.
        EXPECT_TRUE(race.secondWaited());
        EXPECT_EQ(flags(r), approve ? 6 : 2);
        EXPECT_EQ(lineKeys(r), keys);   // the lines as A left them
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Amount FROM OrderInOutDetail WHERE OrderRecnum = :r"),
                                               {{QStringLiteral(":r"), r}})),
                  money("20"));
    }
}

// The answer of bookPlanQuantity is the number of plans booked into, 1 or 0; finding none is not
// an error. The -1 in valueOr makes a failed call differ from both.
TEST_F(ProductionPlanStepsTest, OrdersBookTheirQuantityIntoThePlanExactly)
{
    const int r = savedPlan();
    expectDone(loadedPlan(r)->approve());
    const QString no = numberOf(r);
    {
        // The booking joins the transaction of its caller and lasts only if that is committed.
        Transaction t(db());
        EXPECT_EQ(bookPlanQuantity(Workstation{&db()}, no, product, money("12.3456")).valueOr(-1), 1);
        // The number is given with blanks around it and still finds the plan. The tiny amount
        // tests the fourth decimal: 12.3456 + 0.0001 = 12.3457.
        EXPECT_EQ(bookPlanQuantity(Workstation{&db()}, QStringLiteral(" ") + no + QStringLiteral(" "), product, money("0.0001")).valueOr(-1), 1);
        t.commit();
    }
    EXPECT_EQ(Currency::fromVariant(order(r, "SuccNumber")), money("12.3457"));   // never rounded to two decimals
    {
        Transaction t(db());   // an approval that fails books nothing
        // The booking itself reports success, but the block ends without a commit, so the 100 is
        // rolled back and the figure stays at 12.3457.
        EXPECT_EQ(bookPlanQuantity(Workstation{&db()}, no, product, money("100")).valueOr(-1), 1);
    }
    EXPECT_EQ(Currency::fromVariant(order(r, "SuccNumber")), money("12.3457"));
    // another product, another number, or another kind's order of that number: nothing booked
    EXPECT_EQ(bookPlanQuantity(Workstation{&db()}, no, shale, money("1")).valueOr(-1), 0);
    EXPECT_EQ(bookPlanQuantity(Workstation{&db()}, no + QStringLiteral("X"), product, money("1")).valueOr(-1), 0);
    // An order of type 0 with the same number and product. The next booking must count 1 plan and
    // not 2, so the type has to be part of the condition.
    sql(QStringLiteral("INSERT INTO OrderInOut (InOutType, InOutNo, StoreID, PlanGoodscode) VALUES (0, :no, 1, :g)"),
        {{QStringLiteral(":no"), no}, {QStringLiteral(":g"), product}});
    // Made outside a Transaction, so it stays: 12.3457 + 1 = 13.3457, the figure expected at the
    // end of the test.
    EXPECT_EQ(bookPlanQuantity(Workstation{&db()}, no, product, money("1")).valueOr(-1), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOut WHERE InOutType = 0 AND SuccNumber <> 0")), 0);
    // a plan saved again keeps what orders booked
    sql(QStringLiteral("UPDATE OrderInOut SET InOutFlags = 2 WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), r}});
    expectDone(loadedPlan(r)->save());
    EXPECT_EQ(Currency::fromVariant(order(r, "SuccNumber")), money("13.3457"));
}

// Five plans, of which only the first passes everything. Each of the others fails for one reason
// of its own: another maker, approved already, no product, or a product in a foreign folder. One
// that turns up in a list thus names the condition that broke.
TEST_F(ProductionPlanStepsTest, TheListsKeepToTheScopesAndTheProductsFolders)
{
    const int own = savedPlan();
    const int other = savedPlan();
    sql(QStringLiteral("UPDATE OrderInOut SET ZDMan = '0202' WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), other}});
    const int approved = savedPlan();
    expectDone(loadedPlan(approved)->approve());
    const int gone = savedPlan();
    const int elsewhere = savedPlan();
    // The path has nothing in common with the permitted folder, so products in it lie outside the
    // scope.
    const int otherFolder = scalar(QStringLiteral("INSERT INTO GoodsMulu (MuluName, Paths) VALUES ('瓦', ',999,') RETURNING MuluID")).toInt();
    const int tile = seed::goods(db(), {.code = QStringLiteral("CP02"), .name = u("琉璃瓦"), .folder = otherFolder});
    // One statement sets both cases: the plan :g loses its product, and the plan :e gets the tile
    // from the foreign folder.
    sql(QStringLiteral("UPDATE OrderInOut SET PlanGoodscode = CASE OrderRecnum WHEN :g THEN NULL ELSE :t END"
                       " WHERE OrderRecnum IN (:g, :e)"),
        {{QStringLiteral(":g"), gone}, {QStringLiteral(":e"), elsewhere}, {QStringLiteral(":t"), tile}});

    DataScopes scopes;
    scopes.goodsFolders = DataScope::goodsFolders({folder});
    scopes.ownRecordsOnly = true;
    scopes.operatorId = QStringLiteral("0101");
    // Sorts the keys, so the comparisons are about which plans are listed and not about the order
    // of the list.
    auto listed = [&](const ListQuery& q) {
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        QList<int> ids;
        for (int row = 0; row < ds.recordCount(); ++row) ids << ds.value(row, QStringLiteral("OrderRecnum")).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(listed(orders::OrderDocument::openOrders(orderKind(), scopes)), QList<int>{own});
    EXPECT_EQ(listed(orders::OrderDocument::waitingForApproval(orderKind(), scopes)), QList<int>{own});
    Workstation ws = env();
    ws.scopes = scopes;
    // A plan outside the scopes gets the same answer as an approved one, so a typed number does
    // not get round what the lists hide.
    for (const int r : {other, approved, gone, elsewhere})
        EXPECT_EQ(orders::OrderDocument::findForApproval(orderKind(), numberOf(r), ws).message(), ordertext::NotWaiting) << r;
    EXPECT_EQ(orders::OrderDocument::findForApproval(orderKind(), numberOf(own), ws).valueOr(0), own);
    scopes.ownRecordsOnly = false;
    // Without the limit to own records the plan of the other maker appears. The ones without a
    // product or in the foreign folder stay out, as the folder scope still holds.
    EXPECT_EQ(listed(orders::OrderDocument::openOrders(orderKind(), scopes)), (QList<int>{own, other}));
}

// The three plans differ in date, address, notes, product and rejection, so that each filter has a
// plan to find and, apart from the cases that match all, one to leave out.
TEST_F(ProductionPlanStepsTest, TheQueryListsOnePlanARowByItsFilters)
{
    // plan A: 2024-05-06, address 城东, a line noted; plan B: rejected, then saved again;
    // plan C: rejected and left so, a product of another model
    const int a = savedPlan();
    const int b = savedPlan();
    const int c = savedPlan();
    // The model KP1 is found by the lower-case part kp, and the name 多孔砖 keeps plan c out of a
    // search for 标准.
    const int brick2 = seed::goods(db(), {.code = QStringLiteral("CP03"), .name = u("多孔砖"), .folder = folder, .model = u("KP1")});
    // The time 16:30 matters: a range ending on 2024-05-06 that stopped at midnight would miss
    // this plan.
    sql(QStringLiteral("UPDATE OrderInOut SET InOutDate = '2024-05-06 16:30', UserAddress = '城东' WHERE OrderRecnum = :r"),
        {{QStringLiteral(":r"), a}});
    sql(QStringLiteral("UPDATE OrderInOutDetail SET Notes = '窑温偏低时加煤' WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), a}});
    // This address begins with plan a's whole address, so a search by part of the text would
    // wrongly return c as well.
    sql(QStringLiteral("UPDATE OrderInOut SET PlanGoodscode = :g, UserAddress = '城东开发区' WHERE OrderRecnum = :r"),
        {{QStringLiteral(":g"), brick2}, {QStringLiteral(":r"), c}});
    for (const int r : {b, c}) expectDone(loadedPlan(r)->reject(u("重做")));
    // The second save clears the rejection of b, so b must count as not rejected although it once
    // was.
    expectDone(loadedPlan(b)->save());
    // Set after the rejection, which writes a ReslutDate of its own.
    sql(QStringLiteral("UPDATE OrderInOut SET ReslutDate = '2024-05-08 09:00' WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), c}});

    struct Case {
        const char* name;
        std::function<void(orders::OrderFilter&)> set;
        QList<int> plans;
    };
    const QDate day(2024, 5, 6);
    const Case cases[] = {
        {"every plan", [](orders::OrderFilter&) {}, {a, b, c}},
        {"a model alone", [](orders::OrderFilter& f) { f.model = QStringLiteral("kp"); }, {c}},
        {"a name alone adds no model", [](orders::OrderFilter& f) { f.goodsName = u("标准"); }, {a, b}},
        {"the exact address", [](orders::OrderFilter& f) { f.userAddress = u(" 城东 "); }, {a}},
        {"a line's notes", [](orders::OrderFilter& f) { f.notes = u("加煤"); }, {a}},
        {"one whole day", [day](orders::OrderFilter& f) { f.range1 = {true, 0, day, day}; }, {a}},
        {"two ranges together",
         [day](orders::OrderFilter& f) {
             // Eleven years wide, so it takes in c with the date it was saved under; the second
             // range does the choosing.
             f.range1 = {true, 0, day.addYears(-1), day.addYears(10)};
             // Kind 4 goes by the rejection date. The range runs from 05-06 to 05-08, and c was
             // rejected on 05-08 at 09:00, so the last day has to count in full. Plans a and b
             // have no such date and drop out.
             f.range2 = {true, 4, day, day.addDays(2)};
         },
         {c}},
        {"未拒核: never rejected or saved again", [](orders::OrderFilter& f) { f.approval = 3; }, {a, b}},
        {"已拒核", [](orders::OrderFilter& f) { f.approval = 4; }, {c}},
        {"the maker", [](orders::OrderFilter& f) { f.person = QStringLiteral("0101"); f.personRole = 3; }, {a, b, c}},
        {"a plan number", [&](orders::OrderFilter& f) { f.inOutNo = numberOf(b); }, {b}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        orders::OrderFilter f;
        k.set(f);
        // The empty DataScopes limits nothing, so what is missing from the result was left out by
        // the filter under test.
        const ListQuery q = orders::orderListQuery(orderKind(), DataScopes(), f);
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        QList<int> ids;
        for (int row = 0; row < ds.recordCount(); ++row) ids << ds.value(row, QStringLiteral("OrderRecnum")).toInt();
        std::sort(ids.begin(), ids.end());
        // The keys were sorted, so the expected lists are written in the order in which the plans
        // were created.
        EXPECT_EQ(ids, k.plans);
    }

    DataSet lines(db());
    const ListQuery q = orders::orderLinesQuery(a);
    lines.open(q.sql(), q.params());
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.asString(QStringLiteral("SelfCode")), QStringLiteral("FL01"));
    // The amount of a line is worked out from the saved plan's 20 pieces of FL01 at 3.5, which
    // gives 70.
    EXPECT_EQ(Currency::fromVariant(lines.value(0, QStringLiteral("Moneys"))), money("70"));
}

} // namespace
