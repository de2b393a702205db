// "通告设置": the notice every workstation's status bar scrolls, and whether the workstations
// ask their operators for feedback ("征求意见").
#pragma once

#include "ui/BaseForm.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFrmNoticeSet : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmNoticeSet(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;   // 通告内容
    QLabel* LabCount;        // characters used of the 1000
    QCheckBox* ChkYijian;    // 征求意见
    QPushButton* BtnSave;    // 保存
    QPushButton* BtnClose;   // 关闭

    // true when the notice was saved (this workstation's status bar shows it at once).
    bool BtnSaveClick();

private:
    void updateCount();
};

// Shows "通告设置" modally.
void ShowNoticeSettings();
