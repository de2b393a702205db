// The frame of the grouped reports (the period pivots by day, week and month, the rankings):
// a filter panel over a read-only grid, a status bar below. The tool bar carries "搜索", the
// dimension box CBBoxType and the measure box RzCBPX (each with its label when the report
// gives one), "打印" (the rows as the grid shows them, under the export title, on the printer
// chosen), "全屏", "导出" (only with a result that holds rows; title: prefix + dimension +
// "(" + measure + ")表") and "退出"; the panel ends with "查询" (BtnChaxun) and "关闭".
//
// A report states its boxes (through panel() and the shared DocumentFilterBoxes), its
// dimensions and measures, and load(), which runs its one statement into the result:
//
//   class TFrmSellWeeks : public TGroupedReportForm {
//       void load(DataSet& out) override { reports::loadPivot(db, shape(), condition(), out); }
//   };
//
// What the frame does for every report:
// - nothing is queried before "查询"; changing the dimension or the measure closes the result
//   (the grid empties until the next "查询");
// - a measure of cost, profit or margin needs right 104030: without it choosing the measure
//   shows the report's refusal and goes back to the report's fallback measure, and "查询"
//   checks again;
// - the four date boxes start at the server's date; the person typed must be a known one;
// - zeros and empty numbers can be painted invisible (the pivots);
// - a failed statement shows the error, the grid stays closed and the form stays usable.
#pragma once

#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;

class TGroupedReportForm : public TListFormBase, public DocumentFilterBoxes {
    Q_OBJECT
public:
    explicit TGroupedReportForm(QWidget* parent = nullptr);

    QComboBox* CBBoxType = nullptr;   // the dimension (ranking: what is ranked)
    QComboBox* RzCBPX = nullptr;      // the measure
    QAction* RzToolButton5 = nullptr; // 全屏 / 查询
    QAction* BtnPrint = nullptr;      // 打印

    // 查询: the result replaced by the report's statement; false when refused or failed.
    bool query();
    int dimension() const;
    int measure() const;
    // The export title of the result now shown (a report may word its own).
    virtual QString resultTitle() const;
    // 打印: the result's rows as the grid shows them (visible columns, hidden zeros left
    // blank) under the title, after the print dialog; nothing without rows. True when printed.
    bool printResult();

protected:
    DocumentFilterPanel& panel() { return panel_; }

    // The choices: captions of the dimensions and measures, which measures need the cost
    // right, the measure taken back to when it is refused, and the labels on the tool bar.
    struct Choices {
        QStringList dimensions;
        QStringList measures;
        QList<int> costMeasures;
        int fallbackMeasure = 0;
        QString costRefusal;            // "没有成本查看权限，不能看毛利排名！"
        QString dimensionLabel;         // "排名内容 → " (none: no label)
        QString measureLabel;
        int dimension = 0, measure = 0; // at start
    };
    void setChoices(const Choices& c);
    // "销售日报按": the export title's start.
    void setExportPrefix(const QString& prefix) { exportPrefix_ = prefix; }
    // Zeros and empty numbers painted in the cell's background colour.
    void setBlankZeros(bool on) { blankZeros_ = on; }
    // 查询 and 关闭 made and connected; the form places them.
    QPushButton* addQueryButton();
    QPushButton* addCloseButton();
    // Whether the operator may see costs (right 104030).
    bool canViewCost() const;

    // Runs the report's statement into out (made anew). Throws DbError.
    virtual void load(DataSet& out) = 0;
    // After a result opened: formats, ranks, status panes.
    virtual void afterLoad() {}
    // After the dimension or the measure changed (captions, column visibility), and once
    // when the form shows.
    virtual void choiceChanged() {}

    ListQuery listQuery() override { return ListQuery(); }   // the reports load themselves
    void formShow() override;

private:
    void dimensionChosen();
    void measureChosen();
    void closeResult();

    DocumentFilterPanel panel_;
    Choices choices_;
    QString exportPrefix_;
    bool blankZeros_ = false;
    int lastMeasure_ = 0;
};
