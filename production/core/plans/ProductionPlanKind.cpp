/*
 * Supplies the order engine with what is particular to a production plan: its type, numbering,
 * rights and texts, its two extra header columns and the checks before a save. The object has no
 * state of its own, so one shared instance serves all callers and each method works from the
 * document passed in. The header check reads product and quantity through headerValue, so the rule
 * for what counts as empty is kept in one place.
 */
#include "ProductionPlanKind.h"

#include "OrderDocument.h"
#include "OrderTexts.h"
#include "PlanTexts.h"

#include "core/Currency.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"
#include "names/Rights.h"

namespace production {

const ProductionPlanKind& ProductionPlanKind::instance()
{
    static const ProductionPlanKind kind;
    return kind;
}

int ProductionPlanKind::inOutType() const { return int(OrderType::ProductionPlan); }
int ProductionPlanKind::numberingKind() const { return int(NumberingKind::ProductionPlan); }
QString ProductionPlanKind::caption() const { return QStringLiteral("生产计划单"); }
QString ProductionPlanKind::numberLabel() const { return QStringLiteral("生产计划单号："); }
Right ProductionPlanKind::editRight() const { return Right::ProductionPlanEdit; }
Right ProductionPlanKind::deleteRight() const { return Right::ProductionPlanDelete; }
Right ProductionPlanKind::printRight() const { return Right::ProductionPlanPrint; }
Right ProductionPlanKind::privilegedPrintRight() const { return Right::ProductionPlanPrint; }
Right ProductionPlanKind::approveRight() const { return Right::ProductionPlanApproval; }
QString ProductionPlanKind::rejectedText() const { return plantext::RejectedNoApprove; }

QStringList ProductionPlanKind::headerColumns() const { return {plancol::PlanGoodscode, plancol::PlanNumber}; }

// Turns the raw extra value into the form to store; column names match in either case, and other
// columns pass through unchanged.
QVariant ProductionPlanKind::headerValue(const orders::OrderDocument& doc, const QString& column) const
{
    const QVariant v = doc.header().extra(column);
    // A product code of 0 or below means none chosen and becomes null: 15 stays 15, 0 turns into
    // null.
    if (column.compare(plancol::PlanGoodscode, Qt::CaseInsensitive) == 0)
        return v.isValid() && !v.isNull() && v.toInt() > 0 ? QVariant(v.toInt()) : QVariant();
    // Going through Currency keeps the quantity an exact decimal.
    if (column.compare(plancol::PlanNumber, Qt::CaseInsensitive) == 0)
        return v.isValid() && !v.isNull() ? Currency::fromVariant(v).toVariant() : QVariant();
    return v;
}

// Stops at the first failure, so the operator gets one message at a time, in this order.
StepResult ProductionPlanKind::checkHeader(const orders::OrderDocument& doc) const
{
    const orders::OrderHeader& h = doc.header();
    if (h.StoreID <= 0) return StepResult::refuse(ordertext::NoWarehouse, QStringLiteral("CMBStore"));
    if (h.SellMan.trimmed().isEmpty()) return StepResult::refuse(ordertext::NoPerson, QStringLiteral("CMBSellMan"));
    if (headerValue(doc, plancol::PlanGoodscode).isNull()) return StepResult::refuse(plantext::NoProduct, QStringLiteral("PlanGoodsCode"));
    if (headerValue(doc, plancol::PlanNumber).isNull()) return StepResult::refuse(plantext::NoPlanNumber, QStringLiteral("PlanNumber"));
    return StepResult::done();
}

} // namespace production
