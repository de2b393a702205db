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
    return readSource(env().connection().run(kSourceColumns + QStringLiteral("InOutRecnum = :r"),
                                             {{QStringLiteral(":r"), InOutRecnum}}));
}

std::optional<PaymentSource> PurchasePayment::sourceByNumber(const QString& InOutNo) const
{
    const QString no = InOutNo.trimmed();
    if (no.isEmpty()) return std::nullopt;
    return readSource(env().connection().run(kSourceColumns + QStringLiteral("InOutNo = :n ORDER BY InOutRecnum LIMIT 1"),
                                             {{QStringLiteral(":n"), no}}));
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
    steps.document = [&row](Connection& db) -> Result<HeldDocument> {
        // as its print and approval steps lock it, with the supplier it has now (a privileged
        // edit may have moved it and its money to another since the dialog read it)
        std::optional<HeldDocument> held = HoldStockDocument(db, row.FixNum, purchaseTypes());
        if (!held) return StepResult::refuse(stocktext::NoDocument);
        held->member.reset();
        return *held;
    };
    steps.lock = [&row](Connection& db) {
        // its print mark read from the locked row
        if (row.FixNum <= 0) return StepResult::done();
        const QVariant printed = db.scalar(QStringLiteral("SELECT 1 FROM StoreGoodsInOut WHERE InOutRecnum = :r AND %1")
                                               .arg(flagsSet("InOutFlags", stockflag::Printed)),
                                           {{QStringLiteral(":r"), row.FixNum}});
        if (!printed.isValid()) return StepResult::refuse(purchasetext::PaymentNotPrinted);
        return StepResult::done();
    };
    steps.followUps = [&row, &input, &e](Connection& db, const SavedMoney& s) {
        SettleStockDocument(db, row.FixNum, s.total, input.NextSkDate, purchaseTypes());
        PostSettlementToLedger(db, e, int(SysParam::PurchasePaymentToLedger), ledgerkind::PurchasePayment, row, s);
        return StepResult::done();
    };
    return book_.save(row, profile(), steps);
}

} // namespace purchase
