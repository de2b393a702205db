// The purchase plan (采购计划单) on the order engine: an order of type 0 that records what
// the factory intends to buy from one supplier. Saved with flags 0 (a re-save clears the
// printed and rejected bits), printed, then approved or rejected in the plan approval;
// approved plans feed purchase receipts and returns, whose lines raise the plan lines'
// received quantity (FHAmount).
#pragma once

#include "OrderKind.h"

namespace purchase {

class PurchasePlanKind : public orders::OrderKind {
public:
    static const PurchasePlanKind& instance();

    int inOutType() const override;
    int numberingKind() const override;
    int startFlags() const override { return 0; }
    QString caption() const override;
    QString numberLabel() const override;
    // The plan approval logs "审核采购计划单单号：" and "拒审采购计划单单号：".
    QString approveLabel() const override;
    QString rejectLabel() const override;
    Right editRight() const override;
    Right deleteRight() const override;
    Right printRight() const override;
    // The plan query's privileged reprint works under the plan's print right.
    Right privilegedPrintRight() const override;
    // A rejected plan is changed, saved and printed again before it can be approved.
    bool approvesRejected() const override { return false; }
    // Plans keep no address.
    bool writesUserAddress() const override { return false; }
    // The supplier is required ("请选择供应商!").
    QString noPartnerText() const override;
    PartnerKind partners() const override;
};

} // namespace purchase
