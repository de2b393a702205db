// The sales documents as the document-form base sees them.
//
// SalesDocumentModel: a sales outbound document (or return) on the stock-document model,
// with the sales document's own new and load (customer and member locks start afresh) and
// its approve command only while the approval is a step of its own (system parameter 32
// not 0).
//
// SalesApprovalModel: the document the approval form (出库审核) shows — a printed sale or
// return looked up by number or opened by record — read-only, whose only step is the
// approval of SalesApproval (log entries under "出库审核", no receipt form for the parts of
// a batch split).
#pragma once

#include "SalesApproval.h"
#include "SalesDocument.h"
#include "StockDocumentModel.h"

#include <memory>

namespace sales {

class SalesDocumentModel : public stock::StockDocumentModel {
    Q_OBJECT
public:
    SalesDocumentModel(const SalesOutKind& kind, Workstation env, QObject* parent = nullptr);

    SalesDocument& sale() const { return static_cast<SalesDocument&>(document()); }

    DocCommands commands(bool editing) const override;
};

class SalesApprovalModel : public DocumentModel {
    Q_OBJECT
public:
    explicit SalesApprovalModel(Workstation env, QObject* parent = nullptr);
    ~SalesApprovalModel() override;

    // The shown sale or return.
    SalesDocument& sale() const { return shown_->sale(); }
    SalesApproval& approval() { return approval_; }
    DocumentEngine* engine() const override { return &shown_->sale(); }

    QString caption() const override;
    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;
    // Only 审核, for a shown document and an operator with the approval right.
    DocCommands commands(bool editing) const override;
    Right rightOf(DocStep step) const override;

    void startNew(const QDateTime& date = QDateTime()) override;
    // A sale or a return; false for any other document.
    bool load(int documentId) override;

    // The approval of the shown document; saving, printing and deleting are not this form's.
    StepResult approve() override;
    StepResult save() override;
    StepResult print(const DocumentSeen& seen) override;
    StepResult remove() override;
    QVector<FollowUp> takeFollowUps() override { return approval_.takeFollowUps(); }

private:
    SalesApproval approval_;
    SalesDocumentModel* sales_;
    SalesDocumentModel* returns_;
    SalesDocumentModel* shown_;
};

} // namespace sales
