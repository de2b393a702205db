// "数据字典" and "企业基本信息": values added with their codes, renamed and removed with the
// codes kept, the refusals; the enterprise row saved whole and never overwritten by boxes
// that could not be filled.
#include "AdminFixture.h"

#include "admin/DictionarySteps.h"
#include "admin/FrmInsert.h"
#include "admin/Frm_BJSZ.h"
#include "admin/Frmsys.h"
#include "ui/TextBound.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Exercises the dictionary lists twice, first through the steps on a connection and then through
// the form with scripted input boxes, and after that the enterprise form. Results are checked
// against the tables, read back by codes() and textOf() or by plain SQL, so a form that shows the
// right text over a wrong row still fails. A modal box is answered by a handler that must be
// queued on the script before the click that opens it.
QStringList shownValues(const TFrm_BJSZ& f)
{
    QStringList out;
    for (int i = 0; i < f.ListBox1->count(); ++i) out << f.ListBox1->item(i)->text();
    return out;
}

// Answers the input box with a text (empty: cancel).
void answerInput(testsupport::ModalScript& script, const QString& text, QString* caption = nullptr, QString* shown = nullptr)
{
    // Captured by copy because the handler runs after this function has returned. The two pointers
    // are copied as pointers, so the variables behind them must outlive the box.
    script.then([=](QDialog* d) {
        auto* box = qobject_cast<TFrmInsert*>(d);
        EXPECT_NE(box, nullptr);
        if (!box) return int(QDialog::Rejected);
        if (caption) *caption = box->windowTitle();
        if (shown) *shown = box->Edit1->text();
        if (text.isEmpty()) {
            box->BtnCancel->click();
            // The code follows from what the box holds after the cancel, so a text left behind is
            // passed on as Accepted instead of being hidden by a fixed Rejected.
            return box->result().isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
        }
        box->Edit1->setText(text);
        box->BtnOk->click();
        return int(QDialog::Accepted);
    });
}

} // namespace

class DictionaryTest : public AdminTest {
protected:
    // Ascending order lets callers compare with a literal list and take last() as the highest
    // code.
    QList<int> codes(int itemId)
    {
        QList<int> out;
        SqlResult q = db().run(QStringLiteral("SELECT ValueOrder FROM SBItemValue WHERE ItemID = :i ORDER BY ValueOrder"),
                               {{QStringLiteral(":i"), itemId}});
        while (q.next()) out << q.value(0).toInt();
        return out;
    }
    // the steps' workstation: the program's connection, every right
    static Workstation mainWs() { return Workstation{&Connection::main()}; }
    QString textOf(int itemId, int order)
    {
        return scalar(QStringLiteral("SELECT SBValues FROM SBItemValue WHERE ItemID = :i AND ValueOrder = :o"),
                      {{QStringLiteral(":i"), itemId}, {QStringLiteral(":o"), order}})
            .toString();
    }
};

TEST_F(DictionaryTest, CodesFollowTheHighestEverHandedOut)
{
    sql(QStringLiteral("INSERT INTO SBItem (ItemID, ItemName) VALUES (90, '测试列表'), (91, '空列表')"));
    // The gap tells the possible rules apart: the first free code would be 3, the row count plus
    // one 4, the highest plus one 8.
    sql(QStringLiteral("INSERT INTO SBItemValue (ItemID, ValueOrder, SBValues) VALUES (90, 1, '甲'), (90, 2, 'Abc'), (90, 7, '丙')"));
    Result<int> order = dictionary::AddValue(mainWs(), 91, QStringLiteral("第一"));
    ASSERT_TRUE(order.ok());
    EXPECT_EQ(*order, 1);   // an empty list starts at 1
    // The blanks around the text must be gone in the stored row, which is read back below.
    order = dictionary::AddValue(mainWs(), 90, QStringLiteral(" 丁 "));
    ASSERT_TRUE(order.ok());
    EXPECT_EQ(*order, 8);   // 1, 2 and 7: 8
    EXPECT_EQ(textOf(90, 8), QStringLiteral("丁"));
    // The rows inserted above leave ValueFlags out, so this looks at what AddValue itself writes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueFlags FROM SBItemValue WHERE ItemID = 90 AND ValueOrder = 8")).toInt(), 3);

    // refusals change nothing
    struct Case {
        QString text;
        QString message;
    };
    // ABC meets the stored Abc, so letter case does not make a value new; the second text equals
    // an existing one once its trailing blank is cut; the third has 101 characters, one over the
    // limit.
    for (const Case& c : {Case{QStringLiteral("ABC"), QStringLiteral("数据重复，请重新输入!")},
                          Case{QStringLiteral("甲 "), QStringLiteral("数据重复，请重新输入!")},
                          Case{QString(101, QChar(u'长')), QStringLiteral("数据内容不能超过100个字符!")}}) {
        const StepResult r = dictionary::AddValue(mainWs(), 90, c.text).refusal();
        EXPECT_TRUE(r.refused());
        EXPECT_EQ(r.message(), c.message);
    }
    EXPECT_EQ(codes(90), (QList<int>{1, 2, 7, 8}));

    // renaming keeps the code; a rename onto another value's text is refused
    EXPECT_TRUE(dictionary::RenameValue(mainWs(), 90, 2, QStringLiteral("ABC")).ok());   // its own text in other letters
    EXPECT_EQ(textOf(90, 2), QStringLiteral("ABC"));
    // Code 7 already holds this text, so the check must compare with the other rows while leaving
    // out the row being renamed, whose own text was accepted above.
    EXPECT_EQ(dictionary::RenameValue(mainWs(), 90, 2, QStringLiteral("丙")).message(), QStringLiteral("数据重复，请重新输入!"));
    EXPECT_TRUE(dictionary::RenameValue(mainWs(), 90, 7, QStringLiteral("丙改")).ok());
    EXPECT_EQ(codes(90), (QList<int>{1, 2, 7, 8}));
    // a removed value's code is not handed out again
    EXPECT_TRUE(dictionary::RemoveValue(mainWs(), 90, 8).ok());
    EXPECT_TRUE(dictionary::RemoveValue(mainWs(), 90, 7).ok());
    // With 8 and 7 removed the highest row left is 2, and counting on from the rows would give 3.
    // The expected 9 follows the last code handed out, so old records holding 7 or 8 cannot take
    // on a new meaning.
    order = dictionary::AddValue(mainWs(), 90, QStringLiteral("戊"));
    ASSERT_TRUE(order.ok());
    EXPECT_EQ(*order, 9);
    // Code 7 was removed above, as if another workstation had been quicker. Both steps must report
    // the missing row instead of succeeding with nothing changed.
    EXPECT_EQ(dictionary::RemoveValue(mainWs(), 90, 7).message(), QStringLiteral("该数据已不存在，请刷新！"));
    EXPECT_EQ(dictionary::RenameValue(mainWs(), 90, 7, QStringLiteral("x")).message(), QStringLiteral("该数据已不存在，请刷新！"));
}

TEST_F(DictionaryTest, TwoWorkstationsAddingTakeTurns)
{
    sql(QStringLiteral("INSERT INTO SBItem (ItemID, ItemName) VALUES (90, '测试列表')"));
    auto other = otherWorkstation();
    // the other workstation holds the list while it adds
    other->execute(QStringLiteral("BEGIN"));
    // The row lock on the list lasts until this connection commits, and another transaction that
    // wants the same lock has to wait for it.
    other->scalar(QStringLiteral("SELECT ItemID FROM SBItem WHERE ItemID = 90 FOR UPDATE"));
    // Until the commit this row is invisible to the first connection, so a duplicate check that
    // did not wait for the lock would find nothing and let the same text in twice.
    other->execute(QStringLiteral("INSERT INTO SBItemValue (ItemID, ValueOrder, SBValues, ValueFlags) VALUES (90, 1, '同名', 3)"));
    // Both connections are driven from this one thread. Without a timeout AddValue would wait for
    // a COMMIT that cannot be reached while it waits.
    db().execute(QStringLiteral("SET lock_timeout = '300ms'"));
    // The error shows that the step was stopped at the lock; a normal return would mean it had
    // added or judged without waiting.
    EXPECT_THROW(dictionary::AddValue(mainWs(), 90, QStringLiteral("同名")), DbError);
    other->execute(QStringLiteral("COMMIT"));
    // Zero switches the timeout off again for the rest of the connection's use.
    db().execute(QStringLiteral("SET lock_timeout = 0"));
    // The other row is committed and visible now, so the same call ends in an ordinary refusal.
    EXPECT_EQ(dictionary::AddValue(mainWs(), 90, QStringLiteral("同名")).message(), QStringLiteral("数据重复，请重新输入!"));
    const Result<int> order = dictionary::AddValue(mainWs(), 90, QStringLiteral("别名"));
    ASSERT_TRUE(order.ok());
    // The other workstation's row took code 1, so the next one is 2.
    EXPECT_EQ(*order, 2);
}

TEST_F(DictionaryTest, FormAddsRenamesAndRemoves)
{
    loginAdmin();
    testsupport::ModalScript script;
    TFrm_BJSZ f;
    f.show();
    EXPECT_EQ(log.value(0), QStringLiteral("数据字典设置/进入数据字典设置"));
    // The expected count comes from the table, so the test does not depend on how many lists are
    // installed.
    ASSERT_EQ(f.TreeView1->topLevelItemCount(), int(scalar(QStringLiteral("SELECT count(*) FROM SBItem")).toInt()));
    EXPECT_EQ(f.TreeView1->topLevelItem(0)->text(0), QStringLiteral("部门属性"));
    // without a list nothing is asked
    click(&f, QStringLiteral("BtnAdd"));
    EXPECT_TRUE(script.seen().isEmpty());

    f.SelectList(2);
    EXPECT_EQ(f.currentList(), 2);
    const QStringList before = shownValues(f);
    EXPECT_EQ(before.value(0), QStringLiteral("经理"));
    // Taken before the form adds anything; the new value is expected one above it.
    const int highest = codes(2).last();

    QString caption;
    answerInput(script, QStringLiteral("质检员"), &caption);
    click(&f, QStringLiteral("BtnAdd"));
    // The box carries the name of the selected list as its title.
    EXPECT_EQ(caption, QStringLiteral("工作岗位"));
    EXPECT_EQ(shownValues(f), before + QStringList{QStringLiteral("质检员")});
    EXPECT_EQ(textOf(2, highest + 1), QStringLiteral("质检员"));

    // a duplicate in other letters, and a cancelled box
    sql(QStringLiteral("INSERT INTO SBItemValue (ItemID, ValueOrder, SBValues) VALUES (2, 50, 'Driver')"));
    // The row above went in by SQL, past the form. Moving the selection to another list and back
    // has list 2 read again.
    f.SelectList(3);
    f.SelectList(2);
    answerInput(script, QStringLiteral("DRIVER"));
    click(&f, QStringLiteral("BtnAdd"));
    EXPECT_EQ(messages->last(), QStringLiteral("数据重复，请重新输入!"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("提示"));
    EXPECT_EQ(messages->entries().last().icon, MsgIcon::Error);
    // Remembered so that the cancelled box can be shown to add no message.
    const int count = messages->entries().size();
    answerInput(script, QString());
    click(&f, QStringLiteral("BtnAdd"));
    EXPECT_EQ(messages->entries().size(), count);   // no message
    // Two more than at the start: the value added through the form and the Driver row added by
    // SQL. The refused duplicate and the cancelled box left no row.
    EXPECT_EQ(codes(2).size(), before.size() + 2);

    // rename the selected value: the box shows its text, the code stays
    f.ListBox1->setCurrentRow(0);
    QString shown;
    answerInput(script, QStringLiteral("总经理"), nullptr, &shown);
    click(&f, QStringLiteral("BtnEdit"));
    EXPECT_EQ(shown, QStringLiteral("经理"));
    EXPECT_EQ(f.ListBox1->item(0)->text(), QStringLiteral("总经理"));
    // The first item shown is the one with code 1, and the rename must change its text in place
    // under that code.
    EXPECT_EQ(textOf(2, 1), QStringLiteral("总经理"));

    // remove it after the question
    messages->answer(MsgResult::No);
    // Declining the question must leave the row as it was; the same click with Yes then removes
    // it.
    click(&f, QStringLiteral("BtnDelete"));
    EXPECT_EQ(textOf(2, 1), QStringLiteral("总经理"));
    messages->answer(MsgResult::Yes);
    click(&f, QStringLiteral("BtnDelete"));
    EXPECT_FALSE(codes(2).contains(1));
    EXPECT_FALSE(shownValues(f).contains(QStringLiteral("总经理")));
    f.close();
    EXPECT_EQ(log.last(), QStringLiteral("数据字典设置/退出数据字典设置"));
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(DictionaryTest, FormChangesNothingWithoutTheRight)
{
    loginOperator({});
    testsupport::ModalScript script;
    TFrm_BJSZ f;
    f.show();
    f.SelectList(2);
    const QList<int> before = codes(2);
    // A row is selected so that rename and delete are refused for the missing right and not for
    // want of a selection.
    f.ListBox1->setCurrentRow(0);
    for (const char* button : {"BtnAdd", "BtnEdit", "BtnDelete"}) {
        click(&f, QString::fromLatin1(button));
        EXPECT_EQ(messages->last(), QStringLiteral("你没有权限进行此操作！")) << button;
    }
    // The refusal has to come before the input box opens, so no dialog may have been seen.
    EXPECT_TRUE(script.seen().isEmpty());
    EXPECT_EQ(codes(2), before);
}

TEST_F(AdminTest, EnterpriseInformationIsSavedWhole)
{
    loginAdmin();
    // SoftName gets a value of its own because its box is hidden, and saving the whole row must
    // still write it back unchanged.
    sql(QStringLiteral("UPDATE sysinfo SET COMname = '红星砖厂', tel = '0571-1', SoftName = '砖厂版' WHERE userID = 9999"));
    TFrmsys f;
    f.show();
    EXPECT_EQ(f.EdtCOMname->text(), QStringLiteral("红星砖厂"));
    EXPECT_EQ(f.EdtTel->text(), QStringLiteral("0571-1"));
    EXPECT_FALSE(f.EdtSoftName->isVisibleTo(&f));
    EXPECT_EQ(kit::boundOf(f.EdtCOMname), 100);   // the column's length
    f.EdtCOMname->setText(QStringLiteral("  红星新型建材  "));
    f.EdtTel->clear();
    // The doubled quotes are plain characters in a C++ literal. If the text were pasted into the
    // SQL statement, each pair would shrink to one quote or break it; reading it back unchanged
    // shows neither happened.
    f.EdtAdder->setText(QStringLiteral("工业路1号 'O''Brien'"));
    click(&f, QStringLiteral("BtnOk"));
    EXPECT_EQ(messages->last(), QStringLiteral("设置成功!"));
    EXPECT_TRUE(f.isVisible());   // stays open
    SqlResult q = db().run(QStringLiteral("SELECT COMname, tel, adder, SoftName FROM sysinfo WHERE userID = 9999"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("红星新型建材"));
    EXPECT_FALSE(q.isNull(1));   // an empty box stores an empty text
    // toString() gives an empty text for NULL as well, so only the isNull check above tells the
    // two apart.
    EXPECT_EQ(q.value(1).toString(), QString());
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("工业路1号 'O''Brien'"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("砖厂版"));   // kept as read

    // an installation without the row gets it
    sql(QStringLiteral("DELETE FROM sysinfo"));
    // The form is still open with its boxes filled, so the same click must now insert a row where
    // an update alone would find none to change.
    click(&f, QStringLiteral("BtnOk"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COMname FROM sysinfo WHERE userID = 9999")).toString(), QStringLiteral("红星新型建材"));
}

TEST_F(AdminTest, EnterpriseBoxesThatCouldNotBeReadAreNotSaved)
{
    loginAdmin();
    // Renaming the table away makes the form's first read fail while the rest of the database
    // keeps working.
    sql(QStringLiteral("ALTER TABLE sysinfo RENAME TO sysinfo_away"));
    TFrmsys f;
    f.show();
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("数据库操作错误")));
    EXPECT_FALSE(f.BtnOk->isEnabled());
    // Called directly because click() does nothing on a disabled button; the method has to refuse
    // by itself too.
    EXPECT_FALSE(f.BtnOkClick());
    sql(QStringLiteral("ALTER TABLE sysinfo_away RENAME TO sysinfo"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COMname FROM sysinfo WHERE userID = 9999")).toString(), QStringLiteral("演示砖厂"));
    // a failed save says so
    EXPECT_TRUE(f.LoadInfo());
    // Adding the constraint also checks the rows already there, and the present name passes. Only
    // the save of x below breaks it.
    sql(QStringLiteral("ALTER TABLE sysinfo ADD CONSTRAINT no_x CHECK (COMname <> 'x')"));
    f.EdtCOMname->setText(QStringLiteral("x"));
    EXPECT_FALSE(f.BtnOkClick());
    EXPECT_EQ(messages->last(), QStringLiteral("设置失败!"));
}
