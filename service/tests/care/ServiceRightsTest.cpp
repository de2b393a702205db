// Customer service and short messages: every step checks the operator's right itself, with
// the list's sentence; a message is queued only for one number (digits with an optional
// leading "+", 5 to 15 of them, within the outbox's column), each wrong row named; a message
// longer than the provider takes is never handed to it.
#include "ServiceFixture.h"

#include "Complaints.h"
#include "FollowUps.h"
#include "SmsGateway.h"
#include "SmsQueue.h"

#include <functional>

using namespace service;

namespace {

// A provider that takes texts up to its limit.
class ShortProvider : public SmsProvider {
public:
    // One "phone|text" entry per accepted call, in call order, so a test can compare exactly what
    // was handed over, signature included.
    QStringList sent;
    QString send(const SmsSettings&, const QString& phone, const QString& text) override
    {
        sent << phone + QLatin1Char('|') + text;
        // An empty string means the message was taken; a provider that refuses returns its reason
        // instead.
        return {};
    }
    // The limit covers signature and text together: a signature of 4 with a text of 5 makes 9 and
    // fits, with a text of 7 it makes 11 and does not.
    int maxTextLength() const override { return 10; }
};

class ServiceRightsTest : public ServiceTest {
protected:
    // Gives S01 every right but r, so a refusal can only come from the right under test. The
    // lambda holds r by value because the workstation outlives this call.
    Workstation without(Right r)
    {
        Workstation w = operatorOn(db(), QStringLiteral("S01"));
        w.hasRight = [r](int id) { return id != int(r); };
        return w;
    }
    // Folds the tables the steps write into one string; equal strings before and after a step show
    // that it wrote nothing there. The coalesce calls matter: in SQL a null joined with || makes
    // the whole string null, and two nulls would compare equal whatever had changed.
    QString state()
    {
        return text(QStringLiteral(
            "SELECT (SELECT count(*) || ':' || coalesce(sum(PrintNum), 0) || ':' || count(ChuliDate) FROM Tscl)"
            " || '|' || (SELECT count(*) FROM CustomInfo_Hf) || '|' || (SELECT count(*) || ':' || count(fsrq) || ':'"
            " || coalesce(string_agg(haoma, ',' ORDER BY bh), '') FROM dx) || '|' || (SELECT coalesce(DxCode, '') FROM SysSetInfo"
            " WHERE Infocode = 1) || '|' || (SELECT count(*) FROM StoreGoodsInOut WHERE InOutFlags & 64 = 64)"));
    }
};

TEST_F(ServiceRightsTest, EveryStepRefusesAnOperatorWithoutItsRight)
{
    loginAdmin();
    ComplaintInput in = lateDelivery();
    // Handling, printing and deleting below need a complaint that exists; otherwise they could be
    // refused for a missing row instead of a missing right.
    const int complaint = saveComplaint(workstation(), in).value().TsRecnum;
    ComplaintInput handle = in;
    handle.mode = ComplaintMode::Handle;
    handle.TsRecnum = complaint;
    handle.ChuliMan = QStringLiteral("S01");
    // A handler without a way of handling is refused with another sentence, so both are filled in
    // to leave the right as the only obstacle.
    handle.ChuliFangan = 0;
    const int queued = sms(QStringLiteral("13900000011"), QStringLiteral("您好"));
    const int customer = member(QStringLiteral("M01"), QStringLiteral("王五"));
    const int sold = sale(QStringLiteral("XS01"), customer);
    FollowUpVisit visit{FollowUpMode::Member, customer, QStringLiteral("满意")};
    FollowUpVisit salesVisit{FollowUpMode::Sales, sold, QStringLiteral("满意")};
    SmsSettings settings = loadSmsSettings(db());
    settings.code = QStringLiteral("NEW");
    const QVector<QueuedSms> one{{QStringLiteral("13900000012"), QStringLiteral("促销"), 10, QString()}};

    // The steps return different result types; refusal() brings them to StepResult so that one
    // loop can run them all.
    struct Case {
        const char* step;
        Right right;
        const char* sentence;
        std::function<StepResult(const Workstation&)> run;
    };
    // All cases share the same rows, which works only because a refused step changes nothing. 短信新增
    // and 短信修改 test the same right and differ in the id: 0 adds a message, an existing id edits
    // it, and each has its own sentence.
    const Case cases[] = {
        {"投诉新增", Right::ComplaintAddEdit, "你没有权限新增或修改投诉！", [&](const Workstation& ws) { return saveComplaint(ws, in).refusal(); }},
        {"投诉处罚", Right::ComplaintPenalty, "你没有权限处罚！", [&](const Workstation& ws) { return saveComplaint(ws, handle).refusal(); }},
        {"投诉打印", Right::ComplaintPrint, "你没有权限打印！", [&](const Workstation& ws) { return markComplaintPrinted(ws, complaint); }},
        {"投诉删除", Right::ComplaintDelete, "你没有权限删除！", [&](const Workstation& ws) { return deleteComplaint(ws, complaint); }},
        {"客户回访", Right::CustomerFollowUp, "你没有权限回访！", [&](const Workstation& ws) { return saveFollowUp(ws, visit); }},
        {"销售回访", Right::SalesFollowUp, "你没有权限回访！", [&](const Workstation& ws) { return saveFollowUp(ws, salesVisit); }},
        {"短信新增", Right::SmsRecordAddEdit, "没有新增权限,不能操作！",
         [&](const Workstation& ws) { return saveManualSms(ws, 0, QStringLiteral("13900000013"), QStringLiteral("x"), QStringLiteral("短信")).refusal(); }},
        {"短信修改", Right::SmsRecordAddEdit, "没有修改权限,不能操作！",
         [&](const Workstation& ws) { return saveManualSms(ws, queued, QStringLiteral("13900000013"), QStringLiteral("x"), QStringLiteral("短信")).refusal(); }},
        {"短信导入", Right::SmsRecordAddEdit, "没有新增权限,不能操作！",
         [&](const Workstation& ws) { return importSms(ws, {{2, QStringLiteral("13900000012"), QStringLiteral("x")}}).refusal(); }},
        {"全部处理为已发送", Right::SmsRecordMarkAll, "没有短信批处理权限！",
         [&](const Workstation& ws) { return markSms(ws, {queued}, true).refusal(); }},
        {"短信促销", Right::SmsPromotion, "你没有权限进行此操作！", [&](const Workstation& ws) { return queuePromotion(ws, one).refusal(); }},
        {"短信及模版", Right::SmsSettings, "你没有权限进行此操作！", [&](const Workstation& ws) { return saveSmsSettings(ws, settings); }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so a step that did write fails its own case and not the ones
        // after it.
        const QString before = state();
        EXPECT_EQ(c.run(without(c.right)).message(), QString::fromUtf8(c.sentence)) << c.step;
        EXPECT_EQ(state(), before) << c.step;
    }
    // with the right the promotion goes out as the operator's
    EXPECT_EQ(queuePromotion(workstation(), one).value(), 1);
}

// Follows the number check through its callers: called directly, then behind a typed message, an
// import, a batch and a promotion. Each caller adds its own way of naming the place of the fault.
TEST_F(ServiceRightsTest, AMessageIsQueuedOnlyForOneNumberAndTheWrongRowIsNamed)
{
    loginAdmin();
    struct Case {
        const char* phone;
        const char* fault;
    };
    // Blanks around a number are tolerated, blanks inside it are not. Separators are reported
    // before wrong characters, and a line break appears as a space in the sentence. The length
    // limits are met from both sides: 5 digits pass, 4 and 16 do not.
    const Case cases[] = {
        {"13900000001", ""},
        {" +8613900000001 ", ""},
        {"10086", ""},
        {"", "手机号码不能为空！"},
        {"1390000;1390001,1390002", "每条短信只能有一个手机号码：1390000;1390001,1390002"},
        {"13900000001\n13900000002", "每条短信只能有一个手机号码：13900000001 13900000002"},
        {"13900000001，13900000002", "每条短信只能有一个手机号码：13900000001，13900000002"},
        {"abc", "手机号码只能是数字，可带开头的+号：abc"},
        {"-1", "手机号码只能是数字，可带开头的+号：-1"},
        {"139 0000 0001", "手机号码只能是数字，可带开头的+号：139 0000 0001"},
        {"1390", "手机号码应为5至15位数字：1390"},
        {"1234567890123456", "手机号码应为5至15位数字：1234567890123456"},
    };
    for (const Case& c : cases) EXPECT_EQ(smsPhoneFault(QString::fromUtf8(c.phone)), QString::fromUtf8(c.fault)) << c.phone;
    // longer than the outbox keeps: told, not the database's "value too long"
    const QString tooLong(60, QLatin1Char('1'));
    // 60 digits also break the 15-digit rule, yet the column's sentence comes back, so the column
    // width has to be checked first.
    EXPECT_EQ(smsPhoneFault(tooLong), QStringLiteral("手机号码超过50个字符！"));
    const Result<int> typed = saveManualSms(workstation(), 0, tooLong, QStringLiteral("x"), QStringLiteral("短信"));
    EXPECT_EQ(typed.message(), QStringLiteral("手机号码超过50个字符！"));
    // The result also names the input box that the caller should put the cursor in.
    EXPECT_EQ(typed.focus(), QStringLiteral("Edthaoma"));
    EXPECT_EQ(saveManualSms(workstation(), 0, QStringLiteral("a;b"), QStringLiteral("x"), QStringLiteral("短信")).message(),
              QStringLiteral("每条短信只能有一个手机号码：a;b"));

    // the import names each row that is not one number and queues the others
    const Result<SmsImportOutcome> imported = importSms(workstation(), {{2, QStringLiteral("13900000001"), QStringLiteral("a")},
                                                                        {3, QStringLiteral("a;b,c"), QStringLiteral("b")},
                                                                        {4, QStringLiteral("abc"), QStringLiteral("c")},
                                                                        {5, QStringLiteral("-1"), QStringLiteral("d")},
                                                                        {6, QStringLiteral("13900000002"), QStringLiteral(" ")}});
    // The import succeeds as a whole although four of its five rows are refused; the faults are in
    // problems, not in the result's message.
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(imported->added, 1);
    // The row number is the one passed with each row, not its position: the second entry is 第3行.
    // The last row has a good number but a blank text, which is refused as empty.
    EXPECT_EQ(imported->problems, (QStringList{QStringLiteral("第3行：每条短信只能有一个手机号码：a;b,c"),
                                               QStringLiteral("第4行：手机号码只能是数字，可带开头的+号：abc"),
                                               QStringLiteral("第5行：手机号码只能是数字，可带开头的+号：-1"), QStringLiteral("第6行：发送内容不能为空！")}));
    // Removes the one imported message, so the count of 0 at the end speaks for the batch and the
    // promotion checks alone.
    sql(QStringLiteral("DELETE FROM dx"));

    // a batch with one wrong number queues nothing and names it
    const Result<int> batch = queueSms(workstation(), {{QStringLiteral("13900000001"), QStringLiteral("a"), 6, QString()},
                                                       {QStringLiteral("abc"), QStringLiteral("b"), 6, QString()}});
    // A batch carries no row numbers, so the position counted from 1 is named. The first entry is
    // valid but must not be queued either.
    EXPECT_EQ(batch.message(), QStringLiteral("第2条：手机号码只能是数字，可带开头的+号：abc"));
    // the promotion's list names its line
    PromotionInput promotion{.list = QStringLiteral("13900000001\n\n13900000002;13900000003"), .texts = {QStringLiteral("t")},
                             .captions = {QStringLiteral("发送内容")}};
    // The blank second line still counts, which makes the faulty line the third, as the operator
    // sees it in the box. Only line breaks separate numbers; a semicolon does not.
    EXPECT_EQ(checkPromotion(promotion).message(), QStringLiteral("第3行：每条短信只能有一个手机号码：13900000002;13900000003"));
    EXPECT_EQ(checkPromotion(promotion).focus(), QStringLiteral("MemoHaomaList"));
    PromotionInput range{.range = true, .prefix = QStringLiteral("139abcd"), .begin = QStringLiteral("1"), .end = QStringLiteral("2"),
                         .texts = {QStringLiteral("t")}, .captions = {QStringLiteral("发送内容")}};
    // The prefix has the required 7 characters, so it is the letters that are refused and not the
    // length.
    EXPECT_EQ(checkPromotion(range).message(), QStringLiteral("号码前缀和号码段只能是数字.."));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dx")), 0);
}

TEST_F(ServiceRightsTest, AMessageTheProviderCannotTakeStaysQueuedWithItsReason)
{
    loginAdmin();
    SmsSettings s = loadSmsSettings(db());
    // Without this the whole send is refused before any single message is looked at.
    s.enabled = true;
    s.prefix = QStringLiteral("【砖厂】");
    ASSERT_TRUE(saveSmsSettings(workstation(), s).ok());
    const int fits = sms(QStringLiteral("13900000011"), QStringLiteral("您好，欢迎"));             // 4 + 5 characters
    const int longer = sms(QStringLiteral("13900000012"), QStringLiteral("您好，欢迎光临"));     // 4 + 7
    // The helper puts the number in the outbox unchecked; saveManualSms would refuse it. Sending
    // must therefore check the number once more.
    const int wrong = sms(QStringLiteral("139;138"), QStringLiteral("您好"));                     // written before the checks
    ShortProvider provider;
    const Result<SendOutcome> out = sendQueuedSms(workstation(), &provider, {fits, longer, wrong});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->sent, 1);
    // The provider saw only the message of 9 characters; the other two were stopped before the
    // call.
    EXPECT_EQ(provider.sent, QStringList{QStringLiteral("13900000011|【砖厂】您好，欢迎")});
    // Problems follow the order of the ids passed in. The length is given with the signature, 4 +
    // 7 = 11, so the operator knows how much to cut.
    EXPECT_EQ(out->problems, (QStringList{QStringLiteral("13900000012：短信内容（含签名）共11个字，超过短信服务每条最多10个字，请缩短后再发送"),
                                          QStringLiteral("139;138：每条短信只能有一个手机号码：139;138")}));
    // Both held back messages have no send time and flag 0 again, so they can be sent once
    // corrected.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dx WHERE fsrq IS NULL AND FsFlag = 0")), 2);
}

} // namespace
