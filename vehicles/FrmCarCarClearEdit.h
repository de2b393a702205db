// "车辆清理信息": records the disposal of a vehicle in service (picked by its plate with the
// active-vehicle drop-down, or typed and looked up), or shows and rewrites the disposal of a
// disposed one opened from the disposal list. The vehicle's register data is shown, never
// written here.
#pragma once

#include "docs/KindState.h"

#include "ui/BaseForm.h"

class DateEdit;
class IdComboBox;
class MoneyEdit;
class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFrmCarCarClearEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmCarCarClearEdit(QWidget* parent = nullptr);

    // The vehicle to show (0: none, the editor opens empty).
    void setVehicle(int recnum) { recnum_ = recnum; }
    int vehicle() const { return recnum_; }

    QLineEdit* CarCPH;              // 车 牌 号 (with the drop-down button)
    QAction* CarCPHButton;
    QPushButton* BtnQuery;          // 查询
    // 车辆信息>> (read-only)
    QLineEdit* CarName;
    QLineEdit* CarTypeName;
    QLineEdit* CarYanse;
    QLineEdit* RanyouTypeName;
    QLineEdit* DepartName;
    QLineEdit* CarPailiang;
    QLineEdit* FadongCode;
    QLineEdit* ChejiaCode;
    QLineEdit* XingshiCode;
    QLineEdit* YunyingCode;
    QLineEdit* CarPmtype;
    QLineEdit* BaoxianGs;
    QLineEdit* Lichen;
    QLineEdit* BuyPrice;
    QLineEdit* BuyDate;
    QLineEdit* YearCheckDaoqiDate;
    QLineEdit* BaoxianDaoqiDate;
    QLineEdit* NextBaoyangDate;
    // 清理信息>>
    IdComboBox* ChuliFlag;          // 清理方式 (lookup list 19)
    IdComboBox* ChuliDepartID;      // 处理部门
    QToolButton* SPChuliDepartID;
    QComboBox* ChuliMan;            // 处理人员
    QToolButton* SPChuliMan;
    DateEdit* ChuliDate;            // 清理日期
    QLineEdit* ChuliName;           // 单位个人
    MoneyEdit* ChuliMoneys;         // 处理金额
    QPlainTextEdit* ChuliNote;      // 清理说明
    QPushButton* BtnSave;           // 保存
    QPushButton* BtnSavePrint;      // 保存|打印
    QPushButton* BtnClose;          // 关闭

    // Looks the typed plate up among the vehicles in service and shows it; false (with the
    // message) when there is none.
    bool findVehicle();
    bool loadVehicle(int recnum);
    bool SaveClick();
    bool SavePrintClick();
    void pickVehicle();

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool save();

    int recnum_ = 0;
    QString loadedPlate_;
    bool shownDisposed_ = false;   // the vehicle as loaded: disposed (its disposal rewritten) or in service
    lifecycle::SeenState seen_;
};

// Recnum 0: a new disposal; else the vehicle of that Recnum. True when a disposal was saved.
bool ShowVehicleDisposalEditor(int Recnum, QWidget* parent = nullptr);
