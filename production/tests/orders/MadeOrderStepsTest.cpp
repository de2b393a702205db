// The production order's steps with the rows each writes: saved from an approved plan,
// printed, saved again (unprinted), printed and approved, with the quantity and price booked
// exactly into plan and quotation once; two workstations approving at once; a booking that
// fails; the hub's rules and the state the order forms need; the process-step tab beside
// other orders' progress; the due list and the own-records filter; the names the lists show;
// tracking notes.
#include "MadeOrderFixture.h"

#include "db/DbError.h"
#include "orders/MadeOrderQuery.h"
#include "StockTexts.h"
#include "orders/TrackingNotes.h"
#include "TwoWorkstations.h"

using namespace production;

namespace {

class MadeOrderStepsTest : public MadeOrderTest {};

// One document object goes through save, print, save, print and approve, so each step also has to
// leave it fit for the next one. The checks read the stored columns by record number instead of
// the document's own header, which shows what each step really wrote.
TEST_F(MadeOrderStepsTest, SavedPrintedApprovedAndBookedIntoPlanAndQuotation)
{
    auto d = newMade();
    EXPECT_EQ(d->header().StoreID, Store);   // taken over from the plan
    ASSERT_EQ(d->lines().recordCount(), 2);  // the plan's line and ours
    expectDone(d->save());
    // The record number and the order number are read only after the save has succeeded; the later
    // lookups of columns, log entries and the quotation's note depend on them.
    const int r = d->header().ScRecNum;
    const QString no = d->header().InOutNo;
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(made(r, "InOutFlags").toInt(), 0);
    EXPECT_EQ(made(r, "InOutType").toInt(), 0);
    EXPECT_EQ(Currency::fromVariant(made(r, "MadeNumber")), money("12.3456"));
    // 12.3456 × 2.5 is exactly 30.864. An amount rounded to two decimals would be 30.86 and fail
    // here, so the third decimal is what this check is about.
    EXPECT_EQ(Currency::fromVariant(made(r, "DJMoneys")), money("30.864"));
    EXPECT_EQ(made(r, "OldInOutNo").toString(), planNo);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeInfo_Stuff WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}}), 2);
    EXPECT_EQ(madeLogged(r, u("建立生产单")), 1);
    EXPECT_EQ(logged(u("生产单号：") + no, u("生产单")), 1);

    // A refused step answers with a message instead of throwing. The order is only saved at this
    // point (InOutFlags 0), and approval needs it printed.
    EXPECT_EQ(d->approve().message(), madetext::PrintFirst);
    expectDone(d->print());
    expectDone(d->print());
    EXPECT_EQ(made(r, "PrintNum").toInt(), 2);
    EXPECT_EQ(madeLogged(r, u("打印生产单")), 2);
    // saved again: no longer printed, the print counter stays
    expectDone(d->save());
    // The count is 1 although this is the second save, because the first one was logged as 建立生产单.
    // Creating and updating write different log texts.
    EXPECT_EQ(madeLogged(r, u("更新生产单")), 1);
    EXPECT_EQ(made(r, "InOutFlags").toInt(), 0);
    EXPECT_EQ(made(r, "PrintNum").toInt(), 2);
    EXPECT_EQ(d->approve().message(), madetext::PrintFirst);
    // The save in between put InOutFlags back to 0, so the two earlier prints no longer count and
    // the order has to be printed once more before approval. What gets approved is therefore
    // always what was last printed.
    expectDone(d->print());
    expectDone(d->approve());
    EXPECT_EQ(made(r, "InOutFlags").toInt(), 6);
    EXPECT_EQ(made(r, "CheckMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(madeLogged(r, u("审核生产单")), 1);
    // the stored quantity exactly, not rounded to two decimals
    EXPECT_EQ(planBooked(), money("12.3456"));
    EXPECT_EQ(quoteBooked(), money("12.3456"));
    // Approval also writes the order's price and a note with its number into the quotation. The
    // query has no WHERE clause, so this check and the next rely on the test data holding a single
    // quotation; a second row would make the result ambiguous.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SuccPrice FROM MadeBaoPrice"))), money("2.5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SuccNote FROM MadeBaoPrice")).toString(), u("生产单：") + no);

    // an approved order is final
    EXPECT_EQ(d->approve().message(), madetext::ApprovedAlready);
    EXPECT_EQ(d->save().message(), madetext::ApprovedNoChange);
    EXPECT_EQ(d->printRefusal(d->seen()).message(), madetext::ApprovedOnlyPrivileged);
    EXPECT_EQ(d->remove().message(), madetext::ApprovedNoDelete);
    // Read again after the refused second approval: had that one booked as well, the plan would
    // now show 24.6912 instead of 12.3456.
    EXPECT_EQ(planBooked(), money("12.3456"));
}

TEST_F(MadeOrderStepsTest, MaterialLinesAreCheckedAtSaveAndKeptWhenTheirGoodsLeaveTheCatalogue)
{
    const int r = savedMade();
    // Counts the stored lines, not those in a document, so a refused save that had already deleted
    // or rewritten part of the order's lines would show up.
    auto stuffCount = [&] {
        return count(QStringLiteral("SELECT count(*) FROM MadeInfo_Stuff WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}});
    };
    // a line changed in the grid is checked at save; the list moves to it and the stored
    // order keeps its lines
    struct Broken {
        const char* name;
        const char* field;
        QVariant value;
        const QString answer;
    };
    // Each case spoils one field of an otherwise valid line, so the answer can only come from the
    // check of that field. A missing quantity and a quantity of zero get different answers, and a
    // price is refused for its size on the negative side too.
    const Broken broken[] = {
        {"no goods", "GoodsCode", 0, stocktext::WrongGoods},
        {"state typed into the grid", "GoodsState", u("好砖"), stocktext::NoGoodsState},
        {"no quantity", "Amount", QVariant(), stocktext::WrongQuantity},
        {"zero quantity", "Amount", money("0").toVariant(), stocktext::ZeroQuantity},
        {"huge quantity", "Amount", Currency::fromInt(20'000'000'000LL).toVariant(), stocktext::WrongQuantity},
        {"huge price", "SalePrice", Currency::fromInt(-20'000'000'000LL).toVariant(), stocktext::WrongPrice},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        // The order is loaded afresh for every case. With a shared document the previous broken
        // value would still be in the line and could give the answer first.
        auto d = loadedMade(r);
        d->lines().setValue(1, QLatin1String(b.field), b.value);
        const StepResult s = d->save();
        EXPECT_EQ(s.message(), b.answer);
        // The refusal names the grid as the control to focus, and the document's current row has
        // moved to the faulty line. Rows count from 0, so row 1 is the second line.
        EXPECT_EQ(s.focus(), QStringLiteral("RzDBGrid1"));
        EXPECT_EQ(d->lines().currentRow(), 1);
        EXPECT_EQ(stuffCount(), 2);
    }
    // Quantity and price of 9,000,000,000 each pass their own checks, otherwise the answer would
    // be the wrong quantity or wrong price text. It is their product, 81 followed by 18 zeros,
    // that is out of range, so the amount needs a check of its own.
    auto huge = loadedMade(r);
    huge->lines().setValue(1, QStringLiteral("Amount"), Currency::fromInt(9'000'000'000LL).toVariant());
    huge->lines().setValue(1, QStringLiteral("SalePrice"), Currency::fromInt(9'000'000'000LL).toVariant());
    EXPECT_EQ(huge->save().message(), stocktext::MoneyOutOfRange);
    // the order's amount is its own: materials whose amounts add up past the range still save
    // (each within the bound of every amount)
    auto big = loadedMade(r);
    // Each line comes to 600,000,000 × 1,000 = 600,000,000,000, and the two together to
    // 1,200,000,000,000. The save has to succeed, so the bound applies to each line's amount and
    // not to their sum.
    for (int row = 0; row < 2; ++row) {
        big->lines().setValue(row, QStringLiteral("Amount"), Currency::fromInt(600'000'000LL).toVariant());
        big->lines().setValue(row, QStringLiteral("SalePrice"), Currency::fromInt(1'000).toVariant());
    }
    expectDone(big->save());

    // coal cannot leave the catalogue while the order names it: its delete is refused by the
    // key, and the order keeps its line and saves it again
    EXPECT_THROW(sql(QStringLiteral("DELETE FROM GoodsInfoList WHERE GoodsCode = :c"), {{QStringLiteral(":c"), coal}}), DbError);
    auto kept = loadedMade(r);
    ASSERT_EQ(kept->lines().recordCount(), 2);
    EXPECT_EQ(kept->lines().value(1, QStringLiteral("GoodsCode")).toInt(), coal);
    EXPECT_EQ(kept->lines().value(1, QStringLiteral("SelfCode")).toString(), QStringLiteral("FL02"));
    expectDone(kept->save());
    EXPECT_EQ(stuffCount(), 2);
}

// An order makes something: its own save refuses a quantity not above zero and a negative
// price by their boxes, for a new order and an edited one, and writes nothing.
TEST_F(MadeOrderStepsTest, TheOrdersQuantityIsAboveZeroAndItsPriceNotBelowIt)
{
    // The edited order starts at 100 × 2.5 = 250. These are the values that must still be stored
    // after the refused saves.
    const int r = savedMade("100");
    const struct {
        const char* quantity;
        const char* price;   // "": none
        const char* refusal;
        const char* focus;
    } cases[] = {
        {"-5", "2.5", "生产数量不能为负数！", "MadeNumber"},
        {"0", "2.5", "生产数量必须大于0！", "MadeNumber"},
        {"1000", "-250", "生产单价不能为负数！", "MadePrice"},
    };
    const QVariant orders = scalar(QStringLiteral("SELECT count(*) FROM MadeInfoMaster"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        // Every case runs on a new document and on the stored order, because creating and updating
        // must refuse alike. The third case has a valid quantity, so that the check of the price
        // is reached.
        for (bool existing : {false, true}) {
            auto d = existing ? loadedMade(r) : newMade();
            d->header().MadeNumber = money(c.quantity);
            d->header().MadePrice = *c.price ? std::optional(money(c.price)) : std::nullopt;
            const StepResult s = d->save();
            EXPECT_EQ(s.message(), u(c.refusal));
            EXPECT_EQ(s.focus(), QLatin1String(c.focus));
        }
    }
    // An unchanged number of orders shows that the refused new documents inserted nothing; the two
    // checks after it show the same for the refused edits of the stored order. They have to come
    // before the save with price 0 below, which does change that order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM MadeInfoMaster")), orders);
    EXPECT_EQ(Currency::fromVariant(made(r, "MadeNumber")), money("100"));
    EXPECT_EQ(Currency::fromVariant(made(r, "DJMoneys")), money("250"));
    // a price of nothing or of 0 is no refusal
    auto free = loadedMade(r);
    // The limits differ at zero: a quantity of 0 is refused, while a price of 0 is accepted.
    free->header().MadePrice = money("0");
    expectDone(free->save());
}

TEST_F(MadeOrderStepsTest, TwoWorkstationsApprovingAtOnceBookOnce)
{
    const int r = savedMade("7.5");
    expectDone(loadedMade(r)->print());
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    // Both documents are loaded before either approves, so both have seen a printed, unapproved
    // order. The second can only learn of the first approval if approve() looks at the stored
    // state again instead of trusting what it loaded.
    auto da = loadedMade(r, a.get()), db2 = loadedMade(r, b.get());
    testsupport::TwoWorkstations race;
    const auto [oa, ob] = race.run(race.heldOpen(*a, [&] { return da->approve(); }), [&] { return db2->approve(); });
    EXPECT_TRUE(oa.done()) << oa.answer.toStdString() << oa.error.toStdString();
    EXPECT_EQ(ob.answer, madetext::ApprovedAlready);
    // Proves that the two approvals really overlapped. Without it the test would also pass if the
    // second had simply started after the first was finished, and would say nothing about locking.
    EXPECT_TRUE(race.secondWaited());
    // A double booking would show 15 in the plan or the quotation instead of 7.5.
    EXPECT_EQ(planBooked(), money("7.5"));
    EXPECT_EQ(quoteBooked(), money("7.5"));
}

TEST_F(MadeOrderStepsTest, ABookingThatFailsRollsTheApprovalBack)
{
    const int r = savedMade();
    auto d = loadedMade(r);
    expectDone(d->print());
    sql(QStringLiteral("CREATE FUNCTION refuse_booking() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$ BEGIN RAISE EXCEPTION 'quotation locked'; END $$"));
    // The trigger raises an error on any update of a quotation row, which makes the booking fail
    // in the middle of the approval without touching the production code.
    sql(QStringLiteral("CREATE TRIGGER refuse_booking BEFORE UPDATE ON MadeBaoPrice FOR EACH ROW EXECUTE FUNCTION refuse_booking()"));
    // A database failure comes out as an exception, unlike a refusal by a rule, which is returned
    // as a message. Afterwards nothing of the approval may remain: the order is still printed
    // (InOutFlags 2), has no approval date and no log entry, and the plan has nothing booked.
    EXPECT_THROW(d->approve(), DbError);
    EXPECT_EQ(made(r, "InOutFlags").toInt(), 2);
    EXPECT_TRUE(made(r, "CheckDate").isNull());
    EXPECT_EQ(planBooked(), Currency());
    EXPECT_EQ(madeLogged(r, u("审核生产单")), 0);
}

TEST_F(MadeOrderStepsTest, TheHubOffersEachStepOnlyInTheStateItNeeds)
{
    // Grants every right, so that only the order's state decides what the hub offers in the cases
    // below.
    const auto all = [](Right) { return true; };
    struct Case {
        const char* name;
        HubRow row;
        bool edit, material, progress, completion, reprint;
    };
    // The row holds the order's kind (1 for outsourcing), its InOutFlags and whether it is
    // completed. Editing ends with approval; material issue and completion need an approved order
    // that is not completed; progress and dispatch need the same but are not offered for
    // outsourcing; a reprint needs an order that has been printed, and stays possible after
    // completion.
    const Case cases[] = {
        {"saved", {0, 0, false}, true, false, false, false, false},
        {"printed", {0, 2, false}, true, false, false, false, true},
        {"approved", {0, 6, false}, false, true, true, true, true},
        {"completed", {0, 6, true}, false, false, false, false, true},
        {"approved outsourcing", {1, 6, false}, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HubCommands h = hubCommands(c.row, all);
        EXPECT_EQ(h.edit, c.edit);
        EXPECT_EQ(h.reprint, c.reprint);
        for (bool m : h.material) EXPECT_EQ(m, c.material);
        EXPECT_EQ(h.progress, c.progress);
        EXPECT_EQ(h.dispatch, c.progress);
        EXPECT_EQ(h.completion, c.completion);
        // intake, conversion and the privileged edit by rights only
        EXPECT_TRUE(h.semiIntake && h.semiToFinished && h.finishedIntake && h.privilegedEdit);
    }
    // The state would allow everything here, so the missing right alone switches the command off.
    // The material commands hang on separate rights: without MaterialIssue entry 1 goes, while
    // entry 0 stays.
    const HubCommands none = hubCommands({0, 6, false}, [](Right r) { return r != Right::MaterialIssue && r != Right::ProductionOrderEdit; });
    EXPECT_FALSE(none.material[1]);
    EXPECT_TRUE(none.material[0]);

    // the forms' own test of the order's state, on load and inside their save
    const int r = savedMade();
    EXPECT_EQ(orderReadyFor(db(), r, HubStep::Material).message(), madetext::NotApproved);
    // The privileged edit shares its refusal text with the material step but asks for less:
    // printing the order is enough for it, as the next lines show.
    EXPECT_EQ(orderReadyFor(db(), r, HubStep::PrivilegedEdit).message(), madetext::NotApproved);
    expectDone(loadedMade(r)->print());
    expectDone(orderReadyFor(db(), r, HubStep::PrivilegedEdit));
    expectDone(loadedMade(r)->approve());
    for (HubStep s : {HubStep::Material, HubStep::Progress, HubStep::Dispatch, HubStep::Completion, HubStep::Intake})
        expectDone(orderReadyFor(db(), r, s));
    // Completion is written straight into the row. It closes the order for completion and
    // material, each with its own text, but not for intake, so goods can still be taken in after
    // the order is completed.
    sql(QStringLiteral("UPDATE MadeInfoMaster SET SuccEndDate = localtimestamp, SuccEndNote = '' WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}});
    EXPECT_EQ(orderReadyFor(db(), r, HubStep::Completion).message(), madetext::NotApprovedOrCompleted);
    EXPECT_EQ(orderReadyFor(db(), r, HubStep::Material).message(), madetext::NotApproved);
    expectDone(orderReadyFor(db(), r, HubStep::Intake));
    // Clears the completion date and changes the kind in one update, so that the kind is the only
    // reason left for refusing progress. The empty note stays behind and does not count as a
    // completion: material is accepted again.
    sql(QStringLiteral("UPDATE MadeInfoMaster SET SuccEndDate = NULL, InOutType = 1 WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}});
    EXPECT_EQ(orderReadyFor(db(), r, HubStep::Progress).message(), madetext::NotApproved);
    expectDone(orderReadyFor(db(), r, HubStep::Material));
}

// The hub offers the forms of an order, and the lists open it, exactly when those forms take
// the order: the row as the production query reads it gives what the forms' own test gives
// on the stored order, in every state (a completion told by its date, as the forms tell it).
TEST_F(MadeOrderStepsTest, TheHubOffersAFormExactlyWhenTheFormTakesTheOrder)
{
    const auto all = [](Right) { return true; };
    // Puts an order into a state directly, without the bookings of a real approval, since only the
    // stored columns matter here. The assignments become part of the SQL text, so they must be
    // fixed text from the table of cases and not outside input.
    const auto set = [this](int r, const QString& assignments) {
        sql(QStringLiteral("UPDATE MadeInfoMaster SET %1 WHERE ScRecNum = :r").arg(assignments), {{QStringLiteral(":r"), r}});
    };
    struct Case {
        const char* state;
        const char* assignments;   // on an approved order; empty: as saved
        bool printed;
    };
    // The two cases with only a date or only a note keep these columns apart: a query that told
    // completion by the note would disagree with the forms in both.
    const Case cases[] = {
        {"saved", "", false},
        {"printed", "", true},
        {"approved", "InOutFlags = 6", true},
        {"completed", "InOutFlags = 6, SuccEndDate = localtimestamp, SuccEndNote = ''", true},
        {"completed without a note", "InOutFlags = 6, SuccEndDate = localtimestamp", true},
        {"a note without completion", "InOutFlags = 6, SuccEndNote = '待完工'", true},
        {"approved outsourcing", "InOutFlags = 6, InOutType = 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Each state gets an order of its own, so the list also holds the orders of earlier cases.
        // That is why the row is located by its record number before it is read.
        const int r = savedMade();
        if (c.printed) expectDone(loadedMade(r)->print());
        if (*c.assignments) set(r, QString::fromUtf8(c.assignments));
        DataSet list(db());
        const ListQuery q = madeOrderQuery(DataScopes{}, {});
        list.open(q.sql(), q.params());
        ASSERT_TRUE(list.locate(QStringLiteral("ScRecNum"), r));
        const HubRow row = hubRow(list);
        const HubCommands h = hubCommands(row, all);
        const auto takes = [&](HubStep s) { return orderReadyFor(db(), r, s).ok(); };
        for (bool m : h.material) EXPECT_EQ(m, takes(HubStep::Material));
        EXPECT_EQ(h.progress, takes(HubStep::Progress));
        EXPECT_EQ(h.dispatch, takes(HubStep::Dispatch));
        EXPECT_EQ(h.completion, takes(HubStep::Completion));
        // These steps are compared through readyFor(), which judges the row from the list, against
        // orderReadyFor(), which judges the stored order. The step's number is printed on failure,
        // because the loop would otherwise not tell which one differs.
        for (HubStep s : {HubStep::Intake, HubStep::PrivilegedEdit, HubStep::View, HubStep::Payment})
            EXPECT_EQ(readyFor(row, s), takes(s)) << int(s);
        // 修改 while the order's kind would save it, 特权打印 while it would count a reprint
        EXPECT_EQ(h.edit, !takes(HubStep::View));
        EXPECT_EQ(h.reprint, c.printed);
    }
}

TEST_F(MadeOrderStepsTest, TheStepTabListsEveryStepOfTheFolderWithThisOrdersProgress)
{
    // the steps are set on the parent folder; the product sits in a sub-folder without steps
    const int sub = scalar(QStringLiteral("INSERT INTO GoodsMulu (MuluName, ParentID, Paths) VALUES ('标砖', :p, ',' || :p || ',')"
                                          " RETURNING MuluID"),
                           {{QStringLiteral(":p"), folder}})
                        .toInt();
    // The sub-folder's own number is known only after the insert, so its path is completed in a
    // second statement. With parent 5 and sub-folder 9, ',5,' becomes ',5,9,'.
    sql(QStringLiteral("UPDATE GoodsMulu SET Paths = Paths || MuluID || ',' WHERE MuluID = :m"), {{QStringLiteral(":m"), sub}});
    sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = :m WHERE GoodsCode = :g"), {{QStringLiteral(":m"), sub}, {QStringLiteral(":g"), product}});
    // With no steps on the product's folder or its parent the function gives 0. Once the parent
    // has steps it gives the parent's number, although the product still sits in the sub-folder.
    EXPECT_EQ(scalar(QStringLiteral("SELECT dbo.fn_GetMadeTypeSetID(:g)"), {{QStringLiteral(":g"), product}}).toInt(), 0);
    QList<int> steps;
    for (const char* name : {"制坯", "干燥", "焙烧"})
        steps << scalar(QStringLiteral("INSERT INTO MadeTypeSet (MuluID, MadeTypeName, SetMixOf) VALUES (:m, :n, 30) RETURNING SetID"),
                        {{QStringLiteral(":m"), folder}, {QStringLiteral(":n"), u(name)}})
                     .toInt();
    EXPECT_EQ(scalar(QStringLiteral("SELECT dbo.fn_GetMadeTypeSetID(:g)"), {{QStringLiteral(":g"), product}}).toInt(), folder);

    const int mine = savedMade(), other = savedMade();
    auto progress = [&](int order, int step, const char* pct) {
        sql(QStringLiteral("INSERT INTO MadeType_Detail (ScRecNum, SetID, SetIDMixOf) VALUES (:o, :s, :p::numeric)"),
            {{QStringLiteral(":o"), order}, {QStringLiteral(":s"), step}, {QStringLiteral(":p"), QString::fromLatin1(pct)}});
    };
    // The other order has progress on the first two steps and ours only on the second. The first
    // step therefore tests that foreign progress neither shows up nor makes the step vanish, and
    // the second that the two orders' rows are not mixed or doubled.
    progress(other, steps[0], "100");
    progress(other, steps[1], "50");
    progress(mine, steps[1], "20");
    const ListQuery q = madeStepsQuery(mine, product);
    DataSet ds(db());
    ds.open(q.sql(), q.params());
    ASSERT_EQ(ds.recordCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ds.value(i, QStringLiteral("SetID")).toInt(), steps[i]);
    EXPECT_TRUE(ds.value(0, QStringLiteral("SetIDMixOf")).isNull());
    EXPECT_EQ(Currency::fromVariant(ds.value(1, QStringLiteral("SetIDMixOf"))), money("20"));
    // The step weighs 30 percent of the whole order and is 20 percent done, so it contributes 30 ×
    // 20 / 100 = 6.
    EXPECT_EQ(Currency::fromVariant(ds.value(1, QStringLiteral("WcMixOf"))), money("6"));
    EXPECT_TRUE(ds.value(2, QStringLiteral("SetIDMixOf")).isNull());
}

TEST_F(MadeOrderStepsTest, TheDueListAndTheOwnRecordsFilter)
{
    // One order for each side of the rule: due within the window, one day beyond it, without a due
    // date, and overdue but completed. The last is nine days late, so only its completion keeps it
    // off the list.
    const int due = savedMade(), later = savedMade(), none = savedMade(), done = savedMade();
    auto set = [&](int r, const QString& assignment) {
        sql(QStringLiteral("UPDATE MadeInfoMaster SET %1 WHERE ScRecNum = :r").arg(assignment), {{QStringLiteral(":r"), r}});
    };
    set(due, QStringLiteral("EndDate = localtimestamp::date + 3"));
    set(later, QStringLiteral("EndDate = localtimestamp::date + 4"));
    set(none, QStringLiteral("EndDate = NULL"));
    set(done, QStringLiteral("EndDate = localtimestamp::date - 9, SuccEndDate = localtimestamp"));
    auto listed = [&](const ListQuery& q) {
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        QList<int> ids;
        for (int i = 0; i < ds.recordCount(); ++i) ids << ds.value(i, QStringLiteral("ScRecNum")).toInt();
        // Sorted because the order of the rows is not under test. The expected lists rely on
        // record numbers rising in the order the orders were saved.
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    DataScopes scopes;
    // The last day of the window is included: with 3 days an order due in exactly 3 days is listed
    // and one due in 4 is not, and with 4 days both are.
    EXPECT_EQ(listed(madeDueQuery(scopes, {}, 3)), QList<int>{due});
    EXPECT_EQ(listed(madeDueQuery(scopes, {}, 4)), (QList<int>{due, later}));

    set(later, QStringLiteral("InputMan = 'someone'"));
    scopes.ownRecordsOnly = true;
    scopes.operatorId = QStringLiteral("someone");
    EXPECT_EQ(listed(madeOrderQuery(scopes, {})), QList<int>{later});
    MadeOrderFilter approved;
    approved.approval = 2;
    // The own-records limit is lifted first, so that the empty result comes from the approval
    // filter alone. None of the four orders was printed or approved.
    scopes.ownRecordsOnly = false;
    EXPECT_TRUE(listed(madeOrderQuery(scopes, approved)).isEmpty());
}

TEST_F(MadeOrderStepsTest, TheListsNameEveryPersonStoreAndPartnerOfAnOrder)
{
    const int named = savedMade(), bare = savedMade();
    struct Person {
        const char* column;    // the order's person column
        const char* listed;    // the name the lists show it under
    };
    const Person persons[] = {
        {"InputMan", "ZDManName"},   {"SellMan", "SellManName"},   {"PrintMan", "PrintManName"},
        {"MassMan", "MassManName"},  {"SafeMan", "SafeManName"},   {"CheckMan", "CheckManName"},
        {"SuccEndMan", "SuccEndManName"}, {"CBHSMan", "CBHSManName"},
    };
    const int store = seed::warehouse(db(), {.id = 91, .code = QStringLiteral("K91"), .name = u("九号库"), .kind = 2, .status = 0});
    sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (91, '91', '九车间')"));
    // Each column gets a different staff member, P0 to P7, so a name joined through the wrong
    // column is noticed. In the bare order the even columns hold an unknown code such as X0 and
    // the odd ones NULL, which covers both ways of finding no name.
    for (int i = 0; i < int(std::size(persons)); ++i) {
        seed::staff(db(), {.code = QStringLiteral("P%1").arg(i), .name = u("员工") + QString::number(i)});
        sql(QStringLiteral("UPDATE MadeInfoMaster SET %1 = :c WHERE ScRecNum = :r").arg(QString::fromLatin1(persons[i].column)),
            {{QStringLiteral(":c"), QStringLiteral("P%1").arg(i)}, {QStringLiteral(":r"), named}});
        // the other order names a code that no staff member has, or none
        sql(QStringLiteral("UPDATE MadeInfoMaster SET %1 = :c WHERE ScRecNum = :r").arg(QString::fromLatin1(persons[i].column)),
            {{QStringLiteral(":c"), i % 2 ? QVariant() : QVariant(QStringLiteral("X%1").arg(i))}, {QStringLiteral(":r"), bare}});
    }
    // The due date of today is what brings both orders into the due list, which is asked for 0
    // days ahead below.
    sql(QStringLiteral("UPDATE MadeInfoMaster SET StoreID = :s, ClientID = :k, DepartID = 91, EndDate = localtimestamp::date"
                       " WHERE ScRecNum = :r"),
        {{QStringLiteral(":s"), store}, {QStringLiteral(":k"), Client}, {QStringLiteral(":r"), named}});
    sql(QStringLiteral("UPDATE MadeInfoMaster SET StoreID = NULL, ClientID = NULL, DepartID = NULL, EndDate = localtimestamp::date"
                       " WHERE ScRecNum = :r"),
        {{QStringLiteral(":r"), bare}});
    for (const ListQuery& q : {madeOrderQuery(DataScopes(), {}), madeDueQuery(DataScopes(), {}, 0)}) {
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        // Two rows exactly: a join that demands a match would drop the bare order, and one that
        // matches twice would repeat an order.
        ASSERT_EQ(ds.recordCount(), 2);
        ASSERT_TRUE(ds.locate(QStringLiteral("ScRecNum"), named));
        for (int i = 0; i < int(std::size(persons)); ++i)
            EXPECT_EQ(ds.value(QString::fromLatin1(persons[i].listed)).toString(), u("员工") + QString::number(i)) << persons[i].listed;
        EXPECT_EQ(ds.value(QStringLiteral("StoreName")).toString(), u("九号库"));
        EXPECT_EQ(ds.value(QStringLiteral("ClientName")).toString(), u("红星建材"));
        EXPECT_EQ(ds.value(QStringLiteral("DepartName")).toString(), u("九车间"));
        ASSERT_TRUE(ds.locate(QStringLiteral("ScRecNum"), bare));
        for (const char* name : {"ZDManName", "SellManName", "PrintManName", "MassManName", "SafeManName", "CheckManName",
                                 "SuccEndManName", "CBHSManName", "StoreName", "ClientName", "DepartName"})
            EXPECT_TRUE(ds.value(QString::fromLatin1(name)).isNull()) << name;
    }
}

TEST_F(MadeOrderStepsTest, TrackingNotesAreKeptApartFromTheLog)
{
    const int r = savedMade();
    const Workstation ws = env();
    // Blanks alone count as empty, for the type as well as for the text. The leading 0 in the note
    // stands for a new one; a change passes the stored note's number instead.
    EXPECT_EQ(saveTrackingNote(ws, r, QStringLiteral("X1"), {0, QStringLiteral("  "), u("已联系")}).message(), madetext::NoTrackingType);
    EXPECT_EQ(saveTrackingNote(ws, r, QStringLiteral("X1"), {0, u("回访"), QStringLiteral(" ")}).message(), madetext::NoTrackingText);
    const Result<int> id = saveTrackingNote(ws, r, QStringLiteral("X1"), {0, u("回访"), u("客户确认交期")});
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(logged(u("添加信息跟踪单号：X1"), u("信息跟踪")), 1);
    // changed from the list: the version it showed goes with it
    const ListQuery q = trackingNotesQuery(r);
    DataSet ds(db());
    ds.open(q.sql(), q.params());
    // Passes the version that was read with the row, so the document being changed is the one the
    // list showed. The list is opened again afterwards, as the data set still holds the old text.
    ASSERT_TRUE(saveTrackingNote(ws, r, QStringLiteral("X1"), {id.value(), u("回访"), u("交期推迟"), ds.asString(QStringLiteral("RowVersion"))}).ok());
    ds.open(q.sql(), q.params());
    ASSERT_EQ(ds.recordCount(), 1);   // the automatic entry "建立生产单" is no note
    EXPECT_EQ(ds.asString(QStringLiteral("LogNote")), u("交期推迟"));
    expectDone(deleteTrackingNote(ws, r, QStringLiteral("X1"), id.value()));
    // Notes and the order's automatic entries share this table. The one row left is the entry of
    // the order's creation, so deleting the note spared it, and the log lines about the note
    // itself were not written here.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}}), 1);
}

} // namespace
