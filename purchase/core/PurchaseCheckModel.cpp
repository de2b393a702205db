/*
 * Registers one stock document model per purchase type, receipt and return, with the shared
 * approval base.
 */
#include "PurchaseCheckModel.h"

#include "PurchaseKinds.h"
#include "PurchaseTexts.h"

#include "names/Documents.h"

namespace purchase {

PurchaseCheckModel::PurchaseCheckModel(Workstation env, QObject* parent) : ApprovalModel(env, purchasetext::ApprovalCaption, parent)
{
    // Register only StockDocumentModel objects here, because document() casts the shown model to
    // that type without a check.
    addType(int(StockDocType::PurchaseReceipt), new stock::StockDocumentModel(PurchaseReceiptKind::instance(PurchaseUse::Approval), env));
    addType(int(StockDocType::PurchaseReturn), new stock::StockDocumentModel(PurchaseReturnKind::instance(PurchaseUse::Approval), env));
}

} // namespace purchase
