// The goods editor: its checks, every field written, the flags the stock engine reads, the
// read-only state without 104040, stepping through a caller's list, and a goods number
// taken by another workstation meanwhile.
#include "GoodsFixture.h"

#include "FrmGoodsEdit.h"
#include "TwoWorkstations.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/MoneyEdit.h"
#include "ui/TextBound.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Tests the goods editor from its input checks down to the stored row. The checks are called
// directly through GoodsSteps::checkGoods, and the form is driven as a new record, as an existing
// one and from a caller's list. Mode, folder and record key are set before the window is opened,
// then boxes are filled and saved, and column reads single values back from GoodsInfoList. The
// last test sets two connections against each other to show that the database's own uniqueness
// rule backs up the check.
class GoodsEditorTest : public GoodsTest {
protected:
    // The column name is put into the text because SQL cannot bind an identifier; the tests pass
    // fixed names only. The goods code is bound as a value.
    QVariant column(int goodsCode, const QString& col)
    {
        return scalar(QStringLiteral("SELECT %1 FROM GoodsInfoList WHERE GoodsCode = :g").arg(col), {{QStringLiteral(":g"), goodsCode}});
    }
};

TEST_F(GoodsEditorTest, TheChecksComeInTheirOrderAndTheNumberIsUniqueWithoutRegardToCase)
{
    loginAdmin();
    const int hz = goods(QStringLiteral("HZ001"), QStringLiteral("标准红砖"));
    goods(QStringLiteral("HZ002"), QStringLiteral("红砖二"));
    // self is the record being edited, with 0 for a new one; focus names the box the cursor should
    // go to; a null message means the input passes.
    struct Case {
        const char* code;
        const char* name;
        int self;
        const char* message;
        const char* focus;
    } cases[] = {
        {"  ", "砖", 0, "商品编号不能为空!", "SelfCode"},
        {"hz001", "砖", 0, "商品编号重复!", "SelfCode"},   // a new record with a number taken
        {"HZ001", "", 0, "商品编号重复!", "SelfCode"},     // the number before the name
        {"HZ003", " ", 0, "商品名称不能为空!", "GoodsName"},
        {"HZ001", "标准红砖", hz, nullptr, nullptr},       // its own number, unchanged
        {"Hz001", "标准红砖", hz, nullptr, nullptr},
        {"hz002", "标准红砖", hz, "商品编号重复!", "SelfCode"},   // another record's number
    };
    for (const Case& c : cases) {
        // The record's own row is left out of the comparison: 'Hz001' passes for hz, which already
        // owns that number, while the same number with self 0 is a duplicate.
        const StepResult r = GoodsSteps::checkGoods(QString::fromUtf8(c.code), QString::fromUtf8(c.name), c.self);
        EXPECT_EQ(r.message(), c.message ? QString::fromUtf8(c.message) : QString()) << c.code;
        EXPECT_EQ(r.focus(), c.focus ? QString::fromLatin1(c.focus) : QString()) << c.code;
    }
}

TEST_F(GoodsEditorTest, ANewGoodsIsSavedWithEveryFieldIntoItsFolderAndSaveNewStartsAnAuxiliaryMaterial)
{
    loginAdmin();
    const int mulu = folder(QStringLiteral("红砖"));
    TFrmGoodsEdit f;
    f.setMode(EditMode::New);
    f.setFolder(mulu);
    open(f);
    EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty());
    EXPECT_EQ(f.caption(), QStringLiteral("商品基础信息添加"));
    EXPECT_EQ(f.SPType->currentText(), QStringLiteral("商品"));
    EXPECT_EQ(kit::boundOf(f.Unit), 10);
    // The stepping buttons belong to a caller's list, and this editor was opened without one.
    EXPECT_FALSE(f.btnLeft->isVisible());

    // The blanks are typed on purpose; the query after saving finds the number only if they were
    // trimmed.
    f.SelfCode->setText(QStringLiteral(" HZ009 "));
    f.GoodsName->setText(QStringLiteral("页岩多孔砖"));
    f.Model->setText(QStringLiteral("240×115×90"));
    f.Unit->setText(QStringLiteral("块"));
    f.Tiji->setText(QStringLiteral("0.0015"));
    f.BuyPrice->setText(QStringLiteral("0.28"));
    f.SalePrice->setText(QStringLiteral("0.45"));
    f.MaxNumber->setText(QStringLiteral("900000"));
    f.Memos->setPlainText(QStringLiteral("第一行\n第二行"));
    f.CBStop->setChecked(true);
    f.CBNegative->setChecked(true);
    f.btnSaveNew->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));

    const int code = scalar(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE SelfCode = 'HZ009'")).toInt();
    // A query without a result gives 0 here, and the column checks below would then read no row at
    // all.
    ASSERT_GT(code, 0);
    EXPECT_EQ(column(code, QStringLiteral("MuluID")).toInt(), mulu);
    EXPECT_EQ(column(code, QStringLiteral("SPType")).toInt(), 1);
    // The two ticks are added up in one number: stopped counts 1 and negative stock 2, so both
    // give 3.
    EXPECT_EQ(column(code, QStringLiteral("GoodsFlag")).toInt(), 3);   // stopped and negative stock allowed
    // Compared as Currency rather than as floating point, so the four decimals of 0.0015 must come
    // back exactly.
    EXPECT_EQ(Currency::fromVariant(column(code, QStringLiteral("Tiji"))), *Currency::parse(QStringLiteral("0.0015")));
    EXPECT_EQ(Currency::fromVariant(column(code, QStringLiteral("SalePrice"))), *Currency::parse(QStringLiteral("0.45")));
    EXPECT_EQ(column(code, QStringLiteral("MaxNumber")).toInt(), 900000);
    // An empty box is stored as NULL, which keeps 'no limit' apart from a limit of 0.
    EXPECT_TRUE(column(code, QStringLiteral("MinNumber")).isNull());     // an empty limit
    EXPECT_TRUE(column(code, QStringLiteral("SalePrice2")).isNull());   // an empty price
    EXPECT_EQ(column(code, QStringLiteral("Memos")).toString(), QStringLiteral("第一行\n第二行"));
    EXPECT_FALSE(column(code, QStringLiteral("InsertDate")).isNull());

    // 保存|新增: an empty record of the same folder, as auxiliary material
    EXPECT_EQ(f.caption(), QStringLiteral("商品基础信息添加"));
    EXPECT_EQ(f.SPType->currentText(), QStringLiteral("辅料"));
    EXPECT_TRUE(f.SelfCode->text().isEmpty());
    // A tick left over from the first record would be written into the second; its GoodsFlag of 0
    // further down confirms that the form really started afresh.
    EXPECT_FALSE(f.CBStop->isChecked());
    f.SelfCode->setText(QStringLiteral("FL001"));
    f.GoodsName->setText(QStringLiteral("包装带"));
    f.btnSave->click();
    EXPECT_TRUE(f.isClosed());
    const int aux = scalar(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE SelfCode = 'FL001'")).toInt();
    EXPECT_EQ(column(aux, QStringLiteral("SPType")).toInt(), 0);
    // The folder was set once before opening and carries over to the record begun by btnSaveNew.
    EXPECT_EQ(column(aux, QStringLiteral("MuluID")).toInt(), mulu);
    EXPECT_EQ(column(aux, QStringLiteral("GoodsFlag")).toInt(), 0);

    // reopened, the record shows both flags ticked and keeps them when something else changes
    TFrmGoodsEdit again;
    again.setMode(EditMode::Modify);
    again.setRecordKey(code);
    open(again);
    EXPECT_EQ(again.caption(), QStringLiteral("商品基础信息"));
    EXPECT_TRUE(again.CBStop->isChecked());
    EXPECT_TRUE(again.CBNegative->isChecked());
    EXPECT_EQ(again.Tiji->value(), Currency::parse(QStringLiteral("0.0015")));
    again.CBStop->setChecked(false);
    ASSERT_TRUE(again.save(TRecordEditorBase::AfterSave::Stay));
    // Taking away the stopped tick leaves 3 - 1 = 2, so the flag for negative stock survives the
    // change of the other one.
    EXPECT_EQ(column(code, QStringLiteral("GoodsFlag")).toInt(), 2);
    EXPECT_EQ(log.first(), QStringLiteral("商品基础信息/进入商品基础信息"));
}

TEST_F(GoodsEditorTest, WithoutTheModifyRightAnExistingGoodsIsReadOnly)
{
    const int code = goods(QStringLiteral("HZ001"), QStringLiteral("标准红砖"));
    loginOperator({int(Right::GoodsCatalogue)});
    TFrmGoodsEdit f;
    f.setMode(EditMode::Modify);
    f.setRecordKey(code);
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("商品基础信息(无权限修改)"));
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_FALSE(f.btnSaveNew->isEnabled());
    EXPECT_TRUE(f.GoodsName->isReadOnly());
    EXPECT_FALSE(f.CBNegative->isEnabled());
    // Read-only in Qt stops typing but not setText, so the form now holds a changed name. That
    // lets the test show that save itself refuses, not just the disabled buttons.
    f.GoodsName->setText(QStringLiteral("改名"));
    EXPECT_FALSE(f.save(TRecordEditorBase::AfterSave::Close));
    EXPECT_EQ(messages->last(), QStringLiteral("没有修改基础资料权限！"));
    EXPECT_EQ(column(code, QStringLiteral("GoodsName")).toString(), QStringLiteral("标准红砖"));

    // a new goods needs no right to change existing ones
    TFrmGoodsEdit n;
    n.setMode(EditMode::New);
    open(n);
    EXPECT_TRUE(n.btnSave->isEnabled());
}

TEST_F(GoodsEditorTest, TheEditorStepsThroughTheCallersList)
{
    loginAdmin();
    const int mulu = folder(QStringLiteral("红砖"));
    for (const char* c : {"HZ001", "HZ002", "HZ003"}) goods(QString::fromLatin1(c), QStringLiteral("砖") + QString::fromLatin1(c), mulu);
    DataSet list;
    list.open(QStringLiteral("SELECT GoodsCode, SelfCode FROM GoodsInfoList ORDER BY SelfCode"));
    // The editor starts from the list's current row, so the first row must be made current before
    // its key is read.
    list.setCurrentRow(0);

    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmGoodsEdit*>();
        EXPECT_TRUE(f->btnLeft->isVisible());
        // On the first row there is nothing before it; the button is shown but disabled, and
        // becomes usable after one step forward.
        EXPECT_FALSE(f->btnLeft->isEnabled());
        EXPECT_EQ(f->SelfCode->text(), QStringLiteral("HZ001"));
        f->btnNext->click();
        EXPECT_EQ(f->SelfCode->text(), QStringLiteral("HZ002"));
        EXPECT_TRUE(f->btnLeft->isEnabled());
        f->GoodsName->setText(QStringLiteral("改过的砖"));
        messages->answer(MsgResult::Yes);   // "数据已修改，是否保存？" when stepping on
        // The step saves the changed HZ002 first and only then loads HZ003, as the stored name at
        // the end of the test confirms.
        f->btnNext->click();
        EXPECT_EQ(f->SelfCode->text(), QStringLiteral("HZ003"));
        EXPECT_FALSE(f->btnNext->isEnabled());
        // Clicking a disabled button does nothing in Qt, so the step is called directly to reach
        // the refusal at the end of the list.
        EXPECT_FALSE(f->stepBy(1));
        EXPECT_EQ(messages->last(), QStringLiteral("已到最后一条记录!"));
        f->btnClose->click();
        return 0;
    });
    EXPECT_TRUE(ShowGoodsEditor(mulu, list.asInteger(QStringLiteral("GoodsCode")), &list));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GoodsName FROM GoodsInfoList WHERE SelfCode = 'HZ002'")).toString(), QStringLiteral("改过的砖"));
    // Stepping moves the caller's own dataset along, 0 to 1 to 2, so the calling window ends up on
    // the record last shown.
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_TRUE(messages->contains(QStringLiteral("数据已修改，是否保存？")));
}

TEST_F(GoodsEditorTest, ANumberSavedByAnotherWorkstationMeanwhileIsRefusedAsADuplicate)
{
    loginAdmin();
    TFrmGoodsEdit f;
    f.setMode(EditMode::New);
    open(f);
    f.SelfCode->setText(QStringLiteral("hz100"));
    f.GoodsName->setText(QStringLiteral("新砖"));
    ASSERT_TRUE(f.save(TRecordEditorBase::AfterSave::Stay));

    // the other workstation types the same number in other letters: its check sees it
    auto other = otherWorkstation();
    // The last argument makes the check run on the other workstation's connection, where it sees
    // 'hz100' because that save is already committed.
    EXPECT_EQ(GoodsSteps::checkGoods(QStringLiteral("HZ100"), QStringLiteral("别的砖"), 0, *other).message(), QStringLiteral("商品编号重复!"));
    // and a post that slipped past the check is refused by the database
    EXPECT_THROW(other->execute(QStringLiteral("INSERT INTO GoodsInfoList (SelfCode, GoodsName) VALUES ('HZ100', '别的砖')")), DbError);

    // a true race: the other workstation's row is not committed yet when this editor checks,
    // so the check passes and the post waits on the index until the other one commits
    TFrmGoodsEdit g;
    g.setMode(EditMode::New);
    open(g);
    g.SelfCode->setText(QStringLiteral("Hz200"));
    g.GoodsName->setText(QStringLiteral("我的砖"));
    // Starts as true so that the expectation below fails if the second step never ran.
    bool saved = true;
    testsupport::TwoWorkstations race;
    race.run(race.heldOpen(*other, [&] {
                 // Once this row is committed, the waiting post of 'Hz200' collides with it,
                 // differing only in the case of the letters.
                 other->execute(QStringLiteral("INSERT INTO GoodsInfoList (SelfCode, GoodsName) VALUES ('HZ200', '别的砖')"));
                 return StepResult::done();
             }),
             [&] {
                 saved = g.save(TRecordEditorBase::AfterSave::Stay);
                 return StepResult::done();
             });
    EXPECT_FALSE(saved);
    // The database's refusal reaches the user in the same words as the ordinary check, so both
    // ways to a duplicate look alike.
    EXPECT_EQ(messages->last(), QStringLiteral("商品编号重复!"));
    // The one row is the other workstation's; lower() would also have counted this editor's
    // 'Hz200'.
    EXPECT_EQ(count(QStringLiteral("GoodsInfoList"), QStringLiteral("lower(SelfCode) = 'hz200'")), 1);
    // The refused record stays in the open window with its entries, so only the number has to be
    // typed again.
    EXPECT_FALSE(g.isClosed());
    EXPECT_EQ(g.GoodsName->text(), QStringLiteral("我的砖"));
    // corrected, the same editor saves
    g.SelfCode->setText(QStringLiteral("HZ201"));
    // Succeeding on the same form and connection shows that the failed post left nothing behind
    // that blocks the next one.
    EXPECT_TRUE(g.save(TRecordEditorBase::AfterSave::Stay));
}
