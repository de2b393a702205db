// What the stock balance queries and the goods summary share: the goods filter boxes, the
// 查询 and 关闭 buttons, a check box that hides rows without stock again without reading,
// status panes with sums over the rows read, and the cost columns that an operator without
// right 104030 does not see (hidden after the layout is loaded and after the column
// chooser; the statements give them empty anyway).
//
// 查询 reads the list (listQuery) with every row, shows the sums (showSums) and then applies
// the stock filter (stockFilter).
#pragma once

#include "StockQueries.h"
#include "lists/ListFormBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TreeComboBox;

class TStockQueryList : public TListFormBase {
    Q_OBJECT
public:
    explicit TStockQueryList(QWidget* parent = nullptr);

    QLineEdit* SelfCode = nullptr;        // 商品编号
    QLineEdit* GoodsName = nullptr;       // 商品名称
    QLineEdit* Model = nullptr;           // 商品型号
    TreeComboBox* CBMGoodsType = nullptr; // 商品类别
    QCheckBox* CBStock = nullptr;         // 只显示有库存商品 / 只查有库存 (none on the summary)
    QPushButton* BtnQuery;                // 查询
    QPushButton* BtnExit;                 // 关闭

    void QueryClick();
    // The operator sees cost figures (right 104030).
    static bool canViewCost();

protected:
    // The goods boxes at (row, col) of the search panel: number, name, model, folder, two
    // cells each, in a line.
    void addGoodsBoxes(int row, int col);
    stock::queries::GoodsFilter goodsFilter() const;
    // The stock check box (ticked) at (row, col).
    void addStockBox(QGridLayout* grid, int row, int col, const QString& caption);
    // The fields of the cost figures.
    void setCostFields(const QStringList& fields) { costFields_ = fields; }
    // A status pane for a sum; its text is caption + the sum with two decimals.
    QLabel* addSumPane(const QString& objectName, const QString& caption, bool cost = false);
    void setSum(QLabel* pane, Currency sum);
    void setSumText(QLabel* pane, const QString& text);

    // After a read, over every row read.
    virtual void showSums() {}
    // The rows the stock box keeps (on), or every row read.
    virtual void stockFilter(bool on) { Q_UNUSED(on); }

    void formShow() override;
    void afterRefresh() override;
    void columnsChosen() override;

private:
    QStringList costFields_;
};
