/*
 * Keeps an order's progress in the process steps of its product. The rows are created first, one
 * per step; the list query then shows them with a row version, and the save updates a row only
 * while it still has that version. After the updates the save reads all steps of the order again,
 * adds their contributions up to the total and logs it, in the same transaction.
 */
#include "ProgressSteps.h"

#include "orders/MadeOrderQuery.h"
#include "ProgressOrder.h"
#include "db/Connection.h"
#include "docs/DocRoutines.h"

namespace production {

StepResult createProgressRows(const Workstation& ws, int ScRecNum, int folderId)
{
    if (!ws.right(Right::ProcessProgress)) return StepResult::refuse(progresstext::NoRight);
    // An order without a process folder has no rows to create, which is no error.
    if (ScRecNum <= 0 || folderId <= 0) return StepResult::done();
    Connection& db = ws.connection();
    // The conflict clause needs a unique key over ScRecNum and SetID. With it the call can be
    // repeated at each opening: existing rows keep their progress, and only steps added to the
    // folder since get a new row.
    db.execute(QStringLiteral("INSERT INTO MadeType_Detail (ScRecNum, SetID) SELECT :r, s.SetID FROM MadeTypeSet s"
                              " WHERE s.MuluID = :f ORDER BY s.SetID ON CONFLICT (ScRecNum, SetID) DO NOTHING"),
               {{QStringLiteral(":r"), ScRecNum}, {QStringLiteral(":f"), folderId}});
    return StepResult::done();
}

ListQuery progressQuery(int ScRecNum, int folderId)
{
    // the order's condition stands in the join, so a step with rows of other orders only is
    // still listed, once
    ListQuery q(QStringLiteral(
        "select a.*, coalesce(p1.C_name, p2.C_name) as SellManName, coalesce(d1.DepartName, d2.DepartName) as DepartName,"
        " p3.C_name as UpdateManName, b.SetIDMixOf, b.UpdateDate, b.CkRecNum, b.BeginDate, b.EndDate, b.TypeNote,"
        " b.xmin::text as RowVersion,"
        " round(coalesce(a.SetMixOf, 0) * coalesce(b.SetIDMixOf, 0) * 0.01, 4) as WcMixOf"
        " from MadeTypeSet a left join MadeType_Detail b on b.SetID = a.SetID and b.ScRecNum = :order"
        " left join DepartPeson p1 on p1.C_code = b.SellMan"
        " left join DepartPeson p2 on p2.C_code = a.SellMan"
        " left join Department d1 on d1.DepartID = b.DepartID"
        " left join Department d2 on d2.DepartID = a.DepartID"
        " left join DepartPeson p3 on p3.C_code = b.UpdateMan"
        " where 1 = 1"));
    // Bound by hand because the parameter stands in the base text's join, not in a condition
    // appended by equals. In the where clause it would drop the steps that have no row yet.
    q.bindValue(QStringLiteral(":order"), ScRecNum);
    q.equals(QStringLiteral("a.MuluID"), folderId);
    return q.orderBy(QStringLiteral("a.SetID"));
}

// Works on the raw integers, which count 1/10000, so no floating point error comes in. Share
// 33.3333 and progress 50 give 333333 × 500000 = 166666500000, then 1666665000, and with the half
// added 166667, that is 16.6667.
Currency stepContribution(const QVariant& share, const QVariant& progress)
{
    const Currency s = Currency::fromVariant(share), p = Currency::fromVariant(progress);
    // s × p carries 8 decimals; rounded to the nearest 1/10000 of a percent point
    const __int128 raw = __int128(s.raw()) * p.raw();   // scale 10^8
    // The two digits cut off here cannot change the result, since the rounding limit of 5000 is a
    // whole number at this scale.
    const __int128 scaled = raw / 100;                    // × 0.01, scale 10^8
    // Integer division cuts toward zero, so the half takes the sign of the value; -15000 becomes
    // -20000 and then -2.
    const __int128 half = scaled >= 0 ? 5000 : -5000;
    return Currency::fromRaw(std::int64_t((scaled + half) / 10000));
}

// The fraction is dropped only after summing. Three finished steps with a share of 33.3333 each
// make 99.9999 and so show 99, not 100.
int totalProgress(const QVector<Currency>& contributions)
{
    Currency sum;
    for (const Currency& c : contributions) sum += c;
    return int(sum.units());
}

Result<int> saveProgress(const Workstation& ws, int ScRecNum, const QVector<ProgressEntry>& changed)
{
    if (!ws.right(Right::ProcessProgress)) return Result<int>::refuse(progresstext::NoRight);
    Connection& db = ws.connection();
    Transaction t(db);
    // The last argument asks for the lock on the order's row, so its state holds until the commit.
    // This return and the later refusals leave the transaction uncommitted, so nothing is stored.
    if (!orderReadyFor(db, ScRecNum, HubStep::Progress, true)) return Result<int>::refuse(orderRefusalFor(HubStep::Progress));
    // the order the form found within the operator's scopes, tested again on the locked row
    if (StepResult r = orderInScope(ws, ScRecNum); !r) return Result<int>::refuse(r.message());
    const QString number = db.scalar(QStringLiteral("SELECT InOutNo FROM MadeInfoMaster WHERE ScRecNum = :r"),
                                     {{QStringLiteral(":r"), ScRecNum}})
                               .toString();
    // the order's steps as the list shows them: the folder of its product
    const SqlParams order{{QStringLiteral(":r"), ScRecNum}};
    // Used for the test that steps exist and for the total, so both look at the same rows. A step
    // of the folder without a row for this order is not counted.
    const QString steps = QStringLiteral(
        "FROM MadeTypeSet s JOIN MadeType_Detail d ON d.SetID = s.SetID AND d.ScRecNum = :r"
        " WHERE s.MuluID = dbo.fn_GetMadeTypeSetID((SELECT MadeGoodscode FROM MadeInfoMaster WHERE ScRecNum = :r))");
    if (!db.scalar(QStringLiteral("SELECT 1 ") + steps + QStringLiteral(" LIMIT 1"), order).isValid())
        return Result<int>::refuse(progresstext::NoSteps);
    // Read once, so all steps of one save bear the same time.
    const QVariant now = db.scalar(QStringLiteral("SELECT localtimestamp"));
    for (const ProgressEntry& e : changed) {
        const Currency progress = Currency::fromVariant(e.progress);
        // only over the row as the list showed it: another workstation's progress and note
        // on the step are not set back
        const int written = db.execute(
            QStringLiteral("UPDATE MadeType_Detail SET UpdateMan = :op, UpdateDate = :now, SetIDMixOf = :p, BeginDate = :b,"
                           " EndDate = :e, TypeNote = :n WHERE CkRecNum = :k AND ScRecNum = :r AND xmin::text = :v"),
            {{QStringLiteral(":op"), ws.operatorId},
             {QStringLiteral(":now"), now},
             {QStringLiteral(":p"), progress.toVariant()},
             {QStringLiteral(":b"), e.begin.isValid() ? QVariant(e.begin) : QVariant()},
             {QStringLiteral(":e"), e.end.isValid() ? QVariant(e.end) : QVariant()},
             {QStringLiteral(":n"), e.note},
             {QStringLiteral(":k"), e.CkRecNum},
             {QStringLiteral(":r"), ScRecNum},
             {QStringLiteral(":v"), e.version}});
        // The key names one row at most, so anything but 1 means the version differs or the row is
        // gone; the query below tells which.
        if (written == 1) continue;
        const QVariant step = db.scalar(QStringLiteral("SELECT s.MadeTypeName FROM MadeType_Detail d JOIN MadeTypeSet s ON s.SetID = d.SetID"
                                                       " WHERE d.CkRecNum = :k AND d.ScRecNum = :r"),
                                        {{QStringLiteral(":k"), e.CkRecNum}, {QStringLiteral(":r"), ScRecNum}});
        // a row that is gone cannot be stamped: the whole save fails
        if (!step.isValid()) return Result<int>::refuse(progresstext::Failed);
        // Steps updated earlier in the loop are undone as well, since the save returns without a
        // commit.
        return Result<int>::refuse(QStringLiteral("工序“%1”").arg(step.toString()) + progresstext::Changed);
    }
    // the total of the steps as they now stand, the ones changed elsewhere included
    QVector<Currency> contributions;
    SqlResult rows = db.run(QStringLiteral("SELECT s.SetMixOf, d.SetIDMixOf ") + steps, order);
    while (rows.next()) contributions << stepContribution(rows.value(0), rows.value(1));
    // The rows were read after the updates in the same transaction, so the total includes this
    // save's own values.
    const int total = totalProgress(contributions);
    AddProductionLog(ws, ScRecNum, QStringLiteral("工序进度：完成%1%").arg(total));
    ws.writeLog(QStringLiteral("生产单"), QStringLiteral("工序进度 单号：") + number);
    t.commit();
    return total;
}

} // namespace production
