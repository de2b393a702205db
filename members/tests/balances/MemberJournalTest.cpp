// The journal's rule under every writer: after any sequence of recharges, withdrawals,
// redemptions and clearings each member's balances equal the sums of the journal, every row's
// "before" is the balance the row found, and nothing goes below zero.
#include "MembersFixture.h"

#include "MemberRecords.h"
#include "TwoWorkstations.h"
#include "cash/MoneyDocument.h"
#include "db/DataSet.h"
#include "docs/MemberJournalRow.h"
#include "print/PrintKindData.h"

using namespace members;

namespace {

struct JournalCase {
    const char* what;
    char kind;            // 'r' recharge/withdrawal, 'g' redemption, 'c' clearing (half)
    const char* pts;      // points typed (r), or nullptr
    const char* amount;   // amount typed (r), or nullptr
    int pieces;           // redemption: pieces of the 50-point gift
    const char* refusal;  // expected refusal; nullptr: done
    const char* pointsAfter;
    const char* storedAfter;
};

} // namespace

TEST_F(MembersTest, JournalAndBalancesAgreeAfterEveryKindOfChange)
{
    gift(u("保温杯"), "50");
    const int m = member(QStringLiteral("HY01"));
    const JournalCase cases[] = {
        {"recharge of points and money", 'r', "200", "300", 0, nullptr, "200", "300"},
        {"points only leave the money alone", 'r', "9.5", nullptr, 0, nullptr, "209.5", "300"},
        {"a withdrawal within the stored value", 'r', nullptr, "-120.25", 0, nullptr, "209.5", "179.75"},
        {"a withdrawal beyond it", 'r', nullptr, "-179.76", 0, "客户余额不足，不能提现!", "209.5", "179.75"},
        {"points taken beyond the balance", 'r', "-300", nullptr, 0, "客户积分不足，不能扣减!", "209.5", "179.75"},
        {"a redemption of 3 pieces", 'g', nullptr, nullptr, 3, nullptr, "59.5", "179.75"},
        {"a redemption beyond the points", 'g', nullptr, nullptr, 2, "当前积分余额不足，不能兑换!", "59.5", "179.75"},
        {"a half clearing", 'c', nullptr, nullptr, 0, nullptr, "29.75", "179.75"},
        {"nothing charged", 'r', nullptr, nullptr, 0, "充值积分或金额必须充值一个!", "29.75", "179.75"},
        {"a withdrawal of everything", 'r', nullptr, "-179.75", 0, nullptr, "29.75", "0"},
    };
    const Workstation ws = workstation();
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.what);
        StepResult r;
        if (c.kind == 'c') {
            r = clearPoints(ws, {0, 0, ClearingWay::Half, QStringLiteral("0.5"), QString()}).refusal();
        } else {
            const Result<SavedJournal> s = saveJournal(ws, c.kind == 'g' ? redeem(m, u("保温杯"), c.pieces) : charge(m, c.pts, c.amount));
            r = s.refusal();
        }
        EXPECT_EQ(r.message(), c.refusal ? u(c.refusal) : QString());
        EXPECT_EQ(points(m), money(c.pointsAfter));
        EXPECT_EQ(stored(m), money(c.storedAfter));
    }
    // the balances are the journal's sums, and each row starts where the one before ended
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT sum(Jifen) FROM CustomInfo_Xf"))), points(m));
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT sum(CzMoneys) FROM CustomInfo_Xf"))), stored(m));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM (SELECT OldJifen, coalesce(lag(OldJifen + coalesce(Jifen, 0)) OVER w, 0) AS prev,"
                                   " OldCzMoneys, CzMoneys FROM CustomInfo_Xf WINDOW w AS (ORDER BY XFRecnum)) x WHERE OldJifen <> prev")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")), 6);
    // points only: no money columns; recharges and redemptions numbered in their own series
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE Jifen = 9.5 AND CzMoneys IS NULL AND OldCzMoneys IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT XFCode) FROM CustomInfo_Xf WHERE XFtype IN (1, 2) AND XFCode <> ''")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE XFtype = 2 AND DhGoodsName = :g AND DhNumber = 3"
                                   " AND Jifen = -150 AND OldJifen = 209.5"),
                    {{QStringLiteral(":g"), u("保温杯")}}),
              1);
}

TEST_F(MembersTest, AReceiptThatIsNotSavedTakesTheRechargeBackWithIt)
{
    const int m = member(QStringLiteral("HY02"));
    Workstation ws = workstation();
    // the log line is a statement of the save: written inside its transaction, gone with it
    QStringList lines;
    ws.log = [&](const QString& menu, const QString& remark) {
        lines << menu + QLatin1Char('/') + remark + (db().InTransaction() ? QStringLiteral("/inside") : QStringLiteral("/after"));
    };
    int seenRow = 0;
    const Result<SavedJournal> refused = saveJournal(ws, charge(m, nullptr, "500"), [&](Connection& db, const SavedJournal& s) {
        // the receipt sees the numbered journal row inside the transaction
        seenRow = db.scalar(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE XFRecnum = :r AND XFCode = :c"),
                            {{QStringLiteral(":r"), s.XFRecnum}, {QStringLiteral(":c"), s.XFCode}})
                      .toInt();
        return StepResult::refuse(journaltext::ReceiptCancelled);
    });
    EXPECT_EQ(refused.message(), journaltext::ReceiptCancelled);
    EXPECT_EQ(seenRow, 1);
    EXPECT_EQ(stored(m), money("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")), 0);

    const Result<SavedJournal> done = saveJournal(ws, charge(m, nullptr, "500"), [](Connection& db, const SavedJournal& s) {
        db.execute(QStringLiteral("INSERT INTO dx (czy, nr, YewuCode) VALUES ('t', 'receipt', :c)"), {{QStringLiteral(":c"), s.XFCode}});
        return StepResult::done();
    });
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(lines, QStringList{u("充值提现/充值提现 客户编号：HY02 充值金额：500.00/inside")});
    EXPECT_EQ(stored(m), money("500"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dx WHERE YewuCode = :c"), {{QStringLiteral(":c"), done->XFCode}}), 1);
}

TEST_F(MembersTest, TheLogAndTheMessagesWriteAmountsAsTheProgramShowsThem)
{
    gift(u("保温杯"), "50");
    const int m = member(QStringLiteral("HY05"), "187.5", "100", -1, 0, QStringLiteral("13900000005"));
    sql(QStringLiteral("UPDATE SysSetInfo SET ZulinTixianDx = :r, ZulinJifenDx = :g WHERE Infocode = 1"),
        {{QStringLiteral(":r"), u("&客户名称&充值&充值金额&元，余额&原余额&→&客户余额&元，积分&原积分&+&充值积分&=&客户积分&")},
         {QStringLiteral(":g"), u("兑换&兑换商品&&兑换数量&件，用&兑换积分&分，余&客户积分&分，余额&客户余额&元")}});
    dm->SysParams[int(SysParam::MemberSms)] = 1;
    const Workstation ws = workstation();
    struct Case {
        members::JournalEntry entry;
        const char* remark;
        const char* message;
    };
    const Case cases[] = {
        {charge(m, "12.5", "200"), "充值提现 客户编号：HY05 充值积分：12.5 充值金额：200.00",
         "会员HY05充值200.00元，余额100.00→300.00元，积分187.5+12.5=200"},
        {redeem(m, u("保温杯"), 3), "积分兑换 客户编号：HY05 兑换商品：保温杯 消耗积分：150", "兑换保温杯3件，用150分，余50分，余额0.00元"},
        {charge(m, "0.0625", "-0.5"), "充值提现 客户编号：HY05 充值积分：0.0625 充值金额：-0.50",
         "会员HY05充值-0.50元，余额300.00→299.50元，积分50+0.0625=50.0625"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark);
        const Result<SavedJournal> s = saveJournal(ws, c.entry);
        ASSERT_TRUE(s.ok()) << s.message().toStdString();
        EXPECT_EQ(journalLogRemark(c.entry, QStringLiteral("HY05"), *s), u(c.remark));
        EXPECT_TRUE(queueJournalSms(ws, c.entry.kind, s->XFRecnum));
        EXPECT_EQ(scalar(QStringLiteral("SELECT nr FROM dx WHERE YewuCode = :c"), {{QStringLiteral(":c"), s->XFCode}}).toString(), u(c.message));
    }
}

TEST_F(MembersTest, TwoWorkstationsOnOneMemberNeitherLoseAChangeNorOverdraw)
{
    const int m = member(QStringLiteral("HY03"), "0", "100");
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    const Workstation wa = simulatedWorkstation(*a), wb = simulatedWorkstation(*b);
    const auto step = [m, this](const Workstation& w, const char* amount,
                                testsupport::TwoWorkstations* race) -> testsupport::TwoWorkstations::Step {
        return [&w, m, amount, race, this] {
            return saveJournal(w, charge(m, nullptr, amount), [race](Connection&, const SavedJournal&) {
                       if (race) race->hold();
                       return StepResult::done();
                   })
                .refusal();
        };
    };
    {   // two recharges: both count
        testsupport::TwoWorkstations race;
        const auto [first, second] = race.run(step(wa, "30", &race), step(wb, "45", nullptr));
        EXPECT_TRUE(first.done()) << first.error.toStdString();
        EXPECT_TRUE(second.done()) << second.error.toStdString();
        EXPECT_TRUE(race.secondWaited());
        EXPECT_EQ(stored(m), money("175"));
    }
    {   // two withdrawals of 100: the second finds 75 left and is refused
        testsupport::TwoWorkstations race;
        const auto [first, second] = race.run(step(wa, "-100", &race), step(wb, "-100", nullptr));
        EXPECT_TRUE(first.done()) << first.error.toStdString();
        EXPECT_EQ(second.answer, journaltext::MoneyShort);
        EXPECT_EQ(stored(m), money("75"));
    }
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT 100 + sum(CzMoneys) FROM CustomInfo_Xf"))), stored(m));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE OldCzMoneys = 130 AND CzMoneys = 45")), 1);
}

TEST_F(MembersTest, ClearingTakesTheShareOfEveryMemberInScopeOnce)
{
    struct Case { const char* before; ClearingWay way; const char* ratio; const char* after; };
    const Case cases[] = {
        {"120", ClearingWay::All, "1", "0"},
        {"7", ClearingWay::Half, "0.5", "3.5"},
        {"10.005", ClearingWay::Half, "0.5", "5.0025"},
        {"-8", ClearingWay::All, "1", "0"},
        {"40", ClearingWay::Custom, "0.3", "28"},
        {"40", ClearingWay::Custom, "0", "40"},
    };
    const Workstation ws = workstation();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        sql(QStringLiteral("DELETE FROM CustomInfo_Xf"));
        sql(QStringLiteral("DELETE FROM CustomInfo"));
        const int m = member(QStringLiteral("C%1").arg(++n), c.before);
        const int outside = member(QStringLiteral("X%1").arg(n), "50", "0", Depart2);
        const int noDepart = member(QStringLiteral("N%1").arg(n), "10", "0", 0);
        const Result<ClearingDone> r = clearPoints(ws, {0, 0, c.way, QString::fromLatin1(c.ratio), QString()});
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(r->members, 2);
        EXPECT_EQ(points(m), money(c.after));
        EXPECT_EQ(points(outside), money("50"));
        EXPECT_LT(points(noDepart), money("10.0001"));
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT OldJifen + Jifen FROM CustomInfo_Xf WHERE CustomID = :m AND XFtype = 3"),
                                               {{QStringLiteral(":m"), m}})),
                  money(c.after));
    }
    // the note of a custom share, and a second 清零 finds nothing left
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notes FROM CustomInfo_Xf LIMIT 1")).toString(), u("积分清理0%"));
    EXPECT_TRUE(clearPoints(ws, {0, 0, ClearingWay::All, QStringLiteral("1"), QString()}).ok());
    EXPECT_EQ(clearPoints(ws, {0, 0, ClearingWay::All, QStringLiteral("1"), QString()}).message(), clearingtext::NothingToClear);
    EXPECT_EQ(clearPoints(ws, {0, 0, ClearingWay::Custom, QStringLiteral("1.2"), QString()}).message(), clearingtext::RatioAboveOne);
    EXPECT_EQ(clearPoints(ws, {0, 0, ClearingWay::Custom, QString(), QString()}).message(), clearingtext::NoRatio);
    // a share read as typed: "5e-1" is no share of a half
    for (const char* typed : {"5e-1", "０.5", "0,5"})
        EXPECT_EQ(clearPoints(ws, {0, 0, ClearingWay::Custom, QString::fromUtf8(typed), QString()}).message(), clearingtext::NoRatio) << typed;
    EXPECT_EQ(clearingNote(ClearingWay::Custom, money("0.3")), u("积分清理30%"));
}

// A journal row is business of the department that handled it, as 部门统计 and 客户统计 count
// it: the scope and the chosen 部门 apply to that department, not to the member's own.
TEST_F(MembersTest, HistoryListsTheScopeKindAndDatesAsked)
{
    const Workstation ws = workstation();
    const int in = member(QStringLiteral("H1"), "0", "0");
    const int out = member(QStringLiteral("H2"), "0", "0", Depart2);
    ASSERT_TRUE(saveJournal(ws, charge(in, "5", nullptr)).ok());
    ASSERT_TRUE(clearPoints(ws, {0, 0, ClearingWay::All, QStringLiteral("1"), QString()}).ok());
    // the member of the other shop served here, and one of ours served there
    const auto handled = [&](int member, int depart) {
        MemberJournalRow r;
        r.customId = member;
        r.oldMoneys = money("0").toVariant();
        r.moneys = money("9").toVariant();
        r.departId = depart;
        r.operatorId = QStringLiteral("op1");
        WriteMemberJournalRow(db(), r);
    };
    handled(out, Depart);
    handled(in, Depart2);
    const auto rows = [&](HistoryFilter f) {
        const ListQuery q = historyQuery(f, OperatorScopes());
        SqlResult r = db().run(q.sql(), q.params());
        QStringList out;
        while (r.next()) out << r.value(QStringLiteral("customcode")).toString() + QLatin1Char(':') + r.value(QStringLiteral("xftypename")).toString();
        return out;
    };
    HistoryFilter today;
    today.from = today.to = QDate::currentDate();
    // H1's recharge and clearing here, H2's recharge here; not H1's at the other shop
    QStringList listed = rows(today);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u("H1:充值提现"), u("H1:积分清理"), u("H2:充值提现")}));
    HistoryFilter here = today;
    here.DepartID = Depart;   // the clearing names no department
    listed = rows(here);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u("H1:充值提现"), u("H2:充值提现")}));
    here.DepartID = Depart2;   // outside the scope
    EXPECT_TRUE(rows(here).isEmpty());
    HistoryFilter clearing = today;
    clearing.kind = 4;
    EXPECT_EQ(rows(clearing), QStringList{u("H1:积分清理")});
    HistoryFilter yesterday;
    yesterday.from = yesterday.to = QDate::currentDate().addDays(-1);
    EXPECT_TRUE(rows(yesterday).isEmpty());
}

// A row of kind 1 is one of three things, and the history names each as the reports count it:
// money paid in or taken out (充值提现), stored value used on a receipt or given back with it
// (余额抵扣), a balance changed in the member editor (余额调整). Only a recharge or withdrawal
// (and a redemption) prints a slip again: the step refuses the others, and the slip's data
// finds no recharge under their numbers, so no paper says that money came in that never did.
TEST_F(MembersTest, StoredValueRowsAreNamedByWhereTheyCameFromAndOnlyRechargesPrintASlip)
{
    const Workstation ws = workstation();
    const int m = member(QStringLiteral("HY1"), "100", "0");
    gift(u("雨伞"), "40");
    const auto rowOf = [&](const QString& where) {
        return scalar(QStringLiteral("SELECT XFRecnum FROM CustomInfo_Xf WHERE CustomID = :m AND ") + where, {{QStringLiteral(":m"), m}})
            .toInt();
    };
    ASSERT_TRUE(saveJournal(ws, charge(m, nullptr, "500")).ok());
    const int recharge = rowOf(QStringLiteral("XFtype = 1 AND CzMoneys = 500"));
    ASSERT_TRUE(saveJournal(ws, redeem(m, u("雨伞"), 1)).ok());
    const int redemption = rowOf(QStringLiteral("XFtype = 2"));
    // a receipt pays 300 from the stored value, and a deleted sale's receipt gives 20 back
    ASSERT_TRUE(accounts::UseMemberBalance(db(), QStringLiteral("op1"), m, money("300"), Depart).ok());
    const int used = rowOf(QStringLiteral("XFtype = 1 AND CzMoneys = -300"));
    {
        MemberJournalRow back;
        back.source = MemberJournalSource::Receipt;
        back.customId = m;
        back.oldMoneys = money("200").toVariant();
        back.moneys = money("20").toVariant();
        back.operatorId = QStringLiteral("op1");
        sql(QStringLiteral("UPDATE CustomInfo SET DanMoneys = DanMoneys + 20 WHERE CustomID = :m"), {{QStringLiteral(":m"), m}});
        WriteMemberJournalRow(db(), back);
    }
    const int givenBack = rowOf(QStringLiteral("XFtype = 1 AND CzMoneys = 20"));
    // the member editor corrects the balance from 220 to 250
    {
        MemberBalanceEdit edit;
        edit.customId = m;
        edit.readJifen = edit.typedJifen = money("60");
        edit.readMoneys = money("220");
        edit.typedMoneys = money("250");
        const Workstation editor = operatorOn(db(), QStringLiteral("op1"));
        Transaction t(db());
        ASSERT_TRUE(adjustMemberBalances(editor, edit).ok());
        t.commit();
    }
    const int adjusted = rowOf(QStringLiteral("XFtype = 1 AND CzMoneys = 30"));
    ASSERT_TRUE(clearPoints(ws, {0, 0, ClearingWay::All, QStringLiteral("1"), QString()}).ok());
    const int cleared = rowOf(QStringLiteral("XFtype = 3"));

    struct Case {
        const char* what;
        int row;
        const char* listedAs;           // 消费类型
        HistoryKind kind;               // the 查询类型 that lists it
        std::optional<PrintKind> slip;  // what 特权打印 prints; nullopt: refused
    };
    const Case cases[] = {
        {"a recharge", recharge, "充值提现", HistoryKind::Recharge, PrintKind::MemberRecharge},
        {"a redemption", redemption, "积分兑换", HistoryKind::Redemption, PrintKind::MemberRedemption},
        {"stored value used on a receipt", used, "余额抵扣", HistoryKind::BalanceUsed, std::nullopt},
        {"stored value given back with a receipt", givenBack, "余额抵扣", HistoryKind::BalanceUsed, std::nullopt},
        {"the member editor's correction", adjusted, "余额调整", HistoryKind::BalanceAdjusted, std::nullopt},
        {"a clearing", cleared, "积分清理", HistoryKind::Clearing, std::nullopt},
    };
    const auto listed = [&](HistoryKind kind) {
        HistoryFilter f;
        f.from = f.to = QDate::currentDate();
        f.kind = int(kind);
        const ListQuery q = historyQuery(f, OperatorScopes());
        DataSet h(db());
        h.open(q.sql(), q.params());
        QMap<int, QString> rows;
        for (int r = 0; r < h.recordCount(); ++r)
            rows[h.value(r, QStringLiteral("XFRecnum")).toInt()] = h.value(r, QStringLiteral("XFtypeName")).toString();
        return rows;
    };
    const QMap<int, QString> all = listed(HistoryKind::All);
    EXPECT_EQ(all.size(), 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.row, 0);
        EXPECT_EQ(all.value(c.row), u(c.listedAs));
        const QMap<int, QString> ofKind = listed(c.kind);
        EXPECT_TRUE(ofKind.contains(c.row));
        for (const QString& name : ofKind) EXPECT_EQ(name, u(c.listedAs));

        const Result<JournalReprint> r = journalReprint(ws, c.row);
        const QString number = scalar(QStringLiteral("SELECT XFCode FROM CustomInfo_Xf WHERE XFRecnum = :r"), {{QStringLiteral(":r"), c.row}})
                                   .toString();
        if (c.slip) {
            ASSERT_TRUE(r.ok()) << r.message().toStdString();
            EXPECT_EQ(r->kind, *c.slip);
            EXPECT_EQ(r->XFCode, number);
        } else {
            EXPECT_EQ(r.message(), journaltext::NotReprintable);
        }
        // the recharge slip's data holds only a recharge or withdrawal
        if (!number.isEmpty()) {
            DataSet doc(db()), lines(db());
            OpenPrintKindData(PrintKind::MemberRecharge, number, doc, lines);
            EXPECT_EQ(doc.recordCount(), c.slip == PrintKind::MemberRecharge ? 1 : 0);
        }
    }
    // a row that is gone is said to be gone, and without the right nothing is printed again
    EXPECT_EQ(journalReprint(ws, cleared + 1000).message(), journaltext::RowGone);
    loginOperator({int(Right::ConsumptionDetails)}, {.departs = {Depart}, .home = Depart}, QStringLiteral("op2"));
    EXPECT_EQ(journalReprint(workstation(), recharge).message(), journaltext::NoRight);
}

// The recharge's message goes to the member's one number: none for a member without a number,
// and none for one whose number is not one number, which the dialog is told; the journal row
// stands either way.
TEST_F(MembersTest, TheJournalMessageIsQueuedOnlyForOneNumber)
{
    dm->SysParams[int(SysParam::MemberSms)] = 1;
    sql(QStringLiteral("UPDATE SysSetInfo SET ZulinTixianDx = '&客户名称&充值&充值金额&' WHERE Infocode = 1"));
    struct Case {
        const char* tel;
        bool queued;
        const char* refusal;   // empty: none
    };
    const Case cases[] = {
        {"13900000001", true, ""},
        {" +8613900000002 ", true, ""},
        {"", false, ""},
        {"13900000003;13900000004", false, "未发送短信：每条短信只能有一个手机号码：13900000003;13900000004"},
        {"13900000005\n13900000006", false, "未发送短信：每条短信只能有一个手机号码：13900000005 13900000006"},
        {"0571-88888888", false, "未发送短信：手机号码只能是数字，可带开头的+号：0571-88888888"},
        {"abc", false, "未发送短信：手机号码只能是数字，可带开头的+号：abc"},
        {"-1", false, "未发送短信：手机号码只能是数字，可带开头的+号：-1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const int m = member(QStringLiteral("SMS%1").arg(++n), "0", "0", -1, 0, QString::fromUtf8(c.tel));
        const Result<SavedJournal> saved = saveJournal(workstation(), charge(m, nullptr, "10"));
        ASSERT_TRUE(saved.ok()) << c.tel;
        const Result<bool> sms = queueJournalSms(workstation(), JournalKind::Recharge, saved->XFRecnum);
        EXPECT_EQ(sms.message(), u(c.refusal)) << c.tel;
        EXPECT_EQ(sms.ok() && *sms, c.queued) << c.tel;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dx WHERE YewuCode = :c"), {{QStringLiteral(":c"), saved->XFCode}}), c.queued ? 1 : 0)
            << c.tel;
        EXPECT_EQ(stored(m), money("10")) << c.tel;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(haoma, ',' ORDER BY bh) FROM dx")).toString(),
              QStringLiteral("13900000001,+8613900000002"));
}

TEST_F(MembersTest, ARechargeThatAsksForItsReceiptMovesNoStoredValueWithoutIt)
{
    dm->SysParams[int(SysParam::RechargeOpensReceipt)] = 1;
    const int m = member(QStringLiteral("HY02"));
    const Workstation ws = workstation();
    // what the receipt step leaves in the recharge's transaction
    auto receiptOf = [](const char* amount) {
        return [amount](Connection& db, const SavedJournal& s) {
            if (amount)
                db.execute(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, SumMoneys) VALUES ('SK1', 0, 1, :r, :m)"),
                           {{QStringLiteral(":r"), s.XFRecnum}, {QStringLiteral(":m"), money(amount).toVariant()}});
            return StepResult::done();
        };
    };
    struct Case {
        const char* what;
        std::function<StepResult(Connection&, const SavedJournal&)> receipt;
        QString refusal;
    };
    const Case cases[] = {
        {"no receipt step", nullptr, journaltext::ReceiptCancelled},
        {"a receipt step that saved nothing", receiptOf(nullptr), journaltext::ReceiptCancelled},
        {"a receipt of another amount", receiptOf("400"), journaltext::ReceiptDiffers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saveJournal(ws, charge(m, nullptr, "500"), c.receipt).message(), c.refusal);
        EXPECT_EQ(stored(m), money("0"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 0);
    }
    ASSERT_TRUE(saveJournal(ws, charge(m, nullptr, "500"), receiptOf("500")).ok());
    EXPECT_EQ(stored(m), money("500"));
    // points alone take no money, so no receipt
    ASSERT_TRUE(saveJournal(ws, charge(m, "10", nullptr)).ok());
    // an amount beyond what any balance may hold is refused before anything is written
    EXPECT_EQ(saveJournal(ws, charge(m, nullptr, "1000000000000"), receiptOf("1000000000000")).message(),
              u("充值金额超出范围（金额的绝对值须小于1,000,000,000,000）！"));
    EXPECT_EQ(stored(m), money("500"));
}
