/*
 * Lists past stocktakes, optionally of a single warehouse. formShow fills the warehouse box, and
 * the query button calls refresh, for which listQuery turns the current choice into a query
 * limited to the operator's warehouses.
 */
#include "FrmPandianlist.h"

#include "CountTexts.h"
#include "DataModule.h"
#include "StockFilterBoxes.h"
#include "Stocktake.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QGridLayout>
#include <QPushButton>

TFrmPandianlist::TFrmPandianlist(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmPandianlist"));
    setCaption(counttext::HistoryCaption);
    setExportTitle(counttext::StocktakeExportTitle);
    BtnColumnsMenu->setVisible(false);

    QGridLayout* s = searchLayout();
    CMBStore = stockui::addWarehouseBox(s, 0, 0, QStringLiteral("库房名称"), &SPStore);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"), this);
    s->addWidget(BtnQuery, 0, 3);
    s->setColumnStretch(4, 1);

    DBGrid1->setObjectName(QStringLiteral("RzDBGrid1"));
    DBGrid1->addColumn(QStringLiteral("TypeName"), QStringLiteral("库房"), 120);
    DBGrid1->addColumn(QStringLiteral("PDDate"), QStringLiteral("盘点日期"), 100);
    DBGrid1->addColumn(QStringLiteral("CZYName"), QStringLiteral("盘点人员"), 90);
    DBGrid1->addColumn(QStringLiteral("PDState"), QStringLiteral("状态"), 90);
    connect(BtnQuery, &QPushButton::clicked, this, [this] { refresh(); });
    resize(560, 420);
}

void TFrmPandianlist::formShow() { stockui::fillWarehouses(CMBStore, true, formClassName()); }

ListQuery TFrmPandianlist::listQuery()
{
    // A box without a choice may report a negative id; qMax turns it into 0, which stands for
    // every warehouse. For example -1 gives 0, while 7 stays 7.
    ListQuery q = stock::stocktake::historyQuery(qMax(CMBStore->currentId(), 0));
    // The scope is applied whatever was chosen, so a blank box still yields only warehouses open
    // to this operator. "p" has to match the table alias used inside historyQuery.
    return q.storeScope(OperatorScopes(), QStringLiteral("p"));
}
