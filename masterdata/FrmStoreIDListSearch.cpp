/*
 * Lists warehouses for picking, with the SQL left to StorePickerQuery, which gets the program's
 * scopes, the caller's extra condition and the search text.
 */
#include "FrmStoreIDListSearch.h"

#include "PartnerStoreQueries.h"
#include "ui/DataGrid.h"

#include <QLineEdit>

TFrmStoreIDListSearch::TFrmStoreIDListSearch(const QString& ExtraCondition, QWidget* parent)
    : TPickerBase(parent), extra_(ExtraCondition)
{
    setObjectName(QStringLiteral("FrmStoreIDListSearch"));
    setCaption(QStringLiteral("库房选择"));
    NoteValue = addSearchBox(QStringLiteral("搜索条件"), QStringLiteral("NoteValue"));
    requeryOn(NoteValue);
    Grid->addColumn(QStringLiteral("TypeCode"), QStringLiteral("库房编码"), 120);
    Grid->addColumn(QStringLiteral("TypeName"), QStringLiteral("库房名称"), 220);
    resize(440, 400);
}

// NoteValue is read at the time of the call, so a requery uses the text as it then stands.
ListQuery TFrmStoreIDListSearch::listQuery() { return StorePickerQuery(Workstation::program().scopes, extra_, NoteValue->text()); }
