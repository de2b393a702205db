/*
 * Turns a kind of order into the description the shared life-cycle steps run on, and finds the
 * kind for a stored type number. The kinds share one table and one set of refusal texts. What
 * differs comes from the kind's virtual methods, which life() calls while filling the description.
 * A change in life() therefore reaches both production and outsourcing orders.
 */
#include "MadeOrderKind.h"
#include "docs/LifeCycle.h"
#include "outsourcing/OutsourcingOrderKind.h"

#include "MadeTexts.h"

#include "docs/DocumentCore.h"
#include "names/NumberingKinds.h"

namespace production {

const ProductionOrderKind& ProductionOrderKind::instance()
{
    // Built on the first call and kept until the program ends, so references and pointers to the
    // kind stay valid while documents hold them.
    static const ProductionOrderKind kind;
    return kind;
}

int ProductionOrderKind::numberingKind() const { return int(NumberingKind::ProductionOrder); }

lifecycle::DocKind MadeOrderKind::life() const
{
    lifecycle::DocKind k;
    k.table = QStringLiteral("MadeInfoMaster");
    k.key = QStringLiteral("ScRecNum");
    k.kindColumn = QStringLiteral("InOutType");
    // Both kinds sit in the same table, so this value tells their rows apart: 0 for production, 1
    // for outsourcing.
    k.kindValue = inOutType();
    k.numberColumn = QStringLiteral("InOutNo");
    k.numbering = numberingKind();
    k.flagsColumn = QStringLiteral("InOutFlags");
    k.bits.printed = madeflag::Printed;
    k.bits.approved = madeflag::Approved;
    // an edit starts the order over, unprinted, and keeps the print date: only the bit
    // tells; every print writes its printer, time and count
    k.editClears = ~0;
    k.printMarks = lifecycle::PrintMarks::EachWritten;
    k.printAgain = lifecycle::PrintAgain::UntilApproved;
    k.rowColumns = {QStringLiteral("MadeNumber"), QStringLiteral("MadePrice"), QStringLiteral("MadeGoodscode"),
                    QStringLiteral("OldInOutNo"), QStringLiteral("MadeBaoCode")};
    k.rights.edit = editRight();
    k.rights.remove = deleteRight();
    k.rights.print = printRight();
    k.rights.approve = approveRight();
    k.rights.reprint = privilegedPrintRight();
    // the scopes its lists keep
    k.departColumn = QStringLiteral("DepartID");
    k.storeColumn = QStringLiteral("StoreID");
    k.partnerColumn = QStringLiteral("ClientID");
    // ClientID holds a customer or a contractor depending on the kind, so the column needs the
    // partner kind beside it.
    k.partnerKind = partners();
    k.makerColumn = QStringLiteral("InputMan");
    k.caption = caption();
    k.printLog = QStringLiteral("打印") + numberLabel();
    k.approveLog = QStringLiteral("审核") + numberLabel();
    k.removeLog = QStringLiteral("删除") + numberLabel();
    k.ownLockWait = false;
    lifecycle::KindTexts& t = k.texts;
    t.gone = madetext::NoOrder;
    t.approvedNoChange = madetext::ApprovedNoChange;
    t.approvedAlready = madetext::ApprovedAlready;
    t.notPrinted = madetext::PrintFirst;
    t.approvedNoDelete = madetext::ApprovedNoDelete;
    t.changedBeforePrint = doctext::ChangedSinceShown;
    t.approvedReprintOnly = madetext::ApprovedOnlyPrivileged;
    t.notPrintedReprint = madetext::NotPrinted;
    t.noRightEdit = madetext::NoRightEdit;
    t.noRightRemove = madetext::NoRightDelete;
    // Printing and reprinting share one refusal because privilegedPrintRight() returns the print
    // right itself.
    t.noRightPrint = t.noRightReprint = madetext::NoRightPrint;
    t.noRightApprove = t.noRightReject = madetext::NoRightApprove;
    return k;
}

// The caller does not own the result and must test it: a type of 2, for instance, matches neither
// comparison and gives null.
const MadeOrderKind* madeOrderKind(int inOutType)
{
    if (inOutType == int(MadeType::Production)) return &ProductionOrderKind::instance();
    if (inOutType == int(MadeType::Outsourcing)) return &OutsourcingOrderKind::instance();
    return nullptr;
}

} // namespace production
