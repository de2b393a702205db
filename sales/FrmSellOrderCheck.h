// "销售订单审核": approves or rejects one sales order. As a tab the operator looks an order up
// by its number among the printed, unapproved orders (or takes one from the order picker);
// modally (ShowSalesOrderCheck, the list of unapproved orders) it shows the order given. The
// header is shown read-only; the line notes (说明) may be edited to leave remarks with a
// rejection, which needs a reason (拒审意见). After an approval or a rejection the form closes.
// The same form approves the orders of another kind (purchase plans) from that kind's setup.
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class IdComboBox;
class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace sales {
class OrderDocument;
struct OrderFormSetup;
}

class TFrmSellOrderCheck : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmSellOrderCheck(QWidget* parent = nullptr);
    explicit TFrmSellOrderCheck(const sales::OrderFormSetup& setup, QWidget* parent = nullptr);

    sales::OrderDocument& doc() const;

    QLineEdit* InOutNoCode;     // 订单号 → (the order picker on its button)
    QAction* BtnQuery;          // 查询
    QAction* BtnCancel;         // 拒审
    QAction* BtnSave;           // 审核

    QLineEdit* InOutNo;
    DateEdit* ZDdate;
    IdComboBox* CMBStore;
    IdComboBox* CMBClientID;
    IdComboBox* CMBDepartID;
    IdComboBox* CMBSellMan;
    QLineEdit* UserName;
    QLineEdit* UserTele;
    QLineEdit* UserAddress;     // null for a kind without an address
    DateEdit* DaohuoDate;
    QLineEdit* Note;
    QPlainTextEdit* ReslutNote;  // 拒审意见

    // ---- what the commands run
    bool lookUp();      // 查询, Enter in the number box
    bool pickOrder();   // the number box's button or a double click
    bool approveOrder();   // 审核
    bool rejectOrder();    // 拒审

protected:
    void documentShown() override;
    void editingChanged(bool editing) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void updateButtons();

    const sales::OrderFormSetup& setup_;
};

// Shows one sales order modally for approval.
void ShowSalesOrderCheck(int OrderRecnum, int EditFlag = 0, int Modal = 1, QWidget* parent = nullptr);
