// The row checks every check-item import runs before its own duplicate rule: the first reason
// in the editor's order, the catalogue's own titles and widths, and limits only where the
// catalogue keeps them.
#include "lists/CheckItemRows.h"

#include <gtest/gtest.h>

namespace {

QString utf(const char* s) { return QString::fromUtf8(s); }

CheckItemImportRow itemRow(const char* type, const char* sub, const char* begin, const char* end, const char* pass,
                           const char* fail)
{
    return {2, utf(type), utf(sub), utf(begin), utf(end), utf(pass), utf(fail), QString()};
}

} // namespace

TEST(CheckItemRows, TheFirstReasonOfTheCatalogue)
{
    const CheckItemRowRules quality{utf("质量大类"), utf("大类"), utf("小类"), 20, true};
    const CheckItemRowRules safety{utf("安全大类"), utf("大类"), utf("小类"), 20, false};
    const CheckItemRowRules assets{utf("巡检大类"), utf("巡检大类"), utf("巡检小类"), 30, true};
    const QString fail21(21, QLatin1Char('x'));
    const QString sub101(101, QLatin1Char('y'));
    struct Case {
        const CheckItemRowRules* rules;
        CheckItemImportRow row;
        const char* why;
    } cases[] = {
        {&quality, itemRow("", "", "x", "", "", ""), "质量大类为空"},   // the class comes first
        {&assets, itemRow("", "", "", "", "好", "坏"), "巡检大类为空"},
        {&quality, itemRow("外观", "", "", "", "", "坏"), "通过标题为空"},
        {&quality, itemRow("外观", "", "", "", "好", ""), "未通过标题为空"},
        {&quality, itemRow("外观", "", "", "", "好", fail21.toUtf8().constData()), "未通过标题过长"},
        {&assets, itemRow("外观", "", "", "", "好", fail21.toUtf8().constData()), ""},   // 30 wide there
        {&assets, itemRow("外观", sub101.toUtf8().constData(), "", "", "好", "坏"), "巡检小类过长"},
        {&quality, itemRow("外观", "", "1.5a", "2", "好", "坏"), "指标下限不是数字"},
        {&quality, itemRow("外观", "", "1.5", "z", "好", "坏"), "指标上限不是数字"},
        {&quality, itemRow("外观", "", "1.23456", "2", "好", "坏"), "指标下限最多4位小数：1.23456"},   // kept, not rounded
        {&quality, itemRow("外观", "", "-1.5", "2.00001", "好", "坏"), "指标上限最多4位小数：2.00001"},
        {&quality, itemRow("外观", "", "-1.5", "2.0000", "好", "坏"), ""},   // a limit below zero is a limit
        {&safety, itemRow("消防", "", "1.5a", "z", "好", "坏"), ""},   // no limits kept
        {&quality, itemRow("外观", "", "", "", "好", "坏"), ""},
    };
    for (const Case& c : cases) {
        std::optional<Currency> begin, end;
        EXPECT_EQ(checkItemRowProblem(c.row, *c.rules, begin, end), utf(c.why)) << c.row.typeName.toStdString();
    }

    std::optional<Currency> begin, end;
    ASSERT_TRUE(checkItemRowProblem(itemRow("外观", "", "1.5", "", "好", "坏"), quality, begin, end).isEmpty());
    ASSERT_TRUE(begin.has_value());
    EXPECT_EQ(begin->toString(1), QStringLiteral("1.5"));
    EXPECT_FALSE(end.has_value());   // an empty limit stores nothing
}
