#include "PurchasePayment.h"

#include "ledger/PartnerLedger.h"
#include "PurchaseTexts.h"
#include "StockTexts.h"

#include "db/Connection.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"
#include "names/PrintKinds.h"
#include "names/SysParams.h"

using namespace accounts;

namespace purchase {

namespace {

const QVector<int>& purchaseTypes()
{
    static const QVector<int> t{int(StockDocType::PurchaseReceipt), int(StockDocType::PurchaseReturn),
                                int(StockDocType::PurchasePriceChange)};
    return t;
}

// Purchase documents lie where the purchase lists show them: their department, warehouse,
// supplier and, under "own records only", their maker.
const DocumentScope& purchaseScope()
{
    static const DocumentScope s{PartnerKind::Supplier, QStringLiteral("ZDMan")};
    return s;
}

const QString kSourceColumns = QStringLiteral(
    "SELECT InOutRecnum, InOutNo, ClientID, DepartID, coalesce(DJMoneys, 0) - coalesce(SYmoneys, 0), InOutType,"
    " %1 FROM StoreGoodsInOut WHERE InOutType IN (11, 12, 13) AND ").arg(flagsSet("InOutFlags", stockflag::Printed));

std::optional<PaymentSource> readSource(SqlResult r)
{
    if (!r.next()) return std::nullopt;
    PaymentSource s;
    ReadSettleColumns(r, s);
    s.InOutType = r.value(5).toInt();
    s.printed = r.value(6).toBool();
    return s;
}

} // namespace

PurchasePayment::PurchasePayment(Workstation env) : book_(std::move(env)) {}

const MoneyProfile& PurchasePayment::profile()
{
    static const MoneyProfile p{MoneyDirection::Payment,
                                int(NumberingKind::Payments),
                                int(PrintKind::PurchasePayment),
                                {{HeaderField::Partner, purchasetext::NoPaymentSupplier},
                                 {HeaderField::Department, purchasetext::NoPaymentDepartment},
                                 {HeaderField::Date, purchasetext::NoPaymentDate},
                                 {HeaderField::Person, purchasetext::NoPaymentPerson},
                                 {HeaderField::Total, purchasetext::NoPaymentTotal}},
                                purchasetext::PaymentSumDiffers};
    return p;
}

std::optional<PaymentSource> PurchasePayment::source(int InOutRecnum) const
{
    if (InOutRecnum <= 0) return std::nullopt;
    SqlParams p{{QStringLiteral(":r"), InOutRecnum}};
    const QString scoped = DocumentScopeTest(env(), purchaseScope(), p);
    return readSource(env().connection().run(kSourceColumns + QStringLiteral("InOutRecnum = :r AND ") + scoped, p));
}

std::optional<PaymentSource> PurchasePayment::sourceByNumber(const QString& InOutNo) const
{
    const QString no = InOutNo.trimmed();
    if (no.isEmpty()) return std::nullopt;
    SqlParams p{{QStringLiteral(":n"), no}};
    const QString scoped = DocumentScopeTest(env(), purchaseScope(), p);
    return readSource(env().connection().run(
        kSourceColumns + QStringLiteral("InOutNo = :n AND ") + scoped + QStringLiteral(" ORDER BY InOutRecnum LIMIT 1"), p));
}

StepResult PurchasePayment::check(const MoneyRow& row) const
{
    MoneyRow r = row;
    r.memberPart = false;
    return book_.check(r, profile());
}

Result<SavedMoney> PurchasePayment::save(const PurchasePaymentInput& input) const
{
    MoneyRow row = input.row;
    row.memberPart = false;
    row.CustomCode.reset();
    row.UserName.reset();
    const Workstation& e = env();
    MoneySaveSteps steps;
    const DocumentSettlement settle =
        SettleWithLedger(e, row, input.NextSkDate, int(SysParam::PurchasePaymentToLedger), ledgerkind::PurchasePayment, steps);
    steps.documentAhead = [&row, &e, &settle](Connection&, HeldGuard* guard) -> std::function<Result<HeldDocument>()> {
        // as its print and approval steps lock it, settled by the same statement, which goes
        // with the money row's, with the supplier it had under the lock (a privileged edit may
        // have moved it and its money to another since the dialog read it), what was open on it
        // and its scope; printed (no member is asked of it)
        if (guard) {
            guard->member = 0;
            guard->flags = stockflag::Printed;
        }
        auto held = HoldStockDocumentAhead(e, row.FixNum, purchaseTypes(), purchaseScope(), &settle, guard);
        return [held]() -> Result<HeldDocument> {
            std::optional<HeldDocument> document = held();
            if (!document) return StepResult::refuse(stocktext::NoDocument);
            document->member.reset();
            // its print mark read from the locked row
            if (document->inScope && !(document->flags & stockflag::Printed)) return StepResult::refuse(purchasetext::PaymentNotPrinted);
            return *document;
        };
    };
    steps.oneTrip = true;   // nothing follows the row
    return book_.save(row, profile(), steps);
}

} // namespace purchase
