// The production floor's forms through their widgets: a material issue typed into the list
// and saved, a finished intake saved and its sheet printed, a conversion, and a completion.
#include "PlanFormsFixture.h"

#include "floor/IntakeSteps.h"
#include "orders/MadeOrderDocument.h"
#include "orders/MadeTexts.h"

#include "floor/FrmMadeChangeIn.h"
#include "floor/FrmMadeChengpinIn.h"
#include "floor/FrmMadeEndChengben.h"
#include "floor/FrmMadeLingLiao.h"
#include "floor/IntakeOrderPanel.h"
#include "floor/ProductionFloorForms.h"
#include "ui/DataGrid.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace production;

namespace {

// Fixture for tests that work the real forms: SetUp leaves a plan for 100 whose number is in
// planNo, and approvedOrder turns it into an approved order at 2.5.
class FloorFormsTest : public PlanFormsTest {
protected:
    void SetUp() override
    {
        PlanFormsTest::SetUp();
        if (HasFatalFailure()) return;
        // One person holds both roles because 0102 is picked as storekeeper in the intake tests
        // and as CBHSMan in the completion tests.
        seed::staff(db(), {.code = QStringLiteral("0102"), .name = u("库管小王"), .roles = staffrole::Storekeeper | staffrole::Finance, .onDuty = 1});
        RegisterProductionFloorForms();
        // The forms offer to print after a save, and the tests count those prints, so the report
        // files are put into the report folder first.
        const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
        for (const char* t : {"生产入库单.brt", "半成品转成品单.brt", "生产完工单.brt"})
            QFile::copy(source.filePath(QString::fromUtf8(t)), QDir(ReportFolder()).filePath(QString::fromUtf8(t)));
        planNo = order(programPlan("100", true), "InOutNo").toString();
    }
    // Goes through the document class instead of a form. The checks are EXPECT, so a failed step
    // is reported and the number is still returned.
    int approvedOrder()
    {
        MadeOrderDocument d(ProductionOrderKind::instance(), Workstation::program());
        d.startNew();
        d.applyPlan(d.findPlan(planNo).value(), true);
        d.header().MadePrice = money("2.5");
        EXPECT_TRUE(d.save().ok());
        EXPECT_TRUE(d.print().ok());
        EXPECT_TRUE(d.approve().ok());
        return d.header().ScRecNum;
    }
    static void pickStaff(QComboBox* c, const QString& code)
    {
        // Setting the index from code does not emit the combo's activated signal as a user's
        // choice does, so the chosen code is recorded separately.
        c->setCurrentIndex(idcombo::indexOfCode(c, code));
        idcombo::setChosenCode(c, code);
    }
    Currency madeCounter(int r, const char* column) { return Currency::fromVariant(value("MadeInfoMaster", "ScRecNum", r, column)); }
    QString planNo;
};

TEST_F(FloorFormsTest, AnIssueTypedIntoTheListIsSavedAndClosesTheForm)
{
    const int r = approvedOrder();
    // At 0 an issue is not limited by what was prepared, so 6 can be issued here with nothing
    // prepared.
    dm->SysParams[int(SysParam::MaterialUsageCountsIssued)] = 0;
    // At 1 the issue also writes a stock document, which the last check of this test counts.
    dm->SysParams[int(SysParam::MaterialDocuments)] = 1;
    TFrmMadeLingLiao f;
    EXPECT_EQ(f.caption(), u("生产领料"));
    EXPECT_EQ(f.BtnSave->text(), u("保存领料"));
    EXPECT_FALSE(f.BtnSave->isEnabled());
    f.Card->InOutNoCode->setText(value("MadeInfoMaster", "ScRecNum", r, "InOutNo").toString());
    open(f);
    ASSERT_TRUE(f.queryOrder());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_TRUE(f.BtnSave->isEnabled());
    // Nothing has been entered in BCAmount yet, so this click must bring the warning and leave the
    // form open for the real entry.
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), u("请输入本次领料数量后保存.."));
    const int row = f.ADOQuery1->findRow(QStringLiteral("SelfCode"), QStringLiteral("FL01"));
    // only the entry columns take input
    EXPECT_TRUE(f.ADOQuery1->flags(f.ADOQuery1->index(row, f.ADOQuery1->fieldIndex(QStringLiteral("BCAmount")))) & Qt::ItemIsEditable);
    EXPECT_FALSE(f.ADOQuery1->flags(f.ADOQuery1->index(row, f.ADOQuery1->fieldIndex(QStringLiteral("Amount")))) & Qt::ItemIsEditable);
    // Goes through the model's setData, the same way a grid editor hands over its text.
    f.ADOQuery1->setData(f.ADOQuery1->index(row, f.ADOQuery1->fieldIndex(QStringLiteral("BCAmount"))), QStringLiteral("6"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), u("生产领料成功!"));
    EXPECT_TRUE(f.isClosed());
    // Read from the database, since the closed form can no longer show what was stored.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT LYAmount FROM MadeInfo_Stuff WHERE ScRecNum = :r AND GoodsCode = :g"),
                                           {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), shale}})),
              money("6"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 19")), 1);
}

TEST_F(FloorFormsTest, AFinishedIntakeIsSavedPrintedAndTheFormStaysForTheNext)
{
    const int r = approvedOrder();
    TFrmMadeChengpinIn f;
    // Set before the form opens, which then shows this order without a query by number.
    f.setOrder(r);
    open(f);
    EXPECT_EQ(f.caption(), u("生产成品入库"));
    ASSERT_EQ(f.order(), r);
    EXPECT_EQ(f.MadePrice->text(), QStringLiteral("2.5"));
    // The storekeeper is still missing, so the intake is refused on that ground first.
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), u("请选择责任人！"));
    pickStaff(f.CMBSellMan2, QStringLiteral("0102"));
    f.Number->setText(QStringLiteral("40"));
    // The answer is queued before the click because the question comes up while the click is being
    // handled.
    messages->answer(MsgResult::Yes);   // print the sheet
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), u("生产入库成功，是否打印入库单？"));
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(madeCounter(r, "SuccNumber"), money("40"));
    // The form shows the new total without being opened again, ready for the next intake.
    EXPECT_EQ(f.SuccNumber->text(), QStringLiteral("40"));
    // beyond the ordered 100: asked, and No writes nothing
    f.Number->setText(QStringLiteral("70"));
    // 40 are in already and 70 more would make 110. After No the counter must still read 40.
    messages->answer(MsgResult::No);
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), u("已入库数量+本次入库数量已经超过生产数量是否继续入库?"));
    EXPECT_EQ(madeCounter(r, "SuccNumber"), money("40"));
}

TEST_F(FloorFormsTest, AConversionTurnsSemiFinishedGoodsIntoFinishedOnes)
{
    const int r = approvedOrder();
    // A conversion can only use up semi-finished goods the order has taken in, so 5 are brought in
    // first by calling the step directly.
    ASSERT_TRUE(takeIntake(Workstation::program(), {r, IntakeKind::SemiFinished, QStringLiteral("5"), QString(), QStringLiteral("0102"),
                                                    0, QDateTime::currentDateTime(), {}, {}, {}, readOrderCard(db(), r)->version})
                    .ok());
    TFrmMadeChangeIn f;
    f.setOrder(r);
    open(f);
    EXPECT_EQ(f.caption(), u("半成品转成品"));
    pickStaff(f.CMBSellMan2, QStringLiteral("0102"));
    // One more than the 5 taken in, to hit the limit; the entry of exactly 5 further down passes.
    f.Number->setText(QStringLiteral("6"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), u("已入半成品数量不足，请重新核对！"));
    f.Number->setText(QStringLiteral("5"));
    // Answers the print question that follows a successful save.
    messages->answer(MsgResult::No);
    f.BtnSave->click();
    // The conversion moves the quantity from one counter to the other: 5 semi-finished become 0,
    // and finished goods go from 0 to 5.
    EXPECT_EQ(madeCounter(r, "BanCengNumber"), Currency());
    EXPECT_EQ(madeCounter(r, "SuccNumber"), money("5"));
    EXPECT_EQ(f.BanCengNumber->text(), QStringLiteral("0"));
}

TEST_F(FloorFormsTest, ACompletionWithItsCostIsSavedAndTheFormCloses)
{
    const int r = approvedOrder();
    TFrmMadeEndChengben f;
    f.Card->InOutNoCode->setText(value("MadeInfoMaster", "ScRecNum", r, "InOutNo").toString());
    open(f);
    ASSERT_TRUE(f.queryOrder());
    f.CLCB->setText(QStringLiteral("1.5"));
    f.YSCB->setText(QStringLiteral("2"));
    // The form proposes the total from its parts, 1.5 + 2, as soon as they change.
    EXPECT_EQ(f.CBMoneys->text(), QStringLiteral("3.50"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), u("请选择完工人员！"));
    pickStaff(f.SuccEndMan, QStringLiteral("0101"));
    pickStaff(f.CBHSMan, QStringLiteral("0102"));
    // Overwrites the proposed 3.50. The stored total must be this 10, while the part CLCB keeps
    // its own 1.5.
    f.CBMoneys->setText(QStringLiteral("10"));
    messages->answer(MsgResult::Yes);
    // saved by the program's key, as in every editor
    f.CBMoneys->setFocus();
    QTest::keyClick(f.CBMoneys, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages->last(), u("生产完工处理成功，是否打印完工单？"));
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(madeCounter(r, "CBMoneys"), money("10"));
    EXPECT_EQ(madeCounter(r, "CLCB"), money("1.5"));
    // completed orders are no longer found
    TFrmMadeEndChengben again;
    again.Card->InOutNoCode->setText(value("MadeInfoMaster", "ScRecNum", r, "InOutNo").toString());
    EXPECT_FALSE(again.queryOrder());
    EXPECT_EQ(messages->last(), madetext::NotApprovedOrCompleted);
}

// A cost box that holds no amount, typed or pasted, or one beyond the bound is named and
// focused; the order stays open and the form usable, and once the box is put right the
// completion is saved.
TEST_F(FloorFormsTest, ACompletionNamesAndFocusesTheCostBoxItCannotKeep)
{
    const int r = approvedOrder();
    TFrmMadeEndChengben f;
    f.Card->InOutNoCode->setText(value("MadeInfoMaster", "ScRecNum", r, "InOutNo").toString());
    open(f);
    ASSERT_TRUE(f.queryOrder());
    // Both people are chosen up front, so the box under test is the only ground left for a
    // refusal.
    pickStaff(f.SuccEndMan, QStringLiteral("0101"));
    pickStaff(f.CBHSMan, QStringLiteral("0102"));
    // every key typed stays: the minus sign and the thirteenth digit are refused by the save,
    // never dropped so that a tenth of the figure is stored
    const struct {
        MoneyEdit* box;
        const char* text;
        const char* message;
    } cases[] = {
        {f.OTCB, "-12345678901234", "损耗成本不能为负数！"},
        {f.YSCB, "1000000000000", "运输成本超出范围（金额的绝对值须小于1,000,000,000,000）！"},
        {f.GSCB, "1e5", "人工成本输入错误！"},
        {f.CLCB, "1.2.3", "材料成本输入错误！"},
        {f.GSCB, "12345678901234567", "人工成本超出范围（金额的绝对值须小于1,000,000,000,000）！"},
        {f.YSCB, "-5", "运输成本不能为负数！"},
        {f.Number, "1,5", "损坏数量输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.box->setFocus();
        // Sends single key presses, unlike setText, so a box that swallowed a character would be
        // caught by the comparison below.
        QTest::keyClicks(c.box, QString::fromUtf8(c.text));
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(f.CBMoneys->text(), QStringLiteral("0.00"));   // the proposed total counts none of them
        f.BtnSave->click();
        EXPECT_EQ(messages->last(), u(c.message));
        // Asks the form which child holds its focus; hasFocus on the box would also depend on the
        // window being active.
        EXPECT_EQ(f.focusWidget(), c.box);
        EXPECT_FALSE(f.isClosed());
        // An empty end date is the sign that the order is still open.
        EXPECT_TRUE(value("MadeInfoMaster", "ScRecNum", r, "SuccEndDate").isNull());
        // Emptied again so that the next case has only its own box to complain about.
        c.box->clear();
    }
    f.CLCB->setText(QStringLiteral("2"));
    messages->answer(MsgResult::No);
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), u("生产完工处理成功，是否打印完工单？"));
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(madeCounter(r, "CLCB"), money("2"));
    // No total was typed, so the proposed one is stored; with the other boxes empty it equals the
    // material cost of 2.
    EXPECT_EQ(madeCounter(r, "CBMoneys"), money("2"));
}

} // namespace
