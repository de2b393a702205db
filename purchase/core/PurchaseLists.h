// The lists of the purchase forms: the open documents a document form steps through.
#pragma once

#include "core/Step.h"
#include "lists/ListQuery.h"

namespace purchase {

// The columns by which the lists of purchase receipts and returns keep to the operator's
// scopes: department, warehouse, supplier and own records (ZDMan).
const ScopeColumns& purchaseDocumentScopes();

// The purchase documents of a type (11 receipts, 12 returns) that a document form steps
// through: not approved, or not printed when the installation has no separate approval step
// (system parameter 32 = 0); within the operator's department, warehouse and supplier
// scopes, only the operator's own under "own records only"; in the order they were made.
ListQuery openPurchaseDocuments(const DataScopes& scopes, int InOutType, bool unprintedOnly);

// The printed, unapproved purchase receipt or return of that number within the operator's
// scopes (and own records, where they apply): its record, or the refusal
// "该单号不存在或已经审核！". Throws DbError.
Result<int> FindApprovableDocument(const Workstation& ws, const QString& number);

} // namespace purchase
