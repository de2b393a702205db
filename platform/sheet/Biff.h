// The workbook stream of an .xls and its records, shared by the two readings of an .xls in
// the reader program: BIFF8 workbooks (Excel 97 and every writer since) are read here,
// record by record; the older BIFF 2 to 5 through libfreexl.
#pragma once

#include "ReaderOutput.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sheet::wire {

// Little-endian integers of d at at; all bits set past its end.
inline std::uint32_t le32(const std::string& d, size_t at)
{
    if (at > d.size() || d.size() - at < 4) return 0xFFFFFFFFu;
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | std::uint8_t(d[at + size_t(k)]);
    return v;
}
inline unsigned le16(const std::string& d, size_t at)
{
    return at <= d.size() && d.size() - at >= 2 ? unsigned(std::uint8_t(d[at])) | unsigned(std::uint8_t(d[at + 1])) << 8
                                                : 0xFFFFu;
}

// The stream named "Workbook" (or "Book") of a compound file; "" when it cannot be read.
std::string workbookStream(const std::string& file);

// An error value's code as a spreadsheet shows it ("#N/A").
std::string errorName(unsigned code);

// True when the workbook stream begins as a BIFF8 workbook does: the globals' BOF record of
// version 0x0600.
bool isBiff8(const std::string& stream);

// Reads a BIFF8 workbook stream into out; an Exit code. A stream that does not read
// cleanly (a record cut short or running past the stream, a sheet without its end, a cell
// naming a text the workbook lacks) is ReadDamaged: never cells silently wrong or missing.
int readBiff8(const std::string& stream, std::unique_ptr<Output>& out);

} // namespace sheet::wire
