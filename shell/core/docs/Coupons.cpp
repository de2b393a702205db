#include "Coupons.h"

#include "db/Connection.h"

#include <QSet>

namespace {

Connection& connectionOf(Connection* db) { return db ? *db : Connection::main(); }

// One voucher by code: an exact match before one that differs only in letter case.
const QString kVoucherByCode = QStringLiteral(
    "SELECT DjRecnum FROM CashCouponInfo WHERE lower(DjCode) = lower(:c) ORDER BY (DjCode = :c) DESC, DjRecnum LIMIT 1");

// The reasons a voucher cannot be used at department :d; no row for an unknown code.
QString voucherStatus(Connection& db, const QString& code, int departId, bool* known)
{
    SqlResult q = db.run(
        QStringLiteral("SELECT CASE WHEN a.DjFlag & 1 = 1 THEN '已使用'"
                       " WHEN a.DjFlag & 2 = 2 THEN '已作废'"
                       " ELSE (CASE WHEN a.BeginDate::date > getdate()::date THEN '未开始' ELSE '' END)"
                       " || (CASE WHEN a.EndDate::date < getdate()::date THEN '已过期' ELSE '' END) END,"
                       " (SELECT count(*) FROM CashCouponDepart x WHERE x.DjRecnum = a.DjRecnum),"
                       " (SELECT count(*) FROM CashCouponDepart x WHERE x.DjRecnum = a.DjRecnum AND x.DepartID = :d)"
                       " FROM CashCouponInfo a WHERE a.DjRecnum = (")
            + kVoucherByCode + QStringLiteral(")"),
        {{QStringLiteral(":c"), code}, {QStringLiteral(":d"), departId}});
    *known = q.next();
    if (!*known) return code + QStringLiteral("不存在");
    QString text = q.value(0).toString().trimmed();
    // limited to departments, none of them this one
    if (q.value(1).toLongLong() > 0 && q.value(2).toLongLong() == 0) text += QStringLiteral("非本店使用范围");
    return text;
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
    for (const QString& code : SplitCouponCodes(Codes)) {
        bool known = false;
        text += voucherStatus(db, code, DepartID, &known);
    }
    return text.trimmed();
}

CouponError::CouponError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

void MarkCouponsUsed(const QString& Codes, const QString& DocCode, int DepartID, Connection* Db)
{
    Connection& db = connectionOf(Db);
    const QStringList codes = SplitCouponCodes(Codes);
    QSet<QString> seen;
    for (const QString& code : codes) {
        if (seen.contains(code.toLower())) throw CouponError(QStringLiteral("代金券") + code + QStringLiteral("重复"));
        seen.insert(code.toLower());
    }

    Transaction t(db);
    for (const QString& code : codes) {
        // Takes the voucher's row: a second receipt naming it waits here until the first
        // ends, then finds it used and changes nothing.
        const int marked = db.execute(
            QStringLiteral("UPDATE CashCouponInfo SET DjFlag = DjFlag | 1, SyDate = getdate(), SyDepartID = :d,"
                           " SyDanCode = :doc WHERE DjFlag & 3 = 0 AND DjRecnum = (")
                + kVoucherByCode + QStringLiteral(")"),
            {{QStringLiteral(":c"), code},
             {QStringLiteral(":d"), DepartID > 0 ? QVariant(DepartID) : QVariant()},
             {QStringLiteral(":doc"), DocCode}});
        if (marked != 1) {
            bool known = false;
            QString why = voucherStatus(db, code, DepartID, &known);
            if (!known) throw CouponError(QStringLiteral("代金券") + why);
            if (why.isEmpty()) why = QStringLiteral("已使用");
            throw CouponError(QStringLiteral("代金券") + code + QStringLiteral("不能使用：") + why);
        }
    }
    t.commit();
}
