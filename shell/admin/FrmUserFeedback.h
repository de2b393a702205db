// "意见反馈": a user's comment with contact details, kept in UserFeedback. Offered by the help
// menu and, a few seconds after the start, by the main window while the installation asks
// for feedback and this workstation has not sent any.
#pragma once

#include "ui/BaseForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFrmUserFeedback : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmUserFeedback(QWidget* parent = nullptr);

    QLineEdit* ClientName;   // 公司名称
    QLineEdit* Lianxiren;    // 联 系 人
    QLineEdit* TelePhone;    // 联系电话
    QLineEdit* QQ;           // QQ或微信
    QPlainTextEdit* Notes;   // 意见内容
    QPushButton* BtnOk;      // 确定
    QPushButton* BtnClose;   // 关闭

    // true when the comment was sent (the form then closes).
    bool BtnOkClick();
};

// Shows "意见反馈" modally.
void ShowFeedback();
