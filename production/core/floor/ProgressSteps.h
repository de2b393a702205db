// The progress of a production order in the process steps of its product (工序进度): the
// order's row per step, created when the order is opened; the list of the steps with this
// order's progress; each step's contribution to the order's total; and the save that stamps
// every step of the list and writes the total into the order's log.
//
// Progress belongs to approved production orders that are not completed: the save tests
// the order again under a lock of its row, inside its transaction.
#pragma once

#include "core/Currency.h"
#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QVector>

class Connection;
struct Workstation;

namespace production {

namespace progresstext {
inline const QString Saved = QStringLiteral("工序进度成功!");
inline const QString Failed = QStringLiteral("工序进度出错！");
inline const QString NoSteps = QStringLiteral("该商品没有设置工序，不能保存进度！");
inline const QString NoRight = QStringLiteral("你没有工序进度的权限！");
// "工序“…”" + Changed: the step's row changed since the list showed it
inline const QString Changed = QStringLiteral("的进度已被其他操作员修改，本次没有保存，请重新打开后再修改！");
} // namespace progresstext

// Creates the order's missing rows, one per step of the folder, on ws's connection; a row
// another workstation created meanwhile is left as it is. Under the right of 工序进度, whose
// form opens them (progresstext::NoRight, nothing written). Throws DbError.
StepResult createProgressRows(const Workstation& ws, int ScRecNum, int folderId);

// The steps of the folder, each once, with this order's row (CkRecNum, SetIDMixOf, dates,
// TypeNote, UpdateDate, and RowVersion: the version the row was read at), the names
// (SellManName, DepartName: the order's own person and department for the step when set,
// UpdateManName) and the contribution WcMixOf, by SetID.
ListQuery progressQuery(int ScRecNum, int folderId);

// A step's contribution to the order's total: progress × share × 0.01, to four decimals
// (the nearest value); an empty progress or share counts 0.
Currency stepContribution(const QVariant& share, const QVariant& progress);
// The order's total progress: the contributions summed, truncated to whole percent.
int totalProgress(const QVector<Currency>& contributions);

// One listed step the operator changed, as he left it.
struct ProgressEntry {
    int CkRecNum = 0;
    QVariant progress;   // SetIDMixOf; empty: 0
    QDate begin, end;    // invalid: none
    QString note;
    QString version;     // the RowVersion the list showed the row at
};

// 保存进度: in one transaction, the order tested and locked, each changed step stamped with
// the operator and one server time, its progress (0 when empty), dates and note, each only
// while its row is still the version the list showed; then the log "工序进度：完成" + total
// + "%" and the operation log "工序进度 单号：", both in its transaction. Steps the operator
// did not change are left as they are, also when another workstation saved them meanwhile.
// The total, over the order's steps of its product's folder as stored then. Refused without
// right 200900 (NoRight); with the number look-up's sentence when the order is no longer an
// approved, open production order; with OutsideScopeText for an order outside the
// operator's scopes; with NoSteps when the product has no steps; with "工序“…”" + Changed
// naming the first changed step another workstation saved since the list showed it (nothing
// is written). Throws DbError.
Result<int> saveProgress(const Workstation& ws, int ScRecNum, const QVector<ProgressEntry>& changed);

} // namespace production
