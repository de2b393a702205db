// Workbooks written by the tests themselves, byte by byte: zip packages (.ods), compound files
// holding a BIFF8 workbook stream (.xls), and the sheet of goods lines that the reader's tests
// and an import's tests read alike.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace workbookfiles {

// A zip package with stored (uncompressed) entries, enough for an .ods.
inline QByteArray storedZip(const QVector<std::pair<QByteArray, QByteArray>>& entries)
{
    auto crc32 = [](const QByteArray& data) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char ch : data) {
            crc ^= quint8(ch);
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    auto u16 = [](QByteArray& b, quint16 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [](QByteArray& b, quint32 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char*>(&v), 4); };
    QByteArray out, central;
    for (const auto& entry : entries) {
        const QByteArray& name = entry.first;
        const QByteArray& data = entry.second;
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(data);
        auto header = [&](QByteArray& b, bool centralEntry) {
            u32(b, centralEntry ? 0x02014b50u : 0x04034b50u);
            if (centralEntry) u16(b, 20);
            u16(b, 20); u16(b, 0); u16(b, 0); u16(b, 0); u16(b, 0x21);
            u32(b, crc); u32(b, quint32(data.size())); u32(b, quint32(data.size()));
            u16(b, quint16(name.size())); u16(b, 0);
            if (centralEntry) {
                u16(b, 0); u16(b, 0); u16(b, 0); u32(b, 0); u32(b, offset);
            }
            b.append(name);
        };
        header(out, false);
        out.append(data);
        header(central, true);
    }
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    u32(out, 0x06054b50u); u16(out, 0); u16(out, 0);
    u16(out, quint16(entries.size())); u16(out, quint16(entries.size()));
    u32(out, quint32(central.size())); u32(out, centralOffset); u16(out, 0);
    return out;
}

// An .ods package of the tables given as the XML of the spreadsheet's body.
inline QByteArray odsPackage(const char* tables)
{
    const QByteArray content = QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" office:version="1.2">
<office:body><office:spreadsheet>
)") + tables + R"(
</office:spreadsheet></office:body></office:document-content>
)";
    const QByteArray manifest = R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
)";
    return storedZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                      {"content.xml", content},
                      {"META-INF/manifest.xml", manifest}});
}

// An .xlsx of one sheet, 明细, as Excel lays it out: the sheet's <sheetData> and the shared
// texts' <si> entries given as XML.
inline QByteArray xlsxPackage(const QByteArray& sheetData, const QByteArray& sharedTexts)
{
    const QByteArray types = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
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
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)";
    const QByteArray sheet = QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)")
                             + sheetData + "</sheetData></worksheet>";
    const QByteArray texts = QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)")
                             + sharedTexts + "</sst>";
    return storedZip({{"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"xl/workbook.xml", book},
                      {"xl/_rels/workbook.xml.rels", bookRels}, {"xl/worksheets/sheet1.xml", sheet},
                      {"xl/sharedStrings.xml", texts}});
}

// ---- .xls: the records of a BIFF8 workbook stream, in a compound file

inline QByteArray le(quint32 v, int bytes)
{
    QByteArray b;
    for (int k = 0; k < bytes; ++k) b.append(char((v >> (8 * k)) & 0xff));
    return b;
}

inline QByteArray biffRecord(quint16 id, const QByteArray& body) { return le(id, 2) + le(quint32(body.size()), 2) + body; }

// The UTF-16 units of a text as they stand, halves of characters included.
inline QByteArray utf16(const QString& t) { return QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2); }

// A compound file holding the one stream "Workbook" (or name): 512-byte sectors, the
// allocation table in sector 0, the directory in sector 1, the stream from sector 2 on. The
// stream must be too long for the small-stream store (4 096 bytes) and short enough for one
// table sector.
inline QByteArray compoundFile(const QByteArray& stream, const QString& name = QStringLiteral("Workbook"))
{
    const quint32 end = 0xFFFFFFFEu, free = 0xFFFFFFFFu;
    const int sectors = int((stream.size() + 511) / 512);
    EXPECT_GE(stream.size(), 4096);
    EXPECT_LE(sectors, 126);
    QByteArray head = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(16, '\0') + le(0x3E, 2) + le(3, 2)
                      + le(0xFFFE, 2) + le(9, 2) + le(6, 2) + QByteArray(6, '\0') + le(0, 4) + le(1, 4) + le(1, 4)
                      + le(0, 4) + le(4096, 4) + le(end, 4) + le(0, 4) + le(end, 4) + le(0, 4) + le(0, 4);
    for (int k = 1; k < 109; ++k) head += le(free, 4);
    QByteArray fat = le(0xFFFFFFFDu, 4) + le(end, 4);
    for (int k = 0; k < sectors; ++k) fat += le(k + 1 < sectors ? quint32(k + 3) : end, 4);
    while (fat.size() < 512) fat += le(free, 4);
    auto entry = [&](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e = utf16(name) + QByteArray(2, '\0');
        const int nameBytes = int(e.size());
        e.resize(64, '\0');
        e += le(quint32(nameBytes), 2) + char(type) + char(1) + le(free, 4) + le(free, 4) + le(child, 4);
        e.resize(116, '\0');
        return e + le(start, 4) + le(size, 4) + le(0, 4);
    };
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, end, 0)
                           + entry(name, 2, free, 2, quint32(stream.size()));
    directory.resize(512, '\0');
    QByteArray data = stream;
    data.resize(qsizetype(sectors) * 512, '\0');
    return head + fat + directory + data;
}

// An .xls of one sheet, name, as Excel lays it out: rows[r][c] is the cell of row r + 1 and
// column c + 1, a text (kept in the table of shared texts, its UTF-16 units as they stand)
// or a number; an invalid QVariant leaves the cell empty.
inline QByteArray biff8Workbook(const QString& name, const QVector<QVariantList>& rows)
{
    QByteArray texts, cells;
    quint32 count = 0;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            const QByteArray at = le(quint32(r), 2) + le(quint32(c), 2) + le(15, 2);
            if (v.typeId() == QMetaType::QString) {
                const QString t = v.toString();
                texts += le(quint32(t.size()), 2) + le(0x01, 1) + utf16(t);
                cells += biffRecord(0x00FD, at + le(count++, 4));
            } else if (v.isValid()) {
                const double d = v.toDouble();
                cells += biffRecord(0x0203, at + QByteArray(reinterpret_cast<const char*>(&d), 8));
            }
        }
    const QByteArray bof = le(0x0600, 2) + le(0x0005, 2) + QByteArray(12, '\0');
    const QByteArray sheetName = le(quint32(name.size()), 1) + le(1, 1) + utf16(name);
    const QByteArray sst = biffRecord(0x00FC, le(count, 4) + le(count, 4) + texts);
    const qsizetype globals = biffRecord(0x0809, bof).size() + biffRecord(0x0085, QByteArray(6, '\0') + sheetName).size()
                              + sst.size() + 4;
    QByteArray stream = biffRecord(0x0809, bof) + biffRecord(0x0085, le(quint32(globals), 4) + le(0, 2) + sheetName) + sst
                        + biffRecord(0x000A, {});
    stream += biffRecord(0x0809, le(0x0600, 2) + le(0x0010, 2) + QByteArray(12, '\0')) + cells + biffRecord(0x000A, {});
    stream.resize(std::max<qsizetype>(stream.size(), 4096), '\0');   // nothing reads past the sheet's end
    return compoundFile(stream);
}

// An .xls of Excel 95 (BIFF5, the stream "Book") of one sheet, name: rows as for
// biff8Workbook, its texts bytes of code page 1252 (QByteArray) kept in their cells.
inline QByteArray biff5Workbook(const QByteArray& name, const QVector<QVariantList>& rows)
{
    QByteArray cells;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            const QByteArray at = le(quint32(r), 2) + le(quint32(c), 2) + le(15, 2);
            if (v.typeId() == QMetaType::QByteArray) {
                cells += biffRecord(0x0204, at + le(quint32(v.toByteArray().size()), 2) + v.toByteArray());
            } else if (v.isValid()) {
                const double d = v.toDouble();
                cells += biffRecord(0x0203, at + QByteArray(reinterpret_cast<const char*>(&d), 8));
            }
        }
    const QByteArray bof = le(0x0500, 2) + le(0x0005, 2) + QByteArray(4, '\0');
    const QByteArray sheetName = le(quint32(name.size()), 1) + name;
    const QByteArray head = biffRecord(0x0809, bof) + biffRecord(0x0042, le(1252, 2));
    const qsizetype globals = head.size() + biffRecord(0x0085, QByteArray(6, '\0') + sheetName).size() + 4;
    QByteArray stream = head + biffRecord(0x0085, le(quint32(globals), 4) + le(0, 2) + sheetName) + biffRecord(0x000A, {});
    int columns = 0;
    for (const QVariantList& row : rows) columns = std::max(columns, int(row.size()));
    stream += biffRecord(0x0809, le(0x0500, 2) + le(0x0010, 2) + QByteArray(4, '\0'))
              + biffRecord(0x0200, le(0, 2) + le(quint32(rows.size()), 2) + le(0, 2) + le(quint32(columns), 2) + le(0, 2)) + cells
              + biffRecord(0x000A, {});
    stream.resize(std::max<qsizetype>(stream.size(), 4096), '\0');
    return compoundFile(stream, QStringLiteral("Book"));
}

// ---- one sheet of goods lines, 明细, as an import meets it in several files
//
// linesOds(): identical consecutive rows saved once with table:number-rows-repeated, as
// spreadsheet programs save them, and cells repeated across a row; then the empty rows that
// such programs write down to the sheet's end.
//
//   row   A 商品编号   B 数量   C 单价     D 说明   E
//   1     商品编号     数量     单价       说明
//   2-4   B01          10       2          红砖             (one row, repeated three times)
//   5     B02          3        3                           (one cell, repeated twice)
//   6-7   B02          4        #DIV/0!             2020-03-06   (one row, repeated twice)
inline QByteArray linesOds()
{
    return odsPackage(R"(<table:table table:name="明细">
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>商品编号</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>数量</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>单价</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>说明</text:p></table:table-cell>
</table:table-row>
<table:table-row table:number-rows-repeated="3">
 <table:table-cell office:value-type="string"><text:p>B01</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="10"><text:p>10</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="2"><text:p>2</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>红砖</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>B02</text:p></table:table-cell>
 <table:table-cell table:number-columns-repeated="2" office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
</table:table-row>
<table:table-row table:number-rows-repeated="2">
 <table:table-cell office:value-type="string"><text:p>B02</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="4"><text:p>4</text:p></table:table-cell>
 <table:table-cell table:formula="of:=1/0" office:value-type="string" office:string-value="" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>
 <table:table-cell/>
 <table:table-cell office:value-type="date" office:date-value="2020-03-06"><text:p>2020-03-06</text:p></table:table-cell>
</table:table-row>
<table:table-row table:number-rows-repeated="1048569"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table>)");
}

// linesXls() and linesXlsx(): texts that no column of the database can store as they stand,
// as a damaged file or a careless writer leaves them: a NUL character (A3) and half of an
// emoji (D4); the .xlsx writes them as the format escapes what XML cannot hold ("_x0000_",
// "_xD83D_"), and holds two texts more that read through such escapes (E2, E5).
//
//   row   A 商品编号   B 数量   C 单价   D 说明                          E (.xlsx only)
//   1     商品编号     数量     单价     说明
//   2     B01          10       2        红砖                            甲 CR 乙   (_x000D_)
//   3     B0 NUL 2     3        0.5
//   4     B02          3        0.5      半块 + the first half of 😀
//   5     B02          4        0.5      好砖😀                          _x0041_    (_x005F_x0041_)
inline QString emoji() { return QString::fromUtf8("\xF0\x9F\x98\x80"); }
inline QByteArray linesXls()
{
    const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    return biff8Workbook(QStringLiteral("明细"),
                         {{t("商品编号"), t("数量"), t("单价"), t("说明")},
                          {t("B01"), 10.0, 2.0, t("红砖")},
                          {QVariant(QStringLiteral("B0") + QChar(0) + QStringLiteral("2")), 3.0, 0.5},
                          {t("B02"), 3.0, 0.5, QVariant(QStringLiteral("半块") + emoji().at(0))},
                          {t("B02"), 4.0, 0.5, QVariant(QStringLiteral("好砖") + emoji())}});
}

inline QByteArray linesXlsx()
{
    const QByteArray texts = "<si><t>商品编号</t></si><si><t>数量</t></si><si><t>单价</t></si><si><t>说明</t></si>"   // 0-3
                             "<si><t>B01</t></si><si><t>红砖</t></si><si><t>甲_x000D_乙</t></si>"                  // 4-6
                             "<si><t>B0_x0000_2</t></si><si><t>B02</t></si><si><t>半块_xD83D_</t></si>"          // 7-9
                             "<si><r><t>好砖</t></r><r><t>\xF0\x9F\x98\x80</t></r></si><si><t>_x005F_x0041_</t></si>";   // 10-11
    auto text = [](const char* at, int i) { return QByteArray("<c r=\"") + at + "\" t=\"s\"><v>" + QByteArray::number(i) + "</v></c>"; };
    auto number = [](const char* at, const char* v) { return QByteArray("<c r=\"") + at + "\"><v>" + v + "</v></c>"; };
    const QByteArray rows = "<row r=\"1\">" + text("A1", 0) + text("B1", 1) + text("C1", 2) + text("D1", 3) + "</row>"
                            "<row r=\"2\">" + text("A2", 4) + number("B2", "10") + number("C2", "2") + text("D2", 5) + text("E2", 6) + "</row>"
                            "<row r=\"3\">" + text("A3", 7) + number("B3", "3") + number("C3", "0.5") + "</row>"
                            "<row r=\"4\">" + text("A4", 8) + number("B4", "3") + number("C4", "0.5") + text("D4", 9) + "</row>"
                            "<row r=\"5\">" + text("A5", 8) + number("B5", "4") + number("C5", "0.5") + text("D5", 10) + text("E5", 11) + "</row>";
    return xlsxPackage(rows, texts);
}

} // namespace workbookfiles
