/*
 * Finds the sales document a receipt is for, works out whom the receipt names, and saves the
 * receipt through the shared money book. Both lookups use the same columns and the same scope
 * test, and the save applies the same document types and scope again when it takes hold of the
 * document. The save itself only assembles steps for the book: settling the document, holding it,
 * and settling the member's part afterwards.
 */
#include "SalesReceipt.h"

#include "cash/MoneyTexts.h"
#include "PartnerLedger.h"
#include "db/Connection.h"
#include "names/Documents.h"
#include "names/SysParams.h"
#include "StockTexts.h"

namespace accounts {

namespace {

const QVector<int>& salesTypes()
{
    static const QVector<int> t{int(StockDocType::SalesOutbound), int(StockDocType::SalesReturn)};
    return t;
}

// Sales documents lie where the sales lists show them: their department, warehouse,
// customer and, under "own records only", their maker.
const DocumentScope& salesScope()
{
    static const DocumentScope s{PartnerKind::Customer, QStringLiteral("ZDMan")};
    return s;
}

// Ends in AND, so each caller must append at least one condition. The first five columns are for
// ReadSettleColumns and readSource takes the rest by position, 5 to 10, so a new column belongs at
// the end. The LEFT JOIN keeps a document without a partner.
const QString kSourceColumns = QStringLiteral(
    "SELECT a.InOutRecnum, a.InOutNo, a.ClientID, a.DepartID, coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0),"
    " a.InOutType, a.CustomCode, a.UserName, c.ClientCode, c.ClientName, coalesce(a.CustomID, 0)"
    " FROM StoreGoodsInOut a LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID WHERE a.InOutType IN (16, 17) AND ");

std::optional<ReceiptSource> readSource(SqlResult r)
{
    if (!r.next()) return std::nullopt;
    ReceiptSource s;
    ReadSettleColumns(r, s);
    s.InOutType = r.value(5).toInt();
    s.CustomCode = r.value(6).toString().trimmed();
    s.UserName = r.value(7).toString().trimmed();
    s.ClientCode = r.value(8).toString().trimmed();
    s.ClientName = r.value(9).toString().trimmed();
    s.CustomID = r.value(10).toInt();
    return s;
}

} // namespace

SalesReceipt::SalesReceipt(Workstation env) : book_(std::move(env)) {}

std::optional<ReceiptSource> SalesReceipt::source(int InOutRecnum) const
{
    if (InOutRecnum <= 0) return std::nullopt;
    // The scope test is built with p before the query runs, so its text and the values it is run
    // with belong together.
    SqlParams p{{QStringLiteral(":r"), InOutRecnum}};
    const QString scoped = DocumentScopeTest(env(), salesScope(), p, QStringLiteral("a"));
    return readSource(env().connection().run(kSourceColumns + QStringLiteral("a.InOutRecnum = :r AND ") + scoped, p));
}

std::optional<ReceiptSource> SalesReceipt::sourceByNumber(const QString& InOutNo) const
{
    const QString no = InOutNo.trimmed();
    if (no.isEmpty()) return std::nullopt;
    SqlParams p{{QStringLiteral(":n"), no}};
    const QString scoped = DocumentScopeTest(env(), salesScope(), p, QStringLiteral("a"));
    // Should several documents share a number, the one with the lowest record id is taken, the
    // same one on each call.
    return readSource(env().connection().run(
        kSourceColumns + QStringLiteral("a.InOutNo = :n AND ") + scoped + QStringLiteral(" ORDER BY a.InOutRecnum LIMIT 1"), p));
}

ReceiptCustomer SalesReceipt::customer(const ReceiptSource& s) const
{
    ReceiptCustomer c;
    // The lookup goes by CustomID; the stored CustomCode plays no part in choosing the name.
    c.member = MemberById(env().connection(), s.CustomID);
    if (c.member) {
        c.code = c.member->CustomCode;
        c.name = c.member->CustomName;
    } else {
        c.code = s.ClientCode;
        c.name = s.ClientName;
    }
    return c;
}

StepResult SalesReceipt::check(const MoneyRow& row) const
{
    MoneyRow r = row;
    // save sets the same flag on its own copy, so the dialog's check and the one made while saving
    // judge the row alike.
    r.memberPart = true;   // the sales receipt always has its stored-value and voucher rows
    return book_.check(r, MoneyProfile::salesReceipt());
}

Result<SavedMoney> SalesReceipt::save(const SalesReceiptInput& input) const
{
    // The flag has to be set on this copy before the steps are built, because each of them works
    // from the row.
    MoneyRow row = input.row;
    row.memberPart = true;
    const Workstation& e = env();
    MoneySaveSteps steps;
    const DocumentSettlement settle =
        SettleWithLedger(e, row, input.NextSkDate, int(SysParam::SalesReceiptToLedger), ledgerkind::SalesReceipt, steps);
    // The row, workstation and settlement are captured by reference, which holds only because
    // book_.save runs before this method returns.
    steps.documentAhead = [&row, &e, &settle](Connection&, HeldGuard* guard) -> std::function<Result<HeldDocument>()> {
        // as its print and approval steps lock it, settled by the same statement, which goes
        // with the money row's; one removed meanwhile takes no receipt, and its customer,
        // member, open amount and scope are the ones it had under the lock
        auto held = HoldStockDocumentAhead(e, row.FixNum, salesTypes(), salesScope(), &settle, guard);
        // The inner function runs after the outer one has returned, so it keeps its own copy of
        // held. An empty result becomes a refusal, which stops the receipt.
        return [held]() -> Result<HeldDocument> {
            const std::optional<HeldDocument> document = held();
            if (!document) return StepResult::refuse(stocktext::NoDocument);
            return *document;
        };
    };
    steps.followUps = [&row, &e](Connection& db, const SavedMoney& s) { return SettleMemberPart(db, e.operatorId, row, s); };
    steps.oneTrip = MemberPartIdle(row);
    return book_.save(row, MoneyProfile::salesReceipt(), steps);
}

} // namespace accounts
