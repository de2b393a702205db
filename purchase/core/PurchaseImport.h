// What a purchase document takes from elsewhere while it is being edited: the lines of an
// approved purchase plan (receipts and returns, "计划单号") and the lines of an approved
// receipt (returns, "按采购单号退货→"). Only the document in memory changes; the database
// sees it when the document is saved.
#pragma once

#include "Workstation.h"
#include "core/Step.h"

#include <QString>

namespace stock {
class StockDocument;
}

namespace purchase {

// The approved purchase plan of that number among the plans the operator's lists show him
// (his department, warehouse, supplier and own-record scopes): its record, or the refusal
// "该单不存在或未审核！". Throws DbError.
Result<int> FindApprovedPlan(const Workstation& ws, const QString& number);

// Takes the plan into the document: warehouse, supplier, department, person responsible,
// note, contact and telephone from the plan, and its lines after the lines already there
// (the plan's goods, state, price and note). quantityMode is system parameter 23: 1 takes
// every line whole, 0 only lines with something still to receive, each with that open
// quantity, any other value every line with its open quantity. Quantities take the
// document's sign (negative on a return). Throws DbError.
void TakePlan(stock::StockDocument& doc, int OrderRecnum, int quantityMode);

// The printed and approved purchase receipt of that number among the receipts the operator's
// lists show him: its record, or the refusal "该单号不存在！". Throws DbError.
Result<int> FindApprovedReceipt(const Workstation& ws, const QString& number);

// Takes the receipt into a return: its header (warehouse, supplier, department, person,
// contact, telephone, plan number, note, pick-up request) with the receipt's number as the
// returned receipt, and every line of it negated after the lines already there. Throws
// DbError.
void TakeReceipt(stock::StockDocument& doc, int InOutRecnum);

} // namespace purchase
