// Every save that writes a department, its department deleted on another workstation after
// the editor or dialog listed it: the save is refused by the department's name and writes
// nothing, instead of answering 保存成功 and leaving a vehicle, asset or person under no node
// of the tree (hidden from every operator limited to the remaining departments). And a delete
// begun while such a save holds its department waits, then finds the row the save wrote.
#include "VehicleTestData.h"

#include "AssetSteps.h"
#include "FrmCarListEdit.h"
#include "FrmFixListEdit.h"
#include "FrmPensonInfo.h"
#include "OrgSteps.h"
#include "ShellServices.h"
#include "TwoWorkstations.h"
#include "VehicleForms.h"
#include "VehicleRegisterSteps.h"
#include "ui/IdComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

// Drives seven save paths, four through their forms and three through the step functions behind
// the dialogs, against a department that another workstation deletes. Both tests keep their paths
// as rows of lambdas, so one loop does the same set-up and the same checks for each row, and the
// helpers build the departments, assets and dialog input the rows need. In the first test a row
// gets a callback that deletes the department and has to call it before saving. In the second test
// the save is held open on one workstation while the delete starts on another.
class SavesKeepTheirDepartmentTest : public VehicleTest {
protected:
    void SetUp() override
    {
        VehicleTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the registration and the login would go on with a fixture that is half built.
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterVehicleForms();
        loginAdmin();
    }
    // A top department of its own, under an id no other department of the test had (the
    // fixture's departments took ids 1 and 2 by hand).
    int department(const QString& name)
    {
        const int id = nextDepart_++;
        // The path is the id between commas, so department 101 gets ',101,'. The name serves as
        // the code as well.
        sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName, Paths) VALUES (:d, :n, :n, ',' || :d || ',')"),
            {{QStringLiteral(":d"), id}, {QStringLiteral(":n"), name}});
        return id;
    }
    // An asset in service in department 1.
    int asset(const QString& code)
    {
        // RETURNING hands back the key of the new row in the same statement; the steps need this
        // key besides the code.
        return scalar(u("INSERT INTO FixedListInfo (FixCode, FixName, DepartID, FixFlag) VALUES (:c, '车床', 1, 0) RETURNING FixID"),
                      {{QStringLiteral(":c"), code}})
            .toInt();
    }
    // Reads a value as text, so that a plain count and a joined pair such as '1/0' can be compared
    // before and after a save in the same way.
    QString stored(const QString& statement) { return scalar(statement).toString(); }
    // GoogleTest builds a new fixture object for each test, so the numbering starts again at 101;
    // the seven rows of the first test use 101 to 107.
    int nextDepart_ = 101;
    // Handles the events waiting after show(), so that work the form queued on opening is done
    // before a test fills its boxes.
    static void show(QWidget& f)
    {
        f.show();
        QApplication::processEvents();
    }
    // The disposal of vehicle recnum as its dialog hands it over, handled by department depart.
    vehicles::DisposalEntry vehicleDisposal(int recnum, const QString& plate, int depart, const QString& departName)
    {
        vehicles::DisposalEntry e;
        e.plate = plate;
        e.seen = shownVehicle(recnum);
        e.methodText = u("出售");
        e.methodId = 1;
        // The name travels with the id because the refusal has to quote it at a time when the
        // department's row no longer exists.
        e.departText = departName;
        e.departId = depart;
        e.manText = u("李经办");
        e.manCode = QStringLiteral("0401");
        e.date = QDate(2026, 3, 2);
        return e;
    }
    static AssetSteps::Disposal assetDisposal(const QString& code, int depart, const QString& departName)
    {
        AssetSteps::Disposal d;
        d.code = code;
        d.method = 1;
        d.department = depart;
        d.departmentText = departName;
        d.person = QStringLiteral("0401");
        d.personText = u("李经办");
        d.date = QDate(2026, 3, 2);
        return d;
    }
    // the change of the asset as its dialog loaded it
    AssetSteps::Change assetChange(const QString& code, int depart, const QString& departName)
    {
        AssetSteps::Change c;
        c.code = code;
        c.department = depart;
        c.departmentText = departName;
        // xmin is the id of the transaction that wrote the current version of the row, so an
        // update from elsewhere gives it another value. Read it shortly before the save; an older
        // value would stand for a row that has since changed.
        c.version = scalar(QStringLiteral("SELECT xmin::text FROM FixedListInfo WHERE FixCode = :c"), {{QStringLiteral(":c"), code}}).toString();
        return c;
    }
};

TEST_F(SavesKeepTheirDepartmentTest, ASaveNamingADepartmentDeletedMeanwhileIsRefusedByItsName)
{
    // The paths that alter something get a row of their own (XC1, XD1, FC1, FD1), so the outcome
    // of one path cannot disturb the before and after reading of another.
    const int car = addVehicle(QStringLiteral("XC1"));
    const int disposed = addVehicle(QStringLiteral("XD1"));
    const int changed = asset(QStringLiteral("FC1"));
    const int scrapped = asset(QStringLiteral("FD1"));
    // Has to live as long as the loop, because the Workstation built for each delete only points
    // to it.
    auto other = otherWorkstation();

    struct SavePath {
        const char* path;
        const char* caption;   // of the box that named the department
        const char* what;      // the statement showing what the path would have written
        // opens the path, chooses the department, calls gone() (another workstation deletes
        // it), saves: the sentence shown or returned
        std::function<QString(int depart, const QString& name, const std::function<void()>& gone)> save;
    };
    const SavePath paths[] = {
        {"车辆基础信息 添加", "部门", "SELECT count(*) FROM CarListInfo WHERE CarCPH = 'XN1'",
         [&](int depart, const QString&, const std::function<void()>& gone) {
             TFrmCarListEdit f;
             f.setDepartment(1);
             f.setMode(EditMode::New);
             show(f);
             // The answer is compared word for word, so a complaint about an empty box would fail
             // the test; the other boxes are filled to leave the department as the reason for the
             // refusal.
             f.CarCPH->setText(QStringLiteral("XN1"));
             f.CarName->setText(u("东风"));
             f.CarType->selectId(1);
             f.CarYanse->setEditText(u("白色"));
             f.RanyouType->selectId(1);
             // The order matters: the department exists before the form is shown, so the box can
             // offer it, and it is chosen before gone() deletes it.
             f.DepartID->selectId(depart);
             gone();
             f.btnSave->click();
             return messages->last();
         }},
        {"车辆基础信息 修改", "部门", "SELECT DepartID FROM CarListInfo WHERE CarCPH = 'XC1'",
         [&](int depart, const QString&, const std::function<void()>& gone) {
             TFrmCarListEdit f;
             f.setMode(EditMode::Modify);
             f.setRecordKey(car);
             show(f);
             // The remaining boxes keep what was loaded for XC1, so the department is the one
             // change this save carries.
             f.DepartID->selectId(depart);
             gone();
             f.btnSave->click();
             return messages->last();
         }},
        {"人员信息 新增", "部门", "SELECT count(*) FROM DepartPeson WHERE C_code = 'n01'",
         [&](int depart, const QString&, const std::function<void()>& gone) {
             TFrmPensonInfo f;
             f.setMode(EditMode::New);
             f.setDepartment(depart);   // the department chosen in the staff list's tree
             show(f);
             f.C_code->setText(QStringLiteral("n01"));
             f.C_name->setText(u("赵六"));
             gone();
             f.btnSave2->click();
             return messages->last();
         }},
        {"资产基础信息 添加", "部门", "SELECT count(*) FROM FixedListInfo WHERE FixCode = 'FN1'",
         [&](int depart, const QString&, const std::function<void()>& gone) {
             TFrmFixListEdit f;
             f.setMode(EditMode::New);
             show(f);
             f.FixCode->setText(QStringLiteral("FN1"));
             f.FixName->setText(u("钻床"));
             f.DepartID->selectId(depart);
             gone();
             f.btnSave2->click();
             return messages->last();
         }},
        {"资产变更", "部门", "SELECT DepartID || '/' || coalesce(FixFlag, 0) FROM FixedListInfo WHERE FixCode = 'FC1'",
         [&](int depart, const QString& name, const std::function<void()>& gone) {
             // Without a form the deletion can come first: the id and the name are already in the
             // arguments, and building the change reads nothing but the asset.
             gone();
             return AssetSteps::saveChange(changed, assetChange(QStringLiteral("FC1"), depart, name), workstation()).message();
         }},
        {"车辆清理", "处理部门", "SELECT coalesce(CarFlag, 0) || '/' || coalesce(ChuliDepartID, 0) FROM CarListInfo WHERE CarCPH = 'XD1'",
         [&](int depart, const QString& name, const std::function<void()>& gone) {
             // The handling department has its own column, ChuliDepartID, which the closing check
             // on CarListInfo.DepartID does not look at. The row's statement therefore reads it
             // together with the disposed flag.
             gone();
             return vehicles::saveDisposal(workstation(), disposed, vehicleDisposal(disposed, QStringLiteral("XD1"), depart, name)).message();
         }},
        {"资产减少", "处理部门", "SELECT coalesce(FixFlag, 0) || '/' || coalesce(ChuliDepartID, 0) FROM FixedListInfo WHERE FixCode = 'FD1'",
         [&](int depart, const QString& name, const std::function<void()>& gone) {
             gone();
             return AssetSteps::saveDisposal(scrapped, assetDisposal(QStringLiteral("FD1"), depart, name), workstation()).message();
         }},
    };
    int n = 0;
    for (const SavePath& p : paths) {
        SCOPED_TRACE(p.path);
        // A new number per pass (质检部1, 质检部2 and so on) keeps a message left over from an earlier
        // path from matching.
        const QString name = u("质检部") + QString::number(++n);
        const int depart = department(name);
        const QString before = stored(QString::fromUtf8(p.what));
        const QString caption = QString::fromUtf8(p.caption);
        // A failed ASSERT in here leaves the lambda alone, and the save still runs; with the
        // department still there, the comparison of the answer below would then fail too.
        const QString answer = p.save(depart, name, [&] { ASSERT_TRUE(DepartmentSteps::remove(depart, Workstation{&*other}).ok()); });
        // For caption 部门 and name 质检部1 the sentence is 部门“质检部1”已不存在，请重新选择部门！, with the caption at
        // both ends.
        EXPECT_EQ(answer, caption + u("“") + name + u("”已不存在，请重新选择") + caption + u("！"));
        EXPECT_EQ(stored(QString::fromUtf8(p.what)), before);
    }
    // nothing names a department that is gone
    EXPECT_EQ(count(u("SELECT count(*) FROM CarListInfo c WHERE NOT EXISTS (SELECT 1 FROM Department d WHERE d.DepartID = c.DepartID)")), 0);
    // Looks through the messages of the whole test, so it also finds a success box that a later
    // message has covered up for last().
    EXPECT_FALSE(messages->contains(u("保存成功!")));
}

// The three paths used here take the workstation as an argument, which lets the save run apart
// from the delete.
TEST_F(SavesKeepTheirDepartmentTest, ADeleteBegunWhileASaveHoldsItsDepartmentWaitsAndFindsTheRow)
{
    const int disposed = addVehicle(QStringLiteral("XD2"));
    const int changed = asset(QStringLiteral("FC2"));
    const int scrapped = asset(QStringLiteral("FD2"));
    struct Step {
        const char* path;
        const char* what;   // the department the row names afterwards
        std::function<StepResult(const Workstation& ws, int depart, const QString& name)> save;
    };
    const Step steps[] = {
        {"资产变更", "SELECT DepartID FROM FixedListInfo WHERE FixCode = 'FC2'",
         [&](const Workstation& ws, int depart, const QString& name) {
             // The change is built when the save runs and not when the table is set up, so its
             // version belongs to the row as it stands at that moment.
             return AssetSteps::saveChange(changed, assetChange(QStringLiteral("FC2"), depart, name), ws);
         }},
        {"车辆清理", "SELECT ChuliDepartID FROM CarListInfo WHERE CarCPH = 'XD2'",
         [&](const Workstation& ws, int depart, const QString& name) {
             return vehicles::saveDisposal(ws, disposed, vehicleDisposal(disposed, QStringLiteral("XD2"), depart, name));
         }},
        {"资产减少", "SELECT ChuliDepartID FROM FixedListInfo WHERE FixCode = 'FD2'",
         [&](const Workstation& ws, int depart, const QString& name) {
             return AssetSteps::saveDisposal(scrapped, assetDisposal(QStringLiteral("FD2"), depart, name), ws);
         }},
    };
    // Two workstations are needed because PostgreSQL locks do not conflict within one transaction;
    // on a shared connection the delete would not have to wait for the save.
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    const Workstation saving = operatorOn(*a, QStringLiteral("admin"));
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.path);
        const QString name = u("维修部") + QString::number(++n);
        const int depart = department(name);
        // A fresh race per step, so that secondWaited() speaks for this step and not for an
        // earlier one.
        testsupport::TwoWorkstations race;
        const auto [saved, removed] = race.run(race.heldOpen(*a, [&] { return s.save(saving, depart, name); }),
                                               [&] { return DepartmentSteps::remove(depart, Workstation{&*b}); });
        // Without this check the test could pass with no overlap at all: a delete started after
        // the save had finished would get the same refusal.
        EXPECT_TRUE(race.secondWaited());
        EXPECT_TRUE(saved.done()) << saved.answer.toStdString() << saved.error.toStdString();
        // The department was created for this pass, so the row the save has just written is the
        // one thing that can count as its business data.
        EXPECT_EQ(removed.answer, u("该部门已有业务数据，不能删除！"));
        EXPECT_EQ(scalar(QString::fromUtf8(s.what)).toInt(), depart);
        EXPECT_EQ(count(u("SELECT count(*) FROM Department WHERE DepartID = :d"), {{QStringLiteral(":d"), depart}}), 1);
    }
}

} // namespace
