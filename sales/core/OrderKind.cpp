/*
 * Holds the behaviour that order kinds share and the sales order's own answers to it. The shared
 * functions build log labels and check a header by calling back into the kind, so a kind mostly
 * supplies labels, rights and sentences. They keep no state and read the order from the document
 * passed in.
 */
#include "OrderKind.h"

#include "OrderDocument.h"
#include "SalesTexts.h"

#include "DataModule.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"
#include "names/Rights.h"

namespace sales {

QString OrderKind::printLabel() const { return ordertext::LogPrint + numberLabel(); }
QString OrderKind::approveLabel() const { return ordertext::LogApprove + numberLabel(); }
QString OrderKind::rejectLabel() const { return ordertext::LogReject + numberLabel(); }
QString OrderKind::deleteLabel() const { return ordertext::LogDelete + numberLabel(); }

QVariant OrderKind::headerValue(const OrderDocument& doc, const QString& column) const
{
    return doc.header().extra(column);
}

// The first failed check wins, so the order here decides which box gets the focus: with StoreID 3,
// ClientID 0 and no salesman, a kind that needs a partner refuses at CMBClientID. An empty
// noPartnerText() makes the partner optional.
StepResult OrderKind::checkHeader(const OrderDocument& doc) const
{
    const OrderHeader& h = doc.header();
    if (h.StoreID <= 0) return StepResult::refuse(ordertext::NoWarehouse, QStringLiteral("CMBStore"));
    const QString noPartner = noPartnerText();
    if (!noPartner.isEmpty() && h.ClientID <= 0) return StepResult::refuse(noPartner, QStringLiteral("CMBClientID"));
    if (h.SellMan.trimmed().isEmpty()) return StepResult::refuse(ordertext::NoPerson, QStringLiteral("CMBSellMan"));
    if (doc.lines().isEmpty()) return StepResult::refuse(ordertext::NoLines);
    return StepResult::done();
}

PartnerKind OrderKind::partners() const { return PartnerKind::Customer; }

// ---- sales order

const SalesOrderKind& SalesOrderKind::instance()
{
    // Built on the first call and kept until the program ends, so documents can hold references to
    // it.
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
// Through checkHeader() this sentence also makes a customer mandatory for sales orders.
QString SalesOrderKind::noPartnerText() const { return ordertext::NoCustomer; }

} // namespace sales
