// The figures the members' workbook imports read besides text: a date that the program's date
// boxes can hold, an amount that the program keeps exactly. A cell that fails is named by its
// column's caption and its text; the import puts "第N行：" before it, as every import names the
// rows it leaves out.
#pragma once

#include "core/Currency.h"
#include "core/Step.h"

#include <QDate>
#include <QString>

namespace members {

// The day of a cell ("2030-01-31", "2030/1/31", "2030-1-31", "2030.1.31", "20300131", or a
// date and time); refused as caption + "不是日期", or, for a day the date boxes cannot hold
// (before 1901-01-02, which they show as no date, or past 9999-12-31), caption +
// "超出范围（1901-01-02至9999-12-31）：" + the cell.
Result<QDate> importDate(const QString& caption, const QString& cell);

// An amount above zero (a face value); refused as caption + "不是大于0的金额", or, when it
// carries more decimals than the program keeps (four), caption + "超过4位小数：" + the cell
// instead of being rounded.
Result<Currency> importPositiveAmount(const QString& caption, const QString& cell);

} // namespace members
