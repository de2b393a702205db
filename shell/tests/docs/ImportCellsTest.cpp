// What every import checks in a cell before it stores the value: dates the date boxes hold,
// figures without a meaningless sign, amounts never rounded without a word; each fault names
// the column and the cell.
#include "docs/ImportCells.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(ImportCellsTest, DatesOutsideTheDateBoxesAreRefusedWithTheirColumn)
{
    // A case has either a value or a fault, except for the empty cell, which has neither: nothing
    // entered is not an error here.
    struct Case {
        const char* text;
        QDateTime value;   // invalid: none
        const char* fault;
    };
    // There are two faults: text that cannot be read as a date, and a date outside the range. Both
    // ends of the range still pass, and the day beyond each is refused. Bare digits count as
    // serial days, so 0 and 99999999 are out of range while -1 is no date. Mixed separators such
    // as 2026-3/1 are not read.
    const Case cases[] = {
        {"", {}, ""},
        {"2026-03-01", QDateTime(QDate(2026, 3, 1), QTime(0, 0)), ""},
        {"2026/3/1 8:05", QDateTime(QDate(2026, 3, 1), QTime(8, 5)), ""},
        {"2026.3.1 08:05:30", QDateTime(QDate(2026, 3, 1), QTime(8, 5, 30)), ""},
        {"46082", QDateTime(QDate(2026, 3, 1), QTime(0, 0)), ""},   // a workbook's serial day
        {"1901-01-02", QDateTime(QDate(1901, 1, 2), QTime(0, 0)), ""},
        {"9999-12-30", QDateTime(QDate(9999, 12, 30), QTime(0, 0)), ""},
        {"9999-12-31", {}, "发票日期超出范围（1901-01-02至9999-12-30）：9999-12-31"},
        {"0001-01-01", {}, "发票日期超出范围（1901-01-02至9999-12-30）：0001-01-01"},
        {"1901-01-01", {}, "发票日期超出范围（1901-01-02至9999-12-30）：1901-01-01"},
        {"10000-01-01", {}, "发票日期超出范围（1901-01-02至9999-12-30）：10000-01-01"},
        {"0", {}, "发票日期超出范围（1901-01-02至9999-12-30）：0"},
        {"99999999", {}, "发票日期超出范围（1901-01-02至9999-12-30）：99999999"},
        {"2026-02-30", {}, "发票日期不是有效的日期：2026-02-30"},
        {"2026-03-01 25:00", {}, "发票日期不是有效的日期：2026-03-01 25:00"},
        {"2026-3/1", {}, "发票日期不是有效的日期：2026-3/1"},
        {"=TODAY()", {}, "发票日期不是有效的日期：=TODAY()"},
        {"-1", {}, "发票日期不是有效的日期：-1"},
    };
    for (const Case& c : cases) {
        // The caller supplies the column's name, which opens the fault text; the cell's own text
        // closes it.
        const CellValue<QDateTime> v = ImportDateTime(u("发票日期"), QString::fromUtf8(c.text));
        EXPECT_EQ(v.fault, u(c.fault)) << c.text;
        // A lacking value becomes an invalid QDateTime. Qt treats two invalid ones as equal, so
        // the cases without a value compare correctly.
        EXPECT_EQ(v.value.value_or(QDateTime()), c.value) << c.text;
    }
}

TEST(ImportCellsTest, FiguresKeepTheirSignAndTheirDecimalsOrAreRefused)
{
    // The sign rule belongs to the case because the same text can pass under one rule and fail
    // under another: -5 is a value with AnySign and a fault with the other two.
    struct Case {
        const char* text;
        CellSign sign;
        const char* value;   // "" none
        const char* fault;
    };
    // One fault is reported per cell, and the order shows in the cases: 0.00001 under Positive is
    // refused for its decimals, not as a zero. Exponents are resolved before the decimals are
    // counted, so 1.2345e2 passes as 123.45 and 1e-5 has five. The bound itself is excluded:
    // 999999999999.9999 passes, 1000000000000 does not.
    const Case cases[] = {
        {"", CellSign::NotNegative, "", ""},
        {"1000.1234", CellSign::NotNegative, "1000.1234", ""},
        {"1,234.5", CellSign::NotNegative, "1234.5", ""},
        {"1.50000", CellSign::NotNegative, "1.5", ""},          // trailing zeros round nothing
        {"1.2345e2", CellSign::NotNegative, "123.45", ""},
        {"0", CellSign::NotNegative, "0", ""},
        {"-5", CellSign::AnySign, "-5", ""},
        {"-5", CellSign::NotNegative, "", "金额不能为负数：-5"},
        {"1.23456", CellSign::NotNegative, "", "金额最多4位小数：1.23456"},
        {"-0.00001", CellSign::AnySign, "", "金额最多4位小数：-0.00001"},
        {"1e-5", CellSign::NotNegative, "", "金额最多4位小数：1e-5"},
        {"abc", CellSign::NotNegative, "", "金额不是有效的数字：abc"},
        {"NaN", CellSign::NotNegative, "", "金额不是有效的数字：NaN"},
        {"1e308", CellSign::NotNegative, "", "金额不是有效的数字：1e308"},
        {"=1+1", CellSign::NotNegative, "", "金额不是有效的数字：=1+1"},
        {"0.0001", CellSign::Positive, "0.0001", ""},
        {"0", CellSign::Positive, "", "金额必须大于0：0"},
        {"0.0000", CellSign::Positive, "", "金额必须大于0：0.0000"},
        {"-5", CellSign::Positive, "", "金额必须大于0：-5"},
        {"0.00001", CellSign::Positive, "", "金额最多4位小数：0.00001"},   // not a zero typed
        // within the one bound of every amount, however many digits
        {"999999999999.9999", CellSign::NotNegative, "999999999999.9999", ""},
        {"-999999999999.9999", CellSign::AnySign, "-999999999999.9999", ""},
        {"1000000000000", CellSign::NotNegative, "", "金额超出范围（金额的绝对值须小于1,000,000,000,000）：1000000000000"},
        {"900000000000000", CellSign::Positive, "", "金额超出范围（金额的绝对值须小于1,000,000,000,000）：900000000000000"},
        {"-1,000,000,000,000", CellSign::AnySign, "", "金额超出范围（金额的绝对值须小于1,000,000,000,000）：-1,000,000,000,000"},
        {"12345678901234567890", CellSign::NotNegative, "", "金额超出范围（金额的绝对值须小于1,000,000,000,000）：12345678901234567890"},
        {"1.2.3", CellSign::NotNegative, "", "金额不是有效的数字：1.2.3"},
    };
    for (const Case& c : cases) {
        const CellValue<Currency> v = ImportAmount(u("金额"), QString::fromUtf8(c.text), c.sign);
        EXPECT_EQ(v.fault, u(c.fault)) << c.text;
        // Compared as text with four decimals, so that an empty string can stand for no value and
        // remain distinct from a zero.
        EXPECT_EQ(v.value ? v.value->toString(4) : QString(),
                  *c.value ? Currency::parse(QString::fromLatin1(c.value))->toString(4) : QString())
            << c.text;
    }

    struct Whole {
        const char* text;
        std::optional<int> value;
        const char* fault;
    };
    // 7.0 is whole and passes. 1.00001 is called no whole number instead of having too many
    // decimals, and so is 3000000000, which exceeds the 2147483647 of a 32-bit int.
    const Whole wholes[] = {
        {"", std::nullopt, ""},
        {"120000", 120000, ""},
        {"7.0", 7, ""},
        {"-1", std::nullopt, "座位不能为负数：-1"},
        {"1.5", std::nullopt, "座位不是有效的整数：1.5"},
        {"1.00001", std::nullopt, "座位不是有效的整数：1.00001"},
        {"3000000000", std::nullopt, "座位不是有效的整数：3000000000"},
        {"四", std::nullopt, "座位不是有效的整数：四"},
    };
    for (const Whole& w : wholes) {
        // Called without a sign rule. The refusal of -1 above shows that negative numbers are then
        // not accepted.
        const CellValue<int> v = ImportWholeNumber(u("座位"), QString::fromUtf8(w.text));
        EXPECT_EQ(v.fault, u(w.fault)) << w.text;
        EXPECT_EQ(v.value, w.value) << w.text;
    }
    // The smallest number that Positive takes is 1; zero gets its own sentence.
    EXPECT_EQ(ImportWholeNumber(u("座位"), u("0"), CellSign::Positive).fault, u("座位必须大于0：0"));
    EXPECT_EQ(ImportWholeNumber(u("座位"), u("1"), CellSign::Positive).value, 1);
}

} // namespace
