// "入库审核": approves one printed purchase receipt or return at a time. The operator names it
// by its number (查询, Enter) or picks it among the unapproved purchase documents, sees its
// header and lines, and approves it; the approval runs the stock engine's step with the
// document's purchase kind (flags, ledger posting, plan quantities, payment form, the
// return's stock test). The form closes after a successful approval.
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class QCheckBox;
class QLabel;
class QToolButton;

namespace purchase {
class PurchaseCheckModel;
}

class TFrmCaigouCheck : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmCaigouCheck(QWidget* parent = nullptr);

    QLabel* LabelNumber;          // 采购单号 →
    QLineEdit* InOutNoCode;       // its button InOutNoCodeButton
    QAction* InOutNoCodeButton;
    QToolButton* BtnChaxun;       // 查询 (its action BtnChaxun)

    QLineEdit* InOutNo;           // 单 据 号
    DateEdit* ZDdate;             // 单据日期
    IdComboBox* CMBStore;
    IdComboBox* CMBClientID;
    IdComboBox* CMBDepartID;
    IdComboBox* CMBSellMan;
    QLineEdit* UserName;
    QLineEdit* UserTele;
    QLineEdit* OldInOutNo;        // 计划单号
    QCheckBox* CBLahuo;
    DateTimeEdit* SonghuoDate;
    QLineEdit* UserAddress;
    QLineEdit* Note;

    // Finds the number of the box among the printed, unapproved purchase documents and shows
    // it; false after "该单号不存在或已经审核！".
    bool findDocument();

protected:
    void documentShown() override;
    void documentApproved() override;
};

// Shows the approval form modally for one document.
void ShowPurchaseReceiptCheck(int InOutRecnum, int Mode = 0, int Modal = 1, QWidget* parent = nullptr);
