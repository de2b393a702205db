// .xls workbooks (BIFF 2 to 8) through libfreexl, in the reader program. The library can
// be brought down by a damaged file (it reads and frees memory that is not its own while
// opening some of them): that costs the reader, never the program.
#include "ReaderOutput.h"

#include <freexl.h>

namespace sheet::wire {

namespace {

bool blank(const void* h, unsigned row, unsigned short col)
{
    FreeXL_CellValue v;
    return freexl_get_cell_value(h, row, col, &v) != FREEXL_OK || v.type == FREEXL_CELL_NULL;
}

} // namespace

int readXls(const char* path, std::unique_ptr<Output>& out)
{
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
        out->beginSheet(name ? std::string_view(name) : std::string_view(), std::uint32_t(lastRow + 1),
                        std::uint32_t(lastCol + 1));
        for (long r = 0; r <= lastRow; ++r) {
            for (long c = 0; c <= lastCol; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, unsigned(r), static_cast<unsigned short>(c), &v) != FREEXL_OK) continue;
                const auto row = std::uint32_t(r), col = std::uint32_t(c);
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
