// The purchase plan forms through their widgets: a plan entered with its line dialog, saved
// and printed; the plan approval's rejection with a reason, its refusal of the rejected plan
// and the approval once the plan was saved and printed again; the plan query with its totals
// and the picker the purchase receipt takes an approved plan from.
#include "PurchaseFormsFixture.h"

#include "DockUtils.h"
#include "FrmCaigouIn.h"
#include "FrmInOrderCheck.h"
#include "FrmInOrderInfo.h"
#include "FrmOrderInDetail.h"
#include "FrmOrderInOutChaXun.h"
#include "Launchers.h"
#include "OrderDocument.h"
#include "OrderTexts.h"
#include "PurchasePlanForms.h"
#include "PurchasePlanKind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace purchase;

namespace {

// Fixture that fills plans in through the order engine and reads them back from the OrderInOut
// table and the log. The tests drive the widgets but check the stored row, so a form that only
// shows the right thing does not pass.
class PurchasePlanFormsTest : public PurchaseFormsTest {
protected:
    void SetUp() override
    {
        PurchaseFormsTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before the forms are registered on a half-made fixture.
        if (HasFatalFailure()) return;
        RegisterPurchasePlanForms();
    }
    // A saved (and printed) plan made through the engine, as another workstation would.
    int plan(std::initializer_list<const char*> quantities, bool printed)
    {
        // Each quantity becomes a line of its own with the same goods at price 4: {"10", "5"}
        // gives two lines worth 40 + 20 = 60.
        orders::OrderDocument d(PurchasePlanKind::instance(), Workstation::program());
        d.startNew();
        d.header().StoreID = Store;
        d.header().ClientID = Supplier;
        d.header().SellMan = QStringLiteral("K01");
        for (const char* qty : quantities)
            EXPECT_TRUE(d.putLine({QStringLiteral("B01"), u("成品"), QString::fromLatin1(qty), QStringLiteral("4"), QString(), {}}).ok());
        EXPECT_TRUE(d.save().ok());
        if (printed) {
            EXPECT_TRUE(d.print().ok());
        }
        // The checks above are EXPECT, since ASSERT cannot be used in a function that returns a
        // value. A failed save is reported, and the test still goes on with whatever number the
        // header holds.
        return d.header().OrderRecnum;
    }
    QVariant column(int recnum, const char* c) { return value("OrderInOut", "OrderRecnum", recnum, c); }
    QString numberOf(int recnum) { return column(recnum, "InOutNo").toString(); }
    // The bits these tests meet: printing sets 2, approval adds 4 and rejection adds 128. A
    // printed and approved plan therefore reads 6.
    int flags(int recnum) { return column(recnum, "InOutFlags").toInt(); }
    // Counts log rows whose remark matches in full, so a caller expecting 1 notices a step logged
    // twice as well as one not logged.
    int logged(const QString& remark)
    {
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = :r AND c_menu = '采购计划单'"),
                     {{QStringLiteral(":r"), remark}});
    }
    // Staff are chosen by a code such as K01: the row is found from the code and made current,
    // then the code itself is set as the chosen one.
    static void chooseStaff(IdComboBox* combo, const QString& code)
    {
        combo->setCurrentIndex(idcombo::indexOfCode(combo, code));
        idcombo::setChosenCode(combo, code);
    }
};

// One form object goes from empty to printed, and the stored row is compared after each step. The
// order of the steps matters, because each refusal is brought about by the one value still left
// out.
TEST_F(PurchasePlanFormsTest, APlanIsEnteredWithItsLineDialogSavedAndPrinted)
{
    TFrmInOrderInfo f;
    open(f);
    EXPECT_TRUE(log.contains(u("采购计划单/进入采购计划单")));
    EXPECT_TRUE(f.isEditing());
    EXPECT_EQ(f.UserAddress, nullptr);   // a plan keeps no address
    EXPECT_FALSE(f.RBNoCheck->isVisible());

    trigger(f, "N1");   // a line needs a warehouse first
    EXPECT_EQ(messages->last(), ordertext::NoWarehouseForLine);
    choose(f.CMBStore, Store);
    // The handler must be in place before N1 is triggered again, because the dialog runs inside
    // that trigger and the lambda plays the user in it. The first N1 was refused, so it needed no
    // handler.
    testsupport::ModalScript script;
    onModal<TFrmOrderInDetail>(script, [&](TFrmOrderInDetail* d) {
        EXPECT_EQ(d->caption(), u("采购计划明细添加"));
        d->EDSelfCode->setText(QStringLiteral("B01"));
        d->EDSelfCode->lookUp();
        EXPECT_EQ(d->EDSalePrice->value().value(), money("4"));   // the latest purchase price, not the list price
        d->EDAmount->setText(QStringLiteral("100"));
        d->BtnSave->click();
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    // Fatal, because the save and the total of 400 below depend on this line.
    ASSERT_EQ(f.doc().lines().recordCount(), 1);

    // the checks before the save, in their order
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), purchasetext::NoSupplier);
    choose(f.CMBClientID, Supplier);
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), ordertext::NoPerson);
    // The refused saves leave the form in editing with its entries kept, so the same plan can be
    // completed and saved.
    EXPECT_TRUE(f.isEditing());
    chooseStaff(f.CMBSellMan, QStringLiteral("K01"));
    f.UserName->setText(u("李四"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), ordertext::SaveOk);
    EXPECT_FALSE(f.isEditing());
    const int r = f.doc().header().OrderRecnum;
    // Everything below reads the row by this number, so the test stops here if the save gave none.
    ASSERT_GT(r, 0);
    const QString no = f.InOutNo->text();
    EXPECT_EQ(no, numberOf(r));
    EXPECT_EQ(column(r, "InOutType").toInt(), 0);
    EXPECT_EQ(flags(r), 0);
    EXPECT_EQ(column(r, "SellMan").toString(), QStringLiteral("K01"));
    EXPECT_EQ(column(r, "UserName").toString(), u("李四"));
    EXPECT_TRUE(column(r, "DepartID").isNull());
    // 100 pieces at the price of 4 that the lookup filled in.
    EXPECT_EQ(Currency::fromVariant(column(r, "DJMoneys")), money("400"));
    EXPECT_EQ(logged(u("采购计划单号：") + no), 1);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据未打印未审核"));

    trigger(f, "BtnPrint");
    EXPECT_EQ(prints, 1);
    // Printing writes its bit to the stored row at once; no further save is needed.
    EXPECT_EQ(flags(r), 2);
    EXPECT_EQ(logged(u("打印采购计划单号：") + no), 1);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
    f.close();
    EXPECT_TRUE(log.contains(u("采购计划单/退出采购计划单")));
}

// Follows one plan through the stored flags: 2 printed, 130 rejected, 2 again after a new save and
// print, and 6 approved.
TEST_F(PurchasePlanFormsTest, TheApprovalRejectsWithAReasonAndApprovesThePlanOnlyOncePrintedAgain)
{
    // The plan has to be printed, as the approval turns down one that is only saved.
    const int r = plan({"10", "5"}, true);
    const QString no = numberOf(r);
    {
        TFrmInOrderCheck f;
        open(f);
        EXPECT_TRUE(log.contains(u("计划审核/进入计划审核")));
        // Both decisions stay locked until a number has been looked up; after lookUp the approve
        // button is free.
        EXPECT_FALSE(f.BtnSave->isEnabled());
        EXPECT_FALSE(f.BtnCancel->isEnabled());
        f.InOutNoCode->setText(no);
        ASSERT_TRUE(f.lookUp());
        EXPECT_EQ(f.CMBClientID->currentId(), Supplier);
        EXPECT_TRUE(f.BtnSave->isEnabled());
        // No reason is filled in yet, so the rejection is refused and the form stays open for the
        // second try.
        trigger(f, "BtnCancel");
        EXPECT_EQ(messages->last(), ordertext::NoReason);
        // Rows count from 0, so the note goes on the second of the two lines.
        f.doc().lines().setValue(1, QStringLiteral("Notes"), u("先不要"));
        f.ReslutNote->setPlainText(u("价格偏高"));
        trigger(f, "BtnCancel");
        EXPECT_EQ(messages->last(), ordertext::RejectOk);
        // A rejection that went through closes the form, whereas the refused approval further down
        // leaves it open.
        EXPECT_TRUE(f.isClosed());
    }
    // The rejection adds 128 and keeps the printed bit.
    EXPECT_EQ(flags(r), 2 | 128);
    EXPECT_EQ(column(r, "ReslutNote").toString(), u("价格偏高"));
    EXPECT_EQ(logged(u("拒审采购计划单单号：") + no), 1);

    // still found by its number, but not approved as it stands
    {
        TFrmInOrderCheck f;
        open(f);
        f.InOutNoCode->setText(no);
        ASSERT_TRUE(f.lookUp());
        trigger(f, "BtnSave");
        EXPECT_EQ(messages->last(), ordertext::RejectedNoApprove);
        EXPECT_FALSE(f.isClosed());
    }
    // The refused approval has left the stored flags as they were.
    EXPECT_EQ(flags(r), 2 | 128);

    // the plan form shows the rejection until the plan is saved again, then prints it
    {
        testsupport::ModalScript script;
        onModal<TFrmInOrderInfo>(script, [&](TFrmInOrderInfo* f) {
            EXPECT_TRUE(f->isEditing());
            EXPECT_TRUE(f->RBNoCheck->isVisible());
            EXPECT_EQ(f->ReslutNote->text(), u("价格偏高"));
            trigger(*f, "BtnSave");
            EXPECT_EQ(messages->last(), ordertext::SaveOk);
            EXPECT_FALSE(f->RBNoCheck->isVisible());
            // Saving cleared the printed bit along with the rejection, so without this print the
            // plan would not be ready for approval.
            trigger(*f, "BtnPrint");
        });
        CallLauncher(QStringLiteral("ShowPurchasePlan"), {r, -1, 1});
        EXPECT_EQ(script.unexpected(), 0);
    }
    EXPECT_EQ(flags(r), 2);
    // The person who rejected is cleared as well, not just the flag.
    EXPECT_TRUE(column(r, "ReslutMan").isNull());

    testsupport::ModalScript script;
    onModal<TFrmInOrderCheck>(script, [&](TFrmInOrderCheck* f) {
        // Opened with the plan's key, the approval already shows its number, so no lookUp is
        // needed before approving.
        EXPECT_EQ(f->InOutNoCode->text(), no);
        trigger(*f, "BtnSave");
        EXPECT_EQ(messages->last(), ordertext::ApproveOk);
    });
    CallLauncher(QStringLiteral("ShowPurchasePlanCheck"), {r, 0, 1});
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(flags(r), 6);
    EXPECT_EQ(logged(u("审核采购计划单单号：") + no), 1);
}

TEST_F(PurchasePlanFormsTest, TheQueryListsPlanLinesAndItsPickerGivesAReceiptAnApprovedPlan)
{
    const int open1 = plan({"10", "5"}, true);
    const int approved = plan({"30"}, true);
    {
        // Approved through the engine, so that this test does not depend on the approval form.
        orders::OrderDocument a(PurchasePlanKind::instance(), Workstation::program());
        ASSERT_TRUE(a.load(approved));
        ASSERT_TRUE(a.approve().ok());
    }
    // Puts 12 of the 30 pieces down as arrived, which leaves the 18 checked below.
    sql(QStringLiteral("UPDATE OrderInOutDetail SET FHAmount = 12 WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), approved}});

    TFrmOrderInOutChaXun f;
    open(f);
    EXPECT_TRUE(log.contains(u("采购计划查询/进入采购计划查询")));
    EXPECT_FALSE(f.BtnResult->isVisible());
    EXPECT_TRUE(f.CBZhidan->isChecked());   // today's plans; here every plan
    f.CBZhidan->setChecked(false);
    ASSERT_TRUE(f.query());
    EXPECT_EQ(f.ADOQuery1->recordCount(), 3);   // one row per plan line
    // 10 + 5 + 30 = 45 pieces over both plans, and 45 × 4 = 180 in money.
    EXPECT_EQ(f.SPNum->text(), u("数量：45.00"));
    EXPECT_EQ(f.SPMoneys->text(), u("金额：180.00"));
    f.COMcheck->setCurrentIndex(2);   // 已审核
    ASSERT_TRUE(f.query());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(Currency::fromVariant(f.ADOQuery1->value(QStringLiteral("SyFHAmount"))), money("18"));   // 未到数量
    EXPECT_FALSE(f.BtnUpdate->isEnabled());   // approved: no change
    EXPECT_TRUE(f.BtnTequan->isEnabled());
    f.COMcheck->setCurrentIndex(1);   // 未审核
    ASSERT_TRUE(f.query());
    // Both rows belong to the one unapproved plan, one for its 10 and one for its 5.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(f.ADOQuery1->value(QStringLiteral("OrderRecnum")).toInt(), open1);
    EXPECT_TRUE(f.BtnUpdate->isEnabled());

    // the purchase receipt takes an approved plan from the picker
    TFrmCaigouIn in;
    open(in);
    ASSERT_TRUE(in.OldInOutNoButton->isEnabled());
    testsupport::ModalScript script;
    // Runs inside pickPlan() below. The state and print boxes are fixed and locked, so the receipt
    // cannot be given an unapproved or unprinted plan.
    onModal<TFrmOrderInOutChaXun>(script, [&](TFrmOrderInOutChaXun* p) {
        EXPECT_TRUE(p->BtnResult->isVisible());
        EXPECT_FALSE(p->BtnCloseForm->isVisible());
        EXPECT_EQ(p->COMcheck->currentText(), u("已审核"));
        EXPECT_FALSE(p->COMcheck->isEnabled());
        EXPECT_EQ(p->cmbPrint->currentText(), u("已打印"));
        EXPECT_FALSE(p->cmbPrint->isEnabled());
        EXPECT_FALSE(p->takeRow());   // nothing listed yet
        EXPECT_EQ(messages->last(), ordertext::PickNothing);
        p->CBZhidan->setChecked(false);
        ASSERT_TRUE(p->query());
        // Only the approved plan's single line is left; the two lines of the other plan are
        // filtered out.
        ASSERT_EQ(p->ADOQuery1->recordCount(), 1);
        EXPECT_TRUE(p->takeRow());
    });
    in.pickPlan();
    EXPECT_EQ(script.unexpected(), 0);
    // What the picker took reaches the receipt as the plan's number together with its line.
    EXPECT_EQ(in.OldInOutNo->text(), numberOf(approved));
    EXPECT_EQ(in.doc().lines().recordCount(), 1);
}

// Forms and launchers are reached by text name, so a misspelt or forgotten registration would
// still compile. The names streamed after each check tell which one is absent.
TEST_F(PurchasePlanFormsTest, TheCommandsAndLaunchersAreRegistered)
{
    for (const char* c : {"TFrmInOrderInfo", "TFrmInOrderCheck", "TFrmOrderInOutChaXun"})
        EXPECT_TRUE(IsFormClassRegistered(QLatin1String(c))) << c;
    for (const char* l : {"ShowPurchasePlan", "ShowPurchasePlanCheck", "SelectPurchasePlan"})
        EXPECT_TRUE(HasLauncher(QLatin1String(l))) << l;
}

} // namespace
