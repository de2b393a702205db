/*
 * Supplies the list of production workers to choose from and saves the hours of those dispatched
 * to an order. The save first checks all typed input without touching the database, then opens a
 * transaction, tests the order, and for each worker secures the staff row before writing the
 * hours. Both log entries come last before the commit, so a refusal at any worker leaves no row of
 * the others behind.
 */
#include "DispatchHoursSteps.h"

#include "orders/MadeOrderQuery.h"
#include "ProgressOrder.h"
#include "core/Currency.h"
#include "KeptRows.h"
#include "db/Connection.h"
#include "docs/DocRoutines.h"

namespace production {

namespace {
// MadeManListGs.WorkNotes
constexpr int kWorkNotesWidth = 500;
} // namespace

// A worker qualifies when bit 64 of UserClass is set, whatever other bits are: 65 passes, 63 does
// not.
ListQuery productionWorkersQuery(int departId)
{
    ListQuery q(QStringLiteral("select C_code, C_name from DepartPeson where UserClass & 64 = 64 and I_signed = 1"));
    q.equals(QStringLiteral("DepartID"), departId, departId > 0);
    return q.orderBy(QStringLiteral("C_code"));
}

StepResult saveDispatchHours(const Workstation& ws, int ScRecNum, int shift, const QString& shiftText, const QDateTime& when,
                             const QVector<DispatchedWorker>& workers)
{
    if (!ws.right(Right::DispatchHours)) return StepResult::refuse(dispatchtext::NoRight);
    if (workers.isEmpty()) return StepResult::refuse(dispatchtext::NoWorkers);
    // each worker's hours as typed (not below zero, within the bound) and a content its column
    // keeps, or nothing is written: never an hours row stored empty while the save is done
    QVector<std::optional<Currency>> hours;
    // Adds exactly one entry to hours per worker, in list order, so that hours[i] below belongs to
    // workers[i]. Skipping a worker here would shift the hours onto the wrong person.
    for (const DispatchedWorker& w : workers) {
        // Messages name the worker, or give his code when the name is blank.
        const QString who = w.name.trimmed().isEmpty() ? w.code : w.name.trimmed();
        const Result<std::optional<Currency>> h = ReadTypedAmount(w.hours, who + QStringLiteral("的本次工时"), QStringLiteral("DBGrid2"));
        if (!h) return h.refusal();
        // size() counts UTF-16 units, in which a character outside the basic plane takes two: 300
        // such characters measure 600 but are only 300 code points and pass. The costlier
        // conversion runs only when the cheap count is already over the limit.
        if (w.notes.size() > kWorkNotesWidth && w.notes.toUcs4().size() > kWorkNotesWidth)
            return StepResult::refuse(who + QStringLiteral("的工作内容超过%1个字符！").arg(kWorkNotesWidth), QStringLiteral("DBGrid2"));
        hours << *h;
    }
    Connection& db = ws.connection();
    Transaction t(db);
    // Comes before any write, so that the order's state cannot change between the test and the
    // commit.
    if (!orderReadyFor(db, ScRecNum, HubStep::Dispatch, true)) return StepResult::refuse(orderRefusalFor(HubStep::Dispatch));
    // the order the form found within the operator's scopes, tested again on the locked row
    if (StepResult r = orderInScope(ws, ScRecNum); !r) return r;
    // Read only for the operation log entry at the end.
    const QString number = db.scalar(QStringLiteral("SELECT InOutNo FROM MadeInfoMaster WHERE ScRecNum = :r"),
                                     {{QStringLiteral(":r"), ScRecNum}})
                               .toString();
    for (int i = 0; i < workers.size(); ++i) {
        const DispatchedWorker& w = workers[i];
        // the worker stays while his hours are written: hours are wages, never stored for a
        // person deleted meanwhile
        if (StepResult kept = keepRowByCode(db, KeptRow::staff(), w.code, dispatchtext::WorkerCaption, w.name, QStringLiteral("DBGrid2"));
            !kept)
            return kept;
        // The conflict key uses the day, not the time: saves at 08:00 and 17:30 of one day share a
        // row, which keeps the later values and operator. Hours left empty overwrite earlier ones
        // with NULL. Rows of workers not in the list stay untouched.
        db.execute(QStringLiteral(
                       "INSERT INTO MadeManListGs (TypeFlag, ScRecNum, SellMan, WorkTimeDuan, InputMan, BeginDate, WorkMoneys, WorkNotes)"
                       " VALUES (0, :r, :m, :s, :op, :d, :h, :n)"
                       " ON CONFLICT (ScRecNum, (BeginDate::date), SellMan, coalesce(WorkTimeDuan, -1)) WHERE TypeFlag = 0"
                       " DO UPDATE SET WorkTimeDuan = excluded.WorkTimeDuan, InputMan = excluded.InputMan,"
                       " BeginDate = excluded.BeginDate, WorkMoneys = excluded.WorkMoneys, WorkNotes = excluded.WorkNotes"),
                   {{QStringLiteral(":r"), ScRecNum},
                    {QStringLiteral(":m"), w.code},
                    {QStringLiteral(":s"), shift},
                    {QStringLiteral(":op"), ws.operatorId},
                    {QStringLiteral(":d"), when},
                    {QStringLiteral(":h"), hours[i] ? hours[i]->toVariant() : QVariant()},
                    {QStringLiteral(":n"), w.notes}});
    }
    AddProductionLog(ws, ScRecNum, QStringLiteral("生产派工") + shiftText.trimmed());
    ws.writeLog(QStringLiteral("生产单"), QStringLiteral("生产派工及工时 单号：") + number);
    t.commit();
    return StepResult::done();
}

} // namespace production
