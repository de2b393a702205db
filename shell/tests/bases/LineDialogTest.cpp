/*
 * Drives a goods line dialog against a list of lines held in memory and checks what reaches that
 * list. The tests start from three goods and an empty data set with seven fields; the dialog gets
 * the list before it is shown and writes to it when a save is accepted. The goods look-up hangs on
 * focus leaving the code box, so the tests move the focus and run the event loop before they read
 * the name or the price. Refused saves must leave both the list and the open dialog as they were.
 */
#include "BasesFixture.h"

#include "ui/DataGrid.h"

#include <QApplication>
#include <QTest>

namespace {
FieldDef def(const QString& name, FieldType type)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}
} // namespace

class LineDialogTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        loginAdmin();
        a01 = goods(QStringLiteral("A01"), QStringLiteral("红砖"), QStringLiteral("10"));
        goods(QStringLiteral("A02"), QStringLiteral("空心砖"), QStringLiteral("12.5"));
        // The trailing 1 stops these goods: the code exists, yet the look-up has to refuse it like
        // an unknown one.
        goods(QStringLiteral("C01"), QStringLiteral("停用砖"), QStringLiteral("1"), 1);
        // The order counts: appendRow() further down passes its values by position, in this same
        // sequence.
        lines.createFields({def(QStringLiteral("SelfCode"), FieldType::String), def(QStringLiteral("GoodsCode"), FieldType::Integer),
                            def(QStringLiteral("GoodsName"), FieldType::String), def(QStringLiteral("GoodsState"), FieldType::String),
                            def(QStringLiteral("Amount"), FieldType::Money), def(QStringLiteral("SalePrice"), FieldType::Money),
                            def(QStringLiteral("Notes"), FieldType::String)});
    }
    // With change false the dialog appends a line, with true it edits the current row of the list.
    // The window is made active because focus changes reach widgets only in an active window, and
    // enterCode() depends on them.
    void open(TestGoodsLineDialog& d, bool change)
    {
        d.setLines(&lines, change);
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
    }
    // Types a code and leaves the box, as the operator does.
    void enterCode(TestGoodsLineDialog& d, const QString& code)
    {
        d.EDSelfCode->setFocus();
        d.EDSelfCode->setText(code);
        d.EDAmount->setFocus();
        QApplication::processEvents();   // the look-up runs once the focus has settled
    }
    // Owned by the fixture, so it outlives the dialogs, which keep working on its address and are
    // locals of the test bodies.
    DataSet lines;
    int a01 = 0;
};

TEST_F(LineDialogTest, ANewLineIsLookedUpCheckedAndAppendedToTheCallersList)
{
    TestGoodsLineDialog d;
    open(d, false);
    EXPECT_EQ(d.caption(), QStringLiteral("其他入库明细添加"));
    EXPECT_TRUE(kit::unlabelledInputs(&d).isEmpty());
    enterCode(d, QStringLiteral("A01"));
    EXPECT_EQ(d.ShownName->text(), QStringLiteral("红砖"));
    EXPECT_EQ(*d.EDSalePrice->value(), Currency::fromInt(10));   // the goods' price is proposed

    // refusals leave the caller's list alone and the dialog open
    struct Case {
        const char* amount;
        const char* message;
    };
    // An empty text and "1-2" are not numbers, while "0" and "0.0000" are numbers equal to zero,
    // so the two pairs get different messages. The four decimals show that the value is tested,
    // not the text.
    for (const Case& c : {Case{"", "商品数量输入错误！"}, Case{"1-2", "商品数量输入错误！"}, Case{"0", "商品数量不能为零！"},
                          Case{"0.0000", "商品数量不能为零！"}}) {
        d.EDAmount->setText(QString::fromLatin1(c.amount));
        EXPECT_FALSE(d.saveLine(TLineDialogBase::SavedAndClose)) << c.amount;
        EXPECT_EQ(messages->last(), QString::fromUtf8(c.message)) << c.amount;
        EXPECT_EQ(lines.recordCount(), 0);
        EXPECT_FALSE(d.isClosed());
    }
    // a zero price is asked about; 否 refuses the line
    d.EDAmount->setText(QStringLiteral("-2.5"));   // returns carry negative quantities
    d.EDSalePrice->setText(QStringLiteral("0"));
    // The answer is set before the save, since the question is raised and answered inside that
    // call.
    messages->answer(MsgResult::No);
    EXPECT_FALSE(d.saveLine(TLineDialogBase::SavedAndClose));
    EXPECT_EQ(messages->last(), QStringLiteral("商品单价为零,是否继续?"));
    EXPECT_EQ(lines.recordCount(), 0);

    // Just the price is corrected. The code and the quantity -2.5 remain in their boxes after the
    // refusal, and the row checked below must carry both.
    d.EDSalePrice->setText(QStringLiteral("9.9"));
    d.EDNote->setText(QStringLiteral("破损"));
    d.BtnSave->click();
    EXPECT_TRUE(d.isClosed());
    EXPECT_EQ(d.modalResult(), int(TLineDialogBase::SavedAndClose));
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.asString(QStringLiteral("SelfCode")), QStringLiteral("A01"));
    EXPECT_EQ(lines.asInteger(QStringLiteral("GoodsCode")), a01);
    EXPECT_EQ(lines.asString(QStringLiteral("GoodsName")), QStringLiteral("红砖"));
    // No state was chosen in this test, so this is the one the dialog starts with.
    EXPECT_EQ(lines.asString(QStringLiteral("GoodsState")), QStringLiteral("成品"));
    EXPECT_EQ(lines.asCurrency(QStringLiteral("Amount")), *Currency::parse(QStringLiteral("-2.5")));
    EXPECT_EQ(lines.asCurrency(QStringLiteral("SalePrice")), *Currency::parse(QStringLiteral("9.9")));
    EXPECT_EQ(lines.asString(QStringLiteral("Notes")), QStringLiteral("破损"));
}

TEST_F(LineDialogTest, UnknownStoppedOrNoLongerLookedUpGoodsAreRefused)
{
    TestGoodsLineDialog d;
    open(d, false);
    // X99 does not exist and C01 exists but is stopped; both end in the same message.
    for (const QString& code : {QStringLiteral("X99"), QStringLiteral("C01")}) {
        enterCode(d, code);
        EXPECT_EQ(messages->last(), QStringLiteral("输入的商品编号错误!")) << code.toStdString();
        EXPECT_FALSE(d.EDSelfCode->isFound());
    }
    // a code typed after a successful look-up is looked up again before the line is written
    enterCode(d, QStringLiteral("A01"));
    // The code box is not left after this change, so the result of looking up A01 is out of date
    // and saveLine() has to notice that itself.
    d.EDSelfCode->setText(QStringLiteral("X98"));
    d.EDAmount->setText(QStringLiteral("1"));
    // The loop above ended with this same message; without clearing, the check on last() could
    // pass on the old entry.
    messages->clear();
    EXPECT_FALSE(d.saveLine(TLineDialogBase::SavedAndClose));
    EXPECT_EQ(messages->last(), QStringLiteral("输入的商品编号错误!"));
    EXPECT_EQ(lines.recordCount(), 0);
    // "关闭" writes nothing
    d.BtnCancel->click();
    EXPECT_TRUE(d.isClosed());
    EXPECT_EQ(d.modalResult(), int(TLineDialogBase::Closed));
    EXPECT_EQ(lines.recordCount(), 0);
}

TEST_F(LineDialogTest, AChangedLineKeepsItsPriceUnlessItsGoodsChange)
{
    // The line costs 8.5 while the goods themselves cost 10, so a price proposed anew on opening
    // would show up.
    lines.appendRow({QStringLiteral("A01"), a01, QStringLiteral("红砖"), QStringLiteral("半成品"), Currency::fromInt(3).toVariant(),
                     Currency::parse(QStringLiteral("8.5"))->toVariant(), QString()});
    lines.appendRow({QStringLiteral("A02"), 0, QStringLiteral("空心砖"), QStringLiteral("成品"), Currency::fromInt(1).toVariant(),
                     Currency::fromInt(1).toVariant(), QString()});
    // The dialog is told no row number; the current row decides which line it changes.
    lines.setCurrentRow(0);
    {
        TestGoodsLineDialog d;
        open(d, true);
        EXPECT_EQ(d.caption(), QStringLiteral("其他入库明细修改"));
        EXPECT_EQ(d.EDAmount->text(), QStringLiteral("3"));
        EXPECT_EQ(d.GoodsState->currentText(), QStringLiteral("半成品"));
        EXPECT_EQ(*d.EDSalePrice->value(), *Currency::parse(QStringLiteral("8.5")));   // its own price stands
        d.EDAmount->setText(QStringLiteral("4"));
        d.BtnSaveNew->click();
        EXPECT_EQ(d.modalResult(), int(TLineDialogBase::SavedAndNew));
    }
    // Still two rows: the change went into the existing line, even with the button that goes on to
    // a new one.
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.asCurrency(QStringLiteral("Amount")), Currency::fromInt(4));
    EXPECT_EQ(lines.asCurrency(QStringLiteral("SalePrice")), *Currency::parse(QStringLiteral("8.5")));

    // The first line is still current, now with quantity 4 and price 8.5, and is opened a second
    // time.
    TestGoodsLineDialog d;
    open(d, true);
    enterCode(d, QStringLiteral("A02"));                   // another goods: its price
    EXPECT_EQ(*d.EDSalePrice->value(), *Currency::parse(QStringLiteral("12.5")));
    d.BtnSave->click();
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.asString(QStringLiteral("GoodsName")), QStringLiteral("空心砖"));
    EXPECT_EQ(lines.asCurrency(QStringLiteral("SalePrice")), *Currency::parse(QStringLiteral("12.5")));
}

TEST_F(LineDialogTest, SuggestionsWhileTypingAndThePickButton)
{
    TestGoodsLineDialog d;
    open(d, false);
    d.EDSelfCode->setFocus();
    // "A0" fits A01 and A02 but not C01, hence the two suggestions.
    QTest::keyClicks(d.EDSelfCode, QStringLiteral("A0"));
    DataGrid* list = d.EDSelfCode->suggestionList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->dataSet()->recordCount(), 2);
    // Down hands the focus from the box to the list. Return in the list then puts the code of the
    // current row into the box, hides the list and gives the focus back.
    QTest::keyClick(d.EDSelfCode, Qt::Key_Down);
    EXPECT_TRUE(list->hasFocus());
    list->dataSet()->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(d.EDSelfCode->text(), QStringLiteral("A02"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(d.EDSelfCode->hasFocus());

    bool asked = false;
    // The test plays the part of the picker by handing over a code directly. The flag is checked
    // straight after trigger(), without running the event loop, so the signal has to arrive during
    // that call.
    QObject::connect(d.EDSelfCode, &CodeLookupEdit::pickRequested, &d, [&] {
        asked = true;
        d.EDSelfCode->takeCode(QStringLiteral("A01"));
    });
    d.EDSelfCode->pickAction()->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(d.EDSelfCode->text(), QStringLiteral("A01"));
    // Taking a code fills the box; the name is read once the box has been left, as after typing.
    d.EDAmount->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.ShownName->text(), QStringLiteral("红砖"));
}
