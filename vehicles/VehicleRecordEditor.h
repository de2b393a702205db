// The editors of the seven vehicle records (内部用车, 车辆年检, 车辆保险, 维修保养, 加油记录,
// 违章登记, 事故记录), each modal and opened by its launcher with the record's Recnum (0: a new
// record). They share the record editor of the shell (records/AuxRecordEditor.h) and the
// plate box: 车牌号, whose "…" and a double click open the vehicle drop-down (395 wide); a
// plate may be typed, but the record is saved only for a vehicle of the register. The record
// names the vehicle the box showed (the one it was loaded with, or the one a typed or chosen
// plate names at the save's checks), kept by its id in the save's transaction and stored under
// the plate it has then: a vehicle deleted meanwhile is refused by its plate.
//
// A new record proposes its date (用车日期, 年检日期 …) = 制单日期; the annual check and the
// insurance propose the expiry 365 days after it; internal use proposes 到期日期 = 制单日期
// and no department. The accident editor stays open after saving, on the saved record, and
// offers "事故图片" once the record is saved.
#pragma once

#include "records/AuxRecordEditor.h"
#include "VehicleRecordKinds.h"

class DateEdit;
class DateTimeEdit;
class MoneyEdit;
class QAction;

class TVehicleRecordEditor : public TAuxRecordEditor {
    Q_OBJECT
public:
    TVehicleRecordEditor(vehicles::RecordType type, bool staysOpen = false, QWidget* parent = nullptr);

    QLineEdit* CarCPH;                 // 车牌号
    QAction* CarCPHButton;             // its "…"
    DateTimeEdit* BeginDate = nullptr; // the kind's own date (用车日期, 年检日期 …)

    // The vehicle drop-down under the plate box.
    void pickVehicle();

protected:
    // 车牌号 and the kind's date on row 1 (the date captioned dateCaption).
    void placePlateRow(const QString& dateCaption);
    // "车牌号不能为空!", and a plate that names no vehicle of the register.
    StepResult checkPlate();
    void newDefaults() override;
    void recordLoaded() override;
    StepResult beforeWrite() override;

private:
    int vehicleId_ = 0;        // the vehicle of the plate shown (loaded, or found by the checks)
    QString vehiclePlate_;
};

class TFrmSelfCarInfoEdit : public TVehicleRecordEditor {
    Q_OBJECT
public:
    explicit TFrmSelfCarInfoEdit(QWidget* parent = nullptr);
    IdComboBox* JiashiYuan;      // 用车人员
    DateTimeEdit* NextDate;      // 到期日期
    DateEdit* EndDate;           // 还车日期
    QLineEdit* InfoAdder;        // 目的地
    QLineEdit* DanjuName;        // 用车事由
    QLineEdit* DanjuName2;       // 还车情况
    MoneyEdit *DanNumber, *DanNumber2;                       // 出车里程, 收车里程
    MoneyEdit *DanPrice, *DanPrice2, *DanPrice3, *DanPrice4;  // 油费, 过路费, 停车费, 其他费用
    MoneyEdit* DanMoney;         // 总费用

protected:
    StepResult validate() override;
    void newDefaults() override;
};

class TFrmCarYearCheckEdit : public TVehicleRecordEditor {
    Q_OBJECT
public:
    explicit TFrmCarYearCheckEdit(QWidget* parent = nullptr);
    QComboBox* DanLianxiName;    // 车管所
    DateEdit* EndDate;           // 到期日期
    QLineEdit* InfoCode;         // 年检单号
    MoneyEdit* DanMoney;         // 年检金额

protected:
    StepResult validate() override;
    void newDefaults() override;
};

class TFrmCarBaoxianEdit : public TVehicleRecordEditor {
    Q_OBJECT
public:
    explicit TFrmCarBaoxianEdit(QWidget* parent = nullptr);
    QComboBox* DanLianxiName;    // 保险公司
    DateEdit* EndDate;           // 到期日期
    IdComboBox* RanyouType;      // 保险类型
    QLineEdit* InfoCode;         // 保险单号
    MoneyEdit* DanMoney;         // 保险金额

protected:
    StepResult validate() override;
    void newDefaults() override;
};

class TFrmCarBaoYangEdit : public TVehicleRecordEditor {
    Q_OBJECT
public:
    explicit TFrmCarBaoYangEdit(QWidget* parent = nullptr);
    QComboBox* DanLianxiName;    // 维保公司
    IdComboBox* RanyouType;      // 维保类型
    QLineEdit* InfoCode;         // 维保单号
    QLineEdit* DanLianxiTel;     // 联系电话
    QLineEdit* DanLianxiAdder;   // 联系地址
    QLineEdit* DanjuName;        // 维保内容
    QLineEdit* DanjuName2;       // 处理措施
    MoneyEdit *DanPrice, *DanPrice2, *DanPrice3, *DanPrice4;  // 上门费, 人工费, 材料费, 其他费
    MoneyEdit* DanMoney;         // 总费用
    DateEdit* EndDate;           // 完工日期
    DateEdit* NextDate;          // 下次保养

protected:
    StepResult validate() override;
};

class TFrmAddYouEdit : public TVehicleRecordEditor {
    Q_OBJECT
public:
    explicit TFrmAddYouEdit(QWidget* parent = nullptr);
    QComboBox* DanLianxiName;    // 加油站
    IdComboBox* RanyouType;      // 燃油类型
    QLineEdit* InfoCode;         // 加油单号
    QLineEdit* DanLianxiAdder;   // 加油地址
    MoneyEdit* DanPrice;         // 加油单价
    MoneyEdit* DanNumber;        // 加油量
    MoneyEdit* DanMoney;         // 加油金额

protected:
    StepResult validate() override;
};

class TFrmCarWeizhangEdit : public TVehicleRecordEditor {
    Q_OBJECT
public:
    explicit TFrmCarWeizhangEdit(QWidget* parent = nullptr);
    QLineEdit* JiashiYuan;       // 驾驶员
    QLineEdit* InfoCode;         // 违章单号
    QLineEdit* InfoAdder;        // 发生地点
    QLineEdit *DanjuName, *DanjuName2, *DanjuName3, *DanjuName4, *DanjuName5;   // 违章情况 … 责任方
    MoneyEdit* DanPrice;         // 处罚金额
    DateEdit* EndDate;           // 处理日期
    IdComboBox* DanjuName6;      // 责任人

protected:
    StepResult validate() override;
};

class TFrmCarShiguEdit : public TVehicleRecordEditor {
    Q_OBJECT
public:
    explicit TFrmCarShiguEdit(QWidget* parent = nullptr);
    QLineEdit* JiashiYuan;       // 驾驶员
    QLineEdit* InfoCode;         // 事故单号
    QLineEdit* InfoAdder;        // 发生地点
    QLineEdit *DanjuName, *DanjuName2, *DanjuName3, *DanjuName4, *DanjuName5;   // 事故说明 … 责任方
    MoneyEdit *DanPrice, *DanPrice2;   // 车损金额, 赔偿金额
    QComboBox* DanLianxiName;    // 维修公司
    QComboBox* DanjuName6;       // 保险公司
    QLineEdit* DanLianxiAdder;   // 维修地址
    DateEdit* EndDate;           // 处理日期
    QPushButton* btnPictures;    // 事故图片

    void PicturesClick();

protected:
    StepResult validate() override;
};

// The launchers: Recnum 0 adds a record. True when anything was saved.
bool ShowVehicleUseEditor(int Recnum, QWidget* parent = nullptr);
bool ShowVehicleAnnualCheckEditor(int Recnum, QWidget* parent = nullptr);
bool ShowVehicleInsuranceEditor(int Recnum, QWidget* parent = nullptr);
bool ShowVehicleMaintenanceEditor(int Recnum, QWidget* parent = nullptr);
bool ShowVehicleFuelEditor(int Recnum, QWidget* parent = nullptr);
bool ShowVehicleViolationEditor(int Recnum, QWidget* parent = nullptr);
bool ShowVehicleAccidentEditor(int Recnum, QWidget* parent = nullptr);
// The launcher of a kind.
bool ShowVehicleRecordEditor(vehicles::RecordType type, int Recnum, QWidget* parent = nullptr);
