/*
 * Fits sales documents to the document-form base and registers one model for sales and one for
 * returns with the approval form. Approving goes through the shared approval object, which is
 * given the document as shown.
 */
#include "SalesDocumentModel.h"

#include "SalesTexts.h"
#include "StockTexts.h"

#include "db/Connection.h"
#include "names/Documents.h"

namespace sales {

// ---- the sales document

SalesDocumentModel::SalesDocumentModel(const SalesOutKind& kind, Workstation env, QObject* parent)
    : stock::StockDocumentModel(*new SalesDocument(kind, std::move(env)), parent)
{
    // The base gets a bare reference to the new object, so this QObject parent is what deletes it.
    document().setParent(this);   // the model keeps its document
}

DocCommands SalesDocumentModel::commands(bool editing) const
{
    DocCommands c = StockDocumentModel::commands(editing);
    // The base has decided first; the approve command can only be withdrawn here, not granted.
    if (!sale().approvalShown()) c.approve = false;
    return c;
}

// ---- the approval form's document

SalesApprovalModel::SalesApprovalModel(Workstation env, QObject* parent)
    : ApprovalModel(env, salestext::ApprovalMenu, parent), approval_(env)
{
    addType(int(StockDocType::SalesOutbound), new SalesDocumentModel(SalesOutKind::approvalInstance(), env));
    addType(int(StockDocType::SalesReturn), new SalesDocumentModel(SalesReturnKind::approvalInstance(), env));
}

StepResult SalesApprovalModel::approve()
{
    const int id = documentId();
    // Both are checked before engine() is dereferenced below.
    if (id <= 0 || !engine()) return StepResult::refuse(stocktext::NoDocument);
    // the document this form shows, as it read it
    return approval_.approve(id, engine()->shown());
}

} // namespace sales
