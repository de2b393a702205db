// The member record forms driven offscreen: the member editor adding a member and keeping
// what the operator may not change, the member list and the picker the sales documents
// call, the member type and gift dialog, the blacklist and the birthday list.
#include "MemberRecordsFixture.h"

#include "FrmCustomBrth.h"
#include "FrmCustomList.h"
#include "FrmCustomListEdit.h"
#include "FrmCustomType.h"
#include "FrmHeimingdan.h"
#include "FrmHeimingdanEdit.h"
#include "Launchers.h"
#include "MemberJournal.h"
#include "MemberRecords.h"
#include "MemberTypes.h"
#include "db/DataSet.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

using Save = TRecordEditorBase::AfterSave;

} // namespace

// Two refused saves come before the accepted one. What is typed stays in the form between them, so
// the last save stores values entered before the refusals as well as after.
TEST_F(MemberRecordsTest, TheMemberEditorAddsAMemberWithItsBalances)
{
    loginAdmin();
    TFrmCustomListEdit f;
    // Id 0 opens the editor for adding. A real id in this place opens that member for change, as
    // the tests below do.
    f.setMember(0, 0, nullptr);
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("客户基础信息添加"));
    EXPECT_TRUE(log.contains(QStringLiteral("客户基础信息/进入客户基础信息")));
    // The spaces around the code are deliberate: the row checked below holds V001, so they must be
    // gone before it is stored.
    f.CustomCode->setText(QStringLiteral(" V001 "));
    f.CustomName->setText(QStringLiteral("赵六"));
    f.CustomTel->setText(QStringLiteral("13912345678"));
    f.save(Save::Stay);
    EXPECT_EQ(messages->last(), QStringLiteral("客户类型不能为空!"));
    // The combo boxes are set by the id behind the entry, not by its position, so the test does
    // not depend on the order in which types and departments are listed.
    f.CustomType->setCurrentIndex(IndexOfComboObject(f.CustomType, type));
    f.DepartID->setCurrentIndex(IndexOfComboObject(f.DepartID, shop));
    f.BirthDate->setText(QStringLiteral("1988-02-30"));   // no such day: named, nothing stored
    f.DanJifen->setText(QStringLiteral("120.5"));
    f.DanMoneys->setText(QStringLiteral("300"));
    f.CBStop->setChecked(true);
    EXPECT_FALSE(f.save(Save::Stay));
    EXPECT_EQ(messages->last(), QStringLiteral("生日输入错误！（请按 年-月-日 输入，如 2026-12-01）"));
    // An empty birthday is accepted and stored as null, unlike a malformed one. The query below
    // turns it into 'none', because in SQL one null part would make the whole joined text null.
    f.BirthDate->clear();
    ASSERT_TRUE(f.save(Save::Stay));
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    // There is no WHERE, so this relies on the table holding just the member saved here. The
    // ticked stop box arrives as CustomFlag 1, and the amounts come back with four decimals: 120.5
    // reads 120.5000.
    EXPECT_EQ(text(QStringLiteral("SELECT CustomCode || '/' || InputMan || '/' || DanJifen::text || '/' || DanMoneys::text || '/' || "
                                  "CustomFlag::text || '/' || coalesce(BirthDate::text, 'none') FROM CustomInfo")),
              QStringLiteral("V001/admin/120.5000/300.0000/1/none"));

    // the balances typed with him, which no journal row records, keep him: a delete would lose them
    const int id = scalar(QStringLiteral("SELECT CustomID FROM CustomInfo")).toInt();
    EXPECT_EQ(members::removeMember(workstation(), id).message(), members::membertext::InUse);
    // The refused delete must also leave the row and its amounts untouched, which the message
    // alone would not show.
    EXPECT_EQ(text(QStringLiteral("SELECT DanJifen::text || '/' || DanMoneys::text FROM CustomInfo WHERE CustomID = :id"),
                   {{QStringLiteral(":id"), id}}),
              QStringLiteral("120.5000/300.0000"));
}

// The same member is opened under growing rights: 300100 shows him without saving, and 300102
// added to it allows a save but keeps the code and the balances locked.
TEST_F(MemberRecordsTest, WithoutTheRightsTheEditorKeepsCodeAndBalances)
{
    // Flag value 2 leaves bit 1, the stop mark, clear and sets a bit the editor has no box for. A
    // save that rebuilt the flags from the stop box alone would turn 2 into 0.
    const int id = member({.code = QStringLiteral("K1"), .name = QStringLiteral("钱七"), .depart = shop, .flags = 2});
    // Balances other than zero are put in directly, so that a save which wrongly cleared or
    // rewrote them would show.
    sql(QStringLiteral("UPDATE CustomInfo SET DanJifen = 50, DanMoneys = 80 WHERE CustomID = :id"), {{QStringLiteral(":id"), id}});
    {
        loginOperator({300100});
        TFrmCustomListEdit f;
        f.setMember(id, 0, nullptr);
        open(f);
        EXPECT_TRUE(f.caption().endsWith(QStringLiteral("(无权限修改)")));
        EXPECT_FALSE(f.BtnSaveClose->isEnabled());
        EXPECT_FALSE(f.BtnSave->isEnabled());
    }
    // The block above has ended, so the read-only form is gone before the login changes. The next
    // form is built under the new rights.
    loginOperator({300100, 300102}, {}, QStringLiteral("op2"));
    TFrmCustomListEdit f;
    f.setMember(id, 0, nullptr);
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("客户基础信息修改"));
    EXPECT_TRUE(f.CustomCode->isReadOnly());
    EXPECT_TRUE(f.DanJifen->isReadOnly());
    EXPECT_TRUE(f.CBStop->isEnabled());
    f.CustomName->setText(QStringLiteral("钱七七"));
    // Just the name may change here: the unticked stop box contributes 0 and the kept bit
    // contributes 2, so CustomFlag stays 2, while 50 and 80 stay as set above.
    ASSERT_TRUE(f.save(Save::Stay));
    // the balances and the hidden bit 2 as they were
    EXPECT_EQ(text(QStringLiteral("SELECT CustomName || '/' || DanJifen::text || '/' || DanMoneys::text || '/' || CustomFlag::text "
                                  "FROM CustomInfo")),
              QStringLiteral("钱七七/50.0000/80.0000/2"));

    // shown from the transaction history: nothing to save
    TFrmCustomListEdit v;
    // The second argument 1 asks for the viewing mode. The operator still holds the right to
    // change members, so the missing buttons below come from the mode and not from his rights.
    v.setMember(id, 1, nullptr);
    open(v);
    EXPECT_EQ(v.caption(), QStringLiteral("客户基础信息(查看信息)"));
    // The buttons are hidden here, whereas an operator without the right sees them disabled.
    // isVisible is also false for a button whose window is not shown, so the form has to be opened
    // first.
    for (QPushButton* b : {v.BtnSaveClose, v.BtnSaveNew, v.BtnSave, v.BtnPicture}) EXPECT_FALSE(b->isVisible());
}

TEST_F(MemberRecordsTest, TheMemberListListsEditsAndLeavesTheJournalButtonsToTheirForms)
{
    loginAdmin();
    member({.code = QStringLiteral("L1"), .name = QStringLiteral("孙八"), .depart = shop});
    // Flag 1 marks this member as stopped, which is why the first query finds one row of the two.
    member({.code = QStringLiteral("L2"), .name = QStringLiteral("周九"), .depart = works, .flags = 1});
    TFrmCustomList f;
    open(f);
    EXPECT_FALSE(f.BtnEdit->isEnabled());   // nothing listed yet
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);   // stopped members only on request
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1条"));
    EXPECT_TRUE(f.BtnEdit->isEnabled());
    EXPECT_TRUE(f.BtnDel->isEnabled());
    // the recharge and clearing forms are not part of this program's build here
    EXPECT_EQ(f.BtnChongzhi->isEnabled(), HasLauncher(QStringLiteral("ShowRechargeRedeem")));
    EXPECT_EQ(f.BtnJifenClear->isEnabled(), HasLauncher(QStringLiteral("ShowPointsClearing")));
    // Entry 0 of the state box lifts the limit to members in use, so the stopped L2 joins L1. The
    // steps below need both rows.
    f.CBState->setCurrentIndex(0);
    f.BtnChaxun->click();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);

    // a double click opens the editor on the row, stepping through the list
    testsupport::ModalScript script;
    // The handler has to be queued before EditClick, which does not return until the dialog is
    // closed. The value the handler returns is the dialog's result.
    script.then([](QDialog* d) {
        d->show();
        auto* e = d->findChild<TFrmCustomListEdit*>();
        EXPECT_NE(e, nullptr);
        // EXPECT_NE lets the code run on, and the ASSERT macros cannot be used in a function that
        // returns a value, so the null case leaves by hand.
        if (!e) return int(QDialog::Rejected);
        EXPECT_EQ(e->CustomCode->text(), QStringLiteral("L1"));
        EXPECT_TRUE(e->btnNext->isVisible());
        // The step goes from row 0 to row 1 in the same editor, so it relies on L1 being listed
        // before L2.
        e->btnNext->click();
        EXPECT_EQ(e->CustomCode->text(), QStringLiteral("L2"));
        return int(QDialog::Rejected);
    });
    f.ADOQuery1->setCurrentRow(0);
    f.EditClick();
    EXPECT_EQ(script.unexpected(), 0);

    // a member with journal rows stays
    const int used = f.ADOQuery1->value(0, QStringLiteral("CustomID")).toInt();
    sql(QStringLiteral("INSERT INTO CustomInfo_Xf (XFtype, CustomID, Jifen) VALUES (0, :id, 10)"), {{QStringLiteral(":id"), used}});
    // The row is chosen again so that the delete meets L1 wherever stepping through the editor
    // left the list.
    f.ADOQuery1->setCurrentRow(0);
    // The answer is given in advance because the question comes up inside DeleteClick. With Yes
    // given, it is the journal row that keeps the member, not a declined question.
    messages->answer(MsgResult::Yes);
    f.DeleteClick();
    EXPECT_EQ(messages->last(), QStringLiteral("该客户已有积分、储值、回访或单据记录，不能删除！"));
    // L2 has no journal row, so the same steps delete it and one member is left. Being stopped
    // does not stand in the way of a delete.
    f.ADOQuery1->setCurrentRow(1);
    messages->answer(MsgResult::Yes);
    f.DeleteClick();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo")), 1);
}

TEST_F(MemberRecordsTest, TheSalesDocumentsMemberPickerHandsBackTheChosenCode)
{
    member({.code = QStringLiteral("P1"), .name = QStringLiteral("吴十"), .depart = shop});
    member({.code = QStringLiteral("P2"), .name = QStringLiteral("郑一"), .depart = works});
    member({.code = QStringLiteral("P3"), .name = QStringLiteral("停用者"), .depart = shop, .flags = 1});
    // The operator is limited to one department. That drops P2, the stop flag drops P3, and P1 is
    // what remains to pick.
    loginOperator({300100}, {.departs = {shop}, .home = shop});
    ASSERT_TRUE(HasLauncher(QStringLiteral("SelectMember")));
    testsupport::ModalScript script;
    script.then([](QDialog* d) {
        d->show();
        // Pending events are worked off first, so that whatever the dialog does on being shown is
        // finished before its list is read.
        QApplication::processEvents();
        auto* p = d->findChild<TFrmCustomSelect*>();
        EXPECT_NE(p, nullptr);
        if (!p) return int(QDialog::Rejected);
        EXPECT_EQ(p->List->recordCount(), 1);   // the operator's department, not stopped
        p->List->setCurrentRow(0);
        p->BtnChoose->click();
        return int(QDialog::Accepted);
    });
    // The second handler serves the second call below and cancels it.
    script.then([](QDialog*) { return int(QDialog::Rejected); });
    // as the sales document calls it
    EXPECT_EQ(CallLauncher(QStringLiteral("SelectMember"), {}).toString().trimmed(), QStringLiteral("P1"));
    // A cancelled pick gives an empty text, not the code chosen in the call before, so the caller
    // can tell that nothing was picked.
    EXPECT_EQ(CallLauncher(QStringLiteral("SelectMember"), {}).toString(), QString());
}

// The argument 1 makes the dialog handle gifts, stored with TypeFlag 1; with 0 it handles member
// types. The test follows its states from browsing through adding to a shown row, which can then
// be edited.
TEST_F(MemberRecordsTest, TheGiftDialogAddsAGiftAndRefusesOneWithoutPoints)
{
    loginAdmin();
    TFrmCustomType f(1);
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("赠品管理"));
    EXPECT_EQ(f.state(), TFrmCustomType::Browsing);
    f.AddClick();
    EXPECT_TRUE(f.TypeDis->text().isEmpty());
    f.TypeName->setText(QStringLiteral("保温杯"));
    EXPECT_FALSE(f.SaveClick());
    EXPECT_EQ(messages->last(), QStringLiteral("需要积分不能为空!"));
    // A refused save stays in the adding state, so the missing points can be filled in and saved
    // without starting again.
    EXPECT_EQ(f.state(), TFrmCustomType::Adding);
    f.TypeJifen->setText(QStringLiteral("200"));
    ASSERT_TRUE(f.SaveClick());
    EXPECT_EQ(messages->last(), QStringLiteral("信息保存成功!"));
    ASSERT_EQ(f.List->recordCount(), 1);
    // A row has to be shown before it can be edited: EditClick works on the row the dialog shows.
    f.showRow(0);
    EXPECT_EQ(f.state(), TFrmCustomType::RowShown);
    EXPECT_TRUE(f.BtnEdit->isEnabled());
    f.EditClick();
    f.TypeNote->setText(QStringLiteral("夏季活动"));
    ASSERT_TRUE(f.SaveClick());
    EXPECT_EQ(text(QStringLiteral("SELECT TypeName || '/' || TypeJifen::text || '/' || TypeNote || '/' || TypeFlag::text "
                                  "FROM CustomInfo_Type WHERE TypeFlag = 1")),
              QStringLiteral("保温杯/200.0000/夏季活动/1"));
}

// The dialog writes the whole type from what it shows: a discount another workstation set
// meanwhile is not set back by a note typed over a stale copy.
TEST_F(MemberRecordsTest, AMemberTypeIsChangedOnlyOverTheRowTheDialogShowed)
{
    loginAdmin();
    const Result<int> type = members::saveMemberType(
        workstation(), {.kind = 0, .name = QStringLiteral("金卡会员"), .discount = Currency::parse(QStringLiteral("0.9")),
                        .points = Currency::fromInt(1)});
    ASSERT_TRUE(type.ok());
    // The row is read afresh at every call, so the same check serves before and after the
    // conflict. A note that is null would blank the whole text without the coalesce.
    const auto stored = [&] {
        return text(QStringLiteral("SELECT TypeDis::text || '/' || TypeJifen::text || '/' || coalesce(TypeNote, '') "
                                   "FROM CustomInfo_Type WHERE CustomType = :t"),
                    {{QStringLiteral(":t"), *type}});
    };
    TFrmCustomType f(0);
    open(f);
    const int row = f.List->findRow(QStringLiteral("CustomType"), *type);
    ASSERT_GE(row, 0);
    // Here the dialog takes its copy, 0.9 and 1. The order matters: the other workstation must
    // save after this and before SaveClick, or there is no conflict to find.
    f.showRow(row);
    f.EditClick();
    f.TypeNote->setText(QStringLiteral("老客户"));

    auto b = otherWorkstation(QStringLiteral("wsB"));
    // xmin is PostgreSQL's system column naming the transaction that wrote this version of the
    // row, so it changes with every update. Passing the current one lets the second workstation's
    // save through.
    const QString version = b->scalar(QStringLiteral("SELECT xmin::text FROM CustomInfo_Type WHERE CustomType = :t"),
                                      {{QStringLiteral(":t"), *type}})
                                .toString();
    ASSERT_TRUE(members::saveMemberType(operatorOn(*b, QStringLiteral("admin")),
                                        {.kind = 0, .id = *type, .name = QStringLiteral("金卡会员"),
                                         .discount = Currency::parse(QStringLiteral("0.8")), .points = Currency::fromInt(2),
                                         .version = version})
                    .ok());
    // Saving now would put 0.9 and 1 back over 0.8 and 2. The refusal keeps the dialog in editing,
    // and the empty last part below shows that the typed note was not stored either.
    EXPECT_FALSE(f.SaveClick());
    EXPECT_EQ(messages->last(), members::typetext::ChangedMeanwhile);
    EXPECT_EQ(f.state(), TFrmCustomType::Editing);
    EXPECT_EQ(stored(), QStringLiteral("0.8000/2.0000/"));

    // shown again, the dialog changes what the database holds now
    f.CancelClick();
    // The row is looked up by its id and shown anew, which gives the dialog the current values and
    // version. The same note then goes in beside 0.8 and 2.
    f.showRow(f.List->findRow(QStringLiteral("CustomType"), *type));
    f.EditClick();
    f.TypeNote->setText(QStringLiteral("老客户"));
    ASSERT_TRUE(f.SaveClick()) << messages->last().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("0.8000/2.0000/老客户"));
}

TEST_F(MemberRecordsTest, TheBlacklistAddsEntriesAndListsTheLastYear)
{
    loginOperator({300700, 300701, 300702, 300703});
    // An entry 400 days old lies outside the year the list shows at first, and turns up once the
    // date limit is taken off.
    sql(QStringLiteral("INSERT INTO CustomInfo_Hmd (CustomName, ZhengjianCode, FabuDate) VALUES ('旧单位', 'X1', getdate() - interval '400 days')"));
    {
        TFrmHeimingdanEdit e;
        e.setEntry(0);
        open(e);
        EXPECT_EQ(e.caption(), QStringLiteral("黑名单基础信息添加"));
        EXPECT_EQ(e.FabuDate->date(), today());
        e.CustomName->setText(QStringLiteral("某建材公司"));
        e.ZhengjianCode->setText(QStringLiteral("9133"));
        e.FabuMan->setText(QStringLiteral("市场监督局"));
        // Saving with New empties the form for another entry, so the name and code must be typed
        // again below. Repeating those two is enough for the refusal as a duplicate.
        ASSERT_TRUE(e.save(Save::New));
        EXPECT_TRUE(e.CustomName->text().isEmpty());
        EXPECT_EQ(e.FabuDate->date(), today());   // the date stays for the next entry
        e.CustomName->setText(QStringLiteral("某建材公司"));
        e.ZhengjianCode->setText(QStringLiteral("9133"));
        EXPECT_FALSE(e.save(Save::Stay));
        EXPECT_EQ(messages->last(), QStringLiteral("信息重复，不能保存!"));
    }
    TFrmHeimingdan f;
    open(f);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("InputManName")).toString(), QStringLiteral("操作员"));
    EXPECT_TRUE(f.BtnEdit->isEnabled());
    // Without the date limit the old entry joins the new one. The count of 2 also proves that the
    // refused duplicate left no row.
    f.dates.check->setChecked(false);
    f.BtnChaxun->click();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
}

TEST_F(MemberRecordsTest, TheBirthdayListShowsTheWindowOfTheParameterAndEveryCommandIsThere)
{
    // With 0 days the window is today alone, so the expected count depends on a single date.
    setParam(SysParam::BirthdayReminderDays, 0);
    loginAdmin();
    const QDate t = today();
    // 1990 is no leap year, so 29 February is cut to the month's last day: min(29, 28) gives 28.
    // On such a day the birthday falls outside the window, and the count expected below is 0.
    member({.code = QStringLiteral("H1"), .name = QStringLiteral("寿星"), .depart = shop,
            .birth = QDate(1990, t.month(), std::min(t.day(), QDate(1990, t.month(), 1).daysInMonth()))});
    // On the first of a month this birthday falls in the window too, and the stop flag is then
    // what keeps the member out.
    member({.code = QStringLiteral("H2"), .name = QStringLiteral("停用寿星"), .depart = shop, .flags = 1, .birth = QDate(1990, t.month(), 1)});
    TFrmCustomBrth f;
    open(f);
    ASSERT_EQ(f.ADOQuery1->recordCount(), t.month() == 2 && t.day() == 29 ? 0 : 1);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计:%1").arg(f.ADOQuery1->recordCount()));
    for (const char* id : {"N34", "N79", "N76", "N60", "N89"}) {
        const nav::CommandDef* cmd = nav::FindCommand(QLatin1String(id));
        ASSERT_NE(cmd, nullptr) << id;
        EXPECT_TRUE(nav::CommandAvailable(*cmd)) << id;
    }
}

// The member editor writes a changed 当前金额 / 当前积分 as an adjustment with its journal row,
// and never the balance it read over a recharge another workstation made while it stood open.
TEST_F(MemberRecordsTest, TheMemberEditorNeverWritesAnOldBalanceOverAnotherWorkstationsRecharge)
{
    const int id = member({.code = QStringLiteral("K1"), .name = QStringLiteral("钱七"), .depart = shop});
    // 10 and 500 are set without a journal row, so journalAddsUp below must use these same two
    // numbers as its starting point.
    sql(QStringLiteral("UPDATE CustomInfo SET DanJifen = 10, DanMoneys = 500 WHERE CustomID = :id"), {{QStringLiteral(":id"), id}});
    const auto balances = [&] {
        return text(QStringLiteral("SELECT DanJifen::text || '/' || DanMoneys::text FROM CustomInfo WHERE CustomID = :id"),
                    {{QStringLiteral(":id"), id}});
    };
    // the balances are what they started with plus every journal row
    const auto journalAddsUp = [&] {
        // The count is 1 when both balances match. For the money at the end: 500 + 200 - 50 - 50 =
        // 600. The coalesce makes a member without journal rows add 0 rather than null.
        return count(QStringLiteral("SELECT count(*) FROM CustomInfo c WHERE c.CustomID = :id"
                                    " AND c.DanJifen = 10 + (SELECT coalesce(sum(Jifen), 0) FROM CustomInfo_Xf WHERE CustomID = :id)"
                                    " AND c.DanMoneys = 500 + (SELECT coalesce(sum(CzMoneys), 0) FROM CustomInfo_Xf WHERE CustomID = :id)"),
                     {{QStringLiteral(":id"), id}}) == 1;
    };
    loginAdmin();
    TFrmCustomListEdit f;
    // The editor has to read its balances before the recharge below, otherwise it would already
    // show 700 and the save would go through.
    f.setMember(id, 0, nullptr);
    open(f);

    // another workstation recharges 200 while the editor shows 500
    auto other = otherWorkstation(QStringLiteral("wsB"));
    members::JournalEntry e;
    e.CustomID = id;
    e.DepartID = shop;
    e.JsrMan = QStringLiteral("admin");
    e.XFDate = QDateTime::currentDateTime();
    e.CzMoneys = *Currency::parse(QStringLiteral("200"));
    // The journal entry raises the balance along with its row: 500 becomes 700, while the points
    // stay at 10.
    ASSERT_TRUE(members::saveJournal(operatorOn(*other, QStringLiteral("admin")), e).ok());

    f.DanMoneys->setText(QStringLiteral("600"));
    f.CustomName->setText(QStringLiteral("钱七七"));
    // The editor compares with the 500 it read and finds 700. The whole save is refused, so the
    // new name, harmless in itself, is not stored either.
    EXPECT_FALSE(f.save(Save::Stay));
    EXPECT_EQ(messages->last(), members::membertext::BalanceChanged);
    EXPECT_EQ(balances(), QStringLiteral("10.0000/700.0000"));   // the recharge stands
    EXPECT_EQ(text(QStringLiteral("SELECT CustomName FROM CustomInfo WHERE CustomID = :id"), {{QStringLiteral(":id"), id}}),
              QStringLiteral("钱七"));
    EXPECT_TRUE(journalAddsUp());

    // opened again, the change typed moves the balances by its difference, with its row
    TFrmCustomListEdit g;
    g.setMember(id, 0, nullptr);
    open(g);
    // The fresh editor shows 700 and 10, so the typed values mean 650 - 700 = -50 in money and 4 -
    // 10 = -6 in points.
    g.DanMoneys->setText(QStringLiteral("650"));
    g.DanJifen->setText(QStringLiteral("4"));
    ASSERT_TRUE(g.save(Save::Stay));
    EXPECT_EQ(balances(), QStringLiteral("4.0000/650.0000"));
    // XFSource 2 picks out the editor's adjustments and leaves out the recharge. Both differences
    // share one row, beside the old balances they started from.
    EXPECT_EQ(text(QStringLiteral("SELECT XFtype || '/' || XFSource || '/' || OldJifen::text || '/' || Jifen::text || '/' ||"
                                  " OldCzMoneys::text || '/' || CzMoneys::text || '/' || InputMan || '/' || Notes"
                                  " || '/' || (XFCode <> '')::text FROM CustomInfo_Xf WHERE CustomID = :id AND XFSource = 2"),
                   {{QStringLiteral(":id"), id}}),
              QStringLiteral("1/2/10.0000/-6.0000/700.0000/-50.0000/admin/客户基础信息修改/true"));
    EXPECT_TRUE(journalAddsUp());
    // saved again from the same editor: compared with what it saved, the name alone writes no row
    g.CustomName->setText(QStringLiteral("钱七七"));
    ASSERT_TRUE(g.save(Save::Stay));
    // The base is now the 650 saved before, so this is another -50. Measured against the 700 read
    // on opening, it would be taken for a change of -100 or for a conflict.
    g.DanMoneys->setText(QStringLiteral("600"));
    ASSERT_TRUE(g.save(Save::Stay));
    EXPECT_EQ(balances(), QStringLiteral("4.0000/600.0000"));
    // Three saves from this editor leave two rows: one for -6 points and -50 money, one for the
    // later -50, and none for the name.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE CustomID = :id AND XFSource = 2"), {{QStringLiteral(":id"), id}}),
              2);
    EXPECT_TRUE(journalAddsUp());
}
