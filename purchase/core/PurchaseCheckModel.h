// The document of the receipt approval form (入库审核): one printed purchase receipt or
// return at a time, whichever type the loaded number has, on the shared approval model. It
// shows the document as it is stored and offers only the approval, which the stock engine
// runs with the purchase kind of the document's type, logged as "采购审核".
#pragma once

#include "StockDocumentModel.h"

#include "docs/ApprovalModel.h"

namespace purchase {

class PurchaseCheckModel : public ApprovalModel {
    Q_OBJECT
public:
    explicit PurchaseCheckModel(Workstation env, QObject* parent = nullptr);

    // The shown document (a receipt or a return).
    stock::StockDocument& document() const { return static_cast<stock::StockDocumentModel*>(shown())->document(); }
};

} // namespace purchase
