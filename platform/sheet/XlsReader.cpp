// .xls workbooks in the reader program. A BIFF8 workbook (Excel 97 and every writer since) is
// read record by record (Biff8Reader.cpp); the older BIFF 2 to 5 through libfreexl, and their
// error cells and texts holding a NUL (BIFF 5) by a reading of the workbook stream of its own. The library can be
// brought down by a damaged file (it reads and frees memory that is not its own while
// opening some of them): that costs the reader, never the program.
#include "Biff.h"

#include <freexl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace sheet::wire {

namespace {

// ---- error cells, which the library does not tell apart
//
// The library reads an error value typed into a cell (a BOOLERR record) as the number 1 and
// a formula whose saved result is an error as an empty cell, so a #N/A price would import as
// 1 or as no price. The error cells are found here in the workbook stream itself: the
// compound file's directory names the stream, the BIFF records of each worksheet hold the
// cells. Anything that does not read cleanly finds no error cell; the library's reading of
// the file (and its verdict on a damaged one) stands.

// (sheet in workbook order, row, column) → the error value as a spreadsheet shows it
using ErrorCells = std::map<std::tuple<unsigned, unsigned, unsigned>, std::string>;

// ---- texts the library cuts short
//
// The library hands a text out as a C string, so a text holding the NUL character ends there:
// "B0", NUL, "2" reads as "B0", another goods code. Such a cell is found in the stream as the
// error cells are, and goes to the program as a text holding the NUL, which the program
// refuses as it refuses every text no column of the database can store. (In the code pages of
// these files a zero byte is never part of another character.)
const std::string kNulText(1, '\0');

} // namespace

// The stream named "Workbook" (or "Book") of a compound file; "" when it cannot be read.
std::string workbookStream(const std::string& file)
{
    constexpr std::uint32_t kEnd = 0xFFFFFFFAu;   // chain ends and free sectors are above
    if (file.size() < 512) return {};
    const unsigned sectorShift = le16(file, 30), miniShift = le16(file, 32);
    if (sectorShift < 7 || sectorShift > 16 || miniShift > sectorShift) return {};
    const size_t sector = size_t(1) << sectorShift, mini = size_t(1) << miniShift;
    const size_t sectors = (file.size() - 512 + sector - 1) / sector;
    auto sectorAt = [&](std::uint32_t i) -> std::string {
        if (i >= sectors) return {};
        const size_t at = 512 + size_t(i) * sector;
        return file.substr(at, std::min(sector, file.size() - at));
    };
    // the allocation table, from the header's list of its sectors and the list's continuation
    std::vector<std::uint32_t> fatSectors;
    for (size_t k = 0; k < 109; ++k) fatSectors.push_back(le32(file, 76 + 4 * k));
    for (std::uint32_t next = le32(file, 68), guard = 0; next < kEnd && guard < sectors; ++guard) {
        const std::string s = sectorAt(next);
        if (s.size() < sector) return {};
        for (size_t k = 0; k + 1 < sector / 4; ++k) fatSectors.push_back(le32(s, 4 * k));
        next = le32(s, sector - 4);
    }
    std::vector<std::uint32_t> fat;
    const std::uint32_t fatCount = le32(file, 44);
    for (std::uint32_t k = 0; k < fatCount && k < fatSectors.size() && k < sectors; ++k) {
        const std::string s = sectorAt(fatSectors[k]);
        if (s.size() < sector) return {};
        for (size_t e = 0; e < sector / 4; ++e) fat.push_back(le32(s, 4 * e));
    }
    // a chain of blocks by table; no longer than the blocks there are (a damaged file's
    // chain may run in a circle)
    auto chain = [&](std::uint32_t start, const std::vector<std::uint32_t>& table, auto&& block, size_t blocks) {
        std::string out;
        for (size_t guard = 0; start < kEnd && guard <= blocks; ++guard) {
            const std::string b = block(start);
            if (b.empty() || start >= table.size()) return std::string();
            out += b;
            start = table[start];
        }
        return out;
    };
    const std::string directory = chain(le32(file, 48), fat, sectorAt, sectors);
    std::string rootStream;
    for (size_t at = 0; at + 128 <= directory.size(); at += 128) {
        const unsigned type = std::uint8_t(directory[at + 66]);
        const std::uint32_t start = le32(directory, at + 116), size = le32(directory, at + 120);
        if (type == 5) rootStream = chain(start, fat, sectorAt, sectors);
        std::string name;
        // UTF-16 with its terminating zero counted; the names looked for are plain ASCII
        const unsigned chars = std::min(64u, le16(directory, at + 64)) / 2;
        for (unsigned k = 0; k + 1 < chars; ++k) name += directory[at + 2 * k];
        if (type != 2 || (name != "Workbook" && name != "Book")) continue;
        std::string data;
        if (size >= le32(file, 56)) {
            data = chain(start, fat, sectorAt, sectors);
        } else {
            // a small stream lives in the mini stream, by the mini allocation table
            const std::string miniFatBytes = chain(le32(file, 60), fat, sectorAt, sectors);
            std::vector<std::uint32_t> miniFat;
            for (size_t e = 0; e + 4 <= miniFatBytes.size(); e += 4) miniFat.push_back(le32(miniFatBytes, e));
            data = chain(
                start, miniFat,
                [&](std::uint32_t i) {
                    return size_t(i) * mini + mini <= rootStream.size() ? rootStream.substr(size_t(i) * mini, mini) : std::string();
                },
                rootStream.size() / mini);
        }
        return data.size() >= size ? data.substr(0, size) : std::string();
    }
    return {};
}

std::string errorName(unsigned code)
{
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    case 0x2B: return "#GETTING_DATA";
    default: return "#ERR" + std::to_string(code);
    }
}

namespace {

// The error cells of a BIFF5 workbook: typed error values (BOOLERR) and formulas whose
// saved result is an error (FORMULA), each worksheet told by the position of its BOF record
// that the workbook's sheet list (BOUNDSHEET) gives; and its texts that hold a NUL (LABEL,
// RSTRING), as kNulText.
ErrorCells errorCells(const std::string& w)
{
    ErrorCells out;
    std::vector<std::uint32_t> sheetAt;   // stream position of each sheet's BOF, in workbook order
    long sheet = -1;
    for (size_t at = 0; at + 4 <= w.size();) {
        const unsigned id = le16(w, at), length = le16(w, at + 2);
        const size_t body = at + 4;
        if (body + length > w.size()) break;
        if (id == 0x0085 && length >= 4) {   // BOUNDSHEET
            sheetAt.push_back(le32(w, body));
        } else if (id == 0x0809) {   // BOF: a worksheet's records begin, or the globals'
            sheet = -1;
            for (size_t k = 0; k < sheetAt.size(); ++k)
                if (sheetAt[k] == at) sheet = long(k);
        } else if (sheet >= 0 && id == 0x0205 && length >= 8 && std::uint8_t(w[body + 7]) == 1) {   // BOOLERR, an error
            out[{unsigned(sheet), le16(w, body), le16(w, body + 2)}] = errorName(std::uint8_t(w[body + 6]));
        } else if (sheet >= 0 && id == 0x0006 && length >= 14 && le16(w, body + 12) == 0xFFFF
                   && std::uint8_t(w[body + 6]) == 2) {   // FORMULA whose saved result is an error
            out[{unsigned(sheet), le16(w, body), le16(w, body + 2)}] = errorName(std::uint8_t(w[body + 8]));
        } else if (sheet >= 0 && (id == 0x0204 || id == 0x00D6) && length >= 8) {   // LABEL, RSTRING
            const size_t count = std::min<size_t>(le16(w, body + 6), length - 8);
            if (std::memchr(w.data() + body + 8, 0, count)) out[{unsigned(sheet), le16(w, body), le16(w, body + 2)}] = kNulText;
        }
        at = body + length;
    }
    return out;
}

bool blank(const void* h, unsigned row, unsigned short col)
{
    FreeXL_CellValue v;
    return freexl_get_cell_value(h, row, col, &v) != FREEXL_OK || v.type == FREEXL_CELL_NULL;
}

} // namespace

int readXls(const char* path, const std::string& file, std::unique_ptr<Output>& out)
{
    std::string stream;
    try {
        stream = workbookStream(file);
    } catch (...) {
        stream.clear();
    }
    if (isBiff8(stream)) return readBiff8(stream, out);
    ErrorCells errors;
    try {
        errors = errorCells(stream);
    } catch (...) {
        errors.clear();
    }
    const void* h = nullptr;
    const int rc = freexl_open(path, &h);
    struct Closer {
        const void*& h;
        ~Closer()
        {
            if (h) freexl_close(h);
        }
    } closer{h};
    if (rc != FREEXL_OK)
        // another compound file (a word processor's document, say) has no workbook stream
        return rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND ? ReadNotWorkbook : ReadDamaged;
    unsigned int password = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        return ReadEncrypted;
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count > 65535) return ReadDamaged;
    if (count == 0) return ReadNoSheet;
    out = std::make_unique<Output>(FormatXls, count);
    for (unsigned int s = 0; s < count; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(s), &name) != FREEXL_OK) return ReadDamaged;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(h, static_cast<unsigned short>(s)) != FREEXL_OK
            || freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
            return ReadDamaged;
        // the declared dimensions may take in formatted blank cells: narrow them to the
        // cells with a value
        long lastRow = -1, lastCol = -1;
        for (long r = long(rows) - 1; r >= 0 && lastRow < 0; --r)
            for (unsigned short c = 0; c < cols; ++c)
                if (!blank(h, unsigned(r), c)) {
                    lastRow = r;
                    break;
                }
        for (long c = long(cols) - 1; c >= 0 && lastCol < 0 && lastRow >= 0; --c)
            for (long r = 0; r <= lastRow; ++r)
                if (!blank(h, unsigned(r), static_cast<unsigned short>(c))) {
                    lastCol = c;
                    break;
                }
        // error cells, which the library may read as blanks, and texts it cuts at a NUL
        const auto first = errors.lower_bound({s, 0u, 0u}), past = errors.lower_bound({s + 1, 0u, 0u});
        for (auto e = first; e != past; ++e) {
            lastRow = std::max(lastRow, long(std::get<1>(e->first)));
            lastCol = std::max(lastCol, long(std::get<2>(e->first)));
        }
        out->beginSheet(name ? std::string_view(name) : std::string_view(), std::uint32_t(lastRow + 1),
                        std::uint32_t(lastCol + 1));
        for (long r = 0; r <= lastRow; ++r) {
            for (long c = 0; c <= lastCol; ++c) {
                const auto row = std::uint32_t(r), col = std::uint32_t(c);
                if (const auto e = errors.find({s, unsigned(r), unsigned(c)}); e != errors.end()) {
                    const bool kept = e->second == kNulText ? out->text(row, col, CellText, e->second) : out->error(row, col, e->second);
                    if (!kept) return ReadTooLarge;
                    continue;
                }
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, unsigned(r), static_cast<unsigned short>(c), &v) != FREEXL_OK) continue;
                bool kept = true;
                switch (v.type) {
                case FREEXL_CELL_INT: kept = out->number(row, col, v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: kept = out->number(row, col, v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    kept = out->text(row, col, CellText, v.value.text_value ? v.value.text_value : "");
                    break;
                // dates come as text, told by the cell's number format
                case FREEXL_CELL_DATE: kept = out->text(row, col, CellDate, v.value.text_value ? v.value.text_value : ""); break;
                case FREEXL_CELL_DATETIME:
                    kept = out->text(row, col, CellDateTime, v.value.text_value ? v.value.text_value : "");
                    break;
                case FREEXL_CELL_TIME: kept = out->text(row, col, CellTime, v.value.text_value ? v.value.text_value : ""); break;
                default: break;
                }
                if (!kept) return ReadTooLarge;
            }
        }
        out->endSheet();
    }
    return ReadOk;
}

} // namespace sheet::wire
