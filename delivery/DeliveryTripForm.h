// The trip forms with an editor under the list: settlement of open trips (送达核算 for
// deliveries, 拉回核算 for pick-ups) and correction of settled trips (配送修改). Moving to a
// trip loads its vehicle, person and porters (a correction also its result, dates, figures
// and remark); the save writes the trip, its porters and the document's state in one step.
// The porters are the program's grid (Tab leaves it, the fee cell is typed as every amount);
// 搬 运 费 follows their fees as they are typed, and while porters are listed it is theirs
// alone, so what the box shows is what the save stores, wherever the focus is.
#pragma once

#include "DeliveryFlowList.h"
#include "DeliveryModel.h"
#include "docs/KindState.h"

class DataGrid;
class DataSet;
class DateTimeEdit;
class MoneyEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TDeliveryTripForm : public delivery::TDeliveryFlowList {
    Q_OBJECT
public:
    enum class Mode { SettleDelivery, SettlePickup, Correct };
    explicit TDeliveryTripForm(Mode mode, QWidget* parent = nullptr);
    ~TDeliveryTripForm() override;

    QAction* BtnSave;            // 保存核算 / 保存修改 (BtnUpdate)
    QRadioButton* RBSuccess;     // 已送到 / 已拉回 / 已拉/送回
    QRadioButton* RBNo;          // 未送到 / 未拉回 / 未拉/送回
    DateTimeEdit* ResultDate;
    DateTimeEdit* NextDate;
    QLineEdit* NoSuceeNote;
    IdComboBox* CarCPH;          // the vehicles in service, each with its Recnum
    IdComboBox* SongLaMan;
    MoneyEdit* GoodsNumber;
    MoneyEdit* TangNum;
    MoneyEdit* AreFee;
    MoneyEdit* TruckageFee;
    MoneyEdit* GongliNum;
    MoneyEdit* GuolvFee;
    MoneyEdit* OntherFee;
    QPlainTextEdit* Notes;
    DataGrid* PorterGrid;        // 人员编号, 人员姓名, 搬运费 (editable)
    DataSet* ADOPensonList;      // its rows: TruckMan, C_name, TruckFee
    IdComboBox* TruckMan;        // the porter to add
    QPushButton* BtnAddPorter;   // 新增
    QPushButton* BtnDelPorter;   // 删除

    void SaveClick();
    void AddPorterClick();
    void DelPorterClick();
    // Loads the current row's trip into the editor.
    void loadTrip();
    // Empties the editor (after a save).
    void clearEditor();
    // The porters as the grid holds them.
    QVector<delivery::Porter> porters() const;
    // With porters listed, 搬 运 费 := the sum of their fees, and the box is theirs (read-only);
    // without, the box is the operator's.
    void proposePorterage();

protected:
    ListQuery baseQuery() override;
    void formShow() override;
    void afterRefresh() override;

private:
    void chooseResult(bool success);
    void showPorters(const QVector<delivery::Porter>& list);
    void fillVehicles();

    Mode mode_;
    int loadedTrip_ = 0;
    lifecycle::SeenState seen_;   // the trip as loaded
};

class TFrmSongHesuan : public TDeliveryTripForm {
    Q_OBJECT
public:
    explicit TFrmSongHesuan(QWidget* parent = nullptr) : TDeliveryTripForm(Mode::SettleDelivery, parent) {}
};

class TFrmLahuoHesuan : public TDeliveryTripForm {
    Q_OBJECT
public:
    explicit TFrmLahuoHesuan(QWidget* parent = nullptr) : TDeliveryTripForm(Mode::SettlePickup, parent) {}
};

class TFrmDeliveryUpdate : public TDeliveryTripForm {
    Q_OBJECT
public:
    explicit TFrmDeliveryUpdate(QWidget* parent = nullptr) : TDeliveryTripForm(Mode::Correct, parent) {}
};
