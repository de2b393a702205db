// The register's steps: a plate names one vehicle (the database decides between two
// workstations), a renamed plate takes its records and trips along, disposal and restore,
// the window of the expiry lists, and the register's list with its drivers.
#include "VehicleTestData.h"

#include "OrgSteps.h"
#include "TwoWorkstations.h"
#include "VehicleRegisterSteps.h"
#include "db/DataSet.h"
#include "db/DbError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using namespace vehicles;

namespace {

// Runs the register's steps against a test database and checks both the answer a step gives and
// the rows it leaves behind. A test seeds vehicles with the inherited helpers, calls a step
// through a workstation or a connection, then reads the tables back with plain SQL or runs a list
// query through plates(). Where two users meet, a second connection plays the other workstation,
// and the order in which each side reads, locks and commits is what the test is about. Some tests
// write past the steps with direct SQL, to show that the database keeps a rule by itself.
class RegisterStepsTest : public VehicleTest {
protected:
    // Fills each field with a text and the id of its item, so that the entry passes checkVehicle
    // and a refusal can be put down to the plate or to the one field a test changes.
    VehicleEntry entry(const QString& plate)
    {
        VehicleEntry e;
        e.plate = plate;
        e.name = u("东风");
        e.colour = u("白色");
        e.typeText = u("货车");
        e.typeId = 1;
        e.fuelText = u("柴油");
        e.fuelId = 1;
        e.departText = u("车队");
        e.departId = 1;
        return e;
    }
    // Goes past checkVehicle straight to the table, so what answers is the database's own rule on
    // plates. The connection is a parameter because either workstation may be the writer.
    void insertVehicle(Connection& c, const QString& plate)
    {
        c.execute(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarName, CarFlag) VALUES (:p, 'x', 0)"), {{QStringLiteral(":p"), plate}});
    }
    // Keeps the rows in the order the query returns them, so comparing with an expected list also
    // checks the sorting.
    QStringList plates(const ListQuery& q)
    {
        DataSet ds;
        ds.open(q.sql(), q.params());
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.value(r, QStringLiteral("CarCPH")).toString();
        return out;
    }
};

TEST_F(RegisterStepsTest, ThePlateNamesOneVehicleEvenWhenTwoWorkstationsSaveItAtOnce)
{
    loginAdmin();
    // After the plate, addVehicle takes the department and the CarFlag; it returns the Recnum,
    // which the "own plate" case below needs.
    const int own = addVehicle(QStringLiteral("XA100"));
    addVehicle(QStringLiteral("ZC789"), 1, 1);   // disposed: its plate is still taken
    struct Case {
        const char* plate;
        int recnum;
        const char* refusal;
    };
    // A plate of blanks counts as empty, and case is ignored: "zc789" meets the disposed ZC789.
    // The Recnum leaves the vehicle's own row out of the search, so XA100 is refused for a new
    // vehicle (0) but accepted for the vehicle that already has it.
    const Case cases[] = {
        {"  ", 0, "车牌号不能为空!"},
        {"zc789", 0, "车牌号重复!"},
        {"xa100", 0, "车牌号重复!"},
        {"XA100", own, nullptr},   // the vehicle's own plate
        {"XB200", 0, nullptr},
    };
    for (const Case& c : cases) {
        const StepResult r = checkVehicle(db(), entry(QString::fromLatin1(c.plate)), c.recnum);
        // An accepted entry has an empty message, so one comparison covers both outcomes.
        EXPECT_EQ(r.message(), c.refusal ? u(c.refusal) : QString()) << c.plate;
    }
    // The same plate passed in the table above with typeId 1, so the -1 alone causes this refusal.
    VehicleEntry typed = entry(QStringLiteral("XB200"));
    typed.typeId = -1;   // typed text that is no item
    EXPECT_TRUE(checkVehicle(db(), typed, 0).refused());

    // both workstations find the plate free; the database lets only the first save it
    auto other = otherWorkstation();
    // Both checks run before either insert, so neither can see the other's plate. The spelling
    // differs in case to show that the database's rule ignores case as the check does.
    EXPECT_FALSE(checkVehicle(db(), entry(QStringLiteral("YB300")), 0).refused());
    EXPECT_FALSE(checkVehicle(*other, entry(QStringLiteral("yb300")), 0).refused());
    // The transaction stays open over the next insert: while this row is uncommitted, the database
    // can't yet tell whether the other one is a duplicate and makes it wait.
    Transaction mine(db());
    insertVehicle(db(), QStringLiteral("YB300"));
    // In milliseconds. Both connections are driven in turn by this one test, so without a limit
    // the second insert would wait for a commit that is never reached.
    other->execute(QStringLiteral("SET lock_timeout = 300"));
    EXPECT_THROW(insertVehicle(*other, QStringLiteral("yb300")), DbError);   // waits for the first, gives up
    mine.commit();
    // With the first row committed there is nothing left to wait for, and the error is now the
    // duplicate itself instead of the timeout. That is the error plateFailure has to recognise.
    try {
        insertVehicle(*other, QStringLiteral("yb300"));
        // Without this line an insert that went through would skip the catch block and its check
        // unnoticed.
        ADD_FAILURE() << "a second vehicle with the plate was stored";
    } catch (const DbError& e) {
        // The late refusal by the database reads the same as the early one by checkVehicle.
        EXPECT_EQ(plateFailure(e).message(), u("车牌号重复!"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo WHERE lower(CarCPH) = 'yb300'")), 1);
}

// Whoever renames the vehicle, however stale his other columns: the plate is the vehicle's, and
// its records and trips follow it in the same statement.
TEST_F(RegisterStepsTest, ARenamedPlateTakesItsRecordsAndTripsAlong)
{
    const int car = addVehicle(QStringLiteral("XA100"));
    // Begins with the whole of the other plate, so a rename that matched by prefix would carry
    // this vehicle's record along and be caught by the counts below.
    addVehicle(QStringLiteral("XA1000"));
    const QDateTime t(QDate(2026, 3, 1), QTime(8, 0));
    addRecord(1, QStringLiteral("XA100"), t);
    addRecord(4, QStringLiteral("XA100"), t);
    addRecord(4, QStringLiteral("XA1000"), t);
    addTrip(QStringLiteral("XA100"), t);
    // A bare UPDATE without a register step: the records and trips can only follow because the
    // database takes them along.
    db().execute(QStringLiteral("UPDATE CarListInfo SET CarCPH = 'XA101' WHERE Recnum = :r"), {{QStringLiteral(":r"), car}});
    // Both records of XA100 follow, whatever their type (1 and 4).
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarFuzhuInfo WHERE CarCPH = 'XA101'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery WHERE CarCPH = 'XA101'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarFuzhuInfo WHERE CarCPH = 'XA1000'")), 1);   // another vehicle's
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarFuzhuInfo WHERE CarCPH = 'XA100'")), 0);
    // a trip or record of a plate that no vehicle has is never stored
    EXPECT_THROW(addTrip(QStringLiteral("XA100"), t), DbError);
    EXPECT_THROW(addRecord(1, QStringLiteral("XA100"), t), DbError);
}

TEST_F(RegisterStepsTest, DisposalAndRestoreKeepTheVehicleAndItsOtherBits)
{
    loginAdmin();
    const int car = addVehicle(QStringLiteral("XA100"), 1, 256);   // a bit of no meaning, kept throughout
    addRecord(0, QStringLiteral("XA100"), QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    const Workstation ws = workstation();
    // The typed plate is trimmed and compared without regard to case.
    EXPECT_EQ(findActiveVehicle(ws, QStringLiteral(" xa100 ")), car);

    DisposalEntry e;
    e.plate = QStringLiteral("XA100");
    // What the editor saw of the vehicle, read before the save. saveDisposal compares it with the
    // row as it then stands.
    e.seen = shownVehicle(car);
    e.methodText = u("出售");
    e.methodId = 2;
    e.departText = u("车队");
    e.departId = 1;
    e.manText = u("李经办");
    e.manCode = QStringLiteral("0401");
    e.date = QDate(2026, 5, 4);
    e.name = u("某公司");
    ASSERT_TRUE(checkDisposal(e).ok());
    ASSERT_TRUE(saveDisposal(ws, car, e).ok());
    // 256 + 1 = 257: disposal adds its own bit and leaves the others. Writing a plain 1 would lose
    // the 256.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarFlag FROM CarListInfo WHERE Recnum = :r"), {{QStringLiteral(":r"), car}}).toInt(), 257);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ChuliMoneys FROM CarListInfo")).isNull());   // no amount given
    EXPECT_EQ(findActiveVehicle(ws, QStringLiteral("XA100")), 0);   // no longer offered
    EXPECT_EQ(plates(disposalList(OperatorScopes(), {})), QStringList{QStringLiteral("XA100")});
    // The whole remark is compared, so a change to the wording of the log fails here.
    EXPECT_EQ(count(u("SELECT count(*) FROM z_sys_log WHERE c_remarks = '车辆清理信息 车牌号：XA100'")), 1);

    ASSERT_TRUE(restoreVehicle(ws, car).ok());
    // Restoring takes away just the disposal bit, 257 - 1 = 256. ChuliFlag goes back to null, not
    // to 0, while the person who handled the disposal stays on the row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarFlag FROM CarListInfo")).toInt(), 256);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ChuliFlag FROM CarListInfo")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ChuliMan FROM CarListInfo")).toString(), QStringLiteral("0401"));   // kept
    // The record written before the disposal is still there after both steps.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarFuzhuInfo WHERE CarCPH = 'XA100'")), 1);
    EXPECT_EQ(findActiveVehicle(ws, QStringLiteral("XA100")), car);
    EXPECT_TRUE(plates(disposalList(OperatorScopes(), {})).isEmpty());
    // restoring it again (another workstation's stale list) changes nothing
    EXPECT_TRUE(restoreVehicle(ws, car).refused());
    // Still one line: the refused second restore wrote no log.
    EXPECT_EQ(count(u("SELECT count(*) FROM z_sys_log WHERE c_remarks = '恢复车辆档案 车牌号：XA100'")), 1);

    // a vehicle with records is not deleted; one without is, with its photo
    EXPECT_TRUE(deleteVehicle(ws, car).refused());
    // This vehicle has no record or trip, unlike the one above whose record blocks its deletion.
    const int spare = addVehicle(QStringLiteral("XB200"));
    storePhoto(db(), spare, QByteArray("photo"));
    storePhoto(db(), spare, QByteArray("again"));   // one photo row per vehicle
    EXPECT_EQ(readPhoto(db(), spare), QByteArray("again"));
    ASSERT_TRUE(deleteVehicle(ws, spare).ok());
    // The spare vehicle had the one photo in the table, so zero means it went with its vehicle.
    // The remaining vehicle is the one that was refused.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ImgDataInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo")), 1);
}

// What a disposal save does is what its editor showed: a vehicle disposed, restored or
// disposed anew on another workstation since is refused, and the other workstation's save stays.
TEST_F(RegisterStepsTest, ADisposalSavesWhatItsEditorShowed)
{
    loginAdmin();
    const Workstation ws = workstation();
    auto other = otherWorkstation(QStringLiteral("workstationB"));
    // A workstation of its own on the second connection, so its saves reach the first one as
    // another user's would.
    const Workstation b = simulatedWorkstation(*other);
    // Reads the vehicle at the moment of the call, so when it is called decides what the editor
    // has seen. It hides the fixture's entry(), which builds a vehicle entry instead.
    const auto entry = [&](int car, bool disposedShown, const char* to) {
        DisposalEntry e;
        e.plate = scalar(QStringLiteral("SELECT CarCPH FROM CarListInfo WHERE Recnum = :r"), {{QStringLiteral(":r"), car}}).toString();
        e.shownDisposed = disposedShown;
        e.seen = shownVehicle(car);
        e.methodText = u("出售");
        e.methodId = 2;
        e.departText = u("车队");
        e.departId = 1;
        e.manText = u("李经办");
        e.manCode = QStringLiteral("0401");
        e.name = u(to);
        return e;
    };
    struct Case {
        const char* what;
        int flag;                 // the vehicle as both editors show it
        std::function<StepResult(int car)> onB;
        QString refusal;
        const char* after;        // CarFlag / ChuliName afterwards
    };
    // Each row is A's save arriving after B's. In the third, CarFlag is 1 both before and after
    // B's save, so comparing the flag alone would let A overwrite 乙公司; the refusal has to come
    // from the rest of what the editor saw.
    const Case cases[] = {
        {"a second disposal", 0, [&](int car) { return saveDisposal(b, car, entry(car, false, "乙公司")); }, DisposedMeanwhile, "1/乙公司"},
        {"a rewrite after a restore", 1, [&](int car) { return restoreVehicle(b, car); }, RestoredMeanwhile, "0/-"},
        {"a rewrite over another", 1, [&](int car) { return saveDisposal(b, car, entry(car, true, "乙公司")); }, VehicleChanged, "1/乙公司"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new plate (XD1, XD2, XD3), since a plate can be stored once only.
        const int car = addVehicle(QStringLiteral("XD%1").arg(++n), 1, c.flag);
        // Must be built before B acts. Taken afterwards it would hold B's result, and there would
        // be nothing stale to refuse.
        const DisposalEntry shown = entry(car, c.flag == 1, "甲公司");   // A's editor
        ASSERT_TRUE(c.onB(car).ok());
        EXPECT_EQ(saveDisposal(ws, car, shown).message(), c.refusal);
        // Joining with a null gives null in SQL, so an unset ChuliName is shown as "-". The
        // vehicle in the second case was created as disposed without a name, hence "0/-".
        EXPECT_EQ(scalar(QStringLiteral("SELECT CarFlag || '/' || coalesce(ChuliName, '-') FROM CarListInfo WHERE Recnum = :r"),
                         {{QStringLiteral(":r"), car}})
                      .toString(),
                  u(c.after));
    }
}

TEST_F(RegisterStepsTest, TheExpiryListsCountWholeDaysFromTodayPastDatesIncluded)
{
    // The dates below are laid out around one reading of today, so the expected lists hold on
    // whatever day the test runs.
    const QDate today = serverToday();
    // The expiry date is written by a separate UPDATE; an empty QVariant stores null.
    const auto vehicle = [&](const char* plate, const QVariant& date, int flag = 0, int depart = 1) {
        const int r = addVehicle(QString::fromLatin1(plate), depart, flag);
        sql(QStringLiteral("UPDATE CarListInfo SET BaoxianDaoqiDate = :d WHERE Recnum = :r"),
            {{QStringLiteral(":d"), date}, {QStringLiteral(":r"), r}});
    };
    // With a window of 5 days the hour must not count: P3 at 18:00 on the fifth day is in, P4 at
    // midnight six hours later is out. P2 at 23:00 today is due even with a window of 0.
    vehicle("P1", QDateTime(today.addDays(-40), QTime(0, 0)));
    vehicle("P2", QDateTime(today, QTime(23, 0)));
    vehicle("P3", QDateTime(today.addDays(5), QTime(18, 0)));
    vehicle("P4", QDateTime(today.addDays(6), QTime(0, 0)));
    vehicle("P5", QVariant());                                        // no date: never
    vehicle("P6", QDateTime(today.addDays(-1), QTime(0, 0)), 1);      // disposed: never
    vehicle("P7", QDateTime(today, QTime(0, 0)), 0, 0);               // no department: for everyone
    vehicle("P8", QDateTime(today, QTime(0, 0)), 0, 2);               // outside the operator's departments
    DataScopes scopes;
    scopes.departs = DataScope::departments({1});
    // The list is not in order of date: P7, due today, stands after P3, due in five days.
    EXPECT_EQ(plates(expiryList(scopes, ExpiryKind::Insurance, 5)),
              (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P7")}));
    // A window of 0 drops P3 but keeps what is due today and what is long past, since there is no
    // lower bound.
    EXPECT_EQ(plates(expiryList(scopes, ExpiryKind::Insurance, 0)),
              (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P7")}));
    // Just the insurance date was filled, so another kind finds nothing: it looks at a different
    // column.
    EXPECT_TRUE(plates(expiryList(scopes, ExpiryKind::AnnualCheck, 5)).isEmpty());
}

TEST_F(RegisterStepsTest, TheListShowsEachVehicleOnceWithItsDriversName)
{
    struct Case {
        const char* plate;
        QVariant driver;     // JsyMan
        QVariant name;       // JsyManName listed
        bool disposed = false;
    };
    // D4 and D5 have no matching person and must stay in the list with an empty name; a join that
    // demands a match would drop them.
    const Case cases[] = {
        {"D1", QStringLiteral("0201"), u("张司机")},
        {"D2", QStringLiteral("0201"), u("张司机")},         // two vehicles of one driver
        {"D3", QStringLiteral("0401"), u("李经办"), true},   // disposed
        {"D4", QVariant(), QVariant()},                       // no driver
        {"D5", QStringLiteral("9999"), QVariant()},           // a code that names nobody
    };
    for (const Case& c : cases) {
        const int r = addVehicle(QString::fromLatin1(c.plate), 1, c.disposed ? 1 : 0);
        sql(QStringLiteral("UPDATE CarListInfo SET JsyMan = :j WHERE Recnum = :r"), {{QStringLiteral(":j"), c.driver}, {QStringLiteral(":r"), r}});
    }
    VehicleFilter f;
    // The disposed D3 is expected in the list too, so the filter must let both states through.
    f.status = VehicleStatus::All;
    const ListQuery q = vehicleList(DataScopes(), f);
    DataSet ds;
    ds.open(q.sql(), q.params());
    // Stops the test on a mismatch, because the loop below uses the row number as an index into
    // cases and would run past its end with extra rows.
    ASSERT_EQ(ds.recordCount(), int(std::size(cases)));
    for (int i = 0; i < ds.recordCount(); ++i) {
        // Pairs row and case by position, which relies on the list coming in the order D1 to D5.
        const Case& c = cases[i];
        SCOPED_TRACE(c.plate);
        EXPECT_EQ(ds.value(i, QStringLiteral("CarCPH")).toString(), QString::fromLatin1(c.plate));
        // Checked in both directions: a code that names nobody gives null, not the code itself or
        // an empty text.
        EXPECT_EQ(ds.value(i, QStringLiteral("JsyManName")).isNull(), c.name.isNull());
        if (!c.name.isNull()) {
            EXPECT_EQ(ds.value(i, QStringLiteral("JsyManName")).toString(), c.name.toString());
        }
        EXPECT_EQ(ds.value(i, QStringLiteral("CarFlagName")).toString(), c.disposed ? u("已清理") : u("正常"));
        EXPECT_EQ(ds.value(i, QStringLiteral("DepartName")).toString(), u("车队"));
    }
}

TEST_F(RegisterStepsTest, ABatchMoveRefusedForOneVehicleMovesNone)
{
    loginAdmin();
    QVector<int> ids;
    for (const char* plate : {"XA100", "XB200", "XC300"}) ids << addVehicle(QString::fromLatin1(plate));
    // the database refuses the second vehicle's move
    sql(QStringLiteral("CREATE FUNCTION test_refuse_move() RETURNS trigger LANGUAGE plpgsql AS $$"
                       " BEGIN IF NEW.CarCPH = 'XB200' AND NEW.DepartID = 2 THEN RAISE EXCEPTION 'refused'; END IF;"
                       " RETURN NEW; END $$"));
    // Fires for each updated row and raises for XB200 going to department 2 alone. The other two
    // moves would succeed by themselves, so it shows whether the failure undoes them.
    sql(QStringLiteral("CREATE TRIGGER test_refuse_move BEFORE UPDATE ON CarListInfo FOR EACH ROW EXECUTE FUNCTION test_refuse_move()"));
    // The plates are given in the same order as the ids.
    EXPECT_THROW(moveVehicles(workstation(), ids, {QStringLiteral("XA100"), QStringLiteral("XB200"), QStringLiteral("XC300")}, 2), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo WHERE DepartID = 1")), 3);
    // The trigger is still there; without XB200 in the batch, the same move goes through for the
    // other two.
    moveVehicles(workstation(), {ids[0], ids[2]}, {QStringLiteral("XA100"), QStringLiteral("XC300")}, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo WHERE DepartID = 2")), 2);
}

// 部门更换 against another workstation: a department deleted meanwhile (the tree here still
// shows it) or a plate deleted meanwhile is refused by name and moves nothing; while a move
// holds its department, a delete of it waits and then finds the vehicle in it; while a delete
// holds it, a move waits and then finds it gone.
TEST_F(RegisterStepsTest, AMoveToADepartmentOrOfAVehicleGoneMeanwhileIsRefusedByName)
{
    loginAdmin();
    const int xa = addVehicle(QStringLiteral("XA100"));
    const int xb = addVehicle(QStringLiteral("XB200"));
    sql(u("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (3, '03', '仓储'), (4, '04', '维修')"));
    // The query returns a department number, so count(whereIs) below reads where XA100 is and is
    // no count of rows.
    const QString whereIs = QStringLiteral("SELECT DepartID FROM CarListInfo WHERE CarCPH = 'XA100'");
    auto other = otherWorkstation();
    ASSERT_TRUE(DepartmentSteps::remove(3, Workstation{&*other}).ok());
    // The department's row is already gone, so the name in the refusal comes from the last
    // argument.
    EXPECT_EQ(moveVehicles(workstation(), {xa, xb}, {QStringLiteral("XA100"), QStringLiteral("XB200")}, 3, u("仓储")).message(),
              u("部门“仓储”已不存在，车辆未移动，请刷新部门后再试！"));
    other->execute(QStringLiteral("DELETE FROM CarListInfo WHERE CarCPH = 'XB200'"));
    // XA100 still exists, yet the batch is refused as a whole and just the missing plate is named.
    // The check that follows finds XA100 still in department 1.
    EXPECT_EQ(moveVehicles(workstation(), {xb, xa}, {QStringLiteral("XB200"), QStringLiteral("XA100")}, 2, u("外地")).message(),
              u("车辆已不存在：XB200，部门未更换，请重新选择车辆！"));
    EXPECT_EQ(count(whereIs), 1);

    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    const Workstation onA = simulatedWorkstation(*a);
    {
        testsupport::TwoWorkstations race;
        // The first step keeps its transaction open on its connection while the second one starts.
        // Results come back in the order of the arguments, so the names are swapped in the second
        // race.
        const auto [moved, removed] = race.run(
            race.heldOpen(*a, [&] { return moveVehicles(onA, {xa}, {QStringLiteral("XA100")}, 2, u("外地")); }),
            [&] { return DepartmentSteps::remove(2, Workstation{&*b}); });
        // Two steps run one after the other would give the same answers, so this line is what
        // proves that the lock was met.
        EXPECT_TRUE(race.secondWaited());
        EXPECT_TRUE(moved.done()) << moved.answer.toStdString() << moved.error.toStdString();
        // The delete looks for vehicles after its wait, when XA100 has already arrived in
        // department 2.
        EXPECT_EQ(removed.answer, u("该部门已有业务数据，不能删除！"));
        EXPECT_EQ(count(whereIs), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Department WHERE DepartID = 2")), 1);
    }
    {
        testsupport::TwoWorkstations race;
        // Department 4 holds no vehicle, so the delete can succeed. XA100 then stays in department
        // 2, where the first race left it.
        const auto [removed, moved] = race.run(race.heldOpen(*b, [&] { return DepartmentSteps::remove(4, Workstation{&*b}); }),
                                               [&] { return moveVehicles(onA, {xa}, {QStringLiteral("XA100")}, 4, u("维修")); });
        EXPECT_TRUE(race.secondWaited());
        EXPECT_TRUE(removed.done()) << removed.answer.toStdString() << removed.error.toStdString();
        EXPECT_EQ(moved.answer, u("部门“维修”已不存在，车辆未移动，请刷新部门后再试！"));
        EXPECT_EQ(count(whereIs), 2);
    }
}

TEST_F(RegisterStepsTest, TheImportAddsNewVehiclesInServiceAndNamesTheRowsLeftOut)
{
    loginAdmin();
    addVehicle(QStringLiteral("XA100"));
    // The sheet's row number is set by hand, since the refusals quote it: the row built with 3 is
    // reported as 第3行.
    const auto row = [](int n, std::initializer_list<std::pair<const char*, const char*>> values) {
        ImportRow r;
        r.sheetRow = n;
        for (const auto& [k, v] : values) r.values.insert(QString::fromLatin1(k), QString::fromUtf8(v));
        return r;
    };
    // Row 2 has blanks around its plate, row 3 repeats XA100 in lower case, row 4 has a type that
    // is no item, row 5 brings its own department and row 6 lacks the type, colour and fuel. Rows
    // 2 and 5 go in; the refused ones between them don't stop the import.
    const QVector<ImportRow> rows = {
        row(2, {{"CarCPH", " XB200 "}, {"CarName", "解放"}, {"CarType", "货车"}, {"CarYanse", "红色"}, {"RanyouType", "柴油"},
                {"ZuoweiNumber", "3"}}),
        row(3, {{"CarCPH", "xa100"}, {"CarName", "东风"}, {"CarType", "货车"}, {"CarYanse", "白色"}, {"RanyouType", "柴油"}}),
        row(4, {{"CarCPH", "XC300"}, {"CarName", "东风"}, {"CarType", "飞机"}, {"CarYanse", "白色"}, {"RanyouType", "柴油"}}),
        row(5, {{"CarCPH", "XD400"}, {"CarName", "东风"}, {"CarType", "轿车"}, {"CarYanse", "白色"}, {"RanyouType", "汽油"},
                {"DepartName", "外地"}}),
        row(6, {{"CarCPH", "XE500"}, {"CarName", "东风"}}),
    };
    // The last argument is the department for rows that name none: XB200 lands in 1, while XD400
    // goes to 2 by its name 外地.
    const ImportOutcome out = *importVehicles(workstation(), rows, 1);
    EXPECT_EQ(out.added, 2);
    ASSERT_EQ(out.skipped.size(), 3);
    EXPECT_TRUE(out.skipped[0].startsWith(u("第3行："))) << out.skipped[0].toStdString();
    EXPECT_TRUE(out.skipped[1].startsWith(u("第4行：")));
    EXPECT_TRUE(out.skipped[2].startsWith(u("第6行：")));
    // One null among the four would make the whole text null, so this also shows that each value
    // is set. The plate has lost its blanks and CarFlag is 0, in service.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarCPH || '/' || DepartID || '/' || CarFlag || '/' || ZuoweiNumber FROM CarListInfo"
                                    " WHERE CarCPH = 'XB200'"))
                  .toString(),
              QStringLiteral("XB200/1/0/3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DepartID FROM CarListInfo WHERE CarCPH = 'XD400'")).toInt(), 2);
}

// A text longer than its column is the row's fault, named with its column; a remark has no
// bound.
TEST_F(RegisterStepsTest, TheImportRefusesTextsLongerThanTheirColumnsNamingTheRowAndTheColumn)
{
    loginAdmin();
    const auto row = [](int n, const char* plate, const char* key, const QString& text) {
        ImportRow r;
        r.sheetRow = n;
        r.values = {{QStringLiteral("CarCPH"), QString::fromLatin1(plate)}, {QStringLiteral("CarName"), u("东风")},
                    {QStringLiteral("CarType"), u("货车")},                 {QStringLiteral("CarYanse"), u("白色")},
                    {QStringLiteral("RanyouType"), u("柴油")}};
        // Inserting under a key that is already there replaces its value, so "CarName" swaps the
        // ordinary name for the long one, while the other keys add a column.
        r.values.insert(QString::fromLatin1(key), text);
        return r;
    };
    const ImportOutcome out = *importVehicles(workstation(),
                                             {row(2, "XB200", "CarName", QString(100000, QChar(u'车'))),
                                              row(3, "XC300", "FadongCode", QString(32767, QLatin1Char('9'))),
                                              row(4, "XD400", "CarNotes", QString(100000, QChar(u'注')))},
                                             1);
    // 100000 characters against a limit of 100 and 32767 against 60. Such rows are left out, not
    // cut to fit, and they don't keep the third row from going in.
    EXPECT_EQ(out.skipped, (QStringList{u("第2行：车辆名称超过100个字符"), u("第3行：发动机号超过60个字符")}));
    EXPECT_EQ(out.added, 1);
    // The remark is stored at its full length.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo WHERE length(CarNotes) = 100000")), 1);
}

TEST_F(RegisterStepsTest, TheImportKeepsToTheOperatorsDepartments)
{
    // The operator has the one right and department 1 alone, so department 2 is closed to him
    // however a row gets there.
    loginOperator({int(Right::VehicleRecords)}, {.departs = {1}, .home = 1});
    const auto row = [](int n, const char* plate, const char* depart) {
        ImportRow r;
        r.sheetRow = n;
        r.values = {{QStringLiteral("CarCPH"), QString::fromLatin1(plate)},
                    {QStringLiteral("CarName"), QString::fromUtf8("东风")},
                    {QStringLiteral("CarType"), QString::fromUtf8("货车")},
                    {QStringLiteral("CarYanse"), QString::fromUtf8("白色")},
                    {QStringLiteral("RanyouType"), QString::fromUtf8("柴油")},
                    {QStringLiteral("DepartName"), QString::fromUtf8(depart)}};
        return r;
    };
    // by name: 车队 is the operator's, 外地 is not
    ImportOutcome out = *importVehicles(workstation(), {row(2, "XB200", "车队"), row(3, "XC300", "外地")}, 1);
    EXPECT_EQ(out.added, 1);
    ASSERT_EQ(out.skipped.size(), 1);
    EXPECT_TRUE(out.skipped[0].startsWith(u("第3行："))) << out.skipped[0].toStdString();
    // without a name the tree's department, which must be the operator's too
    out = *importVehicles(workstation(), {row(2, "XD400", "")}, 2);
    // An empty DepartName counts as none given, so the row falls back to department 2 and is held
    // to the same limit as a named one.
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo WHERE DepartID = 2")), 0);
}

TEST_F(RegisterStepsTest, LargePhotosAreRecompressedSmallOnesStoredAsLoaded)
{
    QTemporaryDir dir;
    QByteArray jpeg;
    {
        // A small picture of one colour takes few bytes, so the size of the files below comes
        // almost wholly from the padding.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&b, "JPG", 95));
    }
    // a JPEG padded after its end to an exact file size
    const auto file = [&](const char* name, qint64 size) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(jpeg);
        // The decoder stops at the end of the picture, so the zeros change the size of the file
        // and not what it shows. The file is closed when f goes out of scope, before it is loaded.
        f.write(QByteArray(int(size - jpeg.size()), '\0'));
        return path;
    };
    const QString exact = file("exact.jpg", PhotoCompressAbove);
    const QString above = file("above.jpg", PhotoCompressAbove + 1);
    const QString huge = file("huge.jpg", PhotoAlwaysCompressAbove + 1);
    struct Case {
        QString path;
        bool compressParam;
        bool recompressed;
    };
    // The first limit itself still counts as small; one byte more is recompressed if the parameter
    // asks for it. Above the second limit the parameter no longer matters.
    const Case cases[] = {{exact, true, false}, {above, true, true}, {above, false, false}, {huge, false, true}};
    for (const Case& c : cases) {
        const Result<Photo> p = loadPhotoFile(c.path, c.compressParam);
        ASSERT_TRUE(p.ok()) << c.path.toStdString();
        EXPECT_EQ(p->recompressed, c.recompressed) << c.path.toStdString();
        // Encoding anew drops the padding, so the result is close to the bare picture; the 1000
        // bytes leave room for differences between encodings. A photo kept as loaded has the
        // file's exact size, padding included.
        if (c.recompressed) EXPECT_LT(p->bytes.size(), jpeg.size() + 1000);
        else EXPECT_EQ(p->bytes.size(), QFileInfo(c.path).size());
    }
    EXPECT_EQ(loadPhotoFile(dir.filePath(QStringLiteral("none.jpg")), true).message(), u("不能打开此图片文件!"));
}

} // namespace
