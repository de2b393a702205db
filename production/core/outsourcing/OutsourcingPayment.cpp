#include "OutsourcingPayment.h"
#include "names/Documents.h"

#include "orders/MadeOrderKind.h"
#include "orders/MadeOrderQuery.h"

#include "db/Connection.h"
#include "floor/IntakeOrderCard.h"
#include "names/NumberingKinds.h"
#include "names/PrintKinds.h"

using namespace accounts;

namespace production {

namespace {

// Outsourcing orders lie where their lists show them: their department, warehouse,
// contractor and, under "own records only", their maker.
const DocumentScope& orderScope()
{
    static const DocumentScope s{PartnerKind::Supplier, QStringLiteral("InputMan")};
    return s;
}

const QString kSourceColumns = QStringLiteral(
    "SELECT ScRecNum, InOutNo, ClientID, DepartID, coalesce(DJMoneys, 0) - coalesce(SYmoneys, 0),"
    " %1 FROM MadeInfoMaster WHERE InOutType = 1 AND ").arg(flagsSet("InOutFlags", madeflag::Approved));

std::optional<OutsourcingSource> readSource(SqlResult r)
{
    if (!r.next()) return std::nullopt;
    OutsourcingSource s;
    ReadSettleColumns(r, s);
    s.approved = r.value(5).toBool();
    return s;
}

// The amount as an operator reads it: two decimals unless it has more.
QString amountText(Currency c) { return c.toString(c.rounded(2) == c ? 2 : 4); }

} // namespace

OutsourcingPayment::OutsourcingPayment(Workstation env) : book_(std::move(env)) {}

const MoneyProfile& OutsourcingPayment::profile()
{
    static const MoneyProfile p{MoneyDirection::Payment,
                                int(NumberingKind::Payments),
                                int(PrintKind::OutsourcingPayment),
                                {{HeaderField::Partner, outsourcingtext::NoContractor},
                                 {HeaderField::Department, outsourcingtext::NoDepartment},
                                 {HeaderField::Date, outsourcingtext::NoDate},
                                 {HeaderField::Person, outsourcingtext::NoPerson},
                                 {HeaderField::Total, outsourcingtext::NoAmount}},
                                QStringLiteral("付款明细金额和付款金额不等，请检查后才保存！")};
    return p;
}

std::optional<OutsourcingSource> OutsourcingPayment::source(int ScRecNum) const
{
    if (ScRecNum <= 0) return std::nullopt;
    SqlParams p{{QStringLiteral(":r"), ScRecNum}};
    const QString scoped = DocumentScopeTest(env(), orderScope(), p);
    return readSource(env().connection().run(kSourceColumns + QStringLiteral("ScRecNum = :r AND ") + scoped, p));
}

std::optional<OutsourcingSource> OutsourcingPayment::sourceByNumber(const QString& InOutNo) const
{
    const QString no = InOutNo.trimmed();
    if (no.isEmpty()) return std::nullopt;
    SqlParams p{{QStringLiteral(":n"), no}};
    const QString scoped = DocumentScopeTest(env(), orderScope(), p);
    return readSource(env().connection().run(
        kSourceColumns + QStringLiteral("InOutNo = :n AND ") + scoped + QStringLiteral(" ORDER BY ScRecNum LIMIT 1"), p));
}

StepResult OutsourcingPayment::check(const MoneyRow& row) const
{
    MoneyRow r = row;
    r.memberPart = false;
    if (StepResult h = book_.checkHeader(r, profile()); !h) return h;
    // a payment pays: nothing, or money back, is not recorded as one
    if (r.SumMoneys && *r.SumMoneys <= Currency()) return StepResult::refuse(outsourcingtext::AmountNotPositive);
    return book_.checkSplit(r, profile());
}

Result<SavedMoney> OutsourcingPayment::save(const OutsourcingPaymentInput& input) const
{
    if (!env().right(Right::OutsourcingPayment)) return Result<SavedMoney>::refuse(outsourcingtext::NoRight);
    MoneyRow row = input.row;
    row.memberPart = false;
    row.CustomCode.reset();
    row.UserName.reset();
    if (!row.SumMoneys || *row.SumMoneys <= Currency()) return Result<SavedMoney>::refuse(outsourcingtext::AmountNotPositive);
    const Workstation& e = env();
    MoneySaveSteps steps;
    int flags = 0;
    steps.document = [&row, &flags, &e](Connection& db) -> Result<HeldDocument> {
        // the order first, as its own steps lock it, with the contractor it has now, what is
        // open on it and its scope
        SqlParams p{{QStringLiteral(":r"), row.FixNum}, {QStringLiteral(":t"), int(MadeType::Outsourcing)}};
        const QString inScope = DocumentScopeTest(e, orderScope(), p);
        SqlResult r = db.run(QStringLiteral("SELECT InOutFlags, coalesce(DJMoneys, 0), coalesce(ClientID, 0),"
                                            " coalesce(DJMoneys, 0) - coalesce(SYmoneys, 0), %1 FROM MadeInfoMaster"
                                            " WHERE ScRecNum = :r AND InOutType = :t FOR UPDATE")
                                 .arg(inScope),
                             p);
        if (!r.next()) return StepResult::refuse(outsourcingtext::NoOrder);
        flags = r.value(0).toInt();
        HeldDocument held{Currency::fromVariant(r.value(1)), r.value(2).toInt(), std::nullopt};
        held.open = Currency::fromVariant(r.value(3));
        held.flags = flags;
        held.inScope = r.value(4).toBool();
        return held;
    };
    steps.lock = [&row, &flags](Connection&) {
        // its approval read from the locked row
        if (row.FixNum > 0 && !readyFor(HubRow{int(MadeType::Outsourcing), flags, false}, HubStep::Payment))
            return StepResult::refuse(outsourcingtext::NotApproved);
        return StepResult::done();
    };
    steps.followUps = [&row, &input, &e](Connection& db, const SavedMoney& s) {
        if (row.FixNum <= 0) return StepResult::done();
        // PaidDateAfter reads DJMoneys and the paid sum as they stood before this payment
        db.execute(QStringLiteral("UPDATE MadeInfoMaster SET SYmoneys = coalesce(SYmoneys, 0) + :m, NextSkDate = :next, SYDate = %1"
                                  " WHERE ScRecNum = :r AND InOutType = 1")
                       .arg(PaidDateAfter(QStringLiteral("SYmoneys"), QStringLiteral("SYDate"))),
                   {{QStringLiteral(":m"), s.total.toVariant()},
                    {QStringLiteral(":next"), input.NextSkDate.isValid() ? QVariant(input.NextSkDate) : QVariant()},
                    {QStringLiteral(":r"), row.FixNum}});
        // the order's log line is one more statement of the payment: it stands exactly when
        // the payment does, and nothing follows the commit, whose answer alone tells the
        // clerk whether the order was paid
        writeOrderLogEntry(e, row.FixNum, outsourcingtext::OrderLog + amountText(s.total));
        return StepResult::done();
    };
    return book_.save(row, profile(), steps);
}

} // namespace production
