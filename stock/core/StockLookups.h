// What the stock line dialogs and the goods picker read of the catalogue and the balances:
// the goods behind a typed number, the suggestions while typing, the stock figures of a
// goods in a warehouse, the goods of a folder or of a search. Every value is a bound
// parameter; the statements throw DbError.
#pragma once

#include "core/Currency.h"
#include "lists/ListQuery.h"

#include <QString>
#include <optional>

namespace stock {

// The goods whose number is :code (not stopped; the number compared without regard to
// case). A number that names no goods or two finds nothing.
QString goodsLookupSql();
// Up to 100 goods (not stopped) whose number, name, model, factory code or size contains
// :pattern ("%" and "_" typed keep their meaning).
QString goodsSuggestionSql();

// 当前库存: the balance row of the goods in that state in the warehouse; nothing when the
// warehouse has no row of it.
std::optional<Currency> currentStock(int storeId, int goodsCode, const QString& state);
// The balance row of the goods in that state in the warehouse: its quantity and average
// price (AvePrice, NULL while none is known); nothing when the warehouse has no row of it.
struct StockBalance {
    Currency quantity;
    std::optional<Currency> averagePrice;
};
std::optional<StockBalance> stockBalance(int storeId, int goodsCode, const QString& state);
// 开单数: what can still be put on a document (current stock less what open documents
// hold), dbo.fn_StoreNumber_KD mode 1.
Currency openForIssue(int storeId, int goodsCode, const QString& state);

// The goods picker's lists: the goods filed directly in a folder (with the remark as Note),
// and the goods matching the search boxes (any of them may be blank; every box given must
// match; "%" and "_" keep their meaning; no Note).
ListQuery goodsOfFolder(int muluId);
ListQuery goodsSearch(const QString& selfCode, const QString& goodsName, const QString& chucangCode, const QString& model);

} // namespace stock
