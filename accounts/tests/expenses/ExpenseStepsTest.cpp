// The income and expense documents' steps on the database: a reimbursement's offset and
// actual amount, numbering and the log, editing after print, approval and red reversal with
// the money form they offer, one approval when two workstations approve at once, and the
// expense balances against the documents they come from.
#include "ExpenseFixture.h"

#include "TwoWorkstations.h"

using namespace accounts;

namespace {

class ExpenseStepsTest : public ExpenseTest {};

TEST_F(ExpenseStepsTest, AReimbursementPaysTheClaimLessTheOffsetWithinTheClaimAndTheOpenApplications)
{
    saved(OtherDocKind::Application, input("1000"));   // 0301 owes 1000
    struct Case {
        const char* claim;   // "" : not a valid amount
        const char* offset;
        const char* person;
        const char* refusal;   // nullptr: saved
        const char* dikou;     // stored, "" NULL
        const char* sjbx;
    };
    const Case cases[] = {
        {"1000", "300", "0301", nullptr, "300", "700"},
        {"1200", "1000", "0301", nullptr, "1000", "200"},
        {"500", "500", "0301", nullptr, "500", ""},   // nothing left to pay
        {"500", "", "0301", nullptr, "", "500"},
        {"0", "", "0301", nullptr, "", ""},
        {"500", "600", "0301", "抵扣申请不能大于报销金额!", nullptr, nullptr},
        {"2000", "1500", "0301", "抵扣申请不能大于报销人的申请余额：1000.00", nullptr, nullptr},
        {"100", "50", "0302", "抵扣申请不能大于报销人的申请余额：0.00", nullptr, nullptr},
        {"100", "1.2.3", "0301", "抵扣申请输入不正确!", nullptr, nullptr},
        {"", "", "0301", "报销金额输入不正确!", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.claim) + " / " + c.offset + " / " + c.person);
        sql(QStringLiteral("DELETE FROM qtsk WHERE InOutType = 3"));
        const auto r = docs(OtherDocKind::Reimbursement).save(input(c.claim, QString::fromLatin1(c.person), c.offset));
        if (c.refusal) {
            EXPECT_EQ(r.message(), u(c.refusal));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM qtsk WHERE InOutType = 3")), 0);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        auto stored = [&](const char* column) {
            const QVariant v = doc(r->SkRecnum, column);
            return v.isNull() ? QString() : Currency::fromVariant(v).toString(0);
        };
        EXPECT_EQ(stored("DikouMoneys"), QString::fromLatin1(c.dikou));
        EXPECT_EQ(stored("SjbxMoneys"), QString::fromLatin1(c.sjbx));
        EXPECT_EQ(r->amount, ReimbursementActual(Currency::parse(QString::fromLatin1(c.claim)), money(*c.offset ? c.offset : "0")));
    }
    // editing a claim does not count its own earlier offset against the claimant
    sql(QStringLiteral("DELETE FROM qtsk WHERE InOutType = 3"));
    OtherDocInput in = input("1000", QStringLiteral("0301"), "1000");
    in.SkRecnum = saved(OtherDocKind::Reimbursement, in);
    in.DikouText = QStringLiteral("900");
    EXPECT_TRUE(docs(OtherDocKind::Reimbursement).save(in).ok());
}

TEST_F(ExpenseStepsTest, ASavedDocumentIsNumberedAndLoggedAndAChangeNeedsANewPrint)
{
    const auto first = docs(OtherDocKind::Expense).save(input("120.5"));
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first->Skcode.startsWith(QStringLiteral("QTFY"))) << first->Skcode.toStdString();
    EXPECT_EQ(doc(first->SkRecnum, "InOutFlags").toInt(), 0);
    EXPECT_EQ(logLines(u("其他费用"), u("保存其他费用单号：") + first->Skcode + u(" 金额：120.5000")), 1);
    const auto income = docs(OtherDocKind::Income).save(input("80"));
    EXPECT_TRUE(income->Skcode.startsWith(QStringLiteral("QTSR")));

    // printed, then changed: the number stays, the printed mark goes, approval waits for a print
    ASSERT_TRUE(docs(OtherDocKind::Expense).markPrinted(first->SkRecnum).ok());
    OtherDocInput in = input("150");
    in.SkRecnum = first->SkRecnum;
    ASSERT_TRUE(docs(OtherDocKind::Expense).save(in).ok());
    EXPECT_EQ(doc(first->SkRecnum, "Skcode").toString(), first->Skcode);
    EXPECT_EQ(doc(first->SkRecnum, "InOutFlags").toInt(), 0);
    EXPECT_EQ(doc(first->SkRecnum, "PrintNum").toInt(), 1);
    EXPECT_EQ(docs(OtherDocKind::Expense).approve(first->SkRecnum).message(), u("该单未打印!"));

    ASSERT_TRUE(docs(OtherDocKind::Expense).markPrinted(first->SkRecnum).ok());
    EXPECT_EQ(doc(first->SkRecnum, "PrintNum").toInt(), 2);
    EXPECT_EQ(logLines(u("其他费用"), u("打印其他费用单号：") + first->Skcode), 2);
    ASSERT_TRUE(docs(OtherDocKind::Expense).approve(first->SkRecnum).ok());
    EXPECT_EQ(docs(OtherDocKind::Expense).save(in).message(), u("该单已审核，不能修改!"));
    EXPECT_EQ(docs(OtherDocKind::Expense).remove(first->SkRecnum).message(), u("该单已审核，不能删除!"));
    // a document of another kind is not reached through this kind's steps
    EXPECT_EQ(docs(OtherDocKind::Income).approve(first->SkRecnum).message(), u("该单已不存在!"));
}

TEST_F(ExpenseStepsTest, ApprovalAndReversalOfferTheMoneyFormAtAFixedAmountOnlyWhenAsked)
{
    param(11, 1);
    const int claim = saved(OtherDocKind::Reimbursement, input("1000", QStringLiteral("0301"), "0"), true);
    const int app = saved(OtherDocKind::Application, input("400"), true);
    const int zero = saved(OtherDocKind::Application, input("0"), true);
    const int expense = saved(OtherDocKind::Expense, input("60"), true);
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).reverse(claim).message(), u("该单未审核，可以直接删除!"));

    const auto a = docs(OtherDocKind::Reimbursement).approve(claim);
    ASSERT_TRUE(a.ok());
    EXPECT_TRUE(a->openMoneyForm);
    EXPECT_EQ(a->amount, money("1000"));
    EXPECT_EQ(doc(claim, "InOutFlags").toInt(), 3);
    EXPECT_EQ(doc(claim, "CheckMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).approve(claim).message(), u("该单已审核，不需再审核!"));
    EXPECT_FALSE(docs(OtherDocKind::Application).approve(zero)->openMoneyForm);    // nothing to pay
    EXPECT_FALSE(docs(OtherDocKind::Expense).approve(expense)->openMoneyForm);     // parameter 10 is off
    EXPECT_TRUE(docs(OtherDocKind::Application).approve(app)->openMoneyForm);

    // a claim with an offset, reversed: every amount negated on the copy
    sql(QStringLiteral("UPDATE qtsk SET DikouMoneys = 300, SjbxMoneys = 700 WHERE SkRecnum = :r"), {{QStringLiteral(":r"), claim}});
    const auto r = docs(OtherDocKind::Reimbursement).reverse(claim);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->amount, money("-700"));
    EXPECT_TRUE(r->openMoneyForm);
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', Skcode, SKMoneys::numeric(19,0), DikouMoneys::numeric(19,0),"
                                    " SjbxMoneys::numeric(19,0), InOutFlags, ZDMan, CheckMan, PrintNum) FROM qtsk WHERE SkRecnum = :r"),
                     {{QStringLiteral(":r"), r->SkRecnum}})
                  .toString(),
              doc(claim, "Skcode").toString() + QStringLiteral("-HC|-1000|-300|-700|7|0101|0101|0"));
    EXPECT_EQ(doc(claim, "InOutFlags").toInt(), 7);
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).reverse(claim).message(), u("该单已经是红冲单据!"));
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).reverse(r->SkRecnum).message(), u("该单已经是红冲单据!"));
    EXPECT_EQ(logLines(u("费用报销"), u("红冲费用报销单号：") + doc(claim, "Skcode").toString() + u(" 金额：-700.0000")), 1);
}

TEST_F(ExpenseStepsTest, TwoWorkstationsApprovingOneDocumentApproveItOnce)
{
    const int id = saved(OtherDocKind::Expense, input("90"), true);
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations two;
    const auto [first, second] = two.run(two.heldOpen(*a, [&] { return docs(OtherDocKind::Expense, a.get()).approve(id).refusal(); }),
                                         [&] { return docs(OtherDocKind::Expense, b.get()).approve(id).refusal(); });
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_EQ(second.answer, u("该单已审核，不需再审核!")) << second.error.toStdString();
    EXPECT_TRUE(two.secondWaited());
    EXPECT_EQ(logLines(u("其他费用"), u("审核其他费用单号：")), 1);
}

TEST_F(ExpenseStepsTest, TheBalancesAgreeWithTheDocuments)
{
    const QDate today = QDate::currentDate(), start = today.addDays(-10), old = today.addDays(-40);
    saved(OtherDocKind::Application, input("500", QStringLiteral("0301"), "", old), true, true);
    saved(OtherDocKind::Application, input("1000", QStringLiteral("0301"), "", today));
    saved(OtherDocKind::Reimbursement, input("1200", QStringLiteral("0301"), "1000", today), true);
    // 李四's application, reversed: the pair nets to nothing, and he is not listed
    const int reversed = saved(OtherDocKind::Application, input("300", QStringLiteral("0302"), "", today), true, true);
    ASSERT_TRUE(docs(OtherDocKind::Application).reverse(reversed).ok());

    auto figures = [&](int dateColumn) {
        ExpenseBalanceFilter f;
        f.dateColumn = dateColumn;
        f.from = start;
        f.to = today;
        const ListQuery q = ExpenseBalanceQuery(f);
        SqlResult r = db().run(q.sql(), q.params());
        QStringList rows;
        while (r.next()) {
            QStringList row{r.value(QStringLiteral("C_code")).toString()};
            for (const char* c : {"InitMoney", "YwMoney", "SkMoney", "Yue", "InitBxMoney", "InitSjbxMoneys", "BxMoney", "SjbxMoneys",
                                  "LJBxMoney", "LJSjbxMoneys"})
                row << Currency::fromVariant(r.value(QString::fromLatin1(c))).toString(0);
            rows << row.join(QLatin1Char(' '));
        }
        return rows;
    };
    EXPECT_EQ(figures(0), QStringList{QStringLiteral("0301 500 1000 1000 500 0 0 1200 200 1200 200")});
    // the open balance is what a claim may still offset
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).openApplicationBalance(QStringLiteral("0301")), money("500"));
    // by print date (all printed today) the unprinted application counts nowhere, and neither
    // does a reversal copy, which is never printed
    EXPECT_EQ(figures(1), (QStringList{QStringLiteral("0301 0 500 1000 -500 0 0 1200 200 1200 200"),
                                       QStringLiteral("0302 0 300 0 300 0 0 0 0 0 0")}));
    // by approval date only the approved application counts
    EXPECT_EQ(figures(2), QStringList{QStringLiteral("0301 0 500 0 500 0 0 0 0 0 0")});
}

} // namespace
