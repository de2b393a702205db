/*
 * Approves listed stock documents in place and words the log entries the way their list does.
 * approve checks the operator's right, reads the document's type, maps list and type to a kind,
 * and runs that kind's own approval step on a freshly loaded document. The forms that step asks
 * for wait in followUps_ until takeFollowUps hands them over, which has to happen before the next
 * approve clears them. approveAll repeats this per item and gathers the refusals, which
 * ApprovalSummary turns into one message.
 */
#include "InPlaceApproval.h"

#include "core/Utf8.h"

#include "PurchaseKinds.h"
#include "SalesKinds.h"
#include "StockDocument.h"
#include "StockKinds.h"
#include "StockTexts.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "names/Documents.h"

namespace decision {

namespace {

// The log of a list: the menu and number label of its approval and of its ledger posting.
struct ListLog {
    QString approveMenu, approveLabel, postMenu, postLabel;
};

ListLog listLog(StockList list)
{
    switch (list) {
    case StockList::Purchase: return {u("采购审核"), u("采购单号："), u("采购审核"), u("采购单号：")};
    case StockList::Sales: return {u("出库审核"), u("销售单号："), u("出库审核"), u("销售单号：")};
    // The one list whose approval and ledger posting are logged under different menus.
    case StockList::OtherIn: return {u("其他审核"), u("其他入库单号："), u("入库审核"), u("其他入库单号：")};
    case StockList::OtherOut: return {u("出库审核"), u("其他出库单号："), u("出库审核"), u("其他出库单号：")};
    case StockList::Transfer: return {u("调拨单"), u("调拨单号："), u("调拨单"), u("调拨单号：")};
    }
    return {};
}

// The kind a listed document is approved as: the kind its own form approves it with (the
// sales kinds as the approval form uses them: no receipt form for a part of a batch split).
const stock::StockKind* kindOf(StockList list, int type)
{
    // A type that does not belong to the list yields null, which approve reports as NoDocument: a
    // sales return's record number given to the OtherIn list is refused, not approved.
    switch (list) {
    case StockList::Purchase:
        return purchase::PurchaseKindOf(type, purchase::PurchaseUse::Form);
    case StockList::Sales:
        if (type == int(StockDocType::SalesOutbound)) return &sales::SalesOutKind::approvalInstance();
        if (type == int(StockDocType::SalesReturn)) return &sales::SalesReturnKind::approvalInstance();
        return nullptr;
    case StockList::OtherIn: return type == int(StockDocType::OtherIn) ? &stock::OtherStockInKind::instance() : nullptr;
    case StockList::OtherOut: return type == int(StockDocType::OtherOut) ? &stock::OtherStockOutKind::instance() : nullptr;
    case StockList::Transfer: return type == int(StockDocType::Transfer) ? &stock::TransferKind::instance() : nullptr;
    }
    return nullptr;
}

} // namespace

InPlaceApproval::InPlaceApproval(StockList list, Workstation env) : list_(list), env_(std::move(env)) {}

Workstation InPlaceApproval::logging(const QString& approveLabel, const QString& postLabel) const
{
    Workstation env = env_;
    // An empty log stays empty; wrapped, it would look set and fail when called.
    if (!env_.log) return env;
    const ListLog names = listLog(list_);
    const QString approved = stocktext::LogApprove + approveLabel;
    const QString posted = stocktext::LogPost + postLabel;
    // The closure holds copies, so it does not depend on this object's lifetime. The menu it is
    // given is dropped. A remark starting with LogApprove plus the kind's label keeps its tail,
    // the number, behind the list's label; a posting remark likewise, and any other remark passes
    // unchanged under the approval menu.
    env.log = [log = env_.log, names, approved, posted](const QString&, const QString& remark) {
        if (remark.startsWith(approved))
            log(names.approveMenu, stocktext::LogApprove + names.approveLabel + remark.mid(approved.size()));
        else if (remark.startsWith(posted))
            log(names.postMenu, stocktext::LogPost + names.postLabel + remark.mid(posted.size()));
        else
            log(names.approveMenu, remark);
    };
    return env;
}

StepResult InPlaceApproval::approve(int InOutRecnum, const lifecycle::SeenState& shown)
{
    followUps_.clear();
    if (!env_.right(stockListSetup(list_).approveRight)) return StepResult::refuse(stocktext::NoRightApprove);
    // The type is read first because the document can only be constructed with its kind. No row or
    // a null type ends in NoDocument.
    const QVariant type = env_.connection().scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                                   {{QStringLiteral(":r"), InOutRecnum}});
    const stock::StockKind* kind = type.isValid() && !type.isNull() ? kindOf(list_, type.toInt()) : nullptr;
    if (!kind) return StepResult::refuse(stocktext::NoDocument);
    stock::StockDocument doc(*kind, logging(kind->numberLabel(), kind->numberLabel()));
    if (!doc.load(InOutRecnum)) return StepResult::refuse(stocktext::NoDocument);
    const StepResult r = doc.approve(shown);
    followUps_ = doc.takeFollowUps();
    return r;
}

QVector<FollowUp> InPlaceApproval::takeFollowUps()
{
    QVector<FollowUp> out;
    // The swap empties the member, so a second call returns nothing and no form opens twice.
    out.swap(followUps_);
    return out;
}

InPlaceApproval::Outcome InPlaceApproval::approveAll(const QList<Item>& items,
                                                     const std::function<void(const QVector<FollowUp>&)>& opened,
                                                     const std::function<void(const std::exception&)>& failed)
{
    Outcome out;
    for (const Item& item : items) {
        StepResult r;
        try {
            r = approve(item.InOutRecnum, item.shown);
        } catch (const DbError& e) {
            if (failed) failed(e);
            r = StepResult::refuse(stocktext::ApproveFailed);
        }
        if (!r) {
            out.refusals << item.number + u("：") + r.message();
            continue;
        }
        ++out.approved;
        const QVector<FollowUp> follow = takeFollowUps();
        if (opened && !follow.isEmpty()) opened(follow);
    }
    return out;
}

QString ApprovalSummary(const InPlaceApproval::Outcome& outcome)
{
    QString text = u("审核成功 %1 张单据。").arg(outcome.approved);
    // With 3 approved and 1 refused, the text gives 3, then 1, then the refusal on its own line.
    // The refusals are joined on after arg, so a percent sign in them is not taken as a
    // placeholder.
    if (!outcome.refusals.isEmpty())
        text += u("\n以下 %1 张单据没有审核：\n").arg(outcome.refusals.size()) + outcome.refusals.join(QLatin1Char('\n'));
    return text;
}

} // namespace decision
