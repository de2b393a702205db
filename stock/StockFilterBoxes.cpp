#include "StockFilterBoxes.h"
#include "DataModule.h"

#include "Common.h"
#include "GoodsTypeFM.h"
#include "MasterPickers.h"
#include "StockQueries.h"
#include "StockRules.h"
#include "bases/TreeDropDown.h"
#include "db/Connection.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QGridLayout>
#include <QLineEdit>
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
    QObject::connect(sp, &QToolButton::clicked, combo, [combo] { SelectStore(combo, QStringLiteral(" and ZTFlags = 0")); });
    if (picker) *picker = sp;
    return combo;
}

void fillWarehouses(IdComboBox* combo, bool withinScope, const QString& formClass)
{
    combo->clear();
    combo->addItem(QString());
    try {
        for (const stock::queries::Warehouse& w : stock::queries::enabledWarehouses(Connection::main(), withinScope ? std::optional<DataScopes>(OperatorScopes()) : std::nullopt))
            combo->addIdItem(w.TypeName, w.StoreID);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClass, QStringLiteral("fillWarehouses"), QStringLiteral("库房"));
    }
    combo->setCurrentIndex(0);
}

QLineEdit* addTextBox(QGridLayout* grid, int row, int col, const QString& caption, const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    kit::addField(grid, row, col, caption, e);
    return e;
}

QComboBox* addStateBox(QGridLayout* grid, int row, int col, const QString& caption)
{
    auto* c = kit::named(new QComboBox, QStringLiteral("CBGoodsState"));
    c->addItem(QString());
    c->addItems(stock::goodsStates());
    kit::addField(grid, row, col, caption, c);
    return c;
}

TreeComboBox* addFolderBox(QGridLayout* grid, int row, int col, const QString& caption)
{
    auto* c = kit::named(new TreeComboBox, QStringLiteral("CBMGoodsType"));
    c->setMinimumWidth(200);
    c->setDropDown([](QComboBox* combo) { ShowGoodsFolderDropDown(combo, 200); });
    kit::addField(grid, row, col, caption, c);
    return c;
}

void hideColumns(DataGrid* grid, const QStringList& fields)
{
    for (const QString& f : fields) {
        const int pos = grid->positionOfField(f);
        if (pos >= 0) grid->setColumnVisibleAt(pos, false);
    }
}

} // namespace stockui
