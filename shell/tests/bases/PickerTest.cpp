/*
 * Runs pickers as modal dialogs, with a scripted step in place of the operator, and checks the
 * result handed to the caller. The run() helper sets up the script, starts the picker through
 * TPickerBase::pick() and lets the step work on the picker it finds inside the dialog. What comes
 * back holds the chosen rows and tells a choice of nothing from no choice at all. The tests reach
 * a choice by button, by keyboard and by direct call.
 */
#include "BasesFixture.h"

#include "ui/DataGrid.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

class PickerTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        goods(QStringLiteral("A01"), QStringLiteral("红砖"));
        goods(QStringLiteral("A02"), QStringLiteral("空心砖"));
        goods(QStringLiteral("B01"), QStringLiteral("砌块"));
    }
    // Runs a picker through its launcher, the step acting on the shown picker.
    template <class P>
    PickResult run(P* picker, std::function<void(P*)> step)
    {
        // The script has to be in place before pick() is called, because the dialog opens and ends
        // within that call.
        testsupport::ModalScript script;
        script.then([&](QDialog* d) {
            d->show();
            QApplication::processEvents();
            // The picker is a child of the dialog, not the dialog itself, so it is searched for by
            // type.
            step(d->findChild<P*>());
            // Rejected is returned even after a successful choice; whether something was chosen
            // comes from the picker, not from this code.
            return int(QDialog::Rejected);
        });
        return TPickerBase::pick(picker);
    }
};

TEST_F(PickerTest, TheChosenRowGoesBackToTheCaller)
{
    const PickResult r = run<TestGoodsPicker>(new TestGoodsPicker, [](TestGoodsPicker* p) {
        EXPECT_TRUE(kit::unlabelledInputs(p).isEmpty());
        EXPECT_EQ(p->List->recordCount(), 3);     // read when shown
        // The character occurs in the names of A01 and A02 but not of B01, so three rows become
        // two and row 1 is A02.
        p->GoodsName->setText(QStringLiteral("砖"));
        EXPECT_EQ(p->List->recordCount(), 2);     // re-read as the text changes
        p->List->setCurrentRow(1);
        p->BtnChoose->click();
    });
    EXPECT_TRUE(r.chosen());
    ASSERT_EQ(r.count(), 1);
    // Written in capitals on purpose of the check: field names in a result are found whatever
    // their case.
    EXPECT_EQ(r.text(QStringLiteral("SELFCODE")), QStringLiteral("A02"));
    EXPECT_EQ(r.text(QStringLiteral("GoodsName")), QStringLiteral("空心砖"));
    EXPECT_GT(r.id(QStringLiteral("GoodsCode")), 0);

    // closed without a choice: nothing
    const PickResult none = run<TestGoodsPicker>(new TestGoodsPicker, [](TestGoodsPicker* p) { p->BtnClose->click(); });
    EXPECT_FALSE(none.chosen());
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(PickerTest, EnterDoubleClickMarkedRowsAndEmptyLists)
{
    // Enter in the search box goes to the grid; Enter in the grid chooses
    PickResult r = run<TestGoodsPicker>(new TestGoodsPicker, [](TestGoodsPicker* p) {
        QApplication::setActiveWindow(p->window());
        p->GoodsName->setFocus();
        QTest::keyClick(p->GoodsName, Qt::Key_Return);
        EXPECT_TRUE(p->Grid->hasFocus());
        // Nothing is filtered here, so row 2 is the third of the goods, B01.
        p->List->setCurrentRow(2);
        QTest::keyClick(p->Grid, Qt::Key_Return);
    });
    EXPECT_EQ(r.text(QStringLiteral("SelfCode")), QStringLiteral("B01"));

    auto* multi = new TestGoodsPicker;
    multi->setMultiPick(true);
    r = run<TestGoodsPicker>(multi, [](TestGoodsPicker* p) {
        p->Grid->selectRow(0);
        // Select without Clear adds row 2 to the row 0 selected before it. The result then holds
        // A01 at index 0 and B01 at index 1.
        p->Grid->selectionModel()->select(p->Grid->model()->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        p->choose();
    });
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.text(QStringLiteral("SelfCode"), 1), QStringLiteral("B01"));

    // an empty list: the picker stays, or closes with an empty choice when it says so
    r = run<TestGoodsPicker>(new TestGoodsPicker, [](TestGoodsPicker* p) {
        // No goods have this name, so the same empty list is tried under both settings: first
        // choose() refuses, then it closes the picker.
        p->GoodsName->setText(QStringLiteral("没有这种"));
        EXPECT_FALSE(p->choose());
        EXPECT_FALSE(p->isClosed());
        p->setEmptyChoice(TPickerBase::EmptyChoice::CloseEmpty);
        EXPECT_TRUE(p->choose());
    });
    // Chosen and empty at once: this differs from closing the picker, where chosen() is false.
    EXPECT_TRUE(r.chosen());
    EXPECT_TRUE(r.isEmpty());

    // a picker that lists only after a search: choosing first gives its message
    auto* late = new TestGoodsPicker;
    // With this message set, the list is not read on showing, so it is inactive until refresh().
    late->setNoListMessage(QStringLiteral("请选择一个商品!"));
    r = run<TestGoodsPicker>(late, [this](TestGoodsPicker* p) {
        EXPECT_FALSE(p->List->isActive());
        EXPECT_FALSE(p->choose());
        EXPECT_EQ(messages->last(), QStringLiteral("请选择一个商品!"));
        p->refresh();
        p->choose();
    });
    EXPECT_EQ(r.text(QStringLiteral("SelfCode")), QStringLiteral("A01"));
}

// Typing in the list searches, the arrows of the search box move in the list, Enter picks.
TEST_F(PickerTest, TypingAnArrowAndEnterPickWithoutTheMouse)
{
    // Names in Latin letters can be typed with simulated key presses.
    goods(QStringLiteral("C01"), QStringLiteral("KP1"));
    goods(QStringLiteral("C02"), QStringLiteral("KP2"));
    const PickResult r = run<TestGoodsPicker>(new TestGoodsPicker, [](TestGoodsPicker* p) {
        QApplication::setActiveWindow(p->window());
        QApplication::processEvents();
        // A failed ASSERT leaves just this lambda; run() still ends the dialog and returns a
        // result.
        ASSERT_TRUE(p->Grid->hasFocus());
        // Both letters are sent to the grid, yet they must arrive in the search box in order and
        // take the focus along.
        QTest::keyClicks(p->Grid, QStringLiteral("KP"));
        EXPECT_EQ(p->GoodsName->text(), QStringLiteral("KP"));
        EXPECT_TRUE(p->GoodsName->hasFocus());
        EXPECT_EQ(p->List->recordCount(), 2);
        // Down in the search box moves the list from row 0 to row 1. The first Return goes to the
        // grid and the second picks that row, C02.
        QTest::keyClick(p->GoodsName, Qt::Key_Down);
        EXPECT_EQ(p->List->currentRow(), 1);
        QTest::keyClick(p->GoodsName, Qt::Key_Return);
        QTest::keyClick(p->Grid, Qt::Key_Return);
    });
    EXPECT_EQ(r.text(QStringLiteral("SelfCode")), QStringLiteral("C02"));
}

TEST_F(PickerTest, APickerKeepsToTheOperatorsScope)
{
    const int d1 = department(QStringLiteral("01"), QStringLiteral("销售部"));
    department(QStringLiteral("02"), QStringLiteral("生产部"));
    // No rights and a scope of one department: of the two that exist, the list may show just the
    // first.
    loginOperator({}, {.departs = {d1}});
    const PickResult r = run<TestDepartmentPicker>(new TestDepartmentPicker, [](TestDepartmentPicker* p) {
        EXPECT_EQ(p->List->recordCount(), 1);
        p->choose();
    });
    EXPECT_EQ(r.id(QStringLiteral("DepartID")), d1);
}
