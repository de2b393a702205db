#include "OrderKind.h"
#include "docs/LifeCycle.h"

#include "OrderDocument.h"
#include "OrderTexts.h"

#include "docs/DocumentCore.h"
#include "names/Documents.h"

namespace orders {

QString OrderKind::printLabel() const { return ordertext::LogPrint + numberLabel(); }
QString OrderKind::approveLabel() const { return ordertext::LogApprove + numberLabel(); }
QString OrderKind::rejectLabel() const { return ordertext::LogReject + numberLabel(); }
QString OrderKind::deleteLabel() const { return ordertext::LogDelete + numberLabel(); }

QString OrderKind::rejectedText() const { return ordertext::RejectedNoApprove; }

lifecycle::DocKind OrderKind::life() const
{
    lifecycle::DocKind k;
    k.table = QStringLiteral("OrderInOut");
    k.key = QStringLiteral("OrderRecnum");
    k.kindColumn = QStringLiteral("InOutType");
    k.kindValue = inOutType();
    k.numberColumn = QStringLiteral("InOutNo");
    k.numbering = numberingKind();
    k.flagsColumn = QStringLiteral("InOutFlags");
    k.bits.printed = orderflag::Printed;
    k.bits.approved = orderflag::Approved;
    k.bits.rejected = orderflag::Rejected;
    // a re-save clears the printed bit and keeps the print date: only the bit tells; every
    // print writes its printer, time and count
    k.printMarks = lifecycle::PrintMarks::EachWritten;
    // an edit starts the order over as its kind starts one: unprinted and out of its
    // rejection (a production plan, which waits for approval once saved, printed at once)
    k.editClears = ~0;
    k.editSets = startFlags();
    k.approves = approvesRejected() ? lifecycle::Approves::PrintedRowsEvenRejected : lifecycle::Approves::PrintedRows;
    k.printAgain = lifecycle::PrintAgain::UntilApproved;
    k.rejectManColumn = QStringLiteral("ReslutMan");
    k.rejectDateColumn = QStringLiteral("ReslutDate");
    k.rejectNoteColumn = QStringLiteral("ReslutNote");
    k.rights.edit = editRight();
    k.rights.remove = deleteRight();
    k.rights.print = printRight();
    k.rights.approve = k.rights.reject = approveRight();
    k.rights.reprint = privilegedPrintRight();
    // the scopes its lists keep
    k.departColumn = QStringLiteral("DepartID");
    k.storeColumn = QStringLiteral("StoreID");
    k.partnerColumn = QStringLiteral("ClientID");
    k.partnerKind = partners();
    k.makerColumn = QStringLiteral("ZDMan");
    k.caption = caption();
    k.printLog = printLabel();
    k.approveLog = approveLabel();
    k.rejectLog = rejectLabel();
    k.removeLog = deleteLabel();
    k.ownLockWait = false;
    lifecycle::KindTexts& t = k.texts;
    t.gone = ordertext::NoOrder;
    t.approvedNoChange = ordertext::ApprovedNoChange;
    t.approvedAlready = ordertext::ApprovedNoMore;
    // only a printed order waits for approval; one saved again since is no longer the one
    // the approver was shown
    t.notPrinted = ordertext::NotWaiting;
    t.approvedNoDelete = ordertext::ApprovedNoDelete;
    t.rejectedAlready = rejectedText();
    t.changedSinceShown = ordertext::ChangedElsewhere;
    t.changedBeforePrint = doctext::ChangedSinceShown;
    t.noReason = ordertext::NoReason;
    t.approvedReprintOnly = ordertext::ApprovedOnlyPrivileged;
    t.notPrintedReprint = ordertext::NotPrinted;
    t.noRightEdit = ordertext::NoRightEdit;
    t.noRightRemove = ordertext::NoRightDelete;
    t.noRightPrint = t.noRightReprint = ordertext::NoRightPrint;
    t.noRightApprove = t.noRightReject = ordertext::NoRightApprove;
    return k;
}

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
