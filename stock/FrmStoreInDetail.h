// "其他入库明细": the line dialog of the other stock-in document, and the design the stock-out
// dialog shares (TFrmStoreOutDetail). It finds the goods by its number (typed, from the
// suggestions under the box, or from the goods picker "..."), shows the goods and its stock
// and proposes a price; its save buttons hand the line to the document (StockDocument::
// putLine), which checks it again and appends it or changes the current line. Nothing
// reaches the database before the document is saved.
#pragma once

#include "bases/LineDialogBase.h"
#include "core/Currency.h"

class CodeLookupEdit;
class QComboBox;
class QLabel;
class QLineEdit;

namespace stock {
class StockDocument;
struct LineInput;
}

class TFrmStoreInDetail : public TLineDialogBase {
    Q_OBJECT
public:
    explicit TFrmStoreInDetail(QWidget* parent = nullptr);

    // The goods of the line to change (0 or less: a new line), the warehouse of the
    // document, the state to select (the first item when it is none of them), the document;
    // inList: the line belongs to the document's second list (an assembly's produced lines).
    void setLine(int goodsCode, int storeId, const QString& state, stock::StockDocument& doc, bool inList = false);

    // 录入信息
    CodeLookupEdit* EDSelfCode;   // 商品编码, "..." BtnSelect
    QComboBox* GoodsState;        // 商品状态
    MoneyEdit* EDAmount;          // 商品数量
    MoneyEdit* EDSalePrice;       // 商品单价
    QLineEdit* EDNote;            // 说明
    // 商品基础信息
    QLineEdit* ChucangCode;
    QLineEdit* GoodsName;
    QLineEdit* Model;
    QLineEdit* Style;
    QLineEdit* Unit;
    QLineEdit* SalePrice;         // 销 售 价
    QLineEdit* BuyPrice;          // 最新购价
    QLabel* LabelStock;           // 当前库存

    // The stock figures of the found goods in the chosen state (when a state is chosen).
    void showStock();

protected:
    // The price a goods proposes: its latest purchase price here.
    virtual QString proposedPriceField() const;
    // The further figures of the stock-out dialog.
    virtual void showMoreStock(int goodsCode, const QString& state);
    virtual void clearMoreStock() {}
    // The prices a found goods proposes for a new line, or for a line that now names
    // another goods: by default its proposedPriceField() into the price box.
    virtual void proposePrices(const DataSet& goods);
    // A changed line keeps its own prices: by default SalePrice into the price box.
    virtual void takeLinePrices(const DataSet& line);
    // The line as typed, handed to the document.
    virtual stock::LineInput lineInput() const;
    // The quantity as the line stores it, from the typed text, and the typed quantity of a
    // stored line: the same here; a dialog whose document stores quantities negated (the
    // purchase return) turns them round.
    virtual QString storedAmountText() const;
    virtual Currency typedAmount(const Currency& stored) const { return stored; }

    bool validate() override;
    StepResult storeLine() override;
    void lineLoaded() override;
    void newLine() override;

    int storeId() const { return storeId_; }
    // The goods of the last lookup (0: none).
    int foundGoods() const { return goodsCode_; }
    stock::StockDocument* document() const { return doc_; }

private:
    void goodsFound();
    void clearGoods();

    stock::StockDocument* doc_ = nullptr;
    bool inList_ = false;
    int storeId_ = 0;
    int goodsCode_ = 0;
    QString lineCode_;   // the goods number of the line being changed
};

// Opens the stock-in line dialog for a new line (GoodsCode 0) or for the document's current
// line; returns its LineResult (the document's list has the line, or nothing changed).
int EditStockInLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, QWidget* parent = nullptr);
