// The production plan forms through their widgets: a plan entered with its product and its
// line dialog, saved and printed; the line dialog's look-up, stock figure, checks and price;
// the plan approval's rejection, its refusal of the rejected plan and the approval once the
// plan was saved again; the approval by the keyboard alone; the plan query with the lines below its list and the picker the
// approval takes a plan from; and the commands the main window now reaches.
#include "PlanFormsFixture.h"

#include "plans/FrmMadePlane.h"
#include "plans/FrmMadePlaneCheck.h"
#include "plans/FrmMadePlaneCx.h"
#include "plans/FrmMadePlaneDetail.h"
#include "OrderDocument.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace production;

namespace {

// Drives the plan forms as an operator would and compares what a widget shows with what the
// database row then holds, so a figure that is only displayed or only stored is caught. A modal
// dialog blocks the call that opens it, so its steps are handed to a ModalScript beforehand and
// run while that call waits; expectations on the result follow the call. Flags are compared as
// whole numbers: 2 once saved, 130 once rejected, 6 once approved. Refusals are read from the last
// message, so each check has to follow its trigger at once.
class ProductionPlanFormsTest : public PlanFormsTest {};

// The checks before the save are met one by one on the same open form, so this also shows that a
// refused save keeps what was entered: the line added early is still there in the total of 70 at
// the end.
TEST_F(ProductionPlanFormsTest, APlanIsEnteredWithItsProductAndLinesSavedAndPrinted)
{
    TFrmMadePlane f;
    open(f);
    EXPECT_TRUE(log.contains(u("生产计划单/进入生产计划单")));
    EXPECT_TRUE(f.isEditing());
    EXPECT_FALSE(f.RBNoCheck->isVisible());
    EXPECT_EQ(f.lineCommand(TDocumentFormBase::LineCommand::Add)->text(), u("新增辅料"));
    EXPECT_EQ(f.lineCommand(TDocumentFormBase::LineCommand::Export)->text(), u("导出数据"));

    // a number that names no goods is said so, and saves nothing
    f.PlanGoodsCode->setText(QStringLiteral("XX9"));
    // The unknown code is reported by the look-up and again by the save that follows, so an
    // unresolved code stops the save even after the operator was told of it once.
    f.PlanGoodsCode->lookUp();
    EXPECT_EQ(messages->last(), ordertext::NoSuchProduct);
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), ordertext::NoSuchProduct);
    // Typed in lower case on purpose: the look-up finds CP01 all the same, and after the save the
    // box shows the code as the goods record spells it.
    f.PlanGoodsCode->setText(QStringLiteral("cp01"));
    ASSERT_TRUE(f.PlanGoodsCode->lookUp());
    EXPECT_EQ(f.PlanGoodsName->text(), u("标准砖240型240x115x53"));

    trigger(f, "N1");   // a line needs a warehouse first
    EXPECT_EQ(messages->last(), ordertext::NoWarehouseForLine);
    choose(f.CMBStore, Store);
    testsupport::ModalScript script;
    // Has to be registered before N1 is triggered, because that call does not return until the
    // dialog is closed. The captures are references, so the form and the script must outlive it.
    onModal<TFrmMadePlaneDetail>(script, [&](TFrmMadePlaneDetail* d) {
        d->EDSelfCode->setText(QStringLiteral("FL01"));
        d->EDSelfCode->lookUp();
        d->EDAmount->setText(QStringLiteral("20"));
        d->BtnSave->click();
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(f.doc().lines().recordCount(), 1);
    // No price was typed in the dialog, so the one the look-up filled in counts: 20 × 3.5 = 70.00.
    EXPECT_EQ(f.SPMoneys->text(), u("金额：70.00"));

    // the checks before the save, in their order
    trigger(f, "BtnSave");
    // Product and warehouse are set by now, so the person is the first thing found missing; with
    // the person chosen, the next save gets as far as the plan number.
    EXPECT_EQ(messages->last(), ordertext::NoPerson);
    chooseStaff(f.CMBSellMan, QStringLiteral("0101"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), plantext::NoPlanNumber);
    EXPECT_TRUE(f.isEditing());
    f.PlanNumber->setText(QStringLiteral("5000.25"));
    f.UserAddress->setText(u("城东开发区"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), ordertext::SaveOk);
    EXPECT_FALSE(f.isEditing());
    const int r = f.doc().header().OrderRecnum;
    // Everything below reads the row by this key, so the test stops here if the save gave none.
    ASSERT_GT(r, 0);
    const QString no = f.InOutNo->text();
    EXPECT_EQ(no, numberOf(r));
    EXPECT_EQ(flags(r), 2);
    EXPECT_EQ(order(r, "PlanGoodscode").toInt(), product);
    EXPECT_EQ(Currency::fromVariant(order(r, "PlanNumber")), money("5000.25"));
    EXPECT_EQ(order(r, "SellMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(order(r, "UserAddress").toString(), u("城东开发区"));
    EXPECT_EQ(Currency::fromVariant(order(r, "DJMoneys")), money("70"));
    EXPECT_EQ(f.PlanGoodsCode->text(), QStringLiteral("CP01"));
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据未打印未审核"));
    EXPECT_EQ(planLogged(u("生产计划单号：") + no), 1);

    trigger(f, "BtnPrint");
    EXPECT_EQ(prints, 1);
    // Printing leaves the flags at 2, so they cannot tell a printed plan from an unprinted one.
    // The print shows in PrintNum and in the state text, which changes from 未打印 to 已打印.
    EXPECT_EQ(flags(r), 2);
    EXPECT_EQ(order(r, "PrintNum").toInt(), 1);
    EXPECT_EQ(planLogged(u("打印生产计划单号：") + no), 1);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
    f.close();
    EXPECT_TRUE(log.contains(u("生产计划单/退出生产计划单")));
}

TEST_F(ProductionPlanFormsTest, TheLineDialogFindsAMaterialShowsItsStockAndChecksTheLine)
{
    // Puts 40 into stock at a price of 3 in the state 半成品. The dialog must show the 40 for that
    // state, yet offer 3.5 as the price, so the price of this receipt is not the one taken.
    receive(Store, shale, "40", "3", u("半成品"));
    TFrmMadePlane f;
    open(f);
    choose(f.CMBStore, Store);
    testsupport::ModalScript script;
    // Three handlers are queued for the same dialog class and used up in order: this one by N1,
    // the next two by the two N2 triggers. Adding a trigger in between would shift them.
    onModal<TFrmMadePlaneDetail>(script, [&](TFrmMadePlaneDetail* d) {
        EXPECT_EQ(d->caption(), u("生产计划明细添加"));
        d->EDSelfCode->setText(QStringLiteral("NOPE"));
        EXPECT_FALSE(d->EDSelfCode->lookUp());
        EXPECT_EQ(messages->last(), u("输入的辅料编号错误!"));
        d->EDSelfCode->setText(QStringLiteral("FL01"));
        ASSERT_TRUE(d->EDSelfCode->lookUp());
        EXPECT_EQ(d->EDSalePrice->value().value(), money("3.5"));   // the latest purchase price
        d->GoodsState->setCurrentIndex(d->GoodsState->findText(u("半成品")));
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is sent by hand to bring the stock figure up to date.
        Q_EMIT d->GoodsState->activated(d->GoodsState->currentIndex());
        EXPECT_EQ(d->LabelStock->text(), QStringLiteral("40"));
        d->EDAmount->setText(QStringLiteral("0"));
        // The refused save leaves the dialog open with its entries: the same handler goes on to
        // correct the amount and the price and saves with the second click.
        d->BtnSave->click();
        EXPECT_EQ(messages->last(), u("辅料数量不能为零！"));
        d->EDAmount->setText(QStringLiteral("12"));
        // Overrides the 3.5 that the look-up offered. The next dialog expects 3.8, which shows
        // that opening a line for change does not fetch the price afresh.
        d->EDSalePrice->setText(QStringLiteral("3.8"));
        d->BtnSave->click();
    });
    // changed without a new number the line keeps its price; another number takes that one's
    onModal<TFrmMadePlaneDetail>(script, [&](TFrmMadePlaneDetail* d) {
        EXPECT_EQ(d->caption(), u("生产计划明细修改"));
        EXPECT_EQ(d->EDSalePrice->value().value(), money("3.8"));
        EXPECT_EQ(d->GoodsState->currentText(), u("半成品"));
        d->EDNote->setText(u("湿料"));
        d->BtnSave->click();
    });
    onModal<TFrmMadePlaneDetail>(script, [&](TFrmMadePlaneDetail* d) {
        d->EDSelfCode->setText(QStringLiteral("FL02"));
        // Looking up another number replaces the typed 3.8 with the price of FL02, which is 12,
        // while the amount stays as it was.
        ASSERT_TRUE(d->EDSelfCode->lookUp());
        EXPECT_EQ(d->EDSalePrice->value().value(), money("12"));
        d->BtnSave->click();
    });
    trigger(f, "N1");
    trigger(f, "N2");
    ASSERT_EQ(f.doc().lines().recordCount(), 1);
    // Checked before the second N2, because that dialog replaces the price and the goods of this
    // same line.
    EXPECT_EQ(f.doc().lines().asCurrency(QStringLiteral("SalePrice")), money("3.8"));
    EXPECT_EQ(f.doc().lines().asString(QStringLiteral("Notes")), u("湿料"));
    trigger(f, "N2");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(f.doc().lines().asInteger(QStringLiteral("GoodsCode")), coal);
    EXPECT_EQ(f.doc().lines().asCurrency(QStringLiteral("SalePrice")), money("12"));
    // This 12 is the amount typed in the first dialog; the 12 above it is the price of FL02. That
    // the two are equal is chance.
    EXPECT_EQ(f.doc().lines().asCurrency(QStringLiteral("Amount")), money("12"));
}

// Each step opens its own form, since a successful rejection or approval closes it; the plan
// travels between them only through the database.
TEST_F(ProductionPlanFormsTest, TheApprovalRejectsWithAReasonAndApprovesThePlanOnceSavedAgain)
{
    const int r = programPlan();
    const QString no = numberOf(r);
    {
        TFrmMadePlaneCheck f;
        open(f);
        EXPECT_TRUE(log.contains(u("生产计划单审核/进入生产计划单审核")));
        // Approving stays disabled until a plan has been looked up.
        EXPECT_FALSE(f.BtnSave->isEnabled());
        f.InOutNoCode->setText(no);
        ASSERT_TRUE(f.lookUp());
        EXPECT_EQ(f.PlanGoodsCode->text(), QStringLiteral("CP01"));
        EXPECT_EQ(f.PlanGoodsName->text(), u("标准砖240型240x115x53"));
        EXPECT_EQ(f.PlanNumber->value().value(), money("5000"));
        // The approver sees the product but cannot change it here; what the rejection carries back
        // is the reason and the line notes.
        EXPECT_FALSE(f.PlanGoodsCode->isEnabled());
        EXPECT_EQ(f.SPMoneys->text(), u("金额：94.00"));
        trigger(f, "BtnCancel");
        EXPECT_EQ(messages->last(), ordertext::NoReason);
        // Row 1 is the second line, as rows count from 0. The note sits only in the form's
        // document until the rejection below writes it together with the reason.
        f.doc().lines().setValue(1, QStringLiteral("Notes"), u("改用低硫煤"));
        f.ReslutNote->setPlainText(u("煤耗偏高"));
        trigger(f, "BtnCancel");
        EXPECT_EQ(messages->last(), ordertext::RejectOk);
        EXPECT_TRUE(f.isClosed());
    }
    // The rejection adds 128 and keeps the 2, giving 130, so the plan still counts as saved.
    EXPECT_EQ(flags(r), 2 | 128);
    EXPECT_EQ(order(r, "ReslutNote").toString(), u("煤耗偏高"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOutDetail WHERE Notes = :n"), {{QStringLiteral(":n"), u("改用低硫煤")}}), 1);
    {
        TFrmMadePlaneCheck f;
        open(f);
        f.InOutNoCode->setText(no);
        // A rejected plan can still be looked up; only the approval itself is refused, and the
        // form stays open.
        ASSERT_TRUE(f.lookUp());
        trigger(f, "BtnSave");
        EXPECT_EQ(messages->last(), plantext::RejectedNoApprove);
        EXPECT_FALSE(f.isClosed());
    }

    // the plan form shows the rejection until the plan is saved again
    testsupport::ModalScript script;
    onModal<TFrmMadePlane>(script, [&](TFrmMadePlane* f) {
        EXPECT_TRUE(f->isEditing());
        EXPECT_TRUE(f->RBNoCheck->isVisible());
        EXPECT_EQ(f->ReslutNote->text(), u("煤耗偏高"));
        // Nothing was edited before this save: saving alone is enough to lift the rejection, which
        // takes the flags from 130 back to 2 and clears ReslutMan.
        trigger(*f, "BtnSave");
        EXPECT_EQ(messages->last(), ordertext::SaveOk);
        EXPECT_FALSE(f->RBNoCheck->isVisible());
    });
    CallLauncher(QStringLiteral("ShowProductionPlan"), {r, -1, 1});
    EXPECT_EQ(flags(r), 2);
    EXPECT_TRUE(order(r, "ReslutMan").isNull());

    onModal<TFrmMadePlaneCheck>(script, [&](TFrmMadePlaneCheck* f) {
        // The launcher passes the key of the plan, so the form opens with it loaded and can
        // approve without a look-up.
        EXPECT_EQ(f->InOutNoCode->text(), no);
        trigger(*f, "BtnSave");
        EXPECT_EQ(messages->last(), ordertext::ApproveOk);
    });
    CallLauncher(QStringLiteral("ShowProductionPlanCheck"), {r, 0, 1});
    EXPECT_EQ(script.unexpected(), 0);
    // 6 is the 2 of a saved plan plus the 4 that the approval adds; no trace of the 128 is left.
    EXPECT_EQ(flags(r), 6);
    EXPECT_EQ(order(r, "CheckMan").toString(), QStringLiteral("admin"));
    EXPECT_EQ(planLogged(u("审核生产计划单号：") + no), 1);
}

// The approval by the keyboard alone: it opens in the number box, Enter looks the plan up,
// Tab walks the bar's buttons and leaves 拒审意见 instead of typing a tab, F9 approves.
TEST_F(ProductionPlanFormsTest, ThePlanIsApprovedByTheKeyboardAlone)
{
    const int r = programPlan();
    TFrmMadePlaneCheck f;
    f.setHosting(BaseForm::Hosting::Tab);
    open(f);
    ASSERT_EQ(QApplication::focusWidget(), f.InOutNoCode);
    EXPECT_EQ(f.BtnSave->toolTip(), u("审核 (F9)"));
    // Sends each key to whatever holds the focus, as a keyboard does, so a lost focus shows up as
    // a failure. ASSERT_NE leaves only this lambda, not the test.
    auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, Qt::Key(key), modifiers);
        QApplication::processEvents();
    };
    QTest::keyClicks(f.InOutNoCode, numberOf(r));
    press(Qt::Key_Return);
    ASSERT_EQ(f.doc().header().OrderRecnum, r);
    // Needed for the walk below too: Tab passes over disabled buttons, so 审核 would be missing from
    // the sequence without a plan loaded.
    ASSERT_TRUE(f.BtnSave->isEnabled());

    // Tab from the box: 查询, 拒审, 审核, 退出, each a button of the bar
    const QWidget* buttons[] = {f.findChild<QToolButton*>(QStringLiteral("BtnQuery")), f.RzToolbar1->widgetForAction(f.BtnCancel),
                                f.RzToolbar1->widgetForAction(f.BtnSave),
                                f.RzToolbar1->widgetForAction(f.command(TDocumentFormBase::Command::Exit))};
    for (const QWidget* b : buttons) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), b) << (b ? b->objectName().toStdString() : "?");
    }
    // Shift+Tab goes back the same way
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    // The walk ended on 退出, index 3, so one step back is index 2, 审核.
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);

    // Tab leaves the reason box and types nothing into it
    f.ReslutNote->setFocus();
    // A QPlainTextEdit takes Tab as text by default. The typed word makes a stray tab visible, as
    // the text would then no longer equal it.
    QTest::keyClicks(f.ReslutNote, QStringLiteral("later"));
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), f.ReslutNote);
    EXPECT_EQ(f.ReslutNote->toPlainText(), QStringLiteral("later"));

    // The focus is not on the approve button here, so F9 has to work from elsewhere in the form.
    // The reason just typed does not stand in the way of the approval.
    press(Qt::Key_F9);
    EXPECT_EQ(messages->last(), ordertext::ApproveOk);
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(flags(r), 6);
}

TEST_F(ProductionPlanFormsTest, TheQueryListsPlansWithTheirLinesAndItsPickerGivesTheApprovalAPlan)
{
    const int open1 = programPlan("3000");
    const int approved = programPlan("8000", true);

    TFrmMadePlaneCx f;
    open(f);
    EXPECT_TRUE(log.contains(u("生产计划查询/进入生产计划查询")));
    EXPECT_FALSE(f.BtnResult->isVisible());
    EXPECT_FALSE(f.ADOQuery1->isActive());   // nothing until 查询
    ASSERT_TRUE(f.query());
    // Each of the two plans has two lines, as the lower list shows, so a list joined to the lines
    // without grouping would give 4 rows.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);   // one row per plan
    EXPECT_EQ(f.StatusCount->text(), u("合计：2条"));
    EXPECT_EQ(f.ADOQuery2->recordCount(), 2);   // the current plan's lines
    // Changing the filter does not run the query by itself; the rows are read again only by
    // query().
    f.COMcheck->setCurrentIndex(2);             // 已审核
    ASSERT_TRUE(f.query());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->value(QStringLiteral("OrderRecnum")).toInt(), approved);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("SelfCode")), QStringLiteral("CP01"));
    EXPECT_FALSE(f.BtnUpdate->isEnabled());     // approved: no change
    EXPECT_TRUE(f.BtnTequan->isEnabled());
    f.COMcheck->setCurrentIndex(1);             // 未审核
    ASSERT_TRUE(f.query());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_TRUE(f.BtnUpdate->isEnabled());

    // the approval takes an unapproved plan from the picker
    TFrmMadePlaneCheck check;
    open(check);
    testsupport::ModalScript script;
    // The picker is the query form in another mode: the choice button is shown and the approval
    // filter is fixed to 未审核, so an approved plan cannot be picked.
    onModal<TFrmMadePlaneCx>(script, [&](TFrmMadePlaneCx* p) {
        EXPECT_TRUE(p->BtnResult->isVisible());
        EXPECT_EQ(p->COMcheck->currentText(), u("未审核"));
        EXPECT_FALSE(p->COMcheck->isEnabled());
        EXPECT_EQ(p->cmbPrint->currentText(), u("已打印"));
        EXPECT_FALSE(p->takeRow());   // nothing listed yet
        EXPECT_EQ(messages->last(), ordertext::PickNothing);
        ASSERT_TRUE(p->query());
        // Only the plan of 3000 is left. It is listed under 已打印 although this test never prints
        // it.
        ASSERT_EQ(p->ADOQuery1->recordCount(), 1);
        EXPECT_TRUE(p->takeRow());
    });
    trigger(check, "InOutNoCodeButton");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(check.InOutNoCode->text(), numberOf(open1));
    // Picking does more than fill in the number: the plan is loaded as after a look-up, and that
    // is what enables approving.
    EXPECT_EQ(check.doc().header().OrderRecnum, open1);
    EXPECT_TRUE(check.BtnSave->isEnabled());
}

// Checks names only and opens no form. Classes, launchers and commands are found by string, so a
// renamed or unregistered one would otherwise go unnoticed until it is used.
TEST_F(ProductionPlanFormsTest, TheMainWindowReachesThePlanCommands)
{
    for (const char* c : {"TFrmMadePlane", "TFrmMadePlaneCheck", "TFrmMadePlaneCx"})
        EXPECT_TRUE(IsFormClassRegistered(QLatin1String(c))) << c;
    for (const char* l : {"ShowProductionPlan", "ShowProductionPlanCheck", "SelectProductionPlan"})
        EXPECT_TRUE(HasLauncher(QLatin1String(l))) << l;
    for (const char* id : {"N48", "N171", "N38"}) {
        const nav::CommandDef* c = nav::FindCommand(QLatin1String(id));
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(c, nullptr) << id;
        EXPECT_TRUE(nav::CommandAvailable(*c)) << id;
    }
}

} // namespace
