// "采购入库单": goods that arrive from a supplier into one warehouse. A tab of the main window
// over the open receipts, or modal for one receipt (ShowPurchaseReceipt, the purchase
// query's 修改). The document is the stock engine's with the purchase receipt kind; lines
// come from the line dialog, an approved purchase plan (计划单号) or a spreadsheet.
//
// The purchase return (TFrmCaigouOut) is this form with the return kind and its source
// receipt box.
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class QAction;
class QCheckBox;
class QLineEdit;

namespace stock {
class StockDocument;
}
namespace purchase {
class PurchaseReceiptKind;
}

class TFrmCaigouIn : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmCaigouIn(QWidget* parent = nullptr);

    stock::StockDocument& doc() const;

    QLineEdit* InOutNo;          // 单 据 号
    DateEdit* ZDdate;            // 单据日期
    IdComboBox* CMBStore;        // 库房名称, SPStore
    IdComboBox* CMBClientID;     // 供 应 商, SPClientID
    IdComboBox* CMBDepartID;     // 部    门, SPDepartID
    IdComboBox* CMBSellMan;      // 责 任 人, SPSellMan
    QLineEdit* UserName;         // 联 系 人
    QLineEdit* UserTele;         // 联系电话
    QLineEdit* OldInOutNo;       // 计划单号, its button OldInOutNoButton
    QAction* OldInOutNoButton;
    QCheckBox* CBLahuo;          // 需拉货
    DateTimeEdit* SonghuoDate;   // 拉货日期
    QLineEdit* UserAddress;      // 拉货地址
    QLineEdit* Note;             // 备注

    // Takes the approved plan named in 计划单号 into the document (Enter in the box); false
    // when nothing was taken.
    bool importPlan();
    // 计划单号's button: the plan picker, then the import.
    void pickPlan();

protected:
    TFrmCaigouIn(const purchase::PurchaseReceiptKind& kind, QWidget* parent);

    ListQuery documentList() override;
    void addLine() override;
    void changeLine() override;
    bool printOut(int documentId, int mode) override;
    void documentShown() override;
    void editingChanged(bool editing) override;
    StepResult headerStored() override;
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The chosen warehouse, or 0 after "请选择库房!".
    int lineStore();
    // With lines already entered, asks whether they go ("商品列表已录入数据是否清除…"): Yes
    // empties the list, No keeps them and the imported lines follow.
    void askClearLines();
    void followPickUp();

private:
    void build();
    const purchase::PurchaseReceiptKind& kind_;
};

// Shows one purchase receipt modally (Mode ≠ 0: put into editing at once; 0: editing until
// its first save).
void ShowPurchaseReceipt(int InOutRecnum, int Mode = -1, int Modal = 1, QWidget* parent = nullptr);
