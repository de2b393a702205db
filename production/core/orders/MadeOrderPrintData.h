// The data of the printed production or outsourcing order: "Doc", one row with the order's
// header, its product and the names, and "Lines", its material lines with their amounts.
// The printing of the order (打印) fills its template with them after the print step has
// committed.
#pragma once

#include <QString>

class Connection;
class DataSet;

namespace production {

// The template of an order type: "生产单" (0), "委托加工单" (1).
QString madeOrderTemplate(int inOutType);
// Opens both datasets for the order; returns the template name, empty when there is no
// order ScRecNum. Throws DbError.
QString openMadeOrderPrintData(Connection& db, int ScRecNum, DataSet& doc, DataSet& lines);

} // namespace production
