// The register's and the records' steps check the operator's right and departments
// themselves, whatever a form offered; the import refuses seats and mileage that are no
// whole number of at least 0 instead of storing them empty.
#include "VehicleTestData.h"

#include "RowScope.h"
#include "VehicleRecordKinds.h"
#include "VehicleRegisterSteps.h"

#include <functional>

using namespace vehicles;

namespace {

// Calls each step directly with workstations that lack one thing, a right or the department, and
// checks the sentence of the refusal and that the tables are unchanged. without() and elsewhere()
// build those workstations from the same operator, and state() puts the flags and departments into
// one text to compare before and after. The same vehicles and record serve all the cases in turn,
// which works because every refusal leaves them as they were; the permitted calls come last. A
// second test holds the import to whole numbers.
class VehicleRightsTest : public VehicleTest {
protected:
    // An operator with every right but one.
    Workstation without(int right)
    {
        Workstation w = operatorOn(db(), QStringLiteral("0401"));
        // The id is captured by value because the function is called after without() has returned.
        w.hasRight = [right](int id) { return id != right; };
        return w;
    }
    // An operator with every right whose departments are the other one's.
    Workstation elsewhere()
    {
        Workstation w = operatorOn(db(), QStringLiteral("0401"));
        // The vehicles here start in department 1, so this operator has the rights but none of the
        // vehicles.
        w.scopes.departs = DataScope::departments({2});
        return w;
    }
    QString state()
    {
        // A null would blank out a vehicle's whole entry and string_agg would skip it, hence the
        // -1. Sorting by Recnum keeps the text the same from one call to the next when nothing has
        // changed.
        return scalar(u("SELECT (SELECT string_agg(Recnum || ':' || CarCPH || ':' || CarFlag || ':' || coalesce(ChuliFlag, -1)"
                        " || ':' || coalesce(DepartID, -1), ','"
                        " ORDER BY Recnum) FROM CarListInfo) || '|' || (SELECT string_agg(Recnum || ':' || DanjuFlag, ',' ORDER BY Recnum)"
                        " FROM CarFuzhuInfo)"))
            .toString();
    }
};

TEST_F(VehicleRightsTest, EveryStepRefusesAnOperatorWithoutItsRightOrOutsideItsDepartments)
{
    const int inService = addVehicle(QStringLiteral("XA100"));
    const int disposed = addVehicle(QStringLiteral("XB200"), 1, 1);
    const records::RecordKind& check = recordKind(RecordType::AnnualCheck);
    const int record = scalar(u("INSERT INTO CarFuzhuInfo (DanjuType, CarCPH, DepartID, DanjuFlag, PrintDate, Danhao)"
                                " VALUES (1, 'XA100', 1, 1, getdate(), 'NJ01') RETURNING Recnum"))
                           .toInt();
    DisposalEntry e;
    e.plate = QStringLiteral("XA100");
    e.methodId = 1;
    e.departId = 1;
    e.manCode = QStringLiteral("0401");
    // Reads the vehicle anew at each call, so the save is not stale and the right or the
    // department is the one reason left to refuse it.
    const auto shown = [&](int recnum, bool disposedShown) {
        DisposalEntry d = e;
        d.shownDisposed = disposedShown;
        d.seen = shownVehicle(recnum);
        return d;
    };
    // The steps that lock a row for a later save need an open transaction to hold the lock. It
    // ends here without a commit.
    const auto locked = [this](const std::function<StepResult()>& f) {
        Transaction t(db());
        return f();
    };

    struct Case {
        const char* step;
        int right;
        const char* sentence;
        bool scoped;
        std::function<StepResult(const Workstation&)> run;
    };
    // The new annual check is the one case not tried from elsewhere: with Recnum 0 there is no
    // stored record whose department could be outside the operator's.
    const Case cases[] = {
        {"删除", int(Right::DeleteBaseData), "没有删除基础资料权限！", true, [&](const Workstation& ws) { return deleteVehicle(ws, inService); }},
        {"修改", int(Right::ModifyBaseData), "没有修改基础资料权限！", true,
         [&](const Workstation& ws) { return locked([&] { return lockVehicleForChange(ws, inService, shownVehicle(inService)); }); }},
        {"清理", int(Right::VehicleDisposalAdd), "你没有权限添加！", true,
         [&](const Workstation& ws) { return saveDisposal(ws, inService, shown(inService, false)); }},
        {"清理查看修改", int(Right::VehicleDisposalView), "你没有权限查看及修改！", true,
         [&](const Workstation& ws) { return saveDisposal(ws, disposed, shown(disposed, true)); }},
        {"恢复", int(Right::VehicleDisposalRestore), "你没有权限恢复！", true,
         [&](const Workstation& ws) { return restoreVehicle(ws, disposed); }},
        {"年检新增", check.addRight, "你没有权限添加！", false,
         [&](const Workstation& ws) { return locked([&] { return records::lockForSave(check, 0, ws, lifecycle::seen((check).life(), 0, ws.connection()), HeaderValues::of({})); }); }},
        {"年检修改", check.editRight, "你没有权限修改！", true,
         [&](const Workstation& ws) { return locked([&] { return records::lockForSave(check, record, ws, lifecycle::seen((check).life(), record, ws.connection()), HeaderValues::of({})); }); }},
        {"年检审核", check.approveRight, "你没有权限审核！", true, [&](const Workstation& ws) { return records::approve(check, record, ws, lifecycle::seen((check).life(), record, ws.connection())); }},
        {"年检删除", check.deleteRight, "你没有权限删除！", true,
         [&](const Workstation& ws) { return records::remove(check, record, ws).refusal(); }},
        // elsewhere: the other department's operator would take the vehicle into his own
        {"部门更换", int(Right::ModifyBaseData), "没有修改基础资料权限！", true,
         [&](const Workstation& ws) { return moveVehicles(ws, {inService}, {QStringLiteral("XA100")}, 2); }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so a step that did change something is reported under its own
        // name.
        const QString before = state();
        // The exact sentence is compared, so a refusal for some other reason doesn't pass for the
        // missing right.
        EXPECT_EQ(c.run(without(c.right)).message(), u(c.sentence)) << c.step;
        EXPECT_EQ(state(), before) << c.step;
        if (!c.scoped) continue;
        // This operator has the right, so the department alone stands in the way.
        EXPECT_EQ(c.run(elsewhere()).message(), OutsideScopeText) << c.step;
        EXPECT_EQ(state(), before) << c.step;
    }
    // the operator of the department with the rights goes through
    EXPECT_TRUE(records::approve(check, record, operatorOn(db(), QStringLiteral("0401")), lifecycle::seen((check).life(), record, operatorOn(db(), QStringLiteral("0401")).connection())).ok());
    // The same vehicle was refused in the table, so it was the operator and not the data that
    // stopped the step there.
    EXPECT_TRUE(restoreVehicle(operatorOn(db(), QStringLiteral("0401")), disposed).ok());

    // 部门更换 moves only within the operator's departments: not out of them either, and a
    // batch with one vehicle of another department moves none
    Workstation own = operatorOn(db(), QStringLiteral("0401"));
    own.scopes.departs = DataScope::departments({1});
    // The vehicle is in the operator's department and the target is not: both ends of a move are
    // checked.
    EXPECT_EQ(moveVehicles(own, {inService}, {QStringLiteral("XA100")}, 2).message(), OutsideScopeText);
    sql(QStringLiteral("UPDATE CarListInfo SET DepartID = 2 WHERE CarCPH = 'XB200'"));
    // A department the operator also has. With the target allowed, the refusal of the batch below
    // can only come from XB200, which now stands in department 2.
    sql(u("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (3, '03', '修理')"));
    Workstation both = operatorOn(db(), QStringLiteral("0401"));
    both.scopes.departs = DataScope::departments({1, 3});
    const QString before = state();
    EXPECT_EQ(moveVehicles(both, {inService, disposed}, {QStringLiteral("XA100"), QStringLiteral("XB200")}, 3).message(), OutsideScopeText);
    EXPECT_EQ(state(), before);
    // XA100 alone goes to the same target, so it was the other vehicle that held it back.
    EXPECT_TRUE(moveVehicles(both, {inService}, {QStringLiteral("XA100")}, 3).ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT DepartID FROM CarListInfo WHERE CarCPH = 'XA100'")).toInt(), 3);
}

TEST_F(VehicleRightsTest, TheImportNamesSeatsAndMileageThatAreNoWholeNumber)
{
    loginAdmin();
    const auto row = [](int n, const char* plate, const char* seats, const char* mileage) {
        ImportRow r;
        r.sheetRow = n;
        r.values = {{QStringLiteral("CarCPH"), QString::fromLatin1(plate)}, {QStringLiteral("CarName"), u("东风")},
                    {QStringLiteral("CarType"), u("货车")},                {QStringLiteral("CarYanse"), u("白色")},
                    {QStringLiteral("RanyouType"), u("柴油")},             {QStringLiteral("ZuoweiNumber"), QString::fromUtf8(seats)},
                    {QStringLiteral("Lichen"), QString::fromUtf8(mileage)}};
        return r;
    };
    // A negative number and a text that is no whole number get different sentences. "1e3" is
    // accepted as 1000, while "2.5" is refused and not rounded. An empty cell is no fault and is
    // stored as null.
    const ImportOutcome out = *importVehicles(workstation(), {row(2, "XA100", "5", "120000"), row(3, "XB200", "-1", ""),
                                                             row(4, "XC300", "", "-20"), row(5, "XD400", "abc", ""),
                                                             row(6, "XE500", "2.5", ""), row(7, "XF600", "", "1e3")},
                                             1);
    EXPECT_EQ(out.added, 2);
    // Refusals come in the order of the sheet and repeat the value as typed.
    EXPECT_EQ(out.skipped, (QStringList{u("第3行：座位不能为负数：-1"), u("第4行：里程不能为负数：-20"), u("第5行：座位不是有效的整数：abc"),
                                        u("第6行：座位不是有效的整数：2.5")}));
    // The numbers are cast to text so that a null can be shown as "-", which keeps an empty cell
    // apart from a stored 0. XF600 has no seats and a mileage of 1000.
    EXPECT_EQ(scalar(u("SELECT string_agg(CarCPH || '/' || coalesce(ZuoweiNumber::text, '-') || '/' || coalesce(Lichen::text, '-'), ','"
                       " ORDER BY CarCPH) FROM CarListInfo"))
                  .toString(),
              QStringLiteral("XA100/5/120000,XF600/-/1000"));
}

} // namespace
