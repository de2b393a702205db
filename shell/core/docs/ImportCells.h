// What every spreadsheet import checks in a cell's text before it stores the value, so that
// no import stores a date the program's date boxes cannot hold, a negative figure where a
// negative means nothing, or an amount rounded without a word. Each check gives the value,
// or the fault the import reports for the row — the column named, then why, then the cell:
//
//   const CellValue<Currency> sum = ImportAmount(QStringLiteral("发票金额"), text);
//   if (!sum) return leaveOut(QStringLiteral("第%1行：").arg(row) + sum.fault);   // "发票金额不能为负数：-5"
//   store(sum.value);   // none for an empty cell
//
// An empty text gives no value and no fault: whether a column may stay empty is the import's.
#pragma once

#include "core/Currency.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

class Connection;
namespace sheet {
class Workbook;
}

template <class T>
struct CellValue {
    std::optional<T> value;   // none for an empty cell and for a fault
    QString fault;            // why the cell cannot be stored; empty when it can
    explicit operator bool() const { return fault.isEmpty(); }
};

enum class CellSign { NotNegative, AnySign, Positive };

// A date, or a date with its time of day, within the dates the program's date boxes hold
// (1901-01-02 to 9999-12-30): "yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d" or "yyyy.M.d", each
// optionally followed by " H:mm" or " H:mm:ss" (so the workbook reader writes date cells), or
// a workbook's serial day number. Faults: column + "不是有效的日期：" + text, column +
// "超出范围（1901-01-02至9999-12-30）：" + text.
CellValue<QDateTime> ImportDateTime(const QString& column, const QString& text);

// An amount kept with the program's four decimals, within the bound every amount of the
// program keeps (Currency::amountLimit()). Faults: column + "不是有效的数字：" + text,
// column + "不能为负数：" + text (NotNegative), column + "必须大于0：" + text (Positive, for
// a negative as for a zero), column + "超出范围（金额的绝对值须小于1,000,000,000,000）：" +
// text (however many digits the number has), column + "最多4位小数：" + text (more decimals
// would be rounded away; "0.00001" is told so, not as a zero).
CellValue<Currency> ImportAmount(const QString& column, const QString& text, CellSign sign = CellSign::NotNegative);

// A whole number (a mileage, a number of seats). Faults: column + "不是有效的整数：" + text
// (also a fraction and a number beyond the column's range), column + "不能为负数：" + text
// (NotNegative), column + "必须大于0：" + text (Positive).
CellValue<int> ImportWholeNumber(const QString& column, const QString& text, CellSign sign = CellSign::NotNegative);

// A worksheet cell that holds an error value (#N/A, #DIV/0!, #VALUE! …), a formula saved
// without its result or a text that cannot be stored as it stands is no empty cell: its row is
// refused, never stored with an empty cell's default. The fault names the column and what the
// cell holds: caption + "（D列）是错误值：#N/A", caption + "（D列）是公式，但没有保存计算结果
// （请在电子表格程序中重新计算并保存后再导入）", or caption + "（D列）含有不能保存的字符（空字符
// 或残缺的文字），请在电子表格程序中改正后再导入"; "" for any other cell and for a column not given.
QString ImportCellFault(const sheet::Workbook& book, int row, const QString& column, const QString& caption);
// The same by the column's 1-based number (0: none).
QString ImportCellFault(const sheet::Workbook& book, int row, int column, const QString& caption);

// The text columns of a table, as wide as the database declares them: an import checks each
// text against the column it goes to before it stores it, so that an over-long text is the
// row's fault, with its column named, and never the database's "value too long" stopping the
// import without a row.
class ImportTextWidths {
public:
    ImportTextWidths(Connection& db, const QString& table);
    // The most characters column holds; 0 for a column without a bound (or none of the table).
    int width(const QString& column) const;
    // caption + "超过%1个字符" when text is longer than column holds; "" when it fits.
    QString fault(const QString& column, const QString& caption, const QString& text) const;

private:
    QHash<QString, int> widths_;   // lower-case column name → characters
};
