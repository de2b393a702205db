// Dispatch and hours of an approved production order (生产派工及工时): the production workers
// to choose from, and the save that writes one hours row per dispatched worker for the
// order, the day and the shift.
//
// A worker has one row per order, day and shift (a unique key over TypeFlag 0, the order,
// the day of BeginDate, the worker and the shift, −1 for none): the save writes each row
// with one upsert, so a second save of the same worker, day and shift overwrites the row,
// also when two workstations save at the same moment.
#pragma once

#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QDateTime>
#include <QString>
#include <QVector>

struct Workstation;

namespace production {

namespace dispatchtext {
inline const QString Saved = QStringLiteral("生产派工及工时成功!");
inline const QString Failed = QStringLiteral("生产派工及工时出错！");
inline const QString NoWorkers = QStringLiteral("已派人员为空，请双击生产员列表派工！");
inline const QString Hint = QStringLiteral("提示：双击生产员列表即可派工，双击已派人员可撤销派工");
inline const QString NoRight = QStringLiteral("你没有派工工时的权限！");
inline const QString WorkerCaption = QStringLiteral("生产员");
} // namespace dispatchtext

// The active production workers (C_code, C_name), of one department when departId > 0.
ListQuery productionWorkersQuery(int departId);

// A dispatched worker as the operator left the row.
struct DispatchedWorker {
    QString code, name;
    QString hours;   // 本次工时: as typed (empty: NULL)
    QString notes;   // 工作内容
};

// 保存派工: in one transaction, the order tested and locked (an approved, open production
// order), one row per worker for the order, the day of when and the shift (−1: none),
// each with the operator, when, the hours and the content; the order's log "生产派工" +
// shiftText trimmed; the operation log "生产派工及工时 单号：" in the same transaction. Refused
// without right 201000 (NoRight), with the number look-up's sentence, with OutsideScopeText
// for an order outside the operator's scopes, or NoWorkers for an empty list; a worker's
// hours that are no amount, negative or beyond the bound (ReadTypedAmount of the worker's
// name + "的本次工时") or a content of more than 500 characters refuse the save, naming the
// worker and the list of the dispatched (DBGrid2). Each worker is kept until the save
// commits: a worker deleted meanwhile refuses it by his name ("生产员“…”已不存在，请重新选择
// 生产员！"), nothing written. Throws DbError.
StepResult saveDispatchHours(const Workstation& ws, int ScRecNum, int shift, const QString& shiftText, const QDateTime& when,
                             const QVector<DispatchedWorker>& workers);

} // namespace production
