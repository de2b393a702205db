#include "OtherMoney.h"

#include "CashTexts.h"
#include "expenses/OtherDocuments.h"
#include "MoneyTexts.h"
#include "RowScope.h"
#include "db/Connection.h"
#include "names/NumberingKinds.h"
#include "names/PrintKinds.h"

namespace accounts {

QString MoneyLogText(const QString& step, const QString& number, Currency amount)
{
    return step + cashtext::LogNumber + number + cashtext::LogAmount + amount.toString(2);
}

bool IsOtherDocumentMoney(int sourceKind)
{
    return sourceKind == moneysource::OtherIncomeExpense || sourceKind == moneysource::ExpenseApplication
        || sourceKind == moneysource::ExpenseReimbursement;
}

OtherMoney::OtherMoney(Side side, Workstation env) : side_(side), book_(std::move(env)) {}

const MoneyProfile& OtherMoney::paymentProfile()
{
    static const MoneyProfile p{MoneyDirection::Payment,
                                int(NumberingKind::Payments),
                                int(PrintKind::Payment),
                                {{HeaderField::Department, moneytext::NoStoreDepartment},
                                 {HeaderField::Date, cashtext::NoPaymentDate},
                                 {HeaderField::Person, cashtext::NoPaymentPerson},
                                 {HeaderField::Total, cashtext::NoPaymentAmount}},
                                moneytext::PaymentSumDiffers};
    return p;
}

const MoneyProfile& OtherMoney::receiptProfile()
{
    static const MoneyProfile p{MoneyDirection::Receipt,
                                int(NumberingKind::Receipts),
                                int(PrintKind::Receipt),
                                {{HeaderField::Department, moneytext::NoDepartment},
                                 {HeaderField::Date, moneytext::NoReceiptDate},
                                 {HeaderField::Person, moneytext::NoReceiptPerson},
                                 {HeaderField::Total, moneytext::NoReceiptAmount}},
                                moneytext::ReceiptSumDiffers};
    return p;
}

const MoneyProfile& OtherMoney::profile() const { return side_ == Side::Payment ? paymentProfile() : receiptProfile(); }

std::optional<OtherMoneySource> OtherMoney::source(int sourceKind, int SkRecnum) const
{
    // other income and expense name their partner; applications (and, on the payment side,
    // reimbursements) the staff member who made them
    QString name;
    if (sourceKind == moneysource::OtherIncomeExpense)
        name = QStringLiteral("LEFT JOIN ClientInfo n ON n.ClientID = a.ClientID");
    else if (sourceKind == moneysource::ExpenseApplication
             || (sourceKind == moneysource::ExpenseReimbursement && side_ == Side::Payment))
        name = QStringLiteral("LEFT JOIN (SELECT C_code, C_name AS ClientName FROM DepartPeson) n ON n.C_code = a.SellMan");
    else
        return std::nullopt;
    SqlResult r = env().connection().run(QStringLiteral("SELECT a.Skcode, n.ClientName, a.DepartID FROM qtsk a %1 WHERE a.SkRecnum = :r")
                                             .arg(name),
                                         {{QStringLiteral(":r"), SkRecnum}});
    if (!r.next()) return std::nullopt;
    OtherMoneySource s;
    s.CarCode = r.value(0).toString().trimmed();
    s.UserName = r.value(1).toString().trimmed();
    s.DepartID = r.value(2).toInt();
    return s;
}

StepResult OtherMoney::freeStandingAmount(const MoneyRow& row) const
{
    // free-standing money goes one way: a receipt takes money in, a payment pays it out; a row
    // of 0 moves nothing, and money the other way is the other command's
    if (IsOtherDocumentMoney(row.SyType) || !row.SumMoneys) return StepResult::done();
    if (row.SumMoneys->isNegative() || row.SumMoneys->isZero())
        return StepResult::refuse(side_ == Side::Payment ? cashtext::OtherPaymentNotPositive : cashtext::OtherReceiptNotPositive,
                                  QStringLiteral("SumMoneys"));
    return StepResult::done();
}

StepResult OtherMoney::check(const MoneyRow& row) const
{
    MoneyRow r = row;
    r.memberPart = false;
    if (StepResult h = book_.checkHeader(r, profile()); !h) return h;
    if (StepResult a = freeStandingAmount(r); !a) return a;
    return book_.checkSplit(r, profile());
}

Result<SavedMoney> OtherMoney::save(const MoneyRow& row, const QString& menu) const
{
    // free-standing money is the cash office's own: its right, and a department of the
    // operator's (the money of a document comes with that document's approval or reversal,
    // under the document step's right)
    if (!IsOtherDocumentMoney(row.SyType) && !env().right(side_ == Side::Payment ? Right::OtherPayment : Right::OtherReceipt))
        return Result<SavedMoney>::refuse(cashtext::NoRight);
    return write(row, menu, std::nullopt);
}

Result<SavedMoney> OtherMoney::save(const MoneyRow& row, const QString& menu, const DocumentStepPass& pass) const
{
    return write(row, menu, pass.amount);
}

Result<SavedMoney> OtherMoney::write(const MoneyRow& row, const QString& menu, std::optional<Currency> stepAmount) const
{
    MoneyRow r = row;
    r.memberPart = false;
    r.ClientID = 0;
    r.CustomCode.reset();
    const Workstation& ws = env();
    if (r.DepartID > 0 && !ws.scopes.departs.allows(r.DepartID)) return Result<SavedMoney>::refuse(OutsideScopeText);
    const Side side = side_;
    MoneySaveSteps steps;
    if (IsOtherDocumentMoney(r.SyType)) {
        // the document's row first, as its approval and reversal take it: one document is
        // paid (or received) once, whichever workstation saves first
        int flags = 0;
        steps.document = [&r, &flags](Connection& db) -> Result<HeldDocument> {
            SqlResult d = db.run(QStringLiteral("SELECT InOutFlags, coalesce(CASE WHEN InOutType = 3 THEN SjbxMoneys ELSE SKMoneys END, 0)"
                                                " FROM qtsk WHERE SkRecnum = :r FOR UPDATE"),
                                 {{QStringLiteral(":r"), r.FixNum}});
            if (!d.next()) return StepResult::refuse(othertext::Gone);
            flags = d.value(0).toInt();
            return HeldDocument{Currency::fromVariant(d.value(1)), std::nullopt, std::nullopt};
        };
        steps.lock = [&r, &flags, side, stepAmount](Connection& db) {
            if (r.FixNum <= 0) return StepResult::refuse(othertext::Gone);
            // a reversed document (or its reversing copy) takes only the reversal's money back
            if ((flags & otherflag::Reversed) && r.SumMoneys && !r.SumMoneys->isNegative() && !r.SumMoneys->isZero())
                return StepResult::refuse(side == Side::Payment ? cashtext::ReversedNoPayment : cashtext::ReversedNoReceipt);
            if (db.scalar(QStringLiteral("SELECT 1 FROM FinSyInfo WHERE SyType = :t AND FixNum = :r AND SyInout = :io LIMIT 1"),
                          {{QStringLiteral(":t"), r.SyType}, {QStringLiteral(":r"), r.FixNum},
                           {QStringLiteral(":io"), side == Side::Payment ? 1 : 0}})
                    .isValid())
                return StepResult::refuse(side == Side::Payment ? cashtext::AlreadyPaid : cashtext::AlreadyReceived);
            // a document's money moves with its approval or its red reversal, by the amount
            // that step read under the document's lock, and in no other way
            if (!stepAmount) return StepResult::refuse(side == Side::Payment ? cashtext::PaymentOnlyWithStep : cashtext::ReceiptOnlyWithStep);
            if (!r.SumMoneys || *r.SumMoneys != *stepAmount)
                return StepResult::refuse(side == Side::Payment ? cashtext::PaymentOnlyWithStep : cashtext::ReceiptOnlyWithStep);
            return StepResult::done();
        };
    } else {
        // the dialog's order: its header, then the total's way
        if (StepResult h = book_.checkHeader(r, profile()); !h) return h;
        if (StepResult a = freeStandingAmount(r); !a) return a;
        r.SyType = moneysource::FreeStanding;
        r.FixNum = -1;
    }
    // the log line joins the save's transaction: it stands exactly when the row does
    steps.followUps = [&ws, &menu](Connection&, const SavedMoney& s) {
        ws.writeLog(menu, MoneyLogText(cashtext::StepSave, s.DanJucode, s.total));
        return StepResult::done();
    };
    return book_.save(r, profile(), steps);
}

Currency OtherMoney::savedFor(int sourceKind, int SkRecnum) const
{
    return Currency::fromVariant(env().connection().scalar(
        QStringLiteral("SELECT coalesce(sum(SumMoneys), 0) FROM FinSyInfo WHERE SyType = :t AND FixNum = :r AND SyInout = :io"),
        {{QStringLiteral(":t"), sourceKind}, {QStringLiteral(":r"), SkRecnum}, {QStringLiteral(":io"), side_ == Side::Payment ? 1 : 0}}));
}

} // namespace accounts
