/*
 * Finds the stock document a sales receipt settles and books the money received against it. The
 * two lookups share one column list and one row reader. Checking and saving both force the member
 * part on in a copy of the caller's row, then hand it to book_ with the sales receipt profile.
 * Saving also passes two callbacks: one locks the stock document, the other settles the member
 * part, then the stock document, then optionally posts to the ledger.
 */
#include "SalesReceipt.h"

#include "MoneyTexts.h"
#include "PartnerLedger.h"
#include "db/Connection.h"
#include "names/Documents.h"
#include "names/SysParams.h"

namespace accounts {

namespace {

const QVector<int>& salesTypes()
{
    static const QVector<int> t{int(StockDocType::SalesOutbound), int(StockDocType::SalesReturn)};
    return t;
}

// The text ends in AND, so each lookup must append a condition. readSource picks columns by
// position, so the order here must match it. The last column is what is still open: DJMoneys 500
// and SYmoneys 200 give 300, and a NULL counts as 0.
const QString kSourceColumns = QStringLiteral(
    "SELECT InOutRecnum, InOutNo, InOutType, CustomCode, UserName, ClientID, DepartID,"
    " coalesce(DJMoneys, 0) - coalesce(SYmoneys, 0) FROM StoreGoodsInOut WHERE InOutType IN (16, 17) AND ");

std::optional<ReceiptSource> readSource(SqlResult r)
{
    if (!r.next()) return std::nullopt;
    ReceiptSource s;
    s.InOutRecnum = r.value(0).toInt();
    s.InOutNo = r.value(1).toString().trimmed();
    s.InOutType = r.value(2).toInt();
    s.CustomCode = r.value(3).toString().trimmed();
    s.UserName = r.value(4).toString().trimmed();
    s.ClientID = r.value(5).toInt();
    s.DepartID = r.value(6).toInt();
    s.open = Currency::fromVariant(r.value(7));
    return s;
}

} // namespace

SalesReceipt::SalesReceipt(Workstation env) : book_(std::move(env)) {}

std::optional<ReceiptSource> SalesReceipt::source(int InOutRecnum) const
{
    if (InOutRecnum <= 0) return std::nullopt;
    return readSource(env().connection().run(kSourceColumns + QStringLiteral("InOutRecnum = :r"),
                                             {{QStringLiteral(":r"), InOutRecnum}}));
}

std::optional<ReceiptSource> SalesReceipt::sourceByNumber(const QString& InOutNo) const
{
    const QString no = InOutNo.trimmed();
    if (no.isEmpty()) return std::nullopt;
    // Should several documents carry the number, the lowest InOutRecnum wins, so repeated lookups
    // agree.
    return readSource(env().connection().run(kSourceColumns + QStringLiteral("InOutNo = :n ORDER BY InOutRecnum LIMIT 1"),
                                             {{QStringLiteral(":n"), no}}));
}

StepResult SalesReceipt::check(const MoneyRow& row) const
{
    MoneyRow r = row;
    r.memberPart = true;   // the sales receipt always has its stored-value and voucher rows
    return book_.check(r, MoneyProfile::salesReceipt());
}

Result<SavedMoney> SalesReceipt::save(const SalesReceiptInput& input) const
{
    MoneyRow row = input.row;
    row.memberPart = true;
    const Workstation& e = env();
    MoneySaveSteps steps;
    // Both callbacks capture locals by reference, so they may run only while this call to save is
    // active.
    steps.lock = [&row](Connection& db) {
        // the document first, as its print and approval steps lock it
        LockStockDocument(db, row.FixNum, salesTypes());
        return StepResult::done();
    };
    steps.followUps = [&row, &input, &e](Connection& db, const SavedMoney& s) {
        // A refusal here returns before the stock document or the ledger is touched.
        if (StepResult r = SettleMemberPart(db, e.operatorId, row, s); !r) return r;
        SettleStockDocument(db, row.FixNum, s.total, input.NextSkDate, salesTypes());
        if (e.parameter(int(SysParam::SalesReceiptToLedger)) == 1) {
            LedgerPayment p;
            p.DanCode = row.CarCode.value_or(QString());
            p.ClientID = row.ClientID;
            p.SkMoney = s.total;
            p.InOutRecnum = row.FixNum;
            p.DataType = ledgerkind::SalesReceipt;
            p.ZDMan = e.operatorId;
            p.SFcode = s.DanJucode;
            // The payment is credited to the operator when the row names no person.
            p.SellMan = row.SyMan.trimmed().isEmpty() ? e.operatorId : row.SyMan.trimmed();
            PostLedgerPayment(db, p);
        }
        return StepResult::done();
    };
    return book_.save(row, MoneyProfile::salesReceipt(), steps);
}

} // namespace accounts
