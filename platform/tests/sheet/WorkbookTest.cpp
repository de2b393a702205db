// Reading workbooks of the three kinds the imports accept (through the reader program),
// and refusing files that are not readable workbooks with a message instead of a crash or
// a hang. The .xlsx workbooks are written here with libxlsxwriter and the .ods ones packed
// by hand (WorkbookFiles.h); the .xls are files in fixtures/ (a small one, and long-texts.xls written by xlwt
// through fixtures/make_long_texts.py) or written here record by record, and .xlsx files laid
// out the way other writers lay them out are made by fixtures/make_xlsx.py.
#include "sheet/Workbook.h"

#include "WorkbookFiles.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <xlsxwriter.h>

using sheet::CellType;
using sheet::SheetError;
using sheet::Workbook;
using namespace workbookfiles;

namespace {

QString fixture(const char* name) { return QStringLiteral(SHEET_FIXTURES "/") + QLatin1String(name); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A sales sheet with text, numbers, dates in three formats, a formula and one far cell,
// then an empty sheet.
QString writeXlsx(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* sales = workbook_add_worksheet(wb, "销售明细");
    workbook_add_worksheet(wb, "Sheet2");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy\"年\"m\"月\"d\"日\"");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm");
    lxw_format* builtinDate = workbook_add_format(wb);
    format_set_num_format_index(builtinDate, 14);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00;[Red]-#,##0.00");
    worksheet_write_string(sales, 0, 0, "商品编码", nullptr);
    worksheet_write_string(sales, 0, 1, "数量", nullptr);
    worksheet_write_string(sales, 1, 0, "ZS-001", nullptr);
    worksheet_write_number(sales, 1, 1, 12.5, money);
    lxw_datetime day = {2020, 3, 6, 0, 0, 0};
    lxw_datetime moment = {2020, 3, 6, 14, 5, 0};
    worksheet_write_datetime(sales, 1, 2, &day, date);
    worksheet_write_datetime(sales, 1, 3, &moment, dateTime);
    worksheet_write_datetime(sales, 1, 4, &day, builtinDate);
    worksheet_write_formula_num(sales, 1, 5, "=B2*2", nullptr, 25);
    worksheet_write_number(sales, 2, 0, 1001, nullptr);
    worksheet_write_boolean(sales, 2, 1, 1, nullptr);
    worksheet_write_string(sales, 4, 27, "红砖", nullptr);
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

// The tables of the .ods below: a sheet of goods with numbers and dates, then an empty one.
const char* const goodsTables = R"(<table:table table:name="库存表">
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>商品编码</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>数量</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="float" office:value="1001"><text:p>1001</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="12.5"><text:p>12.5</text:p></table:table-cell>
 <table:table-cell office:value-type="date" office:date-value="2020-03-06"><text:p>2020-03-06</text:p></table:table-cell>
 <table:table-cell office:value-type="date" office:date-value="2020-03-06T14:05:00"><text:p>2020-03-06 14:05</text:p></table:table-cell>
 <table:table-cell table:number-columns-repeated="2"/>
 <table:table-cell office:value-type="string"><text:p>红砖</text:p></table:table-cell>
</table:table-row>
</table:table>
<table:table table:name="第二页"><table:table-row><table:table-cell/></table:table-row></table:table>)";

// A table whose cells carry their text without a value type.
const char* const untypedCells = R"(<table:table table:name="库存表">
<table:table-row><table:table-cell><text:p>商品编码</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell><text:p>ZS-001</text:p></table:table-cell></table:table-row>
</table:table>)";

// An .xlsx whose workbook names a sheet file that the package does not hold.
QByteArray xlsxWithoutItsSheet()
{
    const QByteArray types = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
</Types>)";
    const QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";
    const QByteArray book = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="明细" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray bookRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
</Relationships>)";
    return storedZip({{"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"xl/workbook.xml", book},
                      {"xl/_rels/workbook.xml.rels", bookRels}});
}

// fixtures/stock.xls with error cells: B2 a formula whose saved result is #N/A, written over
// the number records of B2 and C2, and B3 the typed error value #DIV/0!, written over its
// number record. Nothing on this system writes .xls, so records of the same length in all
// are written over the fixture's (an unknown record fills the rest, as readers skip them).
QByteArray xlsWithErrorCells()
{
    QByteArray xls = readFile(fixture("stock.xls"));
    auto numberRecord = [&](quint8 row, quint8 column) {
        const char head[] = {'\x03', '\x02', '\x0e', '\x00', char(row), '\x00', char(column), '\x00'};
        return xls.indexOf(QByteArray(head, sizeof head));
    };
    auto record = [](quint16 id, const QByteArray& body) {
        QByteArray r;
        for (const quint16 v : {id, quint16(body.size())}) r.append(char(v & 0xff)).append(char(v >> 8));
        return r + body;
    };
    const qsizetype b2 = numberRecord(1, 1), b3 = numberRecord(2, 1);
    EXPECT_GT(b2, 0);
    EXPECT_GT(b3, 0);
    // FORMULA: row, column, format, the saved result (an error: 2, its code, 0xFFFF at the
    // end), flags, a reserved word, and the formula =#N/A (ptgErr 0x1C with its code)
    const QByteArray formula = record(0x0006, QByteArray::fromHex("01000100" "0f00" "02002a000000ffff" "0000" "00000000" "0200" "1c2a"));
    const QByteArray overB2 = formula + record(0x1fff, QByteArray(36 - formula.size() - 4, '\0'));
    // BOOLERR: row, column, format, the code of #DIV/0!, 1 for an error
    const QByteArray overB3 = record(0x0205, QByteArray::fromHex("02000100" "0f00" "0701")) + record(0x1fff, QByteArray(2, '\0'));
    xls.replace(b2, overB2.size(), overB2);
    xls.replace(b3, overB3.size(), overB3);
    return xls;
}

// The long texts of fixtures/long-texts.xls, built as fixtures/make_long_texts.py builds them:
// count characters from the code point first on, cycling through cycle of them.
QString longText(int count, char16_t first, int cycle = 997)
{
    QString t;
    t.reserve(count);
    for (int i = 0; i < count; ++i) t.append(QChar(char16_t(first + i % cycle)));
    return t;
}

// ---- .xls workbooks written here, record by record, for layouts of the shared texts that
// the writer of fixtures/long-texts.xls never makes (Excel's own does): a text whose
// characters change width where they run on into the next record, phonetic data running on,
// a text's characters beginning in a record of their own; and for damaged tables.

// A BIFF8 workbook of one sheet "表" whose column A names the shared texts cells[k] from row
// 1 down; the table of shared texts is the record sst (its count first) and the CONTINUE
// records continues. sheetAt places the sheet elsewhere than where it is; without sheetEnd
// the sheet lacks its EOF record.
struct Biff8Book {
    QByteArray sst;
    QList<QByteArray> continues;
    QList<quint32> cells;
    std::optional<quint32> sheetAt;
    bool sheetEnd = true;

    QByteArray file() const
    {
        const QByteArray bof = le(0x0600, 2) + le(0x0005, 2) + QByteArray(12, '\0');
        QByteArray texts = biffRecord(0x00FC, sst);
        for (const QByteArray& c : continues) texts += biffRecord(0x003C, c);
        const QByteArray name = le(1, 1) + le(1, 1) + utf16(QStringLiteral("表"));
        const qsizetype globals = biffRecord(0x0809, bof).size() + biffRecord(0x0085, QByteArray(6, '\0') + name).size()
                                  + texts.size() + 4;
        QByteArray stream = biffRecord(0x0809, bof)
                            + biffRecord(0x0085, le(sheetAt.value_or(quint32(globals)), 4) + le(0, 2) + name) + texts
                            + biffRecord(0x000A, {});
        stream += biffRecord(0x0809, le(0x0600, 2) + le(0x0010, 2) + QByteArray(12, '\0'));
        for (int r = 0; r < cells.size(); ++r) stream += biffRecord(0x00FD, le(quint32(r), 2) + le(0, 2) + le(15, 2) + le(cells[r], 4));
        if (sheetEnd) stream += biffRecord(0x000A, {});
        return compoundFile(stream);
    }
};

// The shared texts of Biff8Book::standard() and where each record of the table ends.
//   0: 6 000 characters, the first 4 000 of one byte each, the rest in the next record of
//      two bytes each (its flag byte says so)
//   1: 乙
//   2: 红砖厂 with two formatting runs and 20 bytes of phonetic data, the last 10 of which
//      begin the third record (no flag byte: no characters run on there)
//   3: 短备注
//   4: ABCD, its length and flags the last bytes of the third record, its characters the
//      fourth, after their flag byte (one byte each)
//   5: 丙
QStringList standardTexts()
{
    return {QString(4000, QLatin1Char('a')) + longText(2000, u'\u4E00'), QStringLiteral("乙"), QStringLiteral("红砖厂"),
            QStringLiteral("短备注"), QStringLiteral("ABCD"), QStringLiteral("丙")};
}

Biff8Book standardBook()
{
    const QStringList t = standardTexts();
    Biff8Book b;
    b.sst = le(6, 4) + le(6, 4) + le(6000, 2) + le(0x00, 1) + QByteArray(4000, 'a');
    b.continues << le(0x01, 1) + utf16(t[0].mid(4000)) + le(1, 2) + le(0x01, 1) + utf16(t[1]) + le(3, 2) + le(0x0D, 1)
                       + le(2, 2) + le(20, 4) + utf16(t[2]) + le(0, 2) + le(5, 2) + le(1, 2) + le(6, 2)
                       + QByteArray(10, 'p');
    b.continues << QByteArray(10, 'q') + le(3, 2) + le(0x01, 1) + utf16(t[3]) + le(4, 2) + le(0x00, 1);
    b.continues << le(0x00, 1) + QByteArray("ABCD") + le(1, 2) + le(0x01, 1) + utf16(t[5]);
    b.cells = {0, 1, 2, 3, 4, 5};
    return b;
}

class WorkbookTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(WorkbookTest, ReadsAnXlsxWorkbook)
{
    Workbook wb;
    wb.open(writeXlsx(file(QStringLiteral("销售.xlsx"))));
    ASSERT_TRUE(wb.isOpen());
    EXPECT_EQ(wb.format(), sheet::FileFormat::Xlsx);
    EXPECT_EQ(wb.sheetNames(), (QStringList{QStringLiteral("销售明细"), QStringLiteral("Sheet2")}));
    EXPECT_EQ(wb.activeName(), QStringLiteral("销售明细"));   // the first sheet is active at once
    EXPECT_EQ(wb.rowCount(), 5);
    EXPECT_EQ(wb.columnCount(), 28);

    EXPECT_EQ(wb.value(1, QStringLiteral("A")).toString(), QStringLiteral("商品编码"));
    EXPECT_EQ(wb.text(2, 1), QStringLiteral("ZS-001"));
    EXPECT_EQ(wb.type(2, 2), CellType::Number);   // a money format is no date
    EXPECT_DOUBLE_EQ(wb.value(2, 2).toDouble(), 12.5);
    EXPECT_EQ(wb.type(2, QStringLiteral("C")), CellType::Date);
    EXPECT_EQ(wb.value(2, QStringLiteral("C")), QVariant(QDate(2020, 3, 6)));
    EXPECT_EQ(wb.text(2, 3), QStringLiteral("2020-03-06"));
    EXPECT_EQ(wb.value(2, 4), QVariant(QDateTime(QDate(2020, 3, 6), QTime(14, 5))));
    EXPECT_EQ(wb.text(2, 4), QStringLiteral("2020-03-06 14:05:00"));
    EXPECT_EQ(wb.value(2, 5), QVariant(QDate(2020, 3, 6)));   // a built-in date format
    EXPECT_DOUBLE_EQ(wb.value(2, QStringLiteral("F")).toDouble(), 25);   // the formula's result
    EXPECT_EQ(wb.text(3, 1), QStringLiteral("1001"));   // a number as a goods code
    EXPECT_EQ(wb.text(3, 2), QStringLiteral("TRUE"));
    EXPECT_EQ(wb.value(5, QStringLiteral("AB")).toString(), QStringLiteral("红砖"));
    EXPECT_EQ(wb.value(5, 28).toString(), QStringLiteral("红砖"));
    EXPECT_EQ(wb.type(4, 1), CellType::Empty);
    EXPECT_FALSE(wb.value(99, 1).isValid());
    EXPECT_EQ(wb.text(0, 0), QString());

    EXPECT_TRUE(wb.activate(QStringLiteral("sheet2")));
    EXPECT_EQ(wb.activeIndex(), 1);
    EXPECT_EQ(wb.rowCount(), 0);
    EXPECT_EQ(wb.columnCount(), 0);
    EXPECT_FALSE(wb.activate(2));
    EXPECT_FALSE(wb.activate(QStringLiteral("没有")));
    EXPECT_EQ(wb.activeIndex(), 1);
    EXPECT_TRUE(wb.activate(0));
    EXPECT_EQ(wb.rowCount(), 5);
}

TEST_F(WorkbookTest, ReadsAnOdsWorkbook)
{
    writeFile(file(QStringLiteral("库存.ods")), odsPackage(goodsTables));
    Workbook wb;
    wb.open(file(QStringLiteral("库存.ods")));
    EXPECT_EQ(wb.format(), sheet::FileFormat::Ods);
    EXPECT_EQ(wb.sheetNames(), (QStringList{QStringLiteral("库存表"), QStringLiteral("第二页")}));
    EXPECT_EQ(wb.rowCount(), 2);
    EXPECT_EQ(wb.columnCount(), 7);
    EXPECT_EQ(wb.text(1, QStringLiteral("b")), QStringLiteral("数量"));
    EXPECT_EQ(wb.text(2, 1), QStringLiteral("1001"));
    EXPECT_DOUBLE_EQ(wb.value(2, 2).toDouble(), 12.5);
    EXPECT_EQ(wb.value(2, 3), QVariant(QDate(2020, 3, 6)));
    EXPECT_EQ(wb.value(2, 4), QVariant(QDateTime(QDate(2020, 3, 6), QTime(14, 5))));
    EXPECT_EQ(wb.value(2, QStringLiteral("G")).toString(), QStringLiteral("红砖"));
}

TEST_F(WorkbookTest, ReadsAnXlsWorkbook)
{
    const QString path = file(QStringLiteral("库存.xls"));
    ASSERT_TRUE(QFile::copy(fixture("stock.xls"), path));
    Workbook wb;
    wb.open(path);
    EXPECT_EQ(wb.format(), sheet::FileFormat::Xls);
    EXPECT_EQ(wb.sheetNames(), (QStringList{QStringLiteral("库存表"), QStringLiteral("第二页")}));
    EXPECT_EQ(wb.rowCount(), 3);
    EXPECT_EQ(wb.columnCount(), 4);
    EXPECT_EQ(wb.text(1, 1), QStringLiteral("商品编码"));
    EXPECT_EQ(wb.text(2, QStringLiteral("A")), QStringLiteral("ZS-001"));
    EXPECT_DOUBLE_EQ(wb.value(2, 2).toDouble(), 12.5);
    EXPECT_EQ(wb.value(2, 3), QVariant(QDate(2020, 3, 6)));
    EXPECT_EQ(wb.text(2, QStringLiteral("D")), QStringLiteral("红砖"));
    EXPECT_EQ(wb.text(3, 1), QStringLiteral("1001"));
    EXPECT_EQ(wb.text(3, 2), QStringLiteral("-3"));
    EXPECT_EQ(wb.value(3, 3), QVariant(QDateTime(QDate(2020, 3, 6), QTime(14, 5))));
    ASSERT_TRUE(wb.activate(QStringLiteral("第二页")));
    EXPECT_EQ(wb.text(1, 1), QStringLiteral("第二页"));
    EXPECT_EQ(wb.rowCount(), 1);
}

// The same sheet of lines, laid out by four kinds of writer (fixtures/make_xlsx.py): each
// reads as the writer's program shows it. A formula saved without its result has no value:
// an Error cell, empty as text.
TEST_F(WorkbookTest, ReadsXlsxWorkbooksAsOtherWritersLayThemOut)
{
    struct Case {
        const char* file;
        bool resultsSaved;   // the writer saved the formulas' results
    };
    const Case cases[] = {
        {"absolute-targets.xlsx", false},
        {"inline-strings.xlsx", true},
        {"formula-results.xlsx", true},
        {"prefixed-elements.xlsx", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Workbook wb;
        wb.open(fixture(c.file));
        EXPECT_EQ(wb.format(), sheet::FileFormat::Xlsx);
        EXPECT_EQ(wb.activeName(), QStringLiteral("明细"));
        EXPECT_EQ(wb.rowCount(), 4);
        EXPECT_EQ(wb.columnCount(), 5);
        QStringList header;
        for (int col = 1; col <= 5; ++col) header << wb.text(1, col);
        EXPECT_EQ(header, (QStringList{QStringLiteral("商品编号"), QStringLiteral("数量"), QStringLiteral("单价"),
                                       QStringLiteral("金额"), QStringLiteral("日期")}));
        EXPECT_EQ(wb.type(2, QStringLiteral("A")), CellType::Text);
        EXPECT_EQ(wb.text(2, QStringLiteral("A")), QStringLiteral("B01"));
        EXPECT_EQ(wb.text(3, QStringLiteral("A")), QStringLiteral("B02"));
        EXPECT_DOUBLE_EQ(wb.value(2, QStringLiteral("B")).toDouble(), 5);
        EXPECT_DOUBLE_EQ(wb.value(3, QStringLiteral("C")).toDouble(), 0.5);
        EXPECT_EQ(wb.value(2, QStringLiteral("E")), QVariant(QDate(2020, 3, 6)));
        if (c.resultsSaved) {
            EXPECT_EQ(wb.type(2, QStringLiteral("D")), CellType::Number);
            EXPECT_EQ(wb.text(2, QStringLiteral("D")), QStringLiteral("10"));
            EXPECT_EQ(wb.text(3, QStringLiteral("D")), QStringLiteral("1.5"));
            EXPECT_EQ(wb.text(4, QStringLiteral("B")), QStringLiteral("8"));
        } else {
            for (const char* cell : {"D", "B"}) {
                const int row = *cell == 'D' ? 2 : 4;
                EXPECT_EQ(wb.type(row, QLatin1String(cell)), CellType::Error) << cell;
                EXPECT_EQ(wb.text(row, QLatin1String(cell)), QString()) << cell;
                EXPECT_FALSE(wb.value(row, QLatin1String(cell)).isValid()) << cell;
            }
        }
    }
}

// A formula reads as the result saved with it, of whatever kind; without a result it has
// no value (never the text "nan"); an empty text result is an empty cell.
TEST_F(WorkbookTest, FormulasReadAsTheirSavedResults)
{
    Workbook wb;
    wb.open(fixture("formula-results.xlsx"));
    ASSERT_TRUE(wb.activate(QStringLiteral("公式")));
    EXPECT_EQ(wb.rowCount(), 2);
    EXPECT_EQ(wb.columnCount(), 6);
    struct Want {
        const char* cell;
        CellType type;
        const char* text;
    };
    const Want want[] = {
        {"B1", CellType::Error, ""},    {"C1", CellType::Boolean, "TRUE"}, {"D1", CellType::Text, "砖厂"},
        {"E1", CellType::Empty, ""},    {"F1", CellType::Error, ""},       {"A2", CellType::Number, "4"},
        {"B2", CellType::Number, "8"},   // a shared formula
    };
    for (const Want& w : want) {
        const QString column = QString::fromLatin1(w.cell, 1);
        const int row = w.cell[1] - '0';
        EXPECT_EQ(wb.type(row, column), w.type) << w.cell;
        EXPECT_EQ(wb.text(row, column), QString::fromUtf8(w.text)) << w.cell;
    }
}

// An error value (typed in, or a formula's result) and a formula saved without its result
// are no empty cells: each reads as an Error cell that says what it holds, never as a number,
// a text or nothing. Workbooks of three writers: libxlsxwriter (a formula's error result saved
// as its text), openpyxl (fixtures/error-cells.xlsx: error cells of their own, formulas saved
// without results), an .ods as spreadsheet programs save failed formulas beside a value, and
// an .xls (whose library reads a typed error as 1 and a failed formula as a blank).
TEST_F(WorkbookTest, ErrorValuesAndFormulasWithoutAResultReadAsWhatTheyHold)
{
    const QString written = file(QStringLiteral("errors.xlsx"));
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(written).constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "错误");
        worksheet_write_formula_str(s, 0, 0, "=NA()", nullptr, "#N/A");
        worksheet_write_formula_str(s, 0, 1, "=1/0", nullptr, "#DIV/0!");
        worksheet_write_formula_str(s, 0, 2, "=A1+\"x\"", nullptr, "#VALUE!");
        worksheet_write_string(s, 0, 3, "#N/A", nullptr);   // typed as a text: a text
        worksheet_write_formula_str(s, 0, 4, "=\"砖\"", nullptr, "砖");
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    writeFile(file(QStringLiteral("errors.ods")), odsPackage(R"ods(<table:table table:name="错误"><table:table-row>
 <table:table-cell office:value-type="float" office:value="4"><text:p>4</text:p></table:table-cell>
 <table:table-cell table:formula="of:=1/0" office:value-type="string" office:string-value="" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>
 <table:table-cell table:formula="of:=[.A1]*2"/>
 <table:table-cell table:formula="of:=[.A1]*2" office:value-type="float" office:value="8"><text:p>8</text:p></table:table-cell>
 <table:table-cell table:number-columns-repeated="2" table:formula="of:=NA()" office:value-type="float" office:value="0" calcext:value-type="error"><text:p>#N/A</text:p></table:table-cell>
</table:table-row></table:table>)ods"));
    writeFile(file(QStringLiteral("errors.xls")), xlsWithErrorCells());
    struct Want {
        const char* cell;
        CellType type;
        const char* error;   // errorValue()
        const char* text;    // text()
        int row = 1;
    };
    const struct {
        QString path;
        std::vector<Want> cells;
    } books[] = {
        {written,
         {{"A", CellType::Error, "#N/A", ""},
          {"B", CellType::Error, "#DIV/0!", ""},
          {"C", CellType::Error, "#VALUE!", ""},
          {"D", CellType::Text, "", "#N/A"},
          {"E", CellType::Text, "", "砖"}}},
        {fixture("error-cells.xlsx"),
         {{"A", CellType::Error, "#N/A", ""},
          {"B", CellType::Error, "#DIV/0!", ""},
          {"C", CellType::Error, "#VALUE!", ""},
          {"D", CellType::Error, "", ""},
          {"E", CellType::Number, "", "5"},
          {"F", CellType::Error, "", ""}}},
        {file(QStringLiteral("errors.xls")),
         {{"A", CellType::Text, "", "ZS-001", 2},
          {"B", CellType::Error, "#N/A", "", 2},
          {"C", CellType::Empty, "", "", 2},
          {"D", CellType::Text, "", "红砖", 2},
          {"B", CellType::Error, "#DIV/0!", "", 3}}},
        {file(QStringLiteral("errors.ods")),
         {{"A", CellType::Number, "", "4"},
          {"B", CellType::Error, "#DIV/0!", ""},
          {"C", CellType::Error, "", ""},
          {"D", CellType::Number, "", "8"},
          {"E", CellType::Error, "#N/A", ""},
          {"F", CellType::Error, "#N/A", ""}}},
    };
    for (const auto& b : books) {
        SCOPED_TRACE(b.path.toStdString());
        Workbook wb;
        wb.open(b.path);
        for (const Want& w : b.cells) {
            const QString column = QString::fromLatin1(w.cell);
            EXPECT_EQ(wb.type(w.row, column), w.type) << w.cell << w.row;
            EXPECT_EQ(wb.errorValue(w.row, column), QString::fromUtf8(w.error)) << w.cell << w.row;
            EXPECT_EQ(wb.text(w.row, column), QString::fromUtf8(w.text)) << w.cell << w.row;
            if (w.type == CellType::Error) EXPECT_FALSE(wb.value(w.row, column).isValid()) << w.cell << w.row;
        }
    }
}

// The sheet of goods lines of WorkbookFiles.h. In the .ods every row that the file stores
// once for several reads with its cells — texts, numbers, an error value, a date — and the
// empty rows saved down to the sheet's end do not count. In the .xls and the .xlsx a text
// that no column of the database can store as it stands (a NUL character, half of an emoji)
// is an Error cell that hands out no text, while a whole emoji is a text like any other; the
// .xlsx's escapes of what XML cannot hold read as the characters they stand for. An .xls of
// Excel 95, whose texts a library reads, holds its NUL text as well.
TEST_F(WorkbookTest, RepeatedRowsReadWithTheirCellsAndTextsNoColumnCanStoreAreErrorCells)
{
    writeFile(file(QStringLiteral("明细.ods")), linesOds());
    writeFile(file(QStringLiteral("明细.xls")), linesXls());
    writeFile(file(QStringLiteral("明细.xlsx")), linesXlsx());
    // and as Excel 95 saved it, whose texts a library reads
    writeFile(file(QStringLiteral("明细95.xls")),
              biff5Workbook("Lines", {{QByteArray("SelfCode")}, {QByteArray("B01"), 10.0}, {QByteArray("B0\0" "2", 4), 3.0}}));
    Workbook ods, xls, xlsx, xls95;
    ods.open(file(QStringLiteral("明细.ods")));
    xls.open(file(QStringLiteral("明细.xls")));
    xlsx.open(file(QStringLiteral("明细.xlsx")));
    xls95.open(file(QStringLiteral("明细95.xls")));
    EXPECT_EQ(ods.rowCount(), 7);
    EXPECT_EQ(ods.columnCount(), 5);
    EXPECT_EQ(xls.rowCount(), 5);
    EXPECT_EQ(xls.columnCount(), 4);
    EXPECT_EQ(xlsx.rowCount(), 5);
    EXPECT_EQ(xlsx.columnCount(), 5);
    struct Want {
        const Workbook& book;
        int row;
        const char* column;
        CellType type;
        QString text;
        const char* error = "";   // errorValue()
        bool unstorable = false;
    };
    const Want want[] = {
        {ods, 2, "A", CellType::Text, QStringLiteral("B01")},
        {ods, 3, "A", CellType::Text, QStringLiteral("B01")},
        {ods, 4, "B", CellType::Number, QStringLiteral("10")},
        {ods, 4, "C", CellType::Number, QStringLiteral("2")},
        {ods, 4, "D", CellType::Text, QStringLiteral("红砖")},
        {ods, 5, "C", CellType::Number, QStringLiteral("3")},
        {ods, 5, "D", CellType::Empty, QString()},
        {ods, 7, "A", CellType::Text, QStringLiteral("B02")},
        {ods, 7, "B", CellType::Number, QStringLiteral("4")},
        {ods, 7, "C", CellType::Error, QString(), "#DIV/0!"},
        {ods, 7, "D", CellType::Empty, QString()},
        {ods, 7, "E", CellType::Date, QStringLiteral("2020-03-06")},
        {ods, 8, "A", CellType::Empty, QString()},
        {xls, 2, "A", CellType::Text, QStringLiteral("B01")},
        {xls, 3, "A", CellType::Error, QString(), "", true},
        {xls, 3, "B", CellType::Number, QStringLiteral("3")},
        {xls, 4, "D", CellType::Error, QString(), "", true},
        {xls, 5, "D", CellType::Text, QStringLiteral("好砖") + emoji()},
        {xlsx, 2, "A", CellType::Text, QStringLiteral("B01")},
        {xlsx, 2, "E", CellType::Text, QStringLiteral("甲\r乙")},
        {xlsx, 3, "A", CellType::Error, QString(), "", true},
        {xlsx, 4, "D", CellType::Error, QString(), "", true},
        {xlsx, 5, "D", CellType::Text, QStringLiteral("好砖") + emoji()},
        {xlsx, 5, "E", CellType::Text, QStringLiteral("_x0041_")},
        {xls95, 2, "A", CellType::Text, QStringLiteral("B01")},
        {xls95, 3, "A", CellType::Error, QString(), "", true},
        {xls95, 3, "B", CellType::Number, QStringLiteral("3")},
    };
    for (const Want& w : want) {
        SCOPED_TRACE(testing::Message() << (&w.book == &ods ? "ods " : &w.book == &xls ? "xls " : &w.book == &xlsx ? "xlsx " : "xls95 ") << w.column << w.row);
        const QString column = QLatin1String(w.column);
        EXPECT_EQ(w.book.type(w.row, column), w.type);
        EXPECT_EQ(w.book.text(w.row, column), w.text);
        EXPECT_EQ(w.book.errorValue(w.row, column), QLatin1String(w.error));
        EXPECT_EQ(w.book.unstorable(w.row, column), w.unstorable);
        if (w.type == CellType::Error) EXPECT_FALSE(w.book.value(w.row, column).isValid());
    }
    EXPECT_EQ(ods.value(6, QStringLiteral("E")), QVariant(QDate(2020, 3, 6)));
}

// A workbook of xlwt (fixtures/long-texts.xls) whose texts run on over the records of the
// shared texts, up to the 32 767 characters a cell holds: every text reads exactly as
// written, and so do the short texts, numbers and dates after them.
TEST_F(WorkbookTest, LongTextsOfAnXlsReadExactlyAsWritten)
{
    Workbook wb;
    wb.open(fixture("long-texts.xls"));
    EXPECT_EQ(wb.sheetNames(), (QStringList{QStringLiteral("长文本"), QStringLiteral("第二页")}));
    EXPECT_EQ(wb.rowCount(), 6);
    EXPECT_EQ(wb.columnCount(), 3);
    const struct {
        QString text, after;
        double number;
    } rows[] = {
        {longText(8300, u'\u4E00'), QStringLiteral("乙"), 1},
        {longText(20000, u'\u5000'), QStringLiteral("短备注"), 2.5},
        {longText(32767, u'\u6000'), QStringLiteral("丙"), 3},
        {longText(32767, u'\x21', 94), QStringLiteral("丁"), 4},
        {longText(3000, u'\u7000') + longText(3000, u'\u8000') + longText(3000, u'\u9000'), QStringLiteral("戊"), 5},
    };
    for (int r = 1; r <= int(std::size(rows)); ++r) {
        SCOPED_TRACE(r);
        const auto& want = rows[r - 1];
        EXPECT_EQ(wb.type(r, 1), CellType::Text);
        const QString text = wb.text(r, 1);
        EXPECT_EQ(text.size(), want.text.size());
        EXPECT_TRUE(text == want.text) << "first difference at " << std::mismatch(text.begin(), text.end(), want.text.begin(), want.text.end()).first - text.begin();
        EXPECT_EQ(wb.text(r, 2), want.after);
        EXPECT_DOUBLE_EQ(wb.value(r, 3).toDouble(), want.number);
    }
    EXPECT_EQ(wb.text(6, 1), QStringLiteral("己"));
    EXPECT_EQ(wb.value(6, 2), QVariant(QDate(2020, 3, 6)));
    ASSERT_TRUE(wb.activate(1));
    EXPECT_EQ(wb.text(1, 1), QStringLiteral("第二页"));
}

// The shared texts as Excel cuts them, with the layouts the fixture's writer never makes
// (see standardBook): each text reads exactly. A table that does not add up is a damaged
// workbook, never texts read wrong: a text running past its records, a cell naming a text
// the table lacks, a sheet without its end or placed past the stream.
TEST_F(WorkbookTest, TextsThatRunOnOverRecordsReadExactlyAndBrokenTablesAreDamaged)
{
    {
        const QString path = file(QStringLiteral("续.xls"));
        writeFile(path, standardBook().file());
        Workbook wb;
        wb.open(path);
        const QStringList want = standardTexts();
        EXPECT_EQ(wb.rowCount(), want.size());
        for (int r = 1; r <= want.size(); ++r) EXPECT_EQ(wb.text(r, 1), want[r - 1]) << r;
    }
    struct Case {
        const char* name;
        Biff8Book book;
    };
    std::vector<Case> cases;
    Biff8Book cut = standardBook();
    cut.continues.removeLast();   // ABCD's characters and 丙 are missing
    cut.cells = {0, 1};
    cases.push_back({"cut-text.xls", cut});
    Biff8Book missing = standardBook();
    missing.cells << 6;
    cases.push_back({"missing-text.xls", missing});
    Biff8Book endless = standardBook();
    endless.sheetEnd = false;
    cases.push_back({"no-end.xls", endless});
    Biff8Book away = standardBook();
    away.sheetAt = 0x7FFFFFFF;
    cases.push_back({"away.xls", away});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name));
        writeFile(path, c.book.file());
        Workbook wb;
        try {
            wb.open(path);
            ADD_FAILURE() << "opened";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.kind(), SheetError::Damaged) << e.message().toStdString();
        }
    }
}

TEST_F(WorkbookTest, FilesThatAreNoReadableWorkbookGiveAMessage)
{
    const QByteArray xlsx = readFile(writeXlsx(file(QStringLiteral("good.xlsx"))));
    const QByteArray xls = readFile(fixture("stock.xls"));
    ASSERT_FALSE(xlsx.isEmpty());
    ASSERT_FALSE(xls.isEmpty());
    // one byte that makes the .xls library read and free memory that is not its own
    QByteArray fatal = xls;
    fatal[2160] = char(0xBC);
    QByteArray sealed("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    sealed.append(QByteArray(504, '\0')).append(QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28));

    struct Case {
        const char* name;
        QByteArray bytes;     // written to the file; a null array writes nothing
        SheetError::Kind kind;
    };
    const Case cases[] = {
        {"empty.xls", QByteArray(""), SheetError::NotWorkbook},
        {"notes.xls", QByteArray("商品编码,数量\nZS-001,12\n"), SheetError::NotWorkbook},
        {"half.xlsx", xlsx.left(xlsx.size() / 2), SheetError::Damaged},
        {"cut.xlsx", xlsx.left(xlsx.size() - 10), SheetError::Damaged},
        {"cut.xls", xls.left(3000), SheetError::Damaged},
        {"fatal.xls", fatal, SheetError::Damaged},
        {"other.xlsx", storedZip({{"readme.txt", "不是工作簿"}}), SheetError::NotWorkbook},
        {"sealed.xlsx", sealed, SheetError::Encrypted},
        {"missing.xls", QByteArray(), SheetError::Missing},
        // the workbook names a sheet that the package lacks: its rows would be lost
        {"lost-sheet.xlsx", xlsxWithoutItsSheet(), SheetError::Damaged},
        // a table whose cells hold text without a value type, which liborcus skips: not an
        // empty sheet
        {"untyped.ods", odsPackage(untypedCells), SheetError::NoData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name));
        if (!c.bytes.isNull()) writeFile(path, c.bytes);
        Workbook wb;
        wb.open(fixture("stock.xls"));   // a workbook open before is closed by the failed open
        try {
            wb.open(path);
            ADD_FAILURE() << "opened";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        EXPECT_FALSE(wb.isOpen());
        EXPECT_TRUE(wb.sheetNames().isEmpty());
        EXPECT_EQ(wb.rowCount(), 0);
        EXPECT_FALSE(wb.value(1, 1).isValid());
        EXPECT_FALSE(wb.activate(0));
    }

}

TEST_F(WorkbookTest, FoldersPipesAndDevicesAreRefusedWithoutWaiting)
{
    // a pipe and a device named like workbooks: opening them for reading would wait for
    // ever (nobody writes into the pipe) or read without end
    const QString fifo = file(QStringLiteral("管道.xlsx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = file(QStringLiteral("设备.xls"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString folder = file(QStringLiteral("目录.xlsx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {fifo, device, folder}) {
        SCOPED_TRACE(path.toStdString());
        QElapsedTimer clock;
        clock.start();
        Workbook wb;
        try {
            wb.open(path);
            ADD_FAILURE() << "opened";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.kind(), SheetError::Unreadable);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("不是普通文件"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path));
        }
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_FALSE(wb.isOpen());
    }
}

TEST_F(WorkbookTest, TheProgramKeepsRunningItsTimersWhileTheReaderWorks)
{
    const QString path = writeXlsx(file(QStringLiteral("销售.xlsx")));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(0);
    Workbook wb;
    wb.open(path);
    timer.stop();
    EXPECT_TRUE(wb.isOpen());
    EXPECT_GT(ticks, 0);   // the window would have painted meanwhile too
}

TEST_F(WorkbookTest, WithoutItsReaderProgramAWorkbookIsNotReadButExplained)
{
    const QString path = writeXlsx(file(QStringLiteral("销售.xlsx")));
    const QByteArray saved = qgetenv("BRIXEL_SHEET_READER");
    qputenv("BRIXEL_SHEET_READER", QFile::encodeName(file(QStringLiteral("no-reader"))));
    Workbook wb;
    try {
        wb.open(path);
        ADD_FAILURE() << "opened without the reader";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.kind(), SheetError::ReaderMissing) << e.message().toStdString();
    }
    if (saved.isNull()) qunsetenv("BRIXEL_SHEET_READER");
    else qputenv("BRIXEL_SHEET_READER", saved);
    EXPECT_FALSE(wb.isOpen());
}

TEST(ColumnNumber, LettersGiveColumnNumbers)
{
    const std::pair<const char*, int> cases[] = {
        {"A", 1}, {"Z", 26}, {"AA", 27}, {"AB", 28}, {"az", 52}, {"BA", 53}, {"ZZ", 702}, {"AAA", 703},
        {" b ", 2}, {"", 0}, {"A1", 0}, {"ABCD", 0}, {"-", 0},
    };
    for (const auto& [letters, number] : cases)
        EXPECT_EQ(sheet::columnNumber(QString::fromUtf8(letters)), number) << letters;
    EXPECT_EQ(sheet::columnNumber(QStringLiteral("甲")), 0);
}

} // namespace
