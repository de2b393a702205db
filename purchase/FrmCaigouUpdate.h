// "采购特权修改": corrects the header and the line notes of a purchase receipt or return in
// any state, printed and approved ones included; goods, quantities, prices and flags stay.
// A change of supplier takes the document's ledger and money rows, and its price change,
// to the new supplier in the same save (see PurchaseCorrection.h). Opened for one
// document from the purchase query; another one can be looked up by number. The form
// closes after a successful save.
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class QCheckBox;
class QLabel;
class QToolButton;

class TFrmCaigouUpdate : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmCaigouUpdate(QWidget* parent = nullptr);

    QLabel* LabelNumber;          // 采购单号 →
    QLineEdit* InOutNoCode;       // its button InOutNoCodeButton
    QAction* InOutNoCodeButton;
    QToolButton* BtnChaxun;       // 查询 (its action BtnChaxun)
    QAction* BtnEditSave;         // 修改保存

    QLineEdit* InOutNo;           // 单 据 号
    DateEdit* ZDdate;             // 单据日期
    IdComboBox* CMBClientID;
    IdComboBox* CMBDepartID;
    IdComboBox* CMBSellMan;
    QLineEdit* UserName;
    QLineEdit* UserTele;
    QCheckBox* CBLahuo;
    QLineEdit* UserAddress;
    DateTimeEdit* SonghuoDate;
    QLineEdit* Note;

    // Finds the number of the box among the purchase receipts and returns and shows it;
    // false after "该单号不存在！".
    bool findDocument();

protected:
    void documentShown() override;
    void editingChanged(bool editing) override;
    bool dateEditable() const override { return false; }

private:
    void followPickUp();
};

// Shows the privileged edit modally; InOutRecnum > 0 loads that document when the form shows.
void ShowPurchasePrivilegedEdit(int InOutRecnum, int Mode = 0, int Modal = 1, QWidget* parent = nullptr);
