/*
 * Changes the prefix, counter and upper bound of a numbering series while keeping it from
 * repeating a number. The change function first checks the plain input, then locks the series row
 * and tests the new values against the stored ones, the other series and the numbers found in
 * documents. That last test uses highestUsedCounter, which searches all listed number columns in a
 * single query. The update and its log entry come after all tests have passed.
 */
#include "NumberingSettings.h"

#include "SysLog.h"
#include "db/DataSet.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace NumberingSettings {

namespace {

// Every column that holds a number a series handed out (the ledger keeps the numbers of
// the documents it posts, and the number of a settlement).
const char* const kNumberColumns[][2] = {
    {"OrderInOut", "InOutNo"},      {"StoreGoodsInOut", "InOutNo"}, {"MadeInfoMaster", "InOutNo"},
    {"CarDelivery", "DelCode"},     {"CarFuzhuInfo", "Danhao"},     {"qtsk", "Skcode"},
    {"FinSyInfo", "DanJucode"},     {"ClientYewu", "SFcode"},       {"ClientYewu", "DanCode"},
    {"Tscl", "Tscode"},             {"CustomInfo_Xf", "XFCode"},    {"Workplan", "JihuaCode"},
    {"WorkKaohe", "Danhao"},        {"Fixed_FuzhuInfo", "Danhao"},  {"MadeDesignInfo", "DesignCode"},
    {"MadeBaoPrice", "MadeBaoCode"}, {"Made_FuzhuInfo", "Danhao"},
};

// Counted in characters after trimming. The refusal text in change spells out the 10, so both must
// be altered together.
const int kPrefixLength = 10;

} // namespace

// With prefix "XS", the number "XS00000042" leaves "00000042" and counts as 42. "XS000000042" is
// passed over, because nine digits with a leading zero cannot come from padding to eight.
qint64 highestUsedCounter(const QString& prefix, Connection& db)
{
    QStringList parts;
    // One SELECT per column, all sharing the two bound parameters. Table and column names are
    // inserted as text and come from the constant list above.
    for (const auto& tc : kNumberColumns)
        parts << QStringLiteral("SELECT %2 AS n FROM %1 WHERE lower(left(%2, :len)) = lower(:prefix)")
                     .arg(QLatin1String(tc[0]), QLatin1String(tc[1]));
    // substr counts from 1, hence :len + 1. The pattern lets nothing but digits through to the
    // cast, which would fail on other text; numeric holds digit strings of a length that would
    // overflow an integer type.
    const QVariant v = db.scalar(
        QStringLiteral("SELECT max(CAST(substr(n, :len + 1) AS numeric)) FROM (") + parts.join(QStringLiteral(" UNION ALL "))
            + QStringLiteral(") u WHERE substr(n, :len + 1) ~ '^([0-9]{8}|[1-9][0-9]{8,})$'"),
        {{QStringLiteral(":len"), int(prefix.size())}, {QStringLiteral(":prefix"), prefix}});
    // max over no rows is NULL, which means that no document carries such a number.
    if (!v.isValid() || v.isNull()) return -1;
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    // A number too large for qint64 becomes the largest value, so that change refuses every
    // counter under this prefix instead of overlooking it.
    return ok ? n : std::numeric_limits<qint64>::max();
}

StepResult change(int xuNo, const QString& prefix, qint64 currNo, qint64 maxNo, const Workstation& ws)
{
    if (!ws.right(Right::NumberingSettings)) return StepResult::refuse(QStringLiteral("没有修改序号的权限！"));
    Connection& db = ws.connection();
    const QString p = prefix.trimmed();
    const QString prefixBox = QStringLiteral("EditQianzui"), currBox = QStringLiteral("EditCurrNo"),
                  maxBox = QStringLiteral("EditMaxNo");
    if (p.contains(QLatin1Char('-'))) return StepResult::refuse(QStringLiteral("前缀不能含有“-”！"), prefixBox);
    if (p.size() > kPrefixLength) return StepResult::refuse(QStringLiteral("前缀不能超过10个字符！"), prefixBox);
    // The parameters are 64 bits wide, so a value above the int range arrives intact and can be
    // refused here.
    if (currNo < 1 || currNo > std::numeric_limits<int>::max())
        return StepResult::refuse(QStringLiteral("当前值必须是正整数！"), currBox);
    if (maxNo < 1 || maxNo > std::numeric_limits<int>::max())
        return StepResult::refuse(QStringLiteral("最大值必须是正整数！"), maxBox);

    // The row is locked before its values are read, so the comparisons below hold until the
    // transaction ends.
    Transaction t(db);
    DataSet row(db);
    row.open(QStringLiteral("SELECT XuName, trim(Qianzui) AS Qianzui, CurrNo, MinNo, MaxNo FROM SetXuhaoNo "
                            "WHERE XuNo = :k FOR UPDATE"),
             {{QStringLiteral(":k"), xuNo}});
    if (row.isEmpty()) return StepResult::refuse(QStringLiteral("该序号已不存在，请刷新后再试！"));
    const QString name = row.asString(QStringLiteral("XuName"));
    const qint64 minNo = row.asLargeInt(QStringLiteral("MinNo"));
    // the counter the next number takes, as dbo.fn_GetDanCode reads it
    const auto nextOf = [&](qint64 c) { return std::max({c, minNo, qint64(1)}); };
    // With MinNo 100 an entered 5 gives 100. The tests below use this effective counter, because
    // it is what the next number will carry.
    const qint64 next = nextOf(currNo);
    if (maxNo < next) return StepResult::refuse(QStringLiteral("最大值不能小于当前值！"), maxBox);

    // Compared without letter case and outer blanks; two series with the same prefix could hand
    // out the same number.
    DataSet other(db);
    other.open(QStringLiteral("SELECT XuName FROM SetXuhaoNo WHERE XuNo <> :k AND lower(trim(Qianzui)) = lower(:p) "
                              "ORDER BY XuNo LIMIT 1"),
               {{QStringLiteral(":k"), xuNo}, {QStringLiteral(":p"), p}});
    if (!other.isEmpty())
        return StepResult::refuse(QStringLiteral("前缀与“%1”的前缀相同，请换一个前缀！").arg(other.asString(QStringLiteral("XuName"))),
                                  prefixBox);

    const QString oldPrefix = row.asString(QStringLiteral("Qianzui"));
    // The forward-only rule applies while the prefix stays the same apart from letter case. Under
    // a new prefix the counter may go down, and then the search through the documents is the
    // guard.
    const qint64 oldNext = nextOf(row.asLargeInt(QStringLiteral("CurrNo")));
    // numbers below the counter may have been handed out, printed and deleted since
    if (p.compare(oldPrefix, Qt::CaseInsensitive) == 0 && next < oldNext)
        return StepResult::refuse(QStringLiteral("当前值不能小于%1，小于它的编号可能已经用过！").arg(QString::number(oldNext)), currBox);
    // If 42 is the highest used, a next counter of 42 is refused and 43 passes. A result of -1
    // passes too, as next is at least 1.
    const qint64 used = highestUsedCounter(p, db);
    if (used >= next)
        return StepResult::refuse(
            QStringLiteral("前缀“%1”的单号已用到%2，当前值必须大于%2！").arg(p, QString::number(used)), currBox);

    // Stores the counter as entered, not the raised value in next; MinNo is left unchanged.
    db.execute(QStringLiteral("UPDATE SetXuhaoNo SET Qianzui = :p, CurrNo = :c, MaxNo = :m WHERE XuNo = :k"),
               {{QStringLiteral(":p"), p}, {QStringLiteral(":c"), currNo}, {QStringLiteral(":m"), maxNo}, {QStringLiteral(":k"), xuNo}});
    WriteOperatorLog(QStringLiteral("序号设置"), QStringLiteral("修改序号%1（%2）：前缀%3，当前值%4，最大值%5")
                                                     .arg(QString::number(xuNo), name, p, QString::number(currNo),
                                                          QString::number(maxNo)));
    t.commit();
    return StepResult::done();
}

} // namespace NumberingSettings
