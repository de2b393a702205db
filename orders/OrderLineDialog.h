// The line dialog of an order of any kind ("销售订单明细", "采购计划明细", "生产计划明细"). It finds the goods by
// its number (typed, from the suggestions under the box, or from the goods picker "..."),
// shows the goods and its stock in the order's warehouse and proposes the goods' price the
// kind names (the list price of a sales order, the latest purchase price of a purchase plan);
// its save buttons hand the line to the order's line list (stock::GoodsLines::put), which
// checks it again and appends it or changes the current line. Nothing reaches the database
// before the order is saved.
//
// An area derives its dialog class (TFrmSellOrderDetail, TFrmOrderInDetail) and hands it its
// setup.
#pragma once

#include "bases/LineDialogBase.h"

namespace stock {
class GoodsLines;
}

class CodeLookupEdit;
class QComboBox;
class QLabel;
class QLineEdit;

namespace orders {

class OrderDocument;
struct OrderFormSetup;

class TOrderLineDialog : public TLineDialogBase {
    Q_OBJECT
public:
    explicit TOrderLineDialog(const OrderFormSetup& setup, QWidget* parent = nullptr);

    // The goods of the line to change (0 or less: a new line), the order's warehouse, the
    // state to select (the first item when it is none of them), the order.
    void setLine(int goodsCode, int storeId, const QString& state, OrderDocument& doc);
    // The same for the line list of another document engine (a production order's materials).
    void setLine(int goodsCode, int storeId, const QString& state, stock::GoodsLines& lines);

    // 录入信息 (the labels name what a line holds: 商品编码 or 辅料编码, …)
    CodeLookupEdit* EDSelfCode;   // 商品编码, "..." the goods picker
    QComboBox* GoodsState;        // 商品状态
    MoneyEdit* EDAmount;          // 商品数量
    MoneyEdit* EDSalePrice;       // 商品单价
    QLineEdit* EDNote;            // 说明
    // 商品基础信息
    QLineEdit* Model;
    QLineEdit* ChucangCode;
    QLineEdit* GoodsName;
    QLineEdit* SalePrice;         // 销 售 价
    QLineEdit* BuyPrice;          // 最新购价
    QLineEdit* Unit;
    QLineEdit* Style;
    QLabel* LabelStock;           // 当前库存

protected:
    bool validate() override;
    StepResult storeLine() override;
    void lineLoaded() override;
    void newLine() override;

private:
    void goodsFound();
    void clearGoods();
    void showStock();
    // A sentence or label about the goods of a line, in the kind's word for them.
    QString said(const QString& text) const;

    stock::GoodsLines* goods_ = nullptr;
    int storeId_ = 0;
    int goodsCode_ = 0;
    QString lineCode_;   // the goods number of the line being changed
    QString priceField_;   // the goods' price a new line proposes
    QString word_;         // what a line holds: "商品", "辅料"
};

} // namespace orders
