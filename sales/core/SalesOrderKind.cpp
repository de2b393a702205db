/*
 * Answers the order engine's questions about a sales order with constants: its type and numbering
 * numbers, its captions and the right each step needs.
 */
#include "SalesOrderKind.h"

#include "OrderTexts.h"

#include "names/Documents.h"
#include "names/NumberingKinds.h"

namespace sales {

const SalesOrderKind& SalesOrderKind::instance()
{
    // Built on the first call and kept until the program ends, so references handed out stay
    // valid. It has no data members of its own here, which lets all callers share the one object.
    static const SalesOrderKind kind;
    return kind;
}

int SalesOrderKind::inOutType() const { return int(OrderType::SalesOrder); }
int SalesOrderKind::numberingKind() const { return int(NumberingKind::SalesOrder); }
QString SalesOrderKind::caption() const { return QStringLiteral("销售订单"); }
QString SalesOrderKind::numberLabel() const { return QStringLiteral("销售订单号："); }
Right SalesOrderKind::editRight() const { return Right::SalesOrderEdit; }
Right SalesOrderKind::deleteRight() const { return Right::SalesOrderDelete; }
Right SalesOrderKind::printRight() const { return Right::SalesOrderPrint; }
Right SalesOrderKind::approveRight() const { return Right::SalesOrderApproval; }
// The privileged reprint of the order query works under the order's print right.
Right SalesOrderKind::privilegedPrintRight() const { return Right::SalesOrderPrint; }
QString SalesOrderKind::noPartnerText() const { return ordertext::NoCustomer; }

} // namespace sales
