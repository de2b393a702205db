// The steps of the wages, invoices and money lists check the operator's right themselves,
// and those of lists kept to the operator's departments his scope, whatever a form offered:
// an operator without the right, or one whose departments do not hold the row, is refused
// with the form's sentence and nothing changes.
#include "AccountsFixture.h"
#include "cash/CashBankAccounts.h"
#include "invoices/Invoices.h"
#include "cash/MoneyQueries.h"
#include "cash/OtherMoney.h"
#include "expenses/OtherDocuments.h"
#include "ledger/PartnerOpenings.h"
#include "ledger/PartnerSettlement.h"
#include "RowScope.h"
#include "wages/Wages.h"

#include <functional>

using namespace accounts;

namespace {

// Checks that money, wage and invoice steps refuse on their own, with no form involved. SetUp
// stores one row per kind of document in one department, and each case runs a step against them
// through a Workstation copy altered in one respect: a right taken away or the departments
// swapped. The state() string, taken before and after, shows whether a refused step still wrote
// something. The rows are shared by all cases of a test, so a step that changed one despite
// refusing would also upset the cases after it.
class StepRightsTest : public AccountsTest {
protected:
    // The base fixture runs first because the inserts use its database and Depart. A fatal
    // assertion there only leaves the base SetUp, so without the HasFatalFailure check the inserts
    // would run on a half-built fixture.
    void SetUp() override
    {
        AccountsTest::SetUp();
        if (HasFatalFailure()) return;
        // No row is ever placed in this department, so an operator limited to it reaches none of
        // the rows below.
        Other = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('09', '外地') RETURNING DepartID")).toInt();
        Piece = scalar(QStringLiteral("INSERT INTO MadeManListGs (TypeFlag, SellMan, DepartID, InputDate, BeginDate, EndDate, WorkMoneys,"
                                      " DanjuFlag, PrintDate) VALUES (1, '0201', :d, getdate(), getdate(), getdate(), 100, 1, getdate())"
                                      " RETURNING GsRecnum"),
                       {{QStringLiteral(":d"), Depart}})
                    .toInt();
        // InputMan '0101' decides the own-records test: operator 0301 is refused this invoice and
        // 0101 may void it.
        Invoice = scalar(QStringLiteral("INSERT INTO FinInvoiceInOut (InvoiceCode, InvoiceInout, DepartID, InputMan, SumMoneys)"
                                        " VALUES ('FP01', 1, :d, '0101', 10) RETURNING Recnum"),
                         {{QStringLiteral(":d"), Depart}})
                      .toInt();
        // Already voided through ZuofeiDate, so that the 反作废 case has an invoice its step applies
        // to; FP01 stays unvoided for the others.
        VoidInvoice = scalar(QStringLiteral("INSERT INTO FinInvoiceInOut (InvoiceCode, InvoiceInout, DepartID, InputMan, ZuofeiDate)"
                                            " VALUES ('FP02', 1, :d, '0101', getdate()) RETURNING Recnum"),
                             {{QStringLiteral(":d"), Depart}})
                          .toInt();
        Income = scalar(QStringLiteral("INSERT INTO qtsk (Skcode, InOutType, InOutFlags, SKMoneys, DepartID) VALUES ('QS01', 0, 1, 50, :d)"
                                       " RETURNING SkRecnum"),
                        {{QStringLiteral(":d"), Depart}})
                     .toInt();
    }

    // The operator of moneyEnv() holding every right but one.
    Workstation without(Right r)
    {
        Workstation w = moneyEnv();
        // The right is captured by value because the returned workstation outlives this call.
        // Departments stay as they were, so a refusal can only come from the missing right.
        w.hasRight = [r](int id) { return id != int(r); };
        return w;
    }
    // The operator of moneyEnv() with every right, his departments another one.
    Workstation elsewhere()
    {
        Workstation w = moneyEnv();
        w.scopes.departs = DataScope::departments({Other});
        return w;
    }
    // What the steps below may change.
    QString state()
    {
        // In SQL a null operand makes the whole || result null, and string_agg skips null items.
        // The coalesce calls therefore keep unstamped invoices in the list, and the rows from
        // SetUp keep the three lists from being null. ORDER BY fixes the order of the two
        // invoices, which an update could otherwise shift. With ids 1 for the entry, 1 and 2 for
        // the invoices and 1 for the income, the string starts "1:1|1:,2:|1:1|".
        return scalar(QStringLiteral(
                          "SELECT (SELECT string_agg(GsRecnum || ':' || DanjuFlag, ',') FROM MadeManListGs)"
                          " || '|' || (SELECT string_agg(Recnum || ':' || coalesce(ZuofeiMan, '') || coalesce(DuizhangMan, ''), ',' ORDER BY Recnum)"
                          " FROM FinInvoiceInOut) || '|' || (SELECT string_agg(SkRecnum || ':' || InOutFlags, ',') FROM qtsk)"
                          " || '|' || (SELECT count(*) FROM FixRepGs) || '|' || (SELECT count(*) FROM CanshuInit)"
                          " || '|' || (SELECT count(*) FROM FinSyInfo)"))
            .toString();
    }

    // A free-standing other receipt or payment of 5 in cash for the department.
    MoneyRow otherMoney()
    {
        MoneyRow r;
        r.SyType = moneysource::FreeStanding;
        // The department the scope check has to go by, as a new row has no stored one yet;
        // elsewhere() does not include it.
        r.DepartID = Depart;
        r.SyMan = QStringLiteral("0201");
        r.SyDate = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        r.SumMoneys = money("5");
        // Cash carries the full 5 of SumMoneys, so the two amounts agree when the save is expected
        // to succeed at the end.
        r.Cash = {CashAccount, money("5")};
        return r;
    }

    int Other = 0, Piece = 0, Invoice = 0, VoidInvoice = 0, Income = 0;
};

TEST_F(StepRightsTest, EveryStepRefusesAnOperatorWithoutItsRightOrOutsideItsDepartments)
{
    struct Case {
        const char* step;
        Right right;
        const char* sentence;
        bool scoped;   // the step's list keeps to the operator's departments
        // Takes the workstation as a parameter so that one step can run first without the right
        // and then outside the departments.
        std::function<StepResult(const Workstation&)> run;
    };
    // Gives the lock steps the open transaction they work in. Nothing is committed: these cases
    // look only at the answer.
    const auto inTransaction = [this](const std::function<StepResult()>& f) {
        Transaction t(db());
        return f();
    };
    // lockPieceForSave appears twice because the id selects the right: 0 is a new entry and must
    // ask for PieceWorkAdd, while the id of Piece must ask for PieceWorkEdit. The settlement case
    // passes an empty input and still expects the sentence about the right, so that check has to
    // come before any look at the content.
    const Case cases[] = {
        {"核算", Right::WageCalculation, "你没有权限进行此操作！", false, [](const Workstation& ws) { return runWages(ws, 2026, 3); }},
        {"计件新增", Right::PieceWorkAdd, "你没有权限添加！", false,
         [&](const Workstation& ws) { return inTransaction([&] { return lockPieceForSave(ws, 0, lifecycle::seen(accounts::pieceWorkLife(), 0, ws.connection()), HeaderValues::of({})); }); }},
        {"计件修改", Right::PieceWorkEdit, "你没有权限修改！", true,
         [&](const Workstation& ws) { return inTransaction([&] { return lockPieceForSave(ws, Piece, lifecycle::seen(accounts::pieceWorkLife(), Piece, ws.connection()), HeaderValues::of({})); }); }},
        {"计件审核", Right::PieceWorkApprove, "你没有权限审核！", true, [&](const Workstation& ws) { return approvePieceWork(ws, Piece, lifecycle::seen(accounts::pieceWorkLife(), Piece, ws.connection())); }},
        {"计件删除", Right::PieceWorkDelete, "你没有权限删除！", true, [&](const Workstation& ws) { return removePieceWork(ws, Piece); }},
        {"发票修改", Right::InvoiceEdit, "你没有权限修改！", true,
         [&](const Workstation& ws) { return inTransaction([&] { return lockInvoiceForSave(ws, Invoice); }); }},
        {"发票删除", Right::InvoiceDelete, "你没有权限删除！", true,
         [&](const Workstation& ws) { return stampInvoice(ws, InvoiceStamp::Delete, Invoice, u("FP01")).refusal(); }},
        {"发票批量删除", Right::InvoiceBatchDelete, "你没有权限删除！", true,
         [&](const Workstation& ws) { return stampInvoice(ws, InvoiceStamp::BatchDelete, Invoice, u("FP01")).refusal(); }},
        {"作废", Right::InvoiceVoid, "你没有权限作废！", true,
         [&](const Workstation& ws) { return stampInvoice(ws, InvoiceStamp::Void, Invoice, u("FP01")).refusal(); }},
        {"反作废", Right::InvoiceUnvoid, "你没有权限反作废！", true,
         [&](const Workstation& ws) { return stampInvoice(ws, InvoiceStamp::Unvoid, VoidInvoice, u("FP02")).refusal(); }},
        {"批量对账", Right::InvoiceBatchReconcile, "你没有权限对账！", true,
         [&](const Workstation& ws) { return stampInvoice(ws, InvoiceStamp::Reconcile, Invoice, u("FP01"), u("批量过账")).refusal(); }},
        {"发票导入", Right::InvoiceAdd, "你没有权限添加！", false,
         [&](const Workstation& ws) {
             // The department is given as text here, not as an id, and the case is unscoped, so
             // this row is only ever offered without the right.
             return importInvoices(ws, {{2, {u("FP09"), u("2026-03-01"), {}, {}, u("5"), {}, u("门市部")}}}).refusal();
         }},
        {"其他收入审核", Right::OtherIncomeApprove, "您没有此操作权限！", false,
         [&](const Workstation& ws) { return OtherDocuments(OtherDocKind::Income, ws).approve(Income, lifecycle::seen(OtherDocProfile::of(OtherDocKind::Income).life, Income, ws.connection())).refusal(); }},
        {"其他收入删除", Right::OtherIncomeDelete, "您没有此操作权限！", false,
         [&](const Workstation& ws) { return OtherDocuments(OtherDocKind::Income, ws).remove(Income).refusal(); }},
        {"批量对账(明细对账)", Right::LedgerReconciliationBatchReconcile, "你没有权限对账！", false,
         [&](const Workstation& ws) { return ReconcileMoneyDocuments(ws, MoneyQueryKind::All, {1}, true, u("明细对账")).refusal(); }},
        {"应收期初", Right::ReceivableOpening, "您没有此项操作权限！", false,
         [&](const Workstation& ws) { return SaveOpenings(ws, LedgerSide::Receivable, {{Client, u("红星建材"), money("5"), {}}}); }},
        {"应收收款", Right::AccountsReceivable, "您没有此项操作权限！", false,
         [&](const Workstation& ws) { return settle(ws, LedgerSide::Receivable, {}).refusal(); }},
        {"科目删除", Right::DeleteBaseData, "没有删除基础资料权限！", false, [](const Workstation& ws) { return DeleteAccount(ws, 4); }},
        {"其他收款", Right::OtherReceipt, "您没有此项操作权限！", true,
         [&](const Workstation& ws) { return OtherMoney(OtherMoney::Side::Receipt, ws).save(otherMoney(), u("其他收款")).refusal(); }},
        {"其他付款", Right::OtherPayment, "您没有此项操作权限！", true,
         [&](const Workstation& ws) { return OtherMoney(OtherMoney::Side::Payment, ws).save(otherMoney(), u("其他付款")).refusal(); }},
    };
    for (const Case& c : cases) {
        const QString before = state();
        const StepResult r = c.run(without(c.right));
        EXPECT_EQ(r.message(), u(c.sentence)) << c.step;
        EXPECT_EQ(state(), before) << c.step;
        // An unscoped step has no department refusal to expect, so running it with elsewhere()
        // could go through and change the shared rows.
        if (!c.scoped) continue;
        // This operator holds the right, so the answer must now be the scope sentence and not
        // c.sentence.
        const StepResult outside = c.run(elsewhere());
        EXPECT_EQ(outside.message(), OutsideScopeText) << c.step;
        EXPECT_EQ(state(), before) << c.step;
    }
    // with the right and in the department the same steps go through
    EXPECT_TRUE(approvePieceWork(moneyEnv(), Piece, lifecycle::seen(accounts::pieceWorkLife(), Piece, moneyEnv().connection())).ok());
    // Successes are needed as a counterpart: steps that refused everybody would pass the loop
    // above. They come last because they change the rows, and voiding works only if the refused
    // attempts left FP01 unvoided.
    EXPECT_TRUE(stampInvoice(moneyEnv(), InvoiceStamp::Void, Invoice, u("FP01")).value());
    EXPECT_TRUE(OtherMoney(OtherMoney::Side::Payment, moneyEnv()).save(otherMoney(), u("其他付款")).ok());
}

// The department matches here, so the refusal has to come from who entered the invoice.
TEST_F(StepRightsTest, AnInvoiceOfAnotherOperatorIsOutsideTheScopeOfOwnRecordsOnly)
{
    Workstation own = moneyEnv();
    own.scopes.ownRecordsOnly = true;
    // The operator is named twice, as the one acting and as the one the scope is kept to; both are
    // set together so that they cannot disagree.
    own.operatorId = own.scopes.operatorId = QStringLiteral("0301");
    EXPECT_EQ(stampInvoice(own, InvoiceStamp::Void, Invoice, u("FP01")).message(), OutsideScopeText);
    // Reads the stored row, since the answer alone would not show a void date written despite the
    // refusal. It also confirms that the second attempt starts from an unvoided invoice.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ZuofeiDate IS NULL FROM FinInvoiceInOut WHERE Recnum = :r"), {{QStringLiteral(":r"), Invoice}})
                    .toBool());
    // Now equal to the InputMan of FP01, with the own-records limit still on, so the same call
    // must succeed.
    own.operatorId = own.scopes.operatorId = QStringLiteral("0101");
    EXPECT_TRUE(stampInvoice(own, InvoiceStamp::Void, Invoice, u("FP01")).value());
}

} // namespace
