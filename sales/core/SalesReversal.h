// What the delete of a sales outbound document or return takes back besides the document
// itself, inside the delete's transaction (the document's row already locked):
//
// - refusals first: a document a delivery trip has taken out (SongHuoPdDate, or a trip that
//   did not fail), and the source or a part of a batch split (InOutFlags bits 8, 16 or 32,
//   or parts numbered number + "-n" still standing) are not deleted;
// - every receipt entered for the document (FinSyInfo, source kind 12, CarCode = its
//   number) gets one negated copy numbered + "HC" under the deleting operator: the total,
//   every account, the stored value (HYMoney), the vouchers (DJQMoney) and the other part;
//   a receipt that already has its copy is not copied again;
// - the member's stored value a receipt used is given back to the member the receipt took it
//   from, by record (FinSyInfo.CustomID; CustomInfo.DanMoneys, with a journal row in
//   CustomInfo_Xf), whatever code that member or another has now; the vouchers it used
//   become usable again;
// - the ledger rows of the number other than the document's own posting (its receipts'
//   "销售收款") get negated "HC" copies likewise.
#pragma once

#include "core/Step.h"

#include <QString>

class Connection;

namespace sales {

// A sales document as a delete sees it.
struct DeletedSale {
    int InOutRecnum = 0;
    QString InOutNo;
    int InOutFlags = 0;
    int DepartID = 0;
};

// The refusal of a document that cannot be deleted (approved, dispatched, split), or done.
StepResult checkSaleDeletable(Connection& db, const DeletedSale& sale);

// Reverses the receipts and the ledger rows of the receipts as described above. Throws
// DbError; the caller's transaction rolls back.
void reverseSaleReceipts(Connection& db, const DeletedSale& sale, const QString& operatorId);

} // namespace sales
