#include "OrderKind.h"

#include "OrderDocument.h"
#include "OrderTexts.h"

namespace orders {

QString OrderKind::printLabel() const { return ordertext::LogPrint + numberLabel(); }
QString OrderKind::approveLabel() const { return ordertext::LogApprove + numberLabel(); }
QString OrderKind::rejectLabel() const { return ordertext::LogReject + numberLabel(); }
QString OrderKind::deleteLabel() const { return ordertext::LogDelete + numberLabel(); }

QString OrderKind::rejectedText() const { return ordertext::RejectedNoApprove; }

QVariant OrderKind::headerValue(const OrderDocument& doc, const QString& column) const
{
    return doc.header().extra(column);
}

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

} // namespace orders
