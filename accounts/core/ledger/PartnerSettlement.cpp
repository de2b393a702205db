/*
 * Lists the open documents of a ledger side and posts money against them or as an advance. The
 * input is first checked without the database; then one transaction draws the settlement number,
 * locks and re-checks each document in turn, and posts each payment through PostLedgerPayment. The
 * amounts and partners in the input are what the operator saw, so the locked row decides. A
 * refusal at any line leaves before the commit and takes the lines already posted with it.
 */
#include "PartnerSettlement.h"
#include "names/Documents.h"

#include "cash/CashTexts.h"
#include "cash/MoneyDocument.h"
#include "Numbering.h"
#include "PartnerLedger.h"
#include "db/Connection.h"
#include "RowScope.h"

namespace accounts {

ListQuery settlementQuery(LedgerSide side, const SettlementFilter& f, const DataScopes& scopes)
{
    const LedgerSideTexts& t = sideTexts(side);
    // The test is for not 0 rather than above 0, so that returns are listed: DJMoneys -200 with
    // nothing settled is open by -200. SMoney is NULL with an explicit type because it has no
    // column to take one from.
    ListQuery q(QStringLiteral(
                    "SELECT a.ClientID, a.InOutRecnum, a.InOutNo, a.InOutDate, a.CheckDate, a.DJMoneys, a.SKMoneys,"
                    " coalesce(a.DJMoneys, 0) - coalesce(a.SKMoneys, 0) AS WsMoney, CAST(NULL AS numeric(19,4)) AS SMoney,"
                    " 0 AS MoneyFlag, a.Note AS Remark, k.ClientName, d.DepartName AS DepartmentName, s.TypeName AS StoreName"
                    " FROM StoreGoodsInOut a JOIN ClientInfo k ON k.ClientID = a.ClientID"
                    " LEFT JOIN Department d ON d.DepartID = a.DepartID"
                    " LEFT JOIN YansecimaKf s ON s.StoreID = a.StoreID"
                    " WHERE a.InOutType IN (%1) AND %2 AND coalesce(a.DJMoneys, 0) - coalesce(a.SKMoneys, 0) <> 0")
                    .arg(t.documentTypes, t.partnerCondition));
    q.dateRange(QStringLiteral("a.CheckDate"), f.from, f.to);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.partnerScope(scopes, t.scopeKind, QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.InOutDate DESC, a.ClientID DESC, a.InOutRecnum DESC"));
}

// Covers only what the input itself can show. The sign of a line's amount and whether it fits the
// open amount depend on the document, so a line of 0 passes here and is refused in settle.
StepResult checkSettlement(LedgerSide side, const SettlementInput& in)
{
    const LedgerSideTexts& t = sideTexts(side);
    // 0 is a valid payment method; only a negative value means none was chosen.
    if (in.SFType < 0) return StepResult::refuse(t.noMethod, QStringLiteral("SKtype"));
    if (in.SellMan.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请输入经办人！"), QStringLiteral("SellMan"));
    // An advance returns from inside this branch, so any document lines sent with it are neither
    // checked nor posted.
    if (in.advance) {
        if (!in.advanceAmount || *in.advanceAmount <= Currency()) return StepResult::refuse(t.noAmount, QStringLiteral("Ysmoneys"));
        if (!in.advanceAmount->withinLimit()) return StepResult::refuse(Currency::beyondLimitText(QStringLiteral("金额")), QStringLiteral("Ysmoneys"));
        if (in.ClientID <= 0) return StepResult::refuse(t.noPartner, QStringLiteral("CMBClientID"));
        return StepResult::done();
    }
    if (in.lines.isEmpty()) return StepResult::refuse(t.noDocuments);
    for (const SettlementLine& line : in.lines)
        if (!line.amount.withinLimit()) return StepResult::refuse(Currency::beyondLimitText(line.InOutNo + QStringLiteral("的金额")));
    return StepResult::done();
}

namespace {

// The document as it stands under lock: its partner (and the partner's name), open amount
// and whether it lies in the operator's scopes; nullopt when it is no longer a document of
// the side.
struct LockedDocument {
    int ClientID = 0;
    Currency DJMoneys, open;
    QString ClientName;
    bool inScope = true;
};

std::optional<LockedDocument> lockDocument(const Workstation& ws, LedgerSide side, int recnum)
{
    const LedgerSideTexts& t = sideTexts(side);
    // the scopes the settlement list applies
    SqlParams p{{QStringLiteral(":r"), recnum}};
    // The scope test goes into the select list, not the WHERE: a document outside the operator's
    // scopes then still returns a row, with inScope false, and settle can tell it from one that is
    // gone.
    const QString inScope = DocumentScopeTest(ws, DocumentScope{t.scopeKind, QString()}, p, QStringLiteral("a"));
    // OF a limits the lock to the document row and leaves the joined partner row free for other
    // work. The Approved flag is part of the WHERE, so a document whose approval was withdrawn
    // after listing yields no row.
    SqlResult r = ws.connection().run(
        QStringLiteral("SELECT a.ClientID, coalesce(a.DJMoneys, 0), coalesce(a.DJMoneys, 0) - coalesce(a.SKMoneys, 0), k.ClientName, %4"
                       " FROM StoreGoodsInOut a JOIN ClientInfo k ON k.ClientID = a.ClientID"
                       " WHERE a.InOutRecnum = :r AND a.InOutType IN (%1) AND %2 AND %3"
                       " FOR UPDATE OF a")
            .arg(t.documentTypes, t.partnerCondition, flagsSet("a.InOutFlags", stockflag::Approved), inScope),
        p);
    if (!r.next()) return std::nullopt;
    return LockedDocument{r.value(0).toInt(), Currency::fromVariant(r.value(1)), Currency::fromVariant(r.value(2)),
                          r.value(3).toString().trimmed(), r.value(4).toBool()};
}

} // namespace

QString SettlementPartnerChanged(LedgerSide side, const QString& number, const QString& partnerName)
{
    // The three texts go in with one arg call, so a percent sign followed by a digit in a
    // partner's name is not taken for a placeholder.
    return QStringLiteral("单据%1的往来单位现在是“%2”，与列表中的不同（该单可能已被特权修改），本次没有保存，请重新查询后再%3！")
        .arg(number, partnerName, side == LedgerSide::Receivable ? QStringLiteral("收款") : QStringLiteral("付款"));
}

Result<SavedSettlement> settle(const Workstation& ws, LedgerSide side, const SettlementInput& in)
{
    if (!ws.right(side == LedgerSide::Receivable ? Right::AccountsReceivable : Right::AccountsPayable))
        return Result<SavedSettlement>::refuse(cashtext::NoRight);
    // Runs before the transaction, so incomplete input uses no settlement number. It also
    // guarantees that advanceAmount holds a value when the advance branch dereferences it.
    if (StepResult r = checkSettlement(side, in); !r) return r;
    const LedgerSideTexts& t = sideTexts(side);
    Connection& db = ws.connection();
    SavedSettlement saved;
    {
        Transaction tx(db);
        saved.number = GetDocumentNumber(t.numberingKind, &db);
        // One payment object serves every line: the operator, method, number and handler set here
        // stay the same, while the loop overwrites the document, partner and amount fields each
        // time round.
        LedgerPayment p;
        p.ZDMan = ws.operatorId;
        p.SFType = in.SFType;
        p.SFcode = saved.number;
        p.SellMan = in.SellMan.trimmed();
        if (in.advance) {
            // a partner of the side, within the operator's partner scope, as the form's list offers them
            const DataScope& partners = ws.scopes.partners(t.scopeKind);
            // The scope's condition is text that continues an expression, so it needs the leading
            // true to attach to.
            const QString inScope = partners.isLimited() ? QStringLiteral("(true%1)").arg(partners.condition(QStringLiteral("k")))
                                                         : QStringLiteral("true");
            // Gives three outcomes: no row means the partner is not on this side, false means it
            // is out of scope, true lets the advance go on. FOR KEY SHARE keeps the partner from
            // being deleted before the commit without blocking ordinary edits to it.
            const QVariant partner = db.scalar(QStringLiteral("SELECT %1 FROM ClientInfo k WHERE k.ClientID = :c AND %2 FOR KEY SHARE")
                                                   .arg(inScope, t.partnerCondition),
                                               {{QStringLiteral(":c"), in.ClientID}});
            if (!partner.isValid()) return Result<SavedSettlement>::refuse(t.noPartner);
            if (!partner.toBool()) return Result<SavedSettlement>::refuse(OutsideScopeText);
            // An advance has no document to name, so its own settlement number serves as the
            // business number.
            p.DanCode = saved.number;
            p.ClientID = in.ClientID;
            p.SkMoney = *in.advanceAmount;
            p.InOutRecnum = -1;
            p.DataType = t.advanceKind;
            PostLedgerPayment(db, p);
            saved.total = p.SkMoney;
            saved.rows = 1;
        } else {
            p.DataType = t.documentKind;
            for (const SettlementLine& line : in.lines) {
                // The lock also reads what this transaction has already posted. If one document
                // open by 500 came in two lines of 300, the second would find only 200 open and
                // refuse the settlement.
                const std::optional<LockedDocument> d = lockDocument(ws, side, line.InOutRecnum);
                if (!d) return Result<SavedSettlement>::refuse(t.documentGone.arg(line.InOutNo));
                if (!d->inScope)
                    return Result<SavedSettlement>::refuse(QStringLiteral("单据%1：").arg(line.InOutNo) + OutsideScopeText);
                // the money is the partner's the clerk settled with, as the list showed the
                // document: one moved to another partner since is not settled on the new one's ledger
                if (d->ClientID != line.ClientID)
                    return Result<SavedSettlement>::refuse(SettlementPartnerChanged(side, line.InOutNo, d->ClientName));
                // the document's own way: a return (negative amount) is settled by negative amounts
                const int way = d->DJMoneys < Currency() ? -1 : 1;
                // Turning both signs for a return lets one pair of tests serve both ways. For
                // DJMoneys -200 and SKMoneys -50 the open amount is -150: a line of -100 compares
                // as 100 against 150 and passes, while a line of 100 becomes -100 and is refused
                // as wrong.
                const Currency amount = way < 0 ? -line.amount : line.amount, open = way < 0 ? -d->open : d->open;
                if (amount <= Currency()) return Result<SavedSettlement>::refuse(t.amountWrong.arg(line.InOutNo));
                // A document already settled in full has 0 open, and one settled beyond its amount
                // less than 0, so every amount that passed the test above is refused here.
                if (amount > open) return Result<SavedSettlement>::refuse(t.amountOver.arg(line.InOutNo));
                p.DanCode = line.InOutNo;
                p.ClientID = d->ClientID;
                // The amount is posted with its own sign, not the turned one, so a return's
                // SKMoneys moves further below zero.
                p.SkMoney = line.amount;
                p.InOutRecnum = line.InOutRecnum;
                PostLedgerPayment(db, p);
                // The total is a net figure: a sale of 500 and a return of -100 settled together
                // give 400.
                saved.total += line.amount;
                ++saved.rows;
            }
        }
        // Written before the commit, so the log line and the postings stand or fall together.
        ws.writeLog(t.menu, t.logNumber + saved.number + QStringLiteral("，金额：") + saved.total.toString(2));
        tx.commit();
    }
    return saved;
}

} // namespace accounts
