// The production plan (生产计划单) on the order engine: an order of type 2 that plans the
// production of a quantity of one product (PlanGoodscode, PlanNumber) for a warehouse, with
// the auxiliary materials (辅料) as its lines. A save writes the flags 2 — a saved plan counts
// as printed, so it waits for approval at once — and takes it out of a rejection; print,
// approval and rejection are the engine's. Approved plans are imported by production and
// outsourcing orders, whose approval raises the plan's ordered quantity (PlanBooking.h).
#pragma once

#include "OrderKind.h"

namespace production {

class ProductionPlanKind : public orders::OrderKind {
public:
    static const ProductionPlanKind& instance();

    int inOutType() const override;
    int numberingKind() const override;
    int startFlags() const override { return 2; }
    QString caption() const override;
    QString numberLabel() const override;
    Right editRight() const override;
    Right deleteRight() const override;
    Right printRight() const override;
    // The plan query's privileged print works under the plan's print right.
    Right privilegedPrintRight() const override;
    Right approveRight() const override;
    // A rejected plan is changed and saved again before it can be approved: the approver
    // then sees what the rejection asked for, and a plan never carries an approval and a
    // rejection that stands at once.
    bool approvesRejected() const override { return false; }
    QString rejectedText() const override;
    bool hasProduct() const override { return true; }
    // PlanGoodscode (NULL while none is chosen) and PlanNumber (exact, NULL when empty).
    QStringList headerColumns() const override;
    QVariant headerValue(const orders::OrderDocument& doc, const QString& column) const override;
    // Warehouse, person responsible, product, planned quantity; a plan may have no lines.
    StepResult checkHeader(const orders::OrderDocument& doc) const override;
};

namespace plancol {
inline const QString PlanGoodscode = QStringLiteral("PlanGoodscode");
inline const QString PlanNumber = QStringLiteral("PlanNumber");
} // namespace plancol

} // namespace production
