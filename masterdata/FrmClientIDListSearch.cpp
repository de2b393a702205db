/*
 * Fills a picker with business partners: the kind and extra condition given at construction stay
 * fixed, while the search box text is read afresh each time the query is built.
 */
#include "FrmClientIDListSearch.h"

#include "PartnerStoreQueries.h"
#include "ui/DataGrid.h"

#include <QLineEdit>

TFrmClientIDListSearch::TFrmClientIDListSearch(int Kind, const QString& ExtraCondition, QWidget* parent)
    : TPickerBase(parent), kind_(Kind), extra_(ExtraCondition)
{
    setObjectName(QStringLiteral("FrmClientIDListSearch"));
    setCaption(QStringLiteral("往来单位选择"));
    NoteValue = addSearchBox(QStringLiteral("搜索条件"), QStringLiteral("NoteValue"));
    requeryOn(NoteValue);
    Grid->addColumn(QStringLiteral("ClientCode"), QStringLiteral("单位编码"), 100);
    Grid->addColumn(QStringLiteral("ClientName"), QStringLiteral("单位名称"), 200);
    Grid->addColumn(QStringLiteral("Connector"), QStringLiteral("联系人"), 90);
    Grid->addColumn(QStringLiteral("TelePhone"), QStringLiteral("联系电话"), 120);
    resize(620, 420);
}

// The box is read untrimmed at this moment, and the scopes come from the running program rather
// than from the caller.
ListQuery TFrmClientIDListSearch::listQuery() { return ClientPickerQuery(Workstation::program().scopes, kind_, extra_, NoteValue->text()); }
