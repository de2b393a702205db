/*
 * Finds a printed sale or return by its number and approves it on behalf of a separate approval
 * form. find() yields the record number, the form shows that document, and approve() runs the
 * stock document's own approval against the state the form showed. Forms to open afterwards wait
 * in followUps_ until takeFollowUps() empties it.
 */
#include "SalesApproval.h"

#include "SalesKinds.h"
#include "SalesTexts.h"
#include "StockTexts.h"

#include "RowScope.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"
#include "names/Documents.h"

namespace sales {

SalesApproval::SalesApproval(Workstation env) : env_(std::move(env)) {}

Result<int> SalesApproval::find(const QString& number) const
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return Result<int>::refuse(salestext::NotWaiting, QStringLiteral("InOutNoCode"));
    // Masking with both bits and asking for Printed alone drops documents that are already
    // approved. Nothing is locked here, so the row can still change before approve() runs.
    const TypedLookup waiting{QStringLiteral("select InOutRecnum from StoreGoodsInOut where %1 and %2"
                                             " and InOutType in (16, 17)")
                                  .arg(flagsCondition("InOutFlags", stockflag::Printed | stockflag::Approved, stockflag::Printed),
                                       flagsClear("InOutFlags", stockflag::SplitHidden)),
                              QStringLiteral("InOutNo = :typed"), salesDocumentScopes(), QString(), QStringLiteral("InOutRecnum")};
    const QVariant id = findTyped(env_, waiting, no);
    if (!id.isValid() || id.isNull()) return Result<int>::refuse(salestext::NotWaiting, QStringLiteral("InOutNoCode"));
    return id.toInt();
}

Workstation SalesApproval::logging(const SalesOutKind& kind) const
{
    // the approval form writes its log entries under its own name
    Workstation env = env_;
    // With no log function there is nothing to wrap; a wrapper would call an empty function and
    // throw.
    if (!env_.log) return env;
    const QString approved = stocktext::LogApprove + kind.numberLabel();
    const QString posted = stocktext::LogPost + kind.numberLabel();
    // The menu passed in is ignored. A matching prefix is replaced and the number behind it kept;
    // a posting gets the sale's label even for a return, and other remarks pass unchanged.
    env.log = [log = env_.log, approved, posted](const QString&, const QString& remark) {
        QString text = remark;
        if (text.startsWith(approved))
            text = stocktext::LogApprove + salestext::ApprovalLogLabel + text.mid(approved.size());
        else if (text.startsWith(posted))
            text = stocktext::LogPost + SalesOutKind::instance().numberLabel() + text.mid(posted.size());
        log(salestext::ApprovalMenu, text);
    };
    return env;
}

StepResult SalesApproval::approve(int InOutRecnum, const lifecycle::SeenState& shown)
{
    // Cleared first, so a refusal or an exception leaves no forms from an earlier approval.
    followUps_.clear();
    const QVariant type = env_.connection().scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                                   {{QStringLiteral(":r"), InOutRecnum}});
    // A missing record reads as type 0 and, like any other type, leaves kind null and is refused.
    const SalesOutKind* kind = nullptr;
    if (type.toInt() == int(StockDocType::SalesOutbound)) kind = &SalesOutKind::approvalInstance();
    if (type.toInt() == int(StockDocType::SalesReturn)) kind = &SalesReturnKind::approvalInstance();
    if (!type.isValid() || !kind) return StepResult::refuse(stocktext::NoDocument);
    // the step runs on this form's kind and log, and compares the row with the state the
    // approver was shown, not with a copy read now
    stock::StockDocument doc(*kind, logging(*kind));
    if (!doc.load(InOutRecnum)) return StepResult::refuse(stocktext::NoDocument);
    const StepResult r = doc.approve(shown);
    // doc is local, so its follow-ups must be taken before it goes out of scope.
    followUps_ = doc.takeFollowUps();
    return r;
}

} // namespace sales
