// The shape every list form shares: a tool bar with the form's own commands followed by
// "搜索" (quick locate), "列设置" ("设置显示列", "恢复默认列"), "导出" and "退出"; a search
// panel for the form's filter boxes; the grid over the list's DataSet, its layout kept under
// the form's grid key; the status bar with "合计：" + count + "条".
//
// A list form names its grid key and export title, designs its grid columns, puts its filter
// boxes into searchLayout() and says in listQuery() which statement to run:
//
//   class TFrmWorkplanList : public TListFormBase {
//       ListQuery listQuery() override {
//           ListQuery q(QStringLiteral("select a.* from Workplan a where 1 = 1"));
//           q.contains(QStringLiteral("a.MailTile"), EditTitle->text()).departScope(QStringLiteral("a"));
//           return q.orderBy(QStringLiteral("a.PlanDate desc"));
//       }
//   };
//
// refresh() runs it (display formats with displayDecimals(), then the count).
//
// From the keyboard: 搜索 Ctrl+F, 导出 Ctrl+Shift+E, 退出 Ctrl+Q, and a form's own commands
// of the program's usual captions (新增, 修改, 删除, 打印, 查询, 刷新 …) the program's usual
// keys (ui/CommandKeys.h), each shown in its tool tip; Tab walks the search panel, then the
// grid; Enter on a row does what a double click does.
#pragma once

#include "docs/LifeCycle.h"
#include "lists/ListQuery.h"
#include "ui/BaseForm.h"

class DataGrid;
class DataSet;
class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;

class TListFormBase : public BaseForm {
    Q_OBJECT
public:
    explicit TListFormBase(QWidget* parent = nullptr);
    ~TListFormBase() override;

    QToolBar* ToolBar1;
    QFrame* RzPanelShow;        // search panel, shown once the form asks for searchLayout()
    DataGrid* DBGrid1;
    DataSet* ADOQuery1;         // the list
    QStatusBar* StatusBar1;
    QLabel* StatusCount;        // "合计：" + count + "条"

    QAction* BtnSearch;         // 搜索
    QAction* BtnColumnsMenu;    // 列设置
    QAction* BtnColumns;        // 设置显示列
    QAction* BtnResetColumns;   // 恢复默认列
    QAction* BtnExport;         // 导出
    QAction* BtnClose;          // 退出

    // The FieldData.ini key of the grid ("DBGrid1_WorkPlan"); the layout is loaded when the
    // form is first shown.
    void setGridKey(const QString& key);
    QString gridKey() const;
    void setExportTitle(const QString& title) { exportTitle_ = title; }
    const QString& exportTitle() const { return exportTitle_; }
    // "条" by default; the staff list, phone book and birthday list show the bare count.
    void setCountSuffix(const QString& suffix);
    // "合计：" by default; the connection list and the birthday list write "合计:".
    void setCountPrefix(const QString& prefix);
    // The decimals handed to SetFieldDisplayFormats after each refresh (most lists: 0).
    void setDisplayDecimals(int decimals) { decimals_ = decimals; }
    // "导出" follows the export right (104020) unless told otherwise.
    void setExportNeedsRight(bool on);

    // A command of the form, placed before the shared ones.
    QAction* addCommand(const QString& objectName, const QString& caption);
    // A drop-down command ("更多"), placed like addCommand, whose menu holds the actions
    // (commands made with addCommand move off the tool bar into it); it opens on a press.
    QAction* addMenuCommand(const QString& objectName, const QString& caption, const QList<QAction*>& actions);
    // "全屏" (before "导出"): collapses the search panel, and then reads "查询"; pressed
    // again it brings the panel back and reads "全屏" again. It runs no query.
    QAction* addPanelToggle();
    void setPanelCollapsed(bool collapsed);
    bool panelCollapsed() const { return panelCollapsed_; }
    QAction* BtnFull = nullptr;   // 全屏 / 查询, once added
    // The search panel's grid (shows the panel).
    QGridLayout* searchLayout();
    // A picker button "…" for a box of the search panel (it takes no focus; caption names it
    // for screen readers).
    static QToolButton* searchPickerButton(const QString& objectName, const QString& caption);
    // A box of the search panel with its picker button in one cell, labelled by caption.
    void addSearchPickField(int row, int col, const QString& caption, QWidget* box, QToolButton* button);
    // A further status pane after the count ("数量：", "金额：").
    QLabel* addStatusPane(const QString& objectName);
    // A widget left of the grid (a department, folder or category tree), with a movable bar between
    // them; share is its part of the width in percent.
    void setLeftPanel(QWidget* panel, int share = 20);
    // Puts a container (pages of several grids) in the grid's place; the form then places
    // DBGrid1 inside it.
    void setGridContainer(QWidget* container);

    // Runs listQuery(); false (after the error box) when the statement failed, and false
    // without running it while a filter box holds what it cannot take (BaseForm::figuresTaken,
    // picksTaken: that box named and focused).
    bool refresh();
    // The fields of the grid's shown columns: what a list over ListColumns reads. A column
    // shown later through "设置显示列" that the list has not read makes it read its last
    // statement again with the fields shown then.
    QStringList shownFields() const;
    void updateCount();

    void SearchClick();
    void ColumnsClick();
    void ResetColumnsClick();
    void ExportClick();

    // ---- the tick column
    // A column "选择" over the list's own field (msgflag: 1 ticked, 0 not), added at this
    // place of the designed columns. Ticks live only in the list's rows and never reach the
    // database; a new query loses them. A click into the column, or Space on a row, flips the
    // row's tick; the cell is pale yellow with a tick mark 8 pixels from its left edge when
    // ticked. The tool button "选择" (before the shared ones) offers "全选 " and "全反选".
    void addTickColumn(const QString& field = QStringLiteral("msgflag"), const QString& title = QStringLiteral("选择"),
                       int width = 40);
    QAction* BtnTick = nullptr;       // 选择
    QAction* BtnTickAll = nullptr;    // 全选
    QAction* BtnTickNone = nullptr;   // 全反选
    bool isTicked(int row) const;
    void setTicked(int row, bool on);
    void tickAll(bool on);
    // The ticked rows as shown, in list order.
    QList<int> tickedRows() const;
    // The ticked rows; with none, "请选择单据后操作！" (caption "系统提示") and an empty list.
    QList<int> requireTicks();

    // The current row's state as the kind tells it from its state column (and its print
    // date and completion column, where the list reads them); exists is false when no row
    // is current.
    lifecycle::RowState currentRowState(const lifecycle::DocKind& kind) const;

protected:
    virtual ListQuery listQuery() = 0;
    // After a successful refresh (totals, button states).
    virtual void afterRefresh() {}
    // After the column chooser, before the layout is saved (columns that must stay hidden).
    virtual void columnsChosen() {}
    virtual void rowDoubleClicked(int row) { Q_UNUSED(row); }

    void arrangeFocus() override;

private:
    bool openList(const ListQuery& q);
    void readShownColumns();
    void applyTickDelegate();
    ListQuery lastQuery_;
    QString tickField_;
    QObject* tickDelegate_ = nullptr;
    int tickSection_ = -1;
    QAction* firstShared_ = nullptr;
    QGridLayout* search_ = nullptr;
    QSplitter* split_ = nullptr;
    QString exportTitle_;
    QString countSuffix_ = QStringLiteral("条");
    QString countPrefix_ = QStringLiteral("合计：");
    int decimals_ = 0;
    bool exportNeedsRight_ = true;
    bool panelCollapsed_ = false;
};
