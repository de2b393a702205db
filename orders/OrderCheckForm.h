// The approval form of an order of any kind ("销售订单审核", "采购计划审核"): approves or rejects
// one order. As a tab the operator looks an order up by its number among the printed,
// unapproved orders of the kind (or takes one from the kind's picker); modally (the kind's
// launcher, the list of unapproved orders) it shows the order given. The header is shown
// read-only; the line notes (说明) may be edited to leave remarks with a rejection, which
// needs a reason (拒审意见). After an approval or a rejection the form closes.
//
// The keyboard: the form opens in the number box; F9 is 审核, as on every document; Tab
// walks the bar's buttons (查询, 拒审, 审核, 退出) and the fields, and leaves 拒审意见
// instead of typing a tab into it.
//
// An area derives its form class (TFrmSellOrderCheck, TFrmInOrderCheck) and hands it its setup.
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class IdComboBox;
class MoneyEdit;
class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orders {

class OrderDocument;
struct OrderFormSetup;

class TOrderCheckForm : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TOrderCheckForm(const OrderFormSetup& setup, QWidget* parent = nullptr);

    OrderDocument& doc() const;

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
    // The product of a kind that plans one; null for the other kinds.
    QLineEdit* PlanGoodsCode;    // 商品编号
    QLineEdit* PlanGoodsName;    // 商品名称
    MoneyEdit* PlanNumber;       // 计划数量
    QPlainTextEdit* ReslutNote;  // 拒审意见

    // ---- what the commands run
    bool lookUp();      // 查询, Enter in the number box
    bool approveOrder();   // 审核
    bool rejectOrder();    // 拒审

protected:
    void arrangeFocus() override;
    void documentShown() override;
    void editingChanged(bool editing) override;

private:
    void updateButtons();

    const OrderFormSetup& setup_;
};

} // namespace orders
