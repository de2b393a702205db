// "车辆基础信息": one vehicle of the register with its photo. Opened from the vehicle list
// to add a vehicle in the list's department, or to change one (stepping through the list
// with "上一条" and "下一条"). A changed plate takes the vehicle's records and delivery trips
// with it in the same save. The photo's "添加" and "删除" (the photo area's menu) take
// effect with the next save.
#pragma once

#include "bases/RecordEditorBase.h"

#include <QByteArray>

class DataSet;
class DateEdit;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFrmCarListEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmCarListEdit(QWidget* parent = nullptr);

    // The department a new vehicle starts in.
    void setDepartment(int departId) { departId_ = departId; }

    QLineEdit* CarCPH;              // 车 牌 号
    QLineEdit* CarName;             // 车辆名称
    IdComboBox* CarType;            // 车辆类型 (lookup list 4)
    QComboBox* CarYanse;            // 车辆颜色 (lookup list 5, or typed)
    IdComboBox* RanyouType;         // 燃油类型 (lookup list 6)
    IdComboBox* DepartID;           // 所属部门
    QToolButton* SPDepartID;
    QLineEdit* CarPailiang;         // 排    量
    MoneyEdit* ZuoweiNumber;        // 座 位 数
    QLineEdit* XingshiCode;         // 行驶证号
    QLineEdit* YunyingCode;         // 运营证号
    QLineEdit* FadongCode;          // 发动机号
    QLineEdit* DipanCode;           // 底 盘 号
    QLineEdit* ChejiaCode;          // 车 架 号
    QComboBox* CarPmtype;           // 生产厂家
    MoneyEdit* Lichen;              // 里    程
    QLineEdit* BaoxianCode;         // 保险单号
    QComboBox* BaoxianGs;           // 保险公司
    MoneyEdit* BuyPrice;            // 购买金额
    DateTimeEdit* BuyDate;          // 购买日期
    DateTimeEdit* InPutDate;        // 登记日期
    DateEdit* NextBaoyangDate;      // 下次保养
    DateEdit* YearCheckDaoqiDate;   // 年检到期
    DateEdit* BaoxianDaoqiDate;     // 保险到期
    QComboBox* JsyMan;              // 驾 驶 员
    QToolButton* SPJsyMan;
    QPlainTextEdit* CarNotes;       // 备    注
    QLabel* Image1;                 // the photo area
    QLabel* LabelHint;              // 提示：图片区域右键菜单编辑操作。
    QMenu* ImagePopup;
    QAction* NImageAdd;             // 添加
    QAction* NImageDelete;          // 删除
    QPushButton* btnSaveNew;        // 保存|新增
    QPushButton* btnSaveClose;      // 保存|关闭
    QPushButton* btnSave;           // 保存
    QPushButton* btnClose;          // 关闭

    // The photo shown (its stored bytes), empty when none.
    const QByteArray& photo() const { return photo_; }
    void AddImageClick();
    void DeleteImageClick();

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    StepResult afterWrite() override;
    void recordSaved(AfterSave after) override;
    bool extraModified() const override;
    StepResult failureAsRefusal(const DbError& error) const override;

private:
    void fillCombos();
    void showPhoto(const QByteArray& bytes);
    int recnum() const;

    int departId_ = -1;
    QByteArray photo_;
    bool photoChanged_ = false;
};

// DepartID: the department of a new vehicle; Recnum 0 for a new vehicle, else the vehicle;
// ListDataSet (may be null): the list to step through. True when anything was saved.
bool ShowVehicleEditor(int DepartID, int Recnum, DataSet* ListDataSet = nullptr, QWidget* parent = nullptr);
