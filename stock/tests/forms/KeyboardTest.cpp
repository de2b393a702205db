// A stock document entered with the keyboard alone, through the document-form base and the
// line dialog base: the header's Enter leads into the lines, the line grid's keys add,
// change and delete lines, the line dialog goes from field to field and saves on the last
// Enter, and the tool bar's commands run on their keys, which their tool tips show.
#include "StockFormsFixture.h"

#include "FrmInStoreInfo.h"
#include "FrmStoreInDetail.h"
#include "StockDocument.h"
#include "ui/CodeLookupEdit.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// A key pressed where the focus is, as the keyboard delivers it (shortcuts first).
void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, Qt::Key(key), modifiers);
    QApplication::processEvents();
}

// Types a goods line into the open line dialog from its first field to its last Enter.
void enterLineByKeys(TFrmStoreInDetail* d, const char* code, const char* quantity)
{
    EXPECT_EQ(QApplication::focusWidget(), d->EDSelfCode);
    QTest::keyClicks(d->EDSelfCode, QString::fromLatin1(code));
    pressKey(Qt::Key_Return);   // the code is looked up on leaving the box
    EXPECT_FALSE(d->GoodsName->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), d->GoodsState);
    pressKey(Qt::Key_Return);   // one Enter leaves the combo, whose text is selected on arrival
    ASSERT_EQ(QApplication::focusWidget(), d->EDAmount);
    QTest::keyClicks(d->EDAmount, QString::fromLatin1(quantity));
    for (int field = 0; field < 3; ++field) pressKey(Qt::Key_Return);   // quantity, price, note: saved
}

} // namespace

class KeyboardTest : public StockFormsTest {
protected:
    void header(TFrmInStoreInfo& f)
    {
        choose(f.CMBStore, store);
        chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
        choose(f.CMBClientID, supplier);
    }
    int lineCount(TFrmInStoreInfo& f) { return f.doc().lines().recordCount(); }
    // The line dialog closed: the form's window is active again, its focus where it was.
    static void backIn(TFrmInStoreInfo& f)
    {
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f.RzDBGrid1);
    }
};

TEST_F(KeyboardTest, AnOtherStockInIsEnteredSavedPrintedAndApprovedByKeys)
{
    loginAdmin();
    TFrmInStoreInfo f;
    f.setHosting(BaseForm::Hosting::Tab);
    open(f);
    ASSERT_TRUE(f.isEditing());
    EXPECT_EQ(QApplication::focusWidget(), f.CMBStore);
    header(f);

    // the header's last Enter leads into the lines, and Enter there starts the first line
    f.UserAddress->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f.RzDBGrid1);
    testsupport::ModalScript script;
    onModal<TFrmStoreInDetail>(script, [](TFrmStoreInDetail* d) { enterLineByKeys(d, "B02", "40"); });
    pressKey(Qt::Key_Return);
    ASSERT_EQ(lineCount(f), 1);
    backIn(f);

    // Insert adds a line; Delete asks first and 否 keeps it
    onModal<TFrmStoreInDetail>(script, [](TFrmStoreInDetail* d) { enterLineByKeys(d, "B01", "5"); });
    pressKey(Qt::Key_Insert);
    ASSERT_EQ(lineCount(f), 2);
    backIn(f);
    messages->answer(MsgResult::No);
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(messages->last(), u("数据删除后不能恢复,是否确定删除?"));
    EXPECT_EQ(lineCount(f), 2);
    pressKey(Qt::Key_Delete);   // 是
    EXPECT_EQ(lineCount(f), 1);

    // F2 changes the line in its dialog (Esc leaves it as it was); in a column typed into
    // it edits the cell, and Esc then closes the cell's editor, not the document
    onModal<TFrmStoreInDetail>(script, [](TFrmStoreInDetail* d) {
        EXPECT_EQ(d->EDSelfCode->text(), QStringLiteral("B02"));
        pressKey(Qt::Key_Escape);
    });
    f.RzDBGrid1->setCurrentIndex(f.doc().lines().index(0, f.doc().lines().fieldIndex(QStringLiteral("SelfCode"))));
    pressKey(Qt::Key_F2);
    EXPECT_EQ(script.unexpected(), 0);
    backIn(f);
    f.RzDBGrid1->setCurrentIndex(f.doc().lines().index(0, f.doc().lines().fieldIndex(QStringLiteral("ChucangCode"))));
    pressKey(Qt::Key_F2);
    EXPECT_TRUE(f.RzDBGrid1->viewport()->isAncestorOf(QApplication::focusWidget()));   // the cell's editor
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(f.isEditing());
    EXPECT_EQ(lineCount(f), 1);

    // the tool bar by its keys
    pressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    ASSERT_FALSE(f.isEditing());
    const int recnum = f.doc().header().InOutRecnum;
    pressKey(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(prints, 1);
    pressKey(Qt::Key_F9);
    EXPECT_EQ(messages->last(), stocktext::ApproveOk);
    EXPECT_EQ(count(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}}), 6);
    EXPECT_EQ(stockOf(tile), QStringLiteral("40"));
    EXPECT_EQ(script.unexpected(), 0);
}

// Esc while editing is 取消, but not of what was typed without asking.
TEST_F(KeyboardTest, EscAsksBeforeItDropsWhatWasTyped)
{
    loginAdmin();
    TFrmInStoreInfo f;
    open(f);
    f.UserName->setFocus();
    pressKey(Qt::Key_Escape);   // nothing typed yet: 取消 at once
    EXPECT_FALSE(f.isEditing());
    EXPECT_TRUE(messages->texts().isEmpty());

    pressKey(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(f.isEditing());
    QTest::keyClicks(f.UserName, QStringLiteral("Li Si"));
    for (const auto& [answer, editing] : {std::pair{MsgResult::Cancel, true}, std::pair{MsgResult::No, false}}) {
        messages->answer(answer);
        pressKey(Qt::Key_Escape);
        EXPECT_EQ(messages->last(), u("数据已修改，是否保存？"));
        EXPECT_EQ(f.isEditing(), editing);
    }
    EXPECT_TRUE(f.UserName->text().isEmpty());
}

// Each command of the tool bar shows its key; the same keys on every document form.
TEST_F(KeyboardTest, TheToolBarsCommandsShowTheirKeys)
{
    loginAdmin();
    TFrmInStoreInfo f;
    open(f);
    const std::pair<const char*, const char*> shown[] = {
        {"BtnUP", "上一条 (Ctrl+PgUp)"}, {"BtnDown", "下一条 (Ctrl+PgDown)"}, {"BtnAdd", "新增 (Ctrl+N)"},
        {"BtnEdit", "修改 (Ctrl+E)"},     {"BtnDel", "删除 (Ctrl+Del)"},       {"BtnCancel", "取消 (Esc)"},
        {"BtnSave", "保存 (Ctrl+S)"},     {"BtnPrint", "打印 (Ctrl+P)"},       {"BtnCheck", "审核 (F9)"},
        {"RzToolButton4", "退出 (Ctrl+Q)"},
    };
    for (const auto& [name, tip] : shown) {
        auto* a = f.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->toolTip(), u(tip)) << name;
    }
}
