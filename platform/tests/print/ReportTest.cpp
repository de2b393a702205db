/*
 * Checks the report engine from the template file to the finished output. A sample template of six
 * bands and three small datasets feed most of the tests: a report takes the template, has the
 * datasets bound under the names the template uses, and then renders, exports, prints or previews.
 * The format tests cover reading and writing templates, the template check and value formatting;
 * the render tests look at the laid-out pages; the output tests read PDF files back with poppler's
 * command-line tools. Print dialog handler, progress watcher and display delay are shared by the
 * whole process, so a test that replaces one puts the former one back.
 */
#include "PdfProbe.h"
#include "TemplateBuilders.h"
#include "TestSupport.h"

#include "Report.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "ui/Busy.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QFontDatabase>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace report;

using testprint::field;
using testprint::makeBand;

namespace {

// Position and size are in thousandths of a millimetre, measured within the band. The letters in
// borders name the sides that get a line; an empty string draws none.
ReportObject text(const QString& t, int x, int y, int w, int h, const QString& borders = QString())
{
    ReportObject o;
    o.type = ObjectType::Text;
    o.text = t;
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    o.borders = borders;
    return o;
}

// A delivery-note-like template: title, running header, table head, one row per line,
// totals, page footer with page numbers.
ReportTemplate sampleTemplate()
{
    ReportTemplate t;
    t.title = QStringLiteral("测试单");
    Band title = makeBand(BandType::ReportTitle, 20000);
    title.objects << text(QStringLiteral("[Header.COMname]送货单"), 0, 0, 190000, 10000);
    title.objects << text(QStringLiteral("单号：[Doc.InOutNo]  日期：[Doc.InOutDate|yyyy年m月d日]"), 0, 10000, 190000, 8000);
    Band header = makeBand(BandType::PageHeader, 8000);
    // Puts the running header on page 1 as well. Its 8 mm there are part of the row counts that
    // the paging test expects.
    header.printOnFirstPage = true;
    header.objects << text(QStringLiteral("页眉[PAGE]"), 0, 0, 50000, 6000);
    Band cols = makeBand(BandType::ColumnHeader, 6000);
    // The cells start at 0, 15, 75 and 105 mm, and the row cells below use the same offsets and
    // widths, so heads and values stand in line. Change both together.
    cols.objects << text(QStringLiteral("序号"), 0, 0, 15000, 6000, QStringLiteral("LTRB"))
                 << text(QStringLiteral("商品名称"), 15000, 0, 60000, 6000, QStringLiteral("LTRB"))
                 << text(QStringLiteral("数量"), 75000, 0, 30000, 6000, QStringLiteral("LTRB"))
                 << text(QStringLiteral("金额"), 105000, 0, 40000, 6000, QStringLiteral("LTRB"));
    Band master = makeBand(BandType::MasterData, 6000);
    master.dataset = QStringLiteral("Lines");
    // Row cells leave out T, as the cell above already draws its lower edge there.
    master.objects << text(QStringLiteral("[LINE]"), 0, 0, 15000, 6000, QStringLiteral("LRB"))
                   << text(QStringLiteral("[Lines.GoodsName]"), 15000, 0, 60000, 6000, QStringLiteral("LRB"))
                   << text(QStringLiteral("[Lines.Amount|#0.00]"), 75000, 0, 30000, 6000, QStringLiteral("LRB"))
                   << text(QStringLiteral("[Lines.Moneys|#,##0.00]"), 105000, 0, 40000, 6000, QStringLiteral("LRB"));
    Band summary = makeBand(BandType::Summary, 10000);
    // The same sum is printed twice, once as a number and once in Chinese capitals, so both
    // formats are tried on one value.
    summary.objects << text(QStringLiteral("合计：[SUM(Lines.Moneys)|#,##0.00] [SUM(Lines.Moneys)|大写] 共[COUNT(Lines)]行"), 0, 0,
                            190000, 8000);
    Band footer = makeBand(BandType::PageFooter, 8000);
    // PAGES is the final page count, which is not known until the last row has been placed.
    // PAGESUM adds up just the rows on its own page.
    footer.objects << text(QStringLiteral("第[PAGE]页 共[PAGES]页 本页[PAGESUM(Lines.Moneys)|#0.00]"), 0, 0, 190000, 6000);
    // Tests reach into this list by index: 0 is the title and 3 the row band. Keep the order or
    // change them too.
    t.bands = {title, header, cols, master, summary, footer};
    t.declareDataset(QStringLiteral("Lines"), {QStringLiteral("GoodsName"), QStringLiteral("Amount"), QStringLiteral("Moneys")});
    return t;
}

// Owns the three datasets that the sample template names. bind() passes their addresses, so an
// instance must outlive the report it is bound to; the tests declare it first.
struct SampleData {
    DataSet header, doc, lines;
    explicit SampleData(int rows)
    {
        header.createFields({field(QStringLiteral("COMname"), FieldType::String)});
        header.appendRow({QStringLiteral("演示砖厂")});
        doc.createFields({field(QStringLiteral("InOutNo"), FieldType::String), field(QStringLiteral("InOutDate"), FieldType::DateTime)});
        doc.appendRow({QStringLiteral("XS00000012"), QDateTime(QDate(2024, 3, 6), QTime(9, 30))});
        lines.createFields({field(QStringLiteral("GoodsName"), FieldType::String),
                            field(QStringLiteral("Amount"), FieldType::Money),
                            field(QStringLiteral("Moneys"), FieldType::Money)});
        // Row i has the amount i and the money i × 0.5, so row 3 has 3 and 1.50. Expected sums can
        // then be worked out by hand.
        for (int i = 1; i <= rows; ++i)
            lines.appendRow({QStringLiteral("红砖%1").arg(i), Currency::fromInt(i).toVariant(),
                             (Currency::fromInt(i) * Currency::fromRaw(5000)).toVariant()});
    }
    void bind(Report& r) const
    {
        r.setDataSet(QStringLiteral("Header"), &header);
        r.setDataSet(QStringLiteral("Doc"), &doc);
        r.setDataSet(QStringLiteral("Lines"), &lines);
    }
};

} // namespace

// The tests below look for Chinese text in PDF files. If they fail, see first whether this one
// does: without such a font there is nothing to write the characters with.
TEST(ReportFormat, ChineseFontIsInstalled)
{
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
}

TEST(ReportFormat, TemplateFileRoundTrip)
{
    QTemporaryDir dir;
    ReportTemplate t = sampleTemplate();
    // Six different numbers, so two fields exchanged on writing or reading would make the
    // comparison fail.
    t.page = {241000, 93100, 5000, 6000, 7000, 8000};
    // Band 3, object 1 is the goods name in the rows. The flags are mixed, true, false, true, for
    // the same reason as the page sizes.
    t.bands[3].objects[1].font = {QStringLiteral("WenQuanYi Micro Hei"), 12.5, true, false, true};
    t.bands[3].objects[1].hAlign = HAlign::Right;
    t.bands[3].objects[1].fill = QColor(QStringLiteral("#eeeeee"));
    ReportObject line;
    line.type = ObjectType::Line;
    line.width = 100000;
    // A height of zero makes a level line, and the zero has to survive the file like any other
    // number.
    line.height = 0;
    line.lineWidth = 500;
    ReportObject image;
    image.type = ObjectType::Image;
    image.imageField = QStringLiteral("Doc.Photo");
    image.keepAspect = false;
    t.bands[0].objects << line << image;
    const QString path = dir.filePath(QStringLiteral("送货单.brt"));
    QString error;
    ASSERT_TRUE(t.save(path, &error)) << error.toStdString();
    ReportTemplate back;
    ASSERT_TRUE(back.load(path, &error)) << error.toStdString();
    EXPECT_TRUE(back == t);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Looks at the raw text, so the marker's spelling and its spacing are fixed too. Reading
    // refuses a file whose marker is different.
    EXPECT_TRUE(f.readAll().contains("\"format\": \"brixel-report\""));
}

TEST(ReportFormat, UnreadableTemplatesAreRefusedWithAReason)
{
    struct Case {
        QByteArray json;
        const char* error;
    };
    // Each text gets one step further than a plain syntax error: valid JSON that is no report, a
    // wrong marker, a newer version, then unknown or repeated parts inside a report that is
    // otherwise well formed. The expected words need only occur somewhere in the message.
    const Case cases[] = {
        {"{not json", "报表文件格式错误：第 2 个字符附近不是有效的 JSON 文本"},
        {"[1,2,3]", "报表文件格式错误：文件内容应是一个报表"},
        {"\"送货单\"", "报表文件格式错误："},
        {"  \n", "报表文件格式错误：文件是空的"},
        {R"({"format":"other"})", "不是本系统的报表文件"},
        {R"({"format":"brixel-report","version":99})", "版本较新"},
        {R"({"format":"brixel-report","version":1,"bands":[{"type":"detail"}]})", "未知的区域类型"},
        {R"({"format":"brixel-report","version":1,"bands":[{"type":"summary"},{"type":"summary"}]})", "区域重复"},
        {R"({"format":"brixel-report","version":1,"bands":[{"type":"summary","objects":[{"type":"circle"}]}]})", "未知的对象类型"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ReportTemplate::fromJson(c.json, &error).has_value()) << c.json.constData();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        // Text such as [1,2,3] is valid JSON, so Qt's parser has no complaint and describes its
        // result as "no error occurred". That phrase must not end up in the reason shown to the
        // user.
        EXPECT_FALSE(error.contains(QStringLiteral("no error"))) << error.toStdString();
    }
    ReportTemplate t;
    QString error;
    EXPECT_FALSE(t.load(QStringLiteral("/nonexistent/送货单.brt"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("报表文件不存在"))) << error.toStdString();
    // A missing file is told in two ways: the template returns false with a message, the report
    // throws.
    Report r;
    EXPECT_THROW(r.load(QStringLiteral("/nonexistent/送货单.brt")), ReportError);
}

TEST(ReportFormat, ATemplateFileHasASizeLimit)
{
    QTemporaryDir dir;
    // a valid template, padded with blanks past the limit: refused before it is parsed
    QByteArray json = ReportTemplate().toJson();
    // Blanks after a JSON value are allowed, so size is the one thing wrong with this file. It
    // exceeds the limit by the length of the empty template's own text.
    json.append(QByteArray(int(ReportTemplate::MaxFileSize), ' '));
    const QString big = dir.filePath(QStringLiteral("送货单.brt"));
    {
        // The block closes the file, which writes out what is still buffered before the template
        // is loaded.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    ReportTemplate t;
    QString error;
    EXPECT_FALSE(t.load(big, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("报表文件过大（2.0 MB）"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("最大 2 MB")));
    Report r;
    EXPECT_THROW(r.load(big), ReportError);
    // just under the limit is read
    json.truncate(int(ReportTemplate::MaxFileSize));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }
    EXPECT_TRUE(t.load(big, &error)) << error.toStdString();
}

TEST(ReportFormat, TheCheckNamesWhatWouldPrintEmpty)
{
    ReportTemplate t;
    t.declareDataset(QStringLiteral("Doc"), {QStringLiteral("InOutNo"), QStringLiteral("InOutDate")});
    t.declareDataset(QStringLiteral("Note"), {});   // fields not known: not checked
    Band title = makeBand(BandType::ReportTitle, 20000);
    Band master = makeBand(BandType::MasterData, 6000, QStringLiteral("Lines"));
    struct Case {
        const char* text;
        const char* problem;   // nullptr: nothing to report
    };
    // The first case shows what counts as correct: names match in any letter case, a format may
    // follow the bar, PAGE needs no dataset, and doubled brackets are plain text.
    const Case cases[] = {
        {"单号：[Doc.InOutNo] 日期：[doc.inoutdate|yyyy年m月d日] 第[PAGE]页 [[备注]]", nullptr},
        {"[Note.Anything] [COUNT(Doc)] [SUM(Note.Moneys)] [LINE]", nullptr},
        {"单号：[Doc.InOutN]", "数据集 Doc 没有字段 InOutN"},
        {"客户：[Doc.ClientName", "“[”没有对应的“]”"},
        {"[Head.COMname]", "没有数据集 Head"},
        {"[AVG(Lines.Moneys)]", "没有函数 AVG"},
        {"[COUNT(Nothing)]", "没有数据集 Nothing"},
        {"[InOutNo]", "无法识别的表达式 [InOutNo]"},
        {"[]", "空的表达式"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from a fresh copy, so problems do not add up from one to the next.
        ReportTemplate one = t;
        Band b = title;
        b.objects << text(QString::fromUtf8(c.text), 0, 0, 50000, 6000);
        one.bands = {b};
        const QStringList problems = checkTemplate(one);
        if (!c.problem) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        // Exactly one problem per case. AVG(Lines.Moneys) also names a dataset that is not
        // declared here, yet just the unknown function is reported.
        ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.problem))) << problems[0].toStdString();
        // The message begins with the band and the kind of object, so the user can find the place
        // in the designer.
        EXPECT_TRUE(problems[0].startsWith(QStringLiteral("报表标题：文本“"))) << problems[0].toStdString();
    }
    // the master band's dataset must exist: in the template, or in the printing's data
    ReportTemplate withLines = t;
    // The band has no objects, so the one problem found can only be its missing dataset.
    withLines.bands = {master};
    ASSERT_EQ(checkTemplate(withLines).size(), 1);
    EXPECT_TRUE(checkTemplate(withLines)[0].contains(QStringLiteral("数据集 Lines 不存在")));
    DataSet lines;
    lines.createFields({field(QStringLiteral("Moneys"), FieldType::Money)});
    DataBinding data;
    data.setDataSet(QStringLiteral("Lines"), &lines);
    EXPECT_TRUE(checkTemplate(withLines, &data).isEmpty());
}

TEST(ReportFormat, PageHeightRule)
{
    struct Case {
        int pageHeight, limit, bottom;
    };
    // a 297 mm page limited to 9.32 cm prints its top 93.2 mm: the bottom margin grows by
    // 203.8 mm; shorter templates and an absent limit leave the page as it is
    const Case cases[] = {
        {297000, 93200, 10000 + 203800}, {297000, 140000, 10000 + 157000}, {296999, 93200, 10000},
        {93100, 93200, 10000},           {297000, 0, 10000},               {297000, 297000, 10000},
    };
    for (const Case& c : cases) {
        // A new template has a bottom margin of 10 mm, which is the 10000 in every expected value.
        ReportTemplate t;
        t.page.height = c.pageHeight;
        t.applyPageHeight(c.limit);
        EXPECT_EQ(t.page.marginBottom, c.bottom) << c.pageHeight << " " << c.limit;
    }
}

TEST(ReportFormat, ValuesTakeTheirFormats)
{
    struct Case {
        QVariant value;
        const char* format;
        const char* expected;
    };
    // Money is rounded to the places shown, so 12.3456 gives 12.35, and without a format it loses
    // its trailing zeros. In dates mm is the month and nn the minutes, and a single m or d has no
    // leading zero. 1899-12-30 is the zero day of Delphi dates and prints as nothing. Text that
    // holds a number, such as 88.1, takes a number format.
    const Case cases[] = {
        {Currency::parse(QStringLiteral("1234.5"))->toVariant(), "#,##0.00", "1,234.50"},
        {Currency::parse(QStringLiteral("12.3456"))->toVariant(), "#0.00", "12.35"},
        {Currency::parse(QStringLiteral("12.5000"))->toVariant(), "", "12.5"},
        {7, "#0.00", "7.00"},
        {2.5, "#0.0", "2.5"},
        {QDateTime(QDate(2024, 3, 6), QTime(14, 5)), "yyyy-mm-dd hh:nn", "2024-03-06 14:05"},
        {QDateTime(QDate(2024, 3, 6), QTime(14, 5)), "yyyy年m月d日", "2024年3月6日"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "yyyy-mm-dd", ""},
        {QStringLiteral("88.1"), "#0.00", "88.10"},
        {QStringLiteral("砖"), "", "砖"},
        {Currency::parse(QStringLiteral("1005.07"))->toVariant(), "大写", "壹仟零伍元零柒分"},
        {QVariant(), "#0.00", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(ReportFormat, AmountsInChineseCapitals)
{
    struct Case {
        const char* amount;
        const char* text;
    };
    // Zeros between digits are read as a single 零, as in 1010 and 100005. 整 closes an amount that
    // has neither 角 nor 分, and an amount below one has no 元 part. Rounding to 分 comes first:
    // 10.999 becomes 11.00 and so reads 壹拾壹元整.
    const Case cases[] = {
        {"0", "零元整"},
        {"1", "壹元整"},
        {"10", "壹拾元整"},
        {"105", "壹佰零伍元整"},
        {"1010", "壹仟零壹拾元整"},
        {"100005", "壹拾万零伍元整"},
        {"120000000.5", "壹亿贰仟万元伍角"},
        {"0.05", "伍分"},
        {"3.2", "叁元贰角"},
        {"1234.56", "壹仟贰佰叁拾肆元伍角陆分"},
        {"-8.1", "负捌元壹角"},
        {"10.999", "壹拾壹元整"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chineseMoney(*Currency::parse(QString::fromLatin1(c.amount))), QString::fromUtf8(c.text)) << c.amount;
}

TEST(ReportRender, MasterBandBreaksAcrossPagesWithRepeatedBands)
{
    SampleData data(100);
    Report r;
    r.setTemplate(sampleTemplate());
    data.bind(r);
    const RenderedReport out = r.render();
    // No warnings means that every name and function in the sample template was resolved.
    EXPECT_TRUE(out.warnings.isEmpty()) << out.warnings.join(QLatin1Char(';')).toStdString();
    // page 1: 10 + 20 + 8 + 6 = 44 mm above the rows, rows end by 279 mm: 39 rows; later
    // pages 42 rows; the remaining 19 rows and the totals on page 3
    ASSERT_EQ(out.pages.size(), 3);
    // Collects the texts of one page. In the checks below contains() compares whole entries, while
    // filter() also finds a part of one, which the title needs because the company name stands
    // before it.
    auto texts = [&](int page) {
        QStringList t;
        for (const RenderItem& i : out.pages[page].items) t << i.text;
        return t;
    };
    EXPECT_TRUE(texts(0).contains(QStringLiteral("红砖39")));
    EXPECT_FALSE(texts(0).contains(QStringLiteral("红砖40")));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("红砖40")));
    // Amounts print with two decimals, so a bare 81 can only be the row number. It counts on
    // through the document and does not start again on each page.
    EXPECT_TRUE(texts(1).contains(QStringLiteral("81")));
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(texts(p).contains(QStringLiteral("页眉%1").arg(p + 1)));
        EXPECT_TRUE(texts(p).contains(QStringLiteral("商品名称")));
    }
    EXPECT_EQ(texts(0).filter(QStringLiteral("送货单")).size(), 1);
    EXPECT_TRUE(texts(1).filter(QStringLiteral("送货单")).isEmpty());
    // 0.5 × (1 + … + 100) = 2525; page 2 holds rows 40…81: 0.5 × 2541
    EXPECT_TRUE(texts(2).contains(QStringLiteral("合计：2,525.00 贰仟伍佰贰拾伍元整 共100行")));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("第2页 共3页 本页1270.50")));
}

TEST(ReportRender, UnknownNamesAreReportedAndPrintEmpty)
{
    ReportTemplate t;
    Band b = makeBand(BandType::ReportTitle, 10000);
    // Three expressions cannot be resolved: a field, a dataset and a function. Each leaves nothing
    // in the text and one warning, while the doubled brackets print as single ones.
    b.objects << text(QStringLiteral("a[Doc.Nope]b[Nobody.X]c[SUMX(Doc.A)][[literal]]"), 0, 0, 50000, 5000);
    t.bands << b;
    DataSet doc;
    doc.createFields({field(QStringLiteral("A"), FieldType::String)});
    Report r;
    r.setTemplate(t);
    r.setDataSet(QStringLiteral("Doc"), &doc);
    const RenderedReport out = r.render();
    ASSERT_EQ(out.pages.size(), 1);
    EXPECT_EQ(out.pages[0].items[0].text, QStringLiteral("abc[literal]"));
    EXPECT_EQ(out.warnings.size(), 3);
}

TEST(ReportRender, PicturesComeFromBlobFields)
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name from which Qt could tell it.
    img.save(&buf, "PNG");
    DataSet doc;
    doc.createFields({field(QStringLiteral("Photo"), FieldType::Blob)});
    doc.appendRow({png});
    ReportTemplate t;
    Band b = makeBand(BandType::ReportTitle, 30000);
    ReportObject pic;
    pic.type = ObjectType::Image;
    pic.imageField = QStringLiteral("Doc.Photo");
    b.objects << pic;
    t.bands << b;
    Report r;
    r.setTemplate(t);
    r.setDataSet(QStringLiteral("Doc"), &doc);
    const RenderedReport out = r.render();
    ASSERT_EQ(out.pages.size(), 1);
    // The item keeps the picture in its own 20 × 10 pixels; fitting it into the object is left to
    // the painting.
    EXPECT_EQ(out.pages[0].items[0].image.size(), QSize(20, 10));
}

TEST(ReportRender, APictureThatIsNoRegularFileIsRefusedAsAnUnreadableOneIs)
{
    QTemporaryDir dir;
    // Opening a pipe for reading waits until someone opens it for writing, which nobody does here.
    // A renderer that simply opened the file would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    {
        QFile junk(dir.filePath(QStringLiteral("junk.png")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("no picture");
    }
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    struct Case {
        QString file;
        bool readable;
    };
    // The refused ones fail in different ways: a pipe that blocks, a folder, a device that never
    // ends, and a regular file that is no picture. The last case shows that a proper picture still
    // gets through.
    const Case cases[] = {{QStringLiteral("pipe.png"), false}, {QStringLiteral("folder.png"), false},
                          {QStringLiteral("/dev/zero"), false}, {QStringLiteral("junk.png"), false},
                          {QStringLiteral("logo.png"), true}};
    for (const Case& c : cases) {
        ReportTemplate t;
        Band b = makeBand(BandType::ReportTitle, 30000);
        ReportObject pic;
        pic.type = ObjectType::Image;
        pic.imageFile = c.file;
        b.objects << pic;
        t.bands << b;
        Report r;
        // No template is written at this path. It is given for its folder, where picture names
        // without a folder are looked up.
        r.setTemplate(t, dir.filePath(QStringLiteral("标志.brt")));
        const RenderedReport out = r.render();
        // A picture that cannot be read does not stop the printing: the page is still made, with
        // an empty image and one warning that names the file as the template does.
        ASSERT_EQ(out.pages.size(), 1) << c.file.toStdString();
        EXPECT_EQ(out.pages[0].items[0].image.isNull(), !c.readable) << c.file.toStdString();
        EXPECT_EQ(out.warnings, c.readable ? QStringList() : QStringList{QStringLiteral("无法读取图片 ") + c.file})
            << c.file.toStdString();
    }
}

TEST(ReportRender, ATemplatesWorkIsBoundedBeforeAnythingIsLaidOut)
{
    // a master band of 2000 objects for 300 rows: 600 000 objects to place
    ReportTemplate many;
    many.title = QStringLiteral("大模板");
    Band m = makeBand(BandType::MasterData, 1000, QStringLiteral("Lines"));
    // The placeholder has 17 characters, so as written this comes to 17 × 2000 × 300 = 10.2
    // million, below the limit for characters. The object limit is the one that trips.
    for (int i = 0; i < 2000; ++i) m.objects << text(QStringLiteral("[Lines.GoodsName]"), 0, 0, 1000, 1000);
    many.bands << m;
    // one text of 100 000 characters for 300 rows: 30 million characters to place
    ReportTemplate wordy;
    wordy.title = QStringLiteral("长文字");
    Band w = makeBand(BandType::MasterData, 1000, QStringLiteral("Lines"));
    // One object for 300 rows is far below the object limit, so here the character limit has to do
    // the work.
    w.objects << text(QString(100000, QChar(0x7816)), 0, 0, 1000, 1000);
    wordy.bands << w;
    struct Case {
        ReportTemplate tpl;
        QString message;
    };
    const Case cases[] = {
        {many, QStringLiteral("报表“大模板”太大，没有打印：模板有 2000 个对象，要打印 300 行数据，排版超过了一次打印的上限"
                              "（500000 个对象）。请在“报表设计”中检查这个报表。")},
        {wordy, QStringLiteral("报表“长文字”的文字太多，没有打印：模板有 100000 个字，要打印 300 行数据，排版超过了一次打印的"
                               "上限（20000000 个字）。请在“报表设计”中检查这个报表。")},
    };
    SampleData data(300);
    for (const Case& c : cases) {
        Report r;
        r.setTemplate(c.tpl);
        data.bind(r);
        int pagesLaidOut = 0;
        try {
            // The callback is called for laid-out pages, and returning false stops the work. The
            // count must stay 0, since the refusal has to come before the first page.
            r.render([&](int, int) {
                ++pagesLaidOut;
                return false;   // one page is enough to tell
            });
            ADD_FAILURE() << "laid out: " << c.tpl.title.toStdString();
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(pagesLaidOut, 0) << c.tpl.title.toStdString();
        try {
            // The same refusal must be available without rendering, and with the same words.
            r.checkSize();
            ADD_FAILURE() << "passed the check: " << c.tpl.title.toStdString();
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // a long real document stays far inside the bounds
    SampleData lines(3000);
    Report r;
    r.setTemplate(sampleTemplate());
    lines.bind(r);
    EXPECT_NO_THROW(r.checkSize());
}

TEST(ReportOutput, PdfCarriesChineseTextAndPages)
{
    QTemporaryDir dir;
    SampleData data(100);
    Report r;
    r.setTemplate(sampleTemplate());
    data.bind(r);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    r.exportPdf(pdf);
    // The count comes from the separate program pdfinfo and is -1 when its output has no page
    // line, so the tool must be installed for this test.
    EXPECT_EQ(pdfprobe::pages(pdf), 3);
    const QSizeF size = pdfprobe::pageSizeMm(pdf);
    // The size is converted from PDF points, so half a millimetre is allowed for rounding.
    EXPECT_NEAR(size.width(), 210, 0.5);
    EXPECT_NEAR(size.height(), 297, 0.5);
    const QString all = pdfprobe::text(pdf);
    // Finding the words shows that the PDF holds them as text that can be read back, not just as
    // drawn shapes. The first 400 characters are printed if they are missing.
    EXPECT_TRUE(all.contains(QStringLiteral("演示砖厂送货单"))) << all.left(400).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("单号：XS00000012")));
    EXPECT_TRUE(all.contains(QStringLiteral("2024年3月6日")));
    EXPECT_TRUE(all.contains(QStringLiteral("贰仟伍佰贰拾伍元整")));
    EXPECT_TRUE(pdfprobe::pageText(pdf, 2).contains(QStringLiteral("第2页 共3页")));
    EXPECT_TRUE(pdfprobe::pageText(pdf, 3).contains(QStringLiteral("红砖100")));
}

TEST(ReportOutput, HeightLimitShortensThePrintedArea)
{
    QTemporaryDir dir;
    SampleData data(30);
    Report full;
    full.setTemplate(sampleTemplate());
    data.bind(full);
    const QString fullPdf = dir.filePath(QStringLiteral("full.pdf"));
    full.exportPdf(fullPdf);
    // 30 rows end at 44 + 30 × 6 = 224 mm and the totals at 234 mm, above the 279 mm where the
    // footer begins, so one page is enough.
    ASSERT_EQ(pdfprobe::pages(fullPdf), 1);

    Report cut;
    cut.setTemplate(sampleTemplate());
    data.bind(cut);
    // The margin grows to 213.8 mm. With the footer taken off, rows must end by 297 − 213.8 − 8 =
    // 75.2 mm, which leaves room for 5 of them on the first page.
    cut.setPageHeightLimit(93200);   // 9.32 cm
    const QString cutPdf = dir.filePath(QStringLiteral("cut.pdf"));
    cut.exportPdf(cutPdf);
    EXPECT_GT(pdfprobe::pages(cutPdf), 1);
    const auto words = pdfprobe::words(cutPdf);
    // Without any words lowest would stay 0 and the check below would pass for nothing.
    ASSERT_FALSE(words.isEmpty());
    double lowest = 0;
    // Takes the lowest edge over all pages; each word is measured from the top of its own page.
    for (const auto& w : words) lowest = std::max(lowest, w.yMaxMm);
    EXPECT_LT(lowest, 93.2);
    // the template itself is not changed by a printing's limit
    EXPECT_EQ(cut.templ().page.marginBottom, 10000);
}

TEST(ReportOutput, PrintGoesThroughThePrintDialogSeam)
{
    QTemporaryDir dir;
    SampleData data(3);
    Report r;
    r.setTemplate(sampleTemplate());
    data.bind(r);
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    int asked = 0;
    // Stands in for the dialog and sends the output to a file. The handler refers to local
    // variables, so the former one has to be put back before the test ends.
    auto previous = setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        ++asked;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return asked == 1;   // the second time the operator cancels
    });
    EXPECT_TRUE(r.print());
    EXPECT_TRUE(pdfprobe::text(pdf).contains(QStringLiteral("红砖3")));
    // Removes the first output. The handler sets the same file name before it cancels, so a file
    // found afterwards could only come from the cancelled printing.
    QFile::remove(pdf);
    EXPECT_FALSE(r.print());
    EXPECT_FALSE(QFile::exists(pdf));
    setPrintDialogHandler(previous);
}

TEST(ReportOutput, PreviewShowsThePagesInAModalDialog)
{
    SampleData data(100);
    Report r;
    r.setTemplate(sampleTemplate());
    data.bind(r);
    testsupport::ModalScript script;
    // Stays -1 if the dialog has no preview widget, so that case fails the check on the count.
    int pages = -1;
    script.then([&](QDialog* d) {
        auto* preview = d->findChild<QPrintPreviewWidget*>();
        if (preview) {
            // Has the pages made now, before they are counted.
            preview->updatePreview();
            pages = preview->pageCount();
        }
        return int(QDialog::Rejected);
    });
    // Closing the preview counts as success although the dialog's result is Rejected.
    EXPECT_TRUE(r.preview());
    EXPECT_EQ(script.seen(), QStringList{QStringLiteral("ReportPreview")});
    EXPECT_EQ(pages, 3);
}

TEST(ReportOutput, APdfPrintedThroughThePrintDialogKeepsTheTemplatesPage)
{
    // a continuous form, 241 × 140 mm: the print dialog must not put it on its own default paper
    QTemporaryDir dir;
    SampleData data(3);
    ReportTemplate t = sampleTemplate();
    t.page.width = 241000;
    t.page.height = 140000;
    Report r;
    r.setTemplate(t);
    data.bind(r);
    const QString pdf = dir.filePath(QStringLiteral("对话框.pdf"));
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        // the real dialog: the operator chooses printing to a PDF file and presses 打印
        d->show();   // as exec() does: the dialog lists the printers when it shows
        auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        // Without these two fields the dialog is turned down, print() returns false and the test
        // stops there instead of using a null pointer.
        if (!printers || !file) return int(QDialog::Rejected);
        printers->setCurrentIndex(printers->count() - 1);   // 打印到文件 (PDF)
        file->setText(pdf);
        d->accept();
        // The result is read back after accept() and not assumed, so a dialog that did not accept
        // is not taken for one that did.
        return d->result();
    });
    ASSERT_TRUE(r.print());
    EXPECT_EQ(script.seen(), QStringList{QStringLiteral("ReportPrintDialog")});
    const QSizeF size = pdfprobe::pageSizeMm(pdf);
    EXPECT_NEAR(size.width(), 241, 0.5);
    EXPECT_NEAR(size.height(), 140, 0.5);
    EXPECT_TRUE(pdfprobe::text(pdf).contains(QStringLiteral("红砖3")));
}

namespace {

// What the progress of an output told, step by step, and the cursor at each step.
struct ProgressLog {
    struct Step {
        QString work, part;
        int done, total;
        Qt::CursorShape cursor;
        bool dialogShown, cancellable;
    };
    QVector<Step> steps;
    // Called after the step has been recorded, so a step at which a test cancels is still in the
    // log.
    std::function<void(WorkProgress&)> also;
    // A delay of 0 shows the progress dialog at once; otherwise a quick output could be over
    // before it appeared. The former value is kept for the destructor.
    int previousDelay = WorkProgress::setShowAfter(0);
    // The watcher holds this object's address, so the log must stay where it was created and must
    // not be copied. Qt gives no override cursor when none is set, which is recorded as the plain
    // arrow.
    WorkProgress::Watcher previous = WorkProgress::setWatcher([this](WorkProgress& p, int done, int total) {
        const QCursor* c = QApplication::overrideCursor();
        steps.push_back({p.work(), p.part(), done, total, c ? c->shape() : Qt::ArrowCursor,
                         p.dialog() && p.dialog()->isVisible(), p.cancellable()});
        if (also) also(p);
    });
    // Restoring in the destructor also covers a test that an ASSERT leaves early.
    ~ProgressLog()
    {
        WorkProgress::setWatcher(previous);
        WorkProgress::setShowAfter(previousDelay);
    }
    // Picks the steps of one stage and keeps their order.
    QVector<Step> part(const QString& name) const
    {
        QVector<Step> out;
        for (const Step& s : steps)
            if (s.part == name) out << s;
        return out;
    }
};

Qt::CursorShape cursorShapeNow()
{
    const QCursor* c = QApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

} // namespace

TEST(ReportOutput, APdfTellsItsPagesUnderTheBusyCursorAndCanBeCancelled)
{
    QTemporaryDir dir;
    SampleData data(300);
    Report r;
    r.setTemplate(sampleTemplate());
    data.bind(r);
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    {
        // The block ends this log before the second one is created, so each puts back the watcher
        // it found.
        ProgressLog log;
        ASSERT_TRUE(r.exportPdf(pdf));
        const auto written = log.part(QStringLiteral("正在写入PDF文件"));
        ASSERT_FALSE(written.isEmpty());
        // The last step reports the full count, taken from the finished file: 300 rows need 39 on
        // page 1, six pages of 42 and 9 more, so 8 pages.
        EXPECT_EQ(written.last().done, pdfprobe::pages(pdf));
        EXPECT_EQ(written.last().total, written.last().done);
        EXPECT_EQ(log.part(QStringLiteral("正在排版")).size(), written.size());   // every page laid out, then painted
        for (const auto& s : log.steps) {
            EXPECT_EQ(s.work, QStringLiteral("导出PDF 测试单"));
            EXPECT_EQ(s.cursor, Qt::WaitCursor);
            EXPECT_TRUE(s.dialogShown);
            EXPECT_TRUE(s.cancellable);
        }
    }
    // No cursor may be left over, or the whole application would go on looking busy.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // the operator cancels halfway through the file: no file, nothing put out
    const QString cancelled = dir.filePath(QStringLiteral("cancelled.pdf"));
    ProgressLog log;
    // Cancels at the first step of the writing stage, so the layout has already run to its end.
    log.also = [](WorkProgress& p) {
        if (p.part() == QStringLiteral("正在写入PDF文件")) p.dialog()->cancel();
    };
    EXPECT_FALSE(r.exportPdf(cancelled));
    // One step and no second: the cancelling takes effect before another page is written.
    EXPECT_EQ(log.part(QStringLiteral("正在写入PDF文件")).size(), 1);
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ReportOutput, PrintingIsBusyButTheOperatorChoosesUnderTheNormalCursorAndAFailureGivesTheCursorBack)
{
    QTemporaryDir dir;
    SampleData data(100);
    Report r;
    r.setTemplate(sampleTemplate());
    data.bind(r);
    // The handler refers to this variable, so giving it a new value below redirects the next
    // printing.
    QString target = dir.filePath(QStringLiteral("printed.pdf"));
    // Starts as the busy cursor, so the check for the arrow also fails if the handler is never
    // called.
    Qt::CursorShape whileAsked = Qt::WaitCursor;
    auto previous = setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        whileAsked = cursorShapeNow();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(target);
        return true;
    });
    {
        ProgressLog log;
        EXPECT_TRUE(r.print());
        EXPECT_EQ(whileAsked, Qt::ArrowCursor);
        const auto printed = log.part(QStringLiteral("正在打印"));
        ASSERT_EQ(printed.size(), 3);
        for (const auto& s : printed) {
            EXPECT_EQ(s.cursor, Qt::WaitCursor);
            EXPECT_FALSE(s.cancellable);   // the pages already sent stay sent
        }
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // a PDF file in a folder that does not exist: the printer fails
    target = dir.filePath(QStringLiteral("no-such-folder/x.pdf"));
    // The error leaves print() as an exception, and the busy cursor must be taken back on that way
    // out as well.
    EXPECT_THROW(r.print(), ReportError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    setPrintDialogHandler(previous);

    // on a printer chosen before the document was marked, nothing can be called off
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setOutputFormat(QPrinter::PdfFormat);
    chosen.setOutputFileName(dir.filePath(QStringLiteral("chosen.pdf")));
    ProgressLog log;
    {
        // The inner block limits the chosen printer to this one printing.
        PrintOnChosen on(chosen);
        EXPECT_TRUE(r.print());
    }
    // An empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(log.steps.isEmpty());
    // Covers the layout steps too, unlike the PDF export above, where the same stage could be
    // cancelled.
    for (const auto& s : log.steps) EXPECT_FALSE(s.cancellable);
}
