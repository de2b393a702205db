// 库房期初: the opening stock of a warehouse, one row per goods and goods state from
// P_StoreInit. The operator enters quantities and average prices in the rows; the save
// writes the edited rows by key and posts, in the same transaction, whatever differs from
// what was posted before (dbo.p_StorePDPost): the opening quantities become stock once, and
// a later change moves the stock by its difference only.
#pragma once

#include "StockDocument.h"
#include "lists/ListQuery.h"

class DataSet;

namespace stock::opening {

// The rows of the warehouse for the operator: "select * from dbo.P_StoreInit(op, store)".
ListQuery rowsQuery(const QString& operatorId, int store);

// The filter boxes: each one that is not blank after trimming keeps the rows whose column
// equals the text as typed (the whole value, letter case aside).
struct Filter {
    QString SelfCode, GoodsName, Model, GoodsState;
};
// Narrows the rows read without reading them again.
void applyFilter(DataSet& rows, const Filter& filter);

// 保存: checks and writes the edited rows and posts the changes into stock: the number of
// document lines the posting wrote. A refusal changes nothing; throws DbError after rolling
// back.
Result<int> save(const Workstation& env, DataSet& rows);

} // namespace stock::opening
