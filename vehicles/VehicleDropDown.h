// The drop-down vehicle pickers beside the plate boxes: a borderless list of vehicles that
// opens right under the box, a filter box ("过滤") that narrows it as one types, and the
// count "合计：n条". Choosing a row (a click on it, or Enter) writes its plate into the box;
// Escape, or the focus going elsewhere, closes it without a choice. The drop-down does not
// block: it frees itself when it closes.
//
//   ShowVehicleDropDown(EditCarCPH, 395);          // all vehicles, disposed ones included
//   ShowActiveVehicleDropDown(EditCarCPH, 540);    // vehicles in service only
#pragma once

#include "VehiclePickQuery.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

class DataGrid;
class DataSet;
class QLabel;

class TVehicleDropDown : public QFrame {
    Q_OBJECT
public:
    ~TVehicleDropDown() override;

    QLineEdit* EditFilter;   // 过滤
    QLabel* LabelNote;       // 说明：支持车牌号、名称、颜色、排量过滤
    DataGrid* DBGrid1;
    DataSet* ADOQuery1;
    QLabel* LabelCount;      // 合计：n条

    // Places the drop-down under edit (width < 0: the edit's width), filtered by the edit's
    // text, and shows it with the focus in the filter box.
    void open(QLineEdit* edit, int width);
    // Lists the vehicles matching the filter box.
    void requery();
    // Writes the current row's plate into the box and closes; false on an empty list.
    bool choose();

    VehiclePick kind() const { return kind_; }
    QLineEdit* edit() const { return edit_; }

protected:
    TVehicleDropDown(VehiclePick kind, int designWidth, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    VehiclePick kind_;
    int designWidth_;
    int nameWidth_ = 0;
    QPointer<QLineEdit> edit_;
};

class TFixCarAddSelect;
class TFixPmxhSelect;

// All vehicles of the register ("where 1 = 1"), by plate.
TFixCarAddSelect* ShowVehicleDropDown(QLineEdit* ButtonEdit, int Width);
// Vehicles in service, by department and plate; its titles sort the list.
TFixPmxhSelect* ShowActiveVehicleDropDown(QLineEdit* ButtonEdit, int Width);
