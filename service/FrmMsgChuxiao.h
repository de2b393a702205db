// "短信促销": one promotional message (kind 10) for each typed number, or for each number of a
// prefix and range, which the operator confirms with its count before anything is queued.
// The text may carry "（尾号）" for the number's last four digits, and up to ten texts may be
// drawn at random per number.
#pragma once

#include "SmsQueue.h"
#include "ui/BaseForm.h"

#include <functional>

class MoneyEdit;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFrmMsgChuxiao : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmMsgChuxiao(QWidget* parent = nullptr);

    QTabWidget *PageNumbers, *PageTexts;   // 发送号码 / 号码范围; the texts
    QPlainTextEdit* MemoHaomaList;
    QLineEdit *HaomaQianzui, *BeginHao, *EndHao;
    QPlainTextEdit* Note[10];
    QCheckBox* CBSJ;
    MoneyEdit* SPNumber;
    QPushButton *BtnSend, *BtnClear, *BtnClose;

    service::PromotionInput input() const;
    // The random draw of a text (0 to n - 1); tests fix it.
    void setDraw(std::function<int(int n)> draw) { draw_ = std::move(draw); }
    // 发送: the number of messages queued, -1 when nothing ran.
    int SendClick();
    void ClearClick();

private:
    void showTexts();
    // The texts sent at random (the count typed, while it is one the box takes), else 1.
    int randomTexts() const;
    mutable int shownTexts_ = 5;
    std::function<int(int)> draw_;
};

// ShowSmsPromotion: the dialog, modal.
void ShowSmsPromotion(QWidget* parent = nullptr);
