/*
 * Lists departments for picking, with the query rebuilt from three narrowing parts: the operator's
 * department scope, the caller's extra SQL condition and the typed search text.
 */
#include "FrmDepartIDListSearch.h"

#include "DataModule.h"
#include "OrgQueries.h"
#include "ui/DataGrid.h"

#include <QLineEdit>

TFrmDepartIDListSearch::TFrmDepartIDListSearch(QWidget* parent) : TPickerBase(parent)
{
    setObjectName(QStringLiteral("FrmDepartIDListSearch"));
    setCaption(QStringLiteral("部门选择"));
    NoteValue = addSearchBox(QStringLiteral("搜索条件"), QStringLiteral("NoteValue"));
    requeryOn(NoteValue);
    Grid->addColumn(QStringLiteral("DepartCode"), QStringLiteral("编码"), 80);
    Grid->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 140);
    Grid->addColumn(QStringLiteral("PersonFZR"), QStringLiteral("负责人"), 80);
    Grid->addColumn(QStringLiteral("Telephone"), QStringLiteral("电话"), 110);
    resize(480, 420);
}

ListQuery TFrmDepartIDListSearch::listQuery()
{
    // The condition that always holds gives the added ones a where clause to join, so the
    // statement is complete even if none is added.
    ListQuery q(QStringLiteral("select DepartID, DepartCode, DepartName, PersonFZR, Telephone from Department where 1 = 1"));
    q.departScope(OperatorScopes());
    q.where(orgsql::extraCondition(extra_));
    const QString t = NoteValue->text().trimmed();
    // A box holding just spaces adds no condition. One bound :t serves the four columns, so "12"
    // finds a department whose code or telephone contains 12; ILIKE ignores case.
    if (!t.isEmpty())
        q.where(QStringLiteral("(DepartCode ILIKE '%' || like_escape(:t) || '%' ESCAPE '\\' or DepartName ILIKE '%' || like_escape(:t) "
                               "|| '%' ESCAPE '\\' or PersonFZR ILIKE '%' || like_escape(:t) || '%' ESCAPE '\\' "
                               "or Telephone ILIKE '%' || like_escape(:t) || '%' ESCAPE '\\')"),
                {{QStringLiteral(":t"), t}});
    return q.orderBy(QStringLiteral("DepartCode, DepartName"));
}
