// "采购退货明细": the line dialog of the purchase return. The quantity is typed as the number
// of units going back and stored negated; a stored line shows its quantity turned round.
#pragma once

#include "FrmStoreInDetail.h"

class TFrmCaigouOutDetail : public TFrmStoreInDetail {
    Q_OBJECT
public:
    explicit TFrmCaigouOutDetail(QWidget* parent = nullptr);

protected:
    QString storedAmountText() const override;
    Currency typedAmount(const Currency& stored) const override { return -stored; }
};

int EditPurchaseReturnLine(int GoodsCode, int StoreID, const QString& GoodsState, stock::StockDocument& doc,
                           QWidget* parent = nullptr);
