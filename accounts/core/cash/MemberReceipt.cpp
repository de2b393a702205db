/*
 * Reads the journal row a member's receipt is for, and leaves checking and writing to MoneyBook,
 * giving it the member profile and two callbacks: one locks the journal row before the INSERT, the
 * other settles stored value and vouchers after it.
 */
#include "MemberReceipt.h"

#include "MoneyTexts.h"
#include "db/Connection.h"

namespace accounts {

MemberReceipt::MemberReceipt(Workstation env) : book_(std::move(env)) {}

std::optional<JournalSource> MemberReceipt::source(int XFRecnum) const
{
    // The LEFT JOIN still finds a journal row whose member record is gone; code and name then come
    // back empty.
    SqlResult r = env().connection().run(QStringLiteral("SELECT a.XFCode, b.CustomCode, b.CustomName, a.DepartID, coalesce(a.CustomID, 0)"
                                                        " FROM CustomInfo_Xf a LEFT JOIN CustomInfo b ON b.CustomID = a.CustomID"
                                                        " WHERE a.XFRecnum = :r"),
                                         {{QStringLiteral(":r"), XFRecnum}});
    if (!r.next()) return std::nullopt;
    JournalSource s;
    s.CarCode = r.value(0).toString().trimmed();
    s.CustomCode = r.value(1).toString().trimmed();
    s.UserName = r.value(2).toString().trimmed();
    s.DepartID = r.value(3).toInt();
    s.CustomID = r.value(4).toInt();
    return s;
}

StepResult MemberReceipt::check(const MoneyRow& row) const { return book_.check(row, MoneyProfile::memberReceipt()); }

Result<SavedMoney> MemberReceipt::save(const MoneyRow& row) const
{
    const QString op = env().operatorId;
    MoneySaveSteps steps;
    steps.document = [&row](Connection& db) -> Result<HeldDocument> {
        // the recharge or withdrawal as its journal row stands: the receipt takes its money,
        // and its member is the row's, by record
        SqlResult r = db.run(QStringLiteral("SELECT coalesce(CzMoneys, 0), coalesce(CustomID, 0) FROM CustomInfo_Xf"
                                            " WHERE XFRecnum = :r AND XFtype = 1 FOR UPDATE"),
                             {{QStringLiteral(":r"), row.FixNum}});
        if (!r.next()) return StepResult::refuse(moneytext::RechargeGone);
        // With no partner given, MoneyBook skips that comparison, but the total must share this
        // amount's sign: a withdrawal of -100 accepts -100 and refuses 100 or zero.
        return HeldDocument{Currency::fromVariant(r.value(0)), std::nullopt, r.value(1).toInt()};
    };
    // Vouchers are marked with the number the INSERT drew, so this must follow it; a refusal here
    // returns before the commit.
    steps.followUps = [&row, op](Connection& db, const SavedMoney& s) { return SettleMemberPart(db, op, row, s); };
    return book_.save(row, MoneyProfile::memberReceipt(), steps);
}

} // namespace accounts
