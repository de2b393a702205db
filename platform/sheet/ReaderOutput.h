// The reader's side of the layout in SheetWire.h: a workbook written sheet by sheet into
// memory, then to standard output in one go. Plain C++: the reader program only.
#pragma once

#include "SheetWire.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace sheet::wire {

// UTF-16 units as UTF-8. Half of a character of two units, which a damaged file or a careless
// writer can leave, goes as the three bytes of its unit, which are no UTF-8: the program then
// takes the cell for the broken text it is, where a conversion would make it another
// character ('?').
inline std::string utf8Units(const char16_t* s, size_t n)
{
    std::string out;
    out.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class Output {
public:
    Output(Format format, std::uint32_t sheets)
    {
        data_.append(kMagic, kMagicSize);
        data_.push_back(char(format));
        put32(data_, sheets);
    }

    // A sheet: its name and used range; then its cells through the calls below, then endSheet.
    void beginSheet(std::string_view name, std::uint32_t rows, std::uint32_t columns)
    {
        putText(data_, name);
        rangeAt_ = data_.size();
        put32(data_, rows);
        put32(data_, columns);
        cells_.clear();
        count_ = 0;
    }
    // The used range of the sheet begun last, for a reader that knows it only once it has
    // read the cells.
    void setRange(std::uint32_t rows, std::uint32_t columns)
    {
        std::string range;
        put32(range, rows);
        put32(range, columns);
        data_.replace(rangeAt_, range.size(), range);
    }
    // Whether n cells more stay within what the program takes in.
    bool room(std::uint64_t n) const { return total_ + n <= kMaxCells; }
    // false once the workbook holds more cells than the program takes in
    bool number(std::uint32_t row, std::uint32_t col, double v)
    {
        // a formula left without its result can come out of a library as not-a-number:
        // no value to show, so never the text "nan"
        if (!std::isfinite(v)) return error(row, col);
        if (!head(row, col, CellNumber)) return false;
        cells_.append(reinterpret_cast<const char*>(&v), sizeof v);
        return true;
    }
    bool text(std::uint32_t row, std::uint32_t col, Cell type, std::string_view s)
    {
        if (!head(row, col, type)) return false;
        putText(cells_, s);
        return true;
    }
    bool boolean(std::uint32_t row, std::uint32_t col, bool v)
    {
        if (!head(row, col, CellBoolean)) return false;
        cells_.push_back(v ? '\1' : '\0');
        return true;
    }
    // An error value as the writer saved it ("#N/A"); "" for a formula saved without its result.
    bool error(std::uint32_t row, std::uint32_t col, std::string_view value = {})
    {
        if (!head(row, col, CellError)) return false;
        putText(cells_, value);
        return true;
    }
    void endSheet()
    {
        put32(data_, count_);
        data_ += cells_;
        cells_.clear();
    }

    const std::string& bytes() const { return data_; }

private:
    static void put32(std::string& out, std::uint32_t v)
    {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        out.append(reinterpret_cast<const char*>(b), 4);
    }
    static void putText(std::string& out, std::string_view s)
    {
        put32(out, std::uint32_t(s.size()));
        out.append(s.data(), s.size());
    }
    bool head(std::uint32_t row, std::uint32_t col, Cell type)
    {
        if (++total_ > kMaxCells) return false;
        ++count_;
        put32(cells_, row);
        put32(cells_, col);
        cells_.push_back(char(type));
        return true;
    }

    std::string data_, cells_;
    std::size_t rangeAt_ = 0;
    std::uint32_t count_ = 0;
    std::uint64_t total_ = 0;
};

// The readers: each makes out from the file and returns an Exit code. readXls reads the file
// at path (whose bytes are file); readPackage takes a zip package and hands an .xlsx to
// readXlsx; it reads an .ods itself.
int readXls(const char* path, const std::string& file, std::unique_ptr<Output>& out);
int readPackage(const std::string& data, std::unique_ptr<Output>& out);
int readXlsx(const std::string& data, std::unique_ptr<Output>& out);

} // namespace sheet::wire
