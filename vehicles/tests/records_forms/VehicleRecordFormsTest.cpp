// The seven vehicle records through their forms, offscreen: each list opened from its
// command, a record entered through 新增 in the kind's editor, numbered in its series,
// listed, printed and approved, and the approval's dates on the vehicle; the editors'
// refusals of a plate, a department or a handler that names nothing.
#include "ShellFixture.h"

#include "DockUtils.h"
#include "Launchers.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "VehicleForms.h"
#include "VehicleRecordEditor.h"
#include "VehicleRecordForms.h"
#include "VehicleRecordList.h"
#include "db/DataSet.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "print/PrintData.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using vehicles::RecordType;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Puts text into the box of that name: a combo's item of that text (typed when none), a line's text.
void putText(QWidget* root, const QString& name, const QString& text)
{
    QWidget* w = root->findChild<QWidget*>(name);
    // A fatal assertion leaves only this helper, so the calling test runs on after a missing box.
    ASSERT_NE(w, nullptr) << name.toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = c->findText(text);
        if (i >= 0) {
            c->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, so handlers that wait for the operator's
            // choice would not run without this line.
            Q_EMIT c->activated(i);   // as the operator's pick
        } else {
            // This takes effect only in an editable combo; Qt ignores it when the combo has no
            // line edit.
            c->setEditText(text);
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    }
}

// One round of the big test. The SQL expressions are pasted between SELECT and FROM, so they must
// each yield a single value that reads as text.
struct KindCase {
    RecordType type;
    const char* command;                                  // the list's command
    const char* listClass;
    QVector<std::pair<QString, QString>> boxes;           // the kind's required boxes and a few more
    // Evaluated on CarFuzhuInfo, limited to the kind's DanjuType.
    const char* stored;                                   // an expression over the saved record
    const char* expected;                                 // its value
    // Evaluated on CarListInfo without a WHERE, which works because the fixture holds a single
    // vehicle.
    const char* vehicleAfter;                             // an expression over the vehicle after approval
    const char* vehicleExpected;
};

} // namespace

// Fixture with one department, two staff members, four partners and one vehicle, logged in as
// admin, with a real tab host for the forms that commands open. Tests that build a form themselves
// show it with open().
class VehicleRecordFormsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterVehicleForms();
        RegisterVehicleRecordForms();
        // The writer captures this fixture, so TearDown has to remove it. Entries are kept as
        // menu/remark.
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        // The id is given out by the store, so tests use the depart field and not a fixed number;
        // 0 would mean that adding failed.
        depart = TreeStore(TreeTable::departments())
                     .add(0, {{QStringLiteral("DepartCode"), QStringLiteral("05")}, {QStringLiteral("DepartName"), u8("车队")}})
                     .valueOr(0);
        // S01 serves as the handler in fillShared and D01 as the driver. Their codes differ from
        // their names, which lets the tests see which of the two a box stores.
        seed::staff(db(), {.code = QStringLiteral("S01"), .name = u8("调度小李"), .roles = staffrole::Other, .depart = depart});
        seed::staff(db(), {.code = QStringLiteral("D01"), .name = u8("司机老王"), .roles = staffrole::Driver, .depart = depart});
        // The kind number decides what a partner is: 2 insurer, 3 repair shop, 4 fuel station, 5
        // vehicle office. The address of P4 is expected again in the fuel record.
        seed::partner(db(), {.code = QStringLiteral("P2"), .name = u8("平安保险"), .kind = 2});
        seed::partner(db(), {.code = QStringLiteral("P3"), .name = u8("城西修理厂"), .kind = 3, .phone = QStringLiteral("0571-1"),
                             .address = u8("城西路1号")});
        seed::partner(db(), {.code = QStringLiteral("P4"), .name = u8("中石化一站"), .kind = 4, .address = u8("国道边")});
        seed::partner(db(), {.code = QStringLiteral("P5"), .name = u8("城东车管所"), .kind = 5});
        // Keep this the only vehicle: later queries read CarListInfo without a WHERE.
        sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarName, DepartID) VALUES ('浙A12345', '东风货车', :d)"),
            {{QStringLiteral(":d"), depart}});
        loginAdmin();
        pages.addTab(new QWidget, QStringLiteral("首页"));
        // The host works on pages and timerClose, which are declared before it and so outlive it
        // even without TearDown.
        host = std::make_unique<TabHost>(&pages, &timerClose);
        SetMainTabHost(host.get());
    }
    void TearDown() override
    {
        // The global pointer is cleared before the host is destroyed, so nothing can reach a dead
        // host through it. The print handler and the log writer capture this fixture and must also
        // go before it does.
        SetMainTabHost(nullptr);
        host.reset();
        report::setPrintDialogHandler({});
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    void open(QWidget& f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        // Runs the pending show and activation events, so the form has settled before a test reads
        // or clicks it.
        QApplication::processEvents();
    }
    // The shipped templates, and a print dialog that prints into PDF files.
    void printToFiles()
    {
        QDir report(ReportFolder());
        // QFile::copy does not overwrite, so templates left by an earlier run would stay in use if
        // the folder were not emptied first.
        report.removeRecursively();
        QDir().mkpath(ReportFolder());
        const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
        for (const QString& f : source.entryList({QStringLiteral("*.brt")}, QDir::Files))
            QFile::copy(source.filePath(f), report.filePath(f));
        // Returning true stands for the operator's OK. The counter gives each print its own file,
        // print1.pdf, print2.pdf and so on, and lets a test check how many dialogs came up.
        report::setPrintDialogHandler([this](QPrinter& p, QWidget*) {
            ++printDialogs;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(out.filePath(QStringLiteral("print%1.pdf").arg(printDialogs)));
            return true;
        });
    }
    // The editor's shared boxes: the plate, the handler and the department.
    void fillShared(TAuxRecordEditor* e)
    {
        // Writes all three boxes each time, so calling it again also repairs a box that a test has
        // spoilt.
        putText(e, QStringLiteral("CarCPH"), QStringLiteral("浙A12345"));
        e->JsMan->setCurrentIndex(e->JsMan->findText(u8("调度小李")));
        e->DepartID->selectId(depart);
    }
    QString text(const QString& statement) { return scalar(statement).toString(); }

    QTabWidget pages;
    QTimer timerClose;
    std::unique_ptr<TabHost> host;
    QStringList log;
    // The directory with the printed PDFs is deleted together with the fixture.
    QTemporaryDir out;
    int printDialogs = 0;
    int depart = 0;
};

// Takes each kind through the whole course in one database, so records of earlier kinds stay in
// the table while later ones run. A failed ASSERT in the loop ends the test for the remaining
// kinds too.
TEST_F(VehicleRecordFormsTest, EachKindIsEnteredListedPrintedAndApprovedFromItsCommand)
{
    printToFiles();
    // Taken from the server, since the expected dates are compared with dates that SQL reads back
    // from the saved rows.
    const QDate today = scalar(QStringLiteral("SELECT CAST(getdate() AS date)")).toDate();
    const QString nextService = today.addDays(90).toString(Qt::ISODate);
    const QString inAYear = today.addDays(365).toString(Qt::ISODate);
    // The expected values show what the editors work out. Internal use adds 100 + 50.5 to 150.50
    // and stores the driver's code D01. Maintenance reaches the same sum with DanPrice3 left NULL.
    // Fuel multiplies 6.5 by 40 to 260 and takes the address from the partner. Violation keeps
    // JiashiYuan as typed, 老王, but stores 司机老王 in DanjuName6 as D01, while accident stores the
    // insurer there by name.
    const QVector<KindCase> cases{
        {RecordType::InternalUse, "N50", "TFrmSelfCarInfo",
         {{QStringLiteral("JiashiYuan"), u8("司机老王")}, {QStringLiteral("InfoAdder"), u8("城南工地")},
          {QStringLiteral("DanjuName"), u8("送样品")}, {QStringLiteral("DanPrice"), QStringLiteral("100")},
          {QStringLiteral("DanPrice2"), QStringLiteral("50.5")}},
         "concat_ws('/', JiashiYuan, DanMoney::numeric(10,2), CAST(NextDate AS date) = CAST(DanDate AS date))", "D01/150.50/t",
         "YearCheckDaoqiDate", ""},
        {RecordType::AnnualCheck, "N80", "TFrmCarYearCheck",
         {{QStringLiteral("DanLianxiName"), u8("城东车管所")}, {QStringLiteral("DanMoney"), QStringLiteral("300")}},
         "concat_ws('/', DanLianxiName, CAST(EndDate AS date) - CAST(DanDate AS date))", "城东车管所/365",
         "CAST(YearCheckDaoqiDate AS date)", ""},
        {RecordType::Insurance, "N96", "TFrmCarBaoxian",
         {{QStringLiteral("DanLianxiName"), u8("平安保险")}, {QStringLiteral("RanyouType"), u8("交强险")},
          {QStringLiteral("InfoCode"), QStringLiteral("BX001")}, {QStringLiteral("DanMoney"), QStringLiteral("1200")}},
         "concat_ws('/', RanyouType, InfoCode, DanMoney::int)", "1/BX001/1200",
         "concat_ws('/', CAST(BaoxianDaoqiDate AS date), BaoxianCode, BaoxianGs)", ""},
        {RecordType::Maintenance, "N10", "TFrmCarBaoYang",
         {{QStringLiteral("DanLianxiName"), u8("城西修理厂")}, {QStringLiteral("RanyouType"), u8("保养")},
          {QStringLiteral("DanjuName"), u8("换机油")}, {QStringLiteral("DanPrice"), QStringLiteral("100")},
          {QStringLiteral("DanPrice2"), QStringLiteral("50.5")}, {QStringLiteral("NextDate"), nextService}},
         "concat_ws('/', RanyouType, DanMoney::numeric(10,2), DanPrice3 IS NULL)", "1/150.50/t",
         "CAST(NextBaoyangDate AS date)", ""},
        {RecordType::Fuel, "N43", "TFrmAddYou",
         {{QStringLiteral("DanLianxiName"), u8("中石化一站")}, {QStringLiteral("RanyouType"), u8("柴油")},
          {QStringLiteral("DanPrice"), QStringLiteral("6.5")}, {QStringLiteral("DanNumber"), QStringLiteral("40")}},
         "concat_ws('/', DanLianxiAdder, DanMoney::int)", "国道边/260", "YearCheckDaoqiDate", ""},
        {RecordType::Violation, "N46", "TFrmCarWeizhang",
         {{QStringLiteral("JiashiYuan"), u8("老王")}, {QStringLiteral("InfoAdder"), u8("国道口")},
          {QStringLiteral("DanjuName6"), u8("司机老王")}},
         "concat_ws('/', JiashiYuan, DanjuName6)", "老王/D01", "YearCheckDaoqiDate", ""},
        {RecordType::Accident, "N45", "TFrmCarShigu",
         {{QStringLiteral("JiashiYuan"), u8("老王")}, {QStringLiteral("InfoAdder"), u8("桥头")},
          {QStringLiteral("DanjuName"), u8("追尾")}, {QStringLiteral("DanLianxiName"), u8("城西修理厂")},
          {QStringLiteral("DanjuName6"), u8("平安保险")}},
         "concat_ws('/', DanjuName, DanLianxiName, DanjuName6)", "追尾/城西修理厂/平安保险", "YearCheckDaoqiDate", ""},
    };
    // Indexed by the number of the RecordType, not by the position in cases. An empty entry means
    // that approval leaves the queried vehicle column NULL. Insurance expects its three columns
    // joined: the end date, BX001 and the insurer.
    const QStringList vehicleExpected{QString(), inAYear, inAYear + QStringLiteral("/BX001/平安保险"), nextService, QString(),
                                      QString(), QString()};

    for (const KindCase& c : cases) {
        // Adds the list's class to each failure message, which otherwise would not tell the kind.
        SCOPED_TRACE(c.listClass);
        const records::RecordKind& kind = vehicles::recordKind(c.type);
        // Clears what the previous kind's approval wrote. Without it the date from the annual
        // check would still be there when fuel, violation and accident expect an empty
        // YearCheckDaoqiDate.
        sql(QStringLiteral("UPDATE CarListInfo SET YearCheckDaoqiDate = NULL, BaoxianDaoqiDate = NULL, NextBaoyangDate = NULL"));
        const nav::CommandDef* cmd = nav::FindCommand(QString::fromLatin1(c.command));
        ASSERT_NE(cmd, nullptr);
        EXPECT_TRUE(nav::CommandAvailable(*cmd));
        ASSERT_TRUE(nav::RunCommand(QString::fromLatin1(c.command)));
        // The form is looked up in the tab host by class name, which shows that the command opened
        // the right list there.
        auto* f = qobject_cast<TVehicleRecordList*>(host->findOpenForm(QString::fromLatin1(c.listClass)));
        ASSERT_NE(f, nullptr);
        pages.show();
        QApplication::processEvents();
        EXPECT_TRUE(log.contains(kind.caption + QStringLiteral("/进入") + kind.caption));
        EXPECT_FALSE(f->ADOQuery1->isActive());   // nothing before 查询
        EXPECT_EQ(kit::unlabelledInputs(f->RzPanelShow), QStringList());
        // The label is found through its buddy, the department combo, and spaces are dropped so
        // that padding in the caption does not matter.
        QString departLabel;
        for (QLabel* l : f->findChildren<QLabel*>())
            if (l->buddy() == f->CMBDepartID.combo) departLabel = l->text().remove(QLatin1Char(' '));
        EXPECT_EQ(departLabel, c.type == RecordType::InternalUse ? u8("用车部门") : u8("部门"));

        // 新增: the kind's editor, saved once with all it needs
        testsupport::ModalScript script;
        // The step has to be queued before AddClick, which opens the dialog it handles. The lambda
        // returns a value, so ASSERT macros cannot be used in it; hence EXPECT with an explicit
        // return.
        script.then([&](QDialog* d) {
            d->show();
            auto* e = d->findChild<TVehicleRecordEditor*>();
            EXPECT_NE(e, nullptr);
            if (!e) return int(QDialog::Rejected);
            EXPECT_EQ(e->caption(), kind.caption + QStringLiteral("添加"));
            EXPECT_EQ(kit::unlabelledInputs(e), QStringList());
            // The first save comes on an untouched editor: the missing plate must be reported and
            // the editor must stay usable for the second save.
            e->btnSave->click();
            EXPECT_EQ(messages->last(), QStringLiteral("车牌号不能为空!"));
            fillShared(e);
            for (const auto& [name, value] : c.boxes) putText(e, name, value);
            e->btnSave->click();
            EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
            if (!e->isClosed()) e->btnClose->click();   // the accident editor stays open
            EXPECT_TRUE(e->isClosed());
            return int(QDialog::Accepted);
        });
        f->AddClick();
        EXPECT_EQ(script.unexpected(), 0);
        // The filter on DanjuType is needed because the records of the earlier kinds are still in
        // the table.
        const QString where = QStringLiteral(" FROM CarFuzhuInfo WHERE DanjuType = %1").arg(kind.kindValue);
        ASSERT_EQ(scalar(QStringLiteral("SELECT count(*)") + where).toInt(), 1);
        // A number is the series' prefix followed by eight digits. Each kind has to start at
        // 00000001 here, so a series shared by two kinds would fail the second one.
        const QString prefix = text(QStringLiteral("SELECT trim(Qianzui) FROM SetXuhaoNo WHERE XuNo = %1").arg(kind.numbering));
        EXPECT_EQ(text(QStringLiteral("SELECT Danhao") + where), prefix + QStringLiteral("00000001"));
        EXPECT_EQ(text(QStringLiteral("SELECT concat_ws('/', CarCPH, JsMan, InputMan, DepartID)") + where),
                  QStringLiteral("浙A12345/S01/admin/%1").arg(depart));
        EXPECT_EQ(text(QStringLiteral("SELECT ") + QString::fromUtf8(c.stored) + where), QString::fromUtf8(c.expected));

        // listed by 查询, printed, then approved once
        f->BtnChaxun->click();
        ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
        EXPECT_EQ(f->ADOQuery1->asString(QStringLiteral("CarName")), u8("东风货车"));
        EXPECT_EQ(f->ADOQuery1->asString(QStringLiteral("InoutName")), u8("未打印未审核"));
        EXPECT_TRUE(f->BtnEdit->isEnabled());
        // Approval opens up only after printing: the button is off for 未打印未审核 and on once the row
        // reads 已打印未审核.
        EXPECT_FALSE(f->BtnCheck->isEnabled());
        f->PrintClick();
        // The row shows the new state without another click on 查询, so printing has to refresh the
        // list itself.
        EXPECT_EQ(f->ADOQuery1->asString(QStringLiteral("InoutName")), u8("已打印未审核"));
        ASSERT_TRUE(f->BtnCheck->isEnabled());
        f->CheckClick();
        EXPECT_EQ(messages->last(), QStringLiteral("审核成功!"));
        EXPECT_EQ(f->ADOQuery1->asString(QStringLiteral("InoutName")), u8("已打印已审核"));
        // An approved record is closed to editing, deleting and a second approval.
        EXPECT_FALSE(f->BtnEdit->isEnabled());
        EXPECT_FALSE(f->BtnDel->isEnabled());
        EXPECT_FALSE(f->BtnCheck->isEnabled());
        const QString expectedDate = vehicleExpected.at(int(c.type));
        // NULL and an empty text are treated alike below, so the kinds that set no date compare
        // equal to an empty QString.
        const QVariant onVehicle = scalar(QStringLiteral("SELECT ") + QString::fromUtf8(c.vehicleAfter) + QStringLiteral(" FROM CarListInfo"));
        EXPECT_EQ(onVehicle.isNull() ? QString() : onVehicle.toString(), expectedDate);
        // Approval must leave exactly one log line under the kind's caption, its text ending in
        // the record's number.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks = :r"),
                         {{QStringLiteral(":m"), kind.caption},
                          {QStringLiteral(":r"), kind.approvalLogText + text(QStringLiteral("SELECT Danhao") + where)}})
                      .toInt(),
                  1);
        f->close();
    }
    // One dialog for each of the seven kinds, so no print ran without asking or asked twice.
    EXPECT_EQ(printDialogs, 7);
}

TEST_F(VehicleRecordFormsTest, AnEditorRefusesAPlateADepartmentOrAHandlerThatNamesNothing)
{
    TFrmCarYearCheckEdit e;
    // An id of 0 starts a new record; any other id used in these tests loads that record for
    // changing.
    e.setEntry(0);
    open(e);
    // A new annual check proposes an end 365 days after its document date, which is where the
    // one-year date in the test above comes from.
    EXPECT_EQ(e.EndDate->date(), e.DanDate->dateTime().date().addDays(365));
    EXPECT_EQ(e.BeginDate->dateTime(), e.DanDate->dateTime());
    fillShared(&e);
    putText(&e, QStringLiteral("DanLianxiName"), u8("城东车管所"));
    struct Refusal {
        const char* box;
        const char* typed;
        const char* message;
    };
    const Refusal refusals[] = {
        {"CarCPH", "浙B99999", "请重新输入，你输入的信息不存在.."},
        {"DepartID", "不存在的部门", "你输入的部门不存在，请重新选择!"},
        {"JsMan", "路人甲", "你输入的经办人不存在，请重新选择!"},
    };
    for (const Refusal& r : refusals) {
        // Restores the three shared boxes, so that only the box of this round is wrong and its own
        // message must appear.
        fillShared(&e);
        QWidget* box = e.findChild<QWidget*>(QString::fromLatin1(r.box));
        // Sets only the text, as if typed, with no item picked and no activated signal. The editor
        // therefore has to check the text itself when saving.
        if (auto* c = qobject_cast<QComboBox*>(box)) c->setEditText(u8(r.typed));
        else putText(&e, QString::fromLatin1(r.box), u8(r.typed));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), u8(r.message)) << r.box;
        EXPECT_FALSE(e.isClosed());
    }
    // None of the three refused saves may have left a row behind, not even a partial one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CarFuzhuInfo")).toInt(), 0);
    // typed names that are items are taken as chosen, a plate as the register spells it
    fillShared(&e);
    // The lower-case a must still find the vehicle, and the row must hold 浙A12345. The handler is
    // typed as the code S01 this time, the department by its name.
    putText(&e, QStringLiteral("CarCPH"), QStringLiteral("浙a12345"));
    e.DepartID->setEditText(u8("车队"));
    e.JsMan->setEditText(QStringLiteral("S01"));
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('/', CarCPH, JsMan, DepartID) FROM CarFuzhuInfo")).toString(),
              QStringLiteral("浙A12345/S01/%1").arg(depart));
}

TEST_F(VehicleRecordFormsTest, AChangedRecordKeepsItsNumberAndIsRefusedOnceApprovedMeanwhile)
{
    // Entered by op0, so that the change made by admin shows in InputMan.
    const int id = scalar(QStringLiteral("INSERT INTO CarFuzhuInfo (DanjuType, Danhao, CarCPH, DanDate, BeginDate, EndDate, DanLianxiName, "
                                         "JsMan, DepartID, InputMan) VALUES (1, 'NJ9', '浙A12345', localtimestamp, localtimestamp, "
                                         "'2026-05-01', '城东车管所', 'S01', :d, 'op0') RETURNING Recnum"),
                          {{QStringLiteral(":d"), depart}})
                       .toInt();
    {
        // The inner scope destroys this editor before the second one loads the same record.
        TFrmCarYearCheckEdit e;
        e.setEntry(id);
        open(e);
        EXPECT_EQ(e.caption(), u8("车辆年检修改"));
        EXPECT_EQ(e.Danhao->text(), QStringLiteral("NJ9"));
        EXPECT_EQ(e.EndDate->date(), QDate(2026, 5, 1));
        e.InfoCode->setText(QStringLiteral("CG-1"));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    }
    // The window count puts the number of rows next to the values: 1 proves that the save updated
    // the row and did not insert a copy. Number NJ9 stays, while InputMan becomes admin.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('/', Danhao, InfoCode, InputMan, count(*) OVER ()) FROM CarFuzhuInfo")).toString(),
              QStringLiteral("NJ9/CG-1/admin/1"));

    TFrmCarYearCheckEdit e;
    e.setEntry(id);
    open(e);
    // The approval happens after the editor has loaded the record, so the save can only notice it
    // by looking at the database again, not at what it loaded.
    sql(QStringLiteral("UPDATE CarFuzhuInfo SET DanjuFlag = 3, CheckDate = localtimestamp, CheckMan = 'admin'"));
    e.InfoCode->setText(QStringLiteral("CG-2"));
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("该单已审核，不能再做修改操作！"));
    EXPECT_FALSE(e.isClosed());
    // CG-1 from the first change is still there, so the refused save wrote nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InfoCode FROM CarFuzhuInfo")).toString(), QStringLiteral("CG-1"));
}

TEST_F(VehicleRecordFormsTest, TheAccidentEditorStaysOnItsRecordAndKeepsItsPictures)
{
    TFrmCarShiguEdit e;
    e.setEntry(0);
    open(e);
    // Pictures are stored under the record's id, which does not exist before the first save.
    e.btnPictures->click();
    EXPECT_EQ(messages->last(), QStringLiteral("请保存单据后，才添加图片.."));
    fillShared(&e);
    putText(&e, QStringLiteral("JiashiYuan"), u8("老王"));
    putText(&e, QStringLiteral("InfoAdder"), u8("桥头"));
    putText(&e, QStringLiteral("DanjuName"), u8("追尾"));
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    // The editor stays open after saving and keeps its 添加 caption, though from now on it works on
    // an existing row.
    ASSERT_FALSE(e.isClosed());
    EXPECT_EQ(e.caption(), u8("事故记录添加"));
    const QString number = e.Danhao->text();
    EXPECT_FALSE(number.isEmpty());
    putText(&e, QStringLiteral("DanjuName3"), u8("已定损"));
    e.btnSave->click();   // the same row again
    // Still one row with the first number, now with DanjuName3 filled: the second save has to
    // update and must not draw a new number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('/', count(*), max(Danhao), max(DanjuName3)) FROM CarFuzhuInfo")).toString(),
              QStringLiteral("1/") + number + u8("/已定损"));

    // the pictures go with the record it is deleted
    const int id = e.recordId();
    // A picture row points to its accident by FixNum, with Flag 1. The id is read from the editor
    // before it is closed.
    sql(QStringLiteral("INSERT INTO ImgDataInfo (FixNum, Flag) VALUES (:id, 1)"), {{QStringLiteral(":id"), id}});
    e.btnClose->click();
    TFrmCarShigu list;
    open(list);
    list.BtnChaxun->click();
    ASSERT_EQ(list.ADOQuery1->recordCount(), 1);
    ASSERT_TRUE(list.BtnDel->isEnabled());
    list.DeleteClick();
    EXPECT_EQ(messages->last(), QStringLiteral("删除成功!"));
    // Deleting the record in the list must remove its picture rows too, or they would be left
    // pointing to nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ImgDataInfo WHERE Flag = 1")).toInt(), 0);
    EXPECT_EQ(list.ADOQuery1->recordCount(), 0);
}

TEST_F(VehicleRecordFormsTest, PicturesOfAnAccidentNeedTheEditRight)
{
    sql(QStringLiteral("INSERT INTO CarFuzhuInfo (DanjuType, Danhao, CarCPH, DanDate, BeginDate) "
                       "VALUES (6, 'SG1', '浙A12345', localtimestamp, localtimestamp)"));
    // Replaces the admin login from SetUp with an operator whose two rights do not include
    // editing, as the disabled edit button confirms.
    loginOperator({400700, 400701});
    TFrmCarShigu list;
    open(list);
    list.BtnChaxun->click();
    ASSERT_EQ(list.ADOQuery1->recordCount(), 1);
    EXPECT_FALSE(list.BtnEdit->isEnabled());
    // Called directly and not through a button, so the refusal has to come from the method's own
    // check of the right.
    list.PicturesClick();
    EXPECT_EQ(messages->last(), QStringLiteral("没有数据修改权限不能查看图片.."));
}
