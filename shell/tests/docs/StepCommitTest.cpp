// One commit per step, its log line with it: a step of the shared life cycle writes its
// operation-log line inside its own transaction, under the menu its form names, so the step
// and its line are stored together or not at all; and a step whose commit answer is lost
// tells the operator whether it was stored.
#include "Guarded.h"
#include "Relay.h"
#include "ShellFixture.h"

#include "docs/LifeCycle.h"
#include "ui/BaseForm.h"

namespace {

QString zh(const char* s) { return QString::fromUtf8(s); }

// The approval form files the lines of the steps it runs under its own menu.
const QString kFormMenu = zh("单据审核");

class StepCommitTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loginAdmin();
        sql(QStringLiteral("CREATE TABLE sc_doc (id serial PRIMARY KEY, no varchar(30), flags integer DEFAULT 0,"
                           " PrintMan varchar(20), PrintDate timestamp, PrintNum integer DEFAULT 0, CheckMan varchar(20),"
                           " CheckDate timestamp)"));
        form.setCaption(zh("测试单"));
        form.setHintCaption(zh("提示"));
    }

    static lifecycle::DocKind kind()
    {
        lifecycle::DocKind k;
        k.table = QStringLiteral("sc_doc");
        k.key = QStringLiteral("id");
        k.numberColumn = QStringLiteral("no");
        k.flagsColumn = QStringLiteral("flags");
        k.bits = {1, 2, 0, 0, 0};
        k.caption = zh("测试单");
        k.approveLog = zh("审核测试单号：");
        return k;
    }
    int doc(const QString& no)
    {
        return scalar(QStringLiteral("INSERT INTO sc_doc (no, flags) VALUES (:n, 1) RETURNING id"), {{QStringLiteral(":n"), no}}).toInt();
    }
    int flags(int id) { return scalar(QStringLiteral("SELECT flags FROM sc_doc WHERE id = :i"), {{QStringLiteral(":i"), id}}).toInt(); }
    // The log lines of a document's approval, as "menu|remark".
    QStringList logLines(const QString& no)
    {
        DataSet q(db());
        q.open(QStringLiteral("SELECT c_menu || '|' || c_remarks AS line FROM z_sys_log WHERE c_remarks LIKE '%' || :n ORDER BY i_id"),
               {{QStringLiteral(":n"), no}});
        QStringList out;
        for (int i = 0; i < q.recordCount(); ++i) out << q.value(i, QStringLiteral("line")).toString();
        return out;
    }
    // The workstation on connection c as the approval form uses it: its lines under the form's menu.
    Workstation approvalForm(Connection& c) const
    {
        Workstation ws = simulatedWorkstation(c);
        ws.log = [log = ws.log](const QString&, const QString& remark) { log(kFormMenu, remark); };
        return ws;
    }
    // The approval as the form runs it: done, or its failure in the form's message box.
    bool approveOnForm(int id, const Workstation& ws)
    {
        return guardedStep(&form, QStringLiteral("BtnCheckClick"), zh("审核出错！"), [&] {
                   return lifecycle::approve(kind(), id, ws, lifecycle::NoSeenVersion{"the commit is what this test watches"}).ok();
               }).value_or(false);
    }

    BaseForm form;
};

// The connection breaks around the approval's commit: the form says "done" exactly when the
// approval is stored, with its one line under the form's menu, and otherwise that nothing was
// stored, with no line.
TEST_F(StepCommitTest, AnApprovalWhoseConnectionBreaksAtItsCommitSaysWhetherItWasStored)
{
    testsupport::Relay relay(testsupport::TestDatabase::instance().settings().port);
    ConnectionSettings s = testsupport::TestDatabase::instance().settings();
    s.host = QStringLiteral("127.0.0.1");
    s.port = relay.port();
    struct Case {
        const char* name;
        testsupport::Relay::Cut cut;
        bool stored;
    };
    const Case cases[] = {
        {"the answer to COMMIT is lost", testsupport::Relay::Cut::AfterCommit, true},
        {"the connection breaks right after the answer", testsupport::Relay::Cut::AfterCommitAnswer, true},
        {"COMMIT does not reach the server", testsupport::Relay::Cut::BeforeCommit, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString no = QStringLiteral("SC%1").arg(++n);
        const int id = doc(no);
        Connection relayed(QStringLiteral("relayed"));
        QString error;
        ASSERT_TRUE(relayed.open(s, &error)) << error.toStdString();
        const Workstation ws = approvalForm(relayed);
        messages->clear();
        relay.cutAt(c.cut);
        EXPECT_EQ(approveOnForm(id, ws), c.stored) << c.name;
        EXPECT_EQ(relay.cuts(), n) << c.name;
        EXPECT_EQ(flags(id), c.stored ? 1 | 2 : 1) << c.name;
        if (c.stored) {
            EXPECT_TRUE(messages->entries().isEmpty()) << c.name << ": " << messages->last().toStdString();
            EXPECT_EQ(logLines(no), QStringList{kFormMenu + zh("|审核测试单号：") + no}) << c.name;
        } else {
            EXPECT_EQ(messages->last(), zh("审核出错！\n与数据库服务器的连接已中断，本次操作没有保存，请检查网络后重试。")) << c.name;
            EXPECT_EQ(logLines(no), QStringList()) << c.name;
            // done again, it is stored once, with one line
            EXPECT_TRUE(approveOnForm(id, ws)) << c.name;
            EXPECT_EQ(logLines(no).size(), 1) << c.name;
        }
    }
}

// A step that fails after it has written leaves neither its marks nor its line: a line that
// cannot be written fails the step, and a commit the server refuses takes the line with it.
TEST_F(StepCommitTest, AStepAndItsLogLineAreStoredTogetherOrNotAtAll)
{
    sql(QStringLiteral("CREATE FUNCTION sc_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$BEGIN RAISE EXCEPTION 'refused by the test'; END$$"));
    sql(QStringLiteral("CREATE TRIGGER sc_log_refused BEFORE INSERT ON z_sys_log FOR EACH ROW "
                       "WHEN (NEW.c_remarks LIKE '%SC-LOG') EXECUTE FUNCTION sc_refuse()"));
    sql(QStringLiteral("CREATE CONSTRAINT TRIGGER sc_commit_refused AFTER UPDATE ON sc_doc DEFERRABLE INITIALLY DEFERRED "
                       "FOR EACH ROW WHEN (NEW.no = 'SC-COMMIT') EXECUTE FUNCTION sc_refuse()"));
    struct Case {
        const char* name;
        const char* no;
    };
    const Case cases[] = {
        {"its log line cannot be written", "SC-LOG"},
        {"the server refuses its commit", "SC-COMMIT"},
    };
    for (const Case& c : cases) {
        const QString no = QString::fromLatin1(c.no);
        const int id = doc(no);
        messages->clear();
        EXPECT_FALSE(approveOnForm(id, approvalForm(db()))) << c.name;
        EXPECT_EQ(messages->last(), zh("审核出错！")) << c.name;
        EXPECT_EQ(flags(id), 1) << c.name;
        EXPECT_TRUE(scalar(QStringLiteral("SELECT CheckMan FROM sc_doc WHERE id = :i"), {{QStringLiteral(":i"), id}}).isNull()) << c.name;
        EXPECT_EQ(logLines(no), QStringList()) << c.name;
        EXPECT_FALSE(db().InTransaction()) << c.name;
    }
    // and a step that goes through stores its one line
    const int id = doc(QStringLiteral("SC-OK"));
    EXPECT_TRUE(approveOnForm(id, approvalForm(db())));
    EXPECT_EQ(flags(id), 1 | 2);
    EXPECT_EQ(logLines(QStringLiteral("SC-OK")), QStringList{kFormMenu + zh("|审核测试单号：SC-OK")});
}

} // namespace
