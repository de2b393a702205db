#include "PurchasePlanKind.h"

#include "OrderDocument.h"
#include "PurchaseTexts.h"
#include "SalesTexts.h"

#include "DataModule.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"
#include "names/Rights.h"

namespace purchase {

const PurchasePlanKind& PurchasePlanKind::instance()
{
    static const PurchasePlanKind kind;
    return kind;
}

int PurchasePlanKind::inOutType() const { return int(OrderType::PurchasePlan); }
int PurchasePlanKind::numberingKind() const { return int(NumberingKind::PurchasePlan); }
QString PurchasePlanKind::caption() const { return QStringLiteral("采购计划单"); }
QString PurchasePlanKind::numberLabel() const { return QStringLiteral("采购计划单号："); }
QString PurchasePlanKind::approveLabel() const { return QStringLiteral("审核采购计划单单号："); }
QString PurchasePlanKind::rejectLabel() const { return QStringLiteral("拒审采购计划单单号："); }
Right PurchasePlanKind::editRight() const { return Right::PurchasePlanEdit; }
Right PurchasePlanKind::deleteRight() const { return Right::PurchasePlanDelete; }
Right PurchasePlanKind::printRight() const { return Right::PurchasePlanPrint; }
Right PurchasePlanKind::privilegedPrintRight() const { return Right::PurchasePlanPrint; }

StepResult PurchasePlanKind::checkHeader(const sales::OrderDocument& doc) const
{
    const sales::OrderHeader& h = doc.header();
    if (h.StoreID <= 0) return StepResult::refuse(ordertext::NoWarehouse, QStringLiteral("CMBStore"));
    if (h.ClientID <= 0) return StepResult::refuse(purchasetext::NoSupplier, QStringLiteral("CMBClientID"));
    if (h.SellMan.trimmed().isEmpty()) return StepResult::refuse(ordertext::NoPerson, QStringLiteral("CMBSellMan"));
    if (doc.lines().isEmpty()) return StepResult::refuse(ordertext::NoLines);
    return StepResult::done();
}

PartnerKind PurchasePlanKind::partners() const { return PartnerKind::Supplier; }

} // namespace purchase
