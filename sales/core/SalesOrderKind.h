// The sales order (销售订单) on the order engine of the orders area: a customer's order of
// goods, type 1, starting flags 1, numbering kind 6, under the sales order rights; the
// customer is required.
#pragma once

#include "OrderKind.h"

namespace sales {

class SalesOrderKind : public orders::OrderKind {
public:
    static const SalesOrderKind& instance();
    int inOutType() const override;
    int numberingKind() const override;
    int startFlags() const override { return 1; }
    QString caption() const override;
    QString numberLabel() const override;
    Right editRight() const override;
    Right deleteRight() const override;
    Right printRight() const override;
    Right privilegedPrintRight() const override;
    // 审核 and 拒审 of the order approval (订单审核), checked again when pressed
    Right approveRight() const override;
    QString noPartnerText() const override;
};

} // namespace sales
