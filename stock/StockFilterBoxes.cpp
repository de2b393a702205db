/*
 * Builds the warehouse and goods-state boxes of the stock queries into a caller's grid, and
 * bundles the stock parts of a document query. A warehouse box starts without rows:
 * addWarehouseBox only creates and wires it, and fillWarehouses loads it, so a form calls both in
 * that order.
 */
#include "StockFilterBoxes.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "MasterPickers.h"
#include "StockQueries.h"
#include "StockRules.h"
#include "StockTexts.h"
#include "db/Connection.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QGridLayout>
#include <QToolButton>

namespace stockui {

IdComboBox* addWarehouseBox(QGridLayout* grid, int row, int col, const QString& caption, QToolButton** picker)
{
    auto* combo = kit::named(new IdComboBox, QStringLiteral("CMBStore"));
    combo->setMinimumWidth(120);
    kit::addField(grid, row, col, caption, combo);
    auto* sp = kit::named(new QToolButton, QStringLiteral("SPStore"));
    sp->setText(QStringLiteral("..."));
    sp->setAccessibleName(QStringLiteral("选择库房"));
    grid->addWidget(sp, row, col + 2);
    // combo is also the connection's context object, so Qt drops the connection when the box is
    // destroyed and the captured pointer is not used afterwards.
    QObject::connect(sp, &QToolButton::clicked, combo, [combo] { SelectStore(combo, QStringLiteral(" and ZTFlags = 0")); });
    if (picker) *picker = sp;
    return combo;
}

void fillWarehouses(IdComboBox* combo, bool withinScope, const QString& formClass)
{
    combo->clear();
    // Added before the guarded read, so the blank choice is there and index 0 is valid even when
    // the read fails.
    combo->addItem(QString());
    guarded(formClass, QStringLiteral("fillWarehouses"), QStringLiteral("库房"), [&] {
        for (const stock::queries::Warehouse& w : stock::queries::enabledWarehouses(Connection::main(), withinScope ? std::optional<DataScopes>(OperatorScopes()) : std::nullopt))
            combo->addIdItem(w.TypeName, w.StoreID);
    });
    combo->setCurrentIndex(0);
}

QComboBox* addStateBox(QGridLayout* grid, int row, int col, const QString& caption)
{
    QComboBox* c = DocumentFilterPanel::stateBox(stock::goodsStates());
    kit::addField(grid, row, col, caption, c);
    return c;
}

TDocumentQueryForm::Parts documentQueryParts()
{
    return {stock::goodsStates(), stock::addMoney, stocktext::NoRightPrint, stocktext::PrintFailed};
}

} // namespace stockui
