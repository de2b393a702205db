#include "MoneyDocument.h"

#include "KeptRows.h"
#include "LoginState.h"
#include "RowScope.h"
#include "MoneyTexts.h"
#include "docs/MemberJournalRow.h"
#include "db/Connection.h"
#include "db/SqlText.h"
#include "docs/Coupons.h"
#include "names/NumberingKinds.h"
#include "names/PrintKinds.h"
#include "names/SysParams.h"

#include <stdexcept>

namespace accounts {

namespace {

QVariant textOrNull(const std::optional<QString>& t) { return t ? QVariant(t->trimmed()) : QVariant(); }
QVariant moneyOrNull(const std::optional<Currency>& c) { return c ? c->toVariant() : QVariant(); }
QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }

// "1,2,3" for the bound list of document types (integers written in code).
QString typeList(const QVector<int>& types)
{
    QStringList out;
    for (int t : types) out << QString::number(t);
    return out.join(QLatin1Char(','));
}

// Whether a part of the split goes against its total: neither zero nor of the total's sign.
bool againstTotal(const std::optional<Currency>& part, const std::optional<Currency>& total)
{
    if (!part || !total || part->isZero()) return false;
    return total->isZero() || part->isNegative() != total->isNegative();
}

// The part's refusal when it goes against its total, focusing its box.
StepResult partAgainstTotal(const std::optional<Currency>& part, const QString& partName, const char* box,
                            const std::optional<Currency>& total, const QString& totalName)
{
    if (!againstTotal(part, total)) return StepResult::done();
    return StepResult::refuse(MoneyPartAgainstTotal(partName, totalName, *total), QLatin1String(box));
}

// The rule of one account of the split: an amount needs its account, an account its amount.
// The refusals name the box to put right (the dialogs' account and amount boxes).
StepResult checkAccount(const AccountAmount& a, const QString& noAccount, const QString& noAmount, Currency& sum,
                        const char* accountBox, const char* amountBox)
{
    if (a.amount) {
        if (!a.chosen()) return StepResult::refuse(noAccount, QLatin1String(accountBox));
        sum += *a.amount;
    } else if (a.chosen()) {
        return StepResult::refuse(noAmount, QLatin1String(amountBox));
    }
    return StepResult::done();
}

} // namespace

QString MoneyDirectionText(int SyInout) { return SyInout == 1 ? QStringLiteral("付款") : QStringLiteral("收款"); }

QString MoneySourceText(int SyType, int SyInout)
{
    const bool pay = SyInout == 1;
    switch (SyType) {
    case moneysource::MemberRecharge: return QStringLiteral("充值提现");
    case moneysource::OtherIncomeExpense: return pay ? QStringLiteral("其他支出") : QStringLiteral("其他收入");
    case moneysource::ExpenseApplication: return QStringLiteral("费用申请");
    case moneysource::ExpenseReimbursement: return QStringLiteral("费用报销");
    case moneysource::Purchase: return QStringLiteral("采购付款");
    case moneysource::Sales: return QStringLiteral("销售收款");
    case moneysource::FreeStanding: return pay ? QStringLiteral("其他付款") : QStringLiteral("其他收款");
    case moneysource::Transfer: return pay ? QStringLiteral("账务转出") : QStringLiteral("账务转入");
    default: return QString();
    }
}

QString ComposeComeNote(const QString& note, const QString& fallback, const QString& summary)
{
    QString text = note.trimmed().isEmpty() ? fallback : note;
    const QString s = summary.trimmed();
    if (!s.isEmpty()) text += QLatin1Char('(') + s + QLatin1Char(')');
    return text;
}

// ---- profiles

const MoneyProfile& MoneyProfile::salesReceipt()
{
    static const MoneyProfile p{MoneyDirection::Receipt,
                                int(NumberingKind::Receipts),
                                int(PrintKind::SalesReceipt),
                                {{HeaderField::Department, moneytext::NoDepartment},
                                 {HeaderField::Partner, moneytext::NoCustomer},
                                 {HeaderField::Date, moneytext::NoReceiptDate},
                                 {HeaderField::Person, moneytext::NoReceiptPerson},
                                 {HeaderField::Total, moneytext::NoReceiptAmount}},
                                moneytext::ReceiptSumDiffers};
    return p;
}

const MoneyProfile& MoneyProfile::memberReceipt()
{
    static const MoneyProfile p{MoneyDirection::Receipt,
                                int(NumberingKind::Receipts),
                                int(PrintKind::Receipt),
                                {{HeaderField::Department, moneytext::NoStoreDepartment},
                                 {HeaderField::Date, moneytext::NoReceiptDate},
                                 {HeaderField::Person, moneytext::NoReceiptPerson},
                                 {HeaderField::Total, moneytext::NoReceiptAmount}},
                                moneytext::ReceiptSumDiffers};
    return p;
}

// ---- checks

MoneyBook::MoneyBook(Workstation env) : core_(std::move(env), {QStringLiteral("FinSyInfo"), QStringLiteral("SyRecnum")}) {}

StepResult MoneyBook::checkHeader(const MoneyRow& row, const MoneyProfile& profile) const
{
    for (const HeaderCheck& c : profile.headerChecks) {
        bool ok = true;
        const char* box = "";
        switch (c.field) {
        case HeaderField::Department: ok = row.DepartID > 0; box = "DepartID"; break;
        case HeaderField::Partner: ok = row.ClientID > 0; box = "ClientID"; break;
        case HeaderField::Date: ok = row.SyDate.isValid(); box = "SyDate"; break;
        case HeaderField::Person: ok = !row.SyMan.trimmed().isEmpty(); box = "InputMan"; break;
        case HeaderField::Total: ok = row.SumMoneys.has_value(); box = "SumMoneys"; break;
        }
        if (!ok) return StepResult::refuse(c.message, QLatin1String(box));
    }
    return StepResult::done();
}

StepResult MoneyBook::checkSplit(const MoneyRow& row, const MoneyProfile& profile) const
{
    const QString totalName = profile.direction == MoneyDirection::Receipt ? moneytext::ReceiptTotalName : moneytext::PaymentTotalName;
    // every amount below the limit first: the sum of a handful of them then cannot wrap
    const struct {
        const std::optional<Currency>& amount;
        QString name;
    } amounts[] = {{row.SumMoneys, totalName},
                   {row.Cash.amount, moneytext::CashAmountName},
                   {row.Bank.amount, moneytext::BankAmountName},
                   {row.Bank2.amount, moneytext::BankAmountName + QLatin1Char('2')},
                   {row.Bank3.amount, moneytext::BankAmountName + QLatin1Char('3')},
                   {row.memberPart ? row.HYMoney : std::nullopt, moneytext::MemberBalanceName},
                   {row.memberPart ? row.DJQMoney : std::nullopt, moneytext::CouponAmountName},
                   {row.OnthMoney, moneytext::OtherAmountName}};
    for (const auto& a : amounts)
        if (a.amount && !a.amount->withinLimit()) return StepResult::refuse(Currency::beyondLimitText(a.name));

    Currency sum;
    if (StepResult r = checkAccount(row.Cash, moneytext::NoCashAccount, moneytext::NoCashAmount, sum, "CashID", "CashMoney"); !r)
        return r;
    if (StepResult r = checkAccount(row.Bank, moneytext::NoBankAccount, moneytext::NoBankAmount, sum, "BankID", "BankMoney"); !r)
        return r;
    if (StepResult r = checkAccount(row.Bank2, moneytext::NoBankAccount2, moneytext::NoBankAmount2, sum, "BankID2", "BankMoney2"); !r)
        return r;
    if (StepResult r = checkAccount(row.Bank3, moneytext::NoBankAccount3, moneytext::NoBankAmount3, sum, "BankID3", "BankMoney3"); !r)
        return r;
    if (row.memberPart) {
        if (row.HYMoney) {
            // stored value pays; a negative part would credit it without a recharge
            if (row.HYMoney->isNegative()) return StepResult::refuse(moneytext::MemberBalanceNegative);
            if (*row.HYMoney > row.OldHYMoney.value_or(Currency())) return StepResult::refuse(moneytext::MemberBalanceShort);
            // stored value is a member's: without one it would pay from nobody's
            if (!row.HYMoney->isZero() && row.CustomID <= 0)
                return StepResult::refuse(moneytext::MemberBalanceShort);
            sum += *row.HYMoney;
        }
        if (row.DJQMoney) {
            if (row.DJQCodeList.trimmed().isEmpty()) return StepResult::refuse(moneytext::NoCouponCodes);
            if (row.DJQMoney->isNegative()) return StepResult::refuse(CouponAmountNegative);
            sum += *row.DJQMoney;
            if (env().parameter(int(SysParam::ReceiptChecksVouchers)) == 1) {
                const QString status = GetCouponStatusText(row.DJQCodeList, row.DepartID, &env().connection());
                if (!status.isEmpty()) return StepResult::refuse(status);
            }
            const Currency value = UsableCouponValue(row.DJQCodeList, row.DepartID, &env().connection());
            if (*row.DJQMoney > value) return StepResult::refuse(CouponAmountAboveValueText(value));
        }
    }
    if (row.OnthMoney) {
        if (row.OnthName.trimmed().isEmpty()) return StepResult::refuse(moneytext::NoOtherName);
        sum += *row.OnthMoney;
    }
    if ((sum - row.SumMoneys.value_or(Currency())).abs() > Currency::fromRaw(1)) return StepResult::refuse(profile.sumMessage);
    // Every part goes the total's way or is zero: a receipt of 100 is never cash +1000 and bank
    // −900, which would move money between two accounts inside a receipt (that is a transfer's).
    const struct {
        const std::optional<Currency>& amount;
        QString name;
        const char* box;
    } parts[] = {{row.Cash.amount, moneytext::CashAmountName, "CashMoney"},
                 {row.Bank.amount, moneytext::BankAmountName, "BankMoney"},
                 {row.Bank2.amount, moneytext::BankAmountName + QLatin1Char('2'), "BankMoney2"},
                 {row.Bank3.amount, moneytext::BankAmountName + QLatin1Char('3'), "BankMoney3"},
                 {row.memberPart ? row.HYMoney : std::nullopt, moneytext::MemberBalanceName, "HYMoney"},
                 {row.memberPart ? row.DJQMoney : std::nullopt, moneytext::CouponAmountName, "DJQMoney"},
                 {row.OnthMoney, moneytext::OtherAmountName, "OnthMoney"}};
    for (const auto& p : parts)
        if (StepResult r = partAgainstTotal(p.amount, p.name, p.box, row.SumMoneys, totalName); !r) return r;
    return StepResult::done();
}

StepResult MoneyBook::check(const MoneyRow& row, const MoneyProfile& profile) const
{
    if (StepResult r = checkHeader(row, profile); !r) return r;
    return checkSplit(row, profile);
}

// ---- save

QString MoneyPartAgainstTotal(const QString& partName, const QString& totalName, Currency total)
{
    if (total.isNegative()) return QStringLiteral("%1为负数时，%2不能为正数：各项金额须为负数或零！").arg(totalName, partName);
    const QString transfer = QStringLiteral("（账户之间转款请用“账务转移”）");
    if (total.isZero()) return QStringLiteral("%1为零时，%2也须为零").arg(totalName, partName) + transfer + QStringLiteral("！");
    return QStringLiteral("%1为正数时，%2不能为负数：各项金额须为正数或零").arg(totalName, partName) + transfer + QStringLiteral("！");
}

QString MoneyPartnerChanged(MoneyDirection direction, const QString& partnerName)
{
    const QString word = direction == MoneyDirection::Receipt ? moneytext::ReceiptWord : moneytext::PaymentWord;
    return QStringLiteral("该单的往来单位现在是“%1”，与本次%2的往来单位不同（该单可能已被特权修改），本次没有保存，"
                          "请重新打开该单后再%2！")
        .arg(partnerName.isEmpty() ? QStringLiteral("无") : partnerName, word);
}

QString MoneyOpenChanged(MoneyDirection direction, Currency shown, Currency now)
{
    const bool receipt = direction == MoneyDirection::Receipt;
    const QString word = receipt ? moneytext::ReceiptWord : moneytext::PaymentWord;
    auto amount = [](Currency c) { return c.toString(c.rounded(2) == c ? 2 : 4); };
    return QStringLiteral("该单打开后已有其他%1或单据金额已修改：%2由%3变为%4，本次没有保存，请重新打开该单后再%1！")
        .arg(word, receipt ? QStringLiteral("未收金额") : QStringLiteral("未付金额"), amount(shown), amount(now));
}

QString MoneyAmountAgainstDocument(MoneyDirection direction, bool negativeDocument)
{
    const QString word = direction == MoneyDirection::Receipt ? moneytext::ReceiptWord : moneytext::PaymentWord;
    return negativeDocument ? QStringLiteral("单据金额为负数（退货、红冲），%1金额必须小于零！").arg(word)
                            : QStringLiteral("%1金额必须大于零！").arg(word);
}

Result<SavedMoney> MoneyBook::save(const MoneyRow& row, const MoneyProfile& profile, const MoneySaveSteps& steps) const
{
    const bool oneTrip = steps.oneTrip && row.FixNum > 0 && steps.documentAhead && !steps.lock && !env().connection().InTransaction();
    if (oneTrip) {
        try {
            return saveOnce(row, profile, steps, true);
        } catch (const DbError& e) {
            // refused by its statements, and rolled back: done again, for the refusal's words
            if (e.sqlState() != QLatin1String(Connection::kStepRefused)) throw;
        }
    }
    return saveOnce(row, profile, steps, false);
}

Result<SavedMoney> MoneyBook::saveOnce(const MoneyRow& row, const MoneyProfile& profile, const MoneySaveSteps& steps, bool oneTrip) const
{
    const bool ahead = row.FixNum > 0 && steps.documentAhead && !steps.lock;
    if (row.FixNum > 0 && !steps.document && !ahead)
        throw std::logic_error("a money row that names its document is saved with the document's lock");
    Connection& db = env().connection();
    Transaction t(db);
    // The document as it stands under its lock: one removed meanwhile (or never there) takes no
    // money, nor one outside the operator's scopes (a number typed into the dialog reaches no
    // document his lists hide). Money goes the document's own way (the other way belongs to a
    // reversal), to the partner the document is booked to now (not the one a dialog read
    // before another workstation moved the document: else the old partner would show money
    // against no receivable and the new one owe it all), against the open amount the dialog
    // showed (two dialogs that showed the same open amount do not both pay it; what was typed
    // beyond it is the clerk's to pay), and from the member it names.
    const auto judge = [&](const Result<HeldDocument>& document) -> StepResult {
        if (!document) return document.refusal();
        const HeldDocument& held = *document;
        if (!held.inScope) return StepResult::refuse(OutsideScopeText);
        const Currency total = row.SumMoneys.value_or(Currency());
        const bool negative = held.amount.isNegative();
        if (total.isZero() || total.isNegative() != negative)
            return StepResult::refuse(MoneyAmountAgainstDocument(profile.direction, negative));
        if (held.partner && *held.partner != row.ClientID) {
            const QVariant name = db.scalar(QStringLiteral("SELECT ClientName FROM ClientInfo WHERE ClientID = :c"),
                                            {{QStringLiteral(":c"), *held.partner}});
            return StepResult::refuse(MoneyPartnerChanged(profile.direction, name.toString().trimmed()),
                                      QStringLiteral("ClientID"));
        }
        if (held.open && row.shownOpen && *held.open != *row.shownOpen)
            return StepResult::refuse(MoneyOpenChanged(profile.direction, *row.shownOpen, *held.open), QStringLiteral("SumMoneys"));
        if (held.member && row.CustomID > 0 && *held.member != row.CustomID) return StepResult::refuse(moneytext::MemberChanged);
        return StepResult::done();
    };
    // the document first, as its own steps lock it; or its lock sent ahead, to go with the
    // row's INSERT
    std::function<Result<HeldDocument>()> heldLater;
    std::optional<Result<HeldDocument>> held;
    if (ahead) {
        // in one round trip with the commit, the judgement goes into the statement
        HeldGuard guard{row.SumMoneys.value_or(Currency()), row.ClientID, row.shownOpen, row.CustomID > 0 ? row.CustomID : 0, 0};
        heldLater = steps.documentAhead(db, oneTrip ? &guard : nullptr);
    } else if (row.FixNum > 0) {
        held.emplace(steps.document(db));
        if (!*held) return held->refusal();
        if (!(*held)->inScope) return StepResult::refuse(OutsideScopeText);
    }
    if (steps.lock)
        if (StepResult r = steps.lock(db); !r) return r;
    // what the dialog checked, checked again where it counts: a caller may have skipped it,
    // and vouchers or accounts may have changed since
    if (StepResult r = check(row, profile); !r) return r;
    if (held)
        if (StepResult r = judge(*held); !r) return r;
    // The accounts named must still be accounts of their kind; they are held until the end
    // of the save, so that an account cannot be deleted under a money document. The person
    // chosen stays on the staff list until the row commits. Both are held by the statement
    // that writes the row, which writes nothing when one is missing; the refusal is then
    // found by asking again.
    const struct {
        const AccountAmount& a;
        int kind;
        const QString& missing;
        const char* box;
    } accounts[] = {{row.Cash, 2, moneytext::NoCashAccount, "CashID"},
                    {row.Bank, 3, moneytext::NoBankAccount, "BankID"},
                    {row.Bank2, 3, moneytext::NoBankAccount2, "BankID2"},
                    {row.Bank3, 3, moneytext::NoBankAccount3, "BankID3"}};
    const QString person = row.SyMan.trimmed();
    // the holds in the statement: the accounts chosen (by their place), and the person
    // (the administrator's account is the one operator without a staff row: it keeps nothing)
    int chosen = 0;
    for (int i = 0; i < 4; ++i)
        if (accounts[i].a.chosen()) chosen |= 1 << i;
    const bool keepsPerson = !person.isEmpty() && !IsAdminAccount(person);
    const auto holdItems = [chosen, keepsPerson] {
        QStringList holds;
        for (int i = 0; i < 4; ++i)
            if (chosen & (1 << i))
                holds << QStringLiteral("(SELECT KemuID FROM CanshuInit WHERE KemuID = :a%1 AND KemuFlag = :k%1 FOR SHARE) AS h%1").arg(i);
        if (keepsPerson)
            holds << QStringLiteral("(SELECT 1 FROM %1 WHERE %2 = :person FOR KEY SHARE) AS hp").arg(KeptRow::staff().table, KeptRow::staff().idColumn);
        return holds;
    };
    const bool holding = chosen != 0 || keepsPerson;
    SqlParams hp;
    for (int i = 0; i < 4; ++i) {
        if (!(chosen & (1 << i))) continue;
        hp.add(SqlParams::numbered("a", i), accounts[i].a.accountId);
        hp.add(SqlParams::numbered("k", i), accounts[i].kind);
    }
    if (keepsPerson) hp.add(QStringLiteral(":person"), person);
    // what is missing, named as the dialog names it
    const auto missing = [&]() -> StepResult {
        SqlResult now = db.run(QStringLiteral("SELECT ") + holdItems().join(QLatin1String(", ")), hp);
        if (!now.next()) throw std::logic_error("a SELECT without FROM gave no row");
        int at = 0;
        for (const auto& acc : accounts) {
            if (!acc.a.chosen()) continue;
            if (now.isNull(at++)) return StepResult::refuse(acc.missing, QLatin1String(acc.box));
        }
        // a person gone: the refusal as every save that keeps a person words it
        if (keepsPerson && now.isNull(at))
            if (StepResult kept = keepRowByCode(db, KeptRow::staff(), person,
                                                row.SyManCaption.trimmed().isEmpty() ? QStringLiteral("经手人") : row.SyManCaption.trimmed(),
                                                row.SyManText, QStringLiteral("InputMan"));
                !kept)
                return kept;
        return StepResult::done();
    };

    auto pair = [](const AccountAmount& a, const QString& id, const QString& money, SqlParams& p) {
        p.add(id, a.chosen() ? QVariant(a.accountId) : QVariant());
        p.add(money, a.chosen() ? moneyOrNull(a.amount) : QVariant());
    };
    SqlParams p{{QStringLiteral(":kind"), profile.numberingKind},
                {QStringLiteral(":inout"), int(profile.direction)},
                {QStringLiteral(":type"), row.SyType},
                {QStringLiteral(":fix"), row.FixNum},
                {QStringLiteral(":car"), textOrNull(row.CarCode)},
                {QStringLiteral(":member"), textOrNull(row.CustomCode)},
                {QStringLiteral(":memberid"), idOrNull(row.CustomID)},
                {QStringLiteral(":user"), textOrNull(row.UserName)},
                {QStringLiteral(":client"), idOrNull(row.ClientID)},
                {QStringLiteral(":depart"), idOrNull(row.DepartID)},
                {QStringLiteral(":syman"), row.SyMan.trimmed().isEmpty() ? env().operatorId : row.SyMan.trimmed()},
                {QStringLiteral(":op"), env().operatorId},
                {QStringLiteral(":date"), row.SyDate.isValid() ? QVariant(row.SyDate) : QVariant()},
                {QStringLiteral(":notes"), row.Notes.trimmed()},
                {QStringLiteral(":sum"), moneyOrNull(row.SumMoneys)},
                {QStringLiteral(":hy"), row.memberPart ? moneyOrNull(row.HYMoney) : QVariant()},
                {QStringLiteral(":codes"), row.memberPart ? QVariant(row.DJQCodeList.trimmed()) : QVariant()},
                {QStringLiteral(":djq"), row.memberPart ? moneyOrNull(row.DJQMoney) : QVariant()},
                {QStringLiteral(":oname"), row.OnthName.trimmed()},
                {QStringLiteral(":omoney"), moneyOrNull(row.OnthMoney)},
                {QStringLiteral(":come"), row.ComeNote}};
    pair(row.Cash, QStringLiteral(":cash"), QStringLiteral(":cashm"), p);
    pair(row.Bank, QStringLiteral(":bank"), QStringLiteral(":bankm"), p);
    pair(row.Bank2, QStringLiteral(":bank2"), QStringLiteral(":bankm2"), p);
    pair(row.Bank3, QStringLiteral(":bank3"), QStringLiteral(":bankm3"), p);
    for (const auto& [name, value] : hp.items()) p.add(name, value);

    // The row is written once, with its number: the number is drawn inside the INSERT (the
    // series advanced in this transaction, given back when it rolls back), and a series that
    // yields nothing leaves the row's own record id as its number. Nothing is drawn when a
    // hold finds its row missing.
    for (const auto& [name, value] : steps.withRowValues.items()) p.add(name, value);
    SavedMoney s;
    // the statement's text, the same for the same holds and rows that go with the row
    struct Shape {
        int chosen = 0;
        bool keepsPerson = false;
        QString withRow;
        bool guarded = false;   // fails unless the row was written (sent with the commit)
        bool operator==(const Shape& o) const
        {
            return chosen == o.chosen && keepsPerson == o.keepsPerson && guarded == o.guarded && sameText(withRow, o.withRow);
        }
    };
    thread_local SqlTextMemo<Shape> texts;
    const QString sql = texts.text(Shape{chosen, keepsPerson, steps.withRow, oneTrip}, [&holdItems](const Shape& shape) {
        QStringList present;
        for (int i = 0; i < 4; ++i)
            if (shape.chosen & (1 << i)) present << QStringLiteral("h%1 IS NOT NULL").arg(i);
        if (shape.keepsPerson) present << QStringLiteral("hp IS NOT NULL");
        const QString numbered =
            (present.isEmpty() ? QStringLiteral("WITH ")
                               : QStringLiteral("WITH h AS MATERIALIZED (SELECT ") + holdItems().join(QLatin1String(", ")) + QStringLiteral("), "))
            + QStringLiteral("n AS MATERIALIZED (SELECT nextval(pg_get_serial_sequence('finsyinfo', 'syrecnum'))::integer AS id,"
                             " dbo.fn_GetDanCode(getdate(), :kind) AS no")
            + (present.isEmpty() ? QString() : QStringLiteral(" FROM h WHERE ") + present.join(QLatin1String(" AND "))) + QLatin1Char(')');
        const QString insert = QStringLiteral(
            "INSERT INTO FinSyInfo (SyRecnum, DanJucode, SyInout, SyType, FixNum, CarCode, CustomCode, CustomID,"
            " UserName, ClientID, DepartID, SyMan, InputMan, SyDate, Notes, SumMoneys, CashID, CashMoney,"
            " BankID, BankMoney, BankID2, BankMoney2, BankID3, BankMoney3, HYMoney, DJQCodeList, DJQMoney,"
            " OnthName, OnthMoney, ComeNote) SELECT id,"
            " CASE WHEN btrim(coalesce(no, '')) = '' THEN id::text ELSE no END,"
            " :inout, :type, :fix, :car, :member, :memberid, :user,"
            " :client, :depart, :syman, :op, coalesce(:date, date_trunc('minute', getdate())), :notes,"
            " :sum, :cash, :cashm, :bank, :bankm, :bank2, :bankm2, :bank3, :bankm3, :hy, :codes, :djq,"
            " :oname, :omoney, :come FROM n RETURNING SyRecnum, DanJucode");
        // the rows that go with it read it as m (a data-modifying WITH runs whether or not the
        // statement reads it)
        if (shape.guarded)
            return numbered + QStringLiteral(", m AS (") + insert + QLatin1Char(')')
                   + (shape.withRow.isEmpty() ? QString() : QStringLiteral(", w AS (") + shape.withRow + QLatin1Char(')'))
                   + QStringLiteral(" SELECT m.SyRecnum, m.DanJucode, g.ok FROM (SELECT ")
                   + Connection::stepGuard(QStringLiteral("EXISTS (SELECT 1 FROM m)")) + QStringLiteral(" AS ok) g LEFT JOIN m ON true");
        return shape.withRow.isEmpty() ? numbered + QLatin1Char(' ') + insert
                                       : numbered + QStringLiteral(", m AS (") + insert + QStringLiteral("), w AS (") + shape.withRow
                                             + QStringLiteral(") SELECT SyRecnum, DanJucode FROM m");
    });
    if (oneTrip) {
        // the statement goes with the commit; the guards in it judged the document and found
        // the row written, and the follow-ups have nothing to write
        SqlResult saved = t.commitWith(sql, p);
        if (!saved.next()) throw std::logic_error("a guarded INSERT … RETURNING gave no row");
        s.SyRecnum = saved.value(0).toInt();
        s.DanJucode = saved.value(1).toString();
        s.total = row.SumMoneys.value_or(Currency());
        return s;
    }
    SqlResult saved;
    try {
        saved = db.run(sql, p);
    } catch (const DbError&) {
        // a row written for a document that is gone or out of reach: the refusal its lock
        // gives, not the write's failure (the transaction has failed: nothing more is read)
        if (heldLater && !db.transactionLost()) {
            std::optional<Result<HeldDocument>> document;
            try {
                document.emplace(heldLater());
            } catch (const DbError&) {
                // the lock's own failure was the round trip's, and is the one thrown
            }
            if (document && !*document) return document->refusal();
            if (document && !(*document)->inScope) return StepResult::refuse(OutsideScopeText);
        }
        throw;
    }
    // the document's lock went with the row: its answer decides now, before anything reads the row
    if (heldLater)
        if (StepResult r = judge(heldLater()); !r) return r;
    if (!saved.next()) {
        if (holding)
            if (StepResult r = missing(); !r) return r;
        throw std::logic_error("an INSERT … RETURNING gave no row");
    }
    s.SyRecnum = saved.value(0).toInt();
    s.DanJucode = saved.value(1).toString();
    s.total = row.SumMoneys.value_or(Currency());

    if (steps.followUps)
        if (StepResult r = steps.followUps(db, s); !r) return r;
    t.commit();
    return s;
}

// ---- follow-ups shared by the dialogs

QString DocumentScopeTest(const Workstation& ws, const DocumentScope& scope, SqlParams& params, const QString& alias)
{
    // only what limits the operator, as the document steps test a row under their lock
    const DataScopes& s = ws.scopes;
    QString test = QStringLiteral("(true");
    if (s.departs.isLimited()) test += s.departs.condition(alias, QStringLiteral("DepartID"));
    if (s.stores.isLimited()) test += s.stores.condition(alias, QStringLiteral("StoreID"));
    if (s.partners(scope.partners).isLimited()) test += s.partners(scope.partners).condition(alias, QStringLiteral("ClientID"));
    if (!scope.makerColumn.isEmpty() && s.ownRecordsOnly) {
        test += QStringLiteral(" AND coalesce(%1%2, '') = :scopeop")
                    .arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'), scope.makerColumn);
        params.add(QStringLiteral(":scopeop"), ws.operatorId);
    }
    return test + QLatin1Char(')');
}

namespace {

// The statement that locks (and settles) the document, and the reading of its answer. Its text
// is made once for each scope test, set of types and settlement.
QString holdStockStatement(const Workstation& ws, int InOutRecnum, const QVector<int>& types, const DocumentScope& scope,
                           const DocumentSettlement* settle, const HeldGuard* guard, SqlParams& p)
{
    p.add(QStringLiteral(":r"), InOutRecnum);
    struct Shape {
        QString inScope;
        QVector<int> types;
        int settles = 0;   // 0: only locked; 1: settled; 2: settled in the ledger too
        bool guarded = false;
        bool operator==(const Shape& o) const
        {
            return settles == o.settles && guarded == o.guarded && types == o.types && sameText(inScope, o.inScope);
        }
    };
    Shape shape{DocumentScopeTest(ws, scope, p), types, !settle ? 0 : settle->ledgerToo ? 2 : 1, guard != nullptr};
    if (settle) {
        p.add(QStringLiteral(":m"), settle->amount.toVariant());
        p.add(QStringLiteral(":next"), settle->nextDate.isValid() ? QVariant(settle->nextDate) : QVariant());
    }
    if (guard) {
        p.add(QStringLiteral(":g_total"), guard->total.toVariant());
        p.add(QStringLiteral(":g_partner"), guard->partner);
        p.add(QStringLiteral(":g_open"), guard->shownOpen ? guard->shownOpen->toVariant() : QVariant());
        p.add(QStringLiteral(":g_member"), guard->member);
        p.add(QStringLiteral(":g_flags"), guard->flags);
    }
    thread_local SqlTextMemo<Shape> texts;
    return texts.text(shape, [](const Shape& s) {
        const QString held = QStringLiteral("SELECT coalesce(DJMoneys, 0) AS amount, coalesce(ClientID, 0) AS partner,"
                                            " coalesce(CustomID, 0) AS member, coalesce(DJMoneys, 0) - coalesce(SYmoneys, 0) AS open,"
                                            " coalesce(InOutFlags, 0) AS flags, ")
                             + s.inScope + QStringLiteral(" AS inscope FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (")
                             + typeList(s.types) + QStringLiteral(") FOR UPDATE");
        // guarded: the document as HeldGuard asks, else the statement fails (the guard's row
        // comes first in the join, so that it is tested when there is no document too)
        const QString answer =
            s.guarded ? QStringLiteral(" SELECT d.*, g.ok FROM (SELECT ")
                            + Connection::stepGuard(QStringLiteral(
                                "EXISTS (SELECT 1 FROM d WHERE d.inscope AND CAST(:g_total AS numeric) <> 0"
                                " AND (CAST(:g_total AS numeric) < 0) = (d.amount < 0) AND d.partner = :g_partner"
                                " AND (CAST(:g_open AS numeric) IS NULL OR d.open = CAST(:g_open AS numeric))"
                                " AND (:g_member <= 0 OR d.member = :g_member) AND d.flags & :g_flags = :g_flags)"))
                            + QStringLiteral(" AS ok) g LEFT JOIN d ON true")
                      : QStringLiteral(" SELECT * FROM d");
        if (s.settles == 0) return s.guarded ? QStringLiteral("WITH d AS MATERIALIZED (") + held + QLatin1Char(')') + answer : held;
        // one UPDATE of the document, whatever it settles, after the lock in the same statement:
        // its row and its reminders' trigger are written once per receipt, and the row read is the
        // one locked, as it stood before
        QString set = QStringLiteral("SYmoneys = coalesce(SYmoneys, 0) + :m, NextSkDate = :next, SYDate = ")
                      + PaidDateAfter(QStringLiteral("SYmoneys"), QStringLiteral("SYDate"));
        if (s.settles == 2)
            set += QStringLiteral(", SKMoneys = coalesce(SKMoneys, 0) + :m, SKDate = ")
                   + PaidDateAfter(QStringLiteral("SKMoneys"), QStringLiteral("SKDate"));
        return QStringLiteral("WITH d AS MATERIALIZED (") + held + QStringLiteral("), s AS (UPDATE StoreGoodsInOut SET ") + set
               + QStringLiteral(" WHERE InOutRecnum = :r AND EXISTS (SELECT 1 FROM d) RETURNING 1)") + answer;
    });
}

std::optional<HeldDocument> readHeld(SqlResult r)
{
    if (!r.next()) return std::nullopt;
    HeldDocument document{r.currency(0), r.value(1).toInt(), r.value(2).toInt()};
    document.open = r.currency(3);
    document.flags = r.value(4).toInt();
    document.inScope = r.value(5).toBool();
    return document;
}

} // namespace

std::optional<HeldDocument> HoldStockDocument(const Workstation& ws, int InOutRecnum, const QVector<int>& types,
                                              const DocumentScope& scope, const DocumentSettlement* settle)
{
    if (InOutRecnum <= 0) return std::nullopt;
    SqlParams p;
    const QString sql = holdStockStatement(ws, InOutRecnum, types, scope, settle, nullptr, p);
    return readHeld(ws.connection().run(sql, p));
}

std::function<std::optional<HeldDocument>()> HoldStockDocumentAhead(const Workstation& ws, int InOutRecnum, const QVector<int>& types,
                                                                    const DocumentScope& scope, const DocumentSettlement* settle,
                                                                    const HeldGuard* guard)
{
    if (InOutRecnum <= 0) return [] { return std::optional<HeldDocument>(); };
    SqlParams p;
    const QString sql = holdStockStatement(ws, InOutRecnum, types, scope, settle, guard, p);
    std::shared_ptr<AheadAnswer> answer = ws.connection().runAhead(sql, p);
    return [answer] { return readHeld(answer->take()); };
}

QString PaidDateAfter(const QString& paidColumn, const QString& dateColumn)
{
    // sign(DJMoneys) turns a return round, so that "covered" reads the same both ways; a
    // document of no amount owes nothing and is paid
    const QString covered = QStringLiteral("sign(coalesce(DJMoneys, 0)) * (coalesce(DJMoneys, 0) - coalesce(%1, 0)%2) <= 0");
    return QStringLiteral("CASE WHEN %1 THEN CASE WHEN %2 THEN coalesce(%3, getdate()) ELSE getdate() END END")
        .arg(covered.arg(paidColumn, QStringLiteral(" - :m")), covered.arg(paidColumn, QString()), dateColumn);
}

std::optional<MemberStanding> MemberById(Connection& db, int customId)
{
    if (customId <= 0) return std::nullopt;
    SqlResult r = db.run(QStringLiteral("SELECT CustomID, CustomCode, CustomName, DanMoneys FROM CustomInfo"
                                        " WHERE CustomID = :id AND CustomFlag & 1 = 0"),
                         {{QStringLiteral(":id"), customId}});
    if (!r.next()) return std::nullopt;
    MemberStanding m;
    m.CustomID = r.value(0).toInt();
    m.CustomCode = r.value(1).toString().trimmed();
    m.CustomName = r.value(2).toString().trimmed();
    m.DanMoneys = Currency::fromVariant(r.value(3));
    return m;
}

StepResult UseMemberBalance(Connection& db, const QString& operatorId, int customId, Currency amount, int departId)
{
    if (amount.isNegative()) return StepResult::refuse(moneytext::MemberBalanceNegative);
    // The stored value never goes below what the receipt may take: a second workstation
    // that uses the same stored value waits for the first and then finds it spent. The
    // member is the one of that record: its code may have passed to another member meanwhile.
    SqlResult r = db.run(QStringLiteral("UPDATE CustomInfo SET DanMoneys = DanMoneys - :x WHERE CustomID = :id"
                                        " AND DanMoneys >= :x RETURNING CustomID, DanMoneys + :x"),
                         {{QStringLiteral(":x"), amount.toVariant()}, {QStringLiteral(":id"), customId}});
    if (!r.next()) return StepResult::refuse(moneytext::MemberBalanceShort);
    const int member = r.value(0).toInt();
    const Currency before = Currency::fromVariant(r.value(1));

    MemberJournalRow row;
    row.source = MemberJournalSource::Receipt;
    row.customId = member;
    row.oldMoneys = before.toVariant();
    row.moneys = (-amount).toVariant();
    row.departId = departId;
    row.handledBy = operatorId;
    row.notes = moneytext::MemberBalanceUse;
    row.operatorId = operatorId;
    WriteMemberJournalRow(db, row);
    return StepResult::done();
}

bool MemberPartIdle(const MoneyRow& row)
{
    if (!row.memberPart) return true;
    // as SettleMemberPart reads the row
    if (row.HYMoney && (row.CustomID > 0 || !row.HYMoney->isZero())) return false;
    return row.DJQCodeList.trimmed().isEmpty();
}

StepResult SettleMemberPart(Connection& db, const QString& operatorId, const MoneyRow& row, const SavedMoney& saved)
{
    if (!row.memberPart) return StepResult::done();
    if (row.HYMoney) {
        if (row.CustomID > 0) {
            if (StepResult r = UseMemberBalance(db, operatorId, row.CustomID, *row.HYMoney, row.DepartID); !r) return r;
        } else if (!row.HYMoney->isZero()) {
            return StepResult::refuse(moneytext::MemberBalanceShort);
        }
    }
    if (!row.DJQCodeList.trimmed().isEmpty()) {
        QStringList paid;
        try {
            paid = MarkCouponsUsed(row.DJQCodeList, saved.DanJucode, row.DepartID, &db, row.DJQMoney.value_or(Currency()));
        } catch (const CouponError& c) {
            return StepResult::refuse(c.text());
        }
        // the row names the vouchers it used; those that paid nothing were left as they were
        if (paid.size() != SplitCouponCodes(row.DJQCodeList).size())
            db.execute(QStringLiteral("UPDATE FinSyInfo SET DJQCodeList = :codes WHERE SyRecnum = :r"),
                       {{QStringLiteral(":codes"), paid.join(QLatin1Char(','))}, {QStringLiteral(":r"), saved.SyRecnum}});
    }
    return StepResult::done();
}

} // namespace accounts
