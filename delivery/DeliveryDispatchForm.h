// Dispatch (派工) of delivery documents (送货派工) and pick-up documents (拉货派工): the
// documents waiting for dispatch with a tick column, the vehicles in service and the active
// porters, each with the list of those chosen. A double click on a row, or Enter (keypad Enter
// too) with the row current, moves it between the two; each list is the program's grid, so Tab
// leaves it for the next control and a dispatch is made without the mouse. "保存派工" writes
// one trip per chosen vehicle and ticked document with the chosen porters, then prints the
// delivery notes as parameters 38 and 39 ask.
#pragma once

#include "DeliveryFlowList.h"
#include "DeliveryModel.h"

class DataGrid;
class DataSet;
class QToolButton;

class TDeliveryDispatchForm : public delivery::TDeliveryFlowList {
    Q_OBJECT
public:
    explicit TDeliveryDispatchForm(delivery::TripClass c, QWidget* parent = nullptr);

    QAction* BtnSave;              // 保存派工
    DataGrid* CarList;             // 车辆列表（双击列表车辆派工）: plate, name (the vehicle's Recnum kept)
    DataGrid* CarChosen;           // 已派车辆(双击列表撤销选择)
    DataGrid* PorterList;          // 搬运员列表: code, name
    DataGrid* PorterChosen;        // 已派搬运员
    DataSet* ADOCarList;           // the rows of each list, local: moving a row writes nothing
    DataSet* ADOCarChosen;
    DataSet* ADOPorterList;
    DataSet* ADOPorterChosen;

    QToolButton* BtnCarLocate;     // 快速定位 above the vehicles
    QToolButton* BtnPorterLocate;  // 快速定位 above the porters

    void SaveClick();
    // Moves the current row of list to the next row (after the current one, wrapping) that
    // holds text in any shown column, letter case aside. False when no row holds it.
    static bool locateRow(DataGrid* list, const QString& text);
    // Moves row of from to the end of to (a double click, or Enter); the row after it becomes
    // from's current row, so that Enter pressed again moves the next one.
    static void moveRow(DataGrid* from, int row, DataGrid* to);
    // The vehicles and porters lists as the database has them; the chosen lists emptied.
    void loadVehiclesAndPorters();

protected:
    ListQuery baseQuery() override;
    void baseConditions(ListQuery& q) override;
    void formShow() override;

private:
    delivery::TripClass class_;
};

class TFrmDeliverySong : public TDeliveryDispatchForm {
    Q_OBJECT
public:
    explicit TFrmDeliverySong(QWidget* parent = nullptr) : TDeliveryDispatchForm(delivery::TripClass::Delivery, parent) {}
};

class TFrmDeliveryLahuo : public TDeliveryDispatchForm {
    Q_OBJECT
public:
    explicit TFrmDeliveryLahuo(QWidget* parent = nullptr) : TDeliveryDispatchForm(delivery::TripClass::Pickup, parent) {}
};
