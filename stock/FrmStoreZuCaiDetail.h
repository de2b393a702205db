// "组装拆分商品明细": the line dialog of the assembly and split, for its consumed lines (at
// the source warehouse) and its produced lines (at the target). It is the stock-in dialog:
// one state, one price (the goods' latest purchase price proposed) and the current stock
// of the goods in the warehouse of the list being edited.
#pragma once

#include "FrmStoreInDetail.h"

class TFrmStoreZuCaiDetail : public TFrmStoreInDetail {
    Q_OBJECT
public:
    explicit TFrmStoreZuCaiDetail(QWidget* parent = nullptr);
};

// Opens the assembly line dialog for a new line (GoodsCode 0) or for the current line of the
// list being edited: the consumed lines, or with Produced the produced lines; StoreID is
// that list's warehouse. Returns its LineResult.
int EditAssemblyLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc, bool Produced,
                     QWidget* parent = nullptr);
