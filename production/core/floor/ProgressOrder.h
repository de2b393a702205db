// The order that the single-order forms of the production floor work on (工序进度,
// 生产派工及工时, 生产特权修改, the intake and completion forms): found by its number within the operator's scopes, and its
// header with the names the forms show, read in one statement.
#pragma once

#include "orders/MadeOrderQuery.h"

#include "core/Step.h"
#include "lists/ListQuery.h"

namespace production {

inline const QString NotPrintedText = QStringLiteral("该单号不存在或未打印！");

// The columns by which the lists of production and outsourcing orders keep to the operator's
// scopes, on the order (alias "a") joined to its product ("c"): department, warehouse, partner
// (customers and suppliers), the product's goods folder and own records (InputMan).
const ScopeColumns& productionOrderScopes();

// The refusal a form shows when the order is not in the state its step needs.
QString orderRefusalFor(HubStep step);

// The order numbered number (trimmed) as the step needs it: approved (printed for the
// privileged edit), of the product in the catalogue, within the operator's department,
// warehouse, partner and goods-folder scopes and, under own-records, made by the operator;
// then in the state orderReadyFor asks (for completion: not completed yet). Its ScRecNum, or
// the step's refusal (focus InOutNoCode); a blank number is refused without a sentence.
// Throws DbError.
Result<int> findOrderForStep(const Workstation& ws, const QString& number, HubStep step);

// Whether the order ScRecNum lies within the operator's scopes as the number look-up finds
// orders (departments, warehouses, partners, goods folders and, under own-records, made by
// the operator): done, or OutsideScopeText. A step that works on an order it was handed
// tests it inside its transaction, after locking the order. Throws DbError.
StepResult orderInScope(const Workstation& ws, int ScRecNum);

// The order with the names the headers show: StoreName, ClientName, DepartName,
// SellManName, InputManName, CheckManName; the product's SelfCode, GoodsName, Model, Style
// and GoodsTitle (name, model and style in one); NoSuccNumber (still to make) and GXID, the
// folder whose process steps apply to the product (below 1: none).
ListQuery orderHeaderQuery(int ScRecNum);

} // namespace production
