// Dispatch: the trips, numbers and porters it writes, its refusals, and two workstations at
// one document.
#include "DeliveryFixture.h"

#include "TwoWorkstations.h"

using namespace delivery;

TEST_F(DeliveryTest, OneDocumentOnThreeVehiclesWithTwoPorters)
{
    const int rec = sale(QStringLiteral("XS000001"));
    const QVector<int> trips = dispatch({rec}, 3, porters({"P01", "P02"}));
    ASSERT_EQ(trips.size(), 3);
    SqlResult q = db().run(QStringLiteral("SELECT DelCode, DelClassID, CarCPH, SongLaMan, InOutNo, InOutRecnum, UserAddress, GoodsInfo,"
                                          " InputMan, DelDate IS NOT NULL, (SELECT string_agg(TruckMan, ',' ORDER BY RecNum)"
                                          " FROM CarDelivery_Detail d WHERE d.DelID = c.DelID), (SELECT count(*) FROM CarDelivery_Detail d"
                                          " WHERE d.DelID = c.DelID AND d.TruckFee IS NOT NULL)"
                                          " FROM CarDelivery c ORDER BY DelID"));
    QSet<QString> numbers;
    int i = 0;
    while (q.next()) {
        numbers << q.value(0).toString();
        EXPECT_TRUE(q.value(0).toString().startsWith(QStringLiteral("SHPG"))) << q.value(0).toString().toStdString();
        EXPECT_EQ(q.value(1).toInt(), 0);
        EXPECT_EQ(q.value(2).toString(), plate(i));
        EXPECT_EQ(q.value(3).toString(), driver(i));
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("XS000001"));
        EXPECT_EQ(q.value(5).toInt(), rec);
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("新区建设路18号"));
        EXPECT_EQ(q.value(7).toString(), QStringLiteral("烧结红砖 240×115×53 1000块"));
        EXPECT_EQ(q.value(8).toString(), QStringLiteral("0101"));
        EXPECT_TRUE(q.value(9).toBool());
        EXPECT_EQ(q.value(10).toString(), QStringLiteral("P01,P02"));
        EXPECT_EQ(q.value(11).toInt(), 0);
        ++i;
    }
    EXPECT_EQ(numbers.size(), 3);
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("CP---/ooo"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT dbo.fn_GetTruckManName(:d)"), {{QStringLiteral(":d"), trips[0]}}).toString(),
              QStringLiteral("孙搬运,李搬运"));
}

TEST_F(DeliveryTest, ThreeDocumentsOnOneVehicle)
{
    const QVector<int> docs{sale(QStringLiteral("XS000001")), sale(QStringLiteral("XS000002")), document(17, QStringLiteral("XT000003"))};
    const QVector<int> trips = dispatch(docs, 1);
    ASSERT_EQ(trips.size(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(DISTINCT InOutNo) FROM CarDelivery WHERE CarCPH = '鲁A10001'")).toInt(), 3);
    // a return shows its quantity without the sign
    EXPECT_EQ(scalar(QStringLiteral("SELECT GoodsInfo FROM CarDelivery WHERE InOutNo = 'XT000003'")).toString(),
              QStringLiteral("烧结红砖 240×115×53 1000块"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '送货派工'")).toInt(), 3);
}

TEST_F(DeliveryTest, TransferPickupStampsBothRowsAndCarriesTheStoreText)
{
    const int in = transfer(QStringLiteral("DB000001"));
    DispatchOutcome out;
    ASSERT_TRUE(steps().dispatch(dispatchInput({in}, 1, porters({"P03"}), TripClass::Pickup), out).ok());
    ASSERT_EQ(out.trips.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo = 'DB000001' AND SongHuoPdDate IS NOT NULL")).toInt(), 2);
    SqlResult q = db().run(QStringLiteral("SELECT DelCode, DelClassID, InOutRecnum, UserAddress FROM CarDelivery"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().startsWith(QStringLiteral("LHPG")));
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), in);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("成品一库 到 二号库"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT c_remarks FROM z_sys_log WHERE c_menu = '拉货派工'")).toString(), QStringLiteral("单据号：DB000001"));
}

TEST_F(DeliveryTest, TripWithoutNumberingSeriesTakesItsId)
{
    sql(QStringLiteral("DELETE FROM SetXuhaoNo WHERE XuNo = 15"));
    const QVector<int> trips = dispatch({sale(QStringLiteral("XS000001"))}, 1);
    ASSERT_EQ(trips.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DelCode FROM CarDelivery")).toString(), QString::number(trips[0]));
}

TEST_F(DeliveryTest, DispatchRefusalsWriteNothing)
{
    params[int(SysParam::DispatchCondition)] = 2;
    const int a = sale(QStringLiteral("XS000001"));
    const int b = sale(QStringLiteral("XS000002"));
    const int big = sale(QStringLiteral("XS000003"), "200000");
    const int ret = document(17, QStringLiteral("XT000004"), "200000");
    struct Case {
        const char* name;
        QVector<int> docs;
        int vehicles;
        TripClass c;
        QString message;
    } cases[] = {
        {"no vehicle", {a}, 0, TripClass::Delivery, deliverytext::ChooseVehicles},
        {"no document", {}, 1, TripClass::Delivery, deliverytext::ChooseDocuments},
        {"many on many", {a, b}, 2, TripClass::Delivery, deliverytext::ManyToMany},
        {"stock short under 36 = 2", {a, big}, 1, TripClass::Delivery,
         QStringLiteral("单号：XS000003可派剩余库存不足商品（烧结红砖240×115×53），不能派单！")},
    };
    for (const Case& c : cases) {
        DispatchOutcome out;
        const StepResult r = steps().dispatch(dispatchInput(c.docs, c.vehicles, {}, c.c), out);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.message(), c.message) << c.name;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CarDelivery")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE SongHuoPdDate IS NOT NULL")).toInt(), 0);
    // a return is never tested; a purchase return in pick-up dispatch always is
    dispatch({ret}, 1);
    params[int(SysParam::DispatchCondition)] = 0;
    const int back = document(12, QStringLiteral("CT000005"), "200000");
    DispatchOutcome out;
    const StepResult r = steps().dispatch(dispatchInput({back}, 1, {}, TripClass::Pickup), out);
    EXPECT_EQ(r.message(), QStringLiteral("单号：CT000005可派剩余库存不足商品（烧结红砖240×115×53），不能派单！"));
}

TEST_F(DeliveryTest, StaleListSkipsWhatAnotherWorkstationDid)
{
    const int a = sale(QStringLiteral("XS000001"));
    const int b = sale(QStringLiteral("XS000002"));
    // another dispatcher sends one of the two listed documents first
    auto other = otherWorkstation();
    DispatchOutcome first;
    ASSERT_TRUE(steps(other.get(), QStringLiteral("0102")).dispatch(dispatchInput({b}, 1), first).ok());
    ASSERT_EQ(first.trips.size(), 1);

    DispatchOutcome out;
    ASSERT_TRUE(steps().dispatch(dispatchInput({a, b}, 1), out).ok());
    EXPECT_EQ(out.trips.size(), 1);
    EXPECT_EQ(out.skipped, QStringList{QStringLiteral("XS000002")});
    EXPECT_EQ(out.summary(deliverytext::DispatchOk),
              deliverytext::DispatchOk + QLatin1Char('\n') + deliverytext::NotDone + QStringLiteral("XS000002"));
    EXPECT_EQ(tripsOf(QStringLiteral("XS000002")).size(), 1);

    // the other settles the trip; a stale cancellation list leaves it alone
    ASSERT_TRUE(steps(other.get(), QStringLiteral("0102")).settle(TripClass::Delivery, settled(first.trips[0], true)).ok());
    BatchOutcome cancelled;
    ASSERT_TRUE(steps().cancel({{first.trips[0], QStringLiteral("SHPG"), QStringLiteral("XS000002")}}, cancelled).ok());
    EXPECT_EQ(cancelled.done, 0);
    EXPECT_EQ(cancelled.skipped, QStringList{QStringLiteral("SHPG")});
    EXPECT_EQ(state(QStringLiteral("XS000002")), QStringLiteral("CPD--/d"));
    // nor does a second settlement of it
    const StepResult again = steps().settle(TripClass::Delivery, settled(first.trips[0], false));
    EXPECT_EQ(again.message(), deliverytext::TripGone);
    EXPECT_EQ(state(QStringLiteral("XS000002")), QStringLiteral("CPD--/d"));
}

// Two workstations press "保存派工" on the same document at the same moment: one dispatches
// it, the other waits for the document's lock and then finds it dispatched.
TEST_F(DeliveryTest, TwoWorkstationsDispatchTheSameDocument)
{
    const int rec = sale(QStringLiteral("XS000001"));
    auto c1 = otherWorkstation(QStringLiteral("first"));
    auto c2 = otherWorkstation(QStringLiteral("second"));
    const DispatchInput in = dispatchInput({rec}, 2, porters({"P01"}));
    // the first holds the document's lock inside an open transaction until the second is waiting
    DispatchOutcome out1, out2;
    testsupport::TwoWorkstations race;
    const auto [first, second] = race.run(race.heldOpen(*c1, [&] { return steps(c1.get(), QStringLiteral("0101")).dispatch(in, out1); }),
                                          [&] { return steps(c2.get(), QStringLiteral("0102")).dispatch(in, out2); });
    ASSERT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_EQ(out1.trips.size(), 2);
    EXPECT_TRUE(out2.trips.isEmpty());
    EXPECT_EQ(out2.skipped, QStringList{QStringLiteral("XS000001")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CarDelivery")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SongHuoPdMan FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), rec}}),
              QVariant(QStringLiteral("0101")));
}

// A trip that sent its document back is corrected to delivered on one workstation while
// another dispatches the document again from its list: whichever locks the document first,
// the goods are never both delivered and on the road again.
TEST_F(DeliveryTest, ACorrectionToDeliveredAndADispatchOfTheSameDocument)
{
    struct Case {
        const char* name;
        bool correctionFirst;
        const char* state;   // DeliveryTest::state afterwards
    } cases[] = {
        {"the correction first: the dispatch finds the document arrived", true, "CPD--/d"},
        {"the dispatch first: the correction waits for the later trip", false, "CP---/fo"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString no = QStringLiteral("XS%1").arg(++n, 6, 10, QLatin1Char('0'));
        const int rec = sale(no);
        const int trip = dispatch({rec}, 1)[0];
        ASSERT_TRUE(steps().settle(TripClass::Delivery, settled(trip, false)).ok());
        BatchOutcome approved;
        ASSERT_TRUE(steps().approve(shown({no}), approved).ok());
        ASSERT_EQ(state(no), QStringLiteral("C----/f"));

        auto corrector = otherWorkstation(QStringLiteral("corrector"));
        auto dispatcher = otherWorkstation(QStringLiteral("dispatcher"));
        const DispatchInput in = dispatchInput({rec}, 1, porters({"P01"}));
        DispatchOutcome out;
        auto correct = [&] { return steps(corrector.get(), QStringLiteral("0102")).correct(settled(trip, true)); };
        auto send = [&] { return steps(dispatcher.get(), QStringLiteral("0103")).dispatch(in, out); };
        testsupport::TwoWorkstations race;
        const auto [first, second] = c.correctionFirst ? race.run(race.heldOpen(*corrector, correct), send)
                                                       : race.run(race.heldOpen(*dispatcher, send), correct);
        EXPECT_TRUE(race.secondWaited());
        ASSERT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
        EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
        if (c.correctionFirst) {
            EXPECT_TRUE(out.trips.isEmpty());
            EXPECT_EQ(out.skipped, QStringList{no});
        } else {
            EXPECT_EQ(second.answer, deliverytext::DispatchedAgain);
        }
        EXPECT_EQ(state(no), QString::fromLatin1(c.state));
    }
}

TEST_F(DeliveryTest, SettlementRefusalsInTheirOrder)
{
    const QVector<int> trips = dispatch({sale(QStringLiteral("XS000001"))}, 1);
    const int t = trips[0];
    auto with = [&](auto change) {
        TripInput in = settled(t, true);
        change(in);
        return in;
    };
    struct Case {
        const char* name;
        TripInput in;
        TripClass c;
        QString message, focus;
    } cases[] = {
        {"no plate", with([](TripInput& i) { i.vehicleId = 0; }), TripClass::Delivery, deliverytext::ChooseVehicle, QStringLiteral("CarCPH")},
        {"no person", with([](TripInput& i) { i.SongLaMan.clear(); }), TripClass::Delivery, QStringLiteral("请选择送货人员！"),
         QStringLiteral("SongLaMan")},
        {"no person, pick-up", with([](TripInput& i) { i.SongLaMan.clear(); }), TripClass::Pickup, QStringLiteral("请选择拉货人员！"),
         QStringLiteral("SongLaMan")},
        {"no result", with([](TripInput& i) { i.result = TripInput::Result::None; }), TripClass::Delivery,
         QStringLiteral("请选择送货情况！"), QStringLiteral("RBSuccess")},
        {"no date", with([](TripInput& i) { i.resultDate = QDateTime(); }), TripClass::Delivery, QStringLiteral("请输入送到日期！"),
         QStringLiteral("ResultDate")},
        {"no reason", with([](TripInput& i) { i.result = TripInput::Result::NotDelivered; i.reason = QStringLiteral("  "); }),
         TripClass::Pickup, QStringLiteral("请输入未拉回原因！"), QStringLiteral("NoSuceeNote")},
        {"two points", with([](TripInput& i) { i.GongliNum = QStringLiteral("1.2.3"); }), TripClass::Delivery,
         QStringLiteral("公里数输入错误！"), QStringLiteral("GongliNum")},
        {"five decimals", with([](TripInput& i) { i.AreFee = QStringLiteral("12.34567"); }), TripClass::Delivery,
         QStringLiteral("运费输入错误！（小数点后最多4位数字）"), QStringLiteral("AreFee")},
        {"loads not whole", with([](TripInput& i) { i.TangNum = QStringLiteral("1.5"); }), TripClass::Pickup,
         QStringLiteral("拉货车数输入错误！"), QStringLiteral("TangNum")},
        // figures at or past the bound of every amount, however many digits, and below zero
        {"freight at the bound", with([](TripInput& i) { i.AreFee = QStringLiteral("1000000000000"); }), TripClass::Delivery,
         Currency::beyondLimitText(QStringLiteral("运费")), QStringLiteral("AreFee")},
        {"quantity far past it", with([](TripInput& i) { i.GoodsNumber = QStringLiteral("922337203685477"); }), TripClass::Delivery,
         Currency::beyondLimitText(QStringLiteral("送货总量")), QStringLiteral("GoodsNumber")},
        {"nineteen digits", with([](TripInput& i) { i.OntherFee = QStringLiteral("1234567890123456789"); }), TripClass::Pickup,
         Currency::beyondLimitText(QStringLiteral("其他费用")), QStringLiteral("OntherFee")},
        {"negative toll", with([](TripInput& i) { i.GuolvFee = QStringLiteral("-5"); }), TripClass::Delivery,
         QStringLiteral("过路费不能为负数！"), QStringLiteral("GuolvFee")},
        // a trip without porters takes its porterage from the box
        {"full-width digits", with([](TripInput& i) { i.porters.clear(); i.TruckageFee = QStringLiteral("１２"); }), TripClass::Delivery,
         QStringLiteral("搬运费输入错误！"), QStringLiteral("TruckageFee")},
        {"a porter's fee past the bound", with([](TripInput& i) { i.porters[0].fee = money("1000000000000"); }), TripClass::Delivery,
         Currency::beyondLimitText(QStringLiteral("P01的搬运费")), QStringLiteral("PorterGrid")},
        {"a porter's fee below zero", with([](TripInput& i) { i.porters[0].name = QStringLiteral("孙搬运"); i.porters[0].fee = money("-1"); }),
         TripClass::Pickup, QStringLiteral("孙搬运的搬运费不能为负数！"), QStringLiteral("PorterGrid")},
    };
    for (const Case& c : cases) {
        const StepResult r = steps().settle(c.c, c.in);
        EXPECT_EQ(r.message(), c.message) << c.name;
        EXPECT_EQ(r.focus(), c.focus) << c.name;
    }
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("CP---/o"));
    // the correction's own sentences
    const StepResult r = steps().correct(settled(t, true));
    EXPECT_EQ(r.message(), deliverytext::TripNotSettled);   // an open trip is settled, not corrected
    EXPECT_EQ(steps().correct(with([](TripInput& i) { i.result = TripInput::Result::None; })).message(),
              deliverytext::CorrectChooseResult);
    ASSERT_TRUE(steps().settle(TripClass::Delivery, settled(t, true)).ok());
    EXPECT_EQ(steps().correct(with([](TripInput& i) { i.SongLaMan.clear(); })).message(), deliverytext::CorrectChoosePerson);
    EXPECT_EQ(steps().correct(with([](TripInput& i) { i.resultDate = QDateTime(); })).message(), deliverytext::CorrectEnterDate);
    // a correction keeps the same bound, and writes nothing when refused
    const QVariant freight = scalar(QStringLiteral("SELECT AreFee FROM CarDelivery WHERE DelID = :d"), {{QStringLiteral(":d"), t}});
    EXPECT_EQ(steps().correct(with([](TripInput& i) { i.AreFee = QStringLiteral("99999999999999"); })).message(),
              Currency::beyondLimitText(QStringLiteral("运费")));
    EXPECT_EQ(steps().correct(with([](TripInput& i) { i.porters[0].fee = money("-0.01"); })).focus(), QStringLiteral("PorterGrid"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AreFee FROM CarDelivery WHERE DelID = :d"), {{QStringLiteral(":d"), t}}), freight);
}

TEST_F(DeliveryTest, BatchStepsNameWhatTheyDidNotDo)
{
    sale(QStringLiteral("XS000001"), "1000", false);
    BatchOutcome out;
    EXPECT_EQ(steps().approve({}, out).message(), deliverytext::ChooseDocuments);
    EXPECT_EQ(steps().confirm({}, out).message(), deliverytext::ChooseDocuments);
    EXPECT_EQ(steps().cancel({}, out).message(), deliverytext::ChooseDocuments);
    // a document that is not arrived is not confirmed; one that does not exist is not approved
    ASSERT_TRUE(steps().confirm({QStringLiteral("XS000001")}, out).ok());
    EXPECT_EQ(out.done, 0);
    EXPECT_EQ(out.summary(deliverytext::ConfirmOk), deliverytext::NotDone + QStringLiteral("XS000001"));
    ASSERT_TRUE(steps().approve(shown({QStringLiteral("XS000001"), QStringLiteral("XS999999")}), out).ok());
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.skipped, QStringList{QStringLiteral("XS999999")});
}

TEST_F(DeliveryTest, FiguresAndPorters)
{
    std::optional<Currency> v;
    EXPECT_TRUE(ParseFigure(QStringLiteral(" 12.3456 "), QStringLiteral("运费"), QString(), v).ok());
    EXPECT_EQ(v, money("12.3456"));
    EXPECT_TRUE(ParseFigure(QStringLiteral(".5"), QStringLiteral("运费"), QString(), v).ok());
    EXPECT_EQ(v, money("0.5"));
    EXPECT_TRUE(ParseFigure(QString(), QStringLiteral("运费"), QString(), v).ok());
    EXPECT_FALSE(v.has_value());
    for (const char* bad : {"1.2.3", "1e3", "12,5", "-3", "abc", "."})
        EXPECT_FALSE(ParseFigure(QString::fromLatin1(bad), QStringLiteral("运费"), QString(), v).ok()) << bad;
    // thousands as a clerk groups them, like every amount of the program; out of place, why
    EXPECT_TRUE(ParseFigure(QStringLiteral("1,500.5"), QStringLiteral("运费"), QString(), v).ok());
    EXPECT_EQ(v, money("1500.5"));
    EXPECT_EQ(ParseFigure(QStringLiteral("12,5"), QStringLiteral("运费"), QString(), v).message(),
              QStringLiteral("运费输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）"));

    QVector<Porter> l;
    EXPECT_EQ(AddPorter(l, QString(), QString()).message(), deliverytext::ChoosePorter);
    EXPECT_TRUE(AddPorter(l, QStringLiteral("P01"), QStringLiteral("孙搬运")).ok());
    EXPECT_EQ(AddPorter(l, QStringLiteral("P01"), QStringLiteral("孙搬运")).message(), deliverytext::SamePorter);
    EXPECT_EQ(l.size(), 1);
    l[0].fee = money("30");
    l << Porter{QStringLiteral("P02"), QString(), money("45.5")} << Porter{QStringLiteral("P03"), QString(), std::nullopt};
    EXPECT_EQ(PorterageText(PorterageOf(l)), QStringLiteral("75.50"));
    l[2].fee = money("0.125");
    EXPECT_EQ(PorterageText(PorterageOf(l)), QStringLiteral("75.625"));
}

TEST_F(DeliveryTest, GoodsNameModes)
{
    const int rec = sale(QStringLiteral("XS000001"), "1000.5");
    auto text = [&](int mode) {
        return scalar(QStringLiteral("SELECT dbo.fn_GetDeliveryGoodsName(:r, :m)"), {{QStringLiteral(":r"), rec}, {QStringLiteral(":m"), mode}})
            .toString();
    };
    EXPECT_EQ(text(0), QStringLiteral("烧结红砖 240×115×53 1000.5块"));
    EXPECT_EQ(text(1), QStringLiteral("烧结红砖"));
    EXPECT_EQ(text(2), QStringLiteral("烧结红砖 1000.5块"));
    // the lists read parameter 37 themselves
    setParam(SysParam::DeliveryGoodsTextMode, 2);
    EXPECT_EQ(scalar(deliverysql::DocumentListBase() + QStringLiteral(" and a.InOutRecnum = :r"), {{QStringLiteral(":r"), rec}}).isValid(), true);
    SqlResult q = db().run(deliverysql::DocumentListBase() + QStringLiteral(" and a.InOutRecnum = :r"), {{QStringLiteral(":r"), rec}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("GoodsName")).toString(), QStringLiteral("烧结红砖 1000.5块"));
    EXPECT_EQ(q.value(QStringLiteral("InOutTypeName")).toString(), QStringLiteral("销售出库单"));
    EXPECT_EQ(q.value(QStringLiteral("StoreName")).toString(), QStringLiteral("成品一库"));
}
