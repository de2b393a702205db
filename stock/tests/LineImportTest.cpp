// The line import step read from workbooks laid out the way other writers lay them out
// (platform/tests/sheet/fixtures, WorkbookFiles.h): its rows become lines, and a quantity that
// is a formula saved without its result is a refused row, not a quantity of 1.
#include "StockFixture.h"

#include "LineImport.h"
#include "WorkbookFiles.h"
#include "db/DataSet.h"
#include "sheet/Workbook.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class LineImportTest : public StockTest {
protected:
    // An empty line list with the fields given (a text field for SelfCode and Notes, money
    // for the others).
    void makeLines(DataSet& lines, std::initializer_list<const char*> names)
    {
        QVector<FieldDef> fields;
        for (const char* name : names) {
            FieldDef f;
            f.name = QLatin1String(name);
            f.type = f.name == QLatin1String("SelfCode") || f.name == QLatin1String("Notes") ? FieldType::String : FieldType::Money;
            fields << f;
        }
        lines.createFields(fields);
    }
};

// Written the way openpyxl writes: the sheet named from the package root, formulas without
// their results.
TEST_F(LineImportTest, RowsOfAWorkbookWithTargetsFromThePackageRootBecomeLines)
{
    addGoods(QStringLiteral("B01"));
    addGoods(QStringLiteral("B02"));
    sheet::Workbook book;
    book.open(QStringLiteral(SHEET_FIXTURES "/absolute-targets.xlsx"));
    DataSet lines(db());
    makeLines(lines, {"SelfCode", "Amount", "SalePrice"});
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

// The sheet of goods lines of the workbook reader's tests, as a clerk imports it. From the
// .ods every row the file stores once for several becomes its line (B01 three times, not
// once); from the .xls and the .xlsx a row whose text no column can store as it stands is
// refused by its row and column, and the other rows become lines.
TEST_F(LineImportTest, RepeatedRowsBecomeLinesAndTextsNoColumnCanStoreAreRefusedByRow)
{
    addGoods(QStringLiteral("B01"));
    addGoods(QStringLiteral("B02"));
    const QMap<QString, QString> columns{{QStringLiteral("CMBSelfCode"), QStringLiteral("A")},
                                         {QStringLiteral("CMBAmount"), QStringLiteral("B")},
                                         {QStringLiteral("CMBSalePrice"), QStringLiteral("C")},
                                         {QStringLiteral("CMBNote"), QStringLiteral("D")}};
    const QString unstorable = u("含有不能保存的字符（空字符或残缺的文字），请在电子表格程序中改正后再导入");
    const struct {
        const char* name;
        QByteArray file;
        int last;
        QStringList refused;
        QVector<QStringList> lines;   // SelfCode, Amount, SalePrice, Notes
    } books[] = {
        {"明细.ods", workbookfiles::linesOds(), 7,
         {u("第6行：单价（C列）是错误值：#DIV/0!"), u("第7行：单价（C列）是错误值：#DIV/0!")},
         {{u("B01"), u("10"), u("2"), u("红砖")}, {u("B01"), u("10"), u("2"), u("红砖")}, {u("B01"), u("10"), u("2"), u("红砖")},
          {u("B02"), u("3"), u("3"), QString()}}},
        {"明细.xls", workbookfiles::linesXls(), 5,
         {u("第3行：商品编码（A列）") + unstorable, u("第4行：说明（D列）") + unstorable},
         {{u("B01"), u("10"), u("2"), u("红砖")}, {u("B02"), u("4"), u("0.5"), u("好砖") + workbookfiles::emoji()}}},
        {"明细.xlsx", workbookfiles::linesXlsx(), 5,
         {u("第3行：商品编码（A列）") + unstorable, u("第4行：说明（D列）") + unstorable},
         {{u("B01"), u("10"), u("2"), u("红砖")}, {u("B02"), u("4"), u("0.5"), u("好砖") + workbookfiles::emoji()}}},
    };
    QTemporaryDir dir;
    for (const auto& b : books) {
        SCOPED_TRACE(b.name);
        const QString path = dir.filePath(QString::fromUtf8(b.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.file);
        f.close();
        sheet::Workbook book;
        book.open(path);
        DataSet lines(db());
        makeLines(lines, {"SelfCode", "Amount", "SalePrice", "Notes"});

        const stock::LineImportReport report = stock::importLines(book, 2, b.last, columns, 0, lines);
        EXPECT_EQ(report.lines, b.refused);
        EXPECT_EQ(report.imported, b.lines.size());
        ASSERT_EQ(lines.recordCount(), b.lines.size());
        for (int r = 0; r < lines.recordCount(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(lines.value(r, QStringLiteral("SelfCode")).toString(), b.lines[r][0]);
            EXPECT_EQ(Currency::fromVariant(lines.value(r, QStringLiteral("Amount"))), *Currency::parse(b.lines[r][1]));
            EXPECT_EQ(Currency::fromVariant(lines.value(r, QStringLiteral("SalePrice"))), *Currency::parse(b.lines[r][2]));
            EXPECT_EQ(lines.value(r, QStringLiteral("Notes")).toString(), b.lines[r][3]);
        }
    }
}

} // namespace
