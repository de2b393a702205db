// The statements that read the data of the printed documents. Each names its columns the
// way the shipped templates use them; values arrive as bound parameters.
#pragma once

#include <QString>

namespace printsql {

// "(name of the staff member whose code is in column)", "管理员" for the administrator.
QString PersonName(const QString& column);
// "(text of lookup list itemId for the code in column)".
QString LookupText(int itemId, const QString& column);

bool IsPairedType(int InOutType);
QString StockTypeName(int InOutType);

// :id the document row (the out row of a pair), :inrow the in row of a pair (-1 when none),
// :typename the kind's name.
QString StockDoc();
// The lines of a stock document of the type; :id and :inrow as above. The unit cost
// (CBPrice) is filled only when cost is true (the operator may see costs), else empty.
QString StockLines(int InOutType, bool cost);
// The production intake (type 20) in the columns its template shares with the intake form;
// :id the document, :zd the operator's name.
QString ProductionIntakeDoc();

// :id the order, :typename the kind's name.
QString OrderDoc();
QString OrderLines();

// The goods lines of a delivery or pick-up note; :id the stock document.
QString DeliveryLines();

} // namespace printsql
