// The forms of the delivery road, each on its main path: the list it queries, the ticks,
// the action with its message, and what the action wrote.
#include "DeliveryFixture.h"

#include "DeliveryDispatchForm.h"
#include "DeliveryTripForm.h"
#include "FrmCarDeliveryCheck.h"
#include "FrmDeliveryQuXiao.h"
#include "FrmDeliveryQueRen.h"
#include "ShellServices.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "names/Rights.h"
#include "print/Report.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace delivery;

namespace {

// Drives the delivery forms the way an operator does, through their queries, ticks, double clicks
// and keys, and then checks both the messages shown and the rows written. DeliveryTest supplies
// the data and the shortcuts to an earlier stage of the road; this class adds the rights and
// system parameters the forms read from the shared dm. Most tests follow one pattern: create
// documents, open a form, query, act, then compare messages->last() and state(). Forms do not
// follow changes made elsewhere, so a test queries again before it checks a list that another form
// has affected.
class FlowFormsTest : public DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this test the
        // rest would run on a half-built fixture and bury the first failure under later ones.
        if (HasFatalFailure()) return;
        InstallShellServices();
        dm->OperatorID = QStringLiteral("0101");
        SetUp2();
    }
    // The rights of the delivery road and the parameters of the test (again after a login).
    void SetUp2()
    {
        for (Right r : {Right::DeliveryApproval, Right::DeliveryDispatch, Right::DeliverySettlement, Right::DeliveryConfirmation,
                        Right::PickupDispatch, Right::PickupSettlement, Right::DeliveryCancel, Right::DeliveryChange})
            dm->RightSet.insert(int(r));
        // Keys of the map are used directly as indexes into SysParams, so a key must lie within
        // that array.
        for (auto it = params.begin(); it != params.end(); ++it) dm->SysParams[size_t(it.key())] = it.value();
        // Set after the copy, so it holds even if the map has an entry for the same parameter.
        dm->SysParams[int(SysParam::DeliveryGoodsTextMode)] = 0;
    }
    void param(SysParam p, int value)
    {
        // Written to both places: dm is what the forms see, and the map keeps the value when
        // SetUp2 copies it again.
        params[int(p)] = value;
        dm->SysParams[size_t(p)] = value;
    }
    template <class F>
    std::unique_ptr<F> open()
    {
        auto f = std::make_unique<F>();
        f->show();
        // Lets the pending show and layout events run, so the grid has real cell positions by the
        // time clickTick() asks for them.
        QApplication::processEvents();
        return f;
    }
    // A click into the tick cell of a row, as the operator does it.
    static void clickTick(TListFormBase* f, int row)
    {
        // The column is found by field name, so the click still hits the tick if the query's
        // columns are reordered.
        const int section = f->ADOQuery1->fieldIndex(QStringLiteral("msgflag"));
        const QRect cell = f->DBGrid1->visualRect(f->ADOQuery1->index(row, section));
        // visualRect() answers in coordinates of the viewport, so the click has to go to the
        // viewport and not to the grid itself.
        QTest::mouseClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

// Built on ShellTest and not on DeliveryTest, so the demo script fills a database without the
// fixture's warehouses, staff and vehicles. Rights and parameters must then be set by the test.
class DemoRoadTest : public ShellTest {};

} // namespace

// Walks the approval form from an empty list to an approved sale. It covers the refusal without
// ticks, the ways to set and clear a tick, and how the approval parameter and the number filter
// change what is listed.
TEST_F(FlowFormsTest, ApprovalTicksAndApproves)
{
    const int rec = sale(QStringLiteral("XS000001"), "1000", false);
    auto f = open<TFrmCarDeliveryCheck>();
    EXPECT_FALSE(f->ADOQuery1->isActive());   // empty until 查询
    EXPECT_FALSE(f->BtnPass->isEnabled());
    f->BtnChaxun->trigger();
    ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f->StatusCount->text(), QStringLiteral("合计：1条"));
    EXPECT_EQ(f->ADOQuery1->value(0, QStringLiteral("InOutTypeName")).toString(), QStringLiteral("销售出库单"));
    EXPECT_TRUE(f->BtnPass->isEnabled());

    // Nothing is ticked yet, so the button answers with a request to choose documents and writes
    // nothing.
    f->BtnPass->trigger();
    EXPECT_EQ(messages->last(), deliverytext::ChooseDocuments);
    clickTick(f.get(), 0);
    EXPECT_EQ(f->tickedRows(), QList<int>{0});
    // Space on the current row flips its tick, as the click does
    f->DBGrid1->setFocus(Qt::OtherFocusReason);
    f->DBGrid1->setCurrentIndex(f->ADOQuery1->index(0, 1));
    QTest::keyClick(f->DBGrid1, Qt::Key_Space);
    EXPECT_TRUE(f->tickedRows().isEmpty());
    QTest::keyClick(f->DBGrid1, Qt::Key_Space);
    EXPECT_EQ(f->tickedRows(), QList<int>{0});
    f->BtnTickNone->trigger();
    EXPECT_TRUE(f->tickedRows().isEmpty());
    f->BtnTickAll->trigger();
    f->BtnPass->trigger();
    EXPECT_EQ(messages->last(), deliverytext::ApproveOk);
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("系统提示"));
    // The form queries again after approving, and the approved sale no longer waits.
    EXPECT_EQ(f->ADOQuery1->recordCount(), 0);
    // C for the approval, no other stamp, and nothing after the slash because no trip exists yet.
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("C----/"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutRecnum = :r AND SongHuoCheckMan = '0101'"),
                     {{QStringLiteral(":r"), rec}}).toInt(), 1);

    // under 35 = 2 only cancelled documents wait for approval
    sale(QStringLiteral("XS000002"), "1000", false);
    // XS000002 was never cancelled, so it is not listed under 2. The already open form picks the
    // new value up at its next query.
    param(SysParam::DeliveryApproval, 2);
    f->BtnChaxun->trigger();
    EXPECT_EQ(f->ADOQuery1->recordCount(), 0);
    param(SysParam::DeliveryApproval, 1);
    // Part of a number is enough: "0002" finds XS000002.
    f->InOutNo->setText(QStringLiteral("0002"));
    f->BtnChaxun->trigger();
    EXPECT_EQ(f->ADOQuery1->recordCount(), 1);
}

// A list read before another approval shows the document still; approving it from there is
// told as not done, and the first approval's stamp stays.
TEST_F(FlowFormsTest, ApprovingFromAStaleListSaysItWasNotDone)
{
    sale(QStringLiteral("XS000001"), "1000", false);
    // This form must query before the other one approves. Its rows then keep showing a document
    // that has since moved on.
    auto stale = open<TFrmCarDeliveryCheck>();
    stale->BtnChaxun->trigger();
    ASSERT_EQ(stale->ADOQuery1->recordCount(), 1);
    auto f = open<TFrmCarDeliveryCheck>();
    f->BtnChaxun->trigger();
    f->BtnTickAll->trigger();
    f->BtnPass->trigger();
    ASSERT_EQ(messages->last(), deliverytext::ApproveOk);
    // Kept to prove that the second attempt leaves the first approval's time as it was.
    const QVariant stamped = scalar(QStringLiteral("SELECT SongHuoCheckDate FROM StoreGoodsInOut WHERE InOutNo = 'XS000001'"));

    // Ticks the old rows without a new query, which is the situation under test.
    stale->BtnTickAll->trigger();
    stale->BtnPass->trigger();
    EXPECT_EQ(messages->last(), deliverytext::NotDone + QStringLiteral("XS000001"));
    EXPECT_FALSE(messages->last().contains(deliverytext::ApproveOk));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SongHuoCheckDate FROM StoreGoodsInOut WHERE InOutNo = 'XS000001'")), stamped);
    // One log entry for two presses of the button: the refused approval is not logged as done.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '配送审批'")).toInt(), 1);
    EXPECT_EQ(stale->ADOQuery1->recordCount(), 0);   // queried again: the approved document left the list
}

// Sends one sale out on two vehicles with one porter. On the way it checks the quick search, the
// moving of rows between the lists, the question about printing and the emptied form afterwards.
TEST_F(FlowFormsTest, DispatchOneDocumentOnTwoVehicles)
{
    sale(QStringLiteral("XS000001"));
    sale(QStringLiteral("XS000002"), "1000", false);   // not approved: not listed under 35 = 1
    // With 1 the form asks whether to print after saving; with 2, used in the next test, it prints
    // without asking.
    param(SysParam::PrintAfterDispatch, 1);
    auto f = open<TFrmDeliverySong>();
    ASSERT_EQ(f->ADOCarList->recordCount(), 3);
    ASSERT_EQ(f->ADOPorterList->recordCount(), 3);
    // 快速定位 over the porters: the next row holding the text; a text no row holds keeps the row
    const QString second = f->ADOPorterList->value(1, QStringLiteral("C_name")).toString();
    EXPECT_TRUE(TDeliveryDispatchForm::locateRow(f->PorterList, second));
    EXPECT_EQ(f->ADOPorterList->currentRow(), 1);
    EXPECT_FALSE(TDeliveryDispatchForm::locateRow(f->PorterList, QStringLiteral("没有此人")));
    EXPECT_EQ(f->ADOPorterList->currentRow(), 1);
    f->BtnChaxun->trigger();
    ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
    f->tickAll(true);
    // A document is ticked but no vehicle is chosen, so the save is refused.
    f->BtnSave->trigger();
    EXPECT_EQ(messages->last(), deliverytext::ChooseVehicles);

    // A double-clicked row leaves the list, so row 0 is a different vehicle the second time. Of
    // three vehicles one stays and two are chosen.
    emit f->CarList->rowDoubleClicked(0);
    emit f->CarList->rowDoubleClicked(0);
    emit f->PorterList->rowDoubleClicked(1);
    EXPECT_EQ(f->ADOCarList->recordCount(), 1);
    ASSERT_EQ(f->ADOCarChosen->recordCount(), 2);
    // The second chosen vehicle returns to the end of the list, which then holds two rows;
    // double-clicking row 1 there chooses the same vehicle again.
    emit f->CarChosen->rowDoubleClicked(1);   // and back again
    emit f->CarList->rowDoubleClicked(1);
    ASSERT_EQ(f->ADOCarChosen->recordCount(), 2);
    ASSERT_EQ(f->ADOPorterChosen->recordCount(), 1);

    // The answer has to be queued before the save, since the question comes up while trigger() is
    // still running.
    messages->answer(MsgResult::No);   // "派工已保存,是否打印单据？"
    f->BtnSave->trigger();
    ASSERT_GE(messages->entries().size(), 2);
    // The question comes just before the success message, so it is the last but one entry.
    EXPECT_EQ(messages->entries()[messages->entries().size() - 2].text, deliverytext::PrintQuestion);
    EXPECT_EQ(messages->last(), deliverytext::DispatchOk);
    // Two open trips for one document, one per vehicle.
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("CP---/oo"));
    // The porter from row 1 is on both trips; DISTINCT folds the two detail rows into one P02.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(DISTINCT TruckMan, ',') FROM CarDelivery_Detail")).toString(), QStringLiteral("P02"));
    EXPECT_EQ(f->ADOQuery1->recordCount(), 0);
    // After a successful dispatch the choices are cleared and all three vehicles are offered
    // again, ready for the next one.
    EXPECT_EQ(f->ADOCarChosen->recordCount(), 0);
    EXPECT_EQ(f->ADOCarList->recordCount(), 3);
}

// Notes printed after the dispatch whose template is found nowhere: said once, before any
// print dialog, with the dispatch kept and no trip counted printed.
TEST_F(FlowFormsTest, DispatchNotesWithoutTheirTemplateStopBeforeThePrintDialog)
{
    sale(QStringLiteral("XS000001"));
    param(SysParam::DeliveryNoteWithLines, 0);   // 送货单
    param(SysParam::PrintAfterDispatch, 2);   // printed without asking
    bool asked = false;
    // The assignment inside the return both records the call and answers true, as if the operator
    // had accepted the dialog. If the form got that far, asked would show it.
    auto previous = report::setPrintDialogHandler([&](QPrinter&, QWidget*) { return asked = true; });
    auto f = open<TFrmDeliverySong>();
    f->BtnChaxun->trigger();
    ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
    f->tickAll(true);
    emit f->CarList->rowDoubleClicked(0);
    f->BtnSave->trigger();
    // The handler holds a reference to the local variable asked, so it must be taken out before
    // this function ends.
    report::setPrintDialogHandler(previous);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(messages->contains(
        QStringLiteral("找不到打印模板“送货单.brt”：本工作站的报表文件夹和程序自带的模板中都没有，没有打印。请与系统管理员联系。")))
        << messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages->last(), deliverytext::DispatchOk);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CarDelivery")).toInt(), 1);
    // coalesce counts an empty PrintNum as 0, so both an untouched trip and one set to 0 pass as
    // not printed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CarDelivery WHERE coalesce(PrintNum, 0) > 0")).toInt(), 0);
}

// Settles a trip in the form. The query loads the trip into the editor, the fees add up while they
// are typed, and two saves are refused before the third one succeeds.
TEST_F(FlowFormsTest, SettlementLoadsTheTripAndSettlesIt)
{
    const QVector<int> trips = dispatch({sale(QStringLiteral("XS000001"))}, 1, porters({"P01", "P02"}));
    auto f = open<TFrmSongHesuan>();
    f->CBZhidan2->setChecked(true);   // 配送日期 today
    f->BtnChaxun->trigger();
    ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
    // No row was clicked: the query itself loads the first trip into the editor, with the vehicle,
    // driver and porters from the dispatch.
    EXPECT_EQ(f->CarCPH->currentText(), QStringLiteral("鲁A10001"));
    EXPECT_EQ(GetComboCode(f->SongLaMan), QStringLiteral("D01"));
    ASSERT_EQ(f->ADOPensonList->recordCount(), 2);
    EXPECT_EQ(f->ADOPensonList->value(1, QStringLiteral("C_name")).toString(), QStringLiteral("李搬运"));
    EXPECT_TRUE(f->RBSuccess->isChecked());

    const int fee = f->ADOPensonList->fieldIndex(QStringLiteral("TruckFee"));
    f->ADOPensonList->setData(f->ADOPensonList->index(0, fee), QStringLiteral("30"));
    f->ADOPensonList->setData(f->ADOPensonList->index(1, fee), QStringLiteral("45.5"));
    // 30 + 45.5 gives 75.50; the box follows each fee set in the grid, without a save.
    EXPECT_EQ(f->TruckageFee->text(), QStringLiteral("75.50"));   // as the fees are typed
    // 孙搬运 is P01, who came with the dispatch, so adding him again is refused.
    f->TruckMan->setCurrentIndex(f->TruckMan->findText(QStringLiteral("孙搬运")));
    f->BtnAddPorter->click();
    EXPECT_EQ(messages->last(), deliverytext::SamePorter);

    // Delivered is preselected but no arrival date has been entered, so the save stops there.
    f->BtnSave->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("请输入送到日期！"));
    f->ResultDate->setDateTime(QDateTime(QDate(2024, 3, 6), QTime(16, 30)));
    // Two decimal points make no number. The text is refused by the name of its box and not cut
    // down to 1.2.
    f->GongliNum->setText(QStringLiteral("1.2.3"));
    f->BtnSave->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("公里数输入错误！"));
    f->GongliNum->setText(QStringLiteral("12.5"));
    f->BtnSave->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("送回处理成功！"));
    EXPECT_EQ(f->ADOQuery1->recordCount(), 0);
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("CPD--/d"));
    // The amounts are stored with four decimals, so the text form of 75.50 reads 75.5000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TruckageFee::text || '/' || GongliNum::text FROM CarDelivery WHERE DelID = :d"),
                     {{QStringLiteral(":d"), trips[0]}}).toString(),
              QStringLiteral("75.5000/12.5000"));
}

// Confirms a sale that has arrived. The earlier stages run through the steps, so just the
// confirmation form is exercised here.
TEST_F(FlowFormsTest, ConfirmationStampsTheArrivedSale)
{
    const QVector<int> trips = dispatch({sale(QStringLiteral("XS000001"))}, 1);
    // settled() is evaluated after the dispatch and so carries the current version of the trip,
    // which the settlement needs.
    ASSERT_TRUE(steps().settle(TripClass::Delivery, settled(trips[0], true)).ok());
    document(17, QStringLiteral("XT000002"));   // a return is never confirmed
    auto f = open<TFrmDeliveryQueRen>();
    f->CBZhidan->setChecked(false);
    f->BtnChaxun->trigger();
    // One row: the sale. The return created above must not be listed.
    ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
    clickTick(f.get(), 0);
    f->BtnQueren->trigger();
    EXPECT_EQ(messages->last(), deliverytext::ConfirmOk);
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("CPDQ-/d"));
    EXPECT_EQ(f->ADOQuery1->recordCount(), 0);
}

// Cancels one of two trips of the same sale and checks that the other trip, and with it the
// document's dispatched stamp, stays.
TEST_F(FlowFormsTest, CancellationOfOneOfTwoTrips)
{
    dispatch({sale(QStringLiteral("XS000001"))}, 2);
    auto f = open<TFrmDeliveryQuXiao>();
    f->BtnChaxun->trigger();
    // The list shows trips, not documents, so one sale on two vehicles fills two rows.
    ASSERT_EQ(f->ADOQuery1->recordCount(), 2);
    // Narrowed to the second vehicle, so the tick-all that follows reaches just that trip.
    f->CarCPH2->setCurrentIndex(f->CarCPH2->findText(QStringLiteral("鲁A10002")));
    f->BtnChaxun->trigger();
    ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
    f->tickAll(true);
    f->BtnUpdate->trigger();
    EXPECT_EQ(messages->last(), deliverytext::CancelOk);
    // The cancelled trip's row is gone from CarDelivery, hence a single letter. P stays because
    // one trip is still out.
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("CP---/o"));   // the other trip is on the road
    // The first five characters are the fixed label, colon included; the trip number behind it
    // varies and is not compared.
    EXPECT_EQ(scalar(QStringLiteral("SELECT c_remarks FROM z_sys_log WHERE c_menu = '配送取消'")).toString().left(5),
              QStringLiteral("配送单号："));
}

// Turns a delivered trip into a failed one in the correction form. The reason is mandatory, and
// afterwards the document is back at the start of the road.
TEST_F(FlowFormsTest, CorrectionToNotDelivered)
{
    const QVector<int> trips = dispatch({sale(QStringLiteral("XS000001"))}, 1, porters({"P01"}));
    ASSERT_TRUE(steps().settle(TripClass::Delivery, settled(trips[0], true)).ok());
    auto f = open<TFrmDeliveryUpdate>();
    f->BtnChaxun->trigger();
    ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
    EXPECT_TRUE(f->RBSuccess->isChecked());
    // The default arrival time of settled(), so the form shows what was really stored and not the
    // current time.
    EXPECT_EQ(f->ResultDate->dateTime(), QDateTime(QDate(2024, 3, 6), QTime(16, 30)));
    ASSERT_EQ(f->ADOPensonList->recordCount(), 1);

    // A failed trip has no arrival, so choosing this result locks the date box.
    f->RBNo->setChecked(true);
    EXPECT_FALSE(f->ResultDate->isEnabled());
    f->BtnSave->trigger();
    EXPECT_EQ(messages->last(), deliverytext::CorrectEnterReason);
    f->NoSuceeNote->setText(QStringLiteral("客户拒收"));
    f->BtnSave->trigger();
    EXPECT_EQ(messages->last(), deliverytext::CorrectOk);
    // The approval, dispatch and arrival stamps are all cleared, so the sale must be approved
    // anew. The trip remains as a record of the failed attempt.
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("-----/f"));
    // trips settled as not delivered are listed only on request
    EXPECT_EQ(f->ADOQuery1->recordCount(), 0);
    f->CBNoSuccess->setChecked(true);
    f->BtnChaxun->trigger();
    ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
    // A failed trip loads with neither result chosen, so the operator has to pick one before
    // saving again. Its reason is shown all the same.
    EXPECT_FALSE(f->RBSuccess->isChecked());
    EXPECT_FALSE(f->RBNo->isChecked());
    EXPECT_EQ(f->NoSuceeNote->text(), QStringLiteral("客户拒收"));
}

// A trip settled as not delivered and then corrected to delivered: the sale leaves the
// approval and dispatch lists and waits in the confirmation list, as one delivered at once.
TEST_F(FlowFormsTest, ACorrectedFailureArrives)
{
    const QVector<int> trips = dispatch({sale(QStringLiteral("XS000001"))}, 1, porters({"P01"}));
    // settled() with false brings a reason and no next date, which is enough to send the sale
    // back.
    ASSERT_TRUE(steps().settle(TripClass::Delivery, settled(trips[0], false)).ok());
    auto approval = open<TFrmCarDeliveryCheck>();
    approval->BtnChaxun->trigger();
    EXPECT_EQ(approval->ADOQuery1->recordCount(), 1);   // sent back: waits for approval again

    auto f = open<TFrmDeliveryUpdate>();
    // Failed trips are hidden by default; without this tick the list would stay empty and there
    // would be nothing to correct.
    f->CBNoSuccess->setChecked(true);
    f->BtnChaxun->trigger();
    ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
    f->RBSuccess->setChecked(true);
    // Differs from the default time in settled(), so the check of SongDaoDate proves that the
    // value came from this form.
    const QDateTime arrived(QDate(2024, 3, 7), QTime(9, 15));
    f->ResultDate->setDateTime(arrived);
    f->BtnSave->trigger();
    EXPECT_EQ(messages->last(), deliverytext::CorrectOk);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SongDaoDate FROM StoreGoodsInOut WHERE InOutNo = 'XS000001'")).toDateTime(), arrived);

    // This form was opened before the correction and still shows its old row, so it must query
    // again.
    approval->BtnChaxun->trigger();
    EXPECT_EQ(approval->ADOQuery1->recordCount(), 0);
    auto song = open<TFrmDeliverySong>();
    // The dispatch list stays empty as well: a corrected trip must not be sent out a second time.
    song->BtnChaxun->trigger();
    EXPECT_EQ(song->ADOQuery1->recordCount(), 0);
    auto confirm = open<TFrmDeliveryQueRen>();
    confirm->CBZhidan->setChecked(false);
    confirm->BtnChaxun->trigger();
    ASSERT_EQ(confirm->ADOQuery1->recordCount(), 1);
    confirm->tickAll(true);
    confirm->BtnQueren->trigger();
    EXPECT_EQ(messages->last(), deliverytext::ConfirmOk);
    // The failure had cleared C and P. They are back here next to D and Q, so the corrected sale
    // ends with the same letters as one delivered at the first attempt.
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("CPDQ-/d"));
}

// The demo factory lets a new user walk the whole road: a sale approved for delivery is
// dispatched, settled as delivered and confirmed.
TEST_F(DemoRoadTest, TheDemoFactoryWalksTheWholeRoad)
{
    // BRIXEL_DEMO_SQL comes from the build as the path of the script; a missing file ends the test
    // here, before anything is run.
    QFile demo(QStringLiteral(BRIXEL_DEMO_SQL));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    db().run(QString::fromUtf8(demo.readAll()));
    ASSERT_EQ(login(QStringLiteral("1001|王建国"), QStringLiteral("brixel123")), LoginProcess::Result::Ok);
    InstallShellServices();
    // Set after the login, because a login renews the rights and parameters held in dm.
    for (Right r : {Right::DeliveryDispatch, Right::DeliverySettlement, Right::DeliveryConfirmation}) dm->RightSet.insert(int(r));
    dm->SysParams[int(SysParam::DeliveryApproval)] = 1;   // approval before dispatch, no stock test, no notes printed
    dm->SysParams[int(SysParam::DispatchCondition)] = 0;
    dm->SysParams[int(SysParam::PrintAfterDispatch)] = 0;

    auto song = std::make_unique<TFrmDeliverySong>();
    song->show();
    song->CBZhidan->setChecked(false);
    song->CBType->setCurrentIndex(1);   // 销售出库单
    song->BtnChaxun->trigger();
    // Besides the sale the demo leaves waiting on purpose, some of today's deliveries may
    // still wait for a truck: how many depends on the day the demo is made.
    ASSERT_GE(song->ADOQuery1->recordCount(), 1);
    // The row order and count depend on the demo data, so the number of the first row is
    // remembered and used to find this sale in the next two forms.
    const QString no = song->ADOQuery1->value(0, QStringLiteral("InOutNo")).toString();
    // Ticks only that row; tickAll would send out the other waiting deliveries too.
    song->setTicked(0, true);
    emit song->CarList->rowDoubleClicked(0);
    emit song->PorterList->rowDoubleClicked(0);
    song->BtnSave->trigger();
    EXPECT_EQ(messages->last(), deliverytext::DispatchOk);

    auto settle = std::make_unique<TFrmSongHesuan>();
    settle->show();
    settle->CBZhidan->setChecked(false);
    // Filtering by number leaves exactly one trip, whatever else the demo data has on the road.
    settle->InOutNo->setText(no);
    settle->BtnChaxun->trigger();
    ASSERT_EQ(settle->ADOQuery1->recordCount(), 1);
    settle->ResultDate->setDateTime(QDateTime::currentDateTime());
    settle->BtnSave->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("送回处理成功！"));

    auto confirm = std::make_unique<TFrmDeliveryQueRen>();
    confirm->show();
    confirm->CBZhidan->setChecked(false);
    confirm->InOutNo->setText(no);
    confirm->BtnChaxun->trigger();
    ASSERT_EQ(confirm->ADOQuery1->recordCount(), 1);
    confirm->tickAll(true);
    confirm->BtnQueren->trigger();
    EXPECT_EQ(messages->last(), deliverytext::ConfirmOk);
    // Checked directly in the database, since state() belongs to DeliveryTest and is not available
    // here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo = :no AND QueRenDate IS NOT NULL"),
                     {{QStringLiteral(":no"), no}}).toInt(), 1);
}

// Builds each delivery form and fails if one of its inputs has no caption. A new form of the
// delivery road should be added to this list.
TEST_F(FlowFormsTest, EveryInputHasItsCaption)
{
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.emplace_back(new TFrmCarDeliveryCheck);
    forms.emplace_back(new TFrmDeliverySong);
    forms.emplace_back(new TFrmDeliveryLahuo);
    forms.emplace_back(new TFrmSongHesuan);
    forms.emplace_back(new TFrmLahuoHesuan);
    forms.emplace_back(new TFrmDeliveryQueRen);
    forms.emplace_back(new TFrmDeliveryQuXiao);
    forms.emplace_back(new TFrmDeliveryUpdate);
    // On failure the output names the form and the inputs concerned, so the loop needs no trace of
    // its own.
    for (const auto& f : forms)
        EXPECT_TRUE(kit::unlabelledInputs(f.get()).isEmpty())
            << f->objectName().toStdString() << ": " << kit::unlabelledInputs(f.get()).join(QLatin1Char(',')).toStdString();
}

// A dispatch and a settlement are made by keyboard alone: Tab (and Shift+Tab) leaves each
// small list of the dispatch and the settlement's porter grid for the next control.
TEST_F(FlowFormsTest, TabLeavesTheDispatchListsAndThePorterGrid)
{
    // Puts a porter on the trip, so the settlement grid has a row. An empty grid could let Tab out
    // even if a filled one kept it.
    dispatch({sale(QStringLiteral("XS000001"))}, 1, porters({"P01"}));
    auto song = open<TFrmDeliverySong>();
    auto settle = open<TFrmSongHesuan>();
    settle->CBZhidan2->setChecked(true);
    settle->BtnChaxun->trigger();
    ASSERT_EQ(settle->ADOPensonList->recordCount(), 1);
    for (DataGrid* g : {song->CarList, song->CarChosen, song->PorterList, song->PorterChosen, settle->PorterGrid})
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(g->objectName().toStdString() + (forward ? " Tab" : " Shift+Tab"));
            // Qt gives the keyboard focus only to widgets of the active window. The lists belong
            // to two different forms, so the window has to be activated for each of them.
            QApplication::setActiveWindow(g->window());
            g->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), g);
            // Qt reports Shift+Tab as its own key, Key_Backtab, so sending Key_Tab with the shift
            // modifier would not be the same test.
            if (forward) QTest::keyClick(g, Qt::Key_Tab);
            else QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget* now = QApplication::focusWidget();
            // A child of the grid, such as a cell editor, counts as still inside. The focus must
            // have reached a widget outside the grid altogether.
            EXPECT_TRUE(now && now != g && !g->isAncestorOf(now)) << (now ? now->objectName().toStdString() : std::string("none"));
        }
}

// Enter, or keypad Enter, on a row of a list moves it to the other list, as a double click
// does; the row after it becomes current, so Enter again moves the next one.
TEST_F(FlowFormsTest, EnterOnAVehicleOrPorterRowMovesItAcross)
{
    // The cases share one form and build on each other: two vehicles are chosen, then the first
    // one goes back, so 鲁A10002 remains. The porters run the same way and leave P02. Reordering
    // the cases changes the final check.
    auto f = open<TFrmDeliverySong>();
    struct Case {
        DataGrid* list;
        Qt::KeyboardModifiers modifiers;
        DataSet* from;
        DataSet* to;
    } cases[] = {
        {f->CarList, Qt::NoModifier, f->ADOCarList, f->ADOCarChosen},
        {f->CarList, Qt::KeypadModifier, f->ADOCarList, f->ADOCarChosen},
        {f->CarChosen, Qt::NoModifier, f->ADOCarChosen, f->ADOCarList},
        {f->PorterList, Qt::NoModifier, f->ADOPorterList, f->ADOPorterChosen},
        {f->PorterList, Qt::KeypadModifier, f->ADOPorterList, f->ADOPorterChosen},
        {f->PorterChosen, Qt::NoModifier, f->ADOPorterChosen, f->ADOPorterList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString() + (c.modifiers ? " keypad Enter" : " Enter"));
        QApplication::setActiveWindow(f.get());
        c.list->setFocus(Qt::OtherFocusReason);
        c.from->first();
        const int from = c.from->recordCount(), to = c.to->recordCount();
        // The first field of the row is read before the key press, since the row has left its list
        // afterwards.
        const QVariant moved = c.from->value(0, 0);
        // The main key is Key_Return and the keypad key is Key_Enter with the keypad modifier; a
        // handler that knows only one of them fails half of the cases.
        QTest::keyClick(c.list, c.modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, c.modifiers);
        EXPECT_EQ(c.from->recordCount(), from - 1);
        ASSERT_EQ(c.to->recordCount(), to + 1);
        // The old count is the index of the new last row, so this also checks that a moved row is
        // appended at the end.
        EXPECT_EQ(c.to->value(to, 0), moved);
    }
    // the chosen vehicle and porter go on the trip
    sale(QStringLiteral("XS000002"));
    f->BtnChaxun->trigger();
    f->tickAll(true);
    f->BtnSave->trigger();
    EXPECT_EQ(messages->last(), deliverytext::DispatchOk);
    // The inner query has no condition on the trip. That works because this test creates a single
    // trip.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarCPH || '/' || (SELECT string_agg(TruckMan, ',') FROM CarDelivery_Detail) FROM CarDelivery"))
                  .toString(),
              QStringLiteral("鲁A10002/P02"));
}

// The save (its key, the focus still in a fee being typed) stores as 搬运费 what the porters'
// fees add up to, the fee being typed included, whatever the box showed a moment before.
TEST_F(FlowFormsTest, ATripSavedWithTheFocusInThePorterGridStoresThePortersTotal)
{
    // P01 and P02 are listed in this order, so rows 0 and 1 of the grid receive 30 and 45.5.
    const int trip = dispatch({sale(QStringLiteral("XS000001"))}, 1, porters({"P01", "P02"}))[0];
    auto f = open<TFrmSongHesuan>();
    f->CBZhidan2->setChecked(true);
    f->BtnChaxun->trigger();
    ASSERT_EQ(f->ADOPensonList->recordCount(), 2);
    f->ResultDate->setDateTime(QDateTime(QDate(2024, 3, 6), QTime(16, 30)));
    QApplication::setActiveWindow(f.get());
    const int fee = f->ADOPensonList->fieldIndex(QStringLiteral("TruckFee"));
    for (const auto& [row, typed] : {std::pair{0, "30"}, std::pair{1, "45.5"}}) {
        const QModelIndex cell = f->ADOPensonList->index(row, fee);
        f->PorterGrid->setFocus(Qt::OtherFocusReason);
        f->PorterGrid->setCurrentIndex(cell);
        // F2 opens the editor of the current cell, and the focus moves from the grid to that
        // editor. The keys must then be sent to the editor.
        QTest::keyClick(f->PorterGrid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && f->PorterGrid->isAncestorOf(editor));
        QTest::keyClicks(editor, QString::fromLatin1(typed));
        if (row == 0) QTest::keyClick(editor, Qt::Key_Return);   // the second stays open, the focus in it
    }
    // Guards the premise: if the second editor had already closed, its fee would be in the data
    // set and the test would prove nothing.
    ASSERT_TRUE(f->PorterGrid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(f->TruckageFee->isReadOnly());   // the porters' total, typed nowhere else
    // trigger() runs the action without moving the focus, unlike a click on another widget, so the
    // form itself must take over the fee still being typed.
    f->BtnSave->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("送回处理成功！"));
    // Reads the total and the single fees in one string. A lost second fee would show as a total
    // of 30 or as a missing 45.5000, in the order the porters were stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TruckageFee::text || '/' || (SELECT string_agg(TruckFee::text, ',' ORDER BY RecNum)"
                                    " FROM CarDelivery_Detail WHERE DelID = :d) FROM CarDelivery WHERE DelID = :d"),
                     {{QStringLiteral(":d"), trip}})
                  .toString(),
              QStringLiteral("75.5000/30.0000,45.5000"));
}
