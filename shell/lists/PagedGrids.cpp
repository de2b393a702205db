/*
 * Builds a second tab with its own grid and data set beside a list form's grid, then redirects
 * four of the form's commands to whichever grid is in front. AddSecondGridPage creates the
 * widgets, and ActOnShownPage rewires the actions through ShownPageGrid, which reads the tab
 * index.
 */
#include "PagedGrids.h"

#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "lists/ListFormBase.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QTabWidget>

SecondPage AddSecondGridPage(TListFormBase* form, const QString& caption1, const QString& caption2, const QString& layoutKey2)
{
    SecondPage p;
    p.pages = kit::named(new QTabWidget(form), QStringLiteral("PageControl1"));
    form->setGridContainer(p.pages);
    p.pages->addTab(form->DBGrid1, caption1);
    p.data = new DataSet(form);
    p.data->setObjectName(QStringLiteral("ADOQuery2"));
    p.grid = kit::named(new DataGrid(form), QStringLiteral("DBGrid2"));
    p.grid->setDataSet(p.data);
    p.grid->setLayoutKey(layoutKey2);
    p.pages->addTab(p.grid, caption2);
    p.pages->setCurrentIndex(0);
    return p;
}

DataGrid* ShownPageGrid(const QTabWidget* pages, DataGrid* grid1, DataGrid* grid2)
{
    // Index 1 is the second page; other values, including -1 for no tab, fall back to the first
    // grid.
    return pages->currentIndex() == 1 ? grid2 : grid1;
}

void ActOnShownPage(TListFormBase* form, QTabWidget* pages, DataGrid* grid2, const QString& exportTitle1, const QString& exportTitle2)
{
    DataGrid* grid1 = form->DBGrid1;
    // Evaluated when a command runs, so a later page change needs no new connections.
    const auto shown = [pages, grid1, grid2] { return ShownPageGrid(pages, grid1, grid2); };
    // The form's earlier handlers must go first, or one click would run both the old and the new
    // one.
    for (QAction* a : {form->BtnSearch, form->BtnColumns, form->BtnResetColumns, form->BtnExport})
        QObject::disconnect(a, &QAction::triggered, form, nullptr);
    QObject::connect(form->BtnSearch, &QAction::triggered, form, [shown] { ShowQuickLocate(shown(), shown()->currentPosition()); });
    QObject::connect(form->BtnColumns, &QAction::triggered, form, [shown] {
        DataGrid* g = shown();
        ShowColumnChooser(g, g->layoutKey());
        SaveGridColumns(g, g->layoutKey());
        SaveGridCaptions(g, g->layoutKey() + QStringLiteral("_sx"));
    });
    QObject::connect(form->BtnResetColumns, &QAction::triggered, form, [shown] { ResetGridColumns(shown()->layoutKey()); });
    QObject::connect(form->BtnExport, &QAction::triggered, form, [form, shown, grid1, exportTitle1, exportTitle2] {
        DataGrid* g = shown();
        if (!g->dataSet()->isActive() || g->dataSet()->isEmpty()) return;
        // The title follows the grid that was picked, compared by pointer.
        ExportGrid(g, g == grid1 ? exportTitle1 : exportTitle2, true, form);
    });
}
