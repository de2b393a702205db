// "短信--新增", "短信--修改": one message of the outbox entered or changed by hand; a message
// already sent is not changed.
#pragma once

#include "ui/BaseForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TDuanXinEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TDuanXinEdit(QWidget* parent = nullptr);

    // Mode 0 adds a message, 1 changes the message numbered Number (bh).
    void setRecord(int Mode, int Number);

    QLineEdit* Edthaoma;       // 手机号码
    QPlainTextEdit* Memo1;     // 短信内容
    QLineEdit* Edit1;          // the record number, hidden
    QPushButton *BtnAdd, *BtnEdit, *BtnSave, *BtnCancel, *BtnClose;

    void AddClick();
    void EditClick();
    bool SaveClick();
    void CancelClick();
    bool editing() const { return editing_; }

protected:
    void formShow() override;

private:
    void setEditing(bool on);
    void loadRecord();

    int mode_ = 0;
    int number_ = 0;
    bool editing_ = false;
};

// The SMS record editor launcher (Mode, Number), modal.
void EditSmsRecord(int Mode, int Number, QWidget* parent = nullptr);
