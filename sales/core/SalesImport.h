// Sales outbound documents from a worksheet ("导入销售单"). The mapped columns (SYS.INI
// [SetSellInfoQuery], ImportColumns.h) give each row a sale's header fields and one line;
// rows with the same source number (原单号) are one sale, a row without one is a sale of its
// own. Every sale goes through the sales document's own steps, exactly as if it had been
// typed: the customer, department and salesman are those the sales form offers the operator
// (by name, the salesman also by staff code), the goods those its line dialog finds, the
// price the one typed in the row — or, when the cell is empty, the one the line dialog
// proposes (the customer's price list or promotion of the sale's day, else the list price)
// — and the save runs the stock test, numbering, cost and commissions in its transaction.
//
// A sale is imported whole or not at all: a row that cannot be read (an unknown customer,
// goods or salesman, a date or number that is none, a text too long) keeps every row of its
// sale out (so does a quantity or price with more decimals than a sale keeps, and a price
// below zero), and a sale the save refuses (a line short of stock) is left out with the save's
// sentence. The report names each such row; the sales saved before stay saved. The source
// number goes into the remark ("原单号："), and so does the installation date, which a sale
// has no column for. Imported sales are saved, not printed.
#pragma once

#include "StockDocument.h"
#include "db/DbError.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace sheet {
class Workbook;
}

namespace sales {

struct SalesImportField {
    QString key;       // the mapping key and the column combo's name ("CMBInOutNo")
    QString caption;   // the check box's caption ("原单号")
};
// The seventeen fields in the dialog's order.
const QVector<SalesImportField>& SalesImportFields();

struct SalesImportReport {
    int rows = 0;           // rows of the range that hold anything
    int imported = 0;       // rows imported as lines of a saved sale
    int sales = 0;          // sales saved
    QStringList numbers;    // their numbers
    QStringList lines;      // the result memo: each sale saved, each row left out and why
    // The failure that stopped the import (a lost connection, a failing read): the sales
    // saved before it stay saved and are listed above; nothing after it was imported.
    std::optional<DbError> failure;
    // "数据导入完成! 成功导入数据:" + imported + "条," + (rows − imported) + "条数据未能导入"
    QString summary() const;
};

// Reads rows first … last of the workbook's active worksheet with columns (key → column
// letters; a key without letters is not read) and saves the sales into warehouse storeId.
// progress, when given, learns how many rows have been dealt with. A sale whose save fails
// in the database is reported and the import goes on; a failing read or a lost connection
// stops it, kept in the report's failure.
SalesImportReport ImportSales(const sheet::Workbook& book, int first, int last, const QMap<QString, QString>& columns,
                              int storeId, const Workstation& env,
                              const std::function<void(int)>& progress = {});

} // namespace sales
