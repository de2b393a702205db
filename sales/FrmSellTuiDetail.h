// "销售退货明细": the line dialog of the sales return. It is the sales line dialog for a
// quantity given back: the operator types the quantity returned, the line holds it negated;
// a goods taken anew is proposed at its list price.
#pragma once

#include "FrmSellOutDetail.h"

class TFrmSellTuiDetail : public TFrmSellOutDetail {
    Q_OBJECT
public:
    explicit TFrmSellTuiDetail(QWidget* parent = nullptr);
};

// Opens the return's line dialog for a new line (GoodsCode 0) or the document's current
// line; the state combo starts on GoodsState, else on "成品". Returns its LineResult.
int ShowSalesReturnLine(int GoodsCode, int StoreID, const QString& GoodsState, sales::SalesDocument& doc, QWidget* parent = nullptr);
