// The other asset forms through their widgets: workload entry, depreciation, the disposal
// with its list and restore, the asset change, the due lists behind the home page's
// reminders, the asset query and the asset analysis.
#include "AssetFixture.h"

#include "AssetInfoPanel.h"
#include "DockUtils.h"
#include "FrmFixedBaoYang.h"
#include "FrmFixedChange.h"
#include "FrmFixedClear.h"
#include "FrmFixedClearEdit.h"
#include "FrmFixedDepValue.h"
#include "FrmFixedListSearch.h"
#include "FrmFixedSum.h"
#include "FrmFixedWorkValue.h"
#include "FrmFixedXunCheck.h"
#include "db/DataSet.h"
#include "nav/CommandTable.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the asset forms through their own widgets and checks the outcome in the grid's dataset,
// the message list, the log and the tables. A test logs in, creates its assets, and then opens a
// form or queues a script for a modal dialog; the script has to be queued before the call that
// shows the dialog, because that call returns only once the dialog is done. Message checks read
// the last message or search them all, so their place after the action matters.
QString T(const char* s) { return QString::fromUtf8(s); }

class AssetListFormsTest : public AssetTest {
protected:
    // One string per row in the dataset's own order, so comparisons also pin the sorting. A null
    // field reads as an empty string, which is how a total row without a code shows up in the
    // analysis test.
    QStringList rowsOf(const DataSet* ds, const char* column = "FixCode")
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r) out << ds->value(r, QString::fromLatin1(column)).toString();
        return out;
    }
    // The month goes last: the callers look at the rows right after this returns and call no query
    // of their own. Months are matched as plain numbers, "2" and not "02".
    static void pickPeriod(QComboBox* year, QComboBox* month, int y, int m)
    {
        year->setCurrentText(QString::number(y));
        month->setCurrentText(QString::number(m));
    }
};

} // namespace

TEST_F(AssetListFormsTest, WorkloadEntryOpensTheMonthAndSavesTheTypedWorkload)
{
    loginAdmin();
    const int a = asset({.code = QStringLiteral("W1"), .depart = 1, .method = T("工作量法"), .sum = QStringLiteral("1000"),
                         .work = QStringLiteral("100")});
    TFrmFixedWorkValue f;
    open(f);
    EXPECT_TRUE(log.contains(T("工作量录入/进入工作量录入")));
    EXPECT_EQ(f.Lyear->count(), 11);
    const int y = QDate::currentDate().year();
    pickPeriod(f.Lyear, f.LMonth, y, 2);   // picking the month reads it again
    EXPECT_EQ(rowsOf(f.ADOQuery1), QStringList{QStringLiteral("W1")});
    // Opening the month has already put the asset's row in the table, before any save.
    EXPECT_EQ(count(QStringLiteral("Fixed_WorkValue"), QStringLiteral("LMonth = 2")), 1);
    // Written through the model by field name, as an edit in the cell would be, so the column
    // order of the grid does not matter.
    ASSERT_TRUE(f.ADOQuery1->setData(f.ADOQuery1->index(0, f.ADOQuery1->fieldIndex(QStringLiteral("WorkValues"))), QStringLiteral("35")));
    ASSERT_TRUE(f.save());
    EXPECT_EQ(messages->last(), T("保存成功!"));
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT WorkValues FROM Fixed_WorkValue WHERE FixID = :i AND LYear = :y AND LMonth = 2"),
                                           {{QStringLiteral(":i"), a}, {QStringLiteral(":y"), y}}))
                  .toString(2),
              QStringLiteral("35.00"));
    // Delete on the cell empties it, and saving clears the month's value
    f.DBGrid1->setFocus();
    // The key acts on the current cell, so the workload column has to be current before Delete is
    // sent.
    f.DBGrid1->setCurrentIndex(f.ADOQuery1->index(0, f.ADOQuery1->fieldIndex(QStringLiteral("WorkValues"))));
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
    ASSERT_TRUE(f.save());
    // The row itself stays: clearing a month empties both the value and the operator who entered
    // it, and the count is still 1.
    EXPECT_EQ(count(QStringLiteral("Fixed_WorkValue"), QStringLiteral("LMonth = 2 AND WorkValues IS NULL AND InputMan IS NULL")), 1);
}

TEST_F(AssetListFormsTest, DepreciationBooksAndTakesBackTheListedMonth)
{
    loginAdmin();
    // 6000 over 60 months with none used yet gives the 100.00 a month expected below.
    const int a = asset({.code = QStringLiteral("D1"), .depart = 1, .method = T("年限平均法"), .sum = QStringLiteral("6000"),
                         .months = 60, .usedMonths = 0});
    TFrmFixedDepValue f;
    open(f);
    EXPECT_FALSE(f.ADOQuery1->isActive());   // read at 查询
    // December of last year is over on whatever day the test runs. Picking the period is also what
    // reads the list here.
    pickPeriod(f.Lyear, f.LMonth, QDate::currentDate().year() - 1, 12);
    ASSERT_TRUE(f.ADOQuery1->isActive());
    EXPECT_EQ(Currency::fromVariant(f.ADOQuery1->value(0, QStringLiteral("MonthMoneys"))).toString(2), QStringLiteral("100.00"));
    EXPECT_EQ(f.StatusCount->text(), T("合计:1"));
    ASSERT_TRUE(f.depreciate());
    EXPECT_EQ(messages->last(), T("折旧成功!"));
    // The list is read again after booking: the booked amount for the month now stands beside the
    // computed one, and the asset's used months go from 0 to 1.
    EXPECT_EQ(Currency::fromVariant(f.ADOQuery1->value(0, QStringLiteral("YZMonthMoneys"))).toString(2), QStringLiteral("100.00"));
    EXPECT_EQ(field(a, QStringLiteral("YiMonth")).toInt(), 1);
    // Taking back works on the month still listed. It has to leave the asset as it began: no used
    // month and the full 6000 remaining.
    ASSERT_TRUE(f.undo());
    EXPECT_EQ(messages->last(), T("反折旧成功!"));
    EXPECT_EQ(field(a, QStringLiteral("YiMonth")).toInt(), 0);
    EXPECT_EQ(money(a, QStringLiteral("SyuMoneys")), QStringLiteral("6000.0000"));
}

TEST_F(AssetListFormsTest, ADisposalIsRecordedListedAndRestored)
{
    loginAdmin();
    // Starts at flag 2, the state a saved asset change leaves, and not at 0. The disposal makes it
    // 3 and the restore has to bring back 2, so the asset does not lose the mark of its change.
    const int a = asset({.code = QStringLiteral("R1"), .name = T("旧车床"), .depart = 1, .flag = 2});
    // The staff row carries the login's code, admin; its name is what the dialog offers as the
    // handling person.
    sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, DepartID, UserClass, I_signed) VALUES ('admin', '管理员', 1, 16, 1)"));
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmFixedClearEdit*>();
        f->CarCPH->setText(QStringLiteral("nope"));
        EXPECT_FALSE(f->findAsset());
        // The code is found whatever its case: r1 finds R1. The failed lookup before it only gives
        // a message and leaves the box usable.
        f->CarCPH->setText(QStringLiteral("r1"));
        EXPECT_TRUE(f->findAsset());
        EXPECT_EQ(f->Info->FixName->text(), T("旧车床"));
        EXPECT_EQ(f->ChuliMan->currentText(), T("管理员"));   // the operator by default
        f->BtnSave->click();   // no method yet
        // The refused save left the dialog open, so the same widgets can be filled in and saved.
        // Method 1 is the one the list later names 报废.
        f->ChuliFlag->selectId(1);
        f->ChuliDepartID->selectId(1);
        f->ChuliMoneys->setText(QStringLiteral("300"));
        f->BtnSave->click();
        return 0;
    });
    ASSERT_TRUE(ShowAssetDisposalEditor(0));
    EXPECT_TRUE(messages->contains(T("请重新输入，你输入的信息不存在..")));
    EXPECT_TRUE(messages->contains(T("减少方式不能为空!")));
    EXPECT_EQ(messages->last(), T("保存成功!"));
    EXPECT_EQ(field(a, QStringLiteral("FixFlag")).toInt(), 3);

    TFrmFixedClear list;
    open(list);
    EXPECT_FALSE(list.ADOQuery1->isActive());
    ASSERT_TRUE(list.query());
    EXPECT_EQ(rowsOf(list.ADOQuery1), QStringList{QStringLiteral("R1")});
    EXPECT_EQ(list.ADOQuery1->value(0, QStringLiteral("ChuliFlagName")).toString(), T("报废"));
    EXPECT_EQ(list.StatusMoney->text(), T("处理金额：300.00"));
    ASSERT_TRUE(list.restore());
    // Searched for among all messages, since the question comes before the success message that is
    // last.
    EXPECT_TRUE(messages->contains(T("您是否确定要恢复资产信息？")));
    EXPECT_EQ(messages->last(), T("恢复成功!"));
    EXPECT_EQ(field(a, QStringLiteral("FixFlag")).toInt(), 2);
    // The restore reads the list again, and the asset, no longer disposed of, drops out of it.
    EXPECT_TRUE(list.ADOQuery1->isEmpty());
    EXPECT_TRUE(logged(T("资产减少/恢复资产减少 编号号：R1")));
}

TEST_F(AssetListFormsTest, ADisposalOpenedFromTheListIsRewrittenInPlace)
{
    loginAdmin();
    const int a = asset({.code = QStringLiteral("R2"), .depart = 1, .flag = 1});
    // The disposal is written straight into the table, so this test depends only on the list and
    // on reopening, not on the dialog having recorded it first.
    sql(QStringLiteral("UPDATE FixedListInfo SET ChuliFlag = 2, ChuliDepartID = 1, ChuliMan = 'admin', ChuliName = '甲' WHERE FixID = :i"),
        {{QStringLiteral(":i"), a}});
    sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, DepartID, UserClass, I_signed) VALUES ('admin', '管理员', 1, 16, 1)"));
    TFrmFixedClear list;
    open(list);
    ASSERT_TRUE(list.query());
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmFixedClearEdit*>();
        EXPECT_EQ(f->ChuliName->text(), T("甲"));
        f->ChuliName->setText(T("乙"));
        f->BtnSave->click();
        return 0;
    });
    // Opens the editor on the list's row and returns after the script has saved, so the table can
    // be checked at once.
    list.viewDisposal();
    EXPECT_EQ(messages->last(), T("保存成功!"));
    EXPECT_EQ(field(a, QStringLiteral("ChuliName")).toString(), T("乙"));
    EXPECT_EQ(field(a, QStringLiteral("ChuliFlag")).toInt(), 2);
    // Saving an existing disposal again must not move the flag a second time: it stays 1, and the
    // method stays 2, while only the name changes.
    EXPECT_EQ(field(a, QStringLiteral("FixFlag")).toInt(), 1);
}

TEST_F(AssetListFormsTest, TheChangeLoadsTheAssetRecomputesAndSavesWhatItMayChange)
{
    loginAdmin();
    // With no residual value the figures are easy to follow: 100 / 60 gives a monthly rate of 1.67
    // percent.
    const int a = asset({.code = QStringLiteral("G1"), .name = T("车床"), .depart = 1, .sum = QStringLiteral("12000"), .months = 60,
                         .residualRate = QStringLiteral("0")});
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmFixedChange*>();
        f->CarCPH->setText(QStringLiteral("G1"));
        EXPECT_TRUE(f->findAsset());
        EXPECT_EQ(f->Info->ZheLv->text(), QStringLiteral("1.67"));
        // Typing the new life recomputes at once: 100 / 48 = 2.0833, rounded to 2.08, and 12000 ×
        // 2.08 % = 249.60. The amount comes from the rounded rate; dividing 12000 by 48 would give
        // 250.00.
        f->Info->SumMonth->setText(QStringLiteral("48"));
        EXPECT_EQ(f->Info->ZheLv->text(), QStringLiteral("2.08"));
        EXPECT_EQ(f->Info->MonthMoneys->text(), QStringLiteral("249.60"));
        f->Info->FixName->setText(T("别的名字"));   // not a changeable box
        f->BtnSave->click();
        return 0;
    });
    ASSERT_TRUE(ShowAssetChange(0));
    EXPECT_EQ(messages->last(), T("保存成功!"));
    EXPECT_EQ(field(a, QStringLiteral("SumMonth")).toInt(), 48);
    EXPECT_EQ(money(a, QStringLiteral("ZheLv")), QStringLiteral("2.0800"));
    EXPECT_EQ(money(a, QStringLiteral("MonthDepMoneys")), QStringLiteral("249.6000"));
    // A saved change leaves the asset at flag 2. The name typed above is not written, though the
    // dialog accepted it in the box.
    EXPECT_EQ(field(a, QStringLiteral("FixFlag")).toInt(), 2);
    EXPECT_EQ(field(a, QStringLiteral("FixName")).toString(), T("车床"));
    EXPECT_TRUE(logged(T("资产变更/资产变更 资产编号：G1")));
}

TEST_F(AssetListFormsTest, TheDueListsOpenFromTheirRemindersAndListWithinTheWindow)
{
    // The one setting bounds both lists. With 7 days, B1's maintenance falls on the last day
    // inside and B2's one day outside; B2's inspection is overdue and B1's is far off. Each asset
    // is thus in exactly one list, and mixing up the two dates would show.
    setParam(SysParam::InspectionReminderDays, 7);
    asset({.code = QStringLiteral("B1"), .depart = 1, .maintenance = daysAhead(7), .inspection = daysAhead(30)});
    asset({.code = QStringLiteral("B2"), .depart = 1, .maintenance = daysAhead(8), .inspection = daysAhead(-3)});
    loginAdmin();
    // the home page's reminders 20 and 14 name the commands of these forms
    for (const nav::ReminderViewDef& v : nav::ReminderViews()) {
        if (v.number != 14 && v.number != 20) continue;
        const nav::CommandDef* c = nav::FindCommand(QString::fromLatin1(v.command));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(QString::fromLatin1(c->target), v.number == 20 ? QStringLiteral("TFrmFixedBaoYang") : QStringLiteral("TFrmFixedXunCheck"));
        // The command names its form by class name, so that name must be registered as well as
        // match.
        EXPECT_TRUE(IsFormClassRegistered(QString::fromLatin1(c->target)));
    }
    TFrmFixedBaoYang m;
    open(m);
    EXPECT_EQ(rowsOf(m.ADOQuery1), QStringList{QStringLiteral("B1")});
    EXPECT_EQ(m.StatusCount->text(), T("合计:1"));
    EXPECT_TRUE(log.contains(T("设备需保养/进入设备需保养")));
    TFrmFixedXunCheck x;
    open(x);
    EXPECT_EQ(rowsOf(x.ADOQuery1), QStringList{QStringLiteral("B2")});
    // B1 becomes due while the form is open, and only the refresh brings it in. It is listed
    // before B2 although B2 is due three days earlier, so the order does not follow the due date.
    sql(QStringLiteral("UPDATE FixedListInfo SET NextXunjianDate = localtimestamp WHERE FixCode = 'B1'"));
    x.BtnRefresh->trigger();
    EXPECT_EQ(rowsOf(x.ADOQuery1), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
}

TEST_F(AssetListFormsTest, TheQueryAndTheAnalysisReadAtQuery)
{
    loginAdmin();
    const int a = asset({.code = QStringLiteral("Y1"), .depart = 1, .method = T("工作量法")});
    asset({.code = QStringLiteral("Y2"), .depart = 1, .method = T("年限平均法")});
    TFrmFixedListSearch q;
    open(q);
    EXPECT_FALSE(q.ADOQuery1->isActive());
    // Both assets are otherwise alike, so only the method condition can keep Y2 out.
    q.ZheOldType->setCurrentText(T("工作量法"));
    ASSERT_TRUE(q.query());
    EXPECT_EQ(rowsOf(q.ADOQuery1), QStringList{QStringLiteral("Y1")});
    EXPECT_EQ(q.ADOQuery1->value(0, QStringLiteral("FixFlagName")).toString(), T("正常"));

    const QDate today = QDate::currentDate();
    // Dated now, so that it falls in the form's default period, which starts 30 days back. It is
    // the one entry counted for Y1 below.
    sql(QStringLiteral("INSERT INTO Fixed_FuzhuInfo (DanjuType, FixID, BeginDate, DanMoney) VALUES (1, :f, localtimestamp, 100)"),
        {{QStringLiteral(":f"), a}});
    sql(QStringLiteral("INSERT INTO Fixed_DepValue (FixID, LYear, LMonth, DepValue) VALUES (:f, :y, :m, 20)"),
        {{QStringLiteral(":f"), a}, {QStringLiteral(":y"), today.year()}, {QStringLiteral(":m"), today.month()}});
    TFrmFixedSum s;
    open(s);
    EXPECT_EQ(s.InOutDate1->date(), today.addDays(-30));
    EXPECT_EQ(s.PageControl1->currentIndex(), 0);
    ASSERT_TRUE(s.query());
    // The last row has no code: it is the total row under the two assets.
    EXPECT_EQ(rowsOf(s.ADOQuery1), (QStringList{QStringLiteral("Y1"), QStringLiteral("Y2"), QString()}));
    EXPECT_EQ(s.ADOQuery1->value(0, QStringLiteral("WBCs")).toInt(), 1);
    EXPECT_EQ(rowsOf(s.ADOQuery2, "Lyear"), (QStringList{QString::number(today.year()), T("合计")}));
    EXPECT_EQ(Currency::fromVariant(s.ADOQuery2->value(1, QStringLiteral("ZheOldFee"))).toString(2), QStringLiteral("20.00"));
    // The total rows are left out of the counts: three rows give 2 assets, and two rows give 1
    // year.
    EXPECT_EQ(s.StatusCount->text(), T("合计：2条, 1条"));
    // The grid the form treats as shown follows the tab, without another query.
    s.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(s.shownGrid(), s.RzDBGrid2);
}
