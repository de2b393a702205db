// Two workstations at the rows a delivery step names: a correction saved from a copy read
// before another workstation's correction, an approval of a document changed since its list
// showed it, a vehicle, person or porter gone before the save, and a plate changed before it.
#include "DeliveryFixture.h"

#include "OtherDeliverySteps.h"
#include "TwoWorkstations.h"
#include "db/DbError.h"

using namespace delivery;

namespace {

class WhatTheFormShowedTest : public DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        if (HasFatalFailure()) return;
        other = otherWorkstation(QStringLiteral("workstationB"));
    }
    QString tripRow(int delId)
    {
        return scalar(QStringLiteral("SELECT concat_ws('/', CarCPH, SongLaMan, AreFee, TruckageFee, Notes, (SELECT string_agg(TruckMan"
                                     " || '=' || coalesce(TruckFee::text, '-'), ',' ORDER BY RecNum) FROM CarDelivery_Detail d"
                                     " WHERE d.DelID = c.DelID)) FROM CarDelivery c WHERE DelID = :d"),
                      {{QStringLiteral(":d"), delId}})
            .toString();
    }
    static Porter porter(const char* code, const char* name, const char* fee = nullptr)
    {
        return Porter{QString::fromLatin1(code), QString::fromUtf8(name), fee ? std::optional<Currency>(money(fee)) : std::nullopt};
    }

    std::unique_ptr<Connection> other;
};

} // namespace

// Workstation A loads a settled trip; B corrects its fee and adds a porter; A's correction of
// the note alone, from its copy, is refused and B's fee and porter stay. Read again, A's
// correction goes through.
TEST_F(WhatTheFormShowedTest, ACorrectionFromACopyReadBeforeAnotherIsRefused)
{
    const int t = dispatch({sale(QStringLiteral("XS000001"))}, 1, porters({"P01", "P02"}))[0];
    TripInput settlement = settled(t, true);
    settlement.AreFee = QStringLiteral("138");
    settlement.porters = {porter("P01", "孙搬运", "30"), porter("P02", "李搬运", "45.5")};
    ASSERT_TRUE(steps().settle(TripClass::Delivery, settlement).ok());

    TripInput a = settled(t, true);   // A's editor loads the trip
    a.AreFee = QStringLiteral("138");
    a.porters = settlement.porters;
    TripInput b = settled(t, true);   // so does B's
    b.AreFee = QStringLiteral("500");
    b.porters = settlement.porters;
    b.porters << porter("P03", "周搬运", "40");
    ASSERT_TRUE(steps(other.get(), QStringLiteral("0102")).correct(b).ok());
    const QString afterB = tripRow(t);
    EXPECT_EQ(afterB, QStringLiteral("鲁A10001/D01/500.0000/115.5000//P01=30.0000,P02=45.5000,P03=40.0000"));

    a.Notes = QStringLiteral("A: 客户签收单已收回");
    const StepResult stale = steps().correct(a);
    EXPECT_EQ(stale.message(), deliverytext::TripChanged);
    EXPECT_EQ(tripRow(t), afterB);

    TripInput again = settled(t, true);   // A reads the trip anew
    again.AreFee = QStringLiteral("500");
    again.porters = b.porters;
    again.Notes = a.Notes;
    ASSERT_TRUE(steps().correct(again).ok());
    EXPECT_EQ(tripRow(t), QStringLiteral("鲁A10001/D01/500.0000/115.5000/A: 客户签收单已收回/P01=30.0000,P02=45.5000,P03=40.0000"));
}

// A 销售特权修改 on another workstation (its address and the change count) after the approval
// list showed the sale: the approval from that list leaves it, and a list read anew approves it.
TEST_F(WhatTheFormShowedTest, AnApprovalOfADocumentChangedSinceTheListShowedItIsNotDone)
{
    sale(QStringLiteral("XS000001"), "1000", false);
    const auto listed = shown({QStringLiteral("XS000001")});
    other->execute(QStringLiteral("UPDATE StoreGoodsInOut SET UserAddress = '新区建设路20号', EditNum = EditNum + 1"
                                  " WHERE InOutNo = 'XS000001'"));
    BatchOutcome out;
    ASSERT_TRUE(steps().approve(listed, out).ok());
    EXPECT_EQ(out.done, 0);
    EXPECT_EQ(out.summary(deliverytext::ApproveOk), deliverytext::NotDone + QStringLiteral("XS000001"));
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("-----/"));
    ASSERT_TRUE(steps().approve(shown({QStringLiteral("XS000001")}), out).ok());
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("C----/"));
}

// What a form chose is gone when its step runs: the vehicle deleted or disposed, the person or
// a porter deleted on another workstation. The step refuses by the name the form showed and
// writes nothing.
TEST_F(WhatTheFormShowedTest, AVehiclePersonOrPorterGoneMeanwhileIsRefusedByName)
{
    sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarName, JsyMan) VALUES ('鲁B20001', '备用一', 'D02'), ('鲁B20002', '备用二', 'D02'),"
                       " ('鲁B20003', '备用三', 'D02'), ('鲁B20004', '备用四', 'D02'), ('鲁B20005', '备用五', 'D02')"));
    for (const auto& [code, name] : {std::pair{"P04", "吴搬运"}, {"P05", "郑搬运"}, {"P06", "王搬运"}, {"D03", "孙司机"}})
        seed::staff(db(), {.code = QString::fromLatin1(code), .name = u(name), .roles = code[0] == 'P' ? staffrole::Porter : staffrole::Driver,
                           .onDuty = 1});
    const int open = dispatch({sale(QStringLiteral("XS000001"))}, 1)[0];
    const int done = dispatch({sale(QStringLiteral("XS000002"))}, 1)[0];
    ASSERT_TRUE(steps().settle(TripClass::Delivery, settled(done, true)).ok());
    const int waiting = sale(QStringLiteral("XS000003"));

    // the vehicles as the forms showed them, before any was deleted
    QMap<QString, int> shownId;
    for (int i = 1; i <= 5; ++i) shownId.insert(u("鲁B2000%1").arg(i), vehicleId(u("鲁B2000%1").arg(i)));
    for (int i = 0; i < 3; ++i) shownId.insert(plate(i), vehicleId(plate(i)));
    const auto car = [&](const char* plate) { return DispatchVehicle{shownId.value(u(plate)), u(plate), QString()}; };
    const auto onto = [&](const char* plate, QVector<Porter> who = {}) {
        DispatchInput in = dispatchInput({waiting}, 0, std::move(who));
        in.vehicles = {car(plate)};
        DispatchOutcome out;
        return steps().dispatch(in, out);
    };
    const auto settleWith = [&](const char* plate, const QString& person, const QString& personName) {
        TripInput in = settled(open, true);
        in.vehicleId = shownId.value(u(plate));
        in.CarCPH = u(plate);
        in.SongLaMan = person;
        in.SongLaManName = personName;
        return steps().settle(TripClass::Delivery, in);
    };
    const auto otherDelivery = [&](const char* plate, QVector<deliverylists::OtherDeliveryPorter> who = {}) {
        deliverylists::OtherDeliveryInput in;
        in.plate = u(plate);
        in.vehicleId = shownId.value(u(plate));
        in.delDate = QDateTime(QDate(2024, 3, 7), QTime(8, 0));
        in.kind = 1;
        in.kindText = u("送样品");
        in.driverCode = QStringLiteral("D01");
        in.driverText = u("赵司机");
        in.content = u("样品砖");
        in.porters = std::move(who);
        return deliverylists::OtherDeliverySteps(env()).save(in, QStringLiteral("0101")).refusal();
    };
    const QString removeCar = QStringLiteral("DELETE FROM CarListInfo WHERE CarCPH = :k");
    const QString disposeCar = QStringLiteral("UPDATE CarListInfo SET CarFlag = 1 WHERE CarCPH = :k");
    const QString removePerson = QStringLiteral("DELETE FROM DepartPeson WHERE C_code = :k");
    struct Case {
        const char* what;
        QString gone;           // B's statement, on the key below
        const char* key;
        std::function<StepResult()> save;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"dispatch onto a vehicle deleted", removeCar, "鲁B20001", [&] { return onto("鲁B20001"); },
         "车辆“鲁B20001”已不存在，请重新选择车辆！", "CarChosen"},
        {"dispatch onto a vehicle disposed", disposeCar, "鲁B20002", [&] { return onto("鲁B20002"); },
         "车辆“鲁B20002”已清理，请重新选择车辆！", "CarChosen"},
        {"dispatch with a porter deleted", removePerson, "P04", [&] { return onto("鲁A10002", {porter("P04", "吴搬运")}); },
         "搬运员“吴搬运”已不存在，请重新选择搬运员！", "PorterChosen"},
        {"settlement onto a vehicle deleted", removeCar, "鲁B20003", [&] { return settleWith("鲁B20003", u("D01"), u("赵司机")); },
         "车辆“鲁B20003”已不存在，请重新选择车辆！", "CarCPH"},
        {"settlement by a person deleted", removePerson, "D03", [&] { return settleWith("鲁A10001", u("D03"), u("孙司机")); },
         "送货人员“孙司机”已不存在，请重新选择送货人员！", "SongLaMan"},
        {"correction with a porter deleted", removePerson, "P05",
         [&] {
             TripInput in = settled(done, true);
             in.porters = {porter("P05", "郑搬运", "20")};
             return steps().correct(in);
         },
         "搬运员“郑搬运”已不存在，请重新选择搬运员！", "PorterGrid"},
        {"other delivery onto a vehicle deleted", removeCar, "鲁B20004", [&] { return otherDelivery("鲁B20004"); },
         "车辆“鲁B20004”已不存在，请重新选择车辆！", "CarCPH"},
        {"other delivery onto a vehicle disposed", disposeCar, "鲁B20005", [&] { return otherDelivery("鲁B20005"); },
         "车辆“鲁B20005”已清理，请重新选择车辆！", "CarCPH"},
        {"other delivery with a porter deleted", removePerson, "P06",
         [&] { return otherDelivery("鲁A10003", {{u("P06"), u("王搬运"), std::nullopt}}); }, "搬运员“王搬运”已不存在，请重新选择搬运员！",
         "PorterGrid"},
    };
    const auto written = [this] {
        return scalar(QStringLiteral("SELECT count(*) || '|' || string_agg(concat_ws('/', DelID, CarCPH, SongLaMan, DelFlag, UpdateDate),"
                                     " ',' ORDER BY DelID) || '|' || (SELECT count(*) FROM CarDelivery_Detail) || '|'"
                                     " || (SELECT string_agg(coalesce(SongHuoPdDate::text, '-'), ',' ORDER BY InOutNo) FROM StoreGoodsInOut)"
                                     " FROM CarDelivery"))
            .toString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        other->execute(c.gone, {{QStringLiteral(":k"), u(c.key)}});
        const QString before = written();
        const StepResult r = c.save();
        EXPECT_EQ(r.message(), u(c.message));
        EXPECT_EQ(r.focus(), QString::fromLatin1(c.focus));
        EXPECT_EQ(written(), before);
    }
}

// The vehicle a step names is kept until it commits: a delete begun meanwhile waits and then
// finds the trip (the key refuses it); a delete that came first makes the dispatch refuse it by
// name.
TEST_F(WhatTheFormShowedTest, ADeleteOfTheVehicleWaitsForTheDispatchThatNamesIt)
{
    const int first = sale(QStringLiteral("XS000001"));
    const DispatchInput in = dispatchInput({first}, 1);
    const int car = in.vehicles[0].Recnum;
    auto a = otherWorkstation(QStringLiteral("dispatcher")), b = otherWorkstation(QStringLiteral("registrar"));
    const auto remove = [&] {
        b->execute(QStringLiteral("DELETE FROM CarListInfo WHERE Recnum = :r"), {{QStringLiteral(":r"), car}});
        return StepResult::done();
    };
    DispatchOutcome out;
    {
        testsupport::TwoWorkstations race;
        const auto [dispatched, removed] =
            race.run(race.heldOpen(*a, [&] { return steps(a.get()).dispatch(in, out); }), remove);
        EXPECT_TRUE(race.secondWaited());
        EXPECT_TRUE(dispatched.done()) << dispatched.answer.toStdString() << dispatched.error.toStdString();
        EXPECT_FALSE(removed.error.isEmpty());   // the vehicle is named by a trip now
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery c JOIN CarListInfo v ON v.CarCPH = c.CarCPH")), 1);
    }
    sql(QStringLiteral("DELETE FROM CarDelivery_Detail"));
    sql(QStringLiteral("DELETE FROM CarDelivery"));
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoPdDate = NULL, SongHuoPdMan = NULL"));
    {
        testsupport::TwoWorkstations race;
        const auto [removed, dispatched] = race.run(race.heldOpen(*b, remove), [&] { return steps(a.get()).dispatch(in, out); });
        EXPECT_TRUE(race.secondWaited());
        EXPECT_TRUE(removed.done()) << removed.error.toStdString();
        EXPECT_EQ(dispatched.answer, u("车辆“鲁A10001”已不存在，请重新选择车辆！"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery")), 0);
        EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("C----/"));
    }
}

// A plate changed on another workstation after the form showed the vehicle: the dispatch and
// the settlement write the trip for the vehicle shown, under the plate it has now, and a
// settled trip goes on following its vehicle's plate.
TEST_F(WhatTheFormShowedTest, APlateRenamedBeforeTheSaveStaysTheVehiclesPlate)
{
    const DispatchInput in = dispatchInput({sale(QStringLiteral("XS000001"))}, 1);
    const int car = in.vehicles[0].Recnum;
    const auto rename = [&](const char* plate) {
        other->execute(QStringLiteral("UPDATE CarListInfo SET CarCPH = :p WHERE Recnum = :r"), {{QStringLiteral(":p"), u(plate)}, {QStringLiteral(":r"), car}});
    };
    const auto tripsOfTheVehicle = [&] {
        return scalar(QStringLiteral("SELECT string_agg(c.CarCPH, ',') FROM CarDelivery c JOIN CarListInfo v ON v.CarCPH = c.CarCPH"
                                     " WHERE v.Recnum = :r"),
                      {{QStringLiteral(":r"), car}})
            .toString();
    };
    rename("鲁A20001");   // after the dispatch list was read
    DispatchOutcome out;
    ASSERT_TRUE(steps().dispatch(in, out).ok());
    ASSERT_EQ(out.trips.size(), 1);
    EXPECT_EQ(tripsOfTheVehicle(), QStringLiteral("鲁A20001"));

    TripInput settlement = settled(out.trips[0], true);   // the editor shows 鲁A20001
    settlement.vehicleId = car;
    settlement.CarCPH = u("鲁A20001");
    rename("鲁A30001");
    ASSERT_TRUE(steps().settle(TripClass::Delivery, settlement).ok());
    EXPECT_EQ(tripsOfTheVehicle(), QStringLiteral("鲁A30001"));
    rename("鲁A40001");
    EXPECT_EQ(tripsOfTheVehicle(), QStringLiteral("鲁A40001"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery WHERE CarCPH IN ('鲁A10001', '鲁A20001', '鲁A30001')")), 0);
}
