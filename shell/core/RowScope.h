// A step that changes one row of a list checks, beside its right, that the row is one the
// operator's list shows him: its department within his department scope (a row without a
// department always is) and, under "own records only" (right 104060), one he made. A row
// named by a stale form, or by a list read before the operator's scopes changed, is refused
// with OutsideScopeText and nothing changes.
//
//   if (StepResult r = checkRowScope(ws, {QStringLiteral("MadeManListGs"), QStringLiteral("GsRecnum"), id}); !r) return r;
#pragma once

#include "Workstation.h"
#include "core/Step.h"

#include <QString>
#include <QVariant>

inline const QString OutsideScopeText = QStringLiteral("该记录不在您的数据范围内，不能操作！");

struct ScopedRow {
    QString table;                                   // the list's table
    QString keyColumn;                               // its key
    QVariant key;
    QString departColumn = QStringLiteral("DepartID");   // empty: the list has no department scope
    QString ownerColumn = QString();                 // the maker's staff code where the list applies 104060
};

// Done when the row is in the operator's scopes, or when there is no such row (the step's
// own "gone" refusal follows); else OutsideScopeText. Throws DbError.
StepResult checkRowScope(const Workstation& ws, const ScopedRow& row);
