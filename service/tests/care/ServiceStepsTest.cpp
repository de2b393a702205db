// The customer-service steps: a follow-up visit marks its sale with bit 64 and keeps the
// reminder's count; complaint numbers; the outbox sent through a provider, kept queued
// without one, and marked in batches; the day counts; the promotion's numbers and texts;
// the SMS account's password kept encrypted; recordings named only inside their folder.
#include "ServiceFixture.h"

#include "CallRecords.h"
#include "Complaints.h"
#include "FollowUps.h"
#include "SmsGateway.h"
#include "SmsQueue.h"
#include "db/DataSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace service;

namespace {

// A provider that takes every message, or refuses the numbers it is told to.
class RecordingProvider : public SmsProvider {
public:
    QStringList sent;
    // While this is empty no real number matches it, and every message is taken.
    QString refuse;
    QString send(const SmsSettings& account, const QString& phone, const QString& text) override
    {
        Q_UNUSED(account);
        // Returns before the append, so a refused message never shows up in sent.
        if (phone == refuse) return QStringLiteral("号码无效");
        sent << phone + QLatin1Char('|') + text;
        return {};
    }
};

} // namespace

// Covers what a visit writes: its own row, the marks on the sale, a log line, and through bit 64
// the count of sales still to be visited.
TEST_F(ServiceTest, ASalesVisitMarksTheSaleWithItsOwnBitAndKeepsTheReminderCount)
{
    loginAdmin();
    const int m = member(QStringLiteral("M1"), QStringLiteral("周会员"));
    const int split = sale(QStringLiteral("XS0001"), 0, 1 | 32);   // a part of a batch split
    const int s = sale(QStringLiteral("XS0002"), m);
    const int before = notVisited();
    // Two sales exist but only XS0002 counts; the later comparisons with before - 1 rest on this
    // starting value.
    ASSERT_EQ(before, 1);   // the split part does not count

    // no grade: nothing written
    FollowUpVisit v{FollowUpMode::Sales, s, QString(), {}, {}, {}, QString(), {}};
    // The grade is checked before the first write, so a refused visit leaves no row behind.
    StepResult r = saveFollowUp(workstation(), v);
    EXPECT_EQ(r.message(), QStringLiteral("请选择回访结果!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Hf")), 0);

    v.grade = QStringLiteral("满意");
    v.praise = {QStringLiteral("态度好"), QStringLiteral("送货快")};
    v.suggestions = {QStringLiteral("多联系")};
    v.notes = QStringLiteral("  回访一次 ");
    ASSERT_TRUE(saveFollowUp(workstation(), v).ok());
    // 65 is 1 + 64: the bit is added to the flags the sale already had, which must survive the
    // visit.
    EXPECT_EQ(text(QStringLiteral("SELECT InOutFlags || '/' || YewuHuifangResult || '/' || EndHuifangMan || '/' || "
                                  "(EndHuifangDate IS NOT NULL) FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                   {{QStringLiteral(":r"), s}}),
              QStringLiteral("65/满意/admin/true"));
    // Each list is joined with commas into its own note column; the second list is empty, hence
    // the double slash. The notes lose their outer blanks. HuifangFlag 0 stands for a sales visit,
    // and customer and document number come from the sale, since the visit only names its id.
    EXPECT_EQ(text(QStringLiteral("SELECT HuifangFlag || '/' || CustomID || '/' || Dancode || '/' || HuifangNote1 || '/' || "
                                  "HuifangNote2 || '/' || HuifangNote3 || '/' || Notes || '/' || (HuifangDate IS NOT NULL) "
                                  "FROM CustomInfo_Hf WHERE ZhuRecNum = :r"),
                   {{QStringLiteral(":r"), s}}),
              QStringLiteral("0/%1/XS0002/态度好,送货快//多联系/回访一次/true").arg(m));
    EXPECT_EQ(notVisited(), before - 1);
    EXPECT_EQ(logLines(QStringLiteral("销售回访"), QStringLiteral("销售单号：XS0002")), 1);

    // a second visit adds its row and keeps the count; a member visit touches no sale
    v.grade = QStringLiteral("一般");
    ASSERT_TRUE(saveFollowUp(workstation(), v).ok());
    // The sale is marked already, so the second visit must not lower the count again.
    EXPECT_EQ(notVisited(), before - 1);
    ASSERT_TRUE(saveFollowUp(workstation(), {FollowUpMode::Member, m, QStringLiteral("非常满意"), {}, {}, {}, QString(), {}}).ok());
    // A member visit has flag 1, no sale id and an empty document number; the history and the list
    // of member visits have to tell the two kinds apart.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Hf WHERE HuifangFlag = 1 AND ZhuRecNum IS NULL AND Dancode = ''")), 1);
    // Still 1 + 32 = 33: none of the visits touched a sale other than its own.
    EXPECT_EQ(count(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), split}}), 33);
    EXPECT_EQ(logLines(QStringLiteral("客户回访"), QStringLiteral("客户回访 客户编号：M1")), 1);

    // the member's history holds the member visit and the sales visits of documents naming it
    const ListQuery h = followUpHistoryQuery(FollowUpMode::Member, m, m);
    DataSet hist;
    hist.open(h.sql(), h.params());
    // Two sales visits to XS0002, which names this member, and one member visit.
    EXPECT_EQ(hist.recordCount(), 3);
    const ListQuery visits = followUpMemberVisitsQuery(workstation().scopes, {.status = 0});
    DataSet only;
    only.open(visits.sql(), visits.params());
    EXPECT_EQ(only.recordCount(), 1);   // the member visit, never the sales visits
}

// Takes complaints through their whole life: refused input, numbering, handling, the freeze that
// follows, deletion, printing and the list filters. The later counts depend on which of the three
// complaints still exist.
TEST_F(ServiceTest, AComplaintIsNumberedInsideItsSaveAndFrozenOnceHandled)
{
    loginAdmin();
    ComplaintInput in = lateDelivery();
    in.BToushuMan.clear();
    EXPECT_EQ(saveComplaint(workstation(), in).message(), QStringLiteral("被投诉人不能为空!"));
    in.BToushuMan = QStringLiteral("S02");
    in.ChuliMan = QStringLiteral("S01");
    // Naming a handler asks for a way of handling even while the complaint is only being entered;
    // clearing the handler lifts the demand.
    EXPECT_EQ(saveComplaint(workstation(), in).message(), QStringLiteral("处理方式不能为空!"));
    in.ChuliMan.clear();
    const Result<SavedComplaint> first = saveComplaint(workstation(), in);
    // The same input saved twice must give two complaints with different numbers.
    const Result<SavedComplaint> second = saveComplaint(workstation(), in);
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(first->Tscode.startsWith(QStringLiteral("TSCL"))) << first->Tscode.toStdString();
    EXPECT_NE(first->Tscode, second->Tscode);
    EXPECT_EQ(text(QStringLiteral("SELECT ZDMan FROM Tscl WHERE TsRecnum = :r"), {{QStringLiteral(":r"), first->TsRecnum}}),
              QStringLiteral("admin"));

    // without a series the record number is the number
    sql(QStringLiteral("DELETE FROM SetXuhaoNo WHERE XuNo = 28"));
    const Result<SavedComplaint> third = saveComplaint(workstation(), in);
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third->Tscode, QString::number(third->TsRecnum));

    // handled without a date: the server's time; afterwards neither changed nor deleted
    ComplaintInput handle = in;
    handle.mode = ComplaintMode::Handle;
    handle.TsRecnum = first->TsRecnum;
    handle.ChuliMan = QStringLiteral("S01");
    // 0 is a real choice and is stored as 0; it must not be taken for "nothing chosen", which is
    // refused above.
    handle.ChuliFangan = 0;
    handle.ChuliMoney = Currency::parse(QStringLiteral("50"));
    // xmin is PostgreSQL's id of the transaction that wrote this row version. It changes with each
    // update, so a save can tell whether the row is still the one that was read.
    handle.version = text(QStringLiteral("SELECT xmin::text FROM Tscl WHERE TsRecnum = :r"), {{QStringLiteral(":r"), first->TsRecnum}});
    ASSERT_TRUE(saveComplaint(workstation(), handle).ok());
    // The amount comes back with four decimals, so 50 reads as 50.0000.
    EXPECT_EQ(text(QStringLiteral("SELECT Tscode || '/' || ChuliFangan || '/' || ChuliMoney || '/' || (ChuliDate IS NOT NULL) "
                                  "FROM Tscl WHERE TsRecnum = :r"),
                   {{QStringLiteral(":r"), first->TsRecnum}}),
              first->Tscode + QStringLiteral("/0/50.0000/true"));
    // The version in handle is out of date by now, yet the answer is that the complaint is
    // handled; this state takes precedence over a changed row.
    EXPECT_EQ(saveComplaint(workstation(), handle).message(), complainttext::Handled);
    EXPECT_EQ(deleteComplaint(workstation(), first->TsRecnum).message(), complainttext::Handled);
    // The second complaint was never handled and may go; deleting it again reports it as gone
    // instead of succeeding silently.
    EXPECT_TRUE(deleteComplaint(workstation(), second->TsRecnum).ok());
    EXPECT_EQ(deleteComplaint(workstation(), second->TsRecnum).message(), complainttext::Gone);

    markComplaintPrinted(workstation(), first->TsRecnum);
    // Called twice because PrintNum counts prints and is not a yes/no mark. The complaint is
    // handled by now, and printing it is still allowed.
    markComplaintPrinted(workstation(), first->TsRecnum);
    EXPECT_EQ(count(QStringLiteral("SELECT PrintNum FROM Tscl WHERE TsRecnum = :r"), {{QStringLiteral(":r"), first->TsRecnum}}), 2);

    // the state filters list exactly the printed and the handled complaints
    const auto listed = [&](ComplaintFilter f) {
        const ListQuery q = complaintListQuery(f);
        DataSet ds;
        ds.open(q.sql(), q.params());
        return ds.recordCount();
    };
    // Two complaints are left: the first, printed and handled, and the third, neither. Each filter
    // must therefore find one, and no filter finds both.
    EXPECT_EQ(listed({.printed = 2}), 1);
    EXPECT_EQ(listed({.printed = 1}), 1);
    EXPECT_EQ(listed({.handled = 2}), 1);
    EXPECT_EQ(listed({}), 2);
}

TEST_F(ServiceTest, HandlingKeepsTheComplaintAsEnteredWhenItsPersonsAreNotListed)
{
    loginAdmin();
    // entered by S02 about S01; both have left the handler's staff list since, so the closed
    // boxes of the handling editor show nobody
    const int id = scalar(QStringLiteral("INSERT INTO Tscl (Tscode, TsDate, TsMan, TsTel, TsNote, ZDMan, BToushuMan) VALUES "
                                         "('TS9', '2026-03-01 10:00', '钱女士', '13600000000', '砖色不对', 'S02', 'S01') "
                                         "RETURNING TsRecnum"))
                       .toInt();
    // Only the handling fields are filled; the entry fields stay empty, as the closed boxes
    // deliver them. Handling must not write these empty values over what was entered.
    ComplaintInput handle;
    handle.mode = ComplaintMode::Handle;
    handle.TsRecnum = id;
    handle.DepartID = shop;
    handle.ChuliMan = QStringLiteral("S01");
    handle.ChuliFangan = 1;
    handle.version = text(QStringLiteral("SELECT xmin::text FROM Tscl WHERE TsRecnum = :r"), {{QStringLiteral(":r"), id}});
    // The second save runs only if the first one failed, because the streamed message is evaluated
    // on failure alone. It is there to show the reason.
    ASSERT_TRUE(saveComplaint(workstation(), handle).ok()) << saveComplaint(workstation(), handle).message().toStdString();
    // The first six values must equal the INSERT above, with the date printed with its seconds;
    // only the department and the way of handling come from this save.
    EXPECT_EQ(text(QStringLiteral("SELECT TsMan || '/' || TsTel || '/' || TsNote || '/' || ZDMan || '/' || BToushuMan || '/' || "
                                  "TsDate::text || '/' || DepartID || '/' || ChuliFangan FROM Tscl WHERE TsRecnum = :r"),
                   {{QStringLiteral(":r"), id}}),
              QStringLiteral("钱女士/13600000000/砖色不对/S02/S01/2026-03-01 10:00:00/%1/1").arg(shop));
}

// Follows the outbox states through a send: FsFlag 0 is queued, 1 sent, 2 being sent. Only a sent
// message keeps a send time.
TEST_F(ServiceTest, AQueuedMessageLeavesThroughTheProviderAndStaysQueuedWithoutOne)
{
    loginAdmin();
    const int a = sms(QStringLiteral("13900000011"), QStringLiteral("您好"));
    const int b = sms(QStringLiteral("13900000012"), QStringLiteral("再见"));
    // Already sent, so that a later request naming it shows it is not sent twice.
    const int done = sms(QStringLiteral("13900000013"), QStringLiteral("早发了"), QVariant(), QString(), true);

    // none configured: nothing changes, the step says so
    const Result<SendOutcome> none = sendQueuedSms(workstation(), nullptr, {a, b});
    EXPECT_EQ(none.message(), smsgatetext::NoProvider);
    // The refusal comes before any message is claimed, so both are still at flag 0.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dx WHERE fsrq IS NULL AND FsFlag = 0")), 2);

    RecordingProvider provider;
    provider.refuse = QStringLiteral("13900000012");
    // sending not enabled in the account settings
    EXPECT_EQ(sendQueuedSms(workstation(), &provider, {a, b}).message(), smsgatetext::NotEnabled);
    SmsSettings s = loadSmsSettings(db());
    s.enabled = true;
    s.prefix = QStringLiteral("【砖厂】");
    saveSmsSettings(workstation(), s);

    const Result<SendOutcome> out = sendQueuedSms(workstation(), &provider, {a, b, done});
    ASSERT_TRUE(out.ok());
    // Three ids are passed, but the message sent earlier counts neither as sent nor as failed.
    EXPECT_EQ(out->sent, 1);
    EXPECT_EQ(out->failed, 1);
    EXPECT_EQ(provider.sent, QStringList{QStringLiteral("13900000011|【砖厂】您好")});
    EXPECT_EQ(text(QStringLiteral("SELECT FsFlag || '/' || (fsrq IS NOT NULL) FROM dx WHERE bh = :b"), {{QStringLiteral(":b"), a}}),
              QStringLiteral("1/true"));
    // the refused one is queued again
    EXPECT_EQ(text(QStringLiteral("SELECT FsFlag || '/' || (fsrq IS NOT NULL) FROM dx WHERE bh = :b"), {{QStringLiteral(":b"), b}}),
              QStringLiteral("0/false"));

    // a message another workstation is sending right now is left to it; one whose sender
    // stopped in the middle of the send long ago goes out
    const int busy = sms(QStringLiteral("13900000014"), QStringLiteral("正在发"));
    const int stuck = sms(QStringLiteral("13900000015"), QStringLiteral("卡住了"));
    // Flag 2 with a fresh FsClaim is the claim of another sender; taking the message over now
    // could deliver it twice.
    sql(QStringLiteral("UPDATE dx SET FsFlag = 2, FsClaim = getdate() WHERE bh = :b"), {{QStringLiteral(":b"), busy}});
    // An hour is beyond the time a claim holds. Without such a limit a message whose sender died
    // would stay at flag 2 for good.
    sql(QStringLiteral("UPDATE dx SET FsFlag = 2, FsClaim = getdate() - interval '1 hour' WHERE bh = :b"), {{QStringLiteral(":b"), stuck}});
    const Result<SendOutcome> again = sendQueuedSms(workstation(), &provider, {busy, stuck});
    ASSERT_TRUE(again.ok());
    // The busy message is passed over without failing the step, and its claim is left as it was.
    EXPECT_EQ(again->sent, 1);
    EXPECT_EQ(provider.sent.last(), QStringLiteral("13900000015|【砖厂】卡住了"));
    EXPECT_EQ(text(QStringLiteral("SELECT FsFlag || '/' || (fsrq IS NOT NULL) FROM dx WHERE bh = :b"), {{QStringLiteral(":b"), busy}}),
              QStringLiteral("2/false"));
}

TEST_F(ServiceTest, MarksChangeOnlyTheMessagesInTheOtherStateInOneStatement)
{
    loginAdmin();
    const int a = sms(QStringLiteral("1"), QStringLiteral("x"));
    const int b = sms(QStringLiteral("2"), QStringLiteral("y"), QVariant(), QStringLiteral("2026-01-01 08:00"), true);
    // Sets a known send time, so that overwriting it with the current time would be noticed below.
    sql(QStringLiteral("UPDATE dx SET fsrq = '2026-01-02 09:00' WHERE bh = :b"), {{QStringLiteral(":b"), b}});
    // The result counts changed messages, not ids passed: b is sent already, so only a counts.
    EXPECT_EQ(markSms(workstation(), {a, b}, true).value(), 1);
    // the message sent before keeps its send time
    EXPECT_EQ(text(QStringLiteral("SELECT fsrq::text FROM dx WHERE bh = :b"), {{QStringLiteral(":b"), b}}),
              QStringLiteral("2026-01-02 09:00:00"));
    // Both are marked as sent by now, so both change; going back to queued clears the send time
    // along with the flag.
    EXPECT_EQ(markSms(workstation(), {a, b}, false).value(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dx WHERE fsrq IS NULL AND FsFlag = 0")), 2);
    // -1 stands for a refusal, which cannot be mistaken for a number of deleted messages.
    EXPECT_EQ(deleteSms(workstation(), {a, b}).valueOr(-1), 2);
}

TEST_F(ServiceTest, DayCountsGroupByMonthAndKindWithTheTotalLast)
{
    loginAdmin();
    // Runs the statistics for one filter and grouping. The data set is handed out through a
    // pointer so that each result stays open while the next one is made.
    const auto counts = [&](const SmsCountFilter& f, SmsGrouping g) {
        const ListQuery q = smsStatisticsQuery(f, g);
        auto ds = std::make_unique<DataSet>();
        ds->open(q.sql(), q.params());
        return ds;
    };
    // nothing in the range: the total row alone, its count empty
    auto empty = counts({.from = QDate(2026, 1, 1), .to = QDate(2026, 3, 31)}, SmsGrouping::Month);
    ASSERT_EQ(empty->recordCount(), 1);
    // The total is null here, not 0, so whoever reads it has to expect an empty value.
    EXPECT_TRUE(empty->value(0, QStringLiteral("SumDay")).isNull());

    // The three messages differ in kind (empty, 0, 10) and in date: one in January, two in March,
    // and two of the three on a 31st.
    sms(QStringLiteral("1"), QStringLiteral("a"), QVariant(), QStringLiteral("2026-01-31 10:00"));
    sms(QStringLiteral("2"), QStringLiteral("b"), 0, QStringLiteral("2026-03-31 10:00"));
    sms(QStringLiteral("3"), QStringLiteral("c"), 10, QStringLiteral("2026-03-05 10:00"));
    auto months = counts({.from = QDate(2026, 1, 1), .to = QDate(2026, 3, 31)}, SmsGrouping::Month);
    // January, March and the total; February has no messages and gets no row.
    ASSERT_EQ(months->recordCount(), 3);
    // The latest month comes first.
    EXPECT_EQ(months->value(0, QStringLiteral("hj")).toString(), QStringLiteral("2026年3月"));
    EXPECT_EQ(months->value(0, QStringLiteral("SumDay")).toInt(), 2);
    EXPECT_EQ(months->value(2, QStringLiteral("hj")).toString(), QStringLiteral("合计"));
    // The total row adds each day column across the months: 31 January and 31 March make 2.
    EXPECT_EQ(months->value(2, QStringLiteral("day31")).toInt(), 2);
    EXPECT_EQ(months->value(2, QStringLiteral("day5")).toInt(), 1);

    // empty and 0 kinds form two groups, both named 手动添加
    auto kinds = counts({.from = QDate(2026, 1, 1), .to = QDate(2026, 3, 31)}, SmsGrouping::Kind);
    // The groups for empty, 0 and 10, and the total.
    ASSERT_EQ(kinds->recordCount(), 4);
    int manual = 0;
    // The loop leaves out the total in row 3. The comparison yields 0 or 1, so the sum is the
    // number of rows with that name.
    for (int r = 0; r < 3; ++r) manual += kinds->value(r, QStringLiteral("hj")).toString() == QStringLiteral("手动添加");
    EXPECT_EQ(manual, 2);
    auto promo = counts({.from = QDate(2026, 1, 1), .to = QDate(2026, 3, 31), .kindItem = 8}, SmsGrouping::Month);
    // One month and the total: the filter finds messages although none is stored with kind 8, so
    // kindItem is a choice in the list and not the stored value.
    EXPECT_EQ(promo->recordCount(), 2);

    // calls by person: the unanswered ones form a group of their own
    sql(QStringLiteral("INSERT INTO RepInfo_TelReced (TelDate, TelCode, ZdMan) VALUES ('2026-02-28 09:00', '139', 'S01'), "
                       "('2026-02-28 10:00', '138', NULL)"));
    // The end date is included up to its last hour; both calls were made during 28 February.
    const ListQuery c = callStatisticsQuery({.from = QDate(2026, 2, 1), .to = QDate(2026, 2, 28)}, CallGrouping::Person);
    DataSet calls;
    calls.open(c.sql(), c.params());
    // S01, the group without a person, and the total, whose 2 shows that the unanswered call is
    // counted too.
    ASSERT_EQ(calls.recordCount(), 3);
    EXPECT_EQ(calls.value(2, QStringLiteral("SumDay")).toInt(), 2);
    EXPECT_EQ(calls.value(2, QStringLiteral("day28")).toInt(), 2);
}

TEST_F(ServiceTest, PromotionNumbersAndTexts)
{
    struct Case {
        const char* prefix;
        const char* begin;
        const char* end;
        QStringList numbers;
    };
    // The running number is padded with zeros until prefix and number have 11 digits: a prefix of
    // 7 leaves four places, so 1 becomes 0001, and a prefix of 8 leaves three, so 98 becomes 098.
    // Both ends of the range are included.
    const Case cases[] = {{"1391234", "1", "3", {QStringLiteral("13912340001"), QStringLiteral("13912340002"), QStringLiteral("13912340003")}},
                          {"1391234", "5", "3", {}},
                          {"13912345", "98", "99", {QStringLiteral("13912345098"), QStringLiteral("13912345099")}}};
    for (const Case& c : cases) {
        PromotionInput in{.range = true, .prefix = QString::fromLatin1(c.prefix), .begin = QString::fromLatin1(c.begin),
                          .end = QString::fromLatin1(c.end), .texts = {QStringLiteral("t")}, .captions = {QStringLiteral("发送内容")}};
        // A range whose begin lies after its end passes the check too and simply yields no
        // numbers, so callers must cope with an empty list.
        EXPECT_TRUE(checkPromotion(in).ok());
        EXPECT_EQ(promotionNumbers(in), c.numbers) << c.prefix << c.begin;
    }
    PromotionInput shortPrefix{.range = true, .prefix = QStringLiteral("139123"), .begin = QStringLiteral("1"), .end = QStringLiteral("2")};
    // The prefix has 6 digits, one fewer than required.
    EXPECT_EQ(checkPromotion(shortPrefix).message(), QStringLiteral("请输入号码前缀大于等于7位.."));
    PromotionInput tooLong{.range = true, .prefix = QStringLiteral("1391234"), .begin = QStringLiteral("1"), .end = QStringLiteral("12345")};
    // 7 digits of prefix and 5 of the end number make 12, one more than a number may have.
    EXPECT_EQ(checkPromotion(tooLong).message(), QStringLiteral("号码段结束数长度+号码前缀长度不能超过11位.."));
    PromotionInput noText{.list = QStringLiteral("13900000000"), .texts = {QStringLiteral("a"), QStringLiteral(" ")},
                          .captions = {QStringLiteral("随机1"), QStringLiteral("随机2")}};
    // Each text is paired with the caption at the same position; the second text is only a blank,
    // so its caption is named.
    EXPECT_EQ(checkPromotion(noText).message(), QStringLiteral("请输入随机2后才发送.."));
    // Both marks in full-width brackets become the last four digits, 5678, while the bare word 尾号
    // at the start stays. Outer blanks are cut off.
    EXPECT_EQ(promotionText(QStringLiteral(" 尾号（尾号）的客户，（尾号）专享 "), QStringLiteral("13912345678")),
              QStringLiteral("尾号5678的客户，5678专享"));
}

// Saves, looks at the column itself and loads again: the column must not show the password, and
// loading must give it back unchanged.
TEST_F(ServiceTest, TheAccountPasswordIsStoredEncrypted)
{
    loginAdmin();
    SmsSettings s = loadSmsSettings(db());
    EXPECT_TRUE(s.password.isEmpty());
    s.code = QStringLiteral("brick");
    s.password = QStringLiteral("s3cret");
    s.remindBelow = QStringLiteral("5a00");   // no count: refused, never the digits 500 picked out of it
    s.templates[6] = QStringLiteral("&客户名称&您好");
    EXPECT_EQ(saveSmsSettings(workstation(), s).message(), QStringLiteral("短信剩余条数输入错误！"));
    // One wrong field refuses the whole save; the password, valid in itself, was not written
    // either.
    EXPECT_TRUE(text(QStringLiteral("SELECT DxPwr FROM SysSetInfo WHERE Infocode = 1")).isEmpty());
    s.remindBelow = QStringLiteral("500");
    saveSmsSettings(workstation(), s);
    const QString stored = text(QStringLiteral("SELECT DxPwr FROM SysSetInfo WHERE Infocode = 1"));
    EXPECT_FALSE(stored.isEmpty());
    // Only the absence of the plain text is asked for, so the test does not depend on the exact
    // form of the stored value.
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));
    const SmsSettings back = loadSmsSettings(db());
    EXPECT_EQ(back.password, QStringLiteral("s3cret"));
    EXPECT_EQ(back.remindBelow, QStringLiteral("500"));
    EXPECT_EQ(back.templates.value(6), QStringLiteral("&客户名称&您好"));
    // A field stands between two & signs in the template but is passed here by its bare name; the
    // signs vanish together with it.
    EXPECT_EQ(fillTemplateFields(back.templates.value(6), {{QStringLiteral("客户名称"), QStringLiteral("周会员")}}), QStringLiteral("周会员您好"));
}

TEST_F(ServiceTest, RecordingsAreNamedOnlyInsideTheirFolder)
{
    // The folder and its files are removed when dir goes out of scope, also when an assertion ends
    // the test early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* n : {"a.wav", "b.WAV", "c.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The extension is compared without regard to case, the text file is left out, and the names
    // come back without their folder.
    EXPECT_EQ(recordingFiles(dir.path()), (QStringList{QStringLiteral("a.wav"), QStringLiteral("b.WAV")}));
    EXPECT_EQ(recordingPath(dir.path(), QStringLiteral("a.wav")), QDir(dir.path()).absoluteFilePath(QStringLiteral("a.wav")));
    // A step up, an absolute path, the parent folder itself, a file that does not exist and an
    // empty name all give an empty path, so callers must test for that before opening. "../a.wav"
    // is refused although a file called a.wav does exist inside the folder.
    for (const char* bad : {"../a.wav", "/etc/passwd", "..", "missing.wav", ""})
        EXPECT_TRUE(recordingPath(dir.path(), QString::fromLatin1(bad)).isEmpty()) << bad;
}
