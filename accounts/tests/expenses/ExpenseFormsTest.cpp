// The income and expense forms driven through their widgets: each editor adds a document of
// its kind, the reimbursement list prints, then approves and reverses through the payment
// entered first (closing it unsaved approves nothing), and the expense balances list the
// claimant with the totals.
#include "ExpenseFixture.h"

#include "cash/AccountBox.h"
#include "AccountsForms.h"
#include "DockUtils.h"
#include "cash/FrmFinFkInfo.h"
#include "cash/FrmOntherSyInfo.h"
#include "expenses/FrmFeiyong.h"
#include "expenses/FrmFeiyongEdit.h"
#include "expenses/FrmFyBaoxiao.h"
#include "expenses/FrmFyBaoxiaoEdit.h"
#include "expenses/FrmFyShenqing.h"
#include "expenses/FrmFyShenqingEdit.h"
#include "expenses/FrmFyYuE.h"
#include "expenses/FrmShouRu.h"
#include "expenses/FrmShouRuEdit.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "lists/ComboFillers.h"
#include "print/PrintData.h"
#include "print/Report.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace accounts;

namespace {

// Runs the forms against the fixture's database with the shell services in place, so a test can
// click a button and then compare widgets, messages and stored rows. Report templates are copied
// in for each test, which lets printing run through to a PDF.
class ExpenseFormsTest : public ExpenseTest {
protected:
    void SetUp() override
    {
        ExpenseTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before more is built on a half-made database.
        if (HasFatalFailure()) return;
        InstallShellServices();
        // Sends the forms' log lines to the operator log, where logLines() counts them in
        // z_sys_log. The base TearDown takes the writer away again.
        BaseForm::setLogWriter([](const QString& menu, const QString& remark) { WriteOperatorLog(menu, remark); });
        RegisterAccountsForms();
        QDir().mkpath(ReportFolder());
        for (const char* name : {"费用报销单", "其他费用单", "其他收入单", "费用申请单"}) {
            const QString file = ReportFileName(QString::fromUtf8(name));
            // QFile::copy refuses to overwrite an existing file, so a template left by an earlier
            // run is removed first; otherwise the old one would be printed.
            QFile::remove(QDir(ReportFolder()).filePath(file));
            QFile::copy(QDir(QStringLiteral(BRIXEL_REPORT_SOURCE)).filePath(file), QDir(ReportFolder()).filePath(file));
        }
    }
    // Receives the PDFs that stand for paper. The directory and its content go with the fixture,
    // so a file found here was printed by the running test.
    QTemporaryDir out;
};

// Goes through the four editors with one script: a save without a name is refused and leaves the
// editor open, then the same editor is filled and saved, and the stored row is compared as one
// text.
TEST_F(ExpenseFormsTest, EachEditorAddsADocumentOfItsKind)
{
    struct Case {
        OtherDocKind kind;
        bool (*launch)(int, QWidget*);
        const char* caption;
        const char* noName;
        const char* prefix;
    };
    const Case cases[] = {
        {OtherDocKind::Income, EditOtherIncome, "其他收入添加", "收款名称不能为空!", "QTSR"},
        {OtherDocKind::Expense, EditOtherExpense, "其他费用添加", "费用名称不能为空!", "QTFY"},
        {OtherDocKind::Application, EditExpenseApplication, "费用申请添加", "申请名称不能为空!", "FYSQ"},
        {OtherDocKind::Reimbursement, EditReimbursement, "费用报销添加", "报销名称不能为空!", "FYBX"},
    };
    // Made for 0301, the same person the claim is entered for below, so there is 1000 to offset
    // the 300 against. Its note "出差" keeps it out of the row query at the end of the loop.
    saved(OtherDocKind::Application, input("1000"));   // what the claim offsets
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const bool claim = c.kind == OtherDocKind::Reimbursement;
        testsupport::ModalScript script;
        script.then([&](QDialog* d) {
            d->show();
            QApplication::processEvents();
            auto* f = d->findChild<TOtherDocEditBase*>();
            EXPECT_NE(f, nullptr);
            // The ASSERT macros return void and cannot be used in a lambda that returns int, so a
            // missing form is reported by EXPECT and left by hand before the pointer is used.
            if (!f) return int(QDialog::Rejected);
            EXPECT_EQ(f->caption(), u(c.caption));
            // the operator preselected: as handler (经办人) of the staff kinds, else as SellMan
            const bool staffKind = !f->profile().hasDocType;
            EXPECT_EQ(GetComboCode(staffKind ? f->ZDMan : f->SellMan), QStringLiteral("0101"));
            if (staffKind) EXPECT_EQ(f->SellMan->currentIndex(), -1);
            f->btnSave->click();
            EXPECT_EQ(messages->last(), u(c.noName));
            f->SKtite->setEditText(u("差旅费"));
            f->SkNote->setText(u("三月出差"));
            f->SKMoneys->setText(QStringLiteral("1000"));
            if (claim) {
                f->DikouMoneys->setText(QStringLiteral("300"));
                // The amount actually paid is derived, 1000 - 300 = 700.00, and follows the typed
                // texts without a save; being read-only it cannot drift from them.
                EXPECT_EQ(f->SjbxMoneys->text(), QStringLiteral("700.00"));
                EXPECT_TRUE(f->SjbxMoneys->isReadOnly());
            }
            f->CMBDepartID->selectId(Depart);
            // Kinds without a document type have no such box, so the pointer is tested first.
            // Index 0 is stored as 1, which is what the expected row holds.
            if (f->Danjutype) f->Danjutype->setCurrentIndex(0);
            f->SKtype->setCurrentIndex(0);
            SelectComboByCode(f->SellMan, QStringLiteral("0301"));
            SelectComboByCode(f->ZDMan, QStringLiteral("0201"));
            f->btnSave->click();
            EXPECT_EQ(messages->last(), u("保存成功!"));
            EXPECT_TRUE(f->isClosed());
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(c.launch(0, nullptr));
        EXPECT_EQ(script.unexpected(), 0);
        // concat_ws skips nulls, so the columns that may be null are turned into "-"; without that
        // the later values would move up one place and the comparison would mislead. An expense
        // gives "QTFY|差旅费|三月出差|1000|-|0301|0201|1|1|0".
        const QString row = scalar(QStringLiteral("SELECT concat_ws('|', left(Skcode, 4), SKtite, SkNote, SKMoneys::numeric(19,0),"
                                                  " coalesce(SjbxMoneys::numeric(19,0)::text, '-'), SellMan, ZDMan, (DepartID = :d)::int,"
                                                  " coalesce(Danjutype::text, '-'), InOutFlags) FROM qtsk WHERE InOutType = :t AND SkNote <> '出差'"),
                                   {{QStringLiteral(":d"), Depart}, {QStringLiteral(":t"), int(c.kind)}})
                                .toString();
        const QString expect = QStringLiteral("%1|差旅费|三月出差|1000|%2|0301|0201|1|%3|0")
                                   .arg(QString::fromLatin1(c.prefix), claim ? QStringLiteral("700") : QStringLiteral("-"),
                                        OtherDocProfile::of(c.kind).hasDocType ? QStringLiteral("1") : QStringLiteral("-"));
        EXPECT_EQ(row, expect);
    }
}

// Follows one claim through print, a cancelled payment, an approval with payment and a reversal.
// InOutFlags reads 1 after the print, 3 after the approval and 7 after the reversal, and the money
// rows must keep step with it.
TEST_F(ExpenseFormsTest, TheClaimListTakesThePaymentFirstAndApprovesAndReversesWithIt)
{
    saved(OtherDocKind::Application, input("1000"));
    // Claims 1000 and offsets 300 of the application, so each payment below is over 700. It is
    // saved unprinted, which is why the list does not offer the approval at first.
    const int id = saved(OtherDocKind::Reimbursement, input("1000", QStringLiteral("0301"), "300"));
    param(SysParam::ExpenseApprovalOpensPayment, 1);
    // Answers the print dialog with a PDF file. No transaction may be open at that point, since a
    // real dialog can stay up as long as the operator likes and would hold locks meanwhile.
    auto previous = report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        EXPECT_FALSE(db().InTransaction());
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("claim.pdf")));
        return true;
    });
    const QString number = doc(id, "Skcode").toString();
    // the payment form, answered while nothing is written and no transaction is open
    auto payment = [&](testsupport::ModalScript& script, const char* amount, const QString& carCode, bool save) {
        // Copies its values because the script runs this after payment() has returned, when
        // references to its parameters would no longer be valid.
        script.then([=, this](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            auto* f = d->findChild<TFrmFinFkInfo*>();
            EXPECT_NE(f, nullptr);
            if (!f) return int(QDialog::Rejected);
            EXPECT_FALSE(db().InTransaction());
            EXPECT_EQ(f->CarCode->text(), carCode);
            EXPECT_EQ(f->SumMoneys->value(), money(amount));
            // The total comes from the document and is locked, so what is paid cannot differ from
            // what is approved.
            EXPECT_TRUE(f->SumMoneys->isReadOnly());
            if (!save) {
                f->BtnClose->click();
                return int(QDialog::Rejected);
            }
            f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
            f->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
            // The whole total goes to the cash account, so cashBalance() sees the full amount at
            // the end.
            f->CashMoney->setValue(money(amount));
            f->BtnSave->click();
            EXPECT_TRUE(f->isClosed());
            return int(QDialog::Accepted);
        });
    };

    // The form is also created by its class name, which works when RegisterAccountsForms() has
    // entered it.
    ASSERT_TRUE(IsFormClassRegistered(QStringLiteral("TFrmFyBaoxiao")));
    TFrmFyBaoxiao f;
    open(f);
    EXPECT_FALSE(f.ADOQuery1->isActive());   // empty until 查询
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.SPMoneys->text() + f.SPDikou->text() + f.SPSjbx->text(), u("报销金额：1000.00抵扣申请：300.00实报金额：700.00"));
    EXPECT_FALSE(f.BtnCheck->isEnabled());   // not printed yet
    EXPECT_FALSE(f.BtnHong->isEnabled());

    f.BtnPrint->trigger();
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("claim.pdf"))));
    EXPECT_EQ(doc(id, "PrintNum").toInt(), 1);
    EXPECT_TRUE(f.BtnCheck->isEnabled());

    testsupport::ModalScript script;
    // the payment closed unsaved: nothing is approved
    payment(script, "700", number, false);
    f.BtnCheck->trigger();
    EXPECT_EQ(messages->last(), u("付款保存取消, 如需操作请重新保存！"));
    EXPECT_FALSE(messages->texts().contains(u("审核成功!")));
    // Still printed and not approved, with no money row: the abandoned payment left nothing
    // behind, and the button stays enabled for another try.
    EXPECT_EQ(doc(id, "InOutFlags").toInt(), 1);
    EXPECT_EQ(moneyRows(id), 0);
    EXPECT_TRUE(f.BtnCheck->isEnabled());

    // saved: approved and paid together
    payment(script, "700", number, true);
    f.BtnCheck->trigger();
    EXPECT_TRUE(messages->texts().contains(u("审核成功!")));
    EXPECT_EQ(doc(id, "InOutFlags").toInt(), 3);
    // SyInout 1 is money going out, which cashBalance() counts as negative; SyType 4 marks the
    // claim's payments. FixNum ties the row to the document.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', SyInout, SyType, CarCode, SumMoneys::numeric(19,0), ComeNote) FROM FinSyInfo"
                                    " WHERE FixNum = :r"),
                     {{QStringLiteral(":r"), id}})
                  .toString(),
              QStringLiteral("1|4|%1|700|").arg(number) + u("费用报销付款"));
    EXPECT_FALSE(f.BtnEdit->isEnabled());
    EXPECT_TRUE(f.BtnHong->isEnabled());

    // the reversal pays back what was paid, against the copy it makes
    payment(script, "-700", number + QStringLiteral("-HC"), true);
    f.BtnHong->trigger();
    EXPECT_TRUE(messages->texts().contains(u("红冲成功!")));
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(doc(id, "InOutFlags").toInt(), 7);
    // The reversal writes a second row with a negative amount under the copy's number; the first
    // payment stays as it was.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', CarCode, SumMoneys::numeric(19,0), ComeNote) FROM FinSyInfo WHERE SumMoneys < 0"))
                  .toString(),
              number + QStringLiteral("-HC|-700|") + u("费用报销红冲付款"));
    // Both rows are outgoing, so the balance is -700 for the payment plus 700 for the negative
    // one, which makes 0.
    EXPECT_EQ(cashBalance(), money("0"));
    // The original and its reversing copy are both listed, and their amounts cancel: 1000 - 1000
    // and 700 - 700.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(f.SPMoneys->text() + f.SPSjbx->text(), u("报销金额：0.00实报金额：0.00"));
    report::setPrintDialogHandler(previous);
}

// Sets a document approved without a receipt beside one approved through the money form, to show
// that a reversal returns money just where some was received.
TEST_F(ExpenseFormsTest, TheIncomeListReceivesWithTheApprovalAndReversesOnlyWhatWasReceived)
{
    param(SysParam::OtherIncomeApprovalOpensMoneyForm, 0);
    const int unpaid = saved(OtherDocKind::Income, input("1200"), true, true);   // approved while parameter 10 was off
    const int id = saved(OtherDocKind::Income, input("300"), true);
    param(SysParam::OtherIncomeApprovalOpensMoneyForm, 1);
    const QString number = doc(id, "Skcode").toString();
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
        auto* r = d->findChild<TFrmOntherSyInfo*>();
        EXPECT_NE(r, nullptr);
        if (!r) return int(QDialog::Rejected);
        EXPECT_FALSE(db().InTransaction());
        // While the receipt is being entered the document is still merely printed; the approval is
        // written with the money, not ahead of it.
        EXPECT_EQ(doc(id, "InOutFlags").toInt(), 1);
        EXPECT_EQ(r->CarCode->text(), number);
        EXPECT_EQ(r->SumMoneys->value(), money("300"));
        r->InputMan->setCurrentIndex(r->InputMan->findText(u("出纳")));
        r->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
        r->CashMoney->setValue(money("300"));
        r->BtnSave->click();
        EXPECT_TRUE(r->isClosed());
        return int(QDialog::Accepted);
    });
    TFrmShouRu f;
    open(f);
    f.BtnChaxun->click();
    // The buttons act on the current row and the list holds both documents, so the wanted one is
    // made current first.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("SkRecnum"), id));
    f.BtnCheck->trigger();
    EXPECT_TRUE(messages->texts().contains(u("审核成功!")));
    EXPECT_EQ(doc(id, "InOutFlags").toInt(), 3);
    // SyInout 0 is money coming in and SyType 2 marks other income, against 1 and 4 for a paid
    // claim.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', SyInout, SyType, CarCode, SumMoneys::numeric(19,0)) FROM FinSyInfo WHERE FixNum = :r"),
                     {{QStringLiteral(":r"), id}})
                  .toString(),
              QStringLiteral("0|2|%1|300").arg(number));

    // the document approved without a receipt is reversed without one: no form, no money
    messages->clear();
    // The messages were cleared just before, so the success text checked below can come from this
    // reversal alone.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("SkRecnum"), unpaid));
    f.BtnHong->trigger();
    EXPECT_TRUE(messages->texts().contains(u("红冲成功!")));
    // The script held one answer, used by the approval; a money form opened by this reversal would
    // be counted here.
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(doc(unpaid, "InOutFlags").toInt(), 7);
    // The 300 of the other document is still there, and the 1200 that was never received has not
    // been taken out.
    EXPECT_EQ(cashBalance(), money("300"));
}

// Prints straight from a new editor: the printer is chosen while qtsk is still empty, and
// afterwards one document exists, already numbered and marked as printed.
TEST_F(ExpenseFormsTest, SavePrintNumbersMarksAndPrintsANewDocument)
{
    int dialogs = 0;
    auto previous = report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        ++dialogs;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM qtsk")), 0);   // asked before anything is written
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("expense.pdf")));
        return true;
    });
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        QApplication::processEvents();
        auto* f = d->findChild<TFrmFeiyongEdit*>();
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        f->SKtite->setEditText(u("水电费"));
        f->SKMoneys->setText(QStringLiteral("88.5"));
        f->CMBDepartID->selectId(Depart);
        f->Danjutype->setCurrentIndex(0);
        f->SKtype->setCurrentIndex(0);
        f->BtnPrint->click();
        EXPECT_TRUE(f->isClosed());
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(EditOtherExpense(0));
    report::setPrintDialogHandler(previous);
    // Saving and printing share one answer; a second question after the save would make this 2.
    EXPECT_EQ(dialogs, 1);
    // The amount is not cast here, so 88.5 comes back with the column's four decimals as 88.5000.
    // The two 1s after it are the printed flag and the print count.
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("expense.pdf"))));
    // no payer chosen: the operator
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', left(Skcode, 4), SKMoneys, InOutFlags, PrintNum, PrintMan, SellMan, ZDMan)"
                                    " FROM qtsk"))
                  .toString(),
              QStringLiteral("QTFY|88.5000|1|1|0101|0101|0101"));
    // Matched by the start of the remark, because the number continues after the prefix.
    EXPECT_EQ(logLines(u("其他费用"), u("打印其他费用单号：QTFY")), 1);
}

// A document changed after its print keeps its print date but is printed again before it is
// approved: the list offers 审核 exactly when the approval takes the document.
TEST_F(ExpenseFormsTest, TheListOffersTheApprovalExactlyWhenTheStepTakesTheDocument)
{
    const int id = saved(OtherDocKind::Expense, input("40"), true);
    TFrmFeiyong f;
    open(f);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    // Queries again first, as the button follows the loaded row and not the table. The approval()
    // call asks without approving: the same document is still edited and asked about afterwards.
    const auto offeredAndTaken = [&](bool expected) {
        f.BtnChaxun->click();
        ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("SkRecnum"), id));
        EXPECT_EQ(f.BtnCheck->isEnabled(), expected);
        EXPECT_EQ(docs(OtherDocKind::Expense).approval(id, shownBy(docs(OtherDocKind::Expense), id)).ok(), expected);
    };
    SCOPED_TRACE("printed");
    offeredAndTaken(true);
    OtherDocInput changed = input("45");
    // Naming the record makes the save change this document instead of adding another; the state
    // just read goes with it, so the change is made against what is stored now.
    changed.SkRecnum = id;
    changed.seen = shownBy(docs(OtherDocKind::Expense), id);
    ASSERT_TRUE(docs(OtherDocKind::Expense).save(changed).ok());
    // The date survives the change, so it cannot be used to tell whether the document may be
    // approved.
    EXPECT_FALSE(doc(id, "PrintDate").isNull());
    {
        SCOPED_TRACE("changed after the print");
        offeredAndTaken(false);
        EXPECT_EQ(docs(OtherDocKind::Expense).approval(id, shownBy(docs(OtherDocKind::Expense), id)).message(), othertext::NotPrinted);
        EXPECT_TRUE(f.BtnEdit->isEnabled());
    }
    // Marks the new content as printed through the step itself, without a form or printer, and
    // that alone brings the approval back.
    ASSERT_TRUE(docs(OtherDocKind::Expense).markPrinted(id).ok());
    SCOPED_TRACE("printed again");
    offeredAndTaken(true);
}

// Checks the three lists besides the claims' one through their common base: total, leading column
// titles and the filter by state.
TEST_F(ExpenseFormsTest, TheOtherListsShowTheirKindWithItsColumnsAndTotal)
{
    struct Case {
        OtherDocKind kind;
        // A factory, so that each form is created inside its own turn of the loop, after the
        // documents are possible to save, and is deleted at the end of it.
        std::function<TOtherDocListBase*()> make;
        const char* firstColumns;
    };
    const Case cases[] = {
        {OtherDocKind::Income, [] { return new TFrmShouRu; }, "制单日期|收款单号|收款名称|收款内容|收款金额"},
        {OtherDocKind::Expense, [] { return new TFrmFeiyong; }, "制单日期|付款单号|费用名称|付款内容|付款金额"},
        {OtherDocKind::Application, [] { return new TFrmFyShenqing; }, "申请日期|申请单号|申请名称|申请内容|申请金额"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstColumns);
        saved(c.kind, input("40"));
        saved(c.kind, input("2.25"), true, true);
        std::unique_ptr<TOtherDocListBase> f(c.make());
        open(*f);
        f->BtnChaxun->click();
        EXPECT_EQ(f->ADOQuery1->recordCount(), 2);
        // The total covers both states, the unprinted 40 and the approved 2.25.
        EXPECT_EQ(f->SPMoneys->text(), u("金额：42.25"));
        QStringList titles;
        for (const GridColumn& g : f->DBGrid1->designColumns().mid(0, 5)) titles << g.title;
        EXPECT_EQ(titles.join(QLatin1Char('|')), u(c.firstColumns));
        f->COMcheck->setCurrentIndex(2);   // 已审核
        f->BtnChaxun->click();
        // Just the 2.25 document passes the filter; once approved it can be reversed but no longer
        // deleted.
        ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
        EXPECT_EQ(f->ADOQuery1->value(0, QStringLiteral("InoutName")).toString(), u("已打印已审核"));
        EXPECT_TRUE(f->BtnHong->isEnabled());
        EXPECT_FALSE(f->BtnDelete->isEnabled());
    }
}

// The claim of 1200 uses up the advance of 1000, so 200 is left to pay and the balance is 0 + 1000
// - 1000 = 0. Neither document is printed or approved, yet both count in the figures.
TEST_F(ExpenseFormsTest, TheBalancesListTheClaimantWithTheTotals)
{
    saved(OtherDocKind::Application, input("1000"));
    saved(OtherDocKind::Reimbursement, input("1200", QStringLiteral("0301"), "1000"));
    ASSERT_TRUE(IsFormClassRegistered(QStringLiteral("TFrmFyYuE")));
    TFrmFyYuE f;
    open(f);
    EXPECT_FALSE(f.ADOQuery1->isActive());
    f.BtnChaxun->click();
    // One row stands for the person, although two documents were saved for 0301.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("C_name")).toString(), u("张三"));
    EXPECT_EQ(f.StatusCount->text(), u("合计：1条"));
    QString panes;
    // Joined in the order of the panes, so a single comparison covers captions, amounts and
    // sequence. The cumulative figures equal the period's because there are no earlier claims.
    for (QLabel* l : f.SumPanes) panes += l->text();
    EXPECT_EQ(panes, u("上期期初：0.00申请金额：1000.00抵扣金额：1000.00余额：0.00报销金额：1200.00实报金额：200.00"
                       "累计报销：1200.00累计实报：200.00"));
}

} // namespace
