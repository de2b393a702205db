// .xlsx workbooks, read by the reader program itself.
//
// liborcus 0.17 reads .xlsx the way the big spreadsheet programs write it, and workbooks
// reach the imports from many other writers. Three ways of theirs read wrong through
// liborcus, without an error, and an import then finds every row missing: relationship
// targets given from the package root ("/xl/worksheets/sheet1.xml", as openpyxl and other
// libraries write them: liborcus looks for them below the workbook's folder, finds nothing
// and gives an empty sheet), texts stored in the cell itself (<c t="inlineStr"><is><t>…
// </t></is></c>, as streaming writers store every text: liborcus drops them), and formulas
// saved without a result (libraries that write formulas do not calculate them: liborcus
// makes them the number NaN, shown as "nan"). An .xlsx is a zip of XML files, and
// an import needs only what the writing program saved: the sheet list, the shared texts,
// the number formats (to tell a date) and the cells' values. So this file reads those
// files itself; liborcus still opens the zip.
//
// A cell reads as the program that wrote it shows it: its saved value (a text with the
// characters that XML cannot hold, which the format writes as "_xHHHH_"), and for a formula
// its saved result. A formula saved without a result has no value to show: it is an error
// cell (no text, no value), so that an import asking for a number or a date names the row
// instead of taking an empty cell's default; an error value (t="e", or the text result of a
// formula that libraries save so, "#N/A") is an error cell that names it. A file that the workbook names but the package
// lacks, a text that a cell names but the shared texts lack, and a cell that cannot be
// placed make the workbook damaged: an error, never cells silently missing.
#include "NumberFormat.h"
#include "ReaderOutput.h"
#include "ZipPackage.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUrl>
#include <QVector>
#include <QXmlStreamReader>

#include <orcus/zip_archive.hpp>

#include <algorithm>
#include <vector>

namespace sheet::wire {

namespace {

// The largest sheet an .xlsx can hold.
constexpr int kXlsxRows = 1048576;
constexpr int kXlsxColumns = 16384;

struct TooLarge {};   // more cells than the program takes in

bool isName(const QXmlStreamReader& xml, const char* name) { return xml.name() == QLatin1String(name); }

// A relationship's kind ends the same in the transitional and the strict namespaces
// (".../relationships/worksheet").
bool isKind(const QString& type, const char* kind)
{
    return type.endsWith(QLatin1Char('/') + QLatin1String(kind));
}

// The file a relationship target names, seen from the file whose relationships hold it:
// a target that starts with a slash counts from the package root, any other from the
// source's folder.
QString resolve(const QString& source, const QString& target)
{
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!t.startsWith(QLatin1Char('/'))) t = source.left(source.lastIndexOf(QLatin1Char('/')) + 1) + t;
    if (!t.startsWith(QLatin1Char('/'))) t.prepend(QLatin1Char('/'));
    return QDir::cleanPath(t).mid(1);
}

// The relationships of a file ("xl/workbook.xml" → "xl/_rels/workbook.xml.rels"; "" for the
// package's own): id → kind and the file it names. External targets name no file.
struct Relation {
    QString type, path;
};
QHash<QString, Relation> relations(const Package& package, const QString& source)
{
    const int slash = int(source.lastIndexOf(QLatin1Char('/')));
    const QString rels = source.left(slash + 1) + QStringLiteral("_rels/") + source.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, Relation> out;
    package.parse(rels, [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || !isName(xml, "Relationship")) continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (a.value(QLatin1String("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0) continue;
            out.insert(a.value(QLatin1String("Id")).toString(),
                       {a.value(QLatin1String("Type")).toString(), resolve(source, a.value(QLatin1String("Target")).toString())});
        }
    });
    return out;
}

// A text of the file with the characters that XML cannot hold as the format writes them:
// "_xHHHH_" is the UTF-16 unit HHHH (a NUL "_x0000_", a carriage return "_x000D_"), and an
// underscore that would begin such an escape is itself written "_x005F_". Read left to right,
// each escape once, as the spreadsheet programs read them.
QString unescaped(const QString& t)
{
    if (!t.contains(QLatin1String("_x"))) return t;
    auto hex = [](QChar c) { return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')); };
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] == QLatin1Char('_') && i + 6 < t.size() && t[i + 1] == QLatin1Char('x') && t[i + 6] == QLatin1Char('_')
            && hex(t[i + 2]) && hex(t[i + 3]) && hex(t[i + 4]) && hex(t[i + 5])) {
            out += QChar(char16_t(QStringView(t).mid(i + 2, 4).toUInt(nullptr, 16)));
            i += 7;
        } else {
            out += t[i++];
        }
    }
    return out;
}

// The text of an <si> (a shared text) or an <is> (a cell's own text), the reader standing
// on its start: its <t>, or the <t> of its runs; phonetic guides (<rPh>) do not count.
QString richText(QXmlStreamReader& xml)
{
    QString out;
    while (xml.readNextStartElement()) {
        if (isName(xml, "t")) out += unescaped(xml.readElementText(QXmlStreamReader::SkipChildElements));
        else if (isName(xml, "r")) out += richText(xml);
        else xml.skipCurrentElement();
    }
    return out;
}

QByteArray utf8(const QString& s)
{
    const std::string b = utf8Units(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
    return QByteArray(b.data(), qsizetype(b.size()));
}

// The error values a spreadsheet program shows in a cell.
bool isErrorValue(const QString& v)
{
    static const QStringList values{QStringLiteral("#NULL!"), QStringLiteral("#DIV/0!"), QStringLiteral("#VALUE!"),
                                    QStringLiteral("#REF!"),  QStringLiteral("#NAME?"),  QStringLiteral("#NUM!"),
                                    QStringLiteral("#N/A"),   QStringLiteral("#GETTING_DATA"), QStringLiteral("#SPILL!"),
                                    QStringLiteral("#CALC!")};
    return values.contains(v);
}

class XlsxReader {
public:
    explicit XlsxReader(const std::string& data) : package_(data) {}

    int read(std::unique_ptr<Output>& out)
    {
        QString book;
        for (const Relation& r : relations(package_, QString()))
            if (isKind(r.type, "officeDocument")) book = r.path;
        if (book.isEmpty()) book = QStringLiteral("xl/workbook.xml");
        if (!package_.has(book)) throw Damaged{};
        readBook(book);
        if (sheets_.isEmpty()) return ReadNoSheet;

        const QHash<QString, Relation> rels = relations(package_, book);
        for (const Relation& r : rels) {
            if (isKind(r.type, "sharedStrings")) readTexts(r.path);
            else if (isKind(r.type, "styles")) readStyles(r.path);
        }
        out = std::make_unique<Output>(FormatXlsx, std::uint32_t(sheets_.size()));
        for (const SheetEntry& s : sheets_) {
            const auto rel = rels.constFind(s.relation);
            out->beginSheet(std::string_view(s.name.constData(), size_t(s.name.size())), 0, 0);
            // a sheet the workbook lists but the package lacks: its rows are lost, so the
            // workbook is not read at all
            if (rel == rels.cend()) throw Damaged{};
            Sheet sheet(*this, *out);
            if (!package_.parse(rel->path, [&](QXmlStreamReader& xml) { sheet.read(xml); })) throw Damaged{};
            out->setRange(std::uint32_t(sheet.rows), std::uint32_t(sheet.columns));
            out->endSheet();
        }
        return ReadOk;
    }

private:
    struct SheetEntry {
        QByteArray name;
        QString relation;
    };

    // The sheets in tab order, and the date system.
    void readBook(const QString& path)
    {
        package_.parse(path, [&](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement) continue;
                const QXmlStreamAttributes a = xml.attributes();
                if (isName(xml, "workbookPr")) {
                    const QStringView v = a.value(QLatin1String("date1904"));
                    if (v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                        origin_ = QDate(1904, 1, 1);
                } else if (isName(xml, "sheet")) {
                    SheetEntry s{utf8(a.value(QLatin1String("name")).toString()), QString()};
                    // the relationship id is the one attribute "id" in a namespace
                    for (const QXmlStreamAttribute& at : a)
                        if (at.name() == QLatin1String("id") && !at.namespaceUri().isEmpty()) s.relation = at.value().toString();
                    sheets_ << s;
                }
            }
        });
    }

    void readTexts(const QString& path)
    {
        package_.parse(path, [&](QXmlStreamReader& xml) {
            if (!xml.readNextStartElement()) return;   // <sst>
            while (xml.readNextStartElement()) {
                if (isName(xml, "si")) texts_ << utf8(richText(xml));
                else xml.skipCurrentElement();
            }
        });
    }

    // The number format of each cell format: a code of the file's, else one known by id.
    void readStyles(const QString& path)
    {
        QHash<int, NumberKind> codes;
        QVector<int> formatIds;
        package_.parse(path, [&](QXmlStreamReader& xml) {
            // the formats of conditional formats (<dxfs>) hold <numFmt> and <xf> too
            bool inCodes = false, inCellFormats = false;
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType token = xml.readNext();
                if (token == QXmlStreamReader::EndElement && isName(xml, "numFmts")) inCodes = false;
                if (token == QXmlStreamReader::EndElement && isName(xml, "cellXfs")) inCellFormats = false;
                if (token != QXmlStreamReader::StartElement) continue;
                const QXmlStreamAttributes a = xml.attributes();
                if (isName(xml, "numFmts")) {
                    inCodes = true;
                } else if (inCodes && isName(xml, "numFmt")) {
                    codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                 classifyFormat(utf8(a.value(QLatin1String("formatCode")).toString()).toStdString()));
                } else if (isName(xml, "cellXfs")) {
                    inCellFormats = true;
                } else if (inCellFormats && isName(xml, "xf")) {
                    formatIds << a.value(QLatin1String("numFmtId")).toInt();
                    xml.skipCurrentElement();
                }
            }
        });
        for (const int id : formatIds) formats_ << codes.value(id, builtinFormat(size_t(std::max(id, 0))));
    }

    NumberKind formatOf(int style) const { return style >= 0 && style < formats_.size() ? formats_[style] : NumberKind::Plain; }

    // The cells of one worksheet, written as they are read.
    class Sheet {
    public:
        Sheet(const XlsxReader& book, Output& out) : book_(book), out_(out) {}
        int rows = 0, columns = 0;   // the used range from A1

        void read(QXmlStreamReader& xml)
        {
            bool inData = false;
            int row = -1, column = -1;
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType token = xml.readNext();
                if (token == QXmlStreamReader::EndElement && inData && isName(xml, "sheetData")) return;
                if (token != QXmlStreamReader::StartElement) continue;
                if (!inData) {
                    inData = isName(xml, "sheetData");
                } else if (isName(xml, "row")) {
                    const QStringView r = xml.attributes().value(QLatin1String("r"));
                    if (r.isEmpty()) {
                        ++row;
                    } else {
                        bool ok = false;
                        row = r.toInt(&ok) - 1;
                        if (!ok) throw Damaged{};
                    }
                    if (row < 0 || row >= kXlsxRows) throw Damaged{};
                    column = -1;
                } else if (isName(xml, "c")) {
                    if (row < 0) throw Damaged{};
                    cell(xml, row, &column);
                } else {
                    xml.skipCurrentElement();
                }
            }
        }

    private:
        // A cell, the reader standing on its <c>; *column is the column of the cell before.
        void cell(QXmlStreamReader& xml, int row, int* column)
        {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView ref = a.value(QLatin1String("r"));
            int col = *column + 1;
            if (!ref.isEmpty() && !address(ref, &row, &col)) throw Damaged{};
            if (col >= kXlsxColumns) throw Damaged{};
            *column = col;
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : 0;

            bool hasValue = false, hasFormula = false, hasInline = false;
            QString value, inlineText;
            while (xml.readNextStartElement()) {
                if (isName(xml, "v")) {
                    hasValue = true;
                    value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                } else if (isName(xml, "f")) {
                    hasFormula = true;
                    xml.skipCurrentElement();
                } else if (isName(xml, "is")) {
                    hasInline = true;
                    inlineText = richText(xml);
                } else {
                    xml.skipCurrentElement();
                }
            }
            const auto r = std::uint32_t(row), c = std::uint32_t(col);

            if (hasInline) return text(r, c, inlineText);
            if (type == QLatin1String("inlineStr")) return text(r, c, utf8(unescaped(value)));
            // a formula saved without its result: nothing to show, and no value to take
            if (hasFormula && (!hasValue || (value.isEmpty() && type != QLatin1String("str")))) return error(r, c);
            if (!hasValue) return;   // a formatted empty cell
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int i = value.trimmed().toInt(&ok);
                if (!ok || i < 0 || i >= book_.texts_.size()) throw Damaged{};   // the shared texts lack it
                return text(r, c, book_.texts_[i]);
            }
            if (type == QLatin1String("str")) {
                // libraries that write formulas save an error result as its text
                if (hasFormula && isErrorValue(value.trimmed())) return error(r, c, value.trimmed());
                return text(r, c, utf8(unescaped(value)));
            }
            if (type == QLatin1String("b")) {
                const QString v = value.trimmed();
                if (v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return boolean(r, c, true);
                if (v == QLatin1String("0") || v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return boolean(r, c, false);
                return error(r, c, v);
            }
            if (type == QLatin1String("e")) return error(r, c, value.trimmed());
            if (type == QLatin1String("d")) return date(r, c, value.trimmed(), style);
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            if (ok) return number(r, c, v, book_.formatOf(style));
            // a number cell holding something that is no number: shown as written
            return text(r, c, utf8(value));
        }

        // "AB12" → row 11, column 27 (0-based).
        static bool address(QStringView ref, int* row, int* column)
        {
            qsizetype i = 0;
            int col = 0, r = 0;
            for (; i < ref.size() && ref[i].isLetter(); ++i) {
                const char16_t ch = ref[i].toUpper().unicode();
                if (ch < u'A' || ch > u'Z') return false;
                col = col * 26 + (ch - u'A' + 1);
                if (col > kXlsxColumns) return false;
            }
            if (i == 0 || i == ref.size()) return false;
            for (; i < ref.size(); ++i) {
                if (!ref[i].isDigit()) return false;
                r = r * 10 + ref[i].digitValue();
                if (r > kXlsxRows) return false;
            }
            if (r < 1) return false;
            *row = r - 1;
            *column = col - 1;
            return true;
        }

        // A date stored as text (t="d", ISO 8601), shown through the cell's format like a
        // serial number; without a date format, as the date or time it holds.
        void date(std::uint32_t r, std::uint32_t c, const QString& iso, int style)
        {
            const QDate origin = book_.origin_;
            double serial = 0;
            NumberKind kind = NumberKind::DateTime;
            const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
            const QDate day = QDate::fromString(iso, Qt::ISODate);
            const QTime time = QTime::fromString(iso, Qt::ISODateWithMs);
            if (iso.contains(QLatin1Char('T')) && moment.isValid()) {
                serial = double(origin.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
            } else if (day.isValid()) {
                serial = double(origin.daysTo(day));
                kind = NumberKind::Date;
            } else if (time.isValid()) {
                serial = time.msecsSinceStartOfDay() / 86400000.0;
                kind = NumberKind::Time;
            } else {
                return error(r, c, iso);
            }
            const NumberKind format = book_.formatOf(style);
            number(r, c, serial, format != NumberKind::Plain ? format : kind);
        }

        void number(std::uint32_t r, std::uint32_t c, double v, NumberKind kind)
        {
            if (kind != NumberKind::Plain) {
                Cell actual = CellNumber;
                QByteArray t;
                if (serialToDateText(v, book_.origin_, dateCell(kind), &actual, &t)) {
                    place(r, c);
                    if (!out_.text(r, c, actual, std::string_view(t.constData(), size_t(t.size())))) throw TooLarge{};
                    return;
                }
            }
            place(r, c);
            if (!out_.number(r, c, v)) throw TooLarge{};
        }
        void text(std::uint32_t r, std::uint32_t c, const QByteArray& t)
        {
            if (t.isEmpty()) return;   // an empty text shows nothing: an empty cell
            place(r, c);
            if (!out_.text(r, c, CellText, std::string_view(t.constData(), size_t(t.size())))) throw TooLarge{};
        }
        void text(std::uint32_t r, std::uint32_t c, const QString& t) { text(r, c, utf8(t)); }
        void boolean(std::uint32_t r, std::uint32_t c, bool v)
        {
            place(r, c);
            if (!out_.boolean(r, c, v)) throw TooLarge{};
        }
        // value: the error value saved; "" for a formula saved without its result
        void error(std::uint32_t r, std::uint32_t c, const QString& value = QString())
        {
            place(r, c);
            const QByteArray v = utf8(value);
            if (!out_.error(r, c, std::string_view(v.constData(), size_t(v.size())))) throw TooLarge{};
        }
        void place(std::uint32_t r, std::uint32_t c)
        {
            rows = std::max(rows, int(r) + 1);
            columns = std::max(columns, int(c) + 1);
        }

        const XlsxReader& book_;
        Output& out_;
    };

    Package package_;
    QVector<SheetEntry> sheets_;
    QVector<QByteArray> texts_;
    QVector<NumberKind> formats_;   // by cell format index
    QDate origin_{1899, 12, 30};
};

} // namespace

int readXlsx(const std::string& data, std::unique_ptr<Output>& out)
{
    try {
        return XlsxReader(data).read(out);
    } catch (const Damaged&) {
        return ReadDamaged;
    } catch (const TooLarge&) {
        return ReadTooLarge;
    } catch (const orcus::zip_error&) {
        return ReadDamaged;
    }
}

} // namespace sheet::wire
