// "企业基本信息": the company's name and contacts that printed documents show in their
// headers (sysinfo, userID 9999).
#pragma once

#include "ui/BaseForm.h"

class QLineEdit;
class QPushButton;

class TFrmsys : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmsys(QWidget* parent = nullptr);

    QLineEdit* EdtCOMname;   // 公司名称:
    QLineEdit* EdtLXpen;     // 联 系 人:
    QLineEdit* EdtTel;       // 联系电话:
    QLineEdit* EdtAdder;     // 联系地址:
    QLineEdit* EdtCZnum;     // 传    真:
    QLineEdit* EdtYBnum;     // 邮编:
    QLineEdit* EdtEmail;     // 电子邮件:
    QLineEdit* EdtZYinfo;    // 公司主页:
    QLineEdit* EdtSoftName;  // 软件名称: (hidden)
    QPushButton* BtnOk;      // 确定
    QPushButton* BtnClose;   // 关闭

    // Reads the row into the boxes; false (after the error box, "确定" disabled) when it
    // could not be read.
    bool LoadInfo();
    bool BtnOkClick();

protected:
    void formShow() override;
};

// Opens "企业基本信息" modally (right 103010).
void ShowEnterpriseInfo();
