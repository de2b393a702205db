// The income and expense documents' steps on the database: a reimbursement's offset and
// actual amount, numbering and the log, editing after print, approval and red reversal with
// the money they take in the same step (and a reversal moving back only what was paid), one
// approval and one payment when two workstations approve or pay at once, the expense
// balances against the documents they come from, and the applications that claims have
// offset, which keep covering them.
#include "ExpenseFixture.h"

#include "cash/OtherMoney.h"
#include "TwoWorkstations.h"

using namespace accounts;

namespace {

// The two trailing flags of saved() print and then approve the new document. InOutFlags shows how
// far a document has come: 0 saved, 1 printed, 3 approved, 7 reversed or the copy a reversal
// makes. Steps answer with a message to compare, empty when they succeed. An approval or an edit
// is also handed what shownBy() read of the document, so tests read it again after a step has
// changed the document.
class ExpenseStepsTest : public ExpenseTest {};

TEST_F(ExpenseStepsTest, AReimbursementPaysTheClaimLessTheOffsetWithinTheClaimAndTheOpenApplications)
{
    // Saved but neither printed nor approved, and it already counts as open: the cases below
    // offset against it.
    saved(OtherDocKind::Application, input("1000"));   // 0301 owes 1000
    struct Case {
        const char* claim;   // "" : not a valid amount
        const char* offset;
        const char* person;
        const char* refusal;   // nullptr: saved
        const char* dikou;     // stored, "" NULL
        const char* sjbx;
    };
    // The refusals separate the two limits. 600 against a claim of 500 is within the open 1000 and
    // fails on the claim alone; 1500 against 2000 is within the claim and fails on the open 1000.
    // An empty offset is allowed and means none, while an empty claim amount is refused. A result
    // of zero is stored as NULL, as for 500 less 500.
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
        // Each case must start with the full 1000 open. If the first claim stayed, its offset of
        // 300 would leave 700 and the next case, offsetting 1000, would be refused.
        sql(QStringLiteral("DELETE FROM qtsk WHERE InOutType = 3"));
        const auto r = docs(OtherDocKind::Reimbursement).save(input(c.claim, QString::fromLatin1(c.person), c.offset));
        if (c.refusal) {
            EXPECT_EQ(r.message(), u(c.refusal));
            // A refused claim must leave no row behind, not even one without its offset.
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM qtsk WHERE InOutType = 3")), 0);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        // Turns NULL into an empty string, so the table can tell an amount that was not stored
        // from a stored zero, which would read "0".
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
    // This claim uses up the whole open 1000. Lowering its offset to 900 passes only if its own
    // 1000 is left out of the count: 900 is within 1000, but it would be above the 0 that remains
    // with the claim included.
    OtherDocInput in = input("1000", QStringLiteral("0301"), "1000");
    in.SkRecnum = saved(OtherDocKind::Reimbursement, in);
    in.DikouText = QStringLiteral("900");
    in.seen = shownBy(docs(OtherDocKind::Reimbursement), in.SkRecnum);
    EXPECT_TRUE(docs(OtherDocKind::Reimbursement).save(in).ok());
}

TEST_F(ExpenseStepsTest, ASavedDocumentIsNumberedAndLoggedAndAChangeNeedsANewPrint)
{
    // The amount is typed as 120.5 and has to reach the log as 120.50, with two decimals.
    const auto first = docs(OtherDocKind::Expense).save(input("120.5"));
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first->Skcode.startsWith(QStringLiteral("QTFY"))) << first->Skcode.toStdString();
    EXPECT_EQ(doc(first->SkRecnum, "InOutFlags").toInt(), 0);
    EXPECT_EQ(logLines(u("其他费用"), u("保存其他费用单号：") + first->Skcode + u(" 金额：120.50")), 1);
    const auto income = docs(OtherDocKind::Income).save(input("80"));
    EXPECT_TRUE(income->Skcode.startsWith(QStringLiteral("QTSR")));

    // printed, then changed: the number stays, the printed mark goes, approval waits for a print
    ASSERT_TRUE(docs(OtherDocKind::Expense).markPrinted(first->SkRecnum).ok());
    OtherDocInput in = input("150");
    in.SkRecnum = first->SkRecnum;
    // Read after the print, because the print has changed the document since it was saved.
    in.seen = shownBy(docs(OtherDocKind::Expense), in.SkRecnum);
    ASSERT_TRUE(docs(OtherDocKind::Expense).save(in).ok());
    EXPECT_EQ(doc(first->SkRecnum, "Skcode").toString(), first->Skcode);
    EXPECT_EQ(doc(first->SkRecnum, "InOutFlags").toInt(), 0);
    // The count of prints survives the change while InOutFlags falls back to 0. The approval
    // refused next therefore goes by the flag and not by PrintNum, which still says 1.
    EXPECT_EQ(doc(first->SkRecnum, "PrintNum").toInt(), 1);
    EXPECT_EQ(docs(OtherDocKind::Expense).approve(first->SkRecnum, shownBy(docs(OtherDocKind::Expense), first->SkRecnum)).message(), u("该单未打印!"));

    ASSERT_TRUE(docs(OtherDocKind::Expense).markPrinted(first->SkRecnum).ok());
    EXPECT_EQ(doc(first->SkRecnum, "PrintNum").toInt(), 2);
    // Two lines for two prints: the change in between neither removes the first line nor adds one
    // to this count.
    EXPECT_EQ(logLines(u("其他费用"), u("打印其他费用单号：") + first->Skcode), 2);
    ASSERT_TRUE(docs(OtherDocKind::Expense).approve(first->SkRecnum, shownBy(docs(OtherDocKind::Expense), first->SkRecnum)).ok());
    // Taken after the approval, so the save below is refused for the approval itself and not
    // because the operator was looking at an older state.
    in.seen = shownBy(docs(OtherDocKind::Expense), in.SkRecnum);
    EXPECT_EQ(docs(OtherDocKind::Expense).save(in).message(), u("该单已审核，不能修改!"));
    EXPECT_EQ(docs(OtherDocKind::Expense).remove(first->SkRecnum).message(), u("该单已审核，不能删除!"));
    // a document of another kind is not reached through this kind's steps
    EXPECT_EQ(docs(OtherDocKind::Income).approve(first->SkRecnum, shownBy(docs(OtherDocKind::Income), first->SkRecnum)).message(), u("该单已不存在!"));
}

TEST_F(ExpenseStepsTest, ApprovalAndReversalTakeTheMoneyAtAFixedAmountOnlyWhenAsked)
{
    // This parameter governs claims and applications. The plain expense below follows parameter
    // 10, which stays off in this test, so it is approved without money.
    param(SysParam::ExpenseApprovalOpensPayment, 1);
    const int claim = saved(OtherDocKind::Reimbursement, input("1000", QStringLiteral("0301"), "0"), true);
    const int app = saved(OtherDocKind::Application, input("400"), true);
    // A document of zero: with the parameter on it still asks for no payment, and it is approved
    // further down without a money row.
    const int zero = saved(OtherDocKind::Application, input("0"), true);
    const int expense = saved(OtherDocKind::Expense, input("60"), true);
    // A document that is only printed has moved nothing that needs a counter-document, so both the
    // reversal and its preview refuse and point to deleting it.
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).reverse(claim).message(), u("该单未审核，可以直接删除!"));
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).reversal(claim).message(), u("该单未审核，可以直接删除!"));

    // what the approval takes, before anything is written
    const auto a = docs(OtherDocKind::Reimbursement).approval(claim, shownBy(docs(OtherDocKind::Reimbursement), claim));
    ASSERT_TRUE(a.ok());
    EXPECT_TRUE(a->openMoneyForm);
    EXPECT_EQ(a->amount, money("1000"));
    // approval() is a preview: it reports the amount and whether the money form is needed, and the
    // flag must still be 1 afterwards.
    EXPECT_EQ(doc(claim, "InOutFlags").toInt(), 1);
    // without the payment there is no approval
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).approve(claim, shownBy(docs(OtherDocKind::Reimbursement), claim)).message(), u("付款保存取消, 如需操作请重新保存！"));
    EXPECT_EQ(doc(claim, "InOutFlags").toInt(), 1);
    const auto done = docs(OtherDocKind::Reimbursement).approve(claim, shownBy(docs(OtherDocKind::Reimbursement), claim), moneyRow("1000"));
    ASSERT_TRUE(done.ok()) << done.message().toStdString();
    ASSERT_TRUE(done->money.has_value());
    EXPECT_EQ(doc(claim, "InOutFlags").toInt(), 3);
    EXPECT_EQ(doc(claim, "CheckMan").toString(), QStringLiteral("0101"));
    // The money row points back to its document twice, by record number in FixNum and by document
    // number in CarCode. SyInout 1 is money going out, and SyType 4 is what a claim's payment
    // carries, where the expenses and incomes of the next test carry 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', SyInout, SyType, FixNum, CarCode, SumMoneys::numeric(19,0))"
                                    " FROM FinSyInfo WHERE SyRecnum = :r"),
                     {{QStringLiteral(":r"), done->money->SyRecnum}})
                  .toString(),
              QStringLiteral("1|4|%1|%2|1000").arg(claim).arg(doc(claim, "Skcode").toString()));
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).approval(claim, shownBy(docs(OtherDocKind::Reimbursement), claim)).message(), u("该单已审核，不需再审核!"));
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).approve(claim, shownBy(docs(OtherDocKind::Reimbursement), claim), moneyRow("1000")).message(), u("该单已审核，不需再审核!"));
    EXPECT_FALSE(docs(OtherDocKind::Application).approval(zero, shownBy(docs(OtherDocKind::Application), zero))->openMoneyForm);   // nothing to pay
    EXPECT_FALSE(docs(OtherDocKind::Expense).approval(expense, shownBy(docs(OtherDocKind::Expense), expense))->openMoneyForm);    // parameter 10 is off
    EXPECT_TRUE(docs(OtherDocKind::Application).approval(app, shownBy(docs(OtherDocKind::Application), app))->openMoneyForm);
    EXPECT_TRUE(docs(OtherDocKind::Application).approve(zero, shownBy(docs(OtherDocKind::Application), zero)).ok());
    EXPECT_TRUE(docs(OtherDocKind::Expense).approve(expense, shownBy(docs(OtherDocKind::Expense), expense)).ok());
    // Neither approval without money may leave a row in the money table, not even one of zero.
    EXPECT_EQ(moneyRows(zero) + moneyRows(expense), 0);

    // a claim with an offset, reversed: every amount negated on the copy, and the money that
    // was paid paid back against it
    sql(QStringLiteral("UPDATE qtsk SET DikouMoneys = 300, SjbxMoneys = 700 WHERE SkRecnum = :r"), {{QStringLiteral(":r"), claim}});
    // The update above changes the claim after 1000 was paid for it, so the document now says 700
    // while the money row still says 1000. The reversal has to give -1000: it goes by the money
    // that moved and not by SjbxMoneys.
    const auto back = docs(OtherDocKind::Reimbursement).reversal(claim);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->amount, money("-1000"));
    EXPECT_TRUE(back->openMoneyForm);
    const auto r = docs(OtherDocKind::Reimbursement).reverse(claim, moneyRow("-1000"));
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    // The copy takes the claim's number with -HC added and starts at flag 7 with a print count of
    // 0. Its three amounts are the claim's as they stand now, negated: 1000, 300 and 700 become
    // -1000, -300 and -700.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', Skcode, SKMoneys::numeric(19,0), DikouMoneys::numeric(19,0),"
                                    " SjbxMoneys::numeric(19,0), InOutFlags, ZDMan, CheckMan, PrintNum) FROM qtsk WHERE SkRecnum = :r"),
                     {{QStringLiteral(":r"), r->SkRecnum}})
                  .toString(),
              doc(claim, "Skcode").toString() + QStringLiteral("-HC|-1000|-300|-700|7|0101|0101|0"));
    // The money paid back belongs to the copy: FixNum is the copy's record number and CarCode its
    // -HC number. The original's own payment row keeps pointing to the original.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', FixNum, CarCode, SumMoneys::numeric(19,0)) FROM FinSyInfo WHERE SumMoneys < 0"))
                  .toString(),
              QStringLiteral("%1|%2-HC|-1000").arg(r->SkRecnum).arg(doc(claim, "Skcode").toString()));
    // The original goes to 7 as well, which is why neither half of the pair can be reversed again
    // below.
    EXPECT_EQ(doc(claim, "InOutFlags").toInt(), 7);
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).reverse(claim).message(), u("该单已经是红冲单据!"));
    EXPECT_EQ(docs(OtherDocKind::Reimbursement).reverse(r->SkRecnum).message(), u("该单已经是红冲单据!"));
    // The log gives the document's actual amount, -700, although the money paid back was -1000;
    // the two differ here because of the update above.
    EXPECT_EQ(logLines(u("费用报销"), u("红冲费用报销单号：") + doc(claim, "Skcode").toString() + u(" 金额：-700.00")), 1);
}

TEST_F(ExpenseStepsTest, Parameter10ApprovesWithTheMoneyInOneStepOrNotAtAll)
{
    param(SysParam::OtherIncomeApprovalOpensMoneyForm, 1);
    struct Case {
        OtherDocKind kind;
        int inout;              // the money's direction
        const char* cancelled;  // the approval without its money
        const char* differs;    // money of another amount
        const char* twice;      // the money saved again
    };
    // Expense and income take the same path and differ in direction and wording: 1 pays out, 0
    // takes in.
    const Case cases[] = {
        {OtherDocKind::Expense, 1, "付款保存取消, 如需操作请重新保存！", "付款金额与单据不符，请重新操作！", "该单已付款，不能重复付款！"},
        {OtherDocKind::Income, 0, "收款保存出错, 请检查原因！", "收款金额与单据不符，请重新操作！", "该单已收款，不能重复收款！"},
    };
    for (const Case& c : cases) {
        const OtherDocProfile& p = OtherDocProfile::of(c.kind);
        SCOPED_TRACE(p.caption.toStdString());
        const int id = saved(c.kind, input("1200"), true);
        // What must hold after each refusal: the document is still only printed, has no money row
        // and has no approval in the log. Counting zero log lines works because the two cases log
        // under different captions and each approves its document only once the refusals are done.
        auto unapproved = [&] {
            EXPECT_EQ(doc(id, "InOutFlags").toInt(), 1);
            EXPECT_EQ(moneyRows(id), 0);
            EXPECT_EQ(logLines(p.caption, u("审核")), 0);
        };
        EXPECT_EQ(docs(c.kind).approve(id, shownBy(docs(c.kind), id)).message(), u(c.cancelled));
        unapproved();
        EXPECT_EQ(docs(c.kind).approve(id, shownBy(docs(c.kind), id), moneyRow("1000")).message(), u(c.differs));
        unapproved();
        // The amount is right this time, so the refusal comes from saving the money and not from
        // comparing it with the document. The document must still be unapproved: a failure in the
        // money part has to undo the approval with it.
        MoneyRow wrongAccount = moneyRow("1200");
        wrongAccount.Cash.accountId = BankAccount;   // not a cash account
        EXPECT_EQ(docs(c.kind).approve(id, shownBy(docs(c.kind), id), wrongAccount).message(), moneytext::NoCashAccount);
        unapproved();

        // The same document goes through after three refusals, so none of them left anything
        // behind that blocks a later attempt.
        const auto done = docs(c.kind).approve(id, shownBy(docs(c.kind), id), moneyRow("1200"));
        ASSERT_TRUE(done.ok()) << done.message().toStdString();
        EXPECT_EQ(doc(id, "InOutFlags").toInt(), 3);
        // SumMoneys is the total of the row and CashMoney its cash part; here the whole 1200 is
        // cash, so they are equal.
        EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', SyInout, SyType, CarCode, SumMoneys::numeric(19,0), CashMoney::numeric(19,0))"
                                        " FROM FinSyInfo WHERE FixNum = :r"),
                         {{QStringLiteral(":r"), id}})
                      .toString(),
                  QStringLiteral("%1|2|%2|1200|1200").arg(c.inout).arg(doc(id, "Skcode").toString()));
        EXPECT_EQ(logLines(p.caption, u("审核") + p.caption + u("单号：") + doc(id, "Skcode").toString() + u(" 金额：1200.00")), 1);
        // The money is logged apart from the approval, under the menu of the money form and with
        // the money row's own number, DanJucode.
        EXPECT_EQ(logLines(p.moneyMenu, u("保存 单号：") + done->money->DanJucode + u(" 金额：1200.00")), 1);

        // the money step alone does not pay (or receive) the document again
        MoneyRow again = moneyRow("1200");
        again.SyType = moneysource::OtherIncomeExpense;
        again.FixNum = id;
        const OtherMoney side(c.inout == 1 ? OtherMoney::Side::Payment : OtherMoney::Side::Receipt, moneyEnv());
        EXPECT_EQ(side.save(again, p.moneyMenu).message(), u(c.twice));
        // Still the one row that the approval wrote.
        EXPECT_EQ(moneyRows(id), 1);
    }
}

TEST_F(ExpenseStepsTest, AReversalMovesBackOnlyTheMoneyItsApprovalMoved)
{
    struct Case {
        OtherDocKind kind;
        const char* differs;
        const char* cancelled;
    };
    const Case cases[] = {
        {OtherDocKind::Expense, "付款金额与单据不符，请重新操作！", "付款保存取消, 如需操作请重新保存！"},
        {OtherDocKind::Income, "收款金额与单据不符，请重新操作！", "收款保存出错, 请检查原因！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OtherDocProfile::of(c.kind).caption.toStdString());
        // Read anew for each kind. Both documents of a case have to bring the cash back to exactly
        // this figure, whatever the case before did.
        const Currency before = cashBalance();

        // approved while parameter 10 was off, never paid: its reversal moves no money
        param(SysParam::OtherIncomeApprovalOpensMoneyForm, 0);
        const int unpaid = saved(c.kind, input("1200"), true, true);
        // Switched on again before the reversal, so that the parameter in force now would ask for
        // money. The reversal must still ask for none, because it goes by what the approval moved:
        // nothing.
        param(SysParam::OtherIncomeApprovalOpensMoneyForm, 1);
        const auto nothing = docs(c.kind).reversal(unpaid);
        ASSERT_TRUE(nothing.ok());
        EXPECT_EQ(nothing->amount, money("0"));
        EXPECT_FALSE(nothing->openMoneyForm);
        // Offering money for a document that was never paid is refused as a difference, -1200
        // against 0, and the document stays approved.
        EXPECT_EQ(docs(c.kind).reverse(unpaid, moneyRow("-1200")).message(), u(c.differs));
        EXPECT_EQ(doc(unpaid, "InOutFlags").toInt(), 3);
        ASSERT_TRUE(docs(c.kind).reverse(unpaid).ok());
        EXPECT_EQ(doc(unpaid, "InOutFlags").toInt(), 7);
        // The number used as a prefix finds rows of the original and of its -HC copy alike, so one
        // count covers both.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE CarCode LIKE :n || '%'"),
                        {{QStringLiteral(":n"), doc(unpaid, "Skcode").toString()}}),
                  0);
        EXPECT_EQ(cashBalance(), before);
        // nor is the reversed document paid (or received) by the money step afterwards
        MoneyRow late = moneyRow("1200");
        late.SyType = moneysource::OtherIncomeExpense;
        late.FixNum = unpaid;
        const bool expense = c.kind == OtherDocKind::Expense;
        EXPECT_EQ(OtherMoney(expense ? OtherMoney::Side::Payment : OtherMoney::Side::Receipt, moneyEnv()).save(late, u("付款")).message(),
                  u(expense ? "该单已红冲，不能付款！" : "该单已红冲，不能收款！"));
        EXPECT_EQ(cashBalance(), before);
        // nor does money the other way (a payment of −1200 would raise the cash) reach it
        late.SumMoneys = money("-1200");
        // The total and its cash part change sign together, so the row still adds up and is
        // refused for the document it names rather than for its own figures.
        late.Cash.amount = money("-1200");
        EXPECT_EQ(OtherMoney(expense ? OtherMoney::Side::Payment : OtherMoney::Side::Receipt, moneyEnv()).save(late, u("付款")).message(),
                  u(expense ? "该单的付款只能随审核或红冲保存！" : "该单的收款只能随审核或红冲保存！"));
        // a document that is gone takes none either
        late.FixNum = 987654;
        EXPECT_EQ(OtherMoney(expense ? OtherMoney::Side::Payment : OtherMoney::Side::Receipt, moneyEnv()).save(late, u("付款")).message(),
                  u("该单已不存在!"));
        EXPECT_EQ(cashBalance(), before);

        // approved with its money: the reversal moves exactly that back, and only with it
        const int paid = saved(c.kind, input("1200"), true);
        ASSERT_TRUE(docs(c.kind).approve(paid, shownBy(docs(c.kind), paid), moneyRow("1200")).ok());
        // Unlike the unpaid document above, this one has a money row of 1200, so the preview asks
        // for -1200 and opens the form.
        const auto back = docs(c.kind).reversal(paid);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back->amount, money("-1200"));
        EXPECT_TRUE(back->openMoneyForm);
        EXPECT_EQ(docs(c.kind).reverse(paid).message(), u(c.cancelled));
        EXPECT_EQ(docs(c.kind).reverse(paid, moneyRow("-1000")).message(), u(c.differs));
        // Checked after both refusals, the reversal without money and the one with -1000: neither
        // may have marked the document.
        EXPECT_EQ(doc(paid, "InOutFlags").toInt(), 3);
        const auto r = docs(c.kind).reverse(paid, moneyRow("-1200"));
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        // The row that moves the money back is attached to the copy's record number.
        EXPECT_EQ(moneyRows(r->SkRecnum), 1);
        // The 1200 moved by the approval and the 1200 moved back cancel out.
        EXPECT_EQ(cashBalance(), before);
    }
}

TEST_F(ExpenseStepsTest, TwoWorkstationsApprovingOneDocumentApproveItOnce)
{
    const int id = saved(OtherDocKind::Expense, input("90"), true);
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations two;
    // The first step is held open while the second starts, so both work on the document at the
    // same time. The second has read the document before it calls approve(), yet it must answer
    // that the document is already approved: it has to test the state it finds after waiting, not
    // the one it was shown.
    const auto [first, second] = two.run(two.heldOpen(*a, [&] { return docs(OtherDocKind::Expense, a.get()).approve(id, shownBy(docs(OtherDocKind::Expense, a.get()), id)).refusal(); }),
                                         [&] { return docs(OtherDocKind::Expense, b.get()).approve(id, shownBy(docs(OtherDocKind::Expense, b.get()), id)).refusal(); });
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_EQ(second.answer, u("该单已审核，不需再审核!")) << second.error.toStdString();
    // Without this the test could pass with the two steps simply running one after the other,
    // which would prove nothing about the overlap.
    EXPECT_TRUE(two.secondWaited());
    EXPECT_EQ(logLines(u("其他费用"), u("审核其他费用单号：")), 1);
}

TEST_F(ExpenseStepsTest, TwoWorkstationsApprovingWithTheMoneyOrPayingOneDocumentPayItOnce)
{
    param(SysParam::OtherIncomeApprovalOpensMoneyForm, 1);
    // Left printed and unapproved, so that approval and payment are both still to be done when the
    // two workstations meet.
    const int id = saved(OtherDocKind::Expense, input("90"), true);
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    {
        testsupport::TwoWorkstations two;
        const auto [first, second] = two.run(
            two.heldOpen(*a, [&] { return docs(OtherDocKind::Expense, a.get()).approve(id, shownBy(docs(OtherDocKind::Expense, a.get()), id), moneyRow("90")).refusal(); }),
            [&] { return docs(OtherDocKind::Expense, b.get()).approve(id, shownBy(docs(OtherDocKind::Expense, b.get()), id), moneyRow("90")).refusal(); });
        EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
        EXPECT_EQ(second.answer, u("该单已审核，不需再审核!")) << second.error.toStdString();
        EXPECT_TRUE(two.secondWaited());
        // The second approval brought its own money row of 90; being refused, it must not have
        // saved it.
        EXPECT_EQ(moneyRows(id), 1);
    }
    // both reverse it with the money paid back: it is paid back once
    {
        testsupport::TwoWorkstations two;
        const auto [first, second] = two.run(
            two.heldOpen(*a, [&] { return docs(OtherDocKind::Expense, a.get()).reverse(id, moneyRow("-90")).refusal(); }),
            [&] { return docs(OtherDocKind::Expense, b.get()).reverse(id, moneyRow("-90")).refusal(); });
        EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
        EXPECT_EQ(second.answer, u("该单已经是红冲单据!")) << second.error.toStdString();
        EXPECT_TRUE(two.secondWaited());
        // One copy under the -HC number: the reversal that waited made none of its own.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM qtsk WHERE Skcode = :n"), {{QStringLiteral(":n"), doc(id, "Skcode").toString() + QStringLiteral("-HC")}}), 1);
        // 90 went out with the approval and came back once. Paid back twice, the cash would stand
        // at 90.
        EXPECT_EQ(cashBalance(), money("0"));
    }
    // the payment step alone, twice at the same moment for a document approved without one:
    // the money of a document moves only with its approval or reversal, so neither pays it
    // (the refused first lets go of the document at once: the second need not wait)
    param(SysParam::OtherIncomeApprovalOpensMoneyForm, 0);
    // Approved while the parameter is off, so the document is at flag 3 with no money row, the
    // state in which a separate payment would look plausible.
    const int unpaid = saved(OtherDocKind::Expense, input("90"), true, true);
    MoneyRow pay = moneyRow("90");
    pay.SyType = moneysource::OtherIncomeExpense;
    pay.FixNum = unpaid;
    {
        testsupport::TwoWorkstations two;
        const auto [first, second] = two.run(
            two.heldOpen(*a, [&] { return OtherMoney(OtherMoney::Side::Payment, moneyEnv(a.get())).save(pay, u("付款")).refusal(); }),
            [&] { return OtherMoney(OtherMoney::Side::Payment, moneyEnv(b.get())).save(pay, u("付款")).refusal(); });
        // No check here that the second waited: a refused first step holds nothing for it to wait
        // on.
        EXPECT_EQ(first.answer, u("该单的付款只能随审核或红冲保存！")) << first.error.toStdString();
        EXPECT_EQ(second.answer, u("该单的付款只能随审核或红冲保存！")) << second.error.toStdString();
        EXPECT_EQ(moneyRows(unpaid), 0);
    }
}

TEST_F(ExpenseStepsTest, EveryPrintNamesItsOwnPrinterAndTime)
{
    const int id = saved(OtherDocKind::Income, input("80"), true);   // saved and printed by 0101
    EXPECT_EQ(doc(id, "PrintMan").toString(), QStringLiteral("0101"));
    // Moves the first print three days back, so that a print date of today can only come from the
    // second print.
    sql(QStringLiteral("UPDATE qtsk SET PrintDate = PrintDate - interval '3 days' WHERE SkRecnum = :r"), {{QStringLiteral(":r"), id}});
    // The same workstation settings under another operator: the name stored with the print must be
    // that operator's and not the one who saved the document.
    Workstation other = workstation();
    other.operatorId = QStringLiteral("0301");
    const auto r = OtherDocuments(OtherDocKind::Income, other).markPrinted(id);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    // The print by 0301 replaces the name and the date, raises the count to 2 and leaves the flag
    // at 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', PrintMan, PrintNum, InOutFlags, PrintDate::date = localtimestamp::date)"
                                    " FROM qtsk WHERE SkRecnum = :r"),
                     {{QStringLiteral(":r"), id}})
                  .toString(),
              QStringLiteral("0301|2|1|t"));
    EXPECT_EQ(logLines(u("其他收入"), u("打印其他收入单号：") + r->Skcode + u(" 金额：80.00")), 2);
}

TEST_F(ExpenseStepsTest, AChangeOrDeleteThatWaitedForAnApprovalIsRefused)
{
    struct Case {
        const char* step;
        // The step gets the connection to run on, because it has to run as the second workstation
        // and wait there for the first.
        std::function<StepResult(Connection&, int)> run;
        const char* refusal;
    };
    const Case cases[] = {
        {"修改",
         [&](Connection& c, int id) {
             // The edit carries nothing in seen; even so, the answer has to be that the document
             // is approved.
             OtherDocInput in = input("150");
             in.SkRecnum = id;
             return docs(OtherDocKind::Expense, &c).save(in).refusal();
         },
         "该单已审核，不能修改!"},
        {"删除", [&](Connection& c, int id) { return docs(OtherDocKind::Expense, &c).remove(id).refusal(); }, "该单已审核，不能删除!"},
    };
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const int id = saved(OtherDocKind::Expense, input("90"), true);
        testsupport::TwoWorkstations two;
        const auto [first, second] = two.run(two.heldOpen(*a, [&] { return docs(OtherDocKind::Expense, a.get()).approve(id, shownBy(docs(OtherDocKind::Expense, a.get()), id)).refusal(); }),
                                             [&] { return c.run(*b, id); });
        EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
        EXPECT_EQ(second.answer, u(c.refusal)) << second.error.toStdString();
        EXPECT_TRUE(two.secondWaited());
        // Approved and still at 90: neither the change to 150 nor the delete reached the row.
        EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', InOutFlags, SKMoneys::numeric(19,0)) FROM qtsk WHERE SkRecnum = :r"),
                         {{QStringLiteral(":r"), id}})
                      .toString(),
                  QStringLiteral("3|90"));
    }
}

// 张三 applied for 400 and claimed 1000 offsetting it (paid 600). Taking the application
// away, or part of it, would leave his offsets above what he applied for: refused, naming
// him and the balance it would leave; what his other applications still cover is allowed.
TEST_F(ExpenseStepsTest, AnApplicationThatClaimsOffsetKeepsCoveringThem)
{
    // The four ways an application can stop covering an offset: it is gone, it is smaller, it
    // belongs to someone else, or a reversal cancels it.
    enum class Step { Delete, EditTo, MoveTo0302, Reverse };
    struct Case {
        const char* name;
        const char* applied;   // the application the step works on
        const char* other;     // another application of 张三 ("": none)
        const char* offset;    // what his claim offsets
        Step step;
        const char* amount;    // EditTo: the new amount
        const char* refusal;   // nullptr: done
    };
    // The balance named in a refusal is what the applicant would have left less what he has
    // offset: cut from 400 to 100 against an offset of 400 it is 100 - 400 = -300. A balance of
    // exactly zero is allowed, as when 1000 is cut to 400, or when 400 is reversed while another
    // 400 remains. Reversing takes away the whole application, so 1000 with 400 offset is refused
    // at -400 and not at its unused part.
    const Case cases[] = {
        {"删除", "400", "", "400", Step::Delete, "", "申请人张三的申请已被费用报销抵扣，删除后申请余额为-400.00，不能删除!"},
        {"改小", "400", "", "400", Step::EditTo, "100", "申请人张三的申请已被费用报销抵扣，修改后申请余额为-300.00，不能修改!"},
        {"改申请人", "400", "", "400", Step::MoveTo0302, "", "申请人张三的申请已被费用报销抵扣，修改后申请余额为-400.00，不能修改!"},
        {"红冲", "400", "", "400", Step::Reverse, "", "申请人张三的申请已被费用报销抵扣，红冲后申请余额为-400.00，不能红冲!"},
        {"部分抵扣后红冲", "1000", "", "400", Step::Reverse, "", "申请人张三的申请已被费用报销抵扣，红冲后申请余额为-400.00，不能红冲!"},
        {"另有申请时删除", "400", "500", "400", Step::Delete, "", nullptr},
        {"另有申请时红冲", "400", "400", "400", Step::Reverse, "", nullptr},
        {"改小到未抵扣部分", "1000", "", "400", Step::EditTo, "400", nullptr},
        {"改大", "400", "", "400", Step::EditTo, "500", nullptr},
        {"未抵扣时改申请人", "400", "", "", Step::MoveTo0302, "", nullptr},
        {"未抵扣时删除", "400", "", "", Step::Delete, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Documents of the case before would count towards the same applicant's balance and change
        // the figures in the messages.
        sql(QStringLiteral("DELETE FROM qtsk"));
        // A reversal needs an approved application, while a delete or an edit is refused on an
        // approved one, so the step decides how far the application is taken beforehand.
        const bool approved = c.step == Step::Reverse;
        const int app = saved(OtherDocKind::Application, input(c.applied), approved, approved);
        if (*c.other) saved(OtherDocKind::Application, input(c.other), true, true);
        if (*c.offset) saved(OtherDocKind::Reimbursement, input("1000", QStringLiteral("0301"), c.offset), true, true);
        // Applicant, amount and flag are the three things the steps could change; a refused step
        // must leave them as they were.
        const QString before = scalar(QStringLiteral("SELECT concat_ws('|', SellMan, SKMoneys, InOutFlags) FROM qtsk WHERE SkRecnum = :r"),
                                      {{QStringLiteral(":r"), app}})
                                   .toString();

        const OtherDocuments steps = docs(OtherDocKind::Application);
        QString answer;
        switch (c.step) {
        case Step::Delete: answer = steps.remove(app).message(); break;
        case Step::Reverse: answer = steps.reverse(app).message(); break;
        case Step::EditTo:
        case Step::MoveTo0302: {
            // EditTo keeps the applicant, which input() sets to 0301 by default, and changes the
            // amount. MoveTo0302 keeps the amount and changes the applicant.
            OtherDocInput in = c.step == Step::EditTo ? input(c.amount) : input(c.applied, QStringLiteral("0302"));
            in.SkRecnum = app;
            in.seen = shownBy(steps, app);
            answer = steps.save(in).message();
            break;
        }
        }
        if (c.refusal) {
            EXPECT_EQ(answer, u(c.refusal));
            EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', SellMan, SKMoneys, InOutFlags) FROM qtsk WHERE SkRecnum = :r"),
                             {{QStringLiteral(":r"), app}})
                          .toString(),
                      before);
            // A refused reversal must not leave its copy behind either.
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM qtsk WHERE Skcode LIKE '%-HC'")), 0);
        } else {
            EXPECT_EQ(answer, QString());
        }
        // nobody's offsets exceed what he applied for
        for (const QString& staff : {QStringLiteral("0301"), QStringLiteral("0302")})
            EXPECT_FALSE(docs(OtherDocKind::Reimbursement).openApplicationBalance(staff).isNegative()) << staff.toStdString();
    }
}

// A claim and the delete of the application it offsets, on two workstations at once: the
// one that waited is tested against what the other left, so the offset is never left with
// nothing under it.
TEST_F(ExpenseStepsTest, AClaimAndTheDeleteOfItsApplicationAtOnceLeaveTheOffsetCovered)
{
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    struct Case {
        const char* name;
        bool claimFirst;
        const char* refusal;
    };
    // Whoever comes second is refused, but by a different rule. After the claim, the delete would
    // leave 0 - 400 = -400. After the delete, the claim finds 0 open for its offset of 400.
    const Case cases[] = {
        {"先报销后删除申请", true, "申请人张三的申请已被费用报销抵扣，删除后申请余额为-400.00，不能删除!"},
        {"先删除申请后报销", false, "抵扣申请不能大于报销人的申请余额：0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("DELETE FROM qtsk"));
        const int app = saved(OtherDocKind::Application, input("400"));
        // Claim and delete each take the connection as an argument, so that either can play the
        // first or the second workstation.
        auto claim = [&](Connection& ws) {
            return docs(OtherDocKind::Reimbursement, &ws).save(input("1000", QStringLiteral("0301"), "400")).refusal();
        };
        auto remove = [&](Connection& ws) { return docs(OtherDocKind::Application, &ws).remove(app).refusal(); };
        testsupport::TwoWorkstations two;
        const auto [first, second] = c.claimFirst ? two.run(two.heldOpen(*a, [&] { return claim(*a); }), [&] { return remove(*b); })
                                                  : two.run(two.heldOpen(*a, [&] { return remove(*a); }), [&] { return claim(*b); });
        EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
        EXPECT_EQ(second.answer, u(c.refusal)) << second.error.toStdString();
        EXPECT_TRUE(two.secondWaited());
        // Zero in both orders: 400 applied for less 400 offset when the claim came first, nothing
        // on either side when the delete did.
        EXPECT_EQ(docs(OtherDocKind::Reimbursement).openApplicationBalance(QStringLiteral("0301")), Currency());
    }
}

TEST_F(ExpenseStepsTest, TheBalancesAgreeWithTheDocuments)
{
    // The period covers the last ten days, so the application dated forty days back falls before
    // it and belongs to the opening balance.
    const QDate today = QDate::currentDate(), start = today.addDays(-10), old = today.addDays(-40);
    saved(OtherDocKind::Application, input("500", QStringLiteral("0301"), "", old), true, true);
    // Never printed, so by print date it drops out while the claim offsetting 1000 still counts.
    // That is how 0301 comes to 0 + 500 - 1000 = -500 in the second set of figures.
    saved(OtherDocKind::Application, input("1000", QStringLiteral("0301"), "", today));
    // Printed but not approved: it counts by document date and by print date, and not by approval
    // date. It offsets 1000, so 200 of the 1200 is left to pay.
    saved(OtherDocKind::Reimbursement, input("1200", QStringLiteral("0301"), "1000", today), true);
    // 李四's application, reversed: the pair nets to nothing, and he is not listed
    const int reversed = saved(OtherDocKind::Application, input("300", QStringLiteral("0302"), "", today), true, true);
    // The copy has a print count of 0. By print date the original 300 therefore stands alone, and
    // 0302 appears with a balance of 300.
    ASSERT_TRUE(docs(OtherDocKind::Application).reverse(reversed).ok());

    // Gives one line for each person: the code, then the ten amounts in the order of the column
    // list below. Comparing whole lists also checks that nobody else is listed.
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
    // By document date: 500 from before the period, 1000 applied for in it and 1000 offset, so 500
    // + 1000 - 1000 = 500 stays open. Then come the claims: nothing before the period, 1200
    // claimed with 200 to pay in it, and the same two figures as running totals.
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
