// The sales import: sales read from a workbook the test writes, each saved whole through the
// sales document's steps or left out with the reason, and the dialog around it.
#include "SettingsFixture.h"

#include "FrmSellDataInPut.h"
#include "SalesImport.h"
#include "docs/ImportColumns.h"
#include "sheet/Workbook.h"
#include "sys/SysInfo.h"
#include "ui/IdComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <xlsxwriter.h>

using namespace sales;

namespace {

class SalesImportTest : public SettingsTest {
protected:
    // Columns: A 原单号, B 销售日期, C 门店, D 销售人员, E 商品编码, F 数量, G 单价, H 商品状态,
    // I 说明, J 备注, K 安装日期, L 部门. Row 8 is empty; row 9 has its date as a date cell.
    QString writeWorkbook()
    {
        const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("sales.xlsx"));
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "销售");
        lxw_format* dateFormat = workbook_add_format(wb);
        format_set_num_format(dateFormat, "yyyy-mm-dd");
        const char* rows[][12] = {
            {"原单号", "日期", "门店", "业务员", "编码", "数量", "单价", "状态", "说明", "备注", "安装", "部门"},
            // a sale of two lines: the salesman by name, the second line at the customer's price
            {"XS1", "2024-05-10", "宏达建材", "业务员0101", "B01", "10", "8", "成品", "第一行", "老系统", "2024-05-20", "销售部"},
            {"XS1", "2024-05-10", "宏达建材", "业务员0101", "t01", "5", "", "其他", "", "", "", ""},
            // a sale with a goods that does not exist: left out whole
            {"XS2", "2024-05-11", "新城装饰", "0102", "B01", "2", "8", "", "", "", "", ""},
            {"XS2", "2024-05-11", "新城装饰", "0102", "X99", "1", "8", "", "", "", "", ""},
            {"XS3", "2024-05-12", "不存在的店", "0101", "B01", "1", "8", "", "", "", "", ""},
            // more than the warehouse holds
            {"XS4", "2024-05-12", "宏达建材", "0101", "B01", "500", "8", "", "", "", "", ""},
            {"", "", "", "", "", "", "", "", "", "", "", ""},
            // no source number: a sale of its own; a salesman code with "_"
            {"", "", "宏达建材", "01_9", "T01", "1", "9", "", "", "", "", ""},
            {"XS5", "2024-05-13", "宏达建材", "0101", "B01", "一箱", "8", "", "", "", "", ""},
        };
        int r = 0;
        for (const auto& row : rows) {
            for (int c = 0; c < 12; ++c) {
                if (!*row[c]) continue;
                // quantities and prices that read as numbers go in as number cells
                bool numeric = false;
                const double value = QString::fromUtf8(row[c]).toDouble(&numeric);
                if (r > 0 && numeric && (c == 5 || c == 6)) worksheet_write_number(s, lxw_row_t(r), lxw_col_t(c), value, nullptr);
                else worksheet_write_string(s, lxw_row_t(r), lxw_col_t(c), row[c], nullptr);
            }
            ++r;
        }
        lxw_datetime day = {2024, 5, 13, 0, 0, 0};
        worksheet_write_datetime(s, 8, 1, &day, dateFormat);
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return path;
    }
    static QMap<QString, QString> mapping()
    {
        return {{QStringLiteral("CMBInOutNo"), QStringLiteral("A")},  {QStringLiteral("CMBInOutDate"), QStringLiteral("B")},
                {QStringLiteral("CMBClientID"), QStringLiteral("C")}, {QStringLiteral("CMBSellMan"), QStringLiteral("D")},
                {QStringLiteral("CMBSelfCode"), QStringLiteral("E")}, {QStringLiteral("CMBAmount"), QStringLiteral("F")},
                {QStringLiteral("CMBSalePrice"), QStringLiteral("G")}, {QStringLiteral("CMBGoodsState"), QStringLiteral("H")},
                {QStringLiteral("CMBNotes"), QStringLiteral("I")},    {QStringLiteral("CMBMemos"), QStringLiteral("J")},
                {QStringLiteral("CMBFixOrderDate"), QStringLiteral("K")}, {QStringLiteral("CMBDepartID"), QStringLiteral("L")}};
    }
    int sales() { return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 16")); }
};

// A price of #N/A is no empty price (which the import would take from the price list), nor a
// date of #VALUE! an empty date: the row is refused naming the row, the column and what the
// cell holds, and nothing of it is saved.
TEST_F(SalesImportTest, CellsHoldingErrorValuesAreRefusedNotTakenAsEmpty)
{
    receive(Store, brick, "20");
    const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("errors.xlsx"));
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "销售");
        const char* rows[][7] = {{"XS1", "2024-05-10", "宏达建材", "0101", "B01", "10", ""},
                                 {"XS2", "", "宏达建材", "0101", "B01", "2", "8"},
                                 {"XS3", "2024-05-10", "宏达建材", "0101", "B01", "1", "8"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 7; ++c)
                if (*rows[r][c]) worksheet_write_string(s, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c], nullptr);
        worksheet_write_formula_str(s, 1, 6, "=VLOOKUP(E2,价格!A:B,2,0)", nullptr, "#N/A");
        worksheet_write_formula_str(s, 2, 1, "=DATEVALUE(\"五月\")", nullptr, "#VALUE!");
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    sheet::Workbook book;
    book.open(path);
    const SalesImportReport report = ImportSales(book, 2, 4, mapping(), Store, env(), [](int) {});
    ASSERT_EQ(report.numbers.size(), 1);
    EXPECT_EQ(report.lines, (QStringList{u("第2行：单价（G列）是错误值：#N/A"), u("第3行：销售日期（B列）是错误值：#VALUE!"),
                                         u("第4行：原单号XS3导入为销售单") + report.numbers[0]}));
    EXPECT_EQ(sales(), 1);
}

TEST_F(SalesImportTest, EachSaleIsSavedWholeThroughTheSalesStepsOrLeftOutWithItsReason)
{
    // the customer's price for T01 in May, a commission rate on B01
    sql(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, SetValue, BeginDate, EndDate)"
                       " VALUES (0, 7, :g, 9.5, '2024-05-01 14:23', '2024-05-31 14:23')"),
        {{QStringLiteral(":g"), tile}});
    sql(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, SetValue) VALUES (2, 7, :g, 5)"),
        {{QStringLiteral(":g"), brick}});
    receive(Store, brick, "20");
    receive(Store, tile, "20");

    sheet::Workbook book;
    book.open(writeWorkbook());
    QList<int> progress;
    const SalesImportReport report = ImportSales(book, 2, 10, mapping(), Store, env(), [&](int n) { progress << n; });

    EXPECT_FALSE(report.failure.has_value());
    EXPECT_EQ(report.summary(), u("数据导入完成! 成功导入数据:3条,5条数据未能导入"));
    EXPECT_EQ(report.sales, 2);
    EXPECT_EQ(sales(), 2);
    EXPECT_EQ(progress.last(), 8);
    ASSERT_EQ(report.numbers.size(), 2);
    EXPECT_EQ(report.lines,
              (QStringList{u("第2-3行：原单号XS1导入为销售单") + report.numbers[0],
                           u("第4行：同一销售单有错误行，未导入"),
                           u("第5行：商品不存在：X99"),
                           u("第6行：门店不存在：不存在的店"),
                           u("第7行：原单号XS4未导入：商品编号/名称:B01/B01砖是负库不允许保存！"),
                           u("第9行：导入为销售单") + report.numbers[1],
                           u("第10行：商品数量输入错误！ B01")}));

    // the two-line sale: header from its first row, the source number in the remark
    const int xs1 = scalar(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :n"),
                           {{QStringLiteral(":n"), report.numbers[0]}})
                        .toInt();
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', to_char(InOutDate, 'YYYY-MM-DD'), ClientID, DepartID, SellMan, StoreID,"
                                    " InOutFlags, ZDMan, DJMoneys, Note) FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                     {{QStringLiteral(":r"), xs1}})
                  .toString(),
              u("2024-05-10|7|3|0101|1|1|0101|127.5000|老系统 原单号：XS1 安装日期：2024-05-20"));
    // a typed price at its list price; an empty one proposed from the price list of the day;
    // a state that is none of the three is a finished product; commissions as for a typed line
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(concat_ws('/', GoodsCode, GoodsState, Amount, SalePrice, OldSalePrice, Discount,"
                                    " TcMoney, nullif(Notes, '')), ' ; ' ORDER BY GoodsCode) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"),
                     {{QStringLiteral(":r"), xs1}})
                  .toString(),
              QStringLiteral("%1/成品/10.0000/8.0000/8.0000/1.0000/0.4000/第一行 ; %2/成品/5.0000/9.5000/10.0000/0.9500/0.0000")
                  .arg(brick)
                  .arg(tile));
    EXPECT_EQ(logged(u("销售单号：") + report.numbers[0], u("销售单")), 1);

    // the sale of its own: the date from a date cell, the salesman by his whole code
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', to_char(InOutDate, 'YYYY-MM-DD'), SellMan, DepartID, nullif(Note, ''))"
                                    " FROM StoreGoodsInOut WHERE InOutNo = :n"),
                     {{QStringLiteral(":n"), report.numbers[1]}})
                  .toString(),
              QStringLiteral("2024-05-13|01_9"));
    // nothing of the sales left out reached the database
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail d JOIN StoreGoodsInOut h ON h.InOutRecnum = d.InOutRecnum"
                                   " WHERE h.InOutType = 16")),
              3);
}

// Rows the sales form would refuse are refused row by row, named like every bad row: dates
// its date boxes cannot hold (a workbook's day 0 among them) and numbers whose group
// separators are out of place; thousands written as a clerk writes them are what they say.
TEST_F(SalesImportTest, RowsTheSalesFormWouldRefuseAreLeftOutByRow)
{
    receive(Store, brick, "20");
    const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("plausible.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* s = workbook_add_worksheet(wb, "销售");
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    // A 销售日期, B 门店, C 销售人员, D 商品编码, E 数量, F 单价, G 送货日期; every cell text
    const char* rows[][7] = {
        {"日期", "门店", "业务员", "编码", "数量", "单价", "送货"},
        {"2024-05-10", "宏达建材", "0101", "B01", "1,5", "8", ""},
        {"2024-05-10", "宏达建材", "0101", "B01", "2", "1,000.5", ""},
        {"1900-01-01", "宏达建材", "0101", "B01", "1", "8", ""},
        {"", "宏达建材", "0101", "B01", "1", "8", ""},   // the date: a date cell of day 0, below
        {"2024-05-10", "宏达建材", "0101", "B01", "1", "8", "1900-01-01 08:00"},
        {"9999-12-31", "宏达建材", "0101", "B01", "1", "8", ""},
    };
    for (int r = 0; r < int(std::size(rows)); ++r)
        for (int c = 0; c < 7; ++c)
            if (*rows[r][c]) worksheet_write_string(s, lxw_row_t(r), lxw_col_t(c), rows[r][c], nullptr);
    worksheet_write_number(s, 4, 0, 0, dateFormat);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    const QMap<QString, QString> columns{{QStringLiteral("CMBInOutDate"), QStringLiteral("A")},
                                         {QStringLiteral("CMBClientID"), QStringLiteral("B")},
                                         {QStringLiteral("CMBSellMan"), QStringLiteral("C")},
                                         {QStringLiteral("CMBSelfCode"), QStringLiteral("D")},
                                         {QStringLiteral("CMBAmount"), QStringLiteral("E")},
                                         {QStringLiteral("CMBSalePrice"), QStringLiteral("F")},
                                         {QStringLiteral("CMBSonghuoDate"), QStringLiteral("G")}};

    sheet::Workbook book;
    book.open(path);
    const SalesImportReport report = ImportSales(book, 2, 7, columns, Store, env());
    EXPECT_FALSE(report.failure.has_value());
    EXPECT_EQ(report.summary(), u("数据导入完成! 成功导入数据:1条,5条数据未能导入"));
    ASSERT_EQ(report.numbers.size(), 1);
    const QString separators = u("（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）");
    EXPECT_EQ(report.lines, (QStringList{u("第2行：商品数量输入错误！") + separators + u(" B01"),
                                         u("第3行：导入为销售单") + report.numbers[0],
                                         u("第4行：销售日期超出范围（1901-01-02至9999-12-30）：1900-01-01"),
                                         u("第5行：销售日期超出范围（1901-01-02至9999-12-30）：1899-12-30"),
                                         u("第6行：送货日期超出范围（1901-01-02至9999-12-30）：1900-01-01 08:00"),
                                         u("第7行：销售日期超出范围（1901-01-02至9999-12-30）：9999-12-31")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('/', d.Amount, d.SalePrice) FROM StoreGoodsInOutDetail d"
                                    " JOIN StoreGoodsInOut h ON h.InOutRecnum = d.InOutRecnum WHERE h.InOutType = 16"))
                  .toString(),
              QStringLiteral("2.0000/1000.5000"));
}

// Figures are taken as written: a quantity or price with more decimals than a sale keeps,
// and a price below zero, leave their row out with the column named instead of being
// rounded or stored; a number cell keeps all its decimals on the way.
TEST_F(SalesImportTest, FiguresASaleCannotKeepAsWrittenAreLeftOutByRow)
{
    receive(Store, brick, "20");
    const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("figures.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* s = workbook_add_worksheet(wb, "销售");
    // A 销售日期, B 门店, C 销售人员, D 商品编码, E 数量, F 单价
    const char* rows[][6] = {
        {"日期", "门店", "业务员", "编码", "数量", "单价"},
        {"2024-05-10", "宏达建材", "0101", "B01", "1.23456", "8"},
        {"2024-05-10", "宏达建材", "0101", "B01", "1", "8.00001"},
        {"2024-05-10", "宏达建材", "0101", "B01", "1", "-8"},
        {"2024-05-10", "宏达建材", "0101", "B01", "1.5", "8.1234"},
        {"2024-05-10", "宏达建材", "0101", "B01", "1", ""},   // a price of 1/3 in a number cell, below
        {"2024-05-10", "宏达建材", "0101", "B01", "100000", "99999999"},   // each fits, the line's money not
    };
    for (int r = 0; r < int(std::size(rows)); ++r)
        for (int c = 0; c < 6; ++c)
            if (*rows[r][c]) worksheet_write_string(s, lxw_row_t(r), lxw_col_t(c), rows[r][c], nullptr);
    worksheet_write_number(s, 5, 5, 1.0 / 3.0, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    const QMap<QString, QString> columns{{QStringLiteral("CMBInOutDate"), QStringLiteral("A")},
                                         {QStringLiteral("CMBClientID"), QStringLiteral("B")},
                                         {QStringLiteral("CMBSellMan"), QStringLiteral("C")},
                                         {QStringLiteral("CMBSelfCode"), QStringLiteral("D")},
                                         {QStringLiteral("CMBAmount"), QStringLiteral("E")},
                                         {QStringLiteral("CMBSalePrice"), QStringLiteral("F")}};
    sheet::Workbook book;
    book.open(path);
    const SalesImportReport report = ImportSales(book, 2, 7, columns, Store, env());
    EXPECT_FALSE(report.failure.has_value());
    ASSERT_EQ(report.numbers.size(), 1) << report.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(report.lines, (QStringList{u("第2行：数量最多4位小数：1.23456"), u("第3行：单价最多4位小数：8.00001"),
                                         u("第4行：单价不能为负数：-8"), u("第5行：导入为销售单") + report.numbers[0],
                                         u("第6行：单价最多4位小数：0.333333333333333"),
                                         u("第7行：商品金额超出范围（金额的绝对值须小于1,000,000,000,000）！ B01")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('/', d.Amount, d.SalePrice) FROM StoreGoodsInOutDetail d"
                                    " JOIN StoreGoodsInOut h ON h.InOutRecnum = d.InOutRecnum WHERE h.InOutType = 16"))
                  .toString(),
              QStringLiteral("1.5000/8.1234"));
}

TEST_F(SalesImportTest, TheDialogChecksItsChoicesKeepsTheMappingAndImports)
{
    loginAdmin();
    receive(Store, brick, "20");
    receive(Store, tile, "20");
    const QString path = writeWorkbook();
    {
        testsupport::ModalScript script;
        answer<TFrmSellDataInPut>(script, [&](TFrmSellDataInPut* f) {
            f->BtnImport->click();
            EXPECT_EQ(messages->last(), u("外部数据库没有连接!"));
            f->EDSource->setText(path);
            ASSERT_TRUE(f->openWorkbook());
            f->BtnImport->click();
            EXPECT_EQ(messages->last(), u("工作表没有打开!"));
            ASSERT_TRUE(f->chooseSheet(0));
            EXPECT_EQ(f->EDEnd->text(), QStringLiteral("10"));
            EXPECT_EQ(f->Columns[QStringLiteral("CMBInOutNo")]->count(), 12);   // A … L
            f->BtnImport->click();
            EXPECT_EQ(messages->last(), u("销售日期为必选项!"));

            const QMap<QString, QString> columns = mapping();
            for (auto it = columns.begin(); it != columns.end(); ++it) {
                f->Checks[it.key()]->setChecked(true);
                f->Columns[it.key()]->setCurrentText(it.value());
            }
            // without a price column: 保存设置 writes nothing and says nothing
            f->Columns[QStringLiteral("CMBSalePrice")]->setCurrentIndex(-1);
            const int shown = int(messages->entries().size());
            EXPECT_FALSE(f->saveSettings());
            EXPECT_EQ(int(messages->entries().size()), shown);
            EXPECT_EQ(dm->sysIni().readString(QStringLiteral("SetSellInfoQuery"), QStringLiteral("CMBInOutDate")), QString());
            f->BtnImport->click();
            EXPECT_EQ(messages->last(), u("请给单价选择数据!"));
            f->Columns[QStringLiteral("CMBSalePrice")]->setCurrentText(QStringLiteral("G"));
            f->BtnSaveSet->click();
            EXPECT_EQ(messages->last(), u("保存设置成功！"));

            f->BtnImport->click();
            EXPECT_EQ(messages->last(), u("请选择库房！"));
            ASSERT_GT(f->CMBStore->count(), 0);
            f->CMBStore->setCurrentIndex(f->CMBStore->findText(u("成品库")));
            f->EDBegin->setText(QStringLiteral("2"));
            f->EDEnd->setText(QStringLiteral("3"));
            f->BtnImport->click();
            EXPECT_EQ(messages->last(), u("数据导入完成! 成功导入数据:2条,0条数据未能导入"));
            EXPECT_TRUE(f->NoteSuccess->toPlainText().startsWith(u("第2-3行：原单号XS1导入为销售单")));
            f->BtnClose->click();
        });
        ShowSalesImport();
        EXPECT_EQ(script.unexpected(), 0);
    }
    EXPECT_EQ(sales(), 1);
    EXPECT_TRUE(log.contains(u("导入销售单/进入导入销售单")));
    EXPECT_TRUE(log.contains(u("导入销售单/退出导入销售单")));

    // the mapping comes back the next time a worksheet is chosen, 安装日期 with it
    TFrmSellDataInPut again;
    open(again);
    again.EDSource->setText(path);
    ASSERT_TRUE(again.openWorkbook());
    ASSERT_TRUE(again.chooseSheet(0));
    EXPECT_TRUE(again.Checks[QStringLiteral("CMBFixOrderDate")]->isChecked());
    EXPECT_EQ(again.Columns[QStringLiteral("CMBFixOrderDate")]->currentText(), QStringLiteral("K"));
    EXPECT_FALSE(again.Checks[QStringLiteral("CMBUserName")]->isChecked());
}

TEST_F(SalesImportTest, TheImportNeedsItsRight)
{
    loginOperator({});
    testsupport::ModalScript script;
    ShowSalesImport();
    EXPECT_TRUE(script.seen().isEmpty());
    EXPECT_EQ(messages->last(), u("你没有权限进行此操作！"));
}

} // namespace
