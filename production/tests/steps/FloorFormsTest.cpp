// The production floor's forms through their widgets: a step added and refused as a
// duplicate, a folder pasted; progress typed and saved; a worker dispatched with hours; a
// privileged edit that keeps a partner the combo cannot show; the stock query read.
#include "FloorFixture.h"
#include "PlanFormsFixture.h"

#include "floor/FrmMadeDispatchGs.h"
#include "floor/FrmMadeGXRate.h"
#include "floor/FrmMadeInoutChaXun.h"
#include "steps/FrmMadeTypeSet.h"
#include "steps/FrmMadeTypeSetEdit.h"
#include "orders/FrmMadeUpdataEdit.h"
#include "steps/ProcessStepSteps.h"
#include "floor/ProgressSteps.h"
#include "db/DataSet.h"
#include "ui/MoneyEdit.h"

#include <QLineEdit>
#include <QTest>

#include <QAction>

using namespace production;

namespace {

// Drives the floor's forms through their widgets and checks both what they show and what they
// leave in the database. SetUp stores the number of one plan, and programMade turns that plan into
// a saved, printed and approved production order whose record number the tests load into a form. A
// form is opened before it is loaded, because focus and key presses need a shown, active window.
// The outcome of a save is read from the last message and then from the rows themselves.
class FloorFormsTest : public PlanFormsTest {
protected:
    // Takes the plan of SetUp through save, print and approve in that order, on the program's own
    // workstation. The checks are EXPECT because a function that returns a value cannot use the
    // fatal ASSERT macros, so a failed step is reported but the record number is still returned.
    int programMade()
    {
        MadeOrderDocument d(ProductionOrderKind::instance(), Workstation::program());
        d.startNew();
        d.applyPlan(d.findPlan(planNo).value(), true);
        EXPECT_TRUE(d.save().ok());
        EXPECT_TRUE(d.print().ok());
        EXPECT_TRUE(d.approve().ok());
        return d.header().ScRecNum;
    }
    void SetUp() override
    {
        PlanFormsTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function. Without this test the plan
        // would be built on a half-prepared fixture.
        if (HasFatalFailure()) return;
        planNo = order(programPlan("100", true), "InOutNo").toString();
    }
    // InOutNo of the plan made in SetUp; programMade finds the plan by it.
    QString planNo;
};

// The editor lives in its own block, so it is gone before the list form opens. The one step it
// stored is what the list then copies.
TEST_F(FloorFormsTest, AStepIsAddedThenRefusedAsADuplicateAndAFolderIsPasted)
{
    {
        TFrmMadeTypeSetEdit e;
        // Step id 0 opens the editor on a step that is not stored yet.
        e.setEntry(folder, 0);
        open(e);
        e.MadeTypeCode->setText(QStringLiteral("01"));
        e.MadeTypeName->setText(u("成型"));
        e.SetPrice->setText(QStringLiteral("12.5"));
        ASSERT_TRUE(e.save(TRecordEditorBase::AfterSave::New));
        EXPECT_EQ(messages->last(), u("保存成功!"));
        EXPECT_TRUE(e.MadeTypeCode->text().isEmpty());   // a new step of the same folder follows
        // The leading blank is deliberate: codes are compared trimmed, so " 01" meets the stored
        // "01". The name differs, which leaves the code as the only reason to refuse.
        e.MadeTypeCode->setText(QStringLiteral(" 01"));
        e.MadeTypeName->setText(u("烧结"));
        EXPECT_FALSE(e.save(TRecordEditorBase::AfterSave::Stay));
        EXPECT_EQ(messages->last(), steptext::Duplicate);
    }
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SetPrice FROM MadeTypeSet WHERE MadeTypeCode = '01'"))), money("12.5"));
    const int target = scalar(QStringLiteral("INSERT INTO GoodsMulu (MuluName, Paths) VALUES ('瓦', '') RETURNING MuluID")).toInt();
    TFrmMadeTypeSet f;
    open(f);
    f.showFolder(folder);
    // Two saves were tried and one row is there, so the refused one left nothing behind.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_FALSE(f.MnPaste->isEnabled());
    f.CopyClick();
    f.showFolder(target);
    ASSERT_TRUE(f.MnPaste->isEnabled());
    // The first paste adds step 01 to the empty target. The second finds that code present and
    // adds nothing, so the count stays at 1.
    f.PasteClick();
    f.PasteClick();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
}

TEST_F(FloorFormsTest, ProgressIsTypedIntoTheListAndSaved)
{
    // Three steps with a share of 50 each, so the shares add up to 150 and the expected total
    // shows that they are not scaled to 100.
    for (const char* code : {"01", "02", "03"})
        sql(QStringLiteral("INSERT INTO MadeTypeSet (MuluID, MadeTypeCode, MadeTypeName, SetMixOf) VALUES (:f, :c, 'x', 50)"),
            {{QStringLiteral(":f"), folder}, {QStringLiteral(":c"), QString::fromLatin1(code)}});
    const int r = programMade();
    TFrmMadeGXRate f;
    open(f);
    ASSERT_TRUE(f.lookup(scalar(QStringLiteral("SELECT InOutNo FROM MadeInfoMaster WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}}).toString()));
    ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
    // SetIDMixOf is the progress the operator types. SetMixOf is the step's share, which this list
    // shows but does not let anyone edit.
    const int column = f.ADOQuery1->fieldIndex(QStringLiteral("SetIDMixOf"));
    EXPECT_TRUE(f.ADOQuery1->flags(f.ADOQuery1->index(0, column)) & Qt::ItemIsEditable);
    EXPECT_FALSE(f.ADOQuery1->flags(f.ADOQuery1->index(0, f.ADOQuery1->fieldIndex(QStringLiteral("SetMixOf")))) & Qt::ItemIsEditable);
    f.ADOQuery1->setData(f.ADOQuery1->index(0, column), 100);
    f.ADOQuery1->setData(f.ADOQuery1->index(1, column), 50);
    // 100 × 50% + 50 × 50% = 75; the third step has no progress and adds nothing.
    EXPECT_EQ(f.total(), 75);
    QStringList menu;
    for (const QAction* a : f.DBGrid1->actions()) menu << a->text();
    // Comparing whole lists also fixes the order of the entries and catches an extra one.
    EXPECT_EQ(menu, (QStringList{u("导出明细"), u("快速定位"), u("列设置"), u("恢复列")}));
    ASSERT_TRUE(f.SaveClick());
    EXPECT_EQ(messages->last(), progresstext::Saved);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r AND LogNote = :t"),
                     {{QStringLiteral(":r"), r}, {QStringLiteral(":t"), u("工序进度：完成75%")}}).toInt(), 1);
    // only the steps typed into are written: the third, left as shown, is not stamped
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(s.MadeTypeCode || CASE WHEN d.UpdateMan IS NULL THEN ' -' ELSE ' stamped' END, ',' ORDER BY s.MadeTypeCode)"
                                    " FROM MadeType_Detail d JOIN MadeTypeSet s ON s.SetID = d.SetID WHERE d.ScRecNum = :r"),
                     {{QStringLiteral(":r"), r}})
                  .toString(),
              QStringLiteral("01 stamped,02 stamped,03 -"));
}

TEST_F(FloorFormsTest, AWorkerIsDispatchedWithHoursAndComesBack)
{
    const int r = programMade();
    TFrmMadeDispatchGs f;
    open(f);
    ASSERT_TRUE(f.loadOrder(r));
    // The number of workers depends on the staff the fixtures add, so later checks compare with
    // this count instead of a fixed figure.
    const int workers = f.ADOQuery1->recordCount();
    ASSERT_GT(workers, 0);
    f.dispatchRow(0);
    EXPECT_EQ(f.ADOQuery2->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->recordCount(), workers - 1);
    // Hours are typed as text into the dispatched list and reach the table as the amount 7.5.
    f.ADOQuery2->setValue(0, QStringLiteral("BCGs"), QStringLiteral("7.5"));
    ASSERT_TRUE(f.SaveClick());
    EXPECT_EQ(messages->last(), u("生产派工及工时成功!"));
    // A successful save empties the dispatched list and puts the worker back among those who can
    // be chosen.
    EXPECT_EQ(f.ADOQuery2->recordCount(), 0);
    EXPECT_EQ(f.ADOQuery1->recordCount(), workers);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT WorkMoneys FROM MadeManListGs WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}})),
              money("7.5"));
}

TEST_F(FloorFormsTest, ThePrivilegedEditKeepsAPartnerTheComboCannotShow)
{
    const int r = programMade();
    const int insurer = seed::partner(db(), {.code = QStringLiteral("BX01"), .name = u("平安保险"), .kind = 2});
    // The partner is set directly in the table, and before loadOrder, so that the form reads a
    // ClientID its combo has no entry for.
    sql(QStringLiteral("UPDATE MadeInfoMaster SET ClientID = :c WHERE ScRecNum = :r"), {{QStringLiteral(":c"), insurer}, {QStringLiteral(":r"), r}});
    TFrmMadeUpdataEdit f;
    open(f);
    ASSERT_TRUE(f.loadOrder(r));
    // No entry is selected although the order has a partner. The save must take this as
    // "unchanged", not as "none", or the partner would be lost.
    EXPECT_EQ(f.CMBClientID->currentIndex(), -1);
    f.MadeNumber->setText(QStringLiteral("40"));
    f.MadePrice->setText(QStringLiteral("2.5"));
    // saved by the program's key, as in every editor
    f.Notes->setFocus();
    QTest::keyClick(f.Notes, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages->last(), u("生产特权修改成功！"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM MadeInfoMaster WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}}).toInt(), insurer);
    // 40 × 2.5 = 100: the amount is worked out again from the two typed figures.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT DJMoneys FROM MadeInfoMaster WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}})),
              money("100"));
}

// The edit's figures are the program's number boxes; what lands in them (a paste, another
// input method) is read strictly at the save, refused by the box's name with the focus on it,
// and nothing is stored.
TEST_F(FloorFormsTest, ThePrivilegedEditRefusesAFigureByItsBoxAndStoresNothing)
{
    const int r = programMade();
    TFrmMadeUpdataEdit f;
    open(f);
    ASSERT_TRUE(f.loadOrder(r));
    // One text holds the three figures, so a single comparison covers them. concat_ws skips NULL,
    // so a figure replaced by NULL shortens the text and is noticed too.
    const QString stored = scalar(QStringLiteral("SELECT concat_ws('/', MadeNumber, MadePrice, DJMoneys) FROM MadeInfoMaster"
                                                 " WHERE ScRecNum = :r"),
                                  {{QStringLiteral(":r"), r}})
                               .toString();
    // The boxes are pointers into the form, so the table can only be built once the form exists.
    // The second case holds full-width digits, which are refused like any other text that is no
    // figure.
    const struct {
        MoneyEdit* box;
        const char* text;
        const char* refusal;
    } cases[] = {
        {f.MadeNumber, "1e5", "生产数量输入错误！"},
        {f.MadeNumber, "１２", "生产数量输入错误！"},
        {f.MadeNumber, "-5", "生产数量不能为负数！"},
        {f.MadeNumber, "0", "生产数量必须大于0！"},
        {f.MadePrice, "-250", "生产单价不能为负数！"},
        {f.MadePrice, "2.5.1", "生产单价输入错误！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both boxes get valid figures again before each case, so only the box under test can
        // cause the refusal. If a save did go through, 40 and 2.5 would show up in the stored
        // text.
        f.MadeNumber->setText(QStringLiteral("40"));
        f.MadePrice->setText(QStringLiteral("2.5"));
        c.box->setText(u(c.text));
        EXPECT_FALSE(f.SaveClick());
        EXPECT_EQ(messages->last(), u(c.refusal));
        EXPECT_EQ(QApplication::focusWidget(), c.box);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('/', MadeNumber, MadePrice, DJMoneys) FROM MadeInfoMaster WHERE ScRecNum = :r"),
                     {{QStringLiteral(":r"), r}})
                  .toString(),
              stored);
}

TEST_F(FloorFormsTest, TheStockQueryReadsTheProductionDocumentsWithTheirTotals)
{
    const int r = programMade();
    const QString no = scalar(QStringLiteral("SELECT InOutNo FROM MadeInfoMaster WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}}).toString();
    const int doc = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, YewuCode) VALUES ('SC1', 20, 2, :s, :y)"
                                          " RETURNING InOutRecnum"),
                           {{QStringLiteral(":s"), Store}, {QStringLiteral(":y"), no}})
                        .toInt();
    // The document's header was inserted without an amount, so the total the form shows has to
    // come from this line: 4 × 2.5 = 10.00.
    sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice) VALUES (:d, :g, '成品', 4, 2.5)"),
        {{QStringLiteral(":d"), doc}, {QStringLiteral(":g"), product}});
    TFrmMadeInoutChaXun f;
    open(f);
    f.YewuCode->setText(no);
    ASSERT_TRUE(f.query());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_TRUE(f.SPMoneys->text().contains(QStringLiteral("10.00")));
    EXPECT_TRUE(f.BtnTequan->isEnabled());
}

} // namespace
