// The entry form of an order of any kind ("销售订单", "采购计划单"): one warehouse, the partner,
// the person responsible, contact data and an expected date. A tab of the main window over
// the kind's open orders, or modal for one order (the kind's launcher, the order query's
// 修改). The order is the order engine's over the kind of the setup; the lines are entered in
// the kind's line dialog. A rejected order shows its rejection until it is saved again.
//
// An area derives its form class (TFrmSellOrder, TFrmInOrderInfo) and hands it its setup.
#pragma once

#include "bases/DocumentFormBase.h"

class CodeLookupEdit;
class DateEdit;
class IdComboBox;
class MoneyEdit;
class QGroupBox;
class QLineEdit;

namespace orders {

class OrderDocument;
struct OrderFormSetup;

class TOrderForm : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TOrderForm(const OrderFormSetup& setup, QWidget* parent = nullptr);

    OrderDocument& doc() const;

    QLineEdit* InOutNo;         // 单 据 号
    DateEdit* ZDdate;           // 单据日期
    IdComboBox* CMBStore;       // 库房名称, SPStore
    IdComboBox* CMBClientID;    // 门    店 (供 应 商), SPClientID
    IdComboBox* CMBDepartID;    // 部    门, SPDepartID
    IdComboBox* CMBSellMan;     // 责 任 人, SPSellMan
    QLineEdit* UserName;        // 用户姓名 (联 系 人)
    QLineEdit* UserTele;        // 用户电话 (联系电话)
    QLineEdit* UserAddress;     // 用户地址; null for a kind without an address
    DateEdit* DaohuoDate;       // 预计销售日期 (预计到货, 预计完成日期)
    QLineEdit* Note;            // 备注
    // The product of a kind that plans one; null for the other kinds.
    CodeLookupEdit* PlanGoodsCode;   // 商品编号, "..." the goods picker
    QLineEdit* PlanGoodsName;        // 商品名称: name, model and style
    MoneyEdit* PlanNumber;           // 计划数量
    // 拒审情况（可重新修改计划保存）: shown only for a rejected order
    QGroupBox* RBNoCheck;
    QLineEdit* ReslutMan;
    QLineEdit* ReslutDate;
    QLineEdit* ReslutNote;

protected:
    ListQuery documentList() override;
    void addLine() override;
    void changeLine() override;
    bool printOut(int documentId, int mode) override;
    void documentShown() override;
    StepResult headerStored() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The chosen warehouse, or 0 after "请选择库房!".
    int lineStore();
    void addProductRow(int row);

    const OrderFormSetup& setup_;
    int product_ = 0;        // the product the box found, 0 none
    QString productCode_;    // its number
};

} // namespace orders
