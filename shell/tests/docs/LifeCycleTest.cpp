// The shared steps of a kind's life on a kind that has every state: the print mark against
// the state seen before the print dialog, rejection with its reason, reversal, and a kind's
// own part that refuses and takes the whole step back with it.
#include "ShellFixture.h"
#include "TwoWorkstations.h"

#include "docs/LifeCycle.h"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

class LifeCycleTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loginAdmin();
        sql(QStringLiteral("CREATE TABLE lc_doc (id serial PRIMARY KEY, kind integer NOT NULL, no varchar(30), flags integer DEFAULT 0,"
                           " PrintMan varchar(20), PrintDate timestamp, PrintNum integer DEFAULT 0, CheckMan varchar(20),"
                           " CheckDate timestamp, RejMan varchar(20), RejDate timestamp, RejNote varchar(200), amount numeric(19,4))"));
        sql(QStringLiteral("CREATE TABLE lc_line (doc integer, amount numeric(19,4))"));
    }

    // Maps the shared steps onto lc_doc. kindValue 7 matches what doc() inserts. The texts member
    // keeps its defaults, so a test can compare with k.texts or with a fresh KindTexts.
    static lifecycle::DocKind kind()
    {
        lifecycle::DocKind k;
        k.table = QStringLiteral("lc_doc");
        k.key = QStringLiteral("id");
        k.kindColumn = QStringLiteral("kind");
        k.kindValue = 7;
        k.numberColumn = QStringLiteral("no");
        k.flagsColumn = QStringLiteral("flags");
        // As the tests below show, printing sets 1, approval 2, rejection 8 and reversal 4. A
        // printed and approved document reads 1 | 2 = 3, and once reversed 3 | 4 = 7.
        k.bits = {1, 2, 8, 4, 0};
        k.rejectManColumn = QStringLiteral("RejMan");
        k.rejectDateColumn = QStringLiteral("RejDate");
        k.rejectNoteColumn = QStringLiteral("RejNote");
        k.caption = u8("测试单");
        k.printLog = u8("打印测试单号：");
        k.approveLog = u8("审核测试单号：");
        k.rejectLog = u8("拒审测试单号：");
        k.reverseLog = u8("红冲测试单号：");
        return k;
    }

    // Inserts a row directly in the wanted state, so a test need not run the earlier steps. With
    // flags 3 the document counts as approved although PrintMan and CheckMan are still null.
    int doc(int flags, const QString& no = QStringLiteral("T0001"))
    {
        return scalar(QStringLiteral("INSERT INTO lc_doc (kind, no, flags, amount) VALUES (7, :n, :f, 100) RETURNING id"),
                      {{QStringLiteral(":n"), no}, {QStringLiteral(":f"), flags}})
            .toInt();
    }
    int flags(int id) { return scalar(QStringLiteral("SELECT flags FROM lc_doc WHERE id = :i"), {{QStringLiteral(":i"), id}}).toInt(); }
    // Matches the whole remark, prefix and number together, so the count covers one kind of step
    // on one document number.
    int logLines(const QString& text)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = :r"), {{QStringLiteral(":r"), text}}).toInt();
    }
};

TEST_F(LifeCycleTest, ThePrintMarkComparesTheStateSeenBeforeTheDialog)
{
    const lifecycle::DocKind k = kind();
    const int id = doc(0);
    const Workstation ws = workstation();
    // Must be read before the other print, while flags and PrintNum are still 0. Read later, it
    // would match the row and the late call would go through.
    const lifecycle::SeenState seen = lifecycle::seen(k, id, db());

    // another workstation prints it while this one's print dialog is open
    ASSERT_TRUE(lifecycle::markPrinted(k, id, ws).ok());
    const Result<lifecycle::KindRow> late = lifecycle::markPrinted(k, id, ws, seen);
    EXPECT_EQ(late.message(), k.texts.changedSinceShown);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintNum FROM lc_doc")).toInt(), 1);

    // seen afresh, it prints again: counted, the first printer and time kept
    const QDateTime first = scalar(QStringLiteral("SELECT PrintDate FROM lc_doc")).toDateTime();
    ASSERT_TRUE(lifecycle::markPrinted(k, id, ws, lifecycle::seen(k, id, db())).ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintNum FROM lc_doc")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintDate FROM lc_doc")).toDateTime(), first);
    EXPECT_EQ(flags(id), 1);
    // Three calls but two lines: the refused print logged nothing.
    EXPECT_EQ(logLines(u8("打印测试单号：T0001")), 2);
}

TEST_F(LifeCycleTest, ARejectedDocumentWaitsForItsReasonAndIsNotApproved)
{
    const lifecycle::DocKind k = kind();
    const int id = doc(1);
    const Workstation ws = workstation();
    // Blanks alone count as no reason. The refusal also names the column that needs the entry, and
    // the row keeps its flags.
    const Result<lifecycle::KindRow> noReason = lifecycle::reject(k, id, ws, QStringLiteral("  "), lifecycle::seen(k, id, ws.connection()));
    EXPECT_EQ(noReason.message(), k.texts.noReason);
    EXPECT_EQ(noReason.focus(), QStringLiteral("RejNote"));
    EXPECT_EQ(flags(id), 1);

    // The reason goes in with a blank at either end and is stored without them.
    ASSERT_TRUE(lifecycle::reject(k, id, ws, u8(" 数量不对 "), lifecycle::seen(k, id, ws.connection())).ok());
    EXPECT_EQ(flags(id), 1 | 8);
    EXPECT_EQ(scalar(QStringLiteral("SELECT RejNote FROM lc_doc")).toString(), u8("数量不对"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT RejMan FROM lc_doc")).toString(), QStringLiteral("admin"));
    // The state is read afresh here, so the refusal comes from the rejection itself and not from
    // an outdated view of the row.
    EXPECT_EQ(lifecycle::approve(k, id, ws, lifecycle::seen(k, id, ws.connection())).message(), k.texts.rejectedAlready);
    EXPECT_EQ(flags(id), 1 | 8);
    EXPECT_EQ(logLines(u8("拒审测试单号：T0001")), 1);
}

TEST_F(LifeCycleTest, ReversalTakesAnApprovedDocumentOnce)
{
    const lifecycle::DocKind k = kind();
    const Workstation ws = workstation();
    struct Case {
        const char* name;
        int flags;
        QString refusal;   // empty: reversed
    };
    const lifecycle::KindTexts t;
    const Case cases[] = {
        {"saved", 0, t.notApproved},
        {"printed", 1, t.notApproved},
        {"approved", 3, QString()},
        {"reversed", 7, t.reversedAlready},
    };
    int n = 0;
    for (const Case& c : cases) {
        const int id = doc(c.flags, QStringLiteral("R%1").arg(++n));
        // No seen state is passed, so the answer rests on the flags stored in the row.
        const Result<lifecycle::KindRow> r = lifecycle::reverse(k, id, ws);
        EXPECT_EQ(r.message(), c.refusal) << c.name;
        // Approved 3 becomes 3 | 4 = 7, while the refused 0, 1 and 7 stay as they were.
        EXPECT_EQ(flags(id), c.refusal.isEmpty() ? (c.flags | 4) : c.flags) << c.name;
    }
}

TEST_F(LifeCycleTest, WhatTheKindRefusesInsideAStepTakesTheWholeStepBack)
{
    const lifecycle::DocKind k = kind();
    const Workstation ws = workstation();
    const int id = doc(1);
    sql(QStringLiteral("INSERT INTO lc_line VALUES (:d, 5)"), {{QStringLiteral(":d"), id}});
    // Writes first and refuses afterwards. The DELETE uses the connection the step hands in, so it
    // belongs to the step's transaction and has to vanish with it; a refusal without a write would
    // not prove the rollback.
    const auto refuseAfterWriting = [](const lifecycle::KindRow& row, Connection& c) {
        c.execute(QStringLiteral("DELETE FROM lc_line WHERE doc = :d"), {{QStringLiteral(":d"), row.id}});
        return StepResult::refuse(u8("付款保存取消, 如需操作请重新保存！"));
    };
    EXPECT_EQ(lifecycle::approve(k, id, ws, lifecycle::seen(k, id, ws.connection()), refuseAfterWriting).message(), u8("付款保存取消, 如需操作请重新保存！"));
    EXPECT_EQ(lifecycle::remove(k, id, ws, refuseAfterWriting).message(), u8("付款保存取消, 如需操作请重新保存！"));
    EXPECT_EQ(flags(id), 1);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CheckMan FROM lc_doc")).isNull());
    // Both steps deleted this line before refusing, so a count of 1 means both deletions were
    // taken back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM lc_line")).toInt(), 1);
    EXPECT_EQ(logLines(u8("审核测试单号：T0001")), 0);

    // a row of another kind in the same table is not this kind's
    sql(QStringLiteral("UPDATE lc_doc SET kind = 8"));
    // The id still matches, but the row now holds kind 8 while k asks for 7, so the removal
    // answers as if the document were gone.
    EXPECT_EQ(lifecycle::remove(k, id, ws).message(), k.texts.gone);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM lc_doc")).toInt(), 1);
}

TEST_F(LifeCycleTest, RejectionAndApprovalFromTwoWorkstationsLeaveOneOfThem)
{
    const lifecycle::DocKind k = kind();
    const int id = doc(1);
    // The two sides need separate connections, because a row lock makes only another transaction
    // wait.
    auto a = otherWorkstation(QStringLiteral("wsA"));
    auto b = otherWorkstation(QStringLiteral("wsB"));
    const Workstation wa = simulatedWorkstation(*a), wb = simulatedWorkstation(*b);
    testsupport::TwoWorkstations race;
    // The approval on a is held open while the rejection runs on b and has to wait. Each side
    // hands back its refusal text as its answer.
    const auto [first, second] = race.run(race.heldOpen(*a, [&] { return lifecycle::approve(k, id, wa, lifecycle::seen(k, id, wa.connection())).refusal(); }),
                                          [&] { return lifecycle::reject(k, id, wb, u8("价格不对"), lifecycle::seen(k, id, wb.connection())).refusal(); });
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_EQ(second.answer, k.texts.approvedAlready) << second.error.toStdString();
    EXPECT_TRUE(race.secondWaited());
    // The result is 1 | 2 = 3 without the 8. A rejection that trusted what it saw before waiting
    // would have added its bit.
    EXPECT_EQ(flags(id), 1 | 2);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT RejNote FROM lc_doc")).isNull());
}

} // namespace
