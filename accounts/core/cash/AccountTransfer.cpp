/*
 * Checks a transfer between two accounts and writes it as a payment row and a receipt row. Saving
 * repeats the check inside its transaction, locks both accounts and the staff row, and only then
 * inserts. The result struct is filled step by step, and the insert lambda reads the number and
 * amount from it, so the order of the steps decides what each row stores. The commit comes last,
 * after the print mark and the log line.
 */
#include "AccountTransfer.h"

#include "CashBankAccounts.h"
#include "CashTexts.h"
#include "KeptRows.h"
#include "Numbering.h"
#include "OtherMoney.h"
#include "db/Connection.h"
#include "names/NumberingKinds.h"
#include "names/PrintKinds.h"
#include "print/PrintKindData.h"

namespace accounts {

AccountTransfer::AccountTransfer(Workstation env)
    : core_(std::move(env), {QStringLiteral("FinSyInfo"), QStringLiteral("SyRecnum")})
{
}

// A missing account and one that is neither cash nor bank both yield 0, because an empty scalar
// converts to 0. FOR SHARE lets other transactions share the row but makes an update or delete of
// it wait until this one ends.
int AccountTransfer::accountKind(int KemuID, bool lock) const
{
    if (KemuID <= 0) return 0;
    return env()
        .connection()
        .scalar(QStringLiteral("SELECT KemuFlag FROM CanshuInit WHERE KemuID = :id AND KemuFlag IN (2, 3)%1")
                    .arg(lock ? QStringLiteral(" FOR SHARE") : QString()),
                {{QStringLiteral(":id"), KemuID}})
        .toInt();
}

StepResult AccountTransfer::check(const TransferInput& in) const
{
    // each refusal names the box of the transfer dialog to put right
    if (in.DepartID <= 0) return StepResult::refuse(cashtext::NoTransferDepartment, QStringLiteral("DepartID"));
    if (!in.SyDate.isValid()) return StepResult::refuse(cashtext::NoTransferDate, QStringLiteral("SyDate"));
    if (in.SyMan.trimmed().isEmpty()) return StepResult::refuse(cashtext::NoTransferPerson, QStringLiteral("InputMan"));
    if (!in.SumMoneys) return StepResult::refuse(cashtext::NoTransferAmount, QStringLiteral("SumMoneys"));
    // These lookups take no lock, so the answer can be out of date by the time of saving; save
    // therefore asks again with a lock.
    if (accountKind(in.outAccount, false) == 0) return StepResult::refuse(cashtext::NoAccountOut, QStringLiteral("KemuOut"));
    if (accountKind(in.inAccount, false) == 0) return StepResult::refuse(cashtext::NoAccountIn, QStringLiteral("KemuIn"));
    if (in.outAccount == in.inAccount) return StepResult::refuse(cashtext::SameAccount, QStringLiteral("KemuIn"));
    if (*in.SumMoneys <= Currency()) return StepResult::refuse(cashtext::TransferNotPositive, QStringLiteral("SumMoneys"));
    if (!in.SumMoneys->withinLimit())
        return StepResult::refuse(Currency::beyondLimitText(cashtext::TransferAmountName), QStringLiteral("SumMoneys"));
    return StepResult::done();
}

Result<SavedTransfer> AccountTransfer::save(const TransferInput& in, bool markPrinted) const
{
    if (!env().right(Right::AccountTransfer)) return Result<SavedTransfer>::refuse(cashtext::NoRight);
    Connection& db = env().connection();
    Transaction t(db);
    if (StepResult r = check(in); !r) return r;
    // held until the commit, in id order, so that neither account goes away under the rows
    const int first = std::min(in.outAccount, in.inAccount), second = std::max(in.outAccount, in.inAccount);
    // The lower id is locked first because the declarators run from left to right. With outAccount
    // 7 and inAccount 3, kindFirst belongs to 3 and kindSecond to 7.
    const int kindFirst = accountKind(first, true), kindSecond = accountKind(second, true);
    // The kinds are mapped back from id order to direction: in the same example outKind takes
    // kindSecond.
    const int outKind = in.outAccount == first ? kindFirst : kindSecond;
    const int inKind = in.inAccount == first ? kindFirst : kindSecond;
    // An account may have been deleted or changed kind after the unlocked check above, so the
    // locked result is tested too.
    if (outKind == 0) return StepResult::refuse(cashtext::NoAccountOut, QStringLiteral("KemuOut"));
    if (inKind == 0) return StepResult::refuse(cashtext::NoAccountIn, QStringLiteral("KemuIn"));
    // the person chosen stays on the staff list until both rows commit
    if (StepResult kept = keepRowByCode(db, KeptRow::staff(), in.SyMan.trimmed(), QStringLiteral("转移人员"), in.SyManText,
                                        QStringLiteral("InputMan"));
        !kept)
        return kept;

    SavedTransfer s;
    s.amount = *in.SumMoneys;
    // Exactly one pair of columns is filled, cash or first bank, and the other stays NULL so that
    // the row moves a single account. The lambda captures s by reference and uses its number as it
    // stands at each call.
    auto insert = [&](MoneyDirection direction, int account, int kind, const QString& fallback) {
        const bool cash = kind == accountkind::Cash;
        const QString summary = in.ComeNote.trimmed();
        return db.scalar(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, DepartID, SyMan, InputMan, SyDate, Notes,"
                                        " SumMoneys, CashID, CashMoney, BankID, BankMoney, ComeNote) VALUES (:no, :inout, 200, :d,"
                                        " :man, :op, :date, :notes, :sum, :cash, :cashm, :bank, :bankm, :come) RETURNING SyRecnum"),
                         {{QStringLiteral(":no"), s.DanJucode},
                          {QStringLiteral(":inout"), int(direction)},
                          {QStringLiteral(":d"), in.DepartID},
                          {QStringLiteral(":man"), in.SyMan.trimmed()},
                          {QStringLiteral(":op"), env().operatorId},
                          {QStringLiteral(":date"), in.SyDate},
                          {QStringLiteral(":notes"), in.Notes.trimmed()},
                          {QStringLiteral(":sum"), s.amount.toVariant()},
                          {QStringLiteral(":cash"), cash ? QVariant(account) : QVariant()},
                          {QStringLiteral(":cashm"), cash ? s.amount.toVariant() : QVariant()},
                          {QStringLiteral(":bank"), cash ? QVariant() : QVariant(account)},
                          {QStringLiteral(":bankm"), cash ? QVariant() : s.amount.toVariant()},
                          {QStringLiteral(":come"), summary.isEmpty() ? fallback : summary}})
            .toInt();
    };
    // The number is still empty here. This row goes in first because its key serves as the
    // substitute when numbering returns nothing: key 1042 gives the number "1042".
    s.outRecnum = insert(MoneyDirection::Payment, in.outAccount, outKind, cashtext::TransferOut);
    s.DanJucode = GetDocumentNumber(NumberingKind::AccountTransfer, &db);
    if (s.DanJucode.isEmpty()) s.DanJucode = QString::number(s.outRecnum);
    // Only the payment needs this update; the receipt is inserted afterwards and already carries
    // the number.
    db.execute(QStringLiteral("UPDATE FinSyInfo SET DanJucode = :no WHERE SyRecnum = :r"),
               {{QStringLiteral(":no"), s.DanJucode}, {QStringLiteral(":r"), s.outRecnum}});
    s.inRecnum = insert(MoneyDirection::Receipt, in.inAccount, inKind, cashtext::TransferIn);
    if (markPrinted) MarkDocumentPrinted(QString::number(s.outRecnum), int(PrintKind::AccountTransfer), core_.env());
    core_.log(cashtext::Transfer, MoneyLogText(cashtext::StepSave, s.DanJucode, s.amount));
    t.commit();
    return s;
}

} // namespace accounts
