// "短信帐号及模版设置": the SMS account with which the provider sends (its password kept
// encrypted under the site key) and the seven message templates with their template fields,
// which each template's pop-up menu inserts ("插入 " + name).
#pragma once

#include "ui/BaseForm.h"

#include <QHash>

class QCheckBox;
class QLabel;
class MoneyEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFrmMsgSet : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmMsgSet(QWidget* parent = nullptr);

    QTabWidget *PageControl1, *PageTemplates;
    QLineEdit *DxCode, *DxPwr, *DxQianzui, *DxHouzui, *OldPwr, *NewPwr;
    MoneyEdit* Dxshengyu;   // 短信剩余 … 条时提醒我充值
    QCheckBox* Dxqiyong;
    QLabel* LabBalance;
    QPushButton *BtnBalance, *BtnChangePwr, *BtnOk, *BtnClose;
    QHash<int, QPlainTextEdit*> Templates;   // by kind

    // "插入 " + name of the memo's menu: "&name&" at the end of the memo's text.
    void insertTemplateField(QPlainTextEdit* memo, const QString& caption);
    // 确定: true when the settings were written.
    bool OkClick();
    bool BalanceClick();
    bool ChangePasswordClick();

protected:
    void formShow() override;
};

// ShowSmsSettings: the dialog, modal.
void ShowSmsSettings(QWidget* parent = nullptr);
