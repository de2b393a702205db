/*
 * Moves members' points and stored value and keeps the journal that explains the moves.
 * saveJournal handles a recharge, withdrawal or redemption of one member; clearPoints takes a
 * share from many members with a single statement. Both put balance, journal row and log line into
 * one transaction, so none of them can stand without the others. The journal row is then the
 * source for the rest: queueJournalSms words its message from it, historyQuery lists it, and
 * journalReprint finds the slip that belongs to it.
 */
#include "MemberJournal.h"

#include "KeptRows.h"
#include "RowScope.h"
#include "docs/MemberJournalRow.h"
#include "SmsNumbers.h"
#include "db/Connection.h"
#include "db/DbError.h"

namespace members {

namespace {

// Keeps an amount that was not given apart from a zero: the first is stored as null, the second as
// 0.
QVariant amountOrNull(const std::optional<Currency>& c) { return c ? c->toVariant() : QVariant(); }

// Amounts in the log and in the members' messages read as the program shows them: money with
// two decimals, points without trailing zeros ("12.5", "200").
QString moneyText(Currency c) { return c.toString(2); }
QString pointsText(Currency c)
{
    // Four decimals are always written first, so the loop meets the point before it can reach the
    // zeros of the whole number: 200.0000 becomes 200. and then 200, while 12.5000 stops at 12.5.
    QString t = c.toString(4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

Right rightOf(JournalKind kind)
{
    // Any kind other than a redemption falls under the recharge right, withdrawals included.
    return kind == JournalKind::Redemption ? Right::PointsRedemption : Right::RechargeWithdraw;
}

} // namespace

// Looks up by number alone and gives nullopt when there is no such row. Neither the operator's
// scopes nor the member's flag is tested here; saveJournal tests the scope itself on the locked
// row.
std::optional<MemberCard> loadMember(Connection& db, int customId)
{
    SqlResult r = db.run(QStringLiteral("SELECT CustomID, CustomCode, CustomName, CustomTel, CustomAdder, CustomSex, Notes,"
                                        " CustomType, DepartID, BirthDate, DanJifen, DanMoneys FROM CustomInfo WHERE CustomID = :id"),
                         {{QStringLiteral(":id"), customId}});
    if (!r.next()) return std::nullopt;
    MemberCard m;
    m.CustomID = r.value(0).toInt();
    m.CustomCode = r.value(1).toString().trimmed();
    m.CustomName = r.value(2).toString().trimmed();
    m.CustomTel = r.value(3).toString().trimmed();
    m.CustomAdder = r.value(4).toString().trimmed();
    m.CustomSex = r.value(5).toString().trimmed();
    m.Notes = r.value(6).toString();
    m.CustomType = r.value(7).toInt();
    m.DepartID = r.value(8).toInt();
    const QDate birth = r.value(9).toDateTime().date();
    // Earlier days count as no birth date and leave the field unset: 1900-01-01 is dropped,
    // 1901-01-02 is kept.
    if (birth.isValid() && birth >= QDate(1901, 1, 2)) m.BirthDate = birth;
    m.DanJifen = Currency::fromVariant(r.value(10));
    m.DanMoneys = Currency::fromVariant(r.value(11));
    return m;
}

int findMember(const Workstation& ws, const QString& codeOrPhone)
{
    // The code matches without regard to case, the phone only as typed. A code equal to the typed
    // text to the letter ranks first, then the lowest number: with members A01 and a01, typing a01
    // finds the second. Members with the lowest flag bit set are not found.
    const TypedLookup member{QStringLiteral("SELECT CustomID FROM CustomInfo WHERE CustomFlag & 1 = 0"),
                             QStringLiteral("(lower(CustomCode) = lower(:typed) OR CustomTel = :typed)"), memberScopes(), QString(),
                             QStringLiteral("(CustomCode = :typed) DESC, CustomID")};
    return findTyped(ws, member, codeOrPhone).toInt();
}

std::optional<Currency> giftPoints(Connection& db, const QString& gift)
{
    // Gifts share a table with the member types and are told apart by TypeFlag, 1 here and 0 for a
    // type. TypeJifen is the price of one piece, which saveJournal multiplies by the quantity.
    // Nullopt means that no gift has this name.
    const QVariant v = db.scalar(QStringLiteral("SELECT TypeJifen FROM CustomInfo_Type WHERE TypeFlag = 1 AND TypeName = :n"),
                                 {{QStringLiteral(":n"), gift.trimmed()}});
    if (!v.isValid()) return std::nullopt;
    return Currency::fromVariant(v);
}

// Stops at the first fault and names the box to focus, so the order of the tests decides which
// message the operator sees. It uses no database; balances and the gift's existence are judged
// later by saveJournal.
StepResult checkEntry(const JournalEntry& e)
{
    if (e.DepartID <= 0) return StepResult::refuse(journaltext::NoDepartment, QStringLiteral("ChuliDepartID"));
    if (e.JsrMan.trimmed().isEmpty()) return StepResult::refuse(journaltext::NoHandler, QStringLiteral("JsrMan"));
    if (e.kind == JournalKind::Redemption) {
        if (e.gift.trimmed().isEmpty()) return StepResult::refuse(journaltext::NoGift, QStringLiteral("DhGoodsName"));
        if (e.quantity <= 0) return StepResult::refuse(journaltext::NoQuantity, QStringLiteral("CzMoneys"));
    } else if (!e.Jifen && !e.CzMoneys) {
        // The test is whether an amount was given at all, not how large it is; one of the two is
        // enough.
        return StepResult::refuse(journaltext::NothingCharged, QStringLiteral("CzMoneys"));
    }
    // balances add these up: none may take them past the range
    if (e.Jifen && !e.Jifen->withinLimit())
        return StepResult::refuse(Currency::beyondLimitText(QStringLiteral("充值积分")), QStringLiteral("Jifen"));
    if (e.CzMoneys && !e.CzMoneys->withinLimit())
        return StepResult::refuse(Currency::beyondLimitText(QStringLiteral("充值金额")), QStringLiteral("CzMoneys"));
    return StepResult::done();
}

bool rechargeNeedsReceipt(const Workstation& ws, const JournalEntry& e)
{
    // Any amount other than zero counts, so with the parameter at 1 a withdrawal needs its receipt
    // as much as a deposit does. A recharge of points alone needs none.
    return e.kind == JournalKind::Recharge && ws.parameter(SysParam::RechargeOpensReceipt) == 1 && e.CzMoneys
        && !e.CzMoneys->isZero();
}

// Right, member number, entry and receipt callback are checked before the transaction opens.
// Inside it the order is: handler kept, gift priced, member locked, balance moved, journal row
// written, receipt taken, log line added. The receipt comes after the journal row because it
// refers to that row's number. A refusal at any of these steps gives up the balance change too.
Result<SavedJournal> saveJournal(const Workstation& ws, const JournalEntry& e,
                                 const std::function<StepResult(Connection&, const SavedJournal&)>& receipt)
{
    if (!ws.right(rightOf(e.kind))) return Result<SavedJournal>::refuse(journaltext::NoRight);
    if (e.CustomID <= 0) return Result<SavedJournal>::refuse(journaltext::NoMember, QStringLiteral("CustomCode"));
    if (const StepResult c = checkEntry(e); !c) return c;
    // stored value bought with money comes with the money's receipt, or not at all
    const bool needsReceipt = rechargeNeedsReceipt(ws, e);
    // Refused before anything is written, since without a callback no receipt could be made.
    if (needsReceipt && !receipt) return Result<SavedJournal>::refuse(journaltext::ReceiptCancelled);

    Connection& db = ws.connection();
    Transaction t(db);
    // the person who handled it stays on the staff list until the entry commits
    if (StepResult kept = keepRowByCode(db, KeptRow::staff(), e.JsrMan.trimmed(), QStringLiteral("经办人员"), e.JsrName,
                                        QStringLiteral("JsrMan"));
        !kept)
        return kept;
    SavedJournal s;
    if (e.kind == JournalKind::Redemption) {
        const std::optional<Currency> each = giftPoints(db, e.gift);
        if (!each) return Result<SavedJournal>::refuse(journaltext::NoGift, QStringLiteral("DhGoodsName"));
        // The price is read at the time of saving and the cost is negative: 3 pieces at 50 points
        // give -150. Whatever the entry carries in Jifen is not used for a redemption.
        s.Jifen = -(*each * e.quantity);
    } else {
        s.Jifen = e.Jifen;
        s.CzMoneys = e.CzMoneys;
    }
    // For the arithmetic an amount not given counts as 0; s keeps it empty, so that the journal
    // can store null.
    const Currency dj = s.Jifen.value_or(Currency()), dm = s.CzMoneys.value_or(Currency());

    // the member row locked, then moved by the deltas: nothing taken below zero. It is one the
    // operator's member list shows him, as its look-up found it: a dialog opened on a member
    // found otherwise, or a stale one, reaches no member outside his scopes.
    SqlParams lock{{QStringLiteral(":id"), e.CustomID}};
    SqlResult m = db.run(QStringLiteral("SELECT DanJifen, DanMoneys, CustomCode, ") + rowScopeTest(ws, memberScopes(), lock)
                             + QStringLiteral(" FROM CustomInfo WHERE CustomID = :id FOR UPDATE"),
                         lock);
    if (!m.next()) return Result<SavedJournal>::refuse(journaltext::MemberGone, QStringLiteral("CustomCode"));
    // The scope test is a selected column, not part of the WHERE, so that a member out of scope
    // can be told from one that was deleted.
    if (!m.value(3).toBool()) return Result<SavedJournal>::refuse(OutsideScopeText, QStringLiteral("CustomCode"));
    // Read under the row lock, so these are the balances the deltas really apply to, and they can
    // go into the journal as the old values.
    s.OldJifen = Currency::fromVariant(m.value(0));
    s.OldCzMoneys = Currency::fromVariant(m.value(1));
    const QString customCode = m.value(2).toString().trimmed();
    // Only a taking is tested: 100 points less 150 is refused, while adding 5 to a balance of -20
    // is allowed although it stays negative.
    if (dj.isNegative() && (s.OldJifen + dj).isNegative())
        return Result<SavedJournal>::refuse(e.kind == JournalKind::Redemption ? journaltext::PointsShort
                                                                               : journaltext::PointsTakenShort,
                                            e.kind == JournalKind::Redemption ? QString() : QStringLiteral("Jifen"));
    if (dm.isNegative() && (s.OldCzMoneys + dm).isNegative())
        return Result<SavedJournal>::refuse(journaltext::MoneyShort, QStringLiteral("CzMoneys"));
    // The balance is moved by the delta and not overwritten with a computed total. The WHERE
    // repeats the rule tested above, so the statement itself cannot take a balance below zero.
    const int changed = db.execute(QStringLiteral("UPDATE CustomInfo SET DanJifen = DanJifen + :j, DanMoneys = DanMoneys + :m"
                                                  " WHERE CustomID = :id AND (:j >= 0 OR DanJifen + :j >= 0)"
                                                  " AND (:m >= 0 OR DanMoneys + :m >= 0)"),
                                   {{QStringLiteral(":j"), dj.toVariant()}, {QStringLiteral(":m"), dm.toVariant()},
                                    {QStringLiteral(":id"), e.CustomID}});
    // With the row locked and the same conditions already passed, one row has to change. Anything
    // else is no operator's mistake, so it is thrown and not refused.
    if (changed != 1) throw DbError(DbError::Statement, QStringLiteral("member balance not changed"));

    const bool redemption = e.kind == JournalKind::Redemption;
    MemberJournalRow row;
    row.kind = redemption ? MemberJournalKind::Redemption : MemberJournalKind::Recharge;
    row.customId = e.CustomID;
    row.date = e.XFDate;
    row.oldJifen = s.OldJifen.toVariant();
    row.jifen = amountOrNull(s.Jifen);
    // The old money balance is noted only when money was given; the old points balance is noted on
    // a recharge without points as well.
    row.oldMoneys = s.CzMoneys ? s.OldCzMoneys.toVariant() : QVariant();
    row.moneys = amountOrNull(s.CzMoneys);
    row.gift = e.gift;
    row.giftNumber = e.quantity;
    row.departId = e.DepartID;
    row.handledBy = e.JsrMan;
    row.notes = e.Notes;
    row.operatorId = ws.operatorId;
    const WrittenJournalRow written = WriteMemberJournalRow(db, row);
    // The new row's number is needed at once: the receipt callback gets it in s, and the query
    // below finds the receipts by it.
    s.XFRecnum = written.recnum;
    s.XFCode = written.code;
    if (receipt) {
        const StepResult r = receipt(db, s);
        if (!r) return r;   // the transaction rolls back with everything of the save
    }
    // The callback's success is not taken as proof; the stored receipts are counted and added up.
    // For a recharge of 500, receipts of 300 and 200 pass, and 300 alone is refused as differing.
    if (needsReceipt) {
        // the receipt the recharge asks for stands in this transaction, of the amount charged
        SqlResult m = db.run(QStringLiteral("SELECT count(*), coalesce(sum(SumMoneys), 0) FROM FinSyInfo"
                                            " WHERE SyType = 1 AND FixNum = :r AND SyInout = 0"),
                             {{QStringLiteral(":r"), s.XFRecnum}});
        // An aggregate without GROUP BY returns exactly one row, so there is always a row to step
        // to.
        m.next();
        if (m.value(0).toLongLong() == 0) return Result<SavedJournal>::refuse(journaltext::ReceiptCancelled);
        if (Currency::fromVariant(m.value(1)) != dm) return Result<SavedJournal>::refuse(journaltext::ReceiptDiffers);
    }
    // the log line goes with the save, by the same commit
    ws.writeLog(e.kind == JournalKind::Redemption ? journaltext::RedemptionCaption : journaltext::RechargeCaption,
                journalLogRemark(e, customCode, s));
    t.commit();
    return s;
}

QString journalLogRemark(const JournalEntry& e, const QString& customCode, const SavedJournal& s)
{
    // The cost is negative in s and is turned round for the reader: -150 is logged as 150. It
    // comes from s because the entry itself holds no computed cost.
    if (e.kind == JournalKind::Redemption)
        return QStringLiteral("积分兑换 客户编号：%1 兑换商品：%2 消耗积分：%3")
            .arg(customCode, e.gift.trimmed(), pointsText(-s.Jifen.value_or(Currency())));
    QString r = QStringLiteral("充值提现 客户编号：") + customCode;
    if (e.Jifen) r += QStringLiteral(" 充值积分：") + pointsText(*e.Jifen);
    if (e.CzMoneys) r += QStringLiteral(" 充值金额：") + moneyText(*e.CzMoneys);
    return r;
}

// Has three outcomes: a refusal for a missing right or a faulty number, false when no message is
// due, and true when one was put in the queue table. It takes the number of a journal row already
// saved and runs outside saveJournal's transaction.
Result<bool> queueJournalSms(const Workstation& ws, JournalKind kind, int XFRecnum)
{
    if (!ws.right(rightOf(kind))) return Result<bool>::refuse(journaltext::NoRight);
    const int p = ws.parameter(SysParam::MemberSms);
    const bool redemption = kind == JournalKind::Redemption;
    // Parameter 1 sends for both kinds, 2 for recharges only and 3 for redemptions only; any other
    // value sends nothing.
    if (!(p == 1 || (redemption ? p == 3 : p == 2))) return false;
    Connection& db = ws.connection();
    SqlResult set = db.run(QStringLiteral("SELECT a.ZulinJifenDx, a.ZulinTixianDx, b.COMname, b.tel FROM SysSetInfo a"
                                          " CROSS JOIN (SELECT COMname, tel FROM sysinfo LIMIT 1) b WHERE a.Infocode = 1"));
    QString text, company, phone;
    if (set.next()) {
        text = set.value(redemption ? 0 : 1).toString();
        company = set.value(2).toString().trimmed();
        phone = set.value(3).toString().trimmed();
    }
    // The new balances are computed from the journal row as old plus change, not read from the
    // member, so the message states the balance right after this entry even if others followed.
    // Null counts as 0 in the sum.
    SqlResult j = db.run(QStringLiteral("SELECT a.OldJifen, a.Jifen, coalesce(a.OldJifen, 0) + coalesce(a.Jifen, 0), a.OldCzMoneys,"
                                        " a.CzMoneys, coalesce(a.OldCzMoneys, 0) + coalesce(a.CzMoneys, 0), a.DhNumber, a.DhGoodsName,"
                                        " a.XFCode, b.CustomCode, b.CustomName, b.CustomTel"
                                        " FROM CustomInfo_Xf a JOIN CustomInfo b ON b.CustomID = a.CustomID WHERE a.XFRecnum = :r"),
                         {{QStringLiteral(":r"), XFRecnum}});
    if (!j.next()) return false;
    // one message for one number: a member without one gets none, a wrong one is told
    const QString number = j.value(11).toString().trimmed();
    if (number.isEmpty()) return false;
    if (const QString fault = smsPhoneFault(number); !fault.isEmpty()) return Result<bool>::refuse(journaltext::NoSms + fault);
    // A null amount prints as an empty text and not as 0.00, so a figure that was not part of the
    // entry does not show up as one.
    const auto money = [&](int col) { return j.value(col).isNull() ? QString() : moneyText(Currency::fromVariant(j.value(col))); };
    const auto points = [&](int col) { return j.value(col).isNull() ? QString() : pointsText(Currency::fromVariant(j.value(col))); };
    const std::pair<const char*, QString> tokens[] = {
        {"&客户编号&", j.value(9).toString().trimmed()},
        {"&客户名称&", j.value(10).toString().trimmed()},
        {"&原积分&", points(0)},
        {"&充值积分&", points(1)},
        {"&客户积分&", points(2)},
        {"&原余额&", money(3)},
        {"&充值金额&", money(4)},
        {"&客户余额&", money(5)},
        {"&兑换积分&", pointsText(-Currency::fromVariant(j.value(1)))},
        {"&兑换数量&", j.value(6).isNull() ? QString() : QString::number(j.value(6).toInt())},
        {"&兑换商品&", j.value(7).toString().trimmed()},
        {"&公司名称&", company},
        {"&公司电话&", phone},
    };
    // Tokens that the template does not contain change nothing, so one list serves both the
    // redemption and the recharge text.
    for (const auto& [token, value] : tokens) text.replace(QString::fromUtf8(token), value);
    db.execute(QStringLiteral("INSERT INTO dx (czy, tjrq, haoma, nr, dxlx, YewuCode) VALUES (:czy, getdate(), :h, :nr, :k, :y)"),
               {{QStringLiteral(":czy"), ws.operatorId},
                {QStringLiteral(":h"), number},
                {QStringLiteral(":nr"), text},
                {QStringLiteral(":k"), redemption ? 7 : 8},
                {QStringLiteral(":y"), j.value(8).toString()}});
    return true;
}

// ---------------------------------------------------------------------------- clearing

QString clearingNote(ClearingWay way, Currency ratio)
{
    switch (way) {
    case ClearingWay::All: return QStringLiteral("积分清零");
    case ClearingWay::Half: return QStringLiteral("积分对半清理");
    // Leaves the switch to build the note from the ratio; the two cases above do not need it.
    case ClearingWay::Custom: break;
    }
    // the percentage as the operator typed it: "30%", "12.5%"
    QString percent = (ratio * Currency::fromInt(100)).toString(4);
    while (percent.endsWith(QLatin1Char('0'))) percent.chop(1);
    // The loop stopped at the point, so 0.3 has gone from 30.0000 to 30. and loses the point here
    // while its own zero stays.
    if (percent.endsWith(QLatin1Char('.'))) percent.chop(1);
    return QStringLiteral("积分清理") + percent + QLatin1Char('%');
}

// The whole run is one SQL statement inside one transaction, so it reaches all chosen members or
// none. The way only decides the wording of the default note; how much is taken depends on
// ratioText alone.
Result<ClearingDone> clearPoints(const Workstation& ws, const ClearingOrder& o)
{
    if (!ws.right(Right::PointsClearing)) return Result<ClearingDone>::refuse(journaltext::NoRight);
    const QString text = o.ratioText.trimmed();
    if (text.isEmpty()) return Result<ClearingDone>::refuse(clearingtext::NoRatio, QStringLiteral("MoneysBl"));
    const std::optional<Currency> ratio = Currency::parseTyped(text);
    if (!ratio || ratio->isNegative()) return Result<ClearingDone>::refuse(clearingtext::NoRatio, QStringLiteral("MoneysBl"));
    // 1 is the most that can be taken. A ratio of 1.2 on 100 points would take 120 and leave -20.
    if (*ratio > Currency::fromInt(1)) return Result<ClearingDone>::refuse(clearingtext::RatioAboveOne, QStringLiteral("MoneysBl"));
    const QString note = o.note.trimmed().isEmpty() ? clearingNote(o.way, *ratio) : o.note.trimmed();

    // The loss is rounded to four decimals: 12.5 points at 0.3333 give 4.16625, so 4.1663 is
    // taken. Negative balances are included: at ratio 1 a member at -10 loses -10 and ends at 0.
    ListQuery members(QStringLiteral("SELECT a.CustomID, round(a.DanJifen * :ratio, 4) AS x FROM CustomInfo a WHERE a.DanJifen <> 0"));
    // The operator's departments limit the run in any case; type and department narrow it further
    // only when their id is above 0.
    members.departScope(ws.scopes, QStringLiteral("a"))
        .equals(QStringLiteral("a.CustomType"), o.CustomType, o.CustomType > 0)
        .equals(QStringLiteral("a.DepartID"), o.DepartID, o.DepartID > 0)
        .orderBy(QStringLiteral("a.CustomID"));
    // locked in id order; each member's loss computed on its locked row
    ListQuery run = members.nestedIn(QStringLiteral(
        "WITH m AS (%1 FOR UPDATE),"
        " u AS (UPDATE CustomInfo c SET DanJifen = c.DanJifen - m.x FROM m WHERE c.CustomID = m.CustomID"
        "       RETURNING c.CustomID, c.DanJifen + m.x AS old, m.x)"
        " INSERT INTO CustomInfo_Xf (XFtype, XFDate, CustomID, OldJifen, Jifen, InputMan, JsrMan, Notes)"
        " SELECT 3, getdate(), u.CustomID, u.old, -u.x, :op, :op, :note FROM u"));
    // RETURNING sees the balance after the update, so the statement adds the loss back to get the
    // old one: 200 points at 0.6 lose 120, leaving 80, and the journal gets 80 + 120 = 200 as old
    // and -120 as change.
    run.bindValue(QStringLiteral(":ratio"), ratio->toVariant())
        .bindValue(QStringLiteral(":op"), ws.operatorId)
        .bindValue(QStringLiteral(":note"), note);

    Connection& db = ws.connection();
    Transaction t(db);
    // The statement ends in the INSERT, so the count is that of journal rows written, one for each
    // member cleared.
    const int n = db.execute(run.sql(), run.params());
    if (n == 0) return Result<ClearingDone>::refuse(clearingtext::NothingToClear);
    ws.writeLog(clearingtext::Caption, QStringLiteral("执行积分清理"));
    t.commit();
    return ClearingDone{n};
}

// ---------------------------------------------------------------------------- history

namespace {

// Which journal rows each HistoryKind is, and its name (消费类型), in the order of the kinds.
struct HistoryKindRows {
    HistoryKind kind;
    const char* name;
    // An SQL condition on the journal table under the alias b; a query using it has to name the
    // table so.
    const char* rows;
};
// One table feeds the names, the CASE column and the kind filter, so a row is labelled and
// filtered by the same condition. The conditions must not overlap: CASE takes the first match, and
// a row fitting two would show under one name but be found under both. Type 1 is therefore split
// by XFSource.
const HistoryKindRows historyKinds[] = {
    {HistoryKind::Purchase, "购物消费", "b.XFtype = 0"},
    {HistoryKind::Recharge, "充值提现", "b.XFtype = 1 AND b.XFSource = 0"},
    {HistoryKind::Redemption, "积分兑换", "b.XFtype = 2"},
    {HistoryKind::Clearing, "积分清理", "b.XFtype = 3"},
    {HistoryKind::BalanceUsed, "余额抵扣", "b.XFtype = 1 AND b.XFSource = 1"},
    {HistoryKind::BalanceAdjusted, "余额调整", "b.XFtype = 1 AND b.XFSource = 2"},
};

} // namespace

QStringList historyKindNames()
{
    QStringList names{QStringLiteral("全部")};
    for (const HistoryKindRows& k : historyKinds) names << QString::fromUtf8(k.name);
    return names;
}

ListQuery historyQuery(const HistoryFilter& f, const DataScopes& scopes)
{
    // The conditions and names are constants from the table above, so they are placed straight
    // into the statement; what the operator types goes through the filter calls below.
    QString kindName = QStringLiteral("(CASE");
    for (const HistoryKindRows& k : historyKinds)
        kindName += QStringLiteral(" WHEN %1 THEN '%2'").arg(QLatin1String(k.rows), QString::fromUtf8(k.name));
    kindName += QStringLiteral(" ELSE '' END) AS XFtypeName");
    // Member type, departments and staff are left joined, so a journal row stays listed when one
    // of them is missing. TypeFlag = 0 stands in the ON clause for the same reason: in the WHERE
    // it would drop members without a type.
    ListQuery q(QStringLiteral(
        "SELECT a.CustomCode, a.CustomName, a.CustomID, a.CustomSex, a.CustomTel, a.CustomAdder,"
        " t.TypeName, d.DepartName, b.XFRecnum, b.XFtype, b.XFSource, b.XFCode, b.XFDate, b.OldJifen, b.Jifen, b.OldCzMoneys,"
        " b.CzMoneys, b.Inputdate, b.DhNumber, b.DhGoodsName, b.PrintNum, b.PrintDate, b.Flags, b.Notes,"
        " cd.DepartName AS ClDepartName, pi.C_name AS InputManName, pj.C_name AS JsManName, pp.C_name AS PrintManName, ")
                + kindName
                + QStringLiteral(
                    " FROM CustomInfo_Xf b JOIN CustomInfo a ON a.CustomID = b.CustomID"
                    " LEFT JOIN CustomInfo_Type t ON t.CustomType = a.CustomType AND t.TypeFlag = 0"
                    " LEFT JOIN Department d ON d.DepartID = a.DepartID"
                    " LEFT JOIN Department cd ON cd.DepartID = b.DepartID"
                    " LEFT JOIN DepartPeson pi ON pi.C_code = b.InputMan"
                    " LEFT JOIN DepartPeson pj ON pj.C_code = b.JsrMan"
                    " LEFT JOIN DepartPeson pp ON pp.C_code = b.PrintMan"
                    " WHERE 1 = 1"));
    // Scope and department filter both go by the department on the journal row, not by the
    // member's own.
    q.departScope(scopes, QStringLiteral("b")).dateRange(QStringLiteral("b.XFDate"), f.from, f.to);
    q.contains(QStringLiteral("a.CustomCode"), f.code).contains(QStringLiteral("a.CustomName"), f.name);
    // Matches the start of either phone number. Backslashes are doubled first, since doing it last
    // would also double those added before % and _. A typed 10% becomes 10\%% and finds numbers
    // starting with a literal 10%.
    if (!f.phone.trimmed().isEmpty())
        q.where(QStringLiteral("(a.CustomTel LIKE :tel OR a.CustomByTel LIKE :tel)"),
                {{QStringLiteral(":tel"), f.phone.trimmed().replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                                  .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                                                  .replace(QLatin1Char('_'), QStringLiteral("\\_"))
                                              + QLatin1Char('%')}});
    q.contains(QStringLiteral("a.CustomAdder"), f.address).contains(QStringLiteral("a.CustomSex"), f.sex)
        .contains(QStringLiteral("b.Notes"), f.notes);
    q.equals(QStringLiteral("a.CustomType"), f.CustomType, f.CustomType > 0)
        .equals(QStringLiteral("b.DepartID"), f.DepartID, f.DepartID > 0);
    // State 1 keeps members whose lowest flag bit is clear, as findMember does, and 2 those with
    // it set; any other value lists both.
    if (f.state == 1) q.where(QStringLiteral("a.CustomFlag & 1 = 0"));
    if (f.state == 2) q.where(QStringLiteral("a.CustomFlag & 1 = 1"));
    // A kind number that matches no entry adds no condition, so all kinds are listed.
    for (const HistoryKindRows& k : historyKinds)
        if (f.kind == int(k.kind)) q.where(QLatin1String(k.rows));
    return q.orderBy(QStringLiteral("b.XFDate DESC, a.CustomCode, a.CustomName"));
}

std::optional<PrintKind> reprintKind(int XFtype, int XFSource)
{
    // Only redemptions and true recharges or withdrawals have a slip. Type 1 rows from another
    // source, such as a balance used or adjusted, give nullopt, and so do purchases and clearings.
    if (XFtype == int(JournalKind::Redemption)) return PrintKind::MemberRedemption;
    if (XFtype == int(JournalKind::Recharge) && XFSource == int(MemberJournalSource::RechargeOrWithdrawal))
        return PrintKind::MemberRecharge;
    return std::nullopt;
}

Result<JournalReprint> journalReprint(const Workstation& ws, int XFRecnum)
{
    if (!ws.right(Right::ConsumptionDetailsPrivilegedPrint)) return Result<JournalReprint>::refuse(journaltext::NoRight);
    SqlResult r = ws.connection().run(QStringLiteral("SELECT XFtype, XFSource, XFCode FROM CustomInfo_Xf WHERE XFRecnum = :r"),
                                      {{QStringLiteral(":r"), XFRecnum}});
    if (!r.next()) return Result<JournalReprint>::refuse(journaltext::RowGone);
    const std::optional<PrintKind> kind = reprintKind(r.value(0).toInt(), r.value(1).toInt());
    const QString number = r.value(2).toString().trimmed();
    // The slip is identified by the entry's code, so a row with a blank code is refused even if
    // its kind could be printed.
    if (!kind || number.isEmpty()) return Result<JournalReprint>::refuse(journaltext::NotReprintable);
    return JournalReprint{number, *kind};
}

} // namespace members
