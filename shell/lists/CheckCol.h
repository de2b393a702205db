// The column chooser "自定义列设置": one line per grid column in display order, ticked when
// the column is shown. The operator ticks the columns to show, may move lines up and down
// and rename a title (F2 or a double click on the line); "保存" applies all of it to the
// grid. Widths are changed by dragging in the grid itself.
#pragma once

#include <QDialog>

class DataGrid;
class QLabel;
class QListWidget;
class QPushButton;

class TCheckCol : public QDialog {
    Q_OBJECT
public:
    TCheckCol(DataGrid* grid, const QString& key, QWidget* parent = nullptr);

    QListWidget* CheckListBox1;
    QPushButton* BtnAll;       // 全选
    QPushButton* BtnNone;      // 全清
    QPushButton* BtnUp;        // 上移
    QPushButton* BtnDown;      // 下移
    QPushButton* BtnSave;      // 保存
    QPushButton* BtnClose;     // 关闭
    QPushButton* BtnDefault;   // 默认 (hidden)
    QLabel* Label1;

    void AllClick();
    void NoneClick();
    void MoveClick(int step);
    void SaveClick();
    void DefaultClick();

private:
    DataGrid* grid_;
    QString key_;
};
