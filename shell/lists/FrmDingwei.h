// Quick locate "快速定位查询": the operator picks one of a grid's visible columns, types a
// text, and the list's current row moves to the first matching record. It never filters.
#pragma once

#include <QDialog>
#include <QVector>

class DataGrid;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrmDingwei : public QDialog {
    Q_OBJECT
public:
    // position: the grid column offered first (preselected when it is shown).
    TFrmDingwei(DataGrid* grid, int position, QWidget* parent = nullptr);

    QGroupBox* RadioGroup1;            // "请选择一个列进行快速查询"
    QVector<QRadioButton*> ColumnItems;
    QRadioButton* RBExact;             // 精确定位
    QRadioButton* RBFuzzy;             // 模糊定位
    QLineEdit* Edit1;                  // 输入查询条件：
    QPushButton* BtnQuery;             // 查询
    QPushButton* BtnClose;             // 关闭

    // Chooses the column item (index among the offered columns) and its match mode.
    void ChooseColumn(int item);
    void QueryClick();
    bool located() const { return located_; }
    // ceil(n / 10) columns of items
    int itemColumns() const { return itemColumns_; }

private:
    DataGrid* grid_;
    QVector<int> positions_;   // grid position of each item
    int itemColumns_ = 1;
    bool located_ = false;
};

// Opens the dialog over the grid with the column at position offered first; nothing when
// the grid's DataSet is not open. True when the current row moved to a match.
bool ShowQuickLocate(DataGrid* grid, int position);
