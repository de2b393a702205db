#include "Coupons.h"

#include "db/Connection.h"

#include <QSet>
#include <QVector>
#include <algorithm>
#include <utility>

namespace {

Connection& connectionOf(Connection* db) { return db ? *db : Connection::main(); }

// One voucher by code: an exact match before one that differs only in letter case.
const QString kVoucherByCode = QStringLiteral(
    "SELECT DjRecnum FROM CashCouponInfo WHERE lower(DjCode) = lower(:c) ORDER BY (DjCode = :c) DESC, DjRecnum LIMIT 1");

// Whether voucher a can be used today at department :dep: started, not expired, and either
// limited to no department or to that one (whether it is used or void is tested apart).
const QString kUsableHereToday = QStringLiteral(
    "(a.BeginDate IS NULL OR a.BeginDate::date <= getdate()::date) AND (a.EndDate IS NULL OR a.EndDate::date >= getdate()::date)"
    " AND (NOT EXISTS (SELECT 1 FROM CashCouponDepart x WHERE x.DjRecnum = a.DjRecnum)"
    " OR EXISTS (SELECT 1 FROM CashCouponDepart x WHERE x.DjRecnum = a.DjRecnum AND x.DepartID = :dep))");

// One voucher as a receipt finds it.
struct VoucherState {
    bool known = false;   // the code names a voucher
    QString status;       // the reasons it cannot be used here; empty when it can
    Currency value;       // its face value
};

// The voucher of a code at department :d; for an unknown code the status says so.
VoucherState voucherState(Connection& db, const QString& code, int departId)
{
    SqlResult q = db.run(
        QStringLiteral("SELECT CASE WHEN a.DjFlag & 1 = 1 THEN '已使用'"
                       " WHEN a.DjFlag & 2 = 2 THEN '已作废'"
                       " ELSE (CASE WHEN a.BeginDate::date > getdate()::date THEN '未开始' ELSE '' END)"
                       " || (CASE WHEN a.EndDate::date < getdate()::date THEN '已过期' ELSE '' END) END,"
                       " (SELECT count(*) FROM CashCouponDepart x WHERE x.DjRecnum = a.DjRecnum),"
                       " (SELECT count(*) FROM CashCouponDepart x WHERE x.DjRecnum = a.DjRecnum AND x.DepartID = :d),"
                       " coalesce(a.Moneys, 0)"
                       " FROM CashCouponInfo a WHERE a.DjRecnum = (")
            + kVoucherByCode + QStringLiteral(")"),
        {{QStringLiteral(":c"), code}, {QStringLiteral(":d"), departId}});
    VoucherState v;
    v.known = q.next();
    if (!v.known) {
        v.status = code + QStringLiteral("不存在");
        return v;
    }
    v.status = q.value(0).toString().trimmed();
    // limited to departments, none of them this one
    if (q.value(1).toLongLong() > 0 && q.value(2).toLongLong() == 0) v.status += QStringLiteral("非本店使用范围");
    v.value = Currency::fromVariant(q.value(3));
    return v;
}

} // namespace

QStringList SplitCouponCodes(const QString& Codes)
{
    QString text = Codes;
    text.replace(QStringLiteral("，"), QStringLiteral(","));
    QStringList codes;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString code = part.trimmed();
        if (!code.isEmpty()) codes << code;
    }
    return codes;
}

QString GetCouponStatusText(const QString& Codes, int DepartID, Connection* Db)
{
    Connection& db = connectionOf(Db);
    QString text;
    for (const QString& code : SplitCouponCodes(Codes)) text += voucherState(db, code, DepartID).status;
    return text.trimmed();
}

Currency UsableCouponValue(const QString& Codes, int DepartID, Connection* Db)
{
    Connection& db = connectionOf(Db);
    Currency value;
    QSet<QString> seen;
    for (const QString& code : SplitCouponCodes(Codes)) {
        if (seen.contains(code.toLower())) continue;
        seen.insert(code.toLower());
        const VoucherState v = voucherState(db, code, DepartID);
        if (v.known && v.status.isEmpty()) value += std::max(Currency(), v.value);
    }
    return value;
}

QString CouponAmountAboveValueText(Currency Value)
{
    return QStringLiteral("代金券额不能大于代金券金额：") + Value.toString(2);
}

CouponError::CouponError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

QStringList MarkCouponsUsed(const QString& Codes, const QString& DocCode, int DepartID, Connection* Db, Currency Amount)
{
    Connection& db = connectionOf(Db);
    if (Amount.isNegative()) throw CouponError(CouponAmountNegative);
    const QStringList codes = SplitCouponCodes(Codes);
    QSet<QString> seen;
    for (const QString& code : codes) {
        if (seen.contains(code.toLower())) throw CouponError(QStringLiteral("代金券") + code + QStringLiteral("重复"));
        seen.insert(code.toLower());
    }
    // nothing to pay: every voucher stays as it is, still usable for a later receipt
    if (Amount.isZero()) return {};

    Transaction t(db);
    struct Held {
        int id = 0;
        QString code;
        Currency value;   // what it can pay here today
    };
    QVector<Held> held;
    QString notHere;      // the first voucher that cannot be used here today, with why
    Currency payable;
    for (const QString& code : codes) {
        // Takes the voucher's row: a second receipt naming it waits here until the first
        // ends, then reads it as the first left it (used).
        SqlResult r = db.run(QStringLiteral("SELECT a.DjRecnum, a.DjFlag & 3, CASE WHEN ") + kUsableHereToday
                                 + QStringLiteral(" THEN 1 ELSE 0 END, greatest(coalesce(a.Moneys, 0), 0)"
                                                  " FROM CashCouponInfo a WHERE a.DjRecnum = (")
                                 + kVoucherByCode + QStringLiteral(") FOR UPDATE OF a"),
                             {{QStringLiteral(":c"), code}, {QStringLiteral(":dep"), DepartID}});
        const bool known = r.next();
        if (!known || r.value(1).toInt() != 0) {
            const VoucherState v = voucherState(db, code, DepartID);
            if (!v.known) throw CouponError(QStringLiteral("代金券") + v.status);
            throw CouponError(QStringLiteral("代金券") + code + QStringLiteral("不能使用：")
                              + (v.status.isEmpty() ? QStringLiteral("已使用") : v.status));
        }
        if (r.value(2).toInt() != 1) {
            if (notHere.isEmpty()) notHere = QStringLiteral("代金券") + code + QStringLiteral("不能使用：") + voucherState(db, code, DepartID).status;
            continue;
        }
        const Currency value = Currency::fromVariant(r.value(3));
        held.push_back({r.value(0).toInt(), code, value});
        payable += value;
    }
    if (Amount > payable) throw CouponError(CouponAmountAboveValueText(payable));
    // a voucher listed on a receipt that pays with vouchers and cannot pay here today
    // (expired, not yet valid, another store's) is named, not silently spent for nothing
    if (!notHere.isEmpty()) throw CouponError(notHere);
    QStringList paidCodes;
    Currency left = Amount;
    for (const Held& h : held) {
        const Currency paid = std::min(left, h.value);
        if (paid.isZero()) continue;   // the amount is covered: this one keeps its value
        left -= paid;
        const int n = db.execute(QStringLiteral("UPDATE CashCouponInfo SET DjFlag = DjFlag | 1, SyDate = getdate(), SyDepartID = :d,"
                                                " SyDanCode = :doc, SyMoneys = :m WHERE DjRecnum = :r AND DjFlag & 3 = 0"),
                                 {{QStringLiteral(":d"), DepartID > 0 ? QVariant(DepartID) : QVariant()},
                                  {QStringLiteral(":doc"), DocCode},
                                  {QStringLiteral(":m"), paid.toVariant()},
                                  {QStringLiteral(":r"), h.id}});
        if (n != 1) throw CouponError(QStringLiteral("代金券") + h.code + QStringLiteral("不能使用：已使用"));
        paidCodes << h.code;
    }
    t.commit();
    return paidCodes;
}
