// The order engine: save with numbering and the kind's starting flags, print, approval,
// rejection and re-save, delete, the refusals of each state, a workstation that read the
// order before another one changed it, and the selections other forms make of orders.
#include "OrderFixture.h"

#include "names/Documents.h"
#include "names/NumberingKinds.h"

#include <future>
#include <thread>

using namespace orders;

namespace {

// The sales order as the sales area declares it: type 1, starting flags 1, its own numbering,
// log texts and rights, and a customer required.
class SalesOrderKind : public OrderKind {
public:
    // Documents refer to the kind while they live, so it is one static object. Its initialisation
    // is thread-safe, which matters where two threads ask for it at once.
    static const SalesOrderKind& instance()
    {
        static const SalesOrderKind kind;
        return kind;
    }
    int inOutType() const override { return int(OrderType::SalesOrder); }
    int numberingKind() const override { return int(NumberingKind::SalesOrder); }
    // The printed bit is not among the starting flags, so a saved sales order has to be printed
    // before it can be approved.
    int startFlags() const override { return 1; }
    QString caption() const override { return u("销售订单"); }
    QString numberLabel() const override { return u("销售订单号："); }
    Right editRight() const override { return Right::SalesOrderEdit; }
    Right deleteRight() const override { return Right::SalesOrderDelete; }
    Right printRight() const override { return Right::SalesOrderPrint; }
    Right approveRight() const override { return Right::SalesOrderApproval; }
    // Shares the right of the ordinary print, so denying that one denies both.
    Right privilegedPrintRight() const override { return Right::SalesOrderPrint; }
    // A non-empty text is what makes checkHeader insist on a ClientID above 0.
    QString noPartnerText() const override { return ordertext::NoCustomer; }
};

class OrderEngineTest : public OrderTest {
protected:
    const OrderKind& orderKind() const override { return SalesOrderKind::instance(); }
    // The base set-up runs first; the two goods are then added for each test, and the tests name
    // them by their numbers B01 and T01.
    void SetUp() override
    {
        OrderTest::SetUp();
        brick = addGoods(QStringLiteral("B01"));
        tile = addGoods(QStringLiteral("T01"));
    }
    // Counts the stored rows, not the lines a document holds in memory.
    int lineCount(int recnum)
    {
        return count(QStringLiteral("SELECT count(*) FROM OrderInOutDetail WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), recnum}});
    }
    int brick = 0, tile = 0;
};

// A production plan as the production area will declare it: saved counts as printed, the
// product and planned quantity are columns of its own.
class PlanKind : public OrderKind {
public:
    int inOutType() const override { return 2; }
    int numberingKind() const override { return 4; }
    // The value 2 is the printed bit itself, so approval finds a plan printed as soon as it is
    // saved.
    int startFlags() const override { return 2; }
    QString caption() const override { return QStringLiteral("生产计划单"); }
    QString numberLabel() const override { return QStringLiteral("生产计划单号："); }
    // The inherited headerValue takes these columns from the header's extra values, so a test sets
    // them with setExtra.
    QStringList headerColumns() const override { return {QStringLiteral("PlanGoodscode"), QStringLiteral("PlanNumber")}; }
};

// Walks one order from the refused saves through its first save, a re-save and a fresh load, then
// saves an order of another kind beside it.
TEST_F(OrderEngineTest, SaveChecksNumbersAndReplacesLines)
{
    addNamedRows();   // the warehouse and customer of the order
    auto o = std::make_unique<OrderDocument>(SalesOrderKind::instance(), env());
    o->startNew();
    // the checks before a save, in the order the operator meets them
    EXPECT_EQ(o->save().message(), ordertext::NoWarehouse);
    // A refused save changes nothing, so the same call can be repeated to look at the control it
    // names.
    EXPECT_EQ(o->save().focus(), QStringLiteral("CMBStore"));
    // Filling one field at a time moves the refusal on to the next check in checkHeader:
    // warehouse, partner, person, lines.
    o->header().StoreID = Store;
    EXPECT_EQ(o->save().message(), ordertext::NoCustomer);
    o->header().ClientID = Client;
    EXPECT_EQ(o->save().message(), ordertext::NoPerson);
    o->header().SellMan = QStringLiteral("0101");
    EXPECT_EQ(o->save().message(), ordertext::NoLines);
    // Neither of these two lines is accepted, one for its quantity of 0 and one for its unknown
    // number, so the list is still empty.
    EXPECT_EQ(o->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("0"), QStringLiteral("8"), QString(), {}}).message(),
              stocktext::ZeroQuantity);
    EXPECT_EQ(o->putLine({QStringLiteral("X99"), u("成品"), QStringLiteral("1"), QStringLiteral("8"), QString(), {}}).message(),
              stocktext::WrongGoods);
    // None of the refused saves left a row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOut")), 0);

    // The number typed in lower case must find the goods B01. The line is worth 10 * 8.125 =
    // 81.25.
    orderLine(*o, QStringLiteral("b01"), "10", "8.125");
    orderLine(*o, QStringLiteral("T01"), "3", "2", u("样品"));
    // The quote and the statement text must be stored as plain characters; the Note read back
    // below is compared with what was typed.
    o->header().Note = u("备注'; DROP TABLE OrderInOut; --");
    o->header().DaohuoDate = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
    o->header().UserAddress = u("工地");
    expectDone(o->save());
    // The row number and the order number are read after the save, which assigns them.
    const int r = o->header().OrderRecnum;
    const QString no = o->header().InOutNo;
    EXPECT_EQ(no, QStringLiteral("XSDD00000001"));
    EXPECT_EQ(order(r, "InOutType").toInt(), 1);
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 1);
    EXPECT_EQ(order(r, "ZDMan").toString(), QStringLiteral("0101"));
    // No department was chosen, and that is stored as null, not as 0.
    EXPECT_TRUE(order(r, "DepartID").isNull());
    EXPECT_EQ(order(r, "Note").toString(), o->header().Note);
    EXPECT_EQ(order(r, "UserAddress").toString(), u("工地"));
    EXPECT_EQ(order(r, "DaohuoDate").toDateTime().date(), QDate(2024, 5, 1));
    EXPECT_EQ(Currency::fromVariant(order(r, "DJMoneys")), money("87.25"));   // 81.25 + 6
    EXPECT_EQ(lineCount(r), 2);
    EXPECT_EQ(logged(u("销售订单号：") + no, u("销售订单")), 1);
    // the line was written by the save's own transaction: one commit for both
    EXPECT_EQ(scalar(QStringLiteral("SELECT xmin::text FROM z_sys_log WHERE c_remarks = :t"), {{QStringLiteral(":t"), u("销售订单号：") + no}}).toString(),
              order(r, "xmin::text").toString());
    EXPECT_EQ(o->stateText(), ordertext::StateOpen);

    // a re-save replaces the lines, keeps row and number
    o->lines().setCurrentRow(1);
    // Row 1 is the T01 line worth 6, so 87.25 falls to 81.25 once the order is saved again.
    o->lines().deleteCurrent();
    expectDone(o->save());
    EXPECT_EQ(o->header().OrderRecnum, r);
    EXPECT_EQ(lineCount(r), 1);
    EXPECT_EQ(Currency::fromVariant(order(r, "DJMoneys")), money("81.25"));
    // A second document reads everything from the database, so nothing held by the first one can
    // hide a value that was not stored.
    OrderDocument again(SalesOrderKind::instance(), env());
    ASSERT_TRUE(again.load(r));
    EXPECT_EQ(again.header().InOutNo, no);
    EXPECT_EQ(again.lines().recordCount(), 1);
    // Loading brings the key of each line along; the rejection test relies on lines loaded this
    // way.
    EXPECT_GT(again.lines().value(0, QStringLiteral("MXRecNum")).toInt(), 0);
    EXPECT_EQ(again.totals().money, money("81.25"));

    // another kind writes its own starting flags and columns; a sales order is not one of them
    const PlanKind planKind;
    OrderDocument plan(planKind, env());
    // The row exists but has type 1, and this kind loads type 2 only.
    EXPECT_FALSE(plan.load(r));
    plan.startNew();
    // No ClientID is set: PlanKind leaves noPartnerText empty, so checkHeader does not ask for
    // one.
    plan.header().StoreID = Store;
    plan.header().SellMan = QStringLiteral("0101");
    plan.header().setExtra(QStringLiteral("PlanGoodscode"), brick);
    plan.header().setExtra(QStringLiteral("PlanNumber"), money("500").toVariant());
    orderLine(plan, QStringLiteral("T01"), "4");
    expectDone(plan.save());
    EXPECT_EQ(order(plan.header().OrderRecnum, "InOutFlags").toInt(), 2);
    EXPECT_EQ(order(plan.header().OrderRecnum, "PlanGoodscode").toInt(), brick);
    // Numbered from its own series, which starts at 1 although a sales order has already drawn a
    // number.
    EXPECT_EQ(plan.header().InOutNo, QStringLiteral("SCJH00000001"));
    // saved counts as printed: it waits for approval at once
    expectDone(plan.approve());
    // Starting flag 2 plus the approved bit 4; the 1 of a sales order is not there.
    EXPECT_EQ(order(plan.header().OrderRecnum, "InOutFlags").toInt(), 6);
}

// Follows InOutFlags through 1, 3, back to 1, 3 again and 7, then tries every step on the approved
// order and, on a second order, the steps without their rights.
TEST_F(OrderEngineTest, PrintApproveAndTheRefusalsOfAnApprovedOrder)
{
    auto o = newOrder();
    orderLine(*o, QStringLiteral("B01"), "10");
    // The order has not been saved yet, so there is no row to stamp.
    EXPECT_EQ(o->print().message(), ordertext::NoOrder);
    expectDone(o->save());
    const int r = o->header().OrderRecnum;
    const QString no = o->header().InOutNo;
    EXPECT_EQ(o->approve().message(), ordertext::NotWaiting);   // not printed: not waiting

    // Kept from before the first print, to be used a second time once it is out of date.
    const lifecycle::SeenState seen = o->seen();
    expectDone(o->print(seen));
    // Starting flag 1 plus the printed bit 2.
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 3);
    EXPECT_EQ(order(r, "PrintNum").toInt(), 1);
    EXPECT_EQ(o->header().PrintMan, QStringLiteral("0101"));
    EXPECT_EQ(o->stateText(), ordertext::StatePrinted);
    EXPECT_EQ(logged(u("打印销售订单号：") + no, u("销售订单")), 1);
    // a print dialog opened before that print found the order changed: nothing stamped
    EXPECT_EQ(o->print(seen).message(), doctext::ChangedSinceShown);
    EXPECT_EQ(order(r, "PrintNum").toInt(), 1);
    // a printed, unapproved order prints again; a re-save sends it back to "saved"
    expectDone(o->print());
    EXPECT_EQ(order(r, "PrintNum").toInt(), 2);
    expectDone(o->save());
    // The save writes the starting flags whole, so 3 becomes 1 and the printed bit is gone.
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 1);
    EXPECT_EQ(o->approve().message(), ordertext::NotWaiting);
    expectDone(o->print());

    expectDone(o->approve());
    // 1 + 2 + 4: saved, printed and approved.
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 7);
    EXPECT_EQ(order(r, "CheckMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(o->state(), DocState::Approved);
    EXPECT_EQ(o->stateText(), ordertext::StateApproved);
    EXPECT_EQ(logged(u("审核销售订单号：") + no, u("销售订单")), 1);

    // approved: nothing changes it any more
    EXPECT_EQ(o->save().message(), ordertext::ApprovedNoChange);
    EXPECT_EQ(o->print().message(), ordertext::ApprovedOnlyPrivileged);
    EXPECT_EQ(o->approve().message(), ordertext::ApprovedNoMore);
    EXPECT_EQ(o->reject(u("价格不对")).message(), ordertext::ApprovedNoMore);
    EXPECT_EQ(o->remove().message(), ordertext::ApprovedNoDelete);
    expectDone(o->privilegedPrint());
    // Two prints before the re-save, one after it and this one make 4, so the re-save did not
    // reset the count; the refused prints did not add to it.
    EXPECT_EQ(order(r, "PrintNum").toInt(), 4);
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 7);
    EXPECT_EQ(lineCount(r), 1);
    // The refused rejection above left no trace in the row.
    EXPECT_TRUE(order(r, "ReslutMan").isNull());

    // rights are checked again by the steps
    auto other = newOrder();
    orderLine(*other, QStringLiteral("B01"), "1");
    expectDone(other->save());
    // Withdrawn after the order was made and saved, so the refusals show that the steps look at
    // the rights when they run.
    deniedRights = {700102, 700103, 700104};
    EXPECT_EQ(other->save().message(), ordertext::NoRightEdit);
    EXPECT_EQ(other->print().message(), ordertext::NoRightPrint);
    EXPECT_EQ(other->remove().message(), ordertext::NoRightDelete);
    // The command is not offered either, so form and step agree.
    EXPECT_FALSE(other->commands(false).print);
    deniedRights.clear();
    expectDone(other->remove());
    // Only the approved order is left, with its single line: the removal took the line of the
    // other order along with its header.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOut")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOutDetail")), 1);
    // The document no longer stands for a stored order.
    EXPECT_EQ(other->header().OrderRecnum, 0);
}

// Uses two documents on one order, o for the entry form and check for the approval form, so that
// each in turn holds an outdated copy.
TEST_F(OrderEngineTest, RejectThenReSaveClearsTheRejectionAndKeepsTheReason)
{
    auto o = newOrder();
    orderLine(*o, QStringLiteral("B01"), "10");
    orderLine(*o, QStringLiteral("T01"), "5");
    expectDone(o->save());
    expectDone(o->print());
    const int r = o->header().OrderRecnum;
    const QString no = o->header().InOutNo;

    // the approval form loads the order with its line keys and edits the notes
    OrderDocument check(SalesOrderKind::instance(), env());
    ASSERT_TRUE(check.load(r));
    EXPECT_EQ(check.reject(QStringLiteral("   ")).message(), ordertext::NoReason);
    // A null reason is refused like the blank one, and the refusal names the control to fill.
    EXPECT_EQ(check.reject(QString()).focus(), QStringLiteral("ReslutNote"));
    // The refused rejections left the flags as the print set them.
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 3);
    // Changed in memory only; the rejection below has to store it with the line. The quote in the
    // text must survive.
    check.lines().setValue(0, QStringLiteral("Notes"), u("单价偏低'"));
    expectDone(check.reject(u("  价格不对，请核实 ")));
    // The rejected bit joins the others: 3 + 128 = 131. The printed bit stays, so the order can
    // still be found for approval.
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 3 | 128);
    EXPECT_EQ(order(r, "ReslutMan").toString(), QStringLiteral("0101"));
    EXPECT_FALSE(order(r, "ReslutDate").isNull());
    // Stored without the blanks typed around it.
    EXPECT_EQ(order(r, "ReslutNote").toString(), u("价格不对，请核实"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOutDetail WHERE OrderRecnum = :r AND Notes = :n"),
                    {{QStringLiteral(":r"), r}, {QStringLiteral(":n"), u("单价偏低'")}}),
              1);
    EXPECT_EQ(logged(u("拒审销售订单号：") + no, u("销售订单")), 1);
    EXPECT_TRUE(check.rejected());
    // still waiting: a rejected order is found by the approval form and may be rejected again
    const Result<int> found = OrderDocument::findForApproval(SalesOrderKind::instance(), no, env());
    expectDone(found.refusal());
    EXPECT_EQ(*found, r);

    // the order's own form read it before the rejection: it must look again
    o->header().DaohuoDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    // o last saw the order at flags 3, and the row now holds 131.
    EXPECT_EQ(o->save().message(), ordertext::ChangedElsewhere);
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 3 | 128);
    // Loading replaces what was typed, which is why the date has to be set again below.
    ASSERT_TRUE(o->load(r));
    EXPECT_TRUE(o->rejected());
    o->header().DaohuoDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    expectDone(o->save());
    // From 131 to 1: the save drops the rejected bit and the printed bit together.
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 1);
    EXPECT_TRUE(order(r, "ReslutMan").isNull());
    EXPECT_TRUE(order(r, "ReslutDate").isNull());
    // Only the person and the date of the rejection are cleared; its text remains for the operator
    // to read.
    EXPECT_EQ(order(r, "ReslutNote").toString(), u("价格不对，请核实"));
    EXPECT_EQ(order(r, "DaohuoDate").toDateTime().date(), QDate(2024, 6, 1));   // the date just entered stays
    EXPECT_FALSE(o->rejected());
    // back to "saved": the approval form no longer finds it, and its stale copy is refused
    EXPECT_EQ(OrderDocument::findForApproval(SalesOrderKind::instance(), no, env()).message(), ordertext::NotWaiting);
    // The copy is outdated as well, but the missing print is reported first. Once the order is
    // printed again below, the outdated copy is what remains to be refused.
    EXPECT_EQ(check.approve().message(), ordertext::NotWaiting);
    expectDone(o->print());
    EXPECT_EQ(check.approve().message(), ordertext::ChangedElsewhere);
    // A fresh load takes in the new print, and the approval then goes through.
    ASSERT_TRUE(check.load(r));
    expectDone(check.approve());
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 7);
}

// The order is read by two documents on separate connections, and the second one acts while the
// first still holds what it saved.
TEST_F(OrderEngineTest, ASaveCannotWipeAPrintMadeOnAnotherWorkstation)
{
    auto o = newOrder();
    orderLine(*o, QStringLiteral("B01"), "10");
    expectDone(o->save());
    const int r = o->header().OrderRecnum;

    auto other = otherWorkstation();
    // Signed on as another operator, so PrintMan shows below whose print was kept.
    OrderDocument there(SalesOrderKind::instance(), env(other.get(), QStringLiteral("0102")));
    ASSERT_TRUE(there.load(r));
    expectDone(there.print());
    // o knows the order at flags 1, but the print made them 3; writing the starting flags now
    // would erase that print.
    EXPECT_EQ(o->save().message(), ordertext::ChangedElsewhere);
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 3);
    EXPECT_EQ(order(r, "PrintMan").toString(), QStringLiteral("0102"));
    // No reload is needed here: a document keeps up with its own print.
    expectDone(there.approve());
    // The copy is still outdated, but approval is the reason given, as it comes before the check
    // for changes.
    EXPECT_EQ(o->save().message(), ordertext::ApprovedNoChange);
    EXPECT_EQ(o->remove().message(), ordertext::ApprovedNoDelete);
    EXPECT_EQ(lineCount(r), 1);
}

// Two threads approve one printed order at nearly the same moment; exactly one may succeed,
// whichever it is.
TEST_F(OrderEngineTest, TwoWorkstationsApprovingTheSameOrderApproveItOnce)
{
    auto o = newOrder();
    orderLine(*o, QStringLiteral("B01"), "10");
    expectDone(o->save());
    expectDone(o->print());
    const int r = o->header().OrderRecnum;

    std::promise<void> go;
    // Shared, because both threads wait for the same signal.
    std::shared_future<void> start = go.get_future().share();
    // The name is captured by value, since the thread may outlive this call. The references stay
    // valid because both results are collected before the test ends.
    auto approveOn = [&](const QString& name) {
        return std::async(std::launch::async, [&, name] {
            // Each thread opens its own connection, as two workstations would have separate
            // sessions.
            Connection c(name);
            c.open(testsupport::TestDatabase::instance().settings());
            OrderDocument d(SalesOrderKind::instance(), env(&c, name));
            // Loaded before the wait, so that both documents hold the order as not yet approved
            // when they start.
            d.load(r);
            start.wait();
            return d.approve().message();
        });
    };
    auto a = approveOn(QStringLiteral("wsA"));
    auto b = approveOn(QStringLiteral("wsB"));
    // Gives both threads time to connect and load before the signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    go.set_value();
    const QStringList answers{a.get(), b.get()};
    // An empty message stands for success.
    EXPECT_TRUE(answers.contains(QString()));
    // The loser is told that the order is approved already, not merely that it changed.
    EXPECT_TRUE(answers.contains(ordertext::ApprovedNoMore)) << answers.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 7);
    EXPECT_TRUE(QStringList({QStringLiteral("wsA"), QStringLiteral("wsB")}).contains(order(r, "CheckMan").toString()));
}

// Prepares one order in each state, with flags 1, 3 and 7, and checks which of them each selection
// returns.
TEST_F(OrderEngineTest, SelectionsOfOrdersForTheListsAndTheApprovalForm)
{
    auto saved = newOrder();
    orderLine(*saved, QStringLiteral("B01"), "1");
    expectDone(saved->save());
    auto printed = newOrder();
    orderLine(*printed, QStringLiteral("B01"), "1");
    expectDone(printed->save());
    expectDone(printed->print());
    auto approved = approvedOrder("1");

    // Runs a selection and returns its order numbers sorted, so the comparisons do not depend on
    // the order of the rows.
    auto ids = [this](const ListQuery& q) {
        DataSet d(db());
        d.open(q.sql(), q.params());
        QList<int> out;
        for (int i = 0; i < d.recordCount(); ++i) out << d.value(i, QStringLiteral("OrderRecnum")).toInt();
        std::sort(out.begin(), out.end());
        return out;
    };
    const Workstation ws = env();
    // Open means not approved, printed or not.
    EXPECT_EQ(ids(OrderDocument::openOrders(SalesOrderKind::instance(), ws.scopes)),
              QList<int>({saved->header().OrderRecnum, printed->header().OrderRecnum}));
    // Of the open orders only the printed one waits for approval.
    EXPECT_EQ(ids(OrderDocument::waitingForApproval(SalesOrderKind::instance(), ws.scopes)), QList<int>({printed->header().OrderRecnum}));
    // The selection keeps to its kind, and no production plan exists in this test.
    EXPECT_TRUE(ids(OrderDocument::waitingForApproval(PlanKind(), ws.scopes)).isEmpty());

    for (auto* d : {saved.get(), approved.get()})
        EXPECT_EQ(OrderDocument::findForApproval(SalesOrderKind::instance(), d->header().InOutNo, ws).message(),
                  ordertext::NotWaiting);
    // A blank number is answered like one that does not exist.
    EXPECT_EQ(OrderDocument::findForApproval(SalesOrderKind::instance(), QStringLiteral(" "), ws).message(), ordertext::NotWaiting);
    // The blank typed before the number is ignored.
    const Result<int> found = OrderDocument::findForApproval(SalesOrderKind::instance(), QLatin1Char(' ') + printed->header().InOutNo, ws);
    expectDone(found.refusal());
    EXPECT_EQ(*found, printed->header().OrderRecnum);
    // own records only: another operator's order is not found
    Workstation other = env(&db(), QStringLiteral("0102"));
    // With own records only, the orders made by operator 0101 are out of reach for 0102, and the
    // answer does not reveal that the number exists.
    other.scopes.ownRecordsOnly = true;
    other.scopes.operatorId = QStringLiteral("0102");
    EXPECT_EQ(OrderDocument::findForApproval(SalesOrderKind::instance(), printed->header().InOutNo, other).message(),
              ordertext::NotWaiting);
}

} // namespace
