// The goods import of the catalogue, from a workbook the test writes.
#include "GoodsFixture.h"

#include "FrmGoodsInfoInPut.h"
#include "GoodsImport.h"
#include "sheet/Workbook.h"
#include "sys/SysInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <xlsxwriter.h>

// Adds a workbook whose rows each meet one rule of the import. The expected messages name sheet
// rows, so moving or inserting a row here changes the row numbers the test checks.
class ImportTest : public GoodsTest {
protected:
    // Header row, then: a good row, a row without a name, a repeated number, a number that
    // exists already in other letters, a price that is no number, a too long unit, a row of
    // auxiliary material and one of another type text.
    QString writeWorkbook()
    {
        const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("goods.xlsx"));
        // libxlsxwriter takes the path as plain bytes, hence encodeName rather than the QString.
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "商品");
        const char* rows[][5] = {
            {"编号", "名称", "类型", "单位", "采购价"},
            {"XZ001", "新砖一", "商品", "块", "0.35"},
            {"XZ002", "", "商品", "块", "1"},
            {"xz001", "重复的砖", "商品", "块", "1"},
            {"hz001", "已有的砖", "商品", "块", "1"},
            {"XZ003", "价格错", "商品", "块", "一元"},
            {"XZ004", "单位长", "商品", "非常非常非常非常长的单位名称", "1"},
            {"FL001", "包装带", "辅料", "卷", ""},
            {"XZ005", "别的类型", "半成品", "块", "2"},
        };
        int r = 0;
        for (const auto& row : rows) {
            // An empty text leaves the cell out altogether, as for the name of XZ002 and the price
            // of FL001. The other cells, prices included, are written as strings, so the import
            // has to read numbers from text.
            for (int c = 0; c < 5; ++c)
                if (*row[c]) worksheet_write_string(s, lxw_row_t(r), lxw_col_t(c), row[c], nullptr);
            ++r;
        }
        // Closing is what writes the file and frees the workbook; the path cannot be opened as a
        // workbook before this.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return path;
    }
};

TEST_F(ImportTest, GoodRowsAreImportedIntoTheFolderAndEveryOtherRowIsReported)
{
    loginAdmin();
    const int mulu = folder(QStringLiteral("新品"));
    // Stands in no folder. It is there to collide with hz001 in the sheet, and the query on MuluID
    // further down therefore leaves it out.
    goods(QStringLiteral("HZ001"), QStringLiteral("标准红砖"));
    const QString path = writeWorkbook();

    TFrmGoodsInfoInPut f(mulu);
    open(f);
    EXPECT_EQ(log.first(), QStringLiteral("商品信息导入/进入商品信息导入"));
    // The import is tried at each incomplete stage, and each time the message names the first
    // thing that is still lacking: the workbook, then the sheet, then the column of the goods
    // number.
    f.BtnImport->click();
    EXPECT_EQ(messages->last(), QStringLiteral("外部数据库没有连接!"));
    f.EDSource->setText(path);
    ASSERT_TRUE(f.openWorkbook());
    f.BtnImport->click();
    EXPECT_EQ(messages->last(), QStringLiteral("工作表没有打开!"));
    ASSERT_TRUE(f.chooseSheet(0));
    // Choosing the sheet sets the end row to its last used row: one header and eight data rows
    // make 9.
    EXPECT_EQ(f.EDEnd->text(), QStringLiteral("9"));
    EXPECT_EQ(f.Columns[QStringLiteral("CMBSelfCode")]->count(), 5);   // A … E
    f.BtnImport->click();
    EXPECT_EQ(messages->last(), QStringLiteral("商品编号为必选项!"));

    // A field takes part through two settings, its check box and its column. Setting both here
    // keeps the later steps from stopping at the message for a checked field without a column.
    auto map = [&](const char* key, const char* column) {
        f.Checks[QString::fromLatin1(key)]->setChecked(true);
        f.Columns[QString::fromLatin1(key)]->setCurrentText(QString::fromLatin1(column));
    };
    map("CMBSelfCode", "A");
    map("CMBGoodsName", "B");
    map("CMBSPType", "C");
    map("CMBUnit", "D");
    // Checked without a column on purpose, to get the message that asks for one.
    f.Checks[QStringLiteral("CMBBuyPrice")]->setChecked(true);
    f.BtnImport->click();
    EXPECT_EQ(messages->last(), QStringLiteral("请给采购价格选择数据!"));
    map("CMBBuyPrice", "E");
    // Saved before the import runs; the second form at the end of the test reads this mapping
    // back.
    ASSERT_TRUE(f.saveSettings());
    EXPECT_EQ(messages->last(), QStringLiteral("保存设置成功！"));

    // Of the eight data rows XZ001, FL001 and XZ005 go in, and 8 - 3 = 5 are reported. A bad row
    // does not stop the rows after it.
    EXPECT_EQ(f.runImport(), 3);
    EXPECT_EQ(messages->last(), QStringLiteral("数据导入完成! 成功导入数据:3条,5条数据未能导入"));
    // Codes are compared without regard to case: row 4 (xz001) repeats row 2 of the sheet, and row
    // 5 (hz001) meets the stored HZ001, each with its own message. The unit in row 7 has 14
    // characters where 10 are allowed. The summary is the last line of the note.
    EXPECT_EQ(f.NoteSuccess->toPlainText().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("第3行：商品名称为空：XZ002"), QStringLiteral("第4行：商品编号重复：xz001"),
                           QStringLiteral("第5行：商品编号已存在：hz001"), QStringLiteral("第6行：采购价格错误：一元"),
                           QStringLiteral("第7行：单位超过10个字符"), QStringLiteral("数据导入完成! 成功导入数据:3条,5条数据未能导入")}));
    // Auxiliary material is stored as SPType 0, while both 商品 and the unknown text 半成品 become 1.
    // The empty price of FL001 is stored as NULL; without coalesce the whole joined text would be
    // NULL and string_agg would drop that row. The single arg() fills all three %1 with the
    // folder.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(SelfCode || '/' || SPType || '/' || coalesce(BuyPrice::text, '-') || '/' || MuluID, ',' "
                                    "ORDER BY SelfCode) FROM GoodsInfoList WHERE MuluID IS NOT NULL"))
                  .toString(),
              QStringLiteral("FL001/0/-/%1,XZ001/1/0.3500/%1,XZ005/1/2.0000/%1").arg(mulu));

    // importing again finds every number there already
    EXPECT_EQ(f.runImport(), 0);
    // The three rows imported before now fail as existing numbers and the five bad ones fail
    // again, which makes 8.
    EXPECT_EQ(messages->last(), QStringLiteral("数据导入完成! 成功导入数据:0条,8条数据未能导入"));

    // the mapping comes back for the next import
    TFrmGoodsInfoInPut again(mulu);
    open(again);
    again.EDSource->setText(path);
    ASSERT_TRUE(again.openWorkbook());
    ASSERT_TRUE(again.chooseSheet(0));
    EXPECT_TRUE(again.Checks[QStringLiteral("CMBUnit")]->isChecked());
    EXPECT_EQ(again.Columns[QStringLiteral("CMBBuyPrice")]->currentText(), QStringLiteral("E"));
    // A field that was not checked when the settings were saved comes back unchecked.
    EXPECT_FALSE(again.Checks[QStringLiteral("CMBMemos")]->isChecked());
}

// A price is kept with four decimals: one written with more is reported, never rounded.
TEST_F(ImportTest, APriceWithMoreDecimalsThanTheCatalogueKeepsIsReportedNotRounded)
{
    loginAdmin();
    const int mulu = folder(QStringLiteral("新品"));
    const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("prices.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* s = workbook_add_worksheet(wb, "商品");
    // and a price beyond the bound of every amount, however many digits, is told so
    const char* rows[][3] = {{"编号", "名称", "采购价"},
                             {"XZ101", "四位", "0.1234"},
                             {"XZ102", "五位", "0.12345"},
                             {"XZ103", "太贵", "90000000000000"},
                             {"XZ104", "更贵", "12345678901234567890"},
                             {"XZ105", "最贵", "999999999999.9999"}};
    // Six rows, the header included, all written as text so that the digits reach the import
    // exactly as typed and not through a floating-point cell.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c) worksheet_write_string(s, lxw_row_t(r), lxw_col_t(c), rows[r][c], nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    sheet::Workbook book;
    book.open(path);
    // Calls the import without its form. 2 and 6 are the first and last sheet rows to read,
    // counted from 1, so the header in row 1 is skipped and all five goods are covered.
    const GoodsImportReport r = ImportGoods(book, 2, 6,
                                            {{QStringLiteral("CMBSelfCode"), QStringLiteral("A")},
                                             {QStringLiteral("CMBGoodsName"), QStringLiteral("B")},
                                             {QStringLiteral("CMBBuyPrice"), QStringLiteral("C")}},
                                            mulu, QString(), Workstation{&db()});
    // XZ101 has exactly four decimals, and 999999999999.9999 of XZ105 is the largest four-decimal
    // amount below the bound of 1,000,000,000,000. Both edges are still accepted.
    EXPECT_EQ(r.imported, 2);
    // The twenty digits in row 5 exceed a signed 64-bit integer, yet the row gets the range
    // message and not the one for a text that is no number.
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("第3行：采购价格最多4位小数：0.12345"),
                                    QStringLiteral("第4行：采购价格超出范围（金额的绝对值须小于1,000,000,000,000）：90000000000000"),
                                    QStringLiteral("第5行：采购价格超出范围（金额的绝对值须小于1,000,000,000,000）：12345678901234567890")}));
    // Reads the prices back from the database, which shows that neither edge value was changed on
    // its way into the column.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(SelfCode || '/' || BuyPrice, ',' ORDER BY SelfCode) FROM GoodsInfoList WHERE MuluID = :m"),
                     {{QStringLiteral(":m"), mulu}})
                  .toString(),
              QStringLiteral("XZ101/0.1234,XZ105/999999999999.9999"));
}
