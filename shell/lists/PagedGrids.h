// A list with a second page: the list's own grid on the first page of a tab widget and a
// second grid over its own data set on the next (the sums per person beside the entries,
// the visits beside the members). The list's 搜索, 设置显示列, 恢复默认列 and 导出 then act on
// the grid of the page in front, each grid with its own column layout and export title.
//
//   const SecondPage p = AddSecondGridPage(this, "明细表", "汇总表", "DBGrid2_WorkKaohe");
//   PageControl1 = p.pages; DBGrid2 = p.grid; ADOQuery2 = p.data;
//   … DBGrid2->addColumn(…) …
//   ActOnShownPage(this, PageControl1, DBGrid2, "加班请假表", "加班请假汇总表");
#pragma once

#include <QString>

class DataGrid;
class DataSet;
class QTabWidget;
class TListFormBase;

struct SecondPage {
    QTabWidget* pages;   // PageControl1
    DataGrid* grid;      // DBGrid2
    DataSet* data;       // ADOQuery2
};

// Puts the form's grid on page caption1 and a new grid (layout key layoutKey2) on page caption2;
// the first page is in front.
SecondPage AddSecondGridPage(TListFormBase* form, const QString& caption1, const QString& caption2, const QString& layoutKey2);

// The grid of the page in front.
DataGrid* ShownPageGrid(const QTabWidget* pages, DataGrid* grid1, DataGrid* grid2);

// Turns the form's 搜索, 设置显示列, 恢复默认列 and 导出 to the grid of the page in front; an
// empty grid exports nothing, the export asks for the export right.
void ActOnShownPage(TListFormBase* form, QTabWidget* pages, DataGrid* grid2, const QString& exportTitle1, const QString& exportTitle2);
