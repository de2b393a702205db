// "其他配送添加" / "其他配送修改": one trip without a business document — vehicle, date,
// kind, driver, contact, content, figures, completion date, remark and its porters with
// their fees. "保存" (Ctrl+S, or Ctrl+Enter) saves and closes, "保存打印" (Ctrl+Shift+S)
// saves, prints the trip's note and closes; a save that fails leaves everything as typed.
// The trip's vehicle is the one it was loaded with while the plate box shows its plate; a
// plate typed or chosen anew names the vehicle the save finds for it. While porters are
// listed, 搬运费 is their fees added up (the box follows them and takes no other figure).
#pragma once

#include "OtherDeliverySteps.h"
#include "ui/BaseForm.h"

#include <QTime>

class DataGrid;
class DataSet;
class DateEdit;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFrmDeliveryOntherEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmDeliveryOntherEdit(QWidget* parent = nullptr);

    // Set by the launcher: the trip (0: a new one) and a plate for the plate box.
    void setTrip(int DelID, const QString& Plate);
    int tripId() const { return delId_; }
    bool saved() const { return saved_; }

    QLineEdit* DelCode;          // 配送单号 (never typed)
    QLineEdit* CarCPH;           // 车牌号
    QAction* CarCPHButton;       // its drop-down of vehicles
    DateEdit* DelDate;           // 配送日期
    IdComboBox* OntherType;      // 配送类型 (lookup list 32)
    IdComboBox* SongLaMan;       // 配送人员 (drivers)
    QToolButton* SPSongLaMan;
    QLineEdit* GoodsInfo;        // 配送内容
    QLineEdit* UserAddress;      // 配送地址 (a double click drops the regions down)
    QLineEdit* UserName;         // 联系人
    QLineEdit* UserTele;         // 联系电话
    MoneyEdit* GoodsNumber;      // 配送总量
    MoneyEdit* TangNum;          // 配送次数
    MoneyEdit* AreFee;           // 运费
    MoneyEdit* GongliNum;        // 公里数
    MoneyEdit* GuolvFee;         // 过路费
    MoneyEdit* TruckageFee;      // 搬运费
    MoneyEdit* OntherFee;        // 其他费用
    DateTimeEdit* ResultDate;    // 完成日期
    QPlainTextEdit* Notes;       // 备注
    IdComboBox* TruckMan;        // 人员 (porters)
    QToolButton* SPTruckMan;
    QPushButton* BtnAddPorter;   // 新增
    QPushButton* BtnDelPorter;   // 删除
    DataGrid* PorterGrid;        // 人员姓名, 搬运费
    DataSet* ADOPensonList;
    QPushButton* BtnSavePrint;   // 保存打印
    QPushButton* BtnSave;        // 保存
    QPushButton* BtnClose;       // 关闭

    // What the boxes hold, as the save takes it.
    deliverylists::OtherDeliveryInput input() const;
    bool AddPorterClick();
    void DelPorterClick();
    // 保存 / 保存打印; true when the trip was saved.
    bool SaveClick();
    bool SavePrintClick();
    void pickVehicle();

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool saveTrip();
    void loadTrip();
    void showPorterTotal();

    int delId_ = 0;
    lifecycle::SeenState seen_;   // the trip as shown (read, or as this editor saved it)
    int vehicleId_ = 0;           // the vehicle of the plate the trip was loaded with
    QString vehiclePlate_;
    QTime loadedTime_;
    bool saved_ = false;
};

// Opens the editor of the trip DelID (0: a new trip), the plate box holding Plate.
void ShowOtherDeliveryEdit(int DelID, const QString& Plate, QWidget* parent = nullptr);
