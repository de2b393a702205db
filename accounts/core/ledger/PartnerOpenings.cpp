/*
 * Creates, lists and saves the opening balance rows of one ledger side. The list joins the opening
 * rows, so a partner appears in it only once CreateMissingOpenings has given it one. Each listed
 * row also carries its amount and note a second time as a baseline; SaveOpenings compares that
 * baseline with the locked row to notice a change made in between.
 */
#include "PartnerOpenings.h"

#include "cash/CashTexts.h"

#include "db/Connection.h"

#include <algorithm>

namespace accounts {

namespace {

// The text expects ClientInfo under the alias k. A partner whose LeixingFlag is NULL or negative
// falls on neither side.
QString sideCondition(LedgerSide side)
{
    // openings belong to partners of a side: the receivable side's are the partners of a kind above 0
    return side == LedgerSide::Receivable ? QStringLiteral("k.LeixingFlag > 0") : QStringLiteral("k.LeixingFlag = 0");
}

} // namespace

QString openingMenu(LedgerSide side) { return side == LedgerSide::Receivable ? QStringLiteral("应收期初") : QStringLiteral("应付期初"); }

Result<int> CreateMissingOpenings(const Workstation& ws, LedgerSide side)
{
    if (!ws.right(side == LedgerSide::Receivable ? Right::ReceivableOpening : Right::PayableOpening))
        return Result<int>::refuse(cashtext::NoRight);
    // NOT EXISTS passes over partners that already have an opening. ON CONFLICT covers the row
    // another workstation inserts after that test, and it needs a unique index on ClientID limited
    // to the opening rows, or PostgreSQL rejects the statement.
    return ws.connection().execute(
        QStringLiteral("INSERT INTO ClientYewu (ClientID, YwDate, InputDate, DataType, YwMoney, SkMoney)"
                       " SELECT k.ClientID, TIMESTAMP '2016-01-01', getdate(), '期初', 0, 0 FROM ClientInfo k WHERE %1"
                       " AND NOT EXISTS (SELECT 1 FROM ClientYewu y WHERE y.ClientID = k.ClientID AND y.DataType = '期初')"
                       " ON CONFLICT (ClientID) WHERE DataType = '期初' DO NOTHING")
            .arg(sideCondition(side)));
}

ListQuery openingQuery(LedgerSide side, int typeId)
{
    // OpenMoney and ShownMoney start out equal, as do Note and ShownNote; the first of each pair
    // is for editing, the second must reach SaveOpenings untouched as shownAmount and shownNote.
    ListQuery q(QStringLiteral("SELECT k.ClientID, k.ClientCode, k.ClientName, k.Connector, k.TelePhone, k.MobilePhone, k.Address,"
                               " coalesce(y.YwMoney, 0) - coalesce(y.SkMoney, 0) AS OpenMoney, y.Note,"
                               " coalesce(y.YwMoney, 0) - coalesce(y.SkMoney, 0) AS ShownMoney, y.Note AS ShownNote"
                               " FROM ClientInfo k JOIN ClientYewu y ON y.ClientID = k.ClientID AND y.DataType = '期初'"
                               " WHERE %1")
                    .arg(sideCondition(side)));
    q.equals(QStringLiteral("k.TypeID"), typeId);
    return q.orderBy(QStringLiteral("k.ClientCode"));
}

QString OpeningChanged(const QString& partnerName, Currency now)
{
    return QStringLiteral("%1的期初已被其他工作站修改（现为%2），本次没有保存，请重新打开后再修改！").arg(partnerName, now.toString(2));
}

StepResult SaveOpenings(const Workstation& ws, LedgerSide side, const QVector<OpeningEdit>& edits)
{
    if (!ws.right(side == LedgerSide::Receivable ? Right::ReceivableOpening : Right::PayableOpening))
        return StepResult::refuse(cashtext::NoRight);
    // The whole input is checked before the transaction opens, so a bad amount or remark is
    // refused without taking a lock.
    for (const OpeningEdit& e : edits) {
        if (!e.amount.withinLimit()) return StepResult::refuse(Currency::beyondLimitText(e.ClientName + QStringLiteral("的期初")));
        // the column keeps characters, not UTF-16 units
        if (e.note.trimmed().toUcs4().size() > OpeningNoteLength)
            return StepResult::refuse(QStringLiteral("%1的说明超过%2个字符！").arg(e.ClientName).arg(OpeningNoteLength),
                                      QStringLiteral("Note"));
    }
    // the rows locked in one order, whichever order the form sent them in
    QVector<OpeningEdit> ordered = edits;
    // Without a common order, one workstation saving partners 5 and 9 and another saving 9 and 5
    // could each hold the row the other waits for.
    std::sort(ordered.begin(), ordered.end(), [](const OpeningEdit& a, const OpeningEdit& b) { return a.ClientID < b.ClientID; });
    Connection& db = ws.connection();
    QStringList lines;
    {
        Transaction tx(db);
        for (const OpeningEdit& e : ordered) {
            // FOR UPDATE keeps the row as read until the transaction ends, so the comparisons
            // below still hold when the UPDATE runs.
            SqlResult r = db.run(QStringLiteral("SELECT coalesce(YwMoney, 0) - coalesce(SkMoney, 0), coalesce(Note, '') FROM ClientYewu"
                                                " WHERE ClientID = :c AND DataType = '期初' FOR UPDATE"),
                                 {{QStringLiteral(":c"), e.ClientID}});
            if (!r.next()) continue;   // a partner without an opening row is not in the list
            const Currency old = Currency::fromVariant(r.value(0));
            const QString oldNote = r.value(1).toString().trimmed(), note = e.note.trimmed();
            // Tested before the baseline, so a row that already holds the wanted values is no
            // conflict. With 100 shown and 150 now stored, typing 150 with the same note is
            // skipped, while typing 200 refuses the save and drops the updates made earlier in the
            // loop.
            if (old == e.amount && oldNote == note) continue;
            // what the list showed decides: a row saved on another workstation since is not
            // set back to what this list read
            if (old != e.shownAmount || oldNote != e.shownNote.trimmed()) return StepResult::refuse(OpeningChanged(e.ClientName, old));
            // Zeroing SkMoney keeps the net equal to the typed amount: a row of YwMoney 500 and
            // SkMoney 200 shows 300, and typing 350 must leave 350 and 0, not 350 and 200.
            db.execute(QStringLiteral("UPDATE ClientYewu SET YwMoney = :m, SkMoney = 0, Note = :n WHERE ClientID = :c AND DataType = '期初'"),
                       {{QStringLiteral(":m"), e.amount.toVariant()},
                        {QStringLiteral(":n"), note.isEmpty() ? QVariant() : QVariant(note)},
                        {QStringLiteral(":c"), e.ClientID}});
            // A change of the note alone is logged too, with the same amount on both sides of the
            // arrow.
            lines << QStringLiteral("期初：%1 %2 → %3").arg(e.ClientName, old.toString(2), e.amount.toString(2));
        }
        for (const QString& l : lines) ws.writeLog(openingMenu(side), l);
        tx.commit();
    }
    return StepResult::done();
}

} // namespace accounts
