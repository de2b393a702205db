// The road of a document through delivery as a table: each step with the document's state
// and its trips after it (DeliveryTest::state), under the approval and cancellation
// parameters of the row.
#include "DeliveryFixture.h"

#include <functional>

using namespace delivery;

namespace {

// Dispatch1 and Dispatch2 differ in the number of trips they create, FailNext is a failure that
// also carries a next delivery date, and the two Correct acts go through correct() instead of
// settle().
enum class Act { Approve, Dispatch1, Dispatch2, Deliver, Fail, FailNext, CorrectDeliver, CorrectFail, Confirm, Cancel };

// One call and the state it must leave. A step that has no effect is written by repeating the
// state before it: Approve on "CPD--/d" expects "CPD--/d" again.
struct Step {
    Act act;
    // Approve, the dispatches and Confirm ignore the index and carry a filler 0. A cancelled trip
    // drops out of the list and later trips move down, which is why the single-trip cancellation
    // road cancels trip 0 twice: "oo" becomes "o", then nothing.
    int trip;            // which trip of the document (0-based, creation order) the step works on
    // Five fixed positions for the document, a slash, then one letter per trip. C appears on
    // approval, P on dispatch, D on arrival, Q on confirmation and X when the document is sent
    // back as cancelled; '-' is a mark not set. Trips read o for open, d for delivered, f for
    // failed, so "CP---/fo" is approved and dispatched with one trip failed and one still open.
    const char* state;   // expected afterwards
};

struct Road {
    const char* name;
    // p35 is written to DeliveryApproval: 0 needs no approval, 1 needs it for a new document too,
    // 2 just after a cancellation or failure. p40 is written to DeliveryCancelScope: 0 cancels the
    // trip named, 1 takes the document's other open trips with it.
    int p35, p40;
    std::vector<Step> steps;
};

} // namespace

// Each road runs on a sale of its own, so what one road leaves in the database does not disturb
// the next. Within a road the steps build on one another, and a step put in the middle changes
// what the later rows must expect.
TEST_F(DeliveryTest, StateMachine)
{
    // Arrival depends on the whole dispatch: in the first road delivering trip 0 gives "CP---/do"
    // without D, and D comes with the second delivery, "CPD--/dd". When adding a road, write the
    // trip letters in creation order, including those of earlier dispatches.
    const std::vector<Road> roads = {
        {"the whole road with two vehicles", 1, 0,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch2, 0, "CP---/oo"}, {Act::Deliver, 0, "CP---/do"},
          {Act::Deliver, 1, "CPD--/dd"}, {Act::Confirm, 0, "CPDQ-/dd"}}},
        // a failed trip while the other is on the road leaves the document dispatched; once
        // the last trip is back the failure sends it back, and the re-delivery arrives
        {"failure beside a trip on the road, then re-delivery", 1, 0,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch2, 0, "CP---/oo"}, {Act::FailNext, 0, "CP---/fo"},
          {Act::Deliver, 1, "-----/fd"}, {Act::Approve, 0, "C----/fd"}, {Act::Dispatch1, 0, "CP---/fdo"},
          {Act::Deliver, 2, "CPD--/fdd"}, {Act::Confirm, 0, "CPDQ-/fdd"}}},
        {"approval off: dispatched at once, a failure goes straight back to dispatch", 0, 0,
         {{Act::Dispatch1, 0, "-P---/o"}, {Act::Fail, 0, "-----/f"}, {Act::Dispatch1, 0, "-P---/fo"},
          {Act::Deliver, 1, "-PD--/fd"}}},
        // under 35 = 2 only cancelled documents need approval; a failure counts as one
        {"approval of cancelled documents only", 2, 0,
         {{Act::Dispatch1, 0, "-P---/o"}, {Act::Fail, 0, "----X/f"}, {Act::Dispatch1, 0, "----X/f"},
          {Act::Approve, 0, "C----/f"}, {Act::Dispatch1, 0, "CP---/fo"}, {Act::Deliver, 1, "CPD--/fd"}}},
        {"single-trip cancellation keeps the document dispatched while a trip is on the road", 1, 0,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch2, 0, "CP---/oo"}, {Act::Cancel, 0, "CP---/o"},
          {Act::Cancel, 0, "----X/"}, {Act::Approve, 0, "C----/"}}},
        {"cancellation of every open trip", 1, 1,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch2, 0, "CP---/oo"}, {Act::Deliver, 0, "CP---/do"},
          {Act::Cancel, 1, "----X/d"}}},
        {"a settled trip cannot be cancelled", 1, 0,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch1, 0, "CP---/o"}, {Act::Deliver, 0, "CPD--/d"},
          {Act::Cancel, 0, "CPD--/d"}}},
        // correction of an arrived document to "not delivered" sends it back and takes its
        // arrival; corrected to "delivered" in its current dispatch it arrives again; a trip
        // of an earlier dispatch stays as it was while a later one is on the road
        {"correction", 1, 0,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch2, 0, "CP---/oo"}, {Act::Fail, 0, "CP---/fo"},
          {Act::Deliver, 1, "-----/fd"},
          {Act::Dispatch1, 0, "-----/fd"}, {Act::Approve, 0, "C----/fd"}, {Act::Dispatch1, 0, "CP---/fdo"},
          {Act::Deliver, 2, "CPD--/fdd"}, {Act::CorrectFail, 2, "-----/fdf"}, {Act::Approve, 0, "C----/fdf"},
          {Act::Dispatch1, 0, "CP---/fdfo"}, {Act::CorrectDeliver, 2, "CP---/fdfo"}, {Act::Deliver, 3, "CPD--/fdfd"}}},
        // a trip that sent the document back is found delivered after all: the document takes
        // that dispatch back and arrives, so it is neither approved nor dispatched again
        {"a failure corrected to delivered", 1, 0,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch1, 0, "CP---/o"}, {Act::Fail, 0, "-----/f"},
          {Act::CorrectDeliver, 0, "CPD--/d"}, {Act::Approve, 0, "CPD--/d"}, {Act::Dispatch1, 0, "CPD--/d"},
          {Act::Confirm, 0, "CPDQ-/d"}}},
        {"a failure corrected to delivered, approval off", 0, 0,
         {{Act::Dispatch1, 0, "-P---/o"}, {Act::Fail, 0, "-----/f"}, {Act::CorrectDeliver, 0, "-PD--/d"},
          {Act::Dispatch1, 0, "-PD--/d"}}},
        {"a failure corrected to delivered, approval of cancelled documents only", 2, 0,
         {{Act::Dispatch1, 0, "-P---/o"}, {Act::Fail, 0, "----X/f"}, {Act::CorrectDeliver, 0, "-PD--/d"},
          {Act::Approve, 0, "-PD--/d"}, {Act::Dispatch1, 0, "-PD--/d"}}},
        // the document arrives once no trip of that dispatch is left not delivered
        {"two failures corrected one by one", 1, 0,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch2, 0, "CP---/oo"}, {Act::Fail, 0, "CP---/fo"}, {Act::Fail, 1, "-----/ff"},
          {Act::CorrectDeliver, 0, "-----/df"}, {Act::CorrectDeliver, 1, "CPD--/dd"}}},
        // dispatched again meanwhile: the earlier trip becomes delivered only once the later
        // dispatch is out of the way
        {"a correction behind a later dispatch", 1, 0,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch1, 0, "CP---/o"}, {Act::Fail, 0, "-----/f"}, {Act::Approve, 0, "C----/f"},
          {Act::Dispatch1, 0, "CP---/fo"}, {Act::CorrectDeliver, 0, "CP---/fo"}, {Act::Cancel, 1, "----X/f"},
          {Act::CorrectDeliver, 0, "CPD--/d"}}},
        {"a confirmed document is not corrected back to not delivered", 1, 0,
         {{Act::Approve, 0, "C----/"}, {Act::Dispatch1, 0, "CP---/o"}, {Act::Deliver, 0, "CPD--/d"},
          {Act::Confirm, 0, "CPDQ-/d"},
          {Act::CorrectFail, 0, "CPDQ-/d"}, {Act::CorrectDeliver, 0, "CPDQ-/d"}}},
    };

    int n = 0;
    for (const Road& road : roads) {
        // Both parameters are set for every road, so no value carries over from the road before.
        params[int(SysParam::DeliveryApproval)] = road.p35;
        params[int(SysParam::DeliveryCancelScope)] = road.p40;
        // The counter is padded to six digits, so the first road gets XS000001 and the second
        // XS000002.
        const QString no = QStringLiteral("XS%1").arg(++n, 6, 10, QLatin1Char('0'));
        // The false leaves the sale unapproved, so a C in the expected state has to come from an
        // Approve step of the road.
        const int rec = sale(no, "1000", false);
        for (size_t i = 0; i < road.steps.size(); ++i) {
            const Step& s = road.steps[i];
            // Steps are numbered from 1 in a failure message, while the loop index starts at 0.
            SCOPED_TRACE(std::string(road.name) + ", step " + std::to_string(i + 1));
            // Read again before every step, because a dispatch adds trips and a cancellation
            // removes them.
            const QVector<int> trips = tripsOf(no);
            // Before the first dispatch the list is empty, and the filler index 0 would read past
            // its end; the id is then 0, which the acts run at that point do not use.
            const int trip = s.trip < trips.size() ? trips[s.trip] : 0;
            BatchOutcome out;
            DispatchOutcome dispatched;
            StepResult r;
            switch (s.act) {
            case Act::Approve: r = steps().approve(shown({no}), out); break;
            case Act::Dispatch1: r = steps().dispatch(dispatchInput({rec}, 1, porters({"P01"})), dispatched); break;
            case Act::Dispatch2: r = steps().dispatch(dispatchInput({rec}, 2, porters({"P01"})), dispatched); break;
            case Act::Deliver: r = steps().settle(TripClass::Delivery, settled(trip, true)); break;
            case Act::Fail: r = steps().settle(TripClass::Delivery, settled(trip, false)); break;
            case Act::FailNext:
                // The third argument of settled() is the arrival date, left empty for a failure;
                // the fourth is the next delivery date.
                r = steps().settle(TripClass::Delivery, settled(trip, false, {}, QDateTime(QDate(2024, 3, 9), QTime(8, 30))));
                break;
            case Act::CorrectDeliver: r = steps().correct(settled(trip, true, QDateTime(QDate(2024, 3, 7), QTime(9, 0)))); break;
            case Act::CorrectFail: r = steps().correct(settled(trip, false)); break;
            case Act::Confirm: r = steps().confirm({no}, out); break;
            case Act::Cancel:
                // A cancellation entry names the trip by id, by its own code, looked up here from
                // the row, and by its document.
                r = steps().cancel({{trip, scalar(QStringLiteral("SELECT DelCode FROM CarDelivery WHERE DelID = :d"),
                                                  {{QStringLiteral(":d"), trip}}).toString(), no}},
                                   out);
                break;
            }
            // The state alone decides; the returned result is dropped. That lets a road contain
            // steps that are refused. The check does not stop the test, so one wrong state can
            // bring further failures in the same road.
            EXPECT_EQ(state(no), QString::fromLatin1(s.state));
            (void)r;
        }
    }
}

// The columns each step writes beside the state letters.
TEST_F(DeliveryTest, StepsWriteTheirStampsAndLog)
{
    params[int(SysParam::DeliveryCancelScope)] = 0;
    const int rec = sale(QStringLiteral("XS000101"), "1000", false);
    BatchOutcome out;
    ASSERT_TRUE(steps().approve(shown({QStringLiteral("XS000101")}), out).ok());
    // summary() hands back the success text it is given when no document was left out; otherwise
    // it lists the numbers left out.
    EXPECT_EQ(out.summary(deliverytext::ApproveOk), deliverytext::ApproveOk);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SongHuoCheckMan FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), rec}}),
              QVariant(QStringLiteral("0101")));

    const QVector<int> trips = dispatch({rec}, 1);
    ASSERT_EQ(trips.size(), 1);
    // a failure with a next date moves the planned date and keeps the reason on the trip
    const QDateTime next(QDate(2024, 3, 9), QTime(8, 30));
    delivery::TripInput fail = settled(trips[0], false, {}, next);
    fail.GongliNum = QStringLiteral("12.5");
    // The second fee uses four decimals, so any rounding on the way to the table would show in the
    // comparison below.
    fail.porters = {{QStringLiteral("P01"), QString(), money("30")}, {QStringLiteral("P02"), QString(), money("45.1234")}};
    ASSERT_TRUE(steps().settle(TripClass::Delivery, fail).ok());
    SqlResult t = db().run(QStringLiteral("SELECT NextDate, NoSuceeNote, ResultDate, ResultMan, DelFlag, GongliNum, AreFee FROM CarDelivery"
                                          " WHERE DelID = :d"),
                           {{QStringLiteral(":d"), trips[0]}});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toDateTime(), next);
    EXPECT_EQ(t.value(1).toString(), QStringLiteral("工地未开门"));
    // A failed trip gets neither a result date nor a result operator, though it is marked with
    // DelFlag 2.
    EXPECT_TRUE(t.isNull(2));
    EXPECT_TRUE(t.isNull(3));
    EXPECT_EQ(t.value(4).toInt(), 2);
    EXPECT_EQ(Currency::fromVariant(t.value(5)), money("12.5"));
    EXPECT_TRUE(t.isNull(6));   // a box left empty is no figure
    // Ordering by RecNum makes the joined text stable, and the cast shows the stored scale: 30
    // comes back as 30.0000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(TruckMan || '=' || TruckFee::text, ',' ORDER BY RecNum) FROM CarDelivery_Detail"
                                    " WHERE DelID = :d"),
                     {{QStringLiteral(":d"), trips[0]}})
                  .toString(),
              QStringLiteral("P01=30.0000,P02=45.1234"));
    // The next date typed on the trip also becomes the planned date of the document.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SonghuoDate FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), rec}})
                  .toDateTime(),
              next);

    // sent back for approval; the re-delivery arrives on the date typed for it; the correction
    // keeps the first ResultMan
    ASSERT_TRUE(steps().approve(shown({QStringLiteral("XS000101")}), out).ok());
    const QVector<int> again = dispatch({rec}, 1);
    const QDateTime at(QDate(2024, 3, 9), QTime(10, 15));
    ASSERT_TRUE(steps().settle(TripClass::Delivery, settled(again[0], true, at)).ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT SongDaoDate FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), rec}})
                  .toDateTime(),
              at);
    // A second operator is needed to tell the two stamps apart: with 0101 doing both, ResultMan
    // and UpdateMan would hold the same code.
    auto other = steps(nullptr, QStringLiteral("0102"));
    const QDateTime corrected(QDate(2024, 3, 9), QTime(11, 0));
    ASSERT_TRUE(other.correct(settled(again[0], true, corrected)).ok());
    // UpdateDate is just tested for being set, since its exact time is not known to the test.
    SqlResult c = db().run(QStringLiteral("SELECT ResultMan, UpdateMan, UpdateDate IS NOT NULL, ResultDate FROM CarDelivery WHERE DelID = :d"),
                           {{QStringLiteral(":d"), again[0]}});
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toString(), QStringLiteral("0101"));
    EXPECT_EQ(c.value(1).toString(), QStringLiteral("0102"));
    EXPECT_TRUE(c.value(2).toBool());
    EXPECT_EQ(c.value(3).toDateTime(), corrected);
    // The corrected arrival has to reach the document as well as the trip, replacing the 10:15 of
    // the settlement with 11:00.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SongDaoDate FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), rec}})
                  .toDateTime(),
              corrected);

    ASSERT_TRUE(steps().confirm({QStringLiteral("XS000101")}, out).ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT QueRenMan FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), rec}}),
              QVariant(QStringLiteral("0101")));

    const QStringList log = [&] {
        QStringList l;
        SqlResult q = db().run(QStringLiteral("SELECT c_menu || ':' || c_remarks FROM z_sys_log WHERE c_menu IN"
                                              " ('配送审批', '送货派工', '送达核算', '配送修改') ORDER BY 1"));
        while (q.next()) l << q.value(0).toString();
        return l;
    }();
    // Two approvals, two dispatches, two settlements and one correction make seven. The
    // confirmation is not counted, as its menu name is not in the query.
    EXPECT_EQ(log.size(), 7) << log.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("配送审批:配送审批单号：XS000101")));
    EXPECT_TRUE(log.contains(QStringLiteral("送货派工:销售单号：XS000101")));
}

TEST_F(DeliveryTest, EveryStepRefusesAnOperatorWithoutItsRight)
{
    const int waiting = sale(QStringLiteral("XS000201"), "1000", false);
    const int approved = sale(QStringLiteral("XS000202"));
    const int in = transfer(QStringLiteral("DB000201"));
    const QVector<int> trips = dispatch({approved}, 1);
    ASSERT_EQ(trips.size(), 1);
    // Hides the fixture's state(no) inside this test. It joins trip count, result dates and flags
    // with approver, dispatcher and cancellation of the documents, so a write to any of these
    // changes the text. The coalesce calls matter: joining with NULL gives NULL, which string_agg
    // would skip. An untouched sale reads "--true".
    const auto state = [this] {
        return scalar(QStringLiteral("SELECT (SELECT count(*) || ':' || count(ResultDate) || ':' || string_agg(coalesce(DelFlag, 0)::text, '')"
                                     " FROM CarDelivery) || '|' || (SELECT string_agg(coalesce(SongHuoCheckMan, '-') || coalesce(SongHuoPdMan, '-')"
                                     " || (QuxiaoDate IS NULL), ',' ORDER BY InOutRecnum) FROM StoreGoodsInOut)"))
            .toString();
    };
    BatchOutcome batch;
    DispatchOutcome dispatched;
    struct Case {
        const char* step;
        Right right;
        // Held as a function so the step runs inside the loop, after its right has been taken
        // away, and not while the table is built.
        std::function<StepResult()> run;
    };
    // Some steps would not suit their document anyway, such as correcting or confirming while the
    // trip is still open. Expecting NoRight for them means the right is checked before the
    // document's state.
    const Case cases[] = {
        {"配送审批", Right::DeliveryApproval, [&] { return steps().approve(shown({QStringLiteral("XS000201")}), batch); }},
        {"送货派工", Right::DeliveryDispatch, [&] { return steps().dispatch(dispatchInput({waiting}, 1), dispatched); }},
        {"拉货派工", Right::PickupDispatch,
         [&] { return steps().dispatch(dispatchInput({in}, 1, porters({"P03"}), TripClass::Pickup), dispatched); }},
        {"送达核算", Right::DeliverySettlement, [&] { return steps().settle(TripClass::Delivery, settled(trips[0], true)); }},
        {"配送修改", Right::DeliveryChange, [&] { return steps().correct(settled(trips[0], true)); }},
        {"收货确认", Right::DeliveryConfirmation, [&] { return steps().confirm({QStringLiteral("XS000202")}, batch); }},
        {"配送取消", Right::DeliveryCancel,
         [&] { return steps().cancel({{trips[0], QString(), QStringLiteral("XS000202")}}, batch); }},
    };
    for (const Case& c : cases) {
        const QString before = state();
        // Assigned, not added, so one right is missing at a time and the others stay granted. A
        // step that checked a neighbour's right, say DeliveryDispatch for a pickup, would get
        // through and fail the test.
        deniedRights = {int(c.right)};
        EXPECT_EQ(c.run().message(), deliverytext::NoRight) << c.step;
        EXPECT_EQ(state(), before) << c.step;
    }
    deniedRights.clear();
    // The counter-check: with the right restored, the same approval succeeds on the same sale, so
    // the refusal above came from the right and left the sale open for approval.
    EXPECT_TRUE(steps().approve(shown({QStringLiteral("XS000201")}), batch).ok());
}
