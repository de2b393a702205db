// "系统设置": the installation-wide settings of SysSetInfo (wage period, follow-up rewards and
// penalties, the data version) on the page "基础设置", and the workstation's colour scheme
// on the page "界面风格".
#pragma once

#include "ui/BaseForm.h"

#include <QColor>
#include <array>
#include <memory>

class DataSet;
class FieldBinder;
class MoneyEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TFrmSysInfoSet : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmSysInfoSet(QWidget* parent = nullptr);
    ~TFrmSysInfoSet() override;

    QTabWidget* RzPageControl1;
    QWidget* TabSheet1;              // 基础设置
    QWidget* TabSheet2;              // 界面风格
    QRadioButton* RadioMonth;        // 本月(本月第一天到最后一天)
    QRadioButton* RadioCross;        // 跨月
    MoneyEdit *Day1, *Day2;          // 从上月 … 日, 到本月 … 日
    std::array<MoneyEdit*, 5> PenFen{};   // PenFen[0] is PenFen1 (非常不满意) … PenFen[4] PenFen5 (非常满意)
    std::array<MoneyEdit*, 5> HfFee{};    // HfFee[0] is HfFee1 (非常满意) … HfFee[4] HfFee5 (非常不满意)
    QLineEdit* SoftName;
    QLineEdit* DatabaseDate;
    QPushButton* BtnDefault;         // 恢复默认
    QPushButton* BtnSave;            // 保存
    QPushButton* BtnClose;           // 关闭

    DataSet* Record() const { return record_.get(); }
    // The colour a swatch shows (index in the order of ColorKeys()).
    QColor swatchColor(int i) const { return colors_[size_t(i)]; }

    void BtnSaveClick();
    void BtnDefaultClick();
    // The ".." button of a swatch: the colour dialog preset to the swatch's colour.
    void ChooseColor(int i);

protected:
    void formShow() override;

private:
    void setSwatch(int i, const QColor& c);

    std::unique_ptr<DataSet> record_;
    FieldBinder* fields_;
    std::array<QFrame*, 14> swatches_{};
    std::array<QColor, 14> colors_{};
    bool loaded_ = false;
};

// Opens "系统设置" modally (right 102010).
void ShowSystemSettings();
