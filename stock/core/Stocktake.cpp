/*
 * Takes a warehouse's stocktake for a day, saves the counted lines, posts the differences and
 * builds the list queries for lines and history. The three writing steps test the operator's right
 * first, then work in one transaction that is committed only at their end. StorePD.PDFlags is the
 * shared state: saving and posting both go through lockOpen(), which turns them away once it is 1
 * or more. Posting writes the edited lines itself, so a separate save beforehand is not required.
 */
#include "Stocktake.h"

#include "CountSheet.h"
#include "CountTexts.h"
#include "StockTexts.h"
#include "db/DataSet.h"
#include "names/Rights.h"

namespace stock::stocktake {

namespace {

bool allowed(const Workstation& env) { return env.right(Right::Stocktaking); }

// Locks the stocktake's row; refused when it is gone or posted.
StepResult lockOpen(Connection& db, int pdid)
{
    // FOR UPDATE holds the row until the transaction ends, so the caller must have opened one.
    // When two workstations post the same stocktake, the second waits here, then reads the flag
    // the first one committed.
    SqlResult r = db.run(QStringLiteral("SELECT coalesce(PDFlags, 0) FROM StorePD WHERE PDID = :p AND PDType = '盘点' FOR UPDATE"),
                               {{QStringLiteral(":p"), pdid}});
    if (!r.next()) return StepResult::refuse(counttext::NoStocktake);
    if (r.value(0).toInt() >= 1) return StepResult::refuse(counttext::AlreadyPosted);
    return StepResult::done();
}

// The warehouse's name, as its box shows it, for the log line.
QString storeName(Connection& db, int store)
{
    return db.scalar(QStringLiteral("SELECT TypeName FROM YansecimaKf WHERE StoreID = :s"), {{QStringLiteral(":s"), store}}).toString();
}

} // namespace

// Compares only the date part of PDDate, so a stocktake stored with a time of day still matches.
// Without a match the result keeps PDID 0 and exists() is false.
Found find(Connection& db, int store, const QDate& day)
{
    Found f;
    SqlResult r = db.run(QStringLiteral("SELECT PDID, coalesce(PDFlags, 0) FROM StorePD"
                                              " WHERE PDType = '盘点' AND StoreID = :s AND PDDate::date = :d"),
                               {{QStringLiteral(":s"), store}, {QStringLiteral(":d"), day}});
    if (r.next()) {
        f.PDID = r.value(0).toInt();
        f.PDFlags = r.value(1).toInt();
    }
    return f;
}

Result<bool> take(const Workstation& env, int store, const QDate& day)
{
    if (!allowed(env)) return Result<bool>::refuse(stocktext::NoRightEdit);
    if (store <= 0) return Result<bool>::refuse(stocktext::NoWarehouse, QStringLiteral("CMBStore"));
    Connection& db = *env.db;
    Transaction t(db);
    // Must stay ahead of the two tests below: both read StorePD, and the stocktake is booked on
    // the strength of what they find.
    db.run(QStringLiteral("SELECT dbo.p_StorePDLock(:s)"), {{QStringLiteral(":s"), store}});
    const QVariant latest = db.scalar(QStringLiteral("SELECT max(PDDate)::date FROM StorePD WHERE PDType = '盘点' AND StoreID = :s"),
                                      {{QStringLiteral(":s"), store}});
    // A warehouse without a stocktake gives a null maximum, so any day is accepted. If the latest
    // is the 10th, the 9th is refused, the 10th passes here but ends at find() with false, and the
    // 11th is taken.
    if (!latest.isNull() && latest.isValid() && day < latest.toDate())
        return Result<bool>::refuse(counttext::DayBeforeLatest, QStringLiteral("PDdate"));
    if (find(db, store, day).exists()) return false;
    db.run(QStringLiteral("SELECT dbo.P_StoreNumber_Pandian(:op, :s, :d)"),
           {{QStringLiteral(":op"), env.operatorId}, {QStringLiteral(":s"), store},
            {QStringLiteral(":d"), day.toString(QStringLiteral("yyyy-MM-dd"))}});
    env.writeLog(counttext::StocktakeCaption, counttext::LogStocktake + storeName(db, store));
    t.commit();
    return true;
}

ListQuery linesQuery(int pdid, const LineFilter& filter)
{
    // An empty price counts as 0 in Moneys, so the line shows 0 instead of an empty amount; 3
    // counted at 2.5 gives 7.5.
    ListQuery q(QStringLiteral("select g.SelfCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, d.GoodsState,"
                               " d.ZMNumber, d.SRNumber, d.AvePrice, round(d.SRNumber * coalesce(d.AvePrice, 0), 4) as Moneys,"
                               " d.OldAvePrice, d.PDID, d.PDMXFlag, d.PDRecNum"
                               " from GoodsInfoList g join StorePDDetail d on d.GoodsCode = g.GoodsCode"
                               " where d.PDID = :pdid"));
    q.bindValue(QStringLiteral(":pdid"), pdid);
    q.contains(QStringLiteral("g.SelfCode"), filter.SelfCode)
        .contains(QStringLiteral("g.GoodsName"), filter.GoodsName)
        .contains(QStringLiteral("g.Model"), filter.Model)
        .contains(QStringLiteral("d.GoodsState"), filter.GoodsState);
    // The commas around the number keep folder 12 from matching a path that holds 112. The number
    // is bound as text because it is joined into the pattern.
    if (filter.Folder > 0)
        q.where(QStringLiteral("g.MuluID in (select m.MuluID from GoodsMulu m where m.Paths like '%,' || :folder || ',%')"),
                {{QStringLiteral(":folder"), QString::number(filter.Folder)}});
    return q.orderBy(QStringLiteral("g.SelfCode, d.GoodsState desc"));
}

void showChangedOnly(DataSet& lines, bool on)
{
    if (on) lines.setFilter([](const DataSet& ds, int p) { return countsheet::changed(ds, p); });
    else lines.clearFilter();
}

StepResult saveLines(const Workstation& env, DataSet& lines, int pdid)
{
    if (!allowed(env)) return StepResult::refuse(stocktext::NoRightEdit);
    if (!lines.isActive() || pdid <= 0) return StepResult::refuse(counttext::NothingToSave);
    const StepResult checked = countsheet::check(lines);
    if (!checked) return checked;
    // With no pending edits this reports success before the stocktake's row is read, so even a
    // posted one is not refused here.
    if (lines.pendingRows().isEmpty()) return StepResult::done();
    Connection& db = *env.db;
    Transaction t(db);
    const StepResult open = lockOpen(db, pdid);
    if (!open) return open;
    countsheet::write(db, lines, pdid);
    t.commit();
    return StepResult::done();
}

Result<int> post(const Workstation& env, DataSet& lines, int pdid)
{
    if (!allowed(env)) return Result<int>::refuse(stocktext::NoRightEdit);
    if (pdid <= 0) return Result<int>::refuse(counttext::NoStocktake);
    if (lines.isActive()) {
        const StepResult checked = countsheet::check(lines);
        if (!checked) return checked;
    }
    Connection& db = *env.db;
    Transaction t(db);
    const StepResult open = lockOpen(db, pdid);
    if (!open) return open;
    // Has to precede the posting call, which gets only the stocktake's number and the operator,
    // not the edits held in memory. When no lines are loaded, what the database already holds is
    // posted.
    if (lines.isActive()) countsheet::write(db, lines, pdid);
    const int n = db.scalar(QStringLiteral("SELECT dbo.p_StorePDPost(:p, :op)"),
                            {{QStringLiteral(":p"), pdid}, {QStringLiteral(":op"), env.operatorId}})
                      .toInt();
    const int store = db.scalar(QStringLiteral("SELECT StoreID FROM StorePD WHERE PDID = :p"), {{QStringLiteral(":p"), pdid}}).toInt();
    env.writeLog(counttext::StocktakeCaption, counttext::LogPosted + storeName(db, store));
    t.commit();
    return n;
}

ListQuery historyQuery(int store)
{
    // The state texts are pasted into the statement as SQL literals, so they must not contain a
    // single quote. ZTFlags is tested in the join, not in the where clause: a stocktake whose
    // warehouse fails it stays listed, with an empty name.
    ListQuery q(QStringLiteral("select p.PDID, y.TypeName, p.PDDate, s.C_name as CZYName,"
                               " case when p.PDFlags = 1 then '") + counttext::StatePosted
                + QStringLiteral("' else '") + counttext::StateCounted
                + QStringLiteral("' end as PDState, p.StoreID, p.CZY, p.PDFlags"
                                 " from StorePD p"
                                 " left join YansecimaKf y on y.StoreID = p.StoreID and y.ZTFlags = 0"
                                 " left join DepartPeson s on s.C_code = p.CZY"
                                 " where p.PDType = '盘点'"));
    q.equals(QStringLiteral("p.StoreID"), store, store > 0);
    return q.orderBy(QStringLiteral("p.PDID desc"));
}

} // namespace stock::stocktake
