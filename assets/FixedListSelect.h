// The asset drop-down beside an asset code box: a borderless list of the assets in service
// (within the operator's departments; one without a department for everyone) that opens
// right under the box, a filter box ("过滤") over code, name and model written one after
// the other, and the count "合计：n条". Choosing a row (a click on it, or Enter) writes its
// code into the box; Escape, or the focus going elsewhere, closes it without a choice. It
// does not block and frees itself when it closes.
//
//   ShowAssetDropDown(CarCPH, 450);
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

class DataGrid;
class DataSet;
class QLabel;

class TFixedListSelect : public QFrame {
    Q_OBJECT
public:
    explicit TFixedListSelect(QWidget* parent = nullptr);
    ~TFixedListSelect() override;

    QLineEdit* EditFilter;   // 过滤
    QLabel* LabelNote;       // 说明：支持资产编号、名称、型号过滤
    DataGrid* DBGrid1;
    DataSet* ADOQuery1;
    QLabel* LabelCount;      // 合计：n条

    // Places the drop-down under edit (width < 0: the edit's width), filtered by the edit's
    // text, and shows it with the focus in the filter box.
    void open(QLineEdit* edit, int width);
    void requery();
    // Writes the current row's code into the box and closes; false on an empty list.
    bool choose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QPointer<QLineEdit> edit_;
};

TFixedListSelect* ShowAssetDropDown(QLineEdit* ButtonEdit, int Width);
