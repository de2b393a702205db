// The production order forms through their widgets: an order entered from an approved plan,
// saved, printed and approved, then shown read-only with its tabs; the material line dialog;
// the production query's hub and its picker; the tracking notes dialog; the due list.
#include "PlanFormsFixture.h"

#include "orders/FrmFixChangeEdit.h"
#include "orders/FrmMadeTaskChaoshi.h"
#include "orders/FrmMadeTaskCx.h"
#include "orders/FrmMadeTaskDan.h"
#include "orders/FrmMadeTaskDetail.h"
#include "orders/MadeOrderDocument.h"
#include "orders/MadeOrderQuery.h"
#include "orders/MadeOrderTabs.h"
#include "orders/MadeTexts.h"
#include "orders/ProductionOrderForms.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace production;

namespace {

// Drives the production order windows as an operator would and checks the messages, the state of
// the widgets and the rows left in the database. The set-up registers the forms, puts the print
// template in the report folder and makes one plan for 100. programMade turns that plan into
// stored orders without any form, and the tests open the entry form, the query or a dialog on
// them. Message checks read the last message recorded, so each has to come before another action
// that reports something.
class MadeOrderFormsTest : public PlanFormsTest {
protected:
    void SetUp() override
    {
        PlanFormsTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterProductionOrderForms();
        // QFile::copy does not overwrite, so a template already in the report folder stays as it
        // is.
        QFile::copy(QDir(QStringLiteral(BRIXEL_REPORT_SOURCE)).filePath(u("生产单.brt")), QDir(ReportFolder()).filePath(u("生产单.brt")));
        planNo = order(programPlan("100", true), "InOutNo").toString();
    }
    // An order made from the plan on the program's workstation; printed and approved as asked.
    int programMade(bool approved)
    {
        // Works on the document directly, so tests of the lists start from stored orders without
        // going through the entry form. Each call saves a separate order from the same plan, and
        // two calls in one test give two records.
        MadeOrderDocument d(ProductionOrderKind::instance(), Workstation::program());
        d.startNew();
        d.applyPlan(d.findPlan(planNo).value(), true);
        EXPECT_TRUE(d.save().ok());
        if (approved) {
            // Printing comes first because approval of an unprinted order is refused, as the entry
            // form test shows with PrintFirst.
            EXPECT_TRUE(d.print().ok());
            EXPECT_TRUE(d.approve().ok());
        }
        return d.header().ScRecNum;
    }
    QString planNo;
};

// Takes one order through refused save, import, save, refused approval, print and approval. The
// inner block destroys the entry form before a second form opens the stored order, so what is
// shown there was read from the database.
TEST_F(MadeOrderFormsTest, AnOrderIsEnteredFromAPlanSavedPrintedApprovedAndThenShownReadOnly)
{
    int r = 0;
    {
        TFrmMadeTaskDan f;
        open(f);
        ASSERT_TRUE(f.isEditing());
        EXPECT_FALSE(f.command(TDocumentFormBase::Command::Edit)->isEnabled());
        EXPECT_FALSE(f.BtnGenzong->isEnabled());
        // Nothing has been entered yet, and the missing warehouse is what the form reports for an
        // empty order.
        trigger(f, "BtnSave");
        EXPECT_EQ(messages->last(), madetext::NoWarehouse);
        // Enter in the plan number imports the plan
        f.OldInOutNo->setText(planNo);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the imported lines and header can be
        // checked straight away.
        QApplication::sendEvent(f.OldInOutNo, &enter);
        EXPECT_EQ(f.doc().lines().recordCount(), 2);
        EXPECT_EQ(f.MadeGoodsName->text(), u("标准砖240型240x115x53"));
        EXPECT_EQ(f.MadeNumber->text().toDouble(), 100.0);
        f.MadePrice->setText(QStringLiteral("0.5"));
        // The test never enters a warehouse, yet this save passes the check that stopped the first
        // one: the import has supplied it.
        trigger(f, "BtnSave");
        EXPECT_EQ(messages->last(), u("数据保存成功！"));
        r = f.doc().header().ScRecNum;
        ASSERT_GT(r, 0);
        EXPECT_TRUE(f.BtnGenzong->isEnabled());
        EXPECT_FALSE(f.Tabs->isTabVisible(MadeOrderTabs::tabNames().indexOf(u("派工工时"))));
        EXPECT_EQ(f.Tabs->list(u("生产日志"))->recordCount(), 1);
        // This refused attempt leaves no log row: the log holds 1 row after the save and 3 at the
        // end, one more each for the print and the approval.
        trigger(f, "BtnCheck");
        EXPECT_EQ(messages->last(), madetext::PrintFirst);
        trigger(f, "BtnPrint");
        EXPECT_EQ(prints, 1);
        trigger(f, "BtnCheck");
        EXPECT_EQ(messages->last(), u("审核成功!"));
    }
    // Approving the order of 100 books its whole quantity on the plan, so SuccNumber reaches the
    // planned 100.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SuccNumber FROM OrderInOut WHERE InOutNo = :n"), {{QStringLiteral(":n"), planNo}})),
              money("100"));

    auto* f = new TFrmMadeTaskDan;
    // Called before the form opens, so that it comes up read-only on the stored order; the first
    // form, opened without it, started in editing.
    f->viewDocument(r);
    open(*f);
    EXPECT_FALSE(f->isEditing());
    EXPECT_FALSE(f->command(TDocumentFormBase::Command::Save)->isVisible());
    EXPECT_TRUE(f->BtnExportData->isVisible());
    // Includes the tab 派工工时, which was hidden while the order was being entered.
    for (const QString& tab : MadeOrderTabs::tabNames())
        EXPECT_TRUE(f->Tabs->isTabVisible(MadeOrderTabs::tabNames().indexOf(tab))) << tab.toStdString();
    EXPECT_EQ(f->Tabs->list(u("辅料明细"))->recordCount(), 2);
    EXPECT_EQ(f->Tabs->list(u("生产日志"))->recordCount(), 3);
    delete f;
}

TEST_F(MadeOrderFormsTest, TheMaterialLineDialogFindsTheMaterialAndAddsTheLine)
{
    MadeOrderDocument d(ProductionOrderKind::instance(), Workstation::program());
    d.startNew();
    // The row of FL02 stays in the table, so the lookup has to refuse it because of GoodsFlag and
    // not because the code is unknown.
    sql(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 1 WHERE SelfCode = 'FL02'"));
    testsupport::ModalScript script;
    // The handler is set up before EditMaterialLine is called, since the modal dialog holds that
    // call until it closes.
    onModal<TFrmMadeTaskDetail>(script, [&](TFrmMadeTaskDetail* dlg) {
        EXPECT_EQ(dlg->windowTitle(), u("生产辅料明细添加"));
        dlg->EDSelfCode->setText(QStringLiteral("FL02"));   // stopped: not found
        dlg->EDSelfCode->lookUp();
        EXPECT_EQ(messages->last(), u("输入的辅料编号错误!"));
        dlg->EDSelfCode->setText(QStringLiteral("FL01"));
        dlg->EDSelfCode->lookUp();
        dlg->EDAmount->setText(QStringLiteral("0"));
        // A zero amount is refused and the dialog stays open, so the corrected amount can be saved
        // from the same dialog.
        dlg->BtnSave->click();
        EXPECT_EQ(messages->last(), u("辅料数量不能为零！"));
        dlg->EDAmount->setText(QStringLiteral("3"));
        dlg->BtnSave->click();
    });
    EditMaterialLine(0, Store, QString(), d);
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(d.lines().recordCount(), 1);
    // The script types no price, so 3.5 was filled in from the material.
    EXPECT_EQ(Currency::fromVariant(d.lines().value(0, QStringLiteral("SalePrice"))), money("3.5"));   // the purchase price
}

// The lists read the columns their grids show: the same orders, in the same order, with the
// same value in every shown column as the statement that read every column of the order.
TEST_F(MadeOrderFormsTest, TheListsShowTheSameValuesReadingOnlyTheirShownColumns)
{
    programMade(false);
    const int approved = programMade(true);
    // Gives one order values in optional columns, so the comparison covers filled cells and staff
    // names found through the joins, while the other order stays as it was saved.
    sql(QStringLiteral("UPDATE MadeInfoMaster SET SafeMan = '0101', MassMan = '0101', Notes = '备注',"
                       " EndDate = localtimestamp::date + 2, SuccEndNote = '完工', SuccEndDate = localtimestamp WHERE ScRecNum = :r"),
        {{QStringLiteral(":r"), approved}});

    // The reference statement. Only the join to the goods is an inner one; a missing store,
    // person, client or department gives a null name and does not drop the order.
    const QString everyColumn = QStringLiteral(
        "select a.*, c.SelfCode, c.GoodsCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, s.TypeName as "
        "StoreName, p1.C_name as ZDManName, p2.C_name as SellManName, p3.C_name as PrintManName, p4.C_name as "
        "MassManName, p5.C_name as SafeManName, p6.C_name as CheckManName, p7.C_name as SuccEndManName, "
        "p8.C_name as CBHSManName, k.ClientName, d.DepartName from MadeInfoMaster a join GoodsInfoList c on "
        "a.MadeGoodscode = c.GoodsCode left join YansecimaKf s on s.StoreID = a.StoreID left join DepartPeson "
        "p1 on p1.C_code = a.InputMan left join DepartPeson p2 on p2.C_code = a.SellMan left join DepartPeson "
        "p3 on p3.C_code = a.PrintMan left join DepartPeson p4 on p4.C_code = a.MassMan left join DepartPeson "
        "p5 on p5.C_code = a.SafeMan left join DepartPeson p6 on p6.C_code = a.CheckMan left join DepartPeson "
        "p7 on p7.C_code = a.SuccEndMan left join DepartPeson p8 on p8.C_code = a.CBHSMan left join "
        "ClientInfo k on k.ClientID = a.ClientID left join Department d on d.DepartID = a.DepartID where 1 = "
        "1");
    DataSet all(db());
    // ScRecNum settles the order of rows with equal dates. The rows are compared by position
    // below, so both statements must sort alike.
    all.open(everyColumn + QStringLiteral(" order by a.InOutDate desc, a.ScRecNum desc"));
    ASSERT_EQ(all.recordCount(), 2);
    TFrmMadeTaskCx form;
    QStringList shown;
    // The fields come from the grid itself, so a column added to the grid is compared without
    // changing this test.
    for (const GridColumn& c : form.DBGrid1->columns()) shown << c.field;
    const ListQuery q = madeOrderQuery(DataScopes{}, {}, shown);
    DataSet list(db());
    list.open(q.sql(), q.params());
    ASSERT_EQ(list.recordCount(), all.recordCount());
    for (const QString& field : shown) {
        ASSERT_TRUE(list.hasField(field)) << field.toStdString();
        for (int row = 0; row < all.recordCount(); ++row)
            EXPECT_EQ(list.value(row, field), all.value(row, field)) << field.toStdString() << " row " << row;
    }
    // a.* would bring this column along; its absence shows that the list selects by the shown
    // fields.
    EXPECT_FALSE(list.hasField(QStringLiteral("MadeGoodscode")));
    EXPECT_EQ(list.value(0, QStringLiteral("SuccEndDate")), all.value(0, QStringLiteral("SuccEndDate")));
}

TEST_F(MadeOrderFormsTest, TheQueryOffersTheHubByStateAndPicksAnOrder)
{
    const int open1 = programMade(false), approved = programMade(true);
    {
        TFrmMadeTaskCx f;
        open(f);
        EXPECT_FALSE(f.ADOQuery1->isActive() && f.ADOQuery1->recordCount() > 0);   // empty until 查询
        ASSERT_TRUE(f.query());
        ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
        // Moving the current row is enough to change which commands are offered. The approved
        // order can be reprinted but not changed, and the unprinted open one the other way round.
        ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("ScRecNum"), approved));
        EXPECT_FALSE(f.BtnUpdate->isEnabled());
        EXPECT_TRUE(f.BtnTequan->isEnabled());
        // the steps of later forms are offered by state, and say they are still to come
        QAction* prepare = f.orderCommand(u("生产备料"));
        EXPECT_FALSE(prepare->isEnabled());
        EXPECT_EQ(prepare->toolTip(), u("“生产备料”的窗体尚未完成，暂不能使用"));
        EXPECT_FALSE(f.runOrderCommand(u("生产备料")));
        ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("ScRecNum"), open1));
        EXPECT_TRUE(f.BtnUpdate->isEnabled());
        EXPECT_FALSE(f.BtnTequan->isEnabled());
        // The second dataset follows the current row and holds the two material lines that came
        // from the plan.
        EXPECT_EQ(f.ADOQuery2->recordCount(), 2);
    }
    QString picked;
    auto* p = new TFrmMadeTaskCx;
    // The string is declared before the form and receives the InOutNo of the row taken. In this
    // mode the state filter is locked, and the query returns just the approved one of the two
    // orders.
    p->setPickerMode(2, &picked);
    open(*p);
    EXPECT_FALSE(p->COMcheck->isEnabled());
    EXPECT_FALSE(p->BtnUpdate->isVisible());
    // No query has run yet, so there is no row to take and the form says so.
    p->takeRow();
    EXPECT_EQ(messages->last(), madetext::PickNothing);
    ASSERT_TRUE(p->query());
    ASSERT_EQ(p->ADOQuery1->recordCount(), 1);
    EXPECT_TRUE(p->takeRow());
    EXPECT_EQ(picked, scalar(QStringLiteral("SELECT InOutNo FROM MadeInfoMaster WHERE ScRecNum = :r"), {{QStringLiteral(":r"), approved}}).toString());
    delete p;
}

// 特权打印 of the hub counts the print through the order's kind, as every privileged print
// does: the count rises, the first print's marks and the state stay; an order saved again
// elsewhere since the list read it is no longer printed, and nothing is counted or printed.
TEST_F(MadeOrderFormsTest, TheHubsPrivilegedPrintCountsThroughTheOrdersKind)
{
    const int approved = programMade(true), open1 = programMade(false);
    {
        MadeOrderDocument d(ProductionOrderKind::instance(), Workstation::program());
        ASSERT_TRUE(d.load(open1));
        // Printed but not approved: this is enough to enable the privileged print, which stays
        // disabled for an open order that was never printed.
        ASSERT_TRUE(d.print().ok());
    }
    const auto marks = [&](int r) {
        // concat_ws skips nulls, so the positions used below hold only while the order has its
        // state and print count.
        return scalar(QStringLiteral("SELECT concat_ws('|', InOutFlags, PrintNum, PrintMan, PrintDate) FROM MadeInfoMaster WHERE ScRecNum = :r"),
                      {{QStringLiteral(":r"), r}})
            .toString();
    };
    const QString before = marks(approved);
    TFrmMadeTaskCx f;
    open(f);
    ASSERT_TRUE(f.query());
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("ScRecNum"), approved));
    ASSERT_TRUE(f.BtnTequan->isEnabled());
    const auto putOut = [&](int dialog) { return QFile::exists(out.filePath(QStringLiteral("plan%1.pdf").arg(dialog))); };
    const int printed = prints;
    EXPECT_TRUE(f.reprintRow());
    EXPECT_TRUE(putOut(printed + 1));
    EXPECT_EQ(value("MadeInfoMaster", "ScRecNum", approved, "PrintNum").toInt(), 2);
    // Only the second part may differ: marks of the form state|1|man|date must become
    // state|2|man|date, with the first print's man and date kept.
    EXPECT_EQ(marks(approved), before.section(QLatin1Char('|'), 0, 0) + QStringLiteral("|2|") + before.section(QLatin1Char('|'), 2));

    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("ScRecNum"), open1));
    ASSERT_TRUE(f.BtnTequan->isEnabled());
    {
        // Saves the order through another document after the list was read, so the row selected in
        // the form is now out of date.
        MadeOrderDocument elsewhere(ProductionOrderKind::instance(), Workstation::program());
        ASSERT_TRUE(elsewhere.load(open1));
        ASSERT_TRUE(elsewhere.save().ok());
    }
    // Read after the other save, so the final comparison shows that the refused reprint itself
    // changed nothing.
    const QString saved = marks(open1);
    EXPECT_FALSE(f.reprintRow());
    EXPECT_EQ(messages->last(), madetext::NotPrinted);
    EXPECT_FALSE(putOut(printed + 2));
    EXPECT_EQ(marks(open1), saved);
}

TEST_F(MadeOrderFormsTest, ATrackingNoteIsWrittenThroughTheDialog)
{
    const int r = programMade(false);
    TFrmFixChangeEdit f;
    f.setOrder(r, QStringLiteral("SC1"));
    open(f);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
    EXPECT_FALSE(f.GenTite->isEnabled());
    f.BtnAdd->trigger();
    // Saving without a type is refused but leaves the note open, so the fields can be filled in
    // and saved without a second BtnAdd.
    f.BtnSave->trigger();
    EXPECT_EQ(messages->last(), madetext::NoTrackingType);
    f.GenTite->setEditText(u("回访"));
    f.LogNote->setPlainText(u("客户要求提前交货"));
    f.BtnSave->trigger();
    EXPECT_FALSE(f.isEditing());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("GenTite")), u("回访"));
    // SFlag = 1 sets the note apart from the order's own log rows in the same table.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r AND SFlag = 1"), {{QStringLiteral(":r"), r}}), 1);
}

TEST_F(MadeOrderFormsTest, TheDueListShowsTheOrdersDueAtOnce)
{
    const int due = programMade(false), later = programMade(false);
    // One order was due yesterday and the other is due in 400 days, so only the first belongs in
    // the list.
    sql(QStringLiteral("UPDATE MadeInfoMaster SET EndDate = localtimestamp::date - 1 WHERE ScRecNum = :r"), {{QStringLiteral(":r"), due}});
    sql(QStringLiteral("UPDATE MadeInfoMaster SET EndDate = localtimestamp::date + 400 WHERE ScRecNum = :r"), {{QStringLiteral(":r"), later}});
    TFrmMadeTaskChaoshi f;
    open(f);
    // The test runs no query itself; opening the form has already filled the list.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asInteger(QStringLiteral("ScRecNum")), due);
    EXPECT_FALSE(f.RzPanelShow->isVisible());
    EXPECT_FALSE(f.viewRow());   // an unapproved order does not open
}

} // namespace
