// The quotation editor and list driven offscreen: the checks in their order, the number
// drawn once, a person typed who is nobody on the list refused by his box, "保存打印" printing
// only after a save that succeeded, printing twice, approval, and the filters.
#include "RecordsFixture.h"

#include "records/FrmMadeBaoPrice.h"
#include "records/FrmMadeBaoPriceEdit.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Runs the quotation editor and list through their own widgets and compares messages, button
// states and stored rows. The editor tests go from refused saves to a numbered row, then to
// printing, which depends on the save before it. The list test takes one quotation through
// printing and approval before it tries the filters, so its later results rely on the flags set
// earlier. The last test repeats the commands for an operator with few rights. The login comes
// before any form is opened, since it decides who is recorded and which commands are enabled.
class QuotationFormsTest : public RecordsTest {
protected:
    // The editor's boxes filled for a quotation of the brick that passes every check.
    void fillQuotation(TFrmMadeBaoPriceEdit& e) const
    {
        // Callers spoil or keep single boxes after this, so a refusal that follows can be put down
        // to the one box they touched.
        e.DepartID->selectId(depart);
        e.GoodsCode->setText(QStringLiteral("zb01"));
        e.GoodsCode->lookUp();
        e.BaoPrice->setText(QStringLiteral("0.4567"));
        e.BaoNumber->setText(QStringLiteral("20000"));
        // findText gives -1 for a name not on the list, which would leave nobody selected, so the
        // name must match the fixture's person exactly.
        e.SellMan->setCurrentIndex(e.SellMan->findText(QStringLiteral("业务小李")));
    }
    QString quotationRow(const QString& columns)
    {
        // The columns are pasted in as one SQL expression, usually several joined by ||, and a
        // NULL among them empties the whole result. The row with the lowest PriceID is read, so
        // tests using this keep a single quotation.
        return text(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM MadeBaoPrice ORDER BY PriceID LIMIT 1"));
    }
};

TEST_F(QuotationFormsTest, TheEditorChecksInOrderAndSavesOneNumberedRowAgainAndAgain)
{
    loginAdmin();
    TFrmMadeBaoPriceEdit e;
    e.setEntry(0);
    open(e);
    EXPECT_EQ(kit::unlabelledInputs(&e), QStringList());
    EXPECT_EQ(e.caption(), QStringLiteral("生产报价记录添加"));
    EXPECT_TRUE(log.contains(QStringLiteral("生产报价记录添加/进入生产报价记录添加")));
    EXPECT_EQ(e.BaoPriceDate->dateTime(), e.DanDate->dateTime());
    EXPECT_EQ(e.LabNote->text(), QStringLiteral("说明：成交信息可以根据生产单来更改信息。"));

    // the checks in their order; a price or quantity that is no number counts as none
    struct Case {
        std::function<void()> change;
        const char* refusal;
    };
    // The changes pile up from case to case, and each expected sentence is the first check still
    // failing. Moving an entry changes what the later ones start from.
    const Case cases[] = {
        {[] {}, "请选择商品信息!"},
        {[&] {
             // An unknown code is refused with the same sentence as an empty box: it leaves no
             // product chosen.
             e.GoodsCode->setText(QStringLiteral("NOSUCH"));
             e.GoodsCode->lookUp();
         },
         "请选择商品信息!"},
        {[&] {
             e.GoodsCode->setText(QStringLiteral("zb01"));
             e.GoodsCode->lookUp();
             e.BaoPrice->setText(QStringLiteral("1.2.3"));   // no amount, and not empty either
         },
         "报价输入错误！"},
        {[&] { e.BaoPrice->clear(); }, "报价不能为空!"},
        {[&] { e.BaoPrice->setText(QStringLiteral("0.4567")); }, "报价数量不能为空!"},
        {[&] {
             // The quantity now passes, and the person is emptied in the same step so that the
             // save runs on to the next check.
             e.BaoNumber->setText(QStringLiteral("20000.125"));
             e.SellMan->setEditText(QString());
         },
         "请选择报价人员!"},
        // names nobody: refused by its box, never saved under the operator
        {[&] { e.SellMan->setEditText(QStringLiteral("临时工")); }, "报价人员“临时工”不存在！"},
        {[&] {
             // The person is made valid again and the department loses both its selection and its
             // typed text, leaving it as the check that fails.
             e.SellMan->setEditText(QStringLiteral("业务小李"));
             e.DepartID->setCurrentIndex(-1);
             e.DepartID->setEditText(QString());
         },
         "请选择部门!"},
    };
    for (const Case& c : cases) {
        c.change();
        // The first two cases expect the same sentence, so without clearing, a second save that
        // said nothing would still seem to be refused.
        messages->clear();
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QString::fromUtf8(c.refusal));
    }
    EXPECT_EQ(e.GoodsName->text(), QStringLiteral("标准砖240x115"));
    EXPECT_EQ(e.GoodsCode->text(), QStringLiteral("ZB01"));   // as kept, though typed "zb01"
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeBaoPrice")), 0);

    e.DepartID->selectId(depart);
    e.ClientID->selectId(customer);
    e.UserName->setText(QStringLiteral("  王先生 "));
    e.SuccDate->setText(QStringLiteral("2020-13-45"));   // no date: named, nothing stored
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("成交日期输入错误！（请按 年-月-日 输入，如 2026-12-01）"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeBaoPrice")), 0);
    // An empty deal date is accepted and stored as NULL; it was the unreadable one that stopped
    // the save.
    e.SuccDate->clear();
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_FALSE(e.isClosed());
    // Nine saves were refused before this one, and the number is still the first of its series.
    EXPECT_EQ(e.Number->text(), QStringLiteral("SCBJ00000001"));
    EXPECT_EQ(e.SellMan->currentText(), QStringLiteral("业务小李"));
    // Quantities are kept to four decimals, so 20000.125 reads back as 20000.1250. The customer's
    // contact loses its outer spaces, the person is stored by code, and DanjuFlag 0 means neither
    // printed nor approved.
    EXPECT_EQ(quotationRow(QStringLiteral("MadeBaoCode || '/' || GoodsCode || '/' || BaoPrice || '/' || BaoNumber || '/' || SellMan "
                                          "|| '/' || InputMan || '/' || DepartID || '/' || ClientID || '/' || UserName || '/' "
                                          "|| DanjuFlag || '/' || (SuccDate IS NULL) || '/' || (SuccPrice IS NULL)")),
              QStringLiteral("SCBJ00000001/%1/0.4567/20000.1250/S01/admin/%2/%3/王先生/0/true/true").arg(brick).arg(depart).arg(customer));

    // a second save updates that row and draws no second number
    e.SuccPrice->setText(QStringLiteral("0.45"));
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeBaoPrice")), 1);
    EXPECT_EQ(quotationRow(QStringLiteral("MadeBaoCode || '/' || SuccPrice || '/' || SellMan")), QStringLiteral("SCBJ00000001/0.4500/S01"));
    // The counter stands at 2 after the one number given out; a draw by the second save would have
    // moved it further.
    EXPECT_EQ(count(QStringLiteral("SELECT CurrNo FROM SetXuhaoNo WHERE XuNo = 44")), 2);
    e.close();
    EXPECT_TRUE(e.isClosed());   // nothing left unsaved to ask about
}

TEST_F(QuotationFormsTest, SaveAndPrintPrintsOnlyAQuotationThatWasSaved)
{
    loginAdmin();
    printToFiles();
    {
        // The inner block destroys this first editor before another one is opened on the same
        // quotation.
        TFrmMadeBaoPriceEdit e;
        e.setEntry(0);
        open(e);
        fillQuotation(e);
        // Everything else is filled in, so the missing quantity is the sole reason for the
        // refusal.
        e.BaoNumber->clear();
        EXPECT_FALSE(e.savePrint());   // refused by the checks: nothing saved, nothing printed
        EXPECT_EQ(messages->last(), QStringLiteral("报价数量不能为空!"));
        EXPECT_EQ(printDialogs, 0);
        e.BaoNumber->setText(QStringLiteral("3000"));
        EXPECT_TRUE(e.savePrint());
        EXPECT_TRUE(messages->contains(QStringLiteral("保存成功!")));
        EXPECT_EQ(printDialogs, 1);
        EXPECT_FALSE(e.isClosed());
        // Printing sets bit 1 of DanjuFlag, raises the print count from none to 1 and records the
        // operator logged in.
        EXPECT_EQ(quotationRow(QStringLiteral("MadeBaoCode || '/' || DanjuFlag || '/' || PrintNum || '/' || PrintMan")),
                  QStringLiteral("SCBJ00000001/1/1/admin"));
        e.close();
    }
    // One quotation exists at this point, so its id can be read without a WHERE.
    const int id = count(QStringLiteral("SELECT PriceID FROM MadeBaoPrice"));
    // approved on another workstation while the editor is open: the save is refused, so
    // nothing is printed either
    TFrmMadeBaoPriceEdit e;
    e.setEntry(id);
    open(e);
    EXPECT_EQ(e.caption(), QStringLiteral("生产报价记录修改"));
    EXPECT_EQ(e.GoodsCode->text(), QStringLiteral("ZB01"));
    EXPECT_EQ(e.SellMan->currentText(), QStringLiteral("业务小李"));
    // Written straight to the table, behind the open editor's back. The 3 is 1 for printed plus 2
    // for approved, while the editor was loaded when the flag was 1.
    sql(QStringLiteral("UPDATE MadeBaoPrice SET DanjuFlag = 3, CheckDate = localtimestamp, CheckMan = 'S01'"));
    // Gives the save something to store, so that the note still missing from the row shows that
    // the save was refused.
    e.Notes->setPlainText(QStringLiteral("加急"));
    EXPECT_FALSE(e.savePrint());
    EXPECT_EQ(messages->last(), QStringLiteral("该单已审核，不能再做修改操作！"));
    // Still the one dialog from the first editor; the refused save opened no other.
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(quotationRow(QStringLiteral("PrintNum || '/' || coalesce(Notes, '')")), QStringLiteral("1/"));
    // Puts the box back as it was loaded, so that closing finds no unsaved change to ask about.
    e.Notes->setPlainText(QString());
    e.close();
}

TEST_F(QuotationFormsTest, TheListPrintsApprovesAndFilters)
{
    loginAdmin();
    printToFiles();
    // The two quotations differ in product, contact, date and customer, so each filter below can
    // pick out one of them. The second has no customer and is ten days old.
    sql(QStringLiteral("INSERT INTO MadeBaoPrice (MadeBaoCode, GoodsCode, DanDate, BaoPriceDate, BaoPrice, BaoNumber, SellMan, DepartID, "
                       "ClientID, UserName) VALUES ('SCBJ00000031', :b, localtimestamp, localtimestamp, 0.5, 100, 'S01', :d, :c, '王先生'), "
                       "('SCBJ00000032', :t, localtimestamp - interval '10 days', localtimestamp - interval '10 days', 2, 50, 'S01', :d, "
                       "NULL, '赵女士')"),
        {{QStringLiteral(":b"), brick}, {QStringLiteral(":t"), tile}, {QStringLiteral(":d"), depart}, {QStringLiteral(":c"), customer}});

    TFrmMadeBaoPrice f;
    open(f);
    EXPECT_EQ(kit::unlabelledInputs(&f), QStringList());
    EXPECT_TRUE(log.contains(QStringLiteral("生产报价/进入生产报价")));
    EXPECT_EQ(f.dates.column->currentText(), QStringLiteral("报价日期"));
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：0条"));   // nothing until 查询
    f.BtnChaxun->click();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2条"));
    // Makes 31 the current row, on which the commands below act; the test stops here if it is not
    // found, as the rest would act on another quotation.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("MadeBaoCode"), QStringLiteral("SCBJ00000031")));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("SellManName")), QStringLiteral("业务小李"));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("ClientName")), QStringLiteral("城东工地"));
    EXPECT_FALSE(f.BtnCheck->isEnabled());   // never printed
    EXPECT_TRUE(f.BtnEdit->isEnabled());

    // printed twice: the count rises, the first printer and time stay
    f.BtnPrint->trigger();
    // The same operator prints both times, so an overwritten name would go unnoticed. Putting S01
    // in between makes it visible: the second printing must raise the count to 2 and leave S01
    // alone.
    sql(QStringLiteral("UPDATE MadeBaoPrice SET PrintMan = 'S01' WHERE MadeBaoCode = 'SCBJ00000031'"));
    f.BtnPrint->trigger();
    EXPECT_EQ(printDialogs, 2);
    EXPECT_EQ(text(QStringLiteral("SELECT PrintNum || '/' || PrintMan || '/' || DanjuFlag FROM MadeBaoPrice WHERE MadeBaoCode = 'SCBJ00000031'")),
              QStringLiteral("2/S01/1"));
    // Printing reloads the list, and the current row must still be the same quotation, or the
    // approval below would hit the other one.
    ASSERT_EQ(f.ADOQuery1->asString(QStringLiteral("MadeBaoCode")), QStringLiteral("SCBJ00000031"));
    EXPECT_EQ(f.ADOQuery1->asInteger(QStringLiteral("PrintNum")), 2);
    ASSERT_TRUE(f.BtnCheck->isEnabled());
    f.BtnCheck->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("审核成功!"));
    // Approval closes changing, deleting and a second approval, but a finished quotation may still
    // be printed.
    EXPECT_FALSE(f.BtnCheck->isEnabled());
    EXPECT_FALSE(f.BtnEdit->isEnabled());
    EXPECT_FALSE(f.BtnDel->isEnabled());
    EXPECT_TRUE(f.BtnPrint->isEnabled());

    // the filters: state, product (a code that names none runs no query), date column
    const auto shown = [&] {
        QStringList codes;
        for (int r = 0; r < f.ADOQuery1->recordCount(); ++r) codes << f.ADOQuery1->value(r, QStringLiteral("MadeBaoCode")).toString();
        return codes.join(QLatin1Char(','));
    };
    // 31 has just been approved, so the unapproved state leaves 32.
    f.CBState->setCurrentText(QStringLiteral("未审核"));
    f.BtnChaxun->click();
    EXPECT_EQ(shown(), QStringLiteral("SCBJ00000032"));
    // The first entry lifts the state filter again, so that the product code is tested alone.
    f.CBState->setCurrentIndex(0);
    f.SelfCode->setText(QStringLiteral("ZB01"));
    f.BtnChaxun->click();
    EXPECT_EQ(shown(), QStringLiteral("SCBJ00000031"));
    messages->clear();
    f.SelfCode->setText(QStringLiteral("NOSUCH"));
    f.BtnChaxun->click();
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("请重新输入，你输入的信息不存在..")});
    // The rows are those of the previous search, which shows that the unknown code stopped the
    // query instead of emptying the list.
    EXPECT_EQ(shown(), QStringLiteral("SCBJ00000031"));
    f.SelfCode->clear();
    // With the date filter on and its range untouched, 32 drops out because it was quoted ten days
    // ago.
    f.dates.check->setChecked(true);
    f.BtnChaxun->click();
    EXPECT_EQ(shown(), QStringLiteral("SCBJ00000031"));
    // Ten days back is the very day of quotation 32, so the first day of the range counts as
    // inside it. Both rows now fit the dates, and it is the contact that separates them.
    f.dates.from->setDate(QDate::currentDate().addDays(-10));
    // Part of the name is enough: 赵 finds 赵女士.
    f.UserName->setText(QStringLiteral("赵"));
    f.BtnChaxun->click();
    EXPECT_EQ(shown(), QStringLiteral("SCBJ00000032"));

    // 删除 of the open one
    f.ADOQuery1->locate(QStringLiteral("MadeBaoCode"), QStringLiteral("SCBJ00000032"));
    f.BtnDel->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("删除成功!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeBaoPrice")), 1);
    f.close();
    EXPECT_TRUE(log.contains(QStringLiteral("生产报价/退出生产报价")));
}

TEST_F(QuotationFormsTest, RightsGovernTheCommandsAndAreCheckedAgainWhenRun)
{
    // Printed and not yet approved, a state in which approval is open. A disabled approval button
    // must then come from the missing right and not from the quotation.
    sql(QStringLiteral("INSERT INTO MadeBaoPrice (MadeBaoCode, GoodsCode, DanDate, BaoPriceDate, BaoPrice, BaoNumber, DanjuFlag, PrintDate) "
                       "VALUES ('SCBJ00000051', :b, localtimestamp, localtimestamp, 1, 1, 1, localtimestamp)"),
        {{QStringLiteral(":b"), brick}});
    loginOperator({int(Right::ProductionQuotes), int(Right::ProductionQuoteEdit)});
    TFrmMadeBaoPrice f;
    open(f);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_FALSE(f.BtnAdd->isEnabled());
    EXPECT_TRUE(f.BtnEdit->isEnabled());
    for (QAction* a : {f.BtnDel, f.BtnPrint, f.BtnCheck}) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // run anyway (a key, a stale state): nothing happens
    testsupport::ModalScript script;
    // Called directly, since a disabled action would not fire; the check made inside each command
    // is what is tested here.
    f.AddClick();
    f.CheckClick();
    f.DeleteClick();
    EXPECT_TRUE(script.seen().isEmpty());
    // The row still being there with flag 1 rules out the deletion and the approval together.
    EXPECT_EQ(text(QStringLiteral("SELECT DanjuFlag FROM MadeBaoPrice")), QStringLiteral("1"));

    // an editor opened for a new quotation without the right to add one saves nothing
    TFrmMadeBaoPriceEdit e;
    e.setEntry(0);
    open(e);
    EXPECT_FALSE(e.btnSavePrint->isEnabled());
    // Every box is valid, so the refusal that follows can only come from the missing right to add.
    fillQuotation(e);
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("没有新增权限！"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeBaoPrice")), 1);
    EXPECT_FALSE(e.savePrint());
    e.close();
}
