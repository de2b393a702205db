// "采购入库明细": the line dialog of the purchase receipt. It is the stock-in line dialog: the
// goods found by its number, its stock in the document's warehouse, the latest purchase
// price proposed; the document (the purchase kind) checks the line again when it takes it.
#pragma once

#include "FrmStoreInDetail.h"

class TFrmCaigouInDetail : public TFrmStoreInDetail {
    Q_OBJECT
public:
    explicit TFrmCaigouInDetail(QWidget* parent = nullptr);
};

// Opens the dialog for a new line (GoodsCode 0) or for the document's current line;
// returns its LineResult.
int EditPurchaseReceiptLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc,
                            QWidget* parent = nullptr);
