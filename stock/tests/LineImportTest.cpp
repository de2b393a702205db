// The line import step read from a workbook laid out the way other writers lay them out
// (platform/tests/sheet/fixtures): its rows become lines, and a quantity that is a formula
// saved without its result is a refused row, not a quantity of 1.
#include "StockFixture.h"

#include "LineImport.h"
#include "db/DataSet.h"
#include "sheet/Workbook.h"

namespace {

class LineImportTest : public StockTest {};

// Written the way openpyxl writes: the sheet named from the package root, formulas without
// their results.
TEST_F(LineImportTest, RowsOfAWorkbookWithTargetsFromThePackageRootBecomeLines)
{
    addGoods(QStringLiteral("B01"));
    addGoods(QStringLiteral("B02"));
    sheet::Workbook book;
    book.open(QStringLiteral(SHEET_FIXTURES "/absolute-targets.xlsx"));
    DataSet lines(db());
    QVector<FieldDef> fields;
    for (const char* name : {"SelfCode", "Amount", "SalePrice"}) {
        FieldDef f;
        f.name = QLatin1String(name);
        f.type = f.name == QLatin1String("SelfCode") ? FieldType::String : FieldType::Money;
        fields << f;
    }
    lines.createFields(fields);
    const QMap<QString, QString> columns{{QStringLiteral("CMBSelfCode"), QStringLiteral("A")},
                                         {QStringLiteral("CMBAmount"), QStringLiteral("B")},
                                         {QStringLiteral("CMBSalePrice"), QStringLiteral("C")}};

    const stock::LineImportReport report = stock::importLines(book, 2, 4, columns, 0, lines);
    EXPECT_EQ(report.imported, 2);
    // row 4: B2+B3 saved without its result, named as what it is with its row and column
    EXPECT_EQ(report.lines, QStringList{u("第4行：数量（B列）是公式，但没有保存计算结果（请在电子表格程序中重新计算并保存后再导入）")});
    ASSERT_EQ(lines.recordCount(), 2);
    const char* want[][3] = {{"B01", "5", "2"}, {"B02", "3", "0.5"}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(lines.value(r, QStringLiteral("SelfCode")).toString(), QLatin1String(want[r][0]));
        EXPECT_EQ(Currency::fromVariant(lines.value(r, QStringLiteral("Amount"))), money(want[r][1]));
        EXPECT_EQ(Currency::fromVariant(lines.value(r, QStringLiteral("SalePrice"))), money(want[r][2]));
    }
}

} // namespace
