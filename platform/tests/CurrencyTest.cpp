#include "core/Currency.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesAndFormatsExactly)
{
    struct Case { const char* in; const char* four; const char* two; };
    const Case cases[] = {
        {"0", "0.0000", "0.00"},
        {"12.5", "12.5000", "12.50"},
        {"-3.14159", "-3.1416", "-3.14"},
        {"1,234.5678", "1234.5678", "1234.57"},
        {" 0.00005 ", "0.0001", "0.00"},
        {"-0.00004", "0.0000", "0.00"},
        {"1e3", "1000.0000", "1000.00"},
        {"922337203685477.5807", "922337203685477.5807", "922337203685477.58"},
        {"2.345", "2.3450", "2.35"},      // half away from zero, as the server rounds
        {"-2.345", "-2.3450", "-2.35"},
    };
    for (const Case& c : cases) {
        const auto v = Currency::parse(QString::fromUtf8(c.in));
        ASSERT_TRUE(v.has_value()) << c.in;
        EXPECT_EQ(v->toString(4).toStdString(), c.four) << c.in;
        EXPECT_EQ(v->toString(2).toStdString(), c.two) << c.in;
    }
    for (const char* bad : {"", "abc", "1.2.3", "12x", "-", "."})
        EXPECT_FALSE(Currency::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Currency, ArithmeticStaysExact)
{
    // 0.1 added ten times is exactly 1, unlike a double
    Currency sum;
    for (int i = 0; i < 10; ++i) sum += *Currency::parse(QStringLiteral("0.1"));
    EXPECT_EQ(sum, Currency::fromInt(1));
    // quantity x price rounds to four decimals
    EXPECT_EQ((*Currency::parse(QStringLiteral("3.3333")) * *Currency::parse(QStringLiteral("2.5"))).toString(),
              QStringLiteral("8.3333"));
    EXPECT_EQ((Currency::fromInt(10) / Currency::fromInt(3)).toString(), QStringLiteral("3.3333"));
    EXPECT_EQ((Currency::fromInt(1) / Currency()).toString(), QStringLiteral("0.0000"));
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("19.9900"))).raw(), 199900);
    EXPECT_EQ(Currency::fromVariant(QVariant(7)).toString(0), QStringLiteral("7"));
}

// A group separator is read only between groups of three digits before the point, as a clerk
// writes thousands; anywhere else the text is no amount, never the digits run together.
TEST(Currency, GroupSeparatorsOnlyBetweenGroupsOfThree)
{
    struct Case {
        const char* in;
        const char* four;   // nullptr: no amount, with the separators named as the reason
    };
    const Case cases[] = {
        {"1,500.25", "1500.2500"}, {"1500.25", "1500.2500"}, {"-12,345,678", "-12345678.0000"},
        {"999,999", "999999.0000"}, {"1,5", nullptr},         {"12,34,5", nullptr},
        {"1234,567", nullptr},      {"0,500", nullptr},        {",500", nullptr},
        {"1,500,", nullptr},        {"1.500,25", nullptr},     {"1,,500", nullptr},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.in);
        const auto v = Currency::parse(text);
        if (c.four) {
            ASSERT_TRUE(v.has_value()) << c.in;
            EXPECT_EQ(v->toString(4).toStdString(), c.four) << c.in;
            EXPECT_TRUE(Currency::separatorFault(text).isEmpty()) << c.in;
        } else {
            EXPECT_FALSE(v.has_value()) << c.in << " read as " << v->toString(4).toStdString();
            EXPECT_EQ(Currency::separatorFault(text), QStringLiteral("（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）"))
                << c.in;
        }
    }
    // a text that is no amount for another reason is not blamed on its separators
    for (const char* other : {"1,5x", "abc", ""})
        EXPECT_TRUE(Currency::separatorFault(QString::fromLatin1(other)).isEmpty()) << other;
}

TEST(Currency, ArithmeticNeverWraps)
{
    const Currency big = *Currency::parse(QStringLiteral("614891469123685.05"));
    // three of them pass the 64-bit range and wrapped round to about 100: the sum throws
    // instead
    EXPECT_THROW(big + big + big, CurrencyOverflow);
    Currency sum = big;
    EXPECT_THROW(sum += big, CurrencyOverflow);
    EXPECT_EQ(sum, big);
    EXPECT_FALSE(Currency::checkedSum(big, big).has_value());
    EXPECT_EQ(*Currency::checkedSum(big, -big), Currency());
    const Currency max = Currency::fromRaw(INT64_MAX), min = Currency::fromRaw(INT64_MIN);
    EXPECT_THROW(min - Currency::fromRaw(1), CurrencyOverflow);
    EXPECT_THROW(-min, CurrencyOverflow);
    EXPECT_THROW(min.abs(), CurrencyOverflow);
    EXPECT_THROW(Currency::fromInt(1'000'000'000'000'000LL), CurrencyOverflow);
    EXPECT_THROW(big * Currency::fromInt(20), CurrencyOverflow);
    EXPECT_THROW(big * std::int64_t(20), CurrencyOverflow);
    EXPECT_THROW(Currency::fromDouble(1e16), CurrencyOverflow);
    EXPECT_THROW(max.rounded(0), CurrencyOverflow);
    // the largest amount still shows, rounded beyond the range
    EXPECT_EQ(max.toString(0), QStringLiteral("922337203685478"));
    EXPECT_EQ(min.toString(2), QStringLiteral("-922337203685477.58"));
    // a sum the database made beyond the range is no zero
    EXPECT_THROW(Currency::fromVariant(QVariant(QStringLiteral("1844674407371055.1600"))), CurrencyOverflow);
    EXPECT_THROW(Currency::fromVariant(QVariant(QStringLiteral("922337203685477.9999"))), CurrencyOverflow);
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("922337203685477.5807"))), max);

    // what boxes and steps take stays well inside: sums of very many such amounts still fit
    EXPECT_TRUE(Currency::parse(QStringLiteral("999999999999.9999"))->withinLimit());
    EXPECT_TRUE(Currency::parse(QStringLiteral("-999999999999.9999"))->withinLimit());
    EXPECT_FALSE(Currency::parse(QStringLiteral("1000000000000"))->withinLimit());
    EXPECT_FALSE(Currency::parse(QStringLiteral("-1000000000000"))->withinLimit());
    EXPECT_EQ(Currency::beyondLimitText(QStringLiteral("现金金额")), QStringLiteral("现金金额超出范围（金额的绝对值须小于1,000,000,000,000）！"));
}

// What a step reads from a box: an amount within the bound, or a refusal that names the box,
// never a text quietly taken for "no amount".
TEST(Currency, TypedAmountsAreReadStrictlyAndRefusedByTheirBox)
{
    struct Case {
        const char* text;
        AmountSign sign;
        const char* value;   // "" none
        const char* refusal;
    };
    const Case cases[] = {
        {"", AmountSign::NotNegative, "", ""},
        {"  ", AmountSign::Positive, "", ""},
        {"1,500.25", AmountSign::NotNegative, "1500.25", ""},
        {"0", AmountSign::NotNegative, "0", ""},
        {"-5", AmountSign::AnySign, "-5", ""},
        {"999999999999.9999", AmountSign::NotNegative, "999999999999.9999", ""},
        {"1.2.3", AmountSign::NotNegative, "", "材料成本输入错误！"},
        {"1e3", AmountSign::NotNegative, "", "材料成本输入错误！"},
        {"x", AmountSign::NotNegative, "", "材料成本输入错误！"},
        {"-", AmountSign::AnySign, "", "材料成本输入错误！"},
        // an input method in full-width mode, a decimal comma: never taken for another figure
        {"１２", AmountSign::NotNegative, "", "材料成本输入错误！"},
        {"1.50000", AmountSign::NotNegative, "1.5", ""},
        {"1.23456", AmountSign::NotNegative, "", "材料成本输入错误！（小数点后最多4位数字）"},
        {"12,5", AmountSign::NotNegative, "",
         "材料成本输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）"},
        {"-5", AmountSign::NotNegative, "", "材料成本不能为负数！"},
        {"-5", AmountSign::Positive, "", "材料成本不能为负数！"},
        {"0.00", AmountSign::Positive, "", "材料成本必须大于0！"},
        {"1000000000000", AmountSign::NotNegative, "", "材料成本超出范围（金额的绝对值须小于1,000,000,000,000）！"},
        {"900000000000000", AmountSign::NotNegative, "", "材料成本超出范围（金额的绝对值须小于1,000,000,000,000）！"},
        {"-1000000000000", AmountSign::AnySign, "", "材料成本超出范围（金额的绝对值须小于1,000,000,000,000）！"},
        // seventeen digits and more: beyond the 64-bit range, still no "no amount"
        {"12345678901234567", AmountSign::NotNegative, "", "材料成本超出范围（金额的绝对值须小于1,000,000,000,000）！"},
        {"123456789012345678901234567890", AmountSign::NotNegative, "", "材料成本超出范围（金额的绝对值须小于1,000,000,000,000）！"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const Result<std::optional<Currency>> r = ReadTypedAmount(text, QStringLiteral("材料成本"), QStringLiteral("CLCB"), c.sign);
        EXPECT_EQ(r.message(), QString::fromUtf8(c.refusal)) << c.text;
        if (*c.refusal) {
            EXPECT_FALSE(r.ok()) << c.text;
            EXPECT_EQ(r.focus(), QStringLiteral("CLCB")) << c.text;
        } else {
            ASSERT_TRUE(r.ok()) << c.text;
            EXPECT_EQ(r->has_value(), *c.value != 0) << c.text;
            if (*c.value) EXPECT_EQ(**r, *Currency::parse(QString::fromLatin1(c.value))) << c.text;
        }
        // an amount handed over already read meets the same sign and bound
        if (const std::optional<Currency> v = Currency::parseTyped(text))
            EXPECT_EQ(CheckTypedAmount(v, QStringLiteral("材料成本"), QStringLiteral("CLCB"), c.sign).message(),
                      QString::fromUtf8(c.refusal))
                << c.text;
    }
    EXPECT_TRUE(CheckTypedAmount(std::nullopt, QStringLiteral("实收金额"), QStringLiteral("ReceMoneys"), AmountSign::Positive).ok());

    // a whole number (a count) is read by the same rule, with no point at all, and told why
    const struct {
        const char* text;
        const char* value;   // "" none
        const char* refusal;
    } whole[] = {
        {"12", "12", ""},
        {"1,000", "1000", ""},
        {"12.5", "", "导入起始行输入错误！（只能输入整数）"},
        {"12.0", "", "导入起始行输入错误！（只能输入整数）"},
        {"1e2", "", "导入起始行输入错误！"},
        {"-3", "", "导入起始行不能为负数！"},
    };
    for (const auto& c : whole) {
        const Result<std::optional<Currency>> r =
            ReadTypedAmount(QString::fromUtf8(c.text), QStringLiteral("导入起始行"), QStringLiteral("StartRow"), AmountSign::NotNegative, 0);
        EXPECT_EQ(r.message(), QString::fromUtf8(c.refusal)) << c.text;
        if (*c.value) EXPECT_EQ(r.ok() ? *r : std::nullopt, Currency::parse(QString::fromLatin1(c.value))) << c.text;
    }

    // the strict reader behind the steps' own sentences: the figure written, or none
    const std::pair<const char*, const char*> typed[] = {
        {"1,500.25", "1500.25"}, {" -5 ", "-5"}, {"+7", "7"}, {".5", "0.5"}, {"1.50000", "1.5"},
        {"1e3", ""}, {"1.5E+2", ""}, {"12,5", ""}, {"１２", ""}, {"1.2.3", ""}, {"1.23456", ""}, {"", ""}, {"-", ""},
        {"5.", "5"}, {"-0", "0"}, {"007", "7"}, {"0.9615", "0.9615"}, {"-12.5", "-12.5"}, {".", ""}, {"+", ""},
        {"99999999999999.9999", "99999999999999.9999"}, {"922337203685477.5807", "922337203685477.5807"},
        {"922337203685477.5808", ""}, {"1.5 ", "1.5"},
    };
    for (const auto& [text, value] : typed) {
        const std::optional<Currency> v = Currency::parseTyped(QString::fromUtf8(text));
        if (*value) EXPECT_EQ(v, Currency::parse(QString::fromLatin1(value))) << text;
        else EXPECT_FALSE(v.has_value()) << text;
    }
}
