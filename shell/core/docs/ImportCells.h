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
#include <QString>
#include <optional>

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

// An amount kept with the program's four decimals. Faults: column + "不是有效的数字：" + text,
// column + "不能为负数：" + text (NotNegative), column + "必须大于0：" + text (Positive, for
// a negative as for a zero), column + "最多4位小数：" + text (more decimals would be rounded
// away; "0.00001" is told so, not as a zero).
CellValue<Currency> ImportAmount(const QString& column, const QString& text, CellSign sign = CellSign::NotNegative);

// A whole number (a mileage, a number of seats). Faults: column + "不是有效的整数：" + text
// (also a fraction and a number beyond the column's range), column + "不能为负数：" + text
// (NotNegative), column + "必须大于0：" + text (Positive).
CellValue<int> ImportWholeNumber(const QString& column, const QString& text, CellSign sign = CellSign::NotNegative);
