// The cash office's forms driven through their widgets: the payment of an approval and the
// free receipt, the account transfer saved and printed, the account balances, and the
// receipt and payment queries ticking rows and reconciling them in one batch.
#include "AccountsFixture.h"

#include "cash/AccountBox.h"
#include "AccountsForms.h"
#include "cash/CashBankAccounts.h"
#include "cash/CashTexts.h"
#include "cash/FrmCaigouFkChaXun.h"
#include "cash/FrmCashBankXuan.h"
#include "cash/FrmChangeSyInfo.h"
#include "cash/FrmFinFkInfo.h"
#include "cash/FrmOntherSyInfo.h"
#include "cash/FrmShouFuChaXun.h"
#include "cash/FrmShouyinChaXun.h"
#include "cash/FrmZhangwuYuE.h"
#include "Launchers.h"
#include "cash/OtherMoney.h"
#include "db/DataSet.h"
#include "print/PrintData.h"
#include "print/Report.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace accounts;

namespace {

// Fixture for the cash office tests. SetUp sends the operator log to the database, where
// logLines() counts it, and puts fresh report templates in place. Tests queue dialog steps with
// step(), open the dialogs through a launcher or a menu action, and then compare the rows in
// FinSyInfo; cashRow() writes rows directly where a test only needs data.
class CashOfficeFormsTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        // The log goes through the real writer into z_sys_log, so the tests see what an operator's
        // work leaves behind.
        BaseForm::setLogWriter([](const QString& menu, const QString& remark) { WriteOperatorLog(menu, remark); });
        RegisterAccountsForms();
        QDir().mkpath(ReportFolder());
        for (const char* name : {"账务转移单", "收款单", "付款单", "销售收款单"}) {
            const QString file = ReportFileName(QString::fromUtf8(name));
            // QFile::copy does not overwrite, so a template left from an earlier run has to go
            // first or it would stay in use.
            QFile::remove(QDir(ReportFolder()).filePath(file));
            QFile::copy(QDir(QStringLiteral(BRIXEL_REPORT_SOURCE)).filePath(file), QDir(ReportFolder()).filePath(file));
        }
    }
    // Queues the step for one dialog. Steps are used in the order in which dialogs open, so an
    // outer form is queued before the pickers opened from inside it. The result is Rejected even
    // after a save; tests read the launcher's answer or the table instead.
    template <class F>
    void step(testsupport::ModalScript& script, std::function<void(F*)> run)
    {
        // The copy of run keeps the step alive until the dialog opens, long after this call has
        // returned.
        script.then([run](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            F* f = d->findChild<F*>();
            EXPECT_NE(f, nullptr);
            if (f) run(f);
            return int(QDialog::Rejected);
        });
    }
    // Matches the menu exactly and the remark by its beginning, so "保存 单号：" counts saves whatever
    // number follows. A % or _ in the beginning would act as a wildcard.
    int logLines(const QString& menu, const QString& remarkStart)
    {
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks LIKE :r || '%'"),
                     {{QStringLiteral(":m"), menu}, {QStringLiteral(":r"), remarkStart}});
    }
    // A free-standing row of cash written by the steps.
    int cashRow(OtherMoney::Side side, const char* amount)
    {
        MoneyRow r;
        r.SyType = moneysource::FreeStanding;
        r.DepartID = Depart;
        r.SyMan = QStringLiteral("0201");
        // Eight o'clock puts these rows before the sale of nine o'clock in the query test, which
        // expects the newest first.
        r.SyDate = QDateTime(QDate::currentDate(), QTime(8, 0));
        r.SumMoneys = money(amount);
        // The cash part equals the total, so the row is paid in full from one account.
        r.Cash = {CashAccount, money(amount)};
        return OtherMoney(side, moneyEnv()).save(r, QStringLiteral("x"))->SyRecnum;
    }
    // Takes the printed PDF and is removed together with the fixture.
    QTemporaryDir out;
};

// The launcher is called twice for the same document: the first dialog saves, the second is
// closed. Only the first may leave a row, and the caller tells the two apart by the first value
// returned.
TEST_F(CashOfficeFormsTest, ThePaymentOfAnApprovalTakesItsDocumentAndReturnsItsTotal)
{
    // a printed application whose approval pays it: the money of a document moves only with
    // its approval (or red reversal)
    const int doc = scalar(QStringLiteral("INSERT INTO qtsk (Skcode, InOutType, InOutFlags, SellMan, DepartID, SKMoneys) VALUES"
                                          " ('FYSQ001', 2, 1, '0201', :d, 80) RETURNING SkRecnum"),
                           {{QStringLiteral(":d"), Depart}})
                        .toInt();
    dm->RightSet.insert(int(Right::ExpenseRequestApprove));
    param(SysParam::ExpenseApprovalOpensPayment, 1);
    testsupport::ModalScript script;
    step<TFrmFinFkInfo>(script, [&](TFrmFinFkInfo* f) {
        EXPECT_EQ(f->caption(), u("付款"));
        EXPECT_TRUE(f->CarCode->isReadOnly());
        EXPECT_EQ(f->CarCode->text(), QStringLiteral("FYSQ001"));
        EXPECT_EQ(f->UserName->text(), u("出纳"));
        EXPECT_EQ(f->SumMoneys->value(), money("80"));
        // The total comes from the approval and is fixed; the cashier only divides it among
        // accounts.
        EXPECT_TRUE(f->SumMoneys->isReadOnly());
        EXPECT_TRUE(f->BtnClose->isVisible());
        EXPECT_FALSE(f->HYMoney->isVisible());
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
        f->BtnSave->click();
        // No account has an amount yet, so the parts add up to 0 against 80 and the form stays
        // open.
        EXPECT_EQ(messages->last(), moneytext::PaymentSumDiffers);
        f->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
        f->CashMoney->setValue(money("50"));
        f->BankID->setAccount(BankAccount, u("YH01-工行基本户"));
        // 50 in cash and 30 from the bank make up the 80.
        f->BankMoney->setValue(money("30"));
        // The typed note ends up in brackets behind the launcher's text: 费用申请付款(三月).
        f->ComeNotes->setText(u("三月"));
        // Emptied so that the check after the save sees only what this save reports.
        messages->clear();
        f->BtnSave->click();
        EXPECT_TRUE(messages->texts().isEmpty());   // quiet
        EXPECT_TRUE(f->isClosed());
    });
    // closed unsaved: false, and the caller rolls back
    step<TFrmFinFkInfo>(script, [](TFrmFinFkInfo* f) { f->BtnClose->click(); });
    // The answer is a list, first whether the payment was saved, then its total. The document id
    // and the 3 passed in return below as FixNum and SyType.
    const QVariantList saved = CallLauncher(QStringLiteral("PayOnApproval"), {doc, 3, u("费用申请付款"), false, 80, 1}).toList();
    EXPECT_EQ(saved.value(0).toBool(), true);
    EXPECT_EQ(Currency::fromVariant(saved.value(1)), money("80"));
    const QVariantList closed = CallLauncher(QStringLiteral("PayOnApproval"), {doc, 3, u("费用申请付款"), false, 80, 1}).toList();
    EXPECT_FALSE(closed.value(0).toBool());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(receipts(), 1);
    // concat_ws leaves out nulls, so a missing value would shorten the text and fail the
    // comparison. The department is compared in SQL and cast to a number, which gives 1 for a
    // match.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', SyInout, SyType, FixNum, CarCode, UserName, (DepartID = :d)::int, ComeNote)"
                                    " FROM FinSyInfo"),
                     {{QStringLiteral(":d"), Depart}})
                  .toString(),
              QStringLiteral("1|3|%1|FYSQ001|出纳|1|费用申请付款(三月)").arg(doc));
    // Both dialogs log their entry, but only the saved one logs a save and only the one closed
    // unsaved logs leaving.
    EXPECT_EQ(logLines(u("付款"), u("进入付款 单号：FYSQ001")), 2);
    EXPECT_EQ(logLines(u("付款"), u("保存 单号：")), 1);
    EXPECT_EQ(logLines(u("付款"), u("退出付款单号：FYSQ001")), 1);
}

// A receipt without a document: number, payer and total are typed by hand, and the money goes to
// the second bank account alone.
TEST_F(CashOfficeFormsTest, TheFreeReceiptIsTypedPickedAndSaved)
{
    dm->RightSet.insert(int(Right::OtherReceipt));
    testsupport::ModalScript script;
    step<TFrmOntherSyInfo>(script, [&](TFrmOntherSyInfo* f) {
        EXPECT_EQ(f->caption(), u("其他收款"));
        EXPECT_FALSE(f->CarCode->isReadOnly());
        EXPECT_FALSE(f->SumMoneys->isReadOnly());
        f->CarCode->setText(QStringLiteral("ZJ-01"));
        f->UserName->setText(u("王五"));
        f->SumMoneys->setValue(money("12.35"));
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
        // The picker opens modally inside this step and is answered by the second step queued; the
        // trigger returns once it has closed, with the account in the box.
        f->BankID2->pickAction()->trigger();
        f->BankMoney2->setValue(money("12.35"));
        f->BtnSave->click();
        // Unlike the payment on an approval, this save tells the operator that it is done.
        EXPECT_EQ(messages->last(), moneytext::Saved);
        EXPECT_TRUE(f->isClosed());
    });
    step<TFrmCashBankXuan>(script, [](TFrmCashBankXuan* p) {
        EXPECT_EQ(p->caption(), u("银行选择"));
        p->NoteValue->setText(QStringLiteral("YH02"));
        p->BtnChoose->click();
    });
    // The -1 stands in for a document id and is stored as FixNum, the 100 as SyType.
    EXPECT_TRUE(CallLauncher(QStringLiteral("ShowOtherReceipt"), {-1, 100, QString(), 0}).toBool());
    EXPECT_EQ(script.unexpected(), 0);
    // The 3 after the payer is the id of YH02, the account chosen in the picker.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', SyInout, SyType, FixNum, CarCode, UserName, BankID2, BankMoney2, ComeNote)"
                                    " FROM FinSyInfo"))
                  .toString(),
              u("0|100|-1|ZJ-01|王五|3|12.3500|其他收款"));
    EXPECT_EQ(logLines(u("其他收款"), u("进入其他收款")), 1);
}

// One dialog is led through each refusal before it succeeds. The pickers take their steps in turn:
// the first fills KemuOut with XJ01, the second KemuIn with YH01.
TEST_F(CashOfficeFormsTest, TheTransferAsksThePrinterFirstAndPrintsBothRows)
{
    dm->RightSet.insert(int(Right::AccountTransfer));   // the dialog's command
    int dialogs = 0;
    // Replaces the system's print dialog, counts the requests and sends the output to a PDF.
    auto previous = report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        ++dialogs;
        // The operator may leave a print dialog open for long, and a transaction open meanwhile
        // would keep its locks.
        EXPECT_FALSE(db().InTransaction());
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("transfer.pdf")));
        return dialogs > 1;   // the first time the operator cancels
    });
    testsupport::ModalScript script;
    step<TFrmChangeSyInfo>(script, [&](TFrmChangeSyInfo* f) {
        EXPECT_EQ(f->caption(), u("账务转移"));
        EXPECT_EQ(f->DepartID->currentId(), Depart);
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
        f->SumMoneys->setValue(money("500"));
        f->KemuOut->pickAction()->trigger();
        f->KemuIn->setAccount(CashAccount, u("XJ01-公司现金"));
        f->BtnSave->click();
        // KemuOut was just filled with XJ01 by the picker, the same account as set here by hand.
        EXPECT_EQ(messages->last(), cashtext::SameAccount);
        EXPECT_EQ(f->focusWidget(), f->KemuIn);   // the box to put right, its text selected
        QTest::keyClicks(f->KemuIn, QStringLiteral("YH99"));   // typed over it: no such account
        f->BtnSave->click();
        // Text without a chosen account is looked up at saving, and the message repeats what was
        // typed.
        EXPECT_EQ(messages->last(), u("没有编号或名称为“YH99”的科目！请按F4或双击选择科目。"));
        EXPECT_EQ(f->focusWidget(), f->KemuIn);
        f->KemuIn->clearAccount();
        f->BtnSave->click();
        // An empty box gets a message of its own, different from that for an unknown account.
        EXPECT_EQ(messages->last(), cashtext::NoAccountIn);
        f->KemuIn->pickAction()->trigger();
        f->BtnSavePrint->click();   // printer cancelled: nothing written, the dialog stays
        EXPECT_FALSE(f->isClosed());
        EXPECT_EQ(receipts(), 0);
        // Drops the earlier refusals, so the empty list below speaks for the second attempt only.
        messages->clear();
        f->BtnSavePrint->click();
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(f->isClosed());
    });
    step<TFrmCashBankXuan>(script, [](TFrmCashBankXuan* p) {
        EXPECT_EQ(p->caption(), u("现金银行选择"));
        p->NoteValue->setText(QStringLiteral("XJ01"));
        p->BtnChoose->click();
    });
    step<TFrmCashBankXuan>(script, [](TFrmCashBankXuan* p) {
        p->NoteValue->setText(QStringLiteral("YH01"));
        p->BtnChoose->click();
    });
    CallLauncher(QStringLiteral("ShowAccountTransfer"), {});
    // The handler refers to variables of this test, so the former one must be back before they go
    // out of scope.
    report::setPrintDialogHandler(previous);
    EXPECT_EQ(script.unexpected(), 0);
    // One dialog was cancelled and one accepted, so both rows of the transfer were printed from a
    // single dialog.
    EXPECT_EQ(dialogs, 2);
    // Nulls are left out, so each row shows only the account it uses: the payment 1|1|500 takes
    // from cash account 1, the receipt 0|2|500 adds to bank account 2. Both carry one printing and
    // the operator 0101.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(concat_ws('|', SyInout, CashID, BankID, SumMoneys, PrintNum, PrintMan), ';'"
                                    " ORDER BY SyInout DESC) FROM FinSyInfo"))
                  .toString(),
              QStringLiteral("1|1|500.0000|1|0101;0|2|500.0000|1|0101"));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("transfer.pdf"))));
    // The two rows count as one save in the log.
    EXPECT_EQ(logLines(u("账务转移"), u("保存 单号：")), 1);
    EXPECT_EQ(logLines(u("账务转移"), u("进入账务转移")), 1);
}

// Opening 100, plus 40 received, minus 15 paid, gives the balance of 125 in the row and in the
// totals.
TEST_F(CashOfficeFormsTest, TheBalancesListTheAccountsWithTheirTotals)
{
    sql(QStringLiteral("UPDATE CanshuInit SET InitMoney = 100 WHERE KemuID = 1"));
    cashRow(OtherMoney::Side::Receipt, "40");
    cashRow(OtherMoney::Side::Payment, "15");
    ASSERT_TRUE(IsFormClassRegistered(QStringLiteral("TFrmZhangwuYuE")));
    TFrmZhangwuYuE f;
    open(f);
    EXPECT_FALSE(f.ADOQuery1->isActive());   // empty until 查询
    f.BtnChaxun->click();
    // Only one of the fixture's accounts is listed, the one with an opening and movements.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(Currency::fromVariant(f.ADOQuery1->value(0, QStringLiteral("Yue"))), money("125"));
    EXPECT_EQ(f.StatusCount->text(), u("合计：1条"));
    EXPECT_EQ(f.SPOld->text() + f.SPSk->text() + f.SPFk->text() + f.SPYue->text(),
              u("上期累计：100.00收款金额：40.00付款金额：15.00余额：125.00"));
    f.CBCash->setChecked(false);
    f.BtnChaxun->click();
    // The only row belonged to a cash account, so unticking cash empties the list.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
}

// Two openings of 900,000,000,000,000 add up to 1,800,000,000,000,000. The rows are still listed,
// and only the totals that contain the sum, opening and balance, say that they are out of range;
// receipts and payments stay at 0.00.
TEST_F(CashOfficeFormsTest, BalanceTotalsBeyondTheRangeSaySoInsteadOfWrapping)
{
    // two openings written before any limit held: each fits, their sum does not
    sql(QStringLiteral("UPDATE CanshuInit SET InitMoney = 900000000000000 WHERE KemuID IN (1, 2)"));
    TFrmZhangwuYuE f;
    open(f);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(f.SPOld->text() + f.SPSk->text() + f.SPFk->text() + f.SPYue->text(),
              u("上期累计：超出范围收款金额：0.00付款金额：0.00余额：超出范围"));
    // the account editor's step takes no such opening any more
    EXPECT_EQ(CheckAccount(db(), 2, QStringLiteral("XJ09"), u("备用金"), 0, money("900000000000000")).message(),
              u("期初余额超出范围（金额的绝对值须小于1,000,000,000,000）！"));
    // The limit itself is excluded, and the largest amount in whole cents below it is accepted.
    EXPECT_TRUE(CheckAccount(db(), 2, QStringLiteral("XJ09"), u("备用金"), 0, money("999999999999.99")).ok());
}

// Runs the same steps through three query windows that share TMoneyQueryForm. They work on the
// same two rows, a payment and a sale's receipt, so what one window leaves stamped is still there
// for the next.
TEST_F(CashOfficeFormsTest, TheQueriesTickRowsAndReconcileThemInOneBatch)
{
    for (int r : {500602, 500603, 500604, 701302, 701303, 701304, 601002, 601003, 601004}) dm->RightSet.insert(r);
    const int other = cashRow(OtherMoney::Side::Payment, "20");
    accounts::SavedMoney sale;
    ASSERT_TRUE(saveReceipt([&] {
        auto r = receiptRow(-1, QStringLiteral("XSD001"), "70");
        // An hour later than the payment, which makes the sale row 0 wherever it is listed.
        r.SyDate = QDateTime(QDate::currentDate(), QTime(9, 0));
        return r;
    }(), &sale));
    // A row counts as reconciled when its DuizhangDate is filled.
    auto stamped = [&](int id) {
        return !value("FinSyInfo", "SyRecnum", id, "DuizhangDate").isNull();
    };
    struct Case {
        std::function<TMoneyQueryForm*()> make;
        QStringList listed;   // DanJucode of the rows listed, newest first
    };
    const QString otherNo = value("FinSyInfo", "SyRecnum", other, "DanJucode").toString();
    // The first window lists both rows, the second only the sale's receipt and the third neither
    // of them.
    const Case cases[] = {
        {[] { return new TFrmShouFuChaXun; }, {sale.DanJucode, otherNo}},
        {[] { return new TFrmShouyinChaXun; }, {sale.DanJucode}},
        {[] { return new TFrmCaigouFkChaXun; }, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TMoneyQueryForm> f(c.make());
        SCOPED_TRACE(f->caption().toStdString());
        open(*f);
        f->BtnChaxun->click();
        QStringList listed;
        for (int r = 0; r < f->ADOQuery1->recordCount(); ++r) listed << f->ADOQuery1->value(r, QStringLiteral("DanJucode")).toString();
        EXPECT_EQ(listed, c.listed);
        messages->clear();
        f->mnReconcile->trigger();
        // Without ticks the command only gives a message; this is checked for the empty list as
        // well.
        EXPECT_EQ(messages->last(), cashtext::NoTicks);
        if (listed.isEmpty()) continue;
        f->tickAll(true);
        f->mnReconcile->trigger();
        // The count follows the window's own list: 2 in the first, 1 in the second.
        EXPECT_EQ(messages->last(), cashtext::BatchDone + u("\n已对账 %1 条。").arg(listed.size()));
        EXPECT_TRUE(f->tickedRows().isEmpty());   // read again: the ticks are gone
        EXPECT_TRUE(stamped(sale.SyRecnum));
        // The ticks were lost when the list was read again, so this tick on the sale is the only
        // one and the payment is not touched.
        f->setTicked(0, true);
        f->mnUnreconcile->trigger();
        // The sale is open again at the end of each pass, which lets the second window reconcile
        // it anew.
        EXPECT_FALSE(stamped(sale.SyRecnum));
    }
    // The payment was reconciled in the first window and never ticked again, so its stamp remains.
    EXPECT_TRUE(stamped(other));
    // One batch of two documents writes a line for each. Lines for undoing begin with 批量反过账 and so
    // are not counted here.
    EXPECT_EQ(logLines(u("明细对账"), u("批量过账 单号：")), 2);
    EXPECT_EQ(logLines(u("销售收款查询"), u("批量反过账 单号：") + sale.DanJucode), 1);
}

} // namespace
