// The quotation's steps without its forms: the deal an approved order books into it, the
// approval guarded against a second workstation, and the state that change and delete
// depend on.
#include "RecordsFixture.h"

#include "records/ProductionRecordSteps.h"
#include "records/QuotationBooking.h"
#include "RowScope.h"
#include "TwoWorkstations.h"

#include <functional>

using namespace production;

namespace {
// The parse result is dereferenced without a check, so pass it nothing but literals that are valid
// amounts.
Currency amount(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }
} // namespace

// Calls the steps directly, each with a workstation that carries the connection and the operator.
// Quotations are inserted with their flags already set, so a test can start from printed or
// approved without going through the steps that lead there. Approving and deleting are called on
// their own, while locking for a change is wrapped in a transaction by the caller.
class QuotationStepsTest : public RecordsTest {
protected:
    // A quotation of the product with flags (1 printed, 2 approved).
    int quotation(const QString& number, int goods, int flags = 0)
    {
        // Returns the new PriceID, read back through RETURNING. The print date follows bit 1:
        // flags 1 and 3 get one, since 3 & 1 is 1, and flag 0 leaves it NULL. The approval's date
        // and person are not filled in, even for flag 3.
        return count(QStringLiteral("INSERT INTO MadeBaoPrice (MadeBaoCode, GoodsCode, DanDate, BaoPriceDate, BaoPrice, BaoNumber, "
                                    "DanjuFlag, PrintDate) VALUES (:n, :g, localtimestamp, localtimestamp, 0.5, 1000, :f, "
                                    "CASE WHEN :f & 1 = 1 THEN localtimestamp END) RETURNING PriceID"),
                     {{QStringLiteral(":n"), number}, {QStringLiteral(":g"), goods}, {QStringLiteral(":f"), flags}});
    }
    QString deal(int id)
    {
        // The deal as one line of quantity, price, note and whether it is dated. The date is
        // reduced to true or false because its exact time cannot be foretold. With any of the
        // first three still NULL the whole line is NULL, so this suits quotations that have a
        // deal.
        return text(QStringLiteral("SELECT SuccNumber::text || '/' || SuccPrice::text || '/' || SuccNote || '/' || (SuccDate IS NOT NULL) "
                                   "FROM MadeBaoPrice WHERE PriceID = :i"),
                    {{QStringLiteral(":i"), id}});
    }
};

TEST_F(QuotationStepsTest, ApprovedOrdersBookTheirDealExactlyIntoTheQuotationOfTheirProduct)
{
    const int q = quotation(QStringLiteral("SCBJ00000007"), brick, 3);
    // Same product under another number; it must stay without a deal, which shows that the product
    // alone does not decide the match.
    const int other = quotation(QStringLiteral("SCBJ00000008"), brick);
    {
        Transaction t(db());
        // The answer is the number of quotations booked: 1 for a match, 0 for none. A failure is
        // turned into -1, so it cannot be mistaken for a booking that found nothing.
        EXPECT_EQ(bookQuotationQuantity(Workstation{&db()}, QStringLiteral("SCBJ00000007"), brick, amount("12.3456"), amount("0.4321"),
                                    QStringLiteral("生产单：SCD00000001")).valueOr(-1),
                  1);
        // The blanks around the number are ignored. The quantity is added to the first, 12.3456 +
        // 0.0001 = 12.3457, while price and note replace the earlier ones.
        EXPECT_EQ(bookQuotationQuantity(Workstation{&db()}, QStringLiteral(" SCBJ00000007 "), brick, amount("0.0001"), amount("0.4567"),
                                    QStringLiteral("委托加工单：WT00000002")).valueOr(-1),
                  1);
        // Both bookings become permanent here; a transaction that goes out of scope without this
        // is rolled back, as the last block of this test relies on.
        t.commit();
    }
    // both quantities to the last ten-thousandth; price and note of the last order
    EXPECT_EQ(deal(q), QStringLiteral("12.3457/0.4567/委托加工单：WT00000002/true"));
    // another product under that number, or no number at all, books nothing
    EXPECT_EQ(bookQuotationQuantity(Workstation{&db()}, QStringLiteral("SCBJ00000007"), tile, amount("5"), amount("1"), QStringLiteral("生产单：X")).valueOr(-1), 0);
    // A number of nothing but blanks counts as no number, and the order simply books nothing.
    EXPECT_EQ(bookQuotationQuantity(Workstation{&db()}, QStringLiteral("  "), brick, amount("5"), amount("1"), QStringLiteral("生产单：X")).valueOr(-1), 0);
    EXPECT_EQ(deal(q), QStringLiteral("12.3457/0.4567/委托加工单：WT00000002/true"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT SuccNumber FROM MadeBaoPrice WHERE PriceID = :i"), {{QStringLiteral(":i"), other}}).isNull());
    // a booking that rolls back with its order's approval leaves nothing behind
    {
        // Ends without a commit, so the 100 booked inside must vanish: the quantity stays 12.3457
        // and the price 0.4567.
        Transaction t(db());
        bookQuotationQuantity(Workstation{&db()}, QStringLiteral("SCBJ00000007"), brick, amount("100"), amount("9"), QStringLiteral("生产单：Y")).valueOr(-1);
    }
    EXPECT_EQ(deal(q), QStringLiteral("12.3457/0.4567/委托加工单：WT00000002/true"));
}

TEST_F(QuotationStepsTest, AQuotationIsApprovedOnceAfterPrintingAndThenNeitherChangedNorDeleted)
{
    loginAdmin();
    // One quotation per starting state: the draft cannot be approved yet, the printed one can.
    const int draft = quotation(QStringLiteral("SCBJ00000011"), brick);
    const int printed = quotation(QStringLiteral("SCBJ00000012"), brick, 1);
    // The last argument is worked out from the record just before the call, so in this test nobody
    // else has come between looking and approving.
    EXPECT_EQ(approveQuotation(draft, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(production::recordKind(RecordKind::Quotation).life, draft, operatorOn(db(), QStringLiteral("admin")).connection())).message(), QStringLiteral("该单未打印，不能审核！"));
    // No quotation has this id, and the step answers with a sentence instead of failing.
    EXPECT_EQ(approveQuotation(9999, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(production::recordKind(RecordKind::Quotation).life, 9999, operatorOn(db(), QStringLiteral("admin")).connection())).message(), QStringLiteral("该单已不存在，请刷新后再试！"));
    // The rest of the test needs an approved quotation, so it stops here if the approval fails.
    ASSERT_TRUE(approveQuotation(printed, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(production::recordKind(RecordKind::Quotation).life, printed, operatorOn(db(), QStringLiteral("admin")).connection())).ok());
    // Bit 2 joins bit 1, so the flag goes from 1 to 3, and the approver and time are filled in.
    EXPECT_EQ(text(QStringLiteral("SELECT DanjuFlag || '/' || CheckMan || '/' || (CheckDate IS NOT NULL) FROM MadeBaoPrice WHERE PriceID = :i"),
                   {{QStringLiteral(":i"), printed}}),
              QStringLiteral("3/admin/true"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '生产报价' AND c_remarks = '审核报价单号：SCBJ00000012'")), 1);
    EXPECT_EQ(approveQuotation(printed, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(production::recordKind(RecordKind::Quotation).life, printed, operatorOn(db(), QStringLiteral("admin")).connection())).message(), QStringLiteral("该单已审核，不需再审核!"));
    {
        // lockForChange runs inside a transaction, since row locks last no longer than the one
        // that took them. It is left uncommitted, so the draft is free again for the deletion
        // below.
        Transaction t(db());
        EXPECT_EQ(lockForChange(RecordKind::Quotation, printed, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(recordKind(RecordKind::Quotation).life, printed, operatorOn(db(), QStringLiteral("admin")).connection()), HeaderValues::of({})).message(), QStringLiteral("该单已审核，不能再做修改操作！"));
        EXPECT_TRUE(lockForChange(RecordKind::Quotation, draft, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(recordKind(RecordKind::Quotation).life, draft, operatorOn(db(), QStringLiteral("admin")).connection()), HeaderValues::of({})).ok());
    }
    // Approval bars deletion as well, with a sentence of its own that differs from the one for
    // changing.
    EXPECT_EQ(remove(RecordKind::Quotation, printed, operatorOn(db(), QStringLiteral("admin"))).message(), QStringLiteral("该单已经审核不能删除!"));
    // A deletion that succeeds hands back the number of the deleted quotation, which the row
    // itself can no longer supply.
    const Result<QString> gone = remove(RecordKind::Quotation, draft, operatorOn(db(), QStringLiteral("admin")));
    ASSERT_TRUE(gone.ok());
    EXPECT_EQ(*gone, QStringLiteral("SCBJ00000011"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeBaoPrice")), 1);
}

TEST_F(QuotationStepsTest, TwoWorkstationsApprovingOneQuotationApproveItOnce)
{
    const int q = quotation(QStringLiteral("SCBJ00000021"), brick, 1);
    // Each side has its own connection: two transactions cannot wait for each other on a single
    // one.
    auto a = otherWorkstation(QStringLiteral("wsA"));
    auto b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations race;
    // The first approval is held open before it is committed, so the second meets it halfway.
    // Without this the two might simply run one after the other, and the guard would not be put to
    // the test.
    const auto [first, second] = race.run(race.heldOpen(*a, [&] { return approveQuotation(q, operatorOn(*a, QStringLiteral("S01")), lifecycle::seen(production::recordKind(RecordKind::Quotation).life, q, operatorOn(*a, QStringLiteral("S01")).connection())); }),
                                          [&] { return approveQuotation(q, operatorOn(*b, QStringLiteral("W01")), lifecycle::seen(production::recordKind(RecordKind::Quotation).life, q, operatorOn(*b, QStringLiteral("W01")).connection())); });
    EXPECT_TRUE(first.done()) << first.error.toStdString();
    EXPECT_TRUE(race.secondWaited());
    // Having waited, the second decides on the state the first left behind and not on the printed,
    // unapproved one it started from.
    EXPECT_EQ(second.answer, QStringLiteral("该单已审核，不需再审核!"));
    // The approver is still the first one, so the second wrote nothing over it, and the log holds
    // a single line.
    EXPECT_EQ(text(QStringLiteral("SELECT CheckMan FROM MadeBaoPrice WHERE PriceID = :i"), {{QStringLiteral(":i"), q}}), QStringLiteral("S01"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = '审核报价单号：SCBJ00000021'")), 1);
}

TEST_F(QuotationStepsTest, QuotationAndDesignStepsRefuseAnOperatorWithoutTheirRight)
{
    const int open = quotation(QStringLiteral("SCBJ00000031"), brick);
    const int printed = quotation(QStringLiteral("SCBJ00000032"), brick, 1);
    const int design = count(QStringLiteral("INSERT INTO MadeDesignInfo (DesignCode, GoodsCode) VALUES ('SJ01', :g) RETURNING DesignID"),
                             {{QStringLiteral(":g"), brick}});
    // A short picture of everything the steps could alter: with ids 1 and 2 it reads 1:0,2:1|1,
    // each quotation with its flag and then the number of designs. An approval, a deleted
    // quotation or a deleted design would each change it.
    const auto state = [this] {
        return text(QStringLiteral("SELECT (SELECT string_agg(PriceID || ':' || DanjuFlag, ',' ORDER BY PriceID) FROM MadeBaoPrice)"
                                   " || '|' || (SELECT count(*) FROM MadeDesignInfo)"));
    };
    // Gives a step the open transaction it needs and rolls it back on return, as nothing commits
    // it.
    const auto locked = [this](const std::function<StepResult()>& f) {
        Transaction t(db());
        return f();
    };
    struct Case {
        const char* step;
        Right right;
        const char* sentence;
        std::function<StepResult(const Workstation&)> run;
    };
    // Id 0 stands for a new quotation and asks for the right to add, while an existing id asks for
    // the right to edit. Approval gets the printed quotation, because the unprinted one would be
    // refused for its state. The deletions answer with a number, so refusal() reduces them to the
    // result type the table shares.
    const Case cases[] = {
        {"报价新增", Right::ProductionQuoteAdd, "没有新增权限！",
         [&](const Workstation& ws) { return locked([&] { return lockForChange(RecordKind::Quotation, 0, ws, lifecycle::seen(recordKind(RecordKind::Quotation).life, 0, ws.connection()), HeaderValues::of({})); }); }},
        {"报价修改", Right::ProductionQuoteEdit, "你没有权限修改！",
         [&](const Workstation& ws) { return locked([&] { return lockForChange(RecordKind::Quotation, open, ws, lifecycle::seen(recordKind(RecordKind::Quotation).life, open, ws.connection()), HeaderValues::of({})); }); }},
        {"报价审核", Right::ProductionQuoteApprove, "你没有权限审核！", [&](const Workstation& ws) { return approveQuotation(printed, ws, lifecycle::seen(production::recordKind(RecordKind::Quotation).life, printed, ws.connection())); }},
        {"报价删除", Right::ProductionQuoteDelete, "你没有权限删除！",
         [&](const Workstation& ws) { return remove(RecordKind::Quotation, open, ws).refusal(); }},
        {"设计删除", Right::DesignDelete, "你没有权限删除！", [&](const Workstation& ws) { return remove(RecordKind::Design, design, ws).refusal(); }},
    };
    for (const Case& c : cases) {
        const QString before = state();
        Workstation ws = operatorOn(db(), QStringLiteral("S01"));
        // The operator holds every right except the one under test, so a step that asked for a
        // different right would go through and be noticed.
        ws.hasRight = [right = c.right](int id) { return id != int(right); };
        EXPECT_EQ(c.run(ws).message(), QString::fromUtf8(c.sentence)) << c.step;
        EXPECT_EQ(state(), before) << c.step;
    }
}

// A record of a department outside the operator's scope is neither changed, approved nor
// deleted, whatever form named it; one of his own department, or of none, is.
TEST_F(QuotationStepsTest, TheStepsKeepToTheOperatorsDepartments)
{
    const int mine = count(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('71', '销售一部') RETURNING DepartID"));
    const int other = count(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('72', '销售二部') RETURNING DepartID"));
    // Puts a quotation into a department and returns its id, so it can wrap the call that creates
    // it. A department of 0 is stored as NULL, meaning it belongs to none.
    const auto placed = [this](int id, int depart) {
        sql(QStringLiteral("UPDATE MadeBaoPrice SET DepartID = :d WHERE PriceID = :i"),
            {{QStringLiteral(":d"), depart > 0 ? QVariant(depart) : QVariant()}, {QStringLiteral(":i"), id}});
        return id;
    };
    // All three are printed and unapproved, so their state allows every step below and the
    // department is what tells them apart.
    const int theirs = placed(quotation(QStringLiteral("SCBJ00000041"), brick, 1), other);
    const int ours = placed(quotation(QStringLiteral("SCBJ00000042"), brick, 1), mine);
    const int nobodys = placed(quotation(QStringLiteral("SCBJ00000043"), brick, 1), 0);
    const int design = count(QStringLiteral("INSERT INTO MadeDesignInfo (DesignCode, GoodsCode, DepartID) VALUES ('SJ02', :g, :d) "
                                            "RETURNING DesignID"),
                             {{QStringLiteral(":g"), brick}, {QStringLiteral(":d"), other}});
    // Every right the steps ask for is granted and the scope holds one department, so a refusal
    // below comes from the scope and not from the rights.
    loginOperator({int(Right::ProductionQuoteEdit), int(Right::ProductionQuoteApprove), int(Right::ProductionQuoteDelete),
                   int(Right::DesignDelete)},
                  {.departs = {mine}, .home = mine});
    const Workstation ws = simulatedWorkstation(db());
    {
        Transaction t(db());
        // Changing, approving and deleting all answer with the same sentence, and so does the
        // deletion of a design.
        EXPECT_EQ(lockForChange(RecordKind::Quotation, theirs, ws, lifecycle::seen(recordKind(RecordKind::Quotation).life, theirs, ws.connection()), HeaderValues::of({})).message(), OutsideScopeText);
    }
    EXPECT_EQ(approveQuotation(theirs, ws, lifecycle::seen(production::recordKind(RecordKind::Quotation).life, theirs, ws.connection())).message(), OutsideScopeText);
    EXPECT_EQ(remove(RecordKind::Quotation, theirs, ws).message(), OutsideScopeText);
    EXPECT_EQ(remove(RecordKind::Design, design, ws).message(), OutsideScopeText);
    // Flag 1 shows that the foreign quotation was neither approved nor deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT DanjuFlag FROM MadeBaoPrice WHERE PriceID = :i"), {{QStringLiteral(":i"), theirs}}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeDesignInfo")), 1);

    // The counterpart of the refusals: the same operator and rights succeed within his own
    // department.
    EXPECT_TRUE(approveQuotation(ours, ws, lifecycle::seen(production::recordKind(RecordKind::Quotation).life, ours, ws.connection())).ok());
    // A quotation without a department lies outside nobody's scope, so he may delete it.
    EXPECT_TRUE(remove(RecordKind::Quotation, nobodys, ws).ok());
}
