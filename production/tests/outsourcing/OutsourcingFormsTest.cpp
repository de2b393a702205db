// The outsourcing forms through their widgets: an order entered from a plan, saved, printed,
// approved and paid at once from its own form; the payment dialog naming an order by its
// number; the open balances paying the current order; the payment query's batch posting.
#include "OutsourcingFixture.h"

#include "cash/AccountBox.h"
#include "outsourcing/FrmEntrustFkInfo.h"
#include "outsourcing/FrmMadeEntrustCX.h"
#include "outsourcing/FrmMadeEntrustDan.h"
#include "outsourcing/FrmMadeEntrustYukuan.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace production;

namespace {

// Works the outsourcing forms as an operator would, filling widgets and triggering actions, then
// checks the last message shown, the widgets and the rows in the database. Only the first test
// enters its order by hand; the others take one ready-made from the fixture and start from there.
// A payment dialog opened by another form runs modally, so its answer is queued in a ModalScript
// beforehand, while a dialog the test opens itself is filled in step by step.
class OutsourcingFormsTest : public OutsourcingTest {
protected:
    // Answers the payment dialog: the amount it proposes, paid out under "其他项目".
    void payWhatIsProposed(testsupport::ModalScript& script, QString* proposed = nullptr)
    {
        // The same text goes into OnthMoney because a save is refused when the detail and the
        // total differ. The string behind proposed is written while the dialog runs, so it must
        // outlive the script.
        onModal<TFrmEntrustFkInfo>(script, [this, proposed](TFrmEntrustFkInfo* dlg) {
            if (proposed) *proposed = dlg->SumMoneys->text();
            choose(dlg->DepartID, Depart);   // the order names none
            chooseStaff(dlg->InputMan, QStringLiteral("0201"));
            dlg->OnthName->setText(u("转账"));
            dlg->OnthMoney->setText(dlg->SumMoneys->text());
            dlg->BtnSave->click();
        });
    }
};

TEST_F(OutsourcingFormsTest, AnOrderIsEnteredApprovedAndPaidFromItsOwnForm)
{
    TFrmMadeEntrustDan f;
    open(f);
    ASSERT_TRUE(f.isEditing());
    EXPECT_EQ(f.CMBSafeMan, nullptr);
    f.OldInOutNo->setText(planNo);
    // Return in the field is what takes the plan over: after it the order has two lines.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.OldInOutNo, &enter);
    EXPECT_EQ(f.doc().lines().recordCount(), 2);
    f.MadePrice->setText(QStringLiteral("0.5"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), u("请选择委托单位！"));
    choose(f.CMBClientID, Contractor);
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), u("数据保存成功！"));
    const int r = f.doc().header().ScRecNum;
    ASSERT_GT(r, 0);
    EXPECT_FALSE(f.BtnPay->isEnabled() && (made(r, "InOutFlags").toInt() & 4));
    trigger(f, "BtnPay");
    EXPECT_EQ(messages->last(), u("该单未审核!"));
    // Approval is refused until the order has been printed, so the print comes first.
    trigger(f, "BtnPrint");
    EXPECT_EQ(prints, 1);
    trigger(f, "BtnCheck");
    EXPECT_EQ(messages->last(), u("审核成功!"));
    // Approval books the quantity of 100 in the plan; at the price of 0.5 that makes the 50 the
    // dialog proposes below.
    EXPECT_EQ(planBooked(), money("100"));
    // the approved order alone, read-only, payable at once
    EXPECT_EQ(f.doc().header().ScRecNum, r);
    EXPECT_FALSE(f.command(TDocumentFormBase::Command::Save)->isVisible());
    ASSERT_TRUE(f.BtnPay->isEnabled());
    // The payment dialog holds up the trigger until it closes, so its answer must be waiting
    // before BtnPay fires.
    testsupport::ModalScript script;
    QString proposed;
    payWhatIsProposed(script, &proposed);
    trigger(f, "BtnPay");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(Currency::parse(proposed), money("50"));
    EXPECT_EQ(Currency::fromVariant(made(r, "SYmoneys")), money("50"));
    EXPECT_FALSE(made(r, "SYDate").isNull());
}

TEST_F(OutsourcingFormsTest, ThePaymentFromTheMenuTakesTheOrderOfTheNumberTyped)
{
    const int r = entrust(true, "12");
    const QString no = made(r, "InOutNo").toString();
    auto* dlg = new TFrmEntrustFkInfo;
    // No order is handed over, only -1, so it has to be found by the number typed.
    dlg->setSource(-1, 13, QString(), Currency());
    open(*dlg);
    dlg->CarCode->setText(no);
    EXPECT_TRUE(dlg->loadTypedOrder());
    EXPECT_EQ(dlg->orderId(), r);
    EXPECT_EQ(dlg->ClientID->currentId(), Contractor);
    // 12 at the fixture's price of 2.5.
    EXPECT_EQ(dlg->SumMoneys->value(), money("30"));
    EXPECT_EQ(dlg->DepartID->currentId(), -1);   // as the order has it: none
    choose(dlg->DepartID, Depart);
    chooseStaff(dlg->InputMan, QStringLiteral("0201"));
    // A part payment of 10 out of 30; the detail of 9 is refused first, then corrected in the same
    // dialog.
    dlg->SumMoneys->setText(QStringLiteral("10"));
    dlg->OnthName->setText(u("转账"));
    dlg->OnthMoney->setText(QStringLiteral("9"));
    dlg->BtnSave->click();
    EXPECT_EQ(messages->last(), u("付款明细金额和付款金额不等，请检查后才保存！"));
    dlg->OnthMoney->setText(QStringLiteral("10"));
    EXPECT_TRUE(dlg->saveClick(false));
    EXPECT_EQ(Currency::fromVariant(made(r, "SYmoneys")), money("10"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarCode FROM FinSyInfo WHERE FixNum = :r"), {{QStringLiteral(":r"), r}}).toString(), no);
}

TEST_F(OutsourcingFormsTest, TheOpenBalancesPayTheCurrentOrderAndDropItOncePaid)
{
    const int unapproved = entrust(false), approved = entrust(true, "12");
    TFrmMadeEntrustYukuan f;
    open(f);
    f.COMcheck->setCurrentIndex(0);   // unapproved orders too
    ASSERT_TRUE(f.query());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("ScRecNum"), unapproved));
    EXPECT_FALSE(f.payOrder());
    EXPECT_EQ(messages->last(), u("该单未审核!"));
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("ScRecNum"), approved));
    EXPECT_TRUE(f.ADOQuery2->isActive());   // the order's materials below
    testsupport::ModalScript script;
    payWhatIsProposed(script);
    EXPECT_TRUE(f.payOrder());
    EXPECT_EQ(script.unexpected(), 0);
    // The payment settles the 30 in full, so only the unapproved order is left in the list.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_FALSE(made(approved, "SYDate").isNull());
}

TEST_F(OutsourcingFormsTest, TheQueryPostsTheTickedPaymentsOnly)
{
    const int r = entrust();
    ASSERT_EQ(pay(payment(r, "10")), QString());
    ASSERT_EQ(pay(payment(r, "5")), QString());
    TFrmMadeEntrustCX f;
    open(f);
    EXPECT_FALSE(f.ADOQuery1->isActive() && f.ADOQuery1->recordCount() > 0);
    ASSERT_TRUE(f.query());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_TRUE(f.SPSum->text().endsWith(QStringLiteral("15.00")));
    // Nothing ticked is a refusal and does not mean all rows; the count of 1 further down would
    // otherwise be 2.
    EXPECT_FALSE(f.batchPost(true));
    EXPECT_EQ(messages->last(), u("请选择单据后批量操作！"));
    f.setTicked(0, true);
    // The key is taken before posting, because the list is read again afterwards and row 0 need
    // not be the same payment.
    const int ticked = f.ADOQuery1->value(0, QStringLiteral("SyRecnum")).toInt();
    EXPECT_TRUE(f.batchPost(true));
    EXPECT_EQ(messages->last(), u("批量处理成功！"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE DuizhangDate IS NOT NULL")), 1);
    EXPECT_FALSE(value("FinSyInfo", "SyRecnum", ticked, "DuizhangDate").isNull());
    EXPECT_TRUE(f.tickedRows().isEmpty());   // the list read again
}

} // namespace
