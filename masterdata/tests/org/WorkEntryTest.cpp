/*
 * Drives the work plan and overtime/leave screens as a user would and compares the result with the
 * rows, flags and log entries in the test database. The editors are filled and saved, the lists
 * are queried and their buttons triggered, and the WorkEntrySteps functions behind them are also
 * called directly, so that a refusal is shown to come from the step and not only from a disabled
 * button. What ties the tests together is DanjuFlag, whose bits 1 and 2 mean printed and approved:
 * a plan goes from 0 to 1 by printing and to 3 by approval, and completion comes after that.
 * Several tests change a row behind an open form on purpose, so the order of query, outside change
 * and click matters in them.
 */
#include "OrgFixture.h"

#include "FrmWorkKaohe.h"
#include "FrmWorkKaoheEdit.h"
#include "FrmWorkPanl.h"
#include "FrmWorkPanlEdit.h"
#include "RowScope.h"
#include "WorkEntrySteps.h"
#include "print/Report.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <future>

// Gives each test department 03 with two people in it, 3004 and 6002. Both editors offer these
// people by name, and the rows inserted by SQL refer to 3004, so changing either the codes or the
// names breaks tests further down.
class WorkEntryTest : public OrgTest {
protected:
    void SetUp() override
    {
        OrgTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function and control comes back
        // here. Without this return the inserts below would run on a fixture that was not fully
        // set up.
        if (HasFatalFailure()) return;
        depart = department(QStringLiteral("03"), QStringLiteral("生产部"));
        person(QStringLiteral("3004"), QStringLiteral("陈勇"), depart);
        person(QStringLiteral("6002"), QStringLiteral("朱勇"), depart);
    }
    // A plan of today with flags (1 printed, 2 approved), number and due date.
    int plan(const QString& number, int flags, const QString& due = QStringLiteral("current_date + 30"),
             const QString& done = QStringLiteral("NULL"))
    {
        // due and done are pasted into the statement as SQL expressions, because current_date - 1
        // has to be evaluated by the server; a bound parameter would arrive as a plain value.
        // Number, department and flags are bound. RETURNING Recnum makes the insert yield the new
        // key, which count hands back as its integer. The fixed text 窑车检修 is compared again in the
        // completion test.
        return count(QStringLiteral("INSERT INTO Workplan (JihuaCode, PlanDate, JihuaType, MailTile, BeginDate, EndDate, DepartID, "
                                    "ZherenMan, DanjuFlag, SjWanchengDate) VALUES (:n, localtimestamp, 1, '窑车检修', current_date, %1, :d, "
                                    "'3004', :f, %2) RETURNING Recnum")
                         .arg(due, done),
                     {{QStringLiteral(":n"), number}, {QStringLiteral(":d"), depart}, {QStringLiteral(":f"), flags}});
    }
    int flags(int recnum)
    {
        return count(QStringLiteral("SELECT DanjuFlag FROM Workplan WHERE Recnum = :r"), {{QStringLiteral(":r"), recnum}});
    }
    // Opens a connection of its own beside db(), to play a second workstation. The caller owns it
    // and must keep it alive while a step uses it. EXPECT_TRUE is used because the ASSERT macros
    // can't stand in a function that returns a value.
    std::unique_ptr<Connection> workstation(const QString& name)
    {
        auto c = std::make_unique<Connection>(name);
        QString error;
        EXPECT_TRUE(c->open(testsupport::TestDatabase::instance().settings(), &error)) << error.toStdString();
        return c;
    }
    // Key of department 03, filled in SetUp. GoogleTest builds a new fixture object for each test,
    // so the value doesn't carry over from one test to the next.
    int depart = 0;
};

TEST_F(WorkEntryTest, AWorkPlanIsCheckedNumberedAndSaved)
{
    loginAdmin();
    {
        TFrmWorkPanlEdit f;
        // Record number 0 stands for a plan that doesn't exist yet, which is why the caption below
        // reads 添加 and not 修改.
        f.setPlan(0, 0);
        open(f);
        EXPECT_EQ(kit::unlabelledInputs(&f), QStringList());
        EXPECT_EQ(f.caption(), QStringLiteral("工作计划添加"));
        EXPECT_EQ(f.EndDate->date(), f.BeginDate->date().addDays(30));
        EXPECT_FALSE(f.ResultFlag->isEnabled());
        EXPECT_TRUE(f.ResultNote->isReadOnly());
        // the checks in their order
        const auto refusal = [&] {
            f.btnSave->click();
            return messages->last();
        };
        EXPECT_EQ(refusal(), QStringLiteral("计划类型不能为空!"));
        f.JihuaType->setCurrentIndex(0);
        EXPECT_EQ(refusal(), QStringLiteral("计划内容不能为空!"));
        // The blanks around the text are deliberate: the row read back further down holds it
        // without them, while the full-width comma inside is kept.
        f.MailTile->setPlainText(QStringLiteral("  窑车检修，更换耐火材料 "));
        EXPECT_EQ(refusal(), QStringLiteral("请选择责任人!"));
        f.ZherenMan->setCurrentIndex(f.ZherenMan->findText(QStringLiteral("陈勇")));
        EXPECT_EQ(refusal(), QStringLiteral("请选择部门!"));
        f.DepartID->selectId(depart);
        EXPECT_EQ(refusal(), QStringLiteral("保存成功!"));
        EXPECT_TRUE(f.isClosed());
    }
    // Joins the saved columns into one string, so a single comparison covers them all. The combo
    // box was set by the name 陈勇 but the row holds the code 3004, InputMan is the logged-in user,
    // and the flag starts at 0. In SQL a NULL in one of the columns would make the whole string
    // NULL and fail the comparison.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JihuaCode || '/' || MailTile || '/' || ZherenMan || '/' || InputMan || '/' || DanjuFlag "
                                    "FROM Workplan"))
                  .toString(),
              QStringLiteral("GZJH00000001/窑车检修，更换耐火材料/3004/admin/0"));
    EXPECT_TRUE(log.contains(QStringLiteral("工作计划添加/进入工作计划添加")));

    // without a numbering series the plan's record number is its number
    sql(QStringLiteral("DELETE FROM SetXuhaoNo WHERE XuNo = 33"));
    TFrmWorkPanlEdit f;
    f.setPlan(0, 0);
    open(f);
    f.JihuaType->setCurrentIndex(1);
    f.MailTile->setPlainText(QStringLiteral("核对往来账"));
    f.ZherenMan->setCurrentIndex(f.ZherenMan->findText(QStringLiteral("朱勇")));
    f.DepartID->selectId(depart);
    // Stay keeps the editor open after the save, so the number and key it took over can still be
    // read from it. It is an ASSERT because both lines after it are pointless without a saved
    // record.
    ASSERT_TRUE(f.save(TRecordEditorBase::AfterSave::Stay));
    EXPECT_EQ(f.JihuaCode->text(), f.recordKey().toString());
    EXPECT_EQ(f.caption(), QStringLiteral("工作计划添加"));
}

TEST_F(WorkEntryTest, AWorkPlanIsApprovedOnceAlsoFromTwoWorkstations)
{
    loginAdmin();
    installTemplates();
    QTemporaryDir out;
    // Stands in for the print dialog: it sends the output to a PDF in the temporary directory and
    // returns true, as if the user had accepted. The handler holds a reference to out, so it is
    // replaced by an empty one at the end of the test, before out is destroyed.
    report::setPrintDialogHandler([&out](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("plan.pdf")));
        return true;
    });
    const int first = plan(QStringLiteral("GZJH00000101"), 0);

    TFrmWorkPanl f;
    open(f);
    EXPECT_EQ(kit::unlabelledInputs(&f), QStringList());
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：0条"));   // nothing until 查询
    f.BtnQuery->trigger();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1条"));
    EXPECT_FALSE(f.BtnCheck->isEnabled());   // not printed yet
    EXPECT_TRUE(f.BtnEdit->isEnabled());
    f.BtnPrint->trigger();
    // Printing sets bit 1, so 0 becomes 1, and this is what makes the approval available. The
    // approval below adds bit 2, giving 1 + 2 = 3.
    EXPECT_EQ(flags(first), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT PrintNum FROM Workplan WHERE Recnum = :r"), {{QStringLiteral(":r"), first}}), 1);
    EXPECT_TRUE(f.BtnCheck->isEnabled());
    f.BtnCheck->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("审核成功!"));
    EXPECT_EQ(flags(first), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CheckMan FROM Workplan WHERE Recnum = :r"), {{QStringLiteral(":r"), first}}).toString(),
              QStringLiteral("admin"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '工作计划' AND c_remarks = '审核工作计划单号：GZJH00000101'")), 1);
    // approved: no second approval, no change, no delete
    EXPECT_FALSE(f.BtnCheck->isEnabled());
    EXPECT_FALSE(f.BtnEdit->isEnabled());
    EXPECT_FALSE(f.BtnDel->isEnabled());
    EXPECT_TRUE(f.BtnFinish->isEnabled());
    // Called directly, past the disabled buttons, to show that the steps themselves refuse a plan
    // with flag 3.
    EXPECT_EQ(WorkEntrySteps::approve(EntryKind::WorkPlan, first, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(entryKind(EntryKind::WorkPlan).life, first, operatorOn(db(), QStringLiteral("admin")).connection())).message(), QStringLiteral("该单已审核，不需再审核!"));
    EXPECT_EQ(WorkEntrySteps::remove(EntryKind::WorkPlan, first, operatorOn(db(), QStringLiteral("admin"))).message(), QStringLiteral("该单已经审核不能删除!"));

    // another workstation approves a plan this list still shows as open
    const int second = plan(QStringLiteral("GZJH00000102"), 1);
    // The query has to run after the insert and before the other workstation approves. The list
    // then keeps showing flag 1 while the row already holds 3, so the button stays enabled and the
    // click reaches the step with an outdated view.
    f.BtnQuery->trigger();
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("Recnum"), second));
    auto other = workstation(QStringLiteral("other"));
    ASSERT_TRUE(WorkEntrySteps::approve(EntryKind::WorkPlan, second, operatorOn(*other, QStringLiteral("1001")), lifecycle::seen(entryKind(EntryKind::WorkPlan).life, second, operatorOn(*other, QStringLiteral("1001")).connection())).ok());
    ASSERT_TRUE(f.BtnCheck->isEnabled());
    f.BtnCheck->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("该单已审核，不需再审核!"));
    // The refused click must leave the first approver in place: 1001, not admin.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CheckMan FROM Workplan WHERE Recnum = :r"), {{QStringLiteral(":r"), second}}).toString(),
              QStringLiteral("1001"));

    // two workstations at the same moment: one approves, the other is told
    const int third = plan(QStringLiteral("GZJH00000103"), 1);
    // Starting gate for both threads. Each opens its connection first and then waits, so the time
    // needed to connect doesn't pull the two approvals apart; set_value releases them together.
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    const auto approveAt = [&](const QString& name) {
        // name is captured by value because it refers to a temporary that is gone once the
        // approveAt call statement ends, while the thread may still need it. The rest is captured
        // by reference, which holds because both results are fetched before those locals go out of
        // scope.
        return std::async(std::launch::async, [&, name] {
            auto c = workstation(name);
            start.wait();
            return WorkEntrySteps::approve(EntryKind::WorkPlan, third, operatorOn(*c, name), lifecycle::seen(entryKind(EntryKind::WorkPlan).life, third, operatorOn(*c, name).connection()));
        });
    };
    auto a = approveAt(QStringLiteral("ws1"));
    auto b = approveAt(QStringLiteral("ws2"));
    go.set_value();
    const StepResult ra = a.get(), rb = b.get();
    // Unequal results mean exactly one approval went through, whichever thread was faster. The
    // next line then picks the loser: if ra succeeded it reads rb, otherwise ra.
    EXPECT_NE(ra.ok(), rb.ok());
    EXPECT_EQ((ra.ok() ? rb : ra).message(), QStringLiteral("该单已审核，不需再审核!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = '审核工作计划单号：GZJH00000103'")), 1);
    report::setPrintDialogHandler({});
    f.close();
}

TEST_F(WorkEntryTest, AnApprovedPlanIsCompletedButNotChanged)
{
    loginAdmin();
    // Three plans that the completion filter must tell apart: one due in 30 days and not
    // completed, one due yesterday and not completed, one due five days ago and completed three
    // days ago.
    const int open_ = plan(QStringLiteral("GZJH00000201"), 1);
    const int approved = plan(QStringLiteral("GZJH00000202"), 3, QStringLiteral("current_date - 1"));
    plan(QStringLiteral("GZJH00000203"), 3, QStringLiteral("current_date - 5"), QStringLiteral("current_date - 3"));

    // approved meanwhile elsewhere: the change is refused inside the save
    {
        TFrmWorkPanlEdit e;
        e.setPlan(open_, 0);
        open(e);
        EXPECT_EQ(e.caption(), QStringLiteral("工作计划修改"));
        e.MailTile->setPlainText(QStringLiteral("改了"));
        // Sets the approval after the editor has loaded the plan with flag 1. The save can
        // therefore only refuse by looking at the stored row again, and the text in the table must
        // remain the old one.
        sql(QStringLiteral("UPDATE Workplan SET DanjuFlag = 3 WHERE Recnum = :r"), {{QStringLiteral(":r"), open_}});
        EXPECT_FALSE(e.save(TRecordEditorBase::AfterSave::Close));
        EXPECT_EQ(messages->last(), QStringLiteral("该单已审核，不能再做修改操作！"));
        EXPECT_FALSE(e.isClosed());
        EXPECT_EQ(scalar(QStringLiteral("SELECT MailTile FROM Workplan WHERE Recnum = :r"), {{QStringLiteral(":r"), open_}}).toString(),
                  QStringLiteral("窑车检修"));
        // Puts the stored text back before closing, so that the editor no longer differs from the
        // record.
        e.MailTile->setPlainText(QStringLiteral("窑车检修"));
        e.close();
    }

    TFrmWorkPanl f;
    open(f);
    f.CBDate->setChecked(false);
    f.CMBFinish->setCurrentIndex(2);   // 未完成已到期
    f.BtnQuery->trigger();
    // Only the plan due yesterday fits. The first plan is approved by now too, but its due date is
    // 30 days ahead, and the third one is already completed.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asInteger(QStringLiteral("Recnum")), approved);
    f.CMBFinish->setCurrentIndex(4);   // 已完成已到期
    f.BtnQuery->trigger();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("JihuaCode")), QStringLiteral("GZJH00000203"));
    EXPECT_EQ(f.DBGrid1->cellStyle(0, 0, false).foreground, QColor(Qt::blue));   // completed: blue
    EXPECT_FALSE(f.BtnFinish->isEnabled());

    f.CMBFinish->setCurrentIndex(1);   // 未完成
    f.BtnQuery->trigger();
    // This filter leaves two plans, the first and the one due yesterday, so the row has to be
    // chosen before the button is triggered.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("Recnum"), approved));
    testsupport::ModalScript script;
    // Must be registered before BtnFinish is triggered, since the modal editor opens inside that
    // call. The script saves three times: without a result, without a completion date, and then
    // with both, which shows the order of the two checks. The plan's own fields stay locked
    // throughout.
    onModal<TFrmWorkPanlEdit>(script, [&](TFrmWorkPanlEdit* e) {
        EXPECT_EQ(e->caption(), QStringLiteral("工作计划完成处理"));
        EXPECT_TRUE(e->MailTile->isReadOnly());
        EXPECT_FALSE(e->ZherenMan->isEnabled());
        EXPECT_TRUE(e->ResultFlag->isEnabled());
        EXPECT_FALSE(e->SjWanchengDate->isReadOnly());
        e->btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("请选择处理结果!"));
        e->ResultFlag->setCurrentIndex(0);
        e->btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("请输入完成日期!"));
        e->SjWanchengDate->setDate(QDate::currentDate());
        e->ResultNote->setText(QStringLiteral("已完成检修"));
        e->btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    });
    f.BtnFinish->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    // The third plan has a completion date as well but not this note, so the count of 1 stands for
    // the plan just completed.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Workplan WHERE SjWanchengDate IS NOT NULL AND ResultNote = '已完成检修'")), 1);
    EXPECT_FALSE(WorkEntrySteps::lockForChange(EntryKind::WorkPlan, approved, true, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(entryKind(EntryKind::WorkPlan).life, approved, operatorOn(db(), QStringLiteral("admin")).connection()), HeaderValues::of({})).ok());   // completed once
    f.close();
}

TEST_F(WorkEntryTest, OvertimeAndLeaveAreCheckedAndSummedPerPerson)
{
    loginAdmin();
    {
        TFrmWorkKaoheEdit e;
        e.setEntry(0);
        open(e);
        EXPECT_EQ(kit::unlabelledInputs(&e), QStringList());
        EXPECT_EQ(e.InoutType->currentText(), QStringLiteral("加班"));
        e.C_code->setCurrentIndex(e.C_code->findText(QStringLiteral("陈勇")));
        e.DepartID->selectId(depart);
        e.BeginDate->setDateTime(QDateTime(QDate(2020, 3, 1), QTime(8, 0)));
        e.EndDate->setDateTime(QDateTime(QDate(2020, 3, 1), QTime(18, 0)));
        e.HourAmount->setText(QStringLiteral("1.2.3"));   // no amount, and not empty either
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("发生小时输入错误！"));
        // An empty field gets a different message from one that can't be read as a number, so both
        // inputs are tried.
        e.HourAmount->clear();
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("请输入发生小时!"));
        e.HourAmount->setText(QStringLiteral("10"));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("加班，必须选择工作时段!"));
        e.WorkTimeDuan->setCurrentIndex(0);
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("加班，必须选择工作日类型!"));
        e.WorkDayType->setCurrentIndex(0);
        e.BuZhuMoneys->setText(QStringLiteral("50"));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Danhao FROM WorkKaohe")).toString(), QStringLiteral("JBQJ00000001"));
    // a leave entry needs neither time period nor day type
    {
        TFrmWorkKaoheEdit e;
        e.setEntry(0);
        open(e);
        e.InoutType->setCurrentIndex(1);
        e.C_code->setCurrentIndex(e.C_code->findText(QStringLiteral("陈勇")));
        e.DepartID->selectId(depart);
        e.BeginDate->setDateTime(QDateTime(QDate(2020, 3, 2), QTime(8, 0)));
        e.EndDate->setDateTime(QDateTime(QDate(2020, 3, 2), QTime(11, 0)));
        e.HourAmount->setText(QStringLiteral("3"));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    }
    // An entry without a type, inserted by SQL. The totals below show how it is treated: its 4
    // hours count as overtime.
    sql(QStringLiteral("INSERT INTO WorkKaohe (Danhao, InoutType, DanDate, C_code, DepartID, HourAmount) "
                       "VALUES ('JBQJ00000099', NULL, localtimestamp, '3004', :d, 4)"),
        {{QStringLiteral(":d"), depart}});

    TFrmWorkKaohe f;
    open(f);
    EXPECT_EQ(kit::unlabelledInputs(&f), QStringList());
    f.BtnQuery->trigger();
    // Three entries that belong to one person. The hours are 10 + 3 + 4 = 17, and the only money
    // is the allowance of 50 from the first entry, so with no deduction the difference is 50 as
    // well.
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：3条,1条"));
    EXPECT_EQ(f.StatusHours->text(), QStringLiteral("小时：17.00"));
    EXPECT_EQ(f.StatusBuzhu->text(), QStringLiteral("补助金额：50.00"));
    EXPECT_EQ(f.StatusKou->text(), QStringLiteral("扣款金额：0.00"));
    EXPECT_EQ(f.StatusDiff->text(), QStringLiteral("补扣差异：50.00"));
    ASSERT_EQ(f.ADOQuery2->recordCount(), 1);
    // Overtime is 10 from the first entry plus 4 from the one without a type, 14 in all. Less the
    // 3 hours of leave this gives the 11 checked below.
    EXPECT_EQ(f.ADOQuery2->asCurrency(QStringLiteral("JiabanHour")), Currency::fromInt(14));
    EXPECT_EQ(f.ADOQuery2->asCurrency(QStringLiteral("QingjiaHour")), Currency::fromInt(3));
    EXPECT_EQ(f.ADOQuery2->asCurrency(QStringLiteral("ChayiHour")), Currency::fromInt(11));
    EXPECT_EQ(f.ADOQuery2->asCurrency(QStringLiteral("ChayiMoneys")), Currency::fromInt(50));
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("InoutTypeName"), QStringLiteral("请假")));
    EXPECT_EQ(f.DBGrid1->cellStyle(f.ADOQuery1->currentRow(), 0, false).foreground, QColor(Qt::red));
    // one filter for both pages
    f.CMBInoutType->setCurrentIndex(2);   // 请假
    f.BtnQuery->trigger();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1条,1条"));
    // With only leave selected, the summary drops the overtime as well, including the entry
    // without a type; the person remains with 0 overtime hours.
    EXPECT_EQ(f.ADOQuery2->asCurrency(QStringLiteral("JiabanHour")), Currency::fromInt(0));
    f.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(f.shownGrid(), f.DBGrid2);
    f.close();
}

TEST_F(WorkEntryTest, TheStepsRefuseAnOperatorWithoutTheKindsRightOrOutsideItsDepartments)
{
    const int other = department(QStringLiteral("09"), QStringLiteral("外地"));
    // The flags suit the steps tried later: approval and deletion need a plan that isn't approved
    // yet, completion needs an approved one. The local name open hides the fixture's helper open
    // in this test, which shows no form.
    const int open = plan(QStringLiteral("GZJH00000901"), 1);
    const int approved = plan(QStringLiteral("GZJH00000902"), 3);
    const int overtime = count(QStringLiteral("INSERT INTO WorkKaohe (Danhao, InoutType, C_code, DepartID, HourAmount, DanjuFlag)"
                                              " VALUES ('KH00000901', 0, '3004', :d, 2, 1) RETURNING Recnum"),
                               {{QStringLiteral(":d"), depart}});
    // Snapshot of both tables as key:flag pairs. A deletion removes a pair and an approval turns
    // its 1 into 3, so equal strings before and after mean that neither happened. Both tables must
    // hold a row, because string_agg over no rows is NULL and would make the whole result NULL.
    const auto state = [this] {
        return scalar(QStringLiteral("SELECT (SELECT string_agg(Recnum || ':' || DanjuFlag, ',' ORDER BY Recnum) FROM Workplan) || '|'"
                                     " || (SELECT string_agg(Recnum || ':' || DanjuFlag, ',' ORDER BY Recnum) FROM WorkKaohe)"))
            .toString();
    };
    // An operator who lacks just the one right and holds all others, so a refusal can be traced to
    // that right. r is captured by value because the function outlives this call.
    const auto without = [this](Right r) {
        Workstation w = operatorOn(db(), QStringLiteral("3004"));
        w.hasRight = [r](int id) { return id != int(r); };
        return w;
    };
    Workstation elsewhere = operatorOn(db(), QStringLiteral("3004"));
    // Keeps the rights of operator 3004 but limits the scope to department 09, while the entries
    // belong to 03. The refusal then comes from the scope alone.
    elsewhere.scopes.departs = DataScope::departments({other});
    // Runs the step inside a transaction, as a row lock lasts only as long as the transaction that
    // took it. t lives until the result of f has been built.
    const auto inTransaction = [this](const std::function<StepResult()>& f) {
        Transaction t(db());
        return f();
    };
    using namespace WorkEntrySteps;
    // One step with the right it needs and the sentence expected when that right is missing.
    // scoped is false for adding: record 0 has no stored row whose department could lie outside
    // the operator's scope.
    struct Case {
        const char* step;
        Right right;
        const char* sentence;
        bool scoped;
        std::function<StepResult(const Workstation&)> run;
    };
    const Case cases[] = {
        {"加班请假审核", Right::OvertimeLeaveApprove, "你没有权限审核！", true,
         [&](const Workstation& ws) { return approve(EntryKind::OvertimeLeave, overtime, ws, lifecycle::seen(entryKind(EntryKind::OvertimeLeave).life, overtime, ws.connection())); }},
        {"加班请假删除", Right::OvertimeLeaveDelete, "你没有权限删除！", true,
         [&](const Workstation& ws) { return remove(EntryKind::OvertimeLeave, overtime, ws); }},
        {"加班请假修改", Right::OvertimeLeaveEdit, "你没有权限修改！", true,
         [&](const Workstation& ws) { return inTransaction([&] { return lockForChange(EntryKind::OvertimeLeave, overtime, false, ws, lifecycle::seen(entryKind(EntryKind::OvertimeLeave).life, overtime, ws.connection()), HeaderValues::of({})); }); }},
        {"加班请假新增", Right::OvertimeLeaveAdd, "你没有权限添加！", false,
         [&](const Workstation& ws) { return inTransaction([&] { return lockForChange(EntryKind::OvertimeLeave, 0, false, ws, lifecycle::seen(entryKind(EntryKind::OvertimeLeave).life, 0, ws.connection()), HeaderValues::of({})); }); }},
        {"工作计划审核", Right::WorkPlanApprove, "你没有权限审核！", true, [&](const Workstation& ws) { return approve(EntryKind::WorkPlan, open, ws, lifecycle::seen(entryKind(EntryKind::WorkPlan).life, open, ws.connection())); }},
        {"工作计划删除", Right::WorkPlanDelete, "你没有权限删除！", true, [&](const Workstation& ws) { return remove(EntryKind::WorkPlan, open, ws); }},
        {"完成处理", Right::WorkPlanComplete, "你没有权限完成处理！", true,
         [&](const Workstation& ws) { return inTransaction([&] { return lockForChange(EntryKind::WorkPlan, approved, true, ws, lifecycle::seen(entryKind(EntryKind::WorkPlan).life, approved, ws.connection()), HeaderValues::of({})); }); }},
    };
    // Each call must be refused and leave the rows alone, which is what lets all cases share the
    // same three entries. A step that went through would fail here and could upset the cases after
    // it.
    for (const Case& c : cases) {
        const QString before = state();
        EXPECT_EQ(c.run(without(c.right)).message(), QString::fromUtf8(c.sentence)) << c.step;
        EXPECT_EQ(state(), before) << c.step;
        if (!c.scoped) continue;
        EXPECT_EQ(c.run(elsewhere).message(), OutsideScopeText) << c.step;
        EXPECT_EQ(state(), before) << c.step;
    }
    // The counterpart to the refusals: the same operator with rights and scope intact can approve
    // the same entry, so it was the removed right or the foreign department that stopped the step
    // before.
    EXPECT_TRUE(approve(EntryKind::OvertimeLeave, overtime, operatorOn(db(), QStringLiteral("3004")), lifecycle::seen(entryKind(EntryKind::OvertimeLeave).life, overtime, db())).ok());
}

// The lists offer 审核 exactly when the approval takes the entry: a printed entry not approved
// yet; an entry not printed is refused by the step as the list does not offer it.
TEST_F(WorkEntryTest, TheListsOfferTheApprovalExactlyWhenTheStepTakesTheEntry)
{
    loginAdmin();
    struct Case {
        const char* state;
        int flags;
        const char* refusal;   // empty: approved
    };
    const Case cases[] = {
        {"saved", 0, "该单未打印，不能审核！"},
        {"printed", 1, ""},
        {"approved", 3, "该单已审核，不需再审核!"},
    };
    // Shared by both makers, so numbers don't repeat: the plans become GZJH1 to GZJH3, the
    // overtime entries KH4 to KH6. The log check relies on this, since it finds an entry by the
    // end of the remark.
    int n = 0;
    const auto overtime = [&](int flags) {
        return count(QStringLiteral("INSERT INTO WorkKaohe (Danhao, InoutType, DanDate, C_code, DepartID, HourAmount, DanjuFlag)"
                                    " VALUES (:n, 0, localtimestamp, '3004', :d, 2, :f) RETURNING Recnum"),
                     {{QStringLiteral(":n"), QStringLiteral("KH%1").arg(++n)}, {QStringLiteral(":d"), depart}, {QStringLiteral(":f"), flags}});
    };
    const auto workPlan = [&](int flags) { return plan(QStringLiteral("GZJH%1").arg(++n), flags); };
    // Takes either list through the common base TWorkEntryList, with a function that inserts an
    // entry with given flags. An ASSERT that fails in here leaves only this lambda, not the test.
    const auto check = [&](TWorkEntryList& list, const std::function<int(int)>& entry) {
        open(list);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.state);
            const int id = entry(c.flags);
            // The list is already open when the entry is inserted, so it is queried again in each
            // round before the row can be located.
            list.BtnQuery->trigger();
            ASSERT_TRUE(list.ADOQuery1->locate(QStringLiteral("Recnum"), id));
            // An empty refusal means the step accepts. For flag 1 the button is enabled, the step
            // returns an empty message and one log line appears; for 0 and 3 the button is
            // disabled, the refusal text comes back and the count stays 0. The button is read
            // first, because the approval changes the row.
            const bool taken = *c.refusal == '\0';
            EXPECT_EQ(list.BtnCheck->isEnabled(), taken);
            EXPECT_EQ(WorkEntrySteps::approve(list.kind(), id, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(entryKind(list.kind()).life, id, operatorOn(db(), QStringLiteral("admin")).connection())).message(),
                      QString::fromUtf8(c.refusal));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks LIKE '审核%' AND c_remarks LIKE '%' || :n"),
                            {{QStringLiteral(":n"), list.currentNumber()}}),
                      taken ? 1 : 0);
        }
        list.close();
    };
    {
        // The inner block ends this trace label and destroys the plan list before the second list
        // is checked, so failures there carry only their own label.
        SCOPED_TRACE("工作计划");
        TFrmWorkPanl plans;
        check(plans, workPlan);
    }
    SCOPED_TRACE("加班请假");
    TFrmWorkKaohe entries;
    check(entries, overtime);
}
