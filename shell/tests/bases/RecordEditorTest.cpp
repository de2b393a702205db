/*
 * Exercises record editors for departments and goods from opening to closing, comparing the boxes,
 * the messages and the stored rows. Mode, key, tree parent and browse list are set before an
 * editor is shown. A save checks the input, writes the record and then closes, stays or starts a
 * new record, depending on the AfterSave value. Results are read back with SQL, so they do not
 * rest on what the editor believes it wrote.
 */
#include "BasesFixture.h"

#include "Common.h"
#include "ui/Modal.h"
#include "ui/TextBound.h"

#include <QApplication>
#include <QDialog>
#include <QFile>

class RecordEditorTest : public BasesTest {
protected:
    // Shows the editor as its launcher would (offscreen, active, first show done).
    template <class F>
    void open(F& f)
    {
        f.show();
        // Without an active window QApplication::focusWidget() would not report the field that a
        // refused check focuses.
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }
    QString departName(int id)
    {
        return scalar(QStringLiteral("SELECT DepartName FROM Department WHERE DepartID = :i"), {{QStringLiteral(":i"), id}}).toString();
    }
};

TEST_F(RecordEditorTest, ANewDepartmentIsCheckedSavedUnderItsParentAndTheEditorCloses)
{
    loginAdmin();
    const int parent = department(QStringLiteral("01"), QStringLiteral("总部"));
    TestDepartmentEditor f;
    f.setMode(EditMode::New);
    f.setTreeParent(TreeTable::departments(), parent);
    open(f);
    EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty());
    EXPECT_EQ(kit::boundOf(f.BMid), 20);   // DepartCode varchar(20)
    // No browse list was given, so there is nothing to step through and the button is not shown.
    EXPECT_FALSE(f.btnLeft->isVisible());

    // a refused check: its message, its field focused, nothing written
    f.BMname->setText(QStringLiteral("质检部"));
    f.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("部门编码不能为空"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("提示"));
    EXPECT_EQ(QApplication::focusWidget(), f.BMid);
    // The one row is the parent made above.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Department")).toInt(), 1);
    EXPECT_FALSE(f.isClosed());

    // The blanks around the code are dropped on saving: the row below holds "05".
    f.BMid->setText(QStringLiteral(" 05 "));
    f.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("数据保存成功!"));
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(f.modalResult(), int(QDialog::Accepted));
    // After the save the editor carries the key the new row was given.
    const int id = f.recordKey().toInt();
    // A path lists the ids from the top down to the record itself. Parent 1 and new record 2 would
    // give ",1,2,".
    EXPECT_EQ(paths(id), QStringLiteral(",%1,%2,").arg(parent).arg(id));
    // Joining with || gives NULL as soon as one part is NULL, so this one comparison also proves
    // that all three columns are filled. The flag 0 comes from the box nobody touched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DepartCode || '/' || ParentID || '/' || DepartFlag FROM Department WHERE DepartID = :i"),
                     {{QStringLiteral(":i"), id}})
                  .toString(),
              QStringLiteral("05/%1/0").arg(parent));
    // The whole log is compared: opening and closing leave an entry each, the refused and the
    // successful save none.
    EXPECT_EQ(log, (QStringList{QStringLiteral("部门信息/进入部门信息"), QStringLiteral("部门信息/退出部门信息")}));
}

TEST_F(RecordEditorTest, AChangeWritesOnlyTheChangedColumns)
{
    loginAdmin();
    const int id = department(QStringLiteral("01"), QStringLiteral("总部"));
    // Stored past the editor, so that the column holds trailing blanks, which the box shows
    // trimmed. Writing the box back would lose them.
    sql(QStringLiteral("UPDATE Department SET PersonFZR = '张三  ', DepartFlag = 1 WHERE DepartID = :i"), {{QStringLiteral(":i"), id}});
    TestDepartmentEditor f;
    f.setMode(EditMode::Modify);
    f.setRecordKey(id);
    open(f);
    EXPECT_EQ(f.BMfzr->text(), QStringLiteral("张三"));
    EXPECT_EQ(f.BMsx->currentText(), QStringLiteral("生产部门"));
    EXPECT_EQ(f.caption(), QStringLiteral("部门信息"));
    f.BMname->setText(QStringLiteral("集团总部"));
    // Stay saves and leaves the editor open, so its state after the save can be checked below.
    ASSERT_TRUE(f.save(TRecordEditorBase::AfterSave::Stay));
    EXPECT_EQ(departName(id), QStringLiteral("集团总部"));
    // the person in charge was not touched: its stored blanks stay, Telephone stays NULL
    EXPECT_EQ(scalar(QStringLiteral("SELECT PersonFZR FROM Department WHERE DepartID = :i"), {{QStringLiteral(":i"), id}}).toString(),
              QStringLiteral("张三  "));
    // An empty box and a NULL column look the same on screen; writing the untouched box would turn
    // NULL into an empty text.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Telephone FROM Department WHERE DepartID = :i"), {{QStringLiteral(":i"), id}}).isNull());
    EXPECT_FALSE(f.isClosed());
    // Saving resets the modified state, which otherwise would lead to a question on closing.
    EXPECT_FALSE(f.Fields->isModified());
}

TEST_F(RecordEditorTest, WithoutTheRightOrInViewModeTheRecordIsReadOnly)
{
    const int id = department(QStringLiteral("01"), QStringLiteral("总部"));
    loginOperator({});   // no 104040
    {
        TestDepartmentEditor f;
        f.setMode(EditMode::Modify);
        f.setRecordKey(id);
        open(f);
        EXPECT_EQ(f.caption(), QStringLiteral("部门信息(无权限修改)"));
        EXPECT_TRUE(f.BMname->isReadOnly());
        // A Qt combo box has no read-only state, so it is disabled instead.
        EXPECT_FALSE(f.BMsx->isEnabled());
        EXPECT_FALSE(f.btnSave->isEnabled());
        // the handler checks the right again
        f.BMname->setText(QStringLiteral("改名"));
        EXPECT_FALSE(f.save(TRecordEditorBase::AfterSave::Close));
        EXPECT_EQ(messages->last(), QStringLiteral("没有修改基础资料权限！"));
        EXPECT_EQ(departName(id), QStringLiteral("总部"));
        // The box still holds the changed name, but an editor that may not save must close without
        // a question.
        f.close();   // read-only: nothing to ask about
        EXPECT_TRUE(f.isClosed());
    }
    // the log keeps the editor's own name, not the caption with its mark
    EXPECT_EQ(log.first(), QStringLiteral("部门信息/进入部门信息"));
    EXPECT_EQ(log.last(), QStringLiteral("部门信息/退出部门信息"));

    // a new record needs no right to change existing ones; View is read-only for anybody
    TestDepartmentEditor v;
    v.setMode(EditMode::View);
    v.setRecordKey(id);
    open(v);
    // The same operator still lacks the right, but View never offers a change, so the caption gets
    // no mark.
    EXPECT_EQ(v.caption(), QStringLiteral("部门信息"));
    EXPECT_TRUE(v.BMid->isReadOnly());
    EXPECT_FALSE(v.btnSave->isEnabled());
    EXPECT_EQ(v.BMname->text(), QStringLiteral("总部"));
}

TEST_F(RecordEditorTest, SteppingThroughTheCallersList)
{
    loginAdmin();
    const int a = department(QStringLiteral("01"), QStringLiteral("甲部"));
    department(QStringLiteral("02"), QStringLiteral("乙部"));
    department(QStringLiteral("03"), QStringLiteral("丙部"));
    DataSet list;
    // The order by code fixes the rows: 甲部 is row 0, 乙部 row 1 and 丙部 row 2.
    list.open(QStringLiteral("select DepartID, DepartName from Department order by DepartCode"));
    TestDepartmentEditor f;
    f.setMode(EditMode::Modify);
    f.setRecordKey(a);
    // The field name tells the editor which column of the list holds the key of the record to
    // load.
    f.setBrowseList(&list, QStringLiteral("DepartID"));
    open(f);
    EXPECT_TRUE(f.btnLeft->isVisible());
    EXPECT_FALSE(f.btnLeft->isEnabled());
    EXPECT_TRUE(f.btnNext->isEnabled());
    // The button is disabled here, but stepBy() can be called without it, so it guards the ends of
    // the list too.
    EXPECT_FALSE(f.stepBy(-1));
    EXPECT_EQ(messages->last(), QStringLiteral("已到第一条记录!"));
    f.btnNext->click();
    EXPECT_EQ(f.BMname->text(), QStringLiteral("乙部"));
    // Stepping moves the caller's list along with the editor.
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(f.btnLeft->isEnabled());
    ASSERT_TRUE(f.stepBy(1));
    EXPECT_EQ(f.BMname->text(), QStringLiteral("丙部"));
    EXPECT_FALSE(f.btnNext->isEnabled());
    EXPECT_FALSE(f.stepBy(1));
    EXPECT_EQ(messages->last(), QStringLiteral("已到最后一条记录!"));
    EXPECT_EQ(f.mode(), EditMode::Modify);   // stepping keeps the mode
    // the list moved by its own grid: the buttons follow
    list.setCurrentRow(0);
    // Row 2 was current and the button enabled. The move is made on the list alone, so the editor
    // has to learn of it from the list.
    EXPECT_FALSE(f.btnLeft->isEnabled());
}

TEST_F(RecordEditorTest, UnsavedChangesAreAskedAboutOnClosingAndStepping)
{
    loginAdmin();
    const int a = department(QStringLiteral("01"), QStringLiteral("甲部"));
    department(QStringLiteral("02"), QStringLiteral("乙部"));
    DataSet list;
    list.open(QStringLiteral("select DepartID from Department order by DepartCode"));
    TestDepartmentEditor f;
    f.setMode(EditMode::Modify);
    f.setRecordKey(a);
    f.setBrowseList(&list, QStringLiteral("DepartID"));
    open(f);

    f.BMname->setText(QStringLiteral("甲部改"));
    // Each answer is set before the action that asks, and serves the one question raised by it.
    messages->answer(MsgResult::Cancel);
    EXPECT_FALSE(f.stepBy(1));                      // 取消: stays on the record
    EXPECT_EQ(messages->last(), QStringLiteral("数据已修改，是否保存？"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("询问"));
    EXPECT_EQ(messages->entries().last().buttons, MsgButtons::YesNoCancel);
    // Cancel keeps both the record and the typed text, so the same change is still there to be
    // asked about on closing.
    EXPECT_EQ(f.BMname->text(), QStringLiteral("甲部改"));
    messages->answer(MsgResult::Cancel);
    f.close();
    EXPECT_FALSE(f.isClosed());
    // Two cancelled attempts have written nothing so far.
    EXPECT_EQ(departName(a), QStringLiteral("甲部"));
    messages->answer(MsgResult::Yes);              // 是: saved, then closed
    f.close();
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(departName(a), QStringLiteral("甲部改"));

    TestDepartmentEditor g;
    g.setMode(EditMode::Modify);
    g.setRecordKey(a);
    open(g);
    g.BMname->setText(QStringLiteral("不要了"));
    messages->answer(MsgResult::No);               // 否: closed, nothing written
    g.close();
    EXPECT_TRUE(g.isClosed());
    EXPECT_EQ(departName(a), QStringLiteral("甲部改"));

    TestDepartmentEditor h;                          // 取消 discards without asking
    h.setMode(EditMode::Modify);
    h.setRecordKey(a);
    open(h);
    h.BMname->setText(QStringLiteral("也不要"));
    // The number of messages is noted so that a question raised by the button would be seen,
    // whatever its text.
    const int asked = messages->entries().size();
    h.btnCancel->click();
    EXPECT_TRUE(h.isClosed());
    EXPECT_EQ(messages->entries().size(), asked);
}

TEST_F(RecordEditorTest, AFailedSaveReportsAndKeepsWhatWasTyped)
{
    loginAdmin();
    const int a = department(QStringLiteral("01"), QStringLiteral("甲部"));
    // Makes the database itself refuse the write. The text of the exception is looked for in the
    // error log further down.
    sql(QStringLiteral("CREATE FUNCTION refuse_depart() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'disk full'; END $$"));
    // The trigger fires on updates, so the editor can still read its record and fails just at the
    // save.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Department FOR EACH ROW EXECUTE FUNCTION refuse_depart()"));
    TestDepartmentEditor f;
    f.setMode(EditMode::Modify);
    f.setRecordKey(a);
    open(f);
    f.BMname->setText(QStringLiteral("甲部改"));
    EXPECT_FALSE(f.save(TRecordEditorBase::AfterSave::Close));
    // The operator gets a general message; the cause goes to the error log of the day.
    EXPECT_EQ(messages->last(), QStringLiteral("数据保存失败!"));
    EXPECT_FALSE(f.isClosed());
    EXPECT_EQ(f.BMname->text(), QStringLiteral("甲部改"));
    // The record must still count as modified, or the second save below would have nothing to
    // write.
    EXPECT_TRUE(f.Fields->isModified());
    QFile errors(ErrorLogPath(QDate::currentDate()));
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(errors.readAll()).contains(QStringLiteral("disk full")));
    // the cause gone, the same save goes through
    sql(QStringLiteral("DROP TRIGGER refuse ON Department"));
    // Nothing is typed again: the save uses what the failed one left in the boxes.
    EXPECT_TRUE(f.save(TRecordEditorBase::AfterSave::Close));
    EXPECT_EQ(departName(a), QStringLiteral("甲部改"));
}

TEST_F(RecordEditorTest, GoodsFieldsKeepExactMoneyDatesBitsAndNulls)
{
    loginAdmin();
    // Declared outside the block because the second editor opens the record made by the first.
    int id = 0;
    {
        TestGoodsEditor f;
        f.setMode(EditMode::New);
        open(f);
        EXPECT_EQ(f.caption(), QStringLiteral("商品基础信息添加"));
        f.SelfCode->setText(QStringLiteral("HZ-001"));
        f.GoodsName->setText(QStringLiteral("烧结红砖"));
        // Four decimals, two more than the box shows when the record is opened again.
        f.BuyPrice->setText(QStringLiteral("0.3456"));
        f.MaxNumber->setText(QStringLiteral("很多"));   // no number: named, never stored as none
        f.InsertDate->setDateTime(QDateTime(QDate(2024, 5, 17), QTime(8, 30)));
        f.Memos->setPlainText(QStringLiteral("第一行\n第二行"));
        f.Stopped->setChecked(true);
        // New saves and then goes on with an empty record, but a refused check must stop before
        // either step.
        EXPECT_FALSE(f.save(TRecordEditorBase::AfterSave::New));
        EXPECT_EQ(messages->last(), QStringLiteral("最大库存输入错误！"));
        EXPECT_EQ(f.focusWidget(), f.MaxNumber);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM GoodsInfoList WHERE SelfCode = 'HZ-001'")).toInt(), 0);
        // An empty box is a valid way to say there is no maximum and is stored as NULL, unlike a
        // text that cannot be read as a number.
        f.MaxNumber->clear();
        ASSERT_TRUE(f.save(TRecordEditorBase::AfterSave::New));
        EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
        // "保存|新增": an empty record follows, with the defaults
        EXPECT_EQ(f.mode(), EditMode::New);
        EXPECT_TRUE(f.SelfCode->text().isEmpty());
        // Back to the default type, the same 1 that the saved record is found to hold.
        EXPECT_EQ(f.SPType->currentIndex(), 1);
        EXPECT_FALSE(f.Stopped->isChecked());
        id = scalar(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE SelfCode = 'HZ-001'")).toInt();
    }
    EXPECT_EQ(log.first(), QStringLiteral("商品基础信息/进入商品基础信息"));
    // The conditions are joined by AND in the database, so money and time are compared exactly
    // there, without a conversion in Qt. The \\n reaches SQL as \n, which the E'' literal turns
    // into a line break.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BuyPrice = 0.3456 AND MaxNumber IS NULL AND GoodsFlag = 1 AND SPType = 1 "
                                    "AND InsertDate = '2024-05-17 08:30' AND Memos = E'第一行\\n第二行' FROM GoodsInfoList "
                                    "WHERE GoodsCode = :i"),
                     {{QStringLiteral(":i"), id}})
                  .toBool(),
              true);
    sql(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 6 WHERE GoodsCode = :i"), {{QStringLiteral(":i"), id}});   // 4: a bit no box shows
    TestGoodsEditor g;
    g.setMode(EditMode::Modify);
    g.setRecordKey(id);
    open(g);
    EXPECT_EQ(g.caption(), QStringLiteral("商品基础信息"));
    // shown with the decimals of money; unchanged, it is not written back rounded
    EXPECT_EQ(g.BuyPrice->text(), QStringLiteral("0.35"));
    EXPECT_TRUE(g.Negative->isChecked());
    EXPECT_FALSE(g.Stopped->isChecked());
    g.Stopped->setChecked(true);
    ASSERT_TRUE(g.save(TRecordEditorBase::AfterSave::Stay));
    // The stored 6 is 4 + 2, and ticking Stopped adds 1, giving 7. Building the flag from the two
    // boxes alone would give 3 and lose the 4.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GoodsFlag FROM GoodsInfoList WHERE GoodsCode = :i"), {{QStringLiteral(":i"), id}}).toInt(), 7);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT BuyPrice = 0.3456 FROM GoodsInfoList WHERE GoodsCode = :i"), {{QStringLiteral(":i"), id}}).toBool());
}

TEST_F(RecordEditorTest, TheLauncherSeesASaveAsAccepted)
{
    loginAdmin();
    const int a = department(QStringLiteral("01"), QStringLiteral("甲部"));
    testsupport::ModalScript script;
    // The step runs while ShowFormModal() is waiting, so it must be set up before that call.
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TestDepartmentEditor*>();
        f->BMname->setText(QStringLiteral("甲部改"));
        f->btnSave->click();
        return int(QDialog::Rejected);   // what the dialog itself says does not count
    });
    auto* f = new TestDepartmentEditor;
    f->setMode(EditMode::Modify);
    f->setRecordKey(a);
    // Accepted comes from the save made in the editor, although the step returned Rejected.
    EXPECT_EQ(ShowFormModal(f), int(QDialog::Accepted));
    EXPECT_EQ(departName(a), QStringLiteral("甲部改"));
}
