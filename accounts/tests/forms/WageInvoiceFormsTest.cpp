// The invoice and wage forms driven through their widgets: an invoice entered in its editor,
// listed, voided and reconciled in a batch; a piece-work entry entered, listed and approved
// once printed; the wage run offered from an empty month, refused again on No, and its
// commission detail and rewards and penalties listed.
#include "AccountsFixture.h"

#include "AccountsForms.h"
#include "invoices/FrmFinInvoiceInOut.h"
#include "wages/FrmGongziIn.h"
#include "wages/FrmGongziInEdit.h"
#include "invoices/FrmInvoiceEdit.h"
#include "wages/FrmPersonCale.h"
#include "wages/FrmPersonGsMingxi.h"
#include "wages/FrmPersonjiangcun.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace accounts;

namespace {

// Drives the invoice and wage forms as an operator would, then compares what the widgets show with
// the rows and operator log lines left in the database.
class WageInvoiceFormsTest : public AccountsTest {
protected:
    // Order matters here: the base set-up comes first, then the log writer and form classes, then
    // the rights. The tests read button states and open editors by name, so both the rights and
    // the registration have to be in place before a form is opened.
    void SetUp() override
    {
        AccountsTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        InstallShellServices();
        // Routes the forms' log calls to the operator log, which is where wageLogLines looks for
        // them.
        BaseForm::setLogWriter([](const QString& menu, const QString& remark) { WriteOperatorLog(menu, remark); });
        RegisterAccountsForms();
        for (int r = 501600; r <= 501610; ++r) dm->RightSet.insert(r);
        for (int r : {501200, 501300, 501400, 501800, 501801, 501802, 501803, 501804, 501805}) dm->RightSet.insert(r);
    }
    // Queues work on a modal editor. The call that opens the dialog does not return until it
    // closes, so the step has to be queued beforehand. It shows and activates the dialog, lets
    // pending events run, and hands over the first child of type F.
    template <class F>
    void wageStep(testsupport::ModalScript& script, std::function<void(F*)> run)
    {
        // run is captured by value because the step is executed after wageStep has returned;
        // whatever run itself captured by reference must still be alive then.
        script.then([run](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            F* f = d->findChild<F*>();
            // EXPECT is used because the ASSERT macros return void and would not compile in a
            // lambda that returns an int.
            EXPECT_NE(f, nullptr);
            if (f) run(f);
            return int(QDialog::Rejected);
        });
    }
    // Counts log lines of a menu whose remark begins with the given text. The text goes into a
    // LIKE pattern, so a % or _ in it would act as a wildcard.
    int wageLogLines(const QString& menu, const QString& remarkStart)
    {
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks LIKE :r || '%'"),
                     {{QStringLiteral(":m"), menu}, {QStringLiteral(":r"), remarkStart}});
    }
};

TEST_F(WageInvoiceFormsTest, AnInvoiceIsEnteredListedVoidedAndReconciled)
{
    ASSERT_TRUE(IsFormClassRegistered(QStringLiteral("TFrmFinInvoiceInOut")));
    testsupport::ModalScript script;
    // Nothing in this step runs until the launcher opens the editor further down. It saves four
    // times, mending one field after each refusal, so every message belongs to the first fault
    // still left.
    wageStep<TFrmInvoiceEdit>(script, [&](TFrmInvoiceEdit* f) {
        EXPECT_EQ(f->caption(), u("发票添加"));
        EXPECT_EQ(f->InvoiceInout->currentText(), u("开出"));
        f->btnSave->click();
        EXPECT_EQ(messages->last(), u("发票单号不能为空!"));
        // The blanks are deliberate: the row is later looked up as 'FP100', so the number has to
        // be trimmed on saving.
        f->InvoiceCode->setText(QStringLiteral(" FP100 "));
        f->btnSave->click();
        EXPECT_EQ(messages->last(), u("发票金额不能为空!"));
        // what the box lets through but is no amount is refused by it, never stored as empty
        f->SumMoneys->setText(QStringLiteral("1234.56.78"));
        f->btnSave->click();
        EXPECT_EQ(messages->last(), u("发票金额输入错误！"));
        f->SumMoneys->setText(QStringLiteral("1234.5678"));
        f->DepartID->setCurrentIndex(f->DepartID->findText(u("门市部")));
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
        f->btnSave->click();
        EXPECT_EQ(messages->last(), u("保存成功!"));
    });
    CallLauncher(QStringLiteral("EditInvoice"), {0});
    // The table keeps all four decimals, 1234.5678, while the log line below shows the amount
    // rounded to 1234.57.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SumMoneys FROM FinInvoiceInOut WHERE InvoiceCode = 'FP100'")).toString(), QStringLiteral("1234.5678"));
    EXPECT_EQ(wageLogLines(u("发票管理"), u("保存发票 编号：FP100，金额：1234.57")), 1);
    // The second invoice is written straight to the table and is already void, so the batch void
    // below meets one open and one void invoice.
    sql(QStringLiteral("INSERT INTO FinInvoiceInOut (InvoiceCode, InvoiceDate, InvoiceInout, DepartID, SumMoneys, ZuofeiDate) "
                       "VALUES ('FP200', localtimestamp, 0, :d, 10, localtimestamp)"),
        {{QStringLiteral(":d"), Depart}});

    TFrmFinInvoiceInOut f;
    open(f);
    f.dates1.column->setCurrentIndex(1);   // 制单日期: both entered today
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    // 1234.5678 + 10 = 1244.5678, shown as 1244.57; the void invoice counts in the total.
    EXPECT_EQ(f.StatusSum->text(), u("金额:1244.57"));
    // The list's order is not assumed: with two rows, if the first is not FP200 the second is.
    const int voided = f.ADOQuery1->value(0, QStringLiteral("InvoiceCode")).toString() == QStringLiteral("FP200") ? 0 : 1;
    f.ADOQuery1->setCurrentRow(voided);
    EXPECT_FALSE(f.BtnEdit->isEnabled());
    EXPECT_TRUE(f.BtnDel->isEnabled());
    EXPECT_TRUE(f.BtnUnvoid->isEnabled());
    // The rows are ticked afresh before each batch, so no step depends on ticks outliving the one
    // before.
    f.tickAll(true);
    f.BtnBatchVoid->trigger();
    EXPECT_EQ(messages->last(), u("批量处理成功！"));
    EXPECT_EQ(wageLogLines(u("发票管理"), u("作废发票 编号：")), 1);   // FP200 was void already
    f.tickAll(true);
    f.BtnBatchReconcile->trigger();
    // Both invoices are void by now, and both are still reconciled.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinInvoiceInOut WHERE DuizhangDate IS NOT NULL")), 2);
    f.tickAll(true);
    f.BtnBatchUnreconcile->trigger();
    // Clearing the reconciliation leaves the void dates in place on both rows.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinInvoiceInOut WHERE DuizhangDate IS NULL AND ZuofeiDate IS NOT NULL")), 2);
    // With neither direction ticked the list is empty; it does not fall back to showing both.
    f.CBShou->setChecked(false);
    f.CBKai->setChecked(false);
    f.BtnChaxun->click();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
}

TEST_F(WageInvoiceFormsTest, APieceWorkEntryIsEnteredListedAndApprovedOncePrinted)
{
    testsupport::ModalScript script;
    // The end time is first put an hour before the start, 7:00 against 8:00, to be refused, then
    // moved to 17:00 and saved with everything else unchanged.
    wageStep<TFrmGongziInEdit>(script, [&](TFrmGongziInEdit* f) {
        f->SellMan->setCurrentIndex(f->SellMan->findText(u("出纳")));
        f->DepartID->setCurrentIndex(f->DepartID->findText(u("门市部")));
        f->BeginDate->setDateTime(QDateTime(QDate::currentDate(), QTime(8, 0)));
        f->EndDate->setDateTime(QDateTime(QDate::currentDate(), QTime(7, 0)));
        f->WorkMoneys->setText(QStringLiteral("88.5"));
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
        f->btnSaveNew->click();
        EXPECT_EQ(messages->last(), u("结束时间不能早于开始时间!"));
        f->EndDate->setDateTime(QDateTime(QDate::currentDate(), QTime(17, 0)));
        f->btnSaveNew->click();
        EXPECT_EQ(messages->last(), u("保存成功!"));
        // the next entry keeps department, period and handler
        EXPECT_EQ(f->DepartID->currentText(), u("门市部"));
        EXPECT_EQ(f->EndDate->dateTime(), QDateTime(QDate::currentDate(), QTime(17, 0)));
        EXPECT_TRUE(f->WorkMoneys->text().isEmpty());
        f->btnClose->click();
    });
    TFrmGongziIn f;
    open(f);
    ASSERT_TRUE(IsFormClassRegistered(QStringLiteral("TFrmGongziIn")));
    // Opens the editor, so the queued step runs inside this call; the entry exists by the time it
    // returns.
    f.BtnAdd->trigger();
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery2->recordCount(), 1);
    EXPECT_EQ(f.StatusSum->text(), u("金额：88.50"));
    EXPECT_FALSE(f.BtnCheck->isEnabled());   // not printed
    const int id = f.currentEntry();
    // Stands in for printing by setting the flag and print date directly. The list is queried
    // again afterwards because the approve button follows the loaded row, not the table.
    sql(QStringLiteral("UPDATE MadeManListGs SET DanjuFlag = 1, PrintDate = localtimestamp WHERE GsRecnum = :r"), {{QStringLiteral(":r"), id}});
    f.BtnChaxun->click();
    ASSERT_TRUE(f.BtnCheck->isEnabled());
    f.BtnCheck->trigger();
    EXPECT_EQ(messages->last(), u("审核成功!"));
    // Approval moves DanjuFlag from 1 to 3, after which the entry can be neither edited nor
    // deleted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DanjuFlag FROM MadeManListGs WHERE GsRecnum = :r"), {{QStringLiteral(":r"), id}}).toInt(), 3);
    EXPECT_EQ(wageLogLines(u("计件工资录入"), u("审核计件工资录入ID：%1，金额：88.50").arg(id)), 1);
    EXPECT_FALSE(f.BtnEdit->isEnabled());
    EXPECT_FALSE(f.BtnDel->isEnabled());
}

TEST_F(WageInvoiceFormsTest, TheRunIsOfferedForAnEmptyMonthAndItsResultsListed)
{
    const QDate today = QDate::currentDate();
    // A piece-work entry with the flag value that approval sets, worth 60, and below it a
    // complaint of 5 against the same employee. Both are dated today because the forms here are
    // not given a period.
    sql(QStringLiteral("INSERT INTO MadeManListGs (TypeFlag, SellMan, DepartID, InputDate, WorkMoneys, DanjuFlag) VALUES (1, '0201', :d, :t, 60, 3)"),
        {{QStringLiteral(":d"), Depart}, {QStringLiteral(":t"), QDateTime(today, QTime(9, 0))}});
    sql(QStringLiteral("INSERT INTO Tscl (Tscode, TsDate, BToushuMan, ChuliFangan, ChuliMoney) VALUES ('TS9', :t, '0201', 0, 5)"),
        {{QStringLiteral(":t"), QDateTime(today, QTime(10, 0))}});
    TFrmPersonCale f;
    open(f);
    // The answer is set before the click, since the question is asked while the click is being
    // handled.
    messages->answer(MsgResult::Yes);
    f.BtnChaxun->click();
    EXPECT_TRUE(messages->contains(u("本月未核算，是否马上核算?")));
    EXPECT_EQ(messages->last(), u("核算成功！"));
    ASSERT_GE(f.ADOQuery1->recordCount(), 1);
    messages->answer(MsgResult::No);
    EXPECT_FALSE(f.CaleClick());
    EXPECT_EQ(messages->last(), u("本月已经核算，是否需要重新核算?"));
    // Still one line: the run declined with No has logged nothing.
    EXPECT_EQ(wageLogLines(u("提成核算"), u("核算")), 1);

    TFrmPersonGsMingxi mx;
    open(mx);
    mx.BtnChaxun->click();
    // The entry and the complaint each give a row: 60 − 5 = 55.00.
    EXPECT_EQ(mx.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(mx.StatusSum->text(), u("提成金额：55.00"));

    TFrmPersonjiangcun jc;
    open(jc);
    // Under this choice the complaint is listed as a plain 5.00, although it lowered the total of
    // the commission detail.
    jc.RBType[1]->setChecked(true);
    jc.BtnChaxun->click();
    ASSERT_EQ(jc.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(jc.ADOQuery1->value(0, QStringLiteral("JCtypeName")).toString(), u("投诉"));
    EXPECT_EQ(jc.StatusSum->text(), u("金额：5.00"));
}

} // namespace
