// The register's forms on their main paths: the editor adds a vehicle in service with its
// photo and renames it with its records, the list shows a department and moves a vehicle,
// the disposal editor and list dispose and restore, the expiry list lists at once; and the
// commands of the main window and the home-page reminders find their forms.
#include "VehicleTestData.h"

#include "FrmBaoxianBrth.h"
#include "FrmBaoyangBrth.h"
#include "FrmYearCheckBrth.h"
#include "FrmCarCarClear.h"
#include "FrmCarCarClearEdit.h"
#include "FrmCarList.h"
#include "FrmCarListEdit.h"
#include "VehicleRegisterSteps.h"
#include "FixPmxhSelect.h"
#include "ShellServices.h"
#include "VehicleForms.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/DataGrid.h"
#include "ui/FileDialogs.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// Works the register's forms as an operator would, by filling boxes and clicking, and reads the
// outcome from the message boxes, the lists' data sets and the database. A test logs in before it
// opens a form, since the forms' buttons and commands depend on the operator's rights. Where a
// click raises a question, the answer is laid down before the click, because the question is put
// and answered inside it. The fixture collects the forms' log entries and takes its global
// handlers away again at the end.
class RegisterFormsTest : public VehicleTest {
protected:
    void SetUp() override
    {
        VehicleTest::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself; the return
        // keeps the forms from being registered on an unfinished fixture.
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterVehicleForms();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { visits << menu + QLatin1Char('/') + remark; });
    }
    void TearDown() override
    {
        // Both handlers outlive the fixture object, and the log writer holds its this pointer.
        // Left in place, it would have a form of a later test write into a list that is already
        // destroyed.
        BaseForm::setLogWriter(nullptr);
        setFileHandler(nullptr);
        VehicleTest::TearDown();
    }
    QStringList visits;   // the forms' 进入 and 退出 entries (menu/remark)
};

// One editor goes through adding, renaming and an abandoned photo removal, so each part relies on
// what the part before it stored.
TEST_F(RegisterFormsTest, TheEditorAddsAVehicleInServiceWithItsPhotoAndRenamesItWithItsRecords)
{
    loginAdmin();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("car.jpg"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(file, "JPG"));
    // Stands in for the file dialog: a request is answered with the path of the picture just
    // written, so AddImageClick() does not stop for input.
    setFileHandler([file](const FileRequest&) { return file; });

    // Created with new because WA_DeleteOnClose makes Qt delete the form when it closes. After the
    // click on btnClose below, f must not be used again.
    auto* f = new TFrmCarListEdit;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setDepartment(1);
    f->setMode(EditMode::New);
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(f->caption(), u("车辆基础信息添加"));
    EXPECT_EQ(visits.value(0), u("车辆基础信息/进入车辆基础信息"));
    EXPECT_EQ(kit::unlabelledInputs(f), QStringList());
    EXPECT_EQ(f->DepartID->currentText(), u("车队"));
    // The blanks around the plate are deliberate: the stored value is compared with 'XA100', so
    // the save has to cut them off.
    f->CarCPH->setText(QStringLiteral(" XA100 "));
    f->CarName->setText(u("东风"));
    f->CarType->selectId(1);
    f->CarYanse->setEditText(u("白色"));
    f->RanyouType->selectId(2);
    // An emptied mileage has to reach the column as null and not as 0, which is checked after the
    // save.
    f->Lichen->setText(QString());
    f->AddImageClick();
    EXPECT_FALSE(f->Image1->pixmap().isNull());
    f->btnSave->click();
    EXPECT_TRUE(messages->contains(u("保存成功!")));
    // Works without a WHERE as long as this is the only vehicle. A null in one of the four columns
    // would make the whole joined text null, so the comparison also proves that they are filled.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarCPH || '/' || CarFlag || '/' || InputMan || '/' || RanyouType FROM CarListInfo")).toString(),
              QStringLiteral("XA100/0/admin/2"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Lichen FROM CarListInfo")).isNull());
    // the photo is the new vehicle's, written with its record
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ImgDataInfo i JOIN CarListInfo c ON c.Recnum = i.FixNum"
                                   " WHERE i.Flag = 0 AND i.PrcImge IS NOT NULL")),
              1);
    // The first save turns the adding editor into a modifying one. The next click on btnSave
    // therefore updates this vehicle instead of adding a second.
    EXPECT_EQ(f->caption(), u("车辆基础信息修改"));

    // the vehicle's records follow a new plate
    addRecord(1, QStringLiteral("XA100"), QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    f->CarCPH->setText(QStringLiteral("XA101"));
    f->btnSave->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarFuzhuInfo WHERE CarCPH = 'XA101'")), 1);

    // a photo removed goes with the save only: closing without saving keeps it
    f->DeleteImageClick();
    // The picture leaves the form at once, while its row stays in ImgDataInfo until a save; the
    // count after closing shows that.
    EXPECT_TRUE(f->Image1->pixmap().isNull());
    messages->answer(MsgResult::No);   // 数据已修改，是否保存？
    f->btnClose->click();
    QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ImgDataInfo")), 1);

    // a second vehicle with that plate, in other letters, is refused
    TFrmCarListEdit again;
    again.setDepartment(1);
    again.setMode(EditMode::New);
    again.show();
    QApplication::processEvents();
    // XA101 is stored by now, so xa101 is a duplicate only if the comparison ignores case.
    again.CarCPH->setText(QStringLiteral("xa101"));
    again.CarName->setText(u("解放"));
    again.btnSave->click();
    EXPECT_EQ(messages->last(), u("车牌号重复!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo")), 1);
}

// The editor writes from its copy: saved after another workstation renamed the vehicle, it is
// refused, and the vehicle, its records and its trips keep the other workstation's plate.
TEST_F(RegisterFormsTest, TheEditorSavedAfterARenameElsewhereIsRefused)
{
    loginAdmin();
    const int car = addVehicle(QStringLiteral("XA100"));
    addRecord(1, QStringLiteral("XA100"), QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    addTrip(QStringLiteral("XA100"), QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    TFrmCarListEdit f;
    f.setMode(EditMode::Modify);
    f.setRecordKey(car);
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.CarCPH->text(), QStringLiteral("XA100"));
    auto other = otherWorkstation(QStringLiteral("workstationB"));
    // Changes CarListInfo alone and goes past the editor's code. The records and trips still show
    // XA200 right afterwards, so the database itself carries a new plate over to them.
    other->execute(QStringLiteral("UPDATE CarListInfo SET CarCPH = 'XA200' WHERE Recnum = :r"), {{QStringLiteral(":r"), car}});

    // Joins plate, notes, record plates and trip plates into one text, for instance
    // XA200/-/XA200/XA200. The dash replaces empty notes, since a null would wipe out the whole
    // text.
    const auto stored = [&] {
        return scalar(QStringLiteral("SELECT CarCPH || '/' || coalesce(CarNotes, '-') || '/' || (SELECT string_agg(CarCPH, ',')"
                                     " FROM CarFuzhuInfo) || '/' || (SELECT string_agg(CarCPH, ',') FROM CarDelivery) FROM CarListInfo"))
            .toString();
    };
    EXPECT_EQ(stored(), QStringLiteral("XA200/-/XA200/XA200"));
    // The first attempt changes nothing but the notes. The plate box still holds XA100, so a save
    // let through would write the old plate back over XA200.
    f.CarNotes->setPlainText(u("A的备注"));
    f.btnSave->click();
    EXPECT_EQ(messages->last(), vehicles::VehicleChanged);
    // The second attempt names a new plate and must be refused as well: the first refusal may not
    // bring the editor's copy up to date, or this save would rename a vehicle the operator has not
    // seen again.
    f.CarCPH->setText(QStringLiteral("XA300"));
    f.btnSave->click();
    EXPECT_EQ(messages->last(), vehicles::VehicleChanged);
    EXPECT_EQ(stored(), QStringLiteral("XA200/-/XA200/XA200"));
    EXPECT_FALSE(messages->contains(u("保存成功!")));
}

// 座位数 and 里程 are kept in whole-number columns: a figure past them is refused by its box,
// never stored as a failure that names nothing.
TEST_F(RegisterFormsTest, SeatsAndMileagePastTheirColumnAreRefusedByName)
{
    loginAdmin();
    // 2147483647 is the largest signed 32-bit integer. The cases take the first value above it,
    // one far above it, and the limit itself, which must still be saved.
    const struct {
        // A pointer to member names the box, so that one loop can type into a different box of a
        // new editor in each case.
        MoneyEdit* TFrmCarListEdit::*box;
        const char* typed;
        const char* refusal;   // empty: saved
    } cases[] = {
        {&TFrmCarListEdit::ZuoweiNumber, "2147483648", "座位数超出范围（0到2147483647）！"},
        {&TFrmCarListEdit::Lichen, "99999999999", "里程超出范围（0到2147483647）！"},
        {&TFrmCarListEdit::Lichen, "2147483647", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TFrmCarListEdit f;
        f.setDepartment(1);
        f.setMode(EditMode::New);
        f.show();
        QApplication::processEvents();
        // QApplication::focusWidget() reports a widget of the active window; without this call the
        // focus check below could find none.
        QApplication::setActiveWindow(&f);
        // The last three digits give the plates XA648, XA999 and XA647, so a refusal over a
        // repeated plate cannot get in the way.
        f.CarCPH->setText(QStringLiteral("XA") + QString::fromLatin1(c.typed).right(3));
        f.CarName->setText(u("东风"));
        f.CarType->selectId(1);
        f.CarYanse->setEditText(u("白色"));
        f.RanyouType->selectId(1);
        (f.*c.box)->setText(QString::fromLatin1(c.typed));
        const int before = count(QStringLiteral("SELECT count(*) FROM CarListInfo"));
        f.btnSave->click();
        // Tests the first character: an empty refusal starts with the closing zero and leads to
        // the branch that expects a save.
        if (*c.refusal) {
            EXPECT_EQ(messages->last(), u(c.refusal));
            // The refusal also has to put the cursor in the box it names.
            EXPECT_EQ(QApplication::focusWidget(), f.*c.box);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo")), before);
        } else {
            EXPECT_EQ(messages->last(), u("保存成功!"));
            EXPECT_EQ(scalar(QStringLiteral("SELECT max(Lichen) FROM CarListInfo")).toInt(), 2147483647);
        }
    }
}

TEST_F(RegisterFormsTest, TheListShowsADepartmentAndMovesAVehicle)
{
    loginAdmin();
    addVehicle(QStringLiteral("XA100"));
    addVehicle(QStringLiteral("ZC789"), 1, 1);
    addVehicle(QStringLiteral("WD300"), 2);
    TFrmCarList f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);   // nothing before a department is chosen
    EXPECT_EQ(kit::unlabelledInputs(&f), QStringList());
    f.showDepartment(1);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);   // in service only at start
    EXPECT_EQ(f.StatusCount->text(), u("合计：1"));
    EXPECT_EQ(f.StatusDepart->text(), u("当前部门：车队"));
    // The test shows the department again after changing the filter, so that the list is read with
    // the new choice and the disposed ZC789 joins XA100.
    f.CMBFlag->setCurrentIndex(0);   // 全部
    f.showDepartment(1);
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("CarCPH"), QStringLiteral("ZC789")));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("CarFlagName")), u("已清理"));
    // currentRow() is the row locate() has just found, so the red text is checked on the disposed
    // vehicle.
    EXPECT_EQ(f.DBGrid1->cellStyle(f.ADOQuery1->currentRow(), 0, false).foreground, QColor(Qt::red));

    // 更换部门 on the row, then 部门更换 on the target department
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("CarCPH"), QStringLiteral("XA100")));
    // The move takes two clicks: this one takes the vehicle from the current row, and
    // MoveHereClick() then applies the department selected in the tree. The message joins the
    // plate XA100 and the name 车XA100.
    f.ChooseMoveClick();
    EXPECT_EQ(messages->last(), u("你选中车辆为: XA100车XA100 请选择对应部门."));
    f.TreeView1->selectId(2);
    messages->answer(MsgResult::Yes);
    f.MoveHereClick();
    EXPECT_EQ(messages->last(), u("部门更换成功"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DepartID FROM CarListInfo WHERE CarCPH = 'XA100'")).toInt(), 2);
    // The two rows are WD300, which was there from the start, and XA100, which has just arrived.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);   // the target department is listed

    // the query panel searches the whole register
    f.EditCPH->setText(QStringLiteral("a1"));
    f.runQuery();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    // a vehicle without records is deleted after the question
    messages->answer(MsgResult::Yes);
    // Deletes the vehicle of the current row, which is the single hit of the query above.
    f.DeleteClick();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo WHERE CarCPH = 'XA100'")), 0);
}

TEST_F(RegisterFormsTest, ADisposalIsRecordedListedAndRestored)
{
    // A limited operator instead of the administrator: the rights left out here are what keep
    // save-and-print disabled and make the restore at the end refuse.
    loginOperator({400200, 400201, 400202}, {{1, 2}, {}, {}, {}, 1});
    addVehicle(QStringLiteral("XA100"));
    addVehicle(QStringLiteral("ZC789"), 1, 1);

    auto* e = new TFrmCarCarClearEdit;
    e->setAttribute(Qt::WA_DeleteOnClose);
    e->show();
    QApplication::processEvents();
    EXPECT_FALSE(e->BtnSavePrint->isEnabled());   // without 400204
    EXPECT_EQ(kit::unlabelledInputs(e), QStringList());
    e->CarCPH->setText(QStringLiteral("ZC789"));  // disposed already: not offered
    EXPECT_FALSE(e->findVehicle());
    EXPECT_EQ(messages->last(), u("请重新输入，你输入的信息不存在.."));
    // the active-vehicle drop-down offers the vehicle in service; choosing it shows it
    e->CarCPH->setText(QStringLiteral("xa"));
    e->pickVehicle();
    // The drop-down is looked up among the children of the editor's window. It has to be found
    // before it is used, hence the fatal assertion, which ends the test on a null pointer.
    auto* drop = e->window()->findChild<TFixPmxhSelect*>();
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(drop->ADOQuery1->recordCount(), 1);
    drop->ADOQuery1->setCurrentRow(0);
    EXPECT_TRUE(drop->choose());
    QApplication::processEvents();
    EXPECT_EQ(e->CarCPH->text(), QStringLiteral("XA100"));
    EXPECT_EQ(e->CarName->text(), u("车XA100"));
    EXPECT_EQ(e->ChuliDepartID->currentText(), u("车队"));   // the operator's department
    e->ChuliFlag->selectId(2);
    SelectComboByCode(e->ChuliMan, QStringLiteral("0401"));
    e->ChuliName->setText(u("某公司"));
    e->BtnSave->click();
    EXPECT_TRUE(messages->contains(u("保存成功!")));
    // Shows what the disposal wrote on the vehicle's own row: the disposed flag 1, the method id 2
    // and the handling person's code 0401, all as chosen in the editor.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarFlag || '/' || ChuliFlag || '/' || ChuliMan || '/' || HFMan FROM CarListInfo"
                                    " WHERE CarCPH = 'XA100'"))
                  .toString(),
              QStringLiteral("1/2/0401/op1"));

    TFrmCarCarClear list;
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.ADOQuery1->recordCount(), 0);   // nothing before 查询
    EXPECT_EQ(visits.last(), u("车辆档案/进入车辆档案"));
    EXPECT_EQ(kit::unlabelledInputs(&list), QStringList());
    EXPECT_FALSE(list.BtnPrint->isEnabled());
    list.QueryClick();
    // XA100, disposed a moment ago, and ZC789, which was added as disposed, make the two rows.
    EXPECT_EQ(list.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(list.StatusMoney->text(), u("清理金额：0.00"));
    ASSERT_TRUE(list.ADOQuery1->locate(QStringLiteral("CarCPH"), QStringLiteral("XA100")));
    EXPECT_EQ(list.ADOQuery1->asString(QStringLiteral("ChuliFlagName")), u("出售"));
    list.RestoreClick();
    EXPECT_EQ(messages->last(), u("你没有权限恢复！"));
}

TEST_F(RegisterFormsTest, TheRestoreCommandPutsTheVehicleBackInService)
{
    loginAdmin();
    addVehicle(QStringLiteral("ZC789"), 1, 1);
    TFrmCarCarClear list;
    list.show();
    QApplication::processEvents();
    list.QueryClick();
    ASSERT_EQ(list.ADOQuery1->recordCount(), 1);
    messages->answer(MsgResult::Yes);
    list.RestoreClick();
    EXPECT_TRUE(messages->contains(u("恢复成功!")));
    // The list has to be read again after the restore, since the vehicle it showed no longer
    // belongs to the disposed ones.
    EXPECT_EQ(list.ADOQuery1->recordCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarFlag FROM CarListInfo")).toInt(), 0);
}

TEST_F(RegisterFormsTest, TheExpiryListListsAtOnceAndTheRemindersFindTheirForms)
{
    loginAdmin();
    const int car = addVehicle(QStringLiteral("XA100"));
    addVehicle(QStringLiteral("XB200"));
    // The dates are counted from current_date, so the test gives the same result on whatever day
    // it runs: insurance due today, the annual check three days overdue, maintenance due tomorrow.
    // XB200 gets no dates and must stay off the three lists.
    sql(QStringLiteral("UPDATE CarListInfo SET BaoxianDaoqiDate = current_date, YearCheckDaoqiDate = current_date - 3,"
                       " NextBaoyangDate = current_date + 1 WHERE Recnum = :r"),
        {{QStringLiteral(":r"), car}});
    TFrmBaoxianBrth insurance;
    TFrmYearCheckBrth check;
    TFrmBaoyangBrth maintenance;
    // The element type is spelled out because the three pointers have different types, from which
    // a braced list cannot deduce a common base.
    for (TListFormBase* f : std::initializer_list<TListFormBase*>{&insurance, &check, &maintenance}) {
        f->show();
        QApplication::processEvents();
        // The rows must be there after show() alone, with no query click. The caption in the
        // output tells which of the three forms failed.
        ASSERT_EQ(f->ADOQuery1->recordCount(), 1) << f->caption().toStdString();
        EXPECT_EQ(f->ADOQuery1->asString(QStringLiteral("CarCPH")), QStringLiteral("XA100"));
        EXPECT_EQ(f->StatusCount->text(), u("合计:1"));
    }
    EXPECT_TRUE(visits.contains(u("年检到期/进入年检到期")));
    EXPECT_TRUE(visits.contains(u("保险到期/进入保险到期")));

    // Looks up each command id in the table and then asks whether it can be used. That relies on
    // the forms registered in SetUp and on the administrator's login above.
    for (const char* id : {"N8", "N9", "N20", "N29", "N53", "N84", "N133", "N106", "N107", "N108", "N109", "N110", "N111",
                           "N120"}) {
        const nav::CommandDef* cmd = nav::FindCommand(QString::fromLatin1(id));
        ASSERT_NE(cmd, nullptr) << id;
        EXPECT_TRUE(nav::CommandAvailable(*cmd)) << id;
    }
}

} // namespace
