// Document lines from a spreadsheet worksheet ("导入明细" of the document forms): each row of
// the chosen range whose goods number names a goods of the catalogue becomes one line of the
// caller's in-memory line list. The worksheet columns come from the mapping of SYS.INI
// [GoodMxInputQuery] (ImportColumns.h, kind Lines): goods number, quantity and price are
// required, state and remark optional.
//
// A row is left out, and named in the report, when its goods number is unknown, or when its
// quantity or price cell holds something that is not a number (or a quantity of 0:
// "第N行：数量错误：B02/五块"), or a number with more decimals than a line keeps
// ("第N行：数量最多4位小数：…"), or a remark longer than the list's note keeps (as wide as the
// column the lines are written to: "第N行：说明超过255个字符"). An empty
// quantity cell is 1, an empty price cell 0, a state other than the three is "成品". The
// return kinds negate the quantity. The lines that pass are appended together at the end, so
// a failure while reading leaves the list as it was.
#pragma once

#include "db/Connection.h"

#include <QMap>
#include <QString>
#include <QStringList>

class DataSet;
namespace sheet {
class Workbook;
}

namespace stock {

// The import kinds 0 … 12 and their dialog captions ("其他入库明细导入" …); empty for any
// other kind.
QString lineImportCaption(int kind);
// The return kinds (purchase and sales returns) import negated quantities.
bool lineImportNegates(int kind);

struct LineImportReport {
    int rows = 0;        // rows in the range
    int imported = 0;
    QStringList lines;   // one per row left out
    // "数据导入完成! 成功导入数据:" + imported + "条," + (rows − imported) + "条数据未能导入"
    QString summary() const;
};

// Reads rows first … last of the workbook's active worksheet with columns (mapping key →
// column letters; a key without letters is not read) and appends the lines to lines (the
// fields it has of GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit, Amount,
// SalePrice, GoodsState, Notes; on a transfer also InGoodsState and InSalePrice, on sales
// documents OldSalePrice and Discount 1). Throws DbError; nothing is appended then.
LineImportReport importLines(const sheet::Workbook& book, int first, int last, const QMap<QString, QString>& columns,
                             int kind, DataSet& lines, Connection& db = Connection::main());

} // namespace stock
