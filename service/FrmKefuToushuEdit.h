// "投诉处理添加", "投诉处理修改", "投诉处罚处理": the complaint editor. Adding edits every field;
// changing an unhandled complaint edits the complaint and leaves the handling; handling edits
// the handling and leaves the complaint. "保存打印" also prints the complaint sheet.
#pragma once

#include <functional>

#include "Complaints.h"
#include "ui/BaseForm.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFrmKefuToushuEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmKefuToushuEdit(QWidget* parent = nullptr);

    // Key: TsRecnum, 0 for a new complaint; Mode 0 modify, 1 handle.
    void setComplaint(int Key, int Mode);
    service::ComplaintMode mode() const { return mode_; }

    QLineEdit *Tscode, *FixCode, *TsMan, *TsTel;
    DateTimeEdit* TsDate;
    QPlainTextEdit* TsNote;
    IdComboBox *ZDMan, *BToushuMan, *ChuliMan, *CMBDepartID;
    DateTimeEdit* ChuliDate;
    QComboBox* ChuliFangan;
    MoneyEdit* ChuliMoney;
    QPlainTextEdit* ChuliNote;
    QPushButton *BtnSave, *BtnSavePrint, *BtnClose;

    service::ComplaintInput input() const;
    // 保存 and 保存打印; true when the complaint was saved.
    bool SaveClick();
    bool SavePrintClick();

protected:
    void formShow() override;

private:
    bool save();
    void loadRecord();

    int key_ = 0;
    QString version_;   // the complaint's version as loaded
    service::ComplaintMode mode_ = service::ComplaintMode::Add;
};

// The complaint editor launcher (Key, Mode), modal.
void EditComplaint(int Key, int Mode, QWidget* parent = nullptr);
// The complaint sheet "投诉处理单" of the values (the company's name and phone first), on a
// printer the operator chooses; "打印出现错误，请检查原因！" when it cannot be prepared.
struct ComplaintSheet {
    QString ChuliFangshi, ChuliFlag, BToushuMan, DepartName, TsDate, ChuliManName, PrintMan, ZDName;
};
// Asks for the printer first; only once one is chosen does `mark` count the print (the
// complaint's print marks), then the sheet goes out. A cancelled printer dialog marks nothing.
bool PrintComplaintSheet(BaseForm* form, const ComplaintSheet& sheet, const std::function<bool()>& mark = {});
