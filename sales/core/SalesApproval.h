// The approval of printed sales and returns outside their own forms by the approval form
// (出库审核), which looks a document up by its number. (The list of unapproved sales of the
// approval lists approves in place with the same kinds, SalesOutKind::approvalInstance and
// SalesReturnKind::approvalInstance, and logs under its own menu.)
//
// It approves as the sales document does (the engine's approval: the locked row's flags, the
// approval stock test of every stored line at the stored warehouse for a sale and none for
// a return, the ledger posting "销售货款" once per number with system parameter 28 = 1, the
// order quantities with 31 = 1, the receipt form with 34 = 2), with two differences: no
// receipt form opens for a part of a batch split (its number holds "-"), and the log
// entries name the approval form: "审核出库审核号：" + number and "挂账销售单号：" + number
// under the menu "出库审核".
//
//   SalesApproval approval;
//   int recnum = 0;
//   const Result<int> found = approval.find(InOutNoCode->text());
//   if (!found) { showStep(found.refusal()); return; }
//   … show the document (SalesDocument::load) …
//   if (StepResult r = approval.approve(*found, sale.shown()); !r) showStep(r); else showHint(ordertext::ApproveOk);
#pragma once

#include "StockDocument.h"

#include "core/Step.h"

#include <QString>

namespace sales {

class SalesOutKind;

class SalesApproval {
public:
    explicit SalesApproval(Workstation env);

    // A printed, unapproved sale or return of that number, not superseded by a batch split,
    // within the workstation's scopes (and the operator's own, under "own records only"):
    // its record number, or the refusal "该单号不存在或已经审核！".
    Result<int> find(const QString& number) const;
    // Approves the sale or return as it was shown (the state its form read with it: flags,
    // print count and privileged edits, DocumentEngine::shown); refusals as the sales
    // document's approval ("该单未打印!", "该单已审核，不需再审核!", the stock test's sentence)
    // and the life cycle's sentence of a document changed since it was shown (a privileged
    // edit or a reprint on another workstation); a failure throws DbError (the form shows
    // "审核出错！").
    StepResult approve(int InOutRecnum, const lifecycle::SeenState& shown);
    // The forms the last approval asked to open now that it has committed (the receipt).
    QVector<FollowUp> takeFollowUps()
    {
        QVector<FollowUp> out;
        out.swap(followUps_);
        return out;
    }

private:
    // The workstation whose log names the approval form.
    Workstation logging(const SalesOutKind& kind) const;

    Workstation env_;
    QVector<FollowUp> followUps_;
};

} // namespace sales
