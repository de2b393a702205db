// The outsourcing order (委托加工单, InOutType 1): production that a contractor (委托单位, a
// supplier) carries out for the factory. It runs every step of the production order on the
// same columns; it draws its numbers from series 49, names a contractor always, works under
// the rights 2015xx and has no process steps, progress or dispatched hours.
#pragma once

#include "orders/MadeOrderKind.h"

namespace production {

class OutsourcingOrderKind : public MadeOrderKind {
public:
    static const OutsourcingOrderKind& instance();

    MadeType type() const override { return MadeType::Outsourcing; }
    int numberingKind() const override;
    QString caption() const override { return QStringLiteral("委托加工单"); }
    Right editRight() const override { return Right::OutsourcingOrderEdit; }
    Right deleteRight() const override { return Right::OutsourcingOrderDelete; }
    Right printRight() const override { return Right::OutsourcingOrderPrint; }
    Right approveRight() const override { return Right::OutsourcingOrderApprove; }
    Right trackingRight() const override { return Right::OutsourcingOrderTracking; }
    Right picturesRight() const override { return Right::OutsourcingOrderPictures; }
    PartnerKind partners() const override { return PartnerKind::Supplier; }
    QString noPartnerText() const override { return QStringLiteral("请选择委托单位！"); }
    bool hasProcess() const override { return false; }
};

} // namespace production
