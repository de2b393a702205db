#include "SysParamSteps.h"

#include "Workstation.h"
#include "db/DataSet.h"

namespace sysparams {

ListQuery ParameterList(const QString& word)
{
    ListQuery q(QStringLiteral("SELECT SysID, Name, ValueInt, Note FROM Sysbase WHERE Name IS NOT NULL"));
    const QString t = word.trimmed();
    if (!t.isEmpty())
        q.where(QStringLiteral("(Name ILIKE '%' || like_escape(:word) || '%' ESCAPE '\\' "
                               "OR Note ILIKE '%' || like_escape(:word) || '%' ESCAPE '\\')"),
                {{QStringLiteral(":word"), t}});
    return q.orderBy(QStringLiteral("SysID"));
}

void PrepareParameterList(DataSet& list)
{
    // each row is one value the administrator sets, written only when it was changed here; no
    // version is compared: a value set on two workstations is the one saved last, as a setting
    // is (nothing of another workstation's is built on it or lost beside it)
    list.setUpdateTable(QStringLiteral("Sysbase"), QStringLiteral("SysID"), false);
    list.setUpdateFields({QStringLiteral("ValueInt")});
    list.setCachedUpdates(true);
    for (int i = 0; i < list.fieldCount(); ++i)
        list.field(i).readOnly = list.field(i).name.compare(QLatin1String("ValueInt"), Qt::CaseInsensitive) != 0;
}

Result<bool> SaveParameters(const Workstation& ws, DataSet& list)
{
    if (!ws.right(Right::SystemParameters)) return Result<bool>::refuse(kNoRight);
    if (list.state() == DataSet::State::Edit) list.post();
    if (!list.hasPendingUpdates()) return false;
    list.applyUpdates();
    return true;
}

} // namespace sysparams
