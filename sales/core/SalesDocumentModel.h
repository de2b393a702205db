// The sales documents as the document-form base sees them.
//
// SalesDocumentModel: a sales outbound document (or return) on the stock-document model,
// with the sales document's own new and load (customer and member locks start afresh) and
// its approve command only while the approval is a step of its own (system parameter 32
// not 0).
//
// SalesApprovalModel: the document the approval form (出库审核) shows — a printed sale or
// return looked up by number or opened by record — on the shared approval model, whose only
// step is the approval of SalesApproval (log entries under "出库审核", no receipt form for
// the parts of a batch split).
#pragma once

#include "SalesApproval.h"
#include "SalesDocument.h"
#include "StockDocumentModel.h"

#include "docs/ApprovalModel.h"

#include <memory>

namespace sales {

class SalesDocumentModel : public stock::StockDocumentModel {
    Q_OBJECT
public:
    SalesDocumentModel(const SalesOutKind& kind, Workstation env, QObject* parent = nullptr);

    SalesDocument& sale() const { return static_cast<SalesDocument&>(document()); }

    DocCommands commands(bool editing) const override;
};

class SalesApprovalModel : public ApprovalModel {
    Q_OBJECT
public:
    explicit SalesApprovalModel(Workstation env, QObject* parent = nullptr);

    // The shown sale or return.
    SalesDocument& sale() const { return static_cast<SalesDocumentModel*>(shown())->sale(); }
    SalesApproval& approval() { return approval_; }

    // The approval of SalesApproval, logged under the approval form's name.
    StepResult approve() override;
    QVector<FollowUp> takeFollowUps() override { return approval_.takeFollowUps(); }

private:
    SalesApproval approval_;
};

} // namespace sales
