// Approval for delivery happens once: a second approval, after the first or at the same moment
// on another workstation, finds the document approved under its lock and writes nothing.
#include "DeliveryFixture.h"

#include "TwoWorkstations.h"

using namespace delivery;

namespace {

class ApprovalTest : public DeliveryTest {
protected:
    // The steps of operator op on connection c, writing the operation log on that connection
    // as the program does, so that the log row commits or rolls back with the approval.
    DeliverySteps stepsOn(Connection& c, const QString& op)
    {
        Workstation ws = env(&c, op);
        ws.log = [&c, op](const QString& menu, const QString& remark) {
            c.execute(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) VALUES (:u, :m, :r)"),
                      {{QStringLiteral(":u"), op}, {QStringLiteral(":m"), menu}, {QStringLiteral(":r"), remark}});
        };
        return DeliverySteps(ws);
    }
    // Who approved the document, when, and the approval log rows.
    QString stamp(const QString& no)
    {
        return scalar(QStringLiteral("SELECT string_agg(coalesce(SongHuoCheckMan, '-') || '@' || coalesce(SongHuoCheckDate::text, '-'), ','"
                                     " ORDER BY InOutRecnum) FROM StoreGoodsInOut WHERE InOutNo = :no"),
                      {{QStringLiteral(":no"), no}})
            .toString();
    }
    int approvals(const QString& no)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '配送审批' AND c_remarks = :r"),
                      {{QStringLiteral(":r"), QStringLiteral("配送审批单号：") + no}})
            .toInt();
    }
};

} // namespace

TEST_F(ApprovalTest, ASecondApprovalIsRefusedAndKeepsTheFirstStamp)
{
    sale(QStringLiteral("XS000001"), "1000", false);
    auto a = otherWorkstation(QStringLiteral("approverA"));
    auto b = otherWorkstation(QStringLiteral("approverB"));
    BatchOutcome first, second;
    const auto listed = shown({QStringLiteral("XS000001")});   // both lists read before either approval
    ASSERT_TRUE(stepsOn(*a, QStringLiteral("0101")).approve(listed, first).ok());
    EXPECT_EQ(first.summary(deliverytext::ApproveOk), deliverytext::ApproveOk);
    const QString stamped = stamp(QStringLiteral("XS000001"));
    ASSERT_TRUE(stamped.startsWith(QStringLiteral("0101@")));

    // the second from a list read before the first approval
    ASSERT_TRUE(stepsOn(*b, QStringLiteral("0102")).approve(listed, second).ok());
    EXPECT_EQ(second.done, 0);
    EXPECT_EQ(second.summary(deliverytext::ApproveOk), deliverytext::NotDone + QStringLiteral("XS000001"));
    EXPECT_EQ(stamp(QStringLiteral("XS000001")), stamped);
    EXPECT_EQ(approvals(QStringLiteral("XS000001")), 1);

    // a transfer is stamped on both rows, once
    transfer(QStringLiteral("DB000001"));
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoCheckDate = NULL WHERE InOutNo = 'DB000001'"));
    const auto transferListed = shown({QStringLiteral("DB000001")});
    ASSERT_TRUE(stepsOn(*a, QStringLiteral("0101")).approve(transferListed, first).ok());
    ASSERT_TRUE(stepsOn(*b, QStringLiteral("0102")).approve(transferListed, second).ok());
    EXPECT_EQ(first.done, 1);
    EXPECT_EQ(second.done, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(SongHuoCheckMan, ',') FROM StoreGoodsInOut WHERE InOutNo = 'DB000001'")).toString(),
              QStringLiteral("0101,0101"));
    EXPECT_EQ(approvals(QStringLiteral("DB000001")), 1);
}

TEST_F(ApprovalTest, TwoWorkstationsApprovingAtOnceGiveOneApproval)
{
    sale(QStringLiteral("XS000001"), "1000", false);
    auto a = otherWorkstation(QStringLiteral("approverA"));
    auto b = otherWorkstation(QStringLiteral("approverB"));
    BatchOutcome outA, outB;
    const auto listed = shown({QStringLiteral("XS000001")});
    testsupport::TwoWorkstations race;
    const auto [first, second] = race.run(race.heldOpen(*a, [&] { return stepsOn(*a, QStringLiteral("0101")).approve(listed, outA); }),
                                          [&] { return stepsOn(*b, QStringLiteral("0102")).approve(listed, outB); });
    EXPECT_TRUE(race.secondWaited());
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
    EXPECT_EQ(outA.done, 1);
    EXPECT_EQ(outB.done, 0);
    EXPECT_EQ(outB.skipped, QStringList{QStringLiteral("XS000001")});
    EXPECT_TRUE(stamp(QStringLiteral("XS000001")).startsWith(QStringLiteral("0101@")));
    EXPECT_EQ(approvals(QStringLiteral("XS000001")), 1);
}

// The step selects what the approval list shows, whatever list it is handed.
TEST_F(ApprovalTest, OnlyWhatTheListShowsIsApproved)
{
    sale(QStringLiteral("XS000001"), "1000", false);   // printed, waiting
    sale(QStringLiteral("XS000002"), "1000", false);
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET PrintDate = NULL WHERE InOutNo = 'XS000002'"));   // never printed
    sale(QStringLiteral("XS000003"), "1000", false);
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET YewuFlag = 0 WHERE InOutNo = 'XS000003'"));        // needs no delivery
    const QStringList all{QStringLiteral("XS000001"), QStringLiteral("XS000002"), QStringLiteral("XS000003")};
    BatchOutcome out;

    // approval of cancelled documents only: a document never cancelled is not approved
    params[int(SysParam::DeliveryApproval)] = 2;
    ASSERT_TRUE(steps().approve(shown(all), out).ok());
    EXPECT_EQ(out.done, 0);
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET QuxiaoDate = getdate(), QuxiaoMan = '0101'"));
    ASSERT_TRUE(steps().approve(shown(all), out).ok());
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.skipped, (QStringList{QStringLiteral("XS000002"), QStringLiteral("XS000003")}));
    EXPECT_EQ(state(QStringLiteral("XS000001")), QStringLiteral("C----/"));

    // without approval there is nothing to approve
    params[int(SysParam::DeliveryApproval)] = 0;
    EXPECT_EQ(steps().approve(shown(all), out).message(), deliverytext::ApprovalOff);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE SongHuoCheckDate IS NOT NULL")).toInt(), 1);
}
