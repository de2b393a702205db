/*
 * Gives the order engine the fixed answers that make an order a purchase plan, namely its type,
 * numbering, texts, rights and partner kind; the class adds no fields, so one shared object serves
 * every caller.
 */
#include "PurchasePlanKind.h"

#include "PurchaseTexts.h"

#include "names/Documents.h"
#include "names/NumberingKinds.h"
#include "names/Rights.h"

namespace purchase {

const PurchasePlanKind& PurchasePlanKind::instance()
{
    // Made on the first call and kept until the program ends, so the reference may be held and is
    // not owned.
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
// The same right as printRight(), so printing and reprinting are not granted apart.
Right PurchasePlanKind::privilegedPrintRight() const { return Right::PurchasePlanPrint; }

QString PurchasePlanKind::noPartnerText() const { return purchasetext::NoSupplier; }

PartnerKind PurchasePlanKind::partners() const { return PartnerKind::Supplier; }

} // namespace purchase
