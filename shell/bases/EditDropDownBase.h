// The shape of the drop-down lists beside a code box (vehicle plates, asset codes): a
// borderless list that opens right under the box, a filter box ("过滤") that narrows it as one
// types, a note on what the filter covers, and the count "合计：n条". Choosing a row (a click on
// it, or Enter) writes its value into the box; Down in the filter box moves into the list;
// Escape, or the focus going elsewhere, closes it without a choice. The drop-down does not
// block: it frees itself when it closes.
//
// A drop-down names its statement (listQuery()) and adds its grid columns; the column given
// to setStretchColumn takes up what the width adds to the design width.
//
//   class TFixedListSelect : public TEditDropDownBase {
//   public:
//       TFixedListSelect(QWidget* parent)
//           : TEditDropDownBase("说明：支持资产编号、名称、型号过滤", "FixCode", "资产选择", parent) {
//           DBGrid1->addColumn("FixCode", "资产编号", 70); ...
//           setStretchColumn(3, 110, 450);
//       }
//       ListQuery listQuery() override { return AssetQueries::assetPick(OperatorScopes(), EditFilter->text()); }
//   };
#pragma once

#include "lists/ListQuery.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

class DataGrid;
class DataSet;
class QLabel;

class TEditDropDownBase : public QFrame {
    Q_OBJECT
public:
    ~TEditDropDownBase() override;

    QLineEdit* EditFilter;   // 过滤
    QLabel* LabelNote;       // 说明：…
    DataGrid* DBGrid1;
    DataSet* ADOQuery1;
    QLabel* LabelCount;      // 合计：n条

    // Places the drop-down under edit (width < 0: the edit's width), filtered by the edit's
    // text, and shows it with the focus in the filter box.
    void open(QLineEdit* edit, int width);
    // Lists the rows matching the filter box.
    void requery();
    // Writes the current row's value into the box and closes; false on an empty list.
    bool choose();

    QLineEdit* edit() const { return edit_; }

protected:
    // note: the text under the filter box; valueField: the column written into the box;
    // what: the name of the list in an error report ("车辆选择").
    TEditDropDownBase(const QString& note, const QString& valueField, const QString& what, QWidget* parent);

    virtual ListQuery listQuery() = 0;
    // The grid column that takes up what the width adds to designWidth (its width there).
    void setStretchColumn(int column, int columnWidth, int designWidth);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QString valueField_;
    QString what_;
    int stretchColumn_ = -1;
    int stretchWidth_ = 0;
    int designWidth_ = 0;
    QPointer<QLineEdit> edit_;
};
