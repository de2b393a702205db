// Approval in place (立即审核) of the stock documents the approval lists show: the document is
// approved by the approval step of its own kind (stock::StockDocument::approve, with the kind
// its own form uses), never by a copy of it. The step locks the document's rows (a transfer's
// out row by its record and the in row by number and type) and takes the state from the
// locked rows, so two workstations approving one document approve it once and the second
// is refused with "该单已审核，不需再审核!"; the approval compares the row with the state the
// list read and showed (stockListShown: its state, print count and changes), so that a
// document printed again, rejected or changed by a privileged edit since the list showed it
// is refused with the life cycle's sentence until the list shows it again; the approval stock
// test sums the lines of one
// goods and state; the ledger posting, the order quantities and the receipt or payment form
// follow the system parameters as in the document's form. The receipt or payment form is
// not opened inside the approval: the step names it, and the list opens it once the approval
// has committed (takeFollowUps, OpenFollowUps); cancelling it leaves the approval.
//
// The log entries name the list's menu and texts ("出库审核", "审核销售单号：" + number and
// "挂账销售单号：" + number for the sales list, and so on for the other lists).
//
// Several ticked documents are approved one after another, each in its own short
// transaction; a refusal or failure of one is kept with its number and the others go on.
//
//   InPlaceApproval approval(StockList::Sales, Workstation::program());
//   if (StepResult r = approval.approve(recnum, stockListShown(list)); !r) showStep(r);
//   else { OpenFollowUps(approval.takeFollowUps()); showHint(stocktext::ApproveOk); }
#pragma once

#include "ApprovalLists.h"

#include "core/Step.h"
#include "docs/DocumentCore.h"

#include <QList>
#include <QString>
#include <QVector>
#include <functional>

namespace decision {

class InPlaceApproval {
public:
    InPlaceApproval(StockList list, Workstation env);

    // Approves the listed document (a transfer by its out row). Refusals: no right for the
    // list ("你没有权限审核！"), a document not of the list ("该单号不存在！"), and those of the
    // kind's approval step ("该单未打印!", "该单已审核，不需再审核!", the stock test's sentence,
    // the sentence of a document changed since shown, as the list's row shows it).
    // A failure throws DbError after the step's transaction was rolled back.
    StepResult approve(int InOutRecnum, const lifecycle::SeenState& shown);
    // The forms the last approval asked to open now that it has committed.
    QVector<FollowUp> takeFollowUps();

    // What approving several documents came to.
    struct Outcome {
        int approved = 0;
        QStringList refusals;   // "number：sentence", in list order
    };
    // Approves each document in turn; after each approval that committed, opened(followUps)
    // runs (the list opens the receipt or payment form there, outside any transaction). A
    // database failure of one document counts as its refusal with failedText; failed(error)
    // lets the form write the error log.
    struct Item {
        int InOutRecnum = 0;
        QString number;
        lifecycle::SeenState shown;   // the row as the list showed it
    };
    Outcome approveAll(const QList<Item>& items, const std::function<void(const QVector<FollowUp>&)>& opened,
                       const std::function<void(const std::exception&)>& failed = {});

private:
    Workstation logging(const QString& approveLabel, const QString& postLabel) const;

    StockList list_;
    Workstation env_;
    QVector<FollowUp> followUps_;
};

// The message after several documents: "审核成功 n 张单据。" and the refusals one per line.
QString ApprovalSummary(const InPlaceApproval::Outcome& outcome);

} // namespace decision
