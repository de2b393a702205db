// BIFF8 workbooks (.xls of Excel 97 and of every writer since), read by the reader program
// itself.
//
// libfreexl reads the shared texts of a BIFF8 workbook (its SST record) wrong once a text
// runs on over the CONTINUE records that carry the table: a text of some 8 000 to 32 000
// characters makes it give up on the whole workbook (a valid file then reads as damaged), and
// one of 32 767 characters, the most a cell holds, makes the texts after it pieces of it,
// without an error. The format cuts the table of shared texts into records of at most
// 8 224 bytes; a text's characters may run on into the next record, which then begins with
// a flag byte of its own telling the width of the characters that follow (one byte or two),
// and a text's formatting runs and phonetic data may run on as well. An import needs only
// the sheet list, the shared texts, the number formats (to tell a date), the date system
// and the cells' saved values, so this file reads those records itself; the older BIFF 2
// to 5, which keep every text in its cell, are still read through the library.
//
// A cell reads as the program that wrote it shows it: its saved value, and for a formula its
// saved result (a formula whose saved result is an error, or whose text result is missing,
// is an error cell). Anything that does not read cleanly — a record cut short or running
// past the stream, a text running past its records, a sheet without its end, a cell naming
// a shared text the table lacks — makes the workbook damaged: an error, never cells silently
// wrong or missing. Every loop advances through the stream and ends with it.
#include "Biff.h"
#include "NumberFormat.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace sheet::wire {

// the records and their reading, apart from the other readers (the reader program is one
// unity build)
namespace biff8 {

enum : unsigned {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

struct Damaged {};    // the stream does not read cleanly
struct TooLarge {};   // more cells than the program takes in

struct Record {
    unsigned id = 0;
    size_t body = 0, length = 0;
    size_t next = 0;   // where the following record begins
};

Record recordAt(const std::string& w, size_t at)
{
    if (at > w.size() || w.size() - at < 4) throw Damaged{};
    Record r;
    r.id = le16(w, at);
    r.body = at + 4;
    r.length = le16(w, at + 2);
    if (w.size() - r.body < r.length) throw Damaged{};
    r.next = r.body + r.length;
    return r;
}

// A record's body, with the bodies of the CONTINUE records that follow it, read as one run
// of bytes; only where a text's characters run on does a continuation begin with a flag
// byte of its own. Reading past the last body throws Damaged.
class Body {
public:
    // The record r with its continuations; *next is set past the last of them.
    Body(const std::string& w, const Record& r, size_t* next) : w_(w)
    {
        spans_.push_back({r.body, r.length});
        size_t at = r.next;
        while (le16(w, at) == kContinue) {
            const Record c = recordAt(w, at);
            spans_.push_back({c.body, c.length});
            at = c.next;
        }
        *next = at;
    }
    // The record r alone.
    Body(const std::string& w, const Record& r) : w_(w) { spans_.push_back({r.body, r.length}); }

    unsigned byte()
    {
        while (at_ == spans_[span_].length) nextSpan();
        return std::uint8_t(w_[spans_[span_].start + at_++]);
    }
    unsigned u16()
    {
        const unsigned lo = byte();
        return lo | byte() << 8;
    }
    std::uint32_t u32()
    {
        const std::uint32_t lo = u16();
        return lo | std::uint32_t(u16()) << 16;
    }
    double f64()
    {
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) bits |= std::uint64_t(byte()) << (8 * k);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    void skip(std::uint64_t n)
    {
        while (n > 0) {
            if (at_ == spans_[span_].length) nextSpan();
            const std::uint64_t here = std::min<std::uint64_t>(n, spans_[span_].length - at_);
            at_ += size_t(here);
            n -= here;
        }
    }
    // True when every byte of the record and its continuations has been read.
    bool atEnd() const
    {
        if (at_ < spans_[span_].length) return false;
        for (size_t s = span_ + 1; s < spans_.size(); ++s)
            if (spans_[s].length > 0) return false;
        return true;
    }
    // count characters, one byte each or two (highByte); where they run on into the next
    // continuation, it begins with the flags of the characters it carries
    void characters(unsigned count, bool highByte, std::u16string* out)
    {
        for (;;) {
            const Span& s = spans_[span_];
            const size_t width = highByte ? 2 : 1;
            const size_t here = std::min<size_t>(count, (s.length - at_) / width);
            const auto* p = reinterpret_cast<const unsigned char*>(w_.data() + s.start + at_);
            for (size_t k = 0; k < here; ++k)
                out->push_back(highByte ? char16_t(p[2 * k] | p[2 * k + 1] << 8) : char16_t(p[k]));
            at_ += here * width;
            count -= unsigned(here);
            if (count == 0) return;
            nextSpan();
            highByte = (byte() & 0x01) != 0;
        }
    }

private:
    struct Span {
        size_t start, length;
    };
    void nextSpan()
    {
        if (span_ + 1 >= spans_.size()) throw Damaged{};
        ++span_;
        at_ = 0;
    }
    const std::string& w_;
    std::vector<Span> spans_;
    size_t span_ = 0, at_ = 0;
};

std::string utf8(const std::u16string& s) { return utf8Units(s.data(), s.size()); }

// A text of a record: its length (two bytes, or one for the short form), its flags and its
// characters.
std::string plainText(Body& b, bool shortLength = false)
{
    const unsigned count = shortLength ? b.byte() : b.u16();
    const unsigned flags = b.byte();
    std::u16string s;
    b.characters(count, (flags & 0x01) != 0, &s);
    return utf8(s);
}

// An entry of the shared texts: as a record's text, with formatting runs (4 bytes each) and
// phonetic data after the characters when its flags say so.
std::string sharedText(Body& b)
{
    const unsigned count = b.u16();
    const unsigned flags = b.byte();
    const unsigned runs = (flags & 0x08) ? b.u16() : 0;
    const std::uint32_t phonetic = (flags & 0x04) ? b.u32() : 0;
    std::u16string s;
    b.characters(count, (flags & 0x01) != 0, &s);
    b.skip(std::uint64_t(runs) * 4 + phonetic);
    return utf8(s);
}

// A number of an RK record: an integer or the high half of a double, perhaps in hundredths.
double rkValue(std::uint32_t rk)
{
    double v = 0;
    if (rk & 0x02) {
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

struct Globals {
    std::vector<std::string> texts;    // the shared texts
    std::vector<NumberKind> formats;   // what each cell format makes of a number
    std::vector<std::pair<size_t, std::string>> sheets;   // each sheet's BOF position and name, in tab order
    QDate origin{1899, 12, 30};
    bool encrypted = false;
};

void readGlobals(const std::string& w, Globals* g)
{
    const Record bof = recordAt(w, 0);
    if (bof.id != kBof || bof.length < 4 || le16(w, bof.body) != 0x0600 || le16(w, bof.body + 2) != 0x0005) throw Damaged{};
    std::unordered_map<unsigned, NumberKind> codes;
    std::vector<unsigned> formatIds;
    std::unordered_set<size_t> positions;
    bool sst = false;
    for (size_t at = bof.next;;) {
        const Record r = recordAt(w, at);
        size_t next = r.next;
        switch (r.id) {
        case kEof: {
            for (const unsigned id : formatIds) {
                const auto code = codes.find(id);
                g->formats.push_back(code != codes.end() ? code->second : builtinFormat(id));
            }
            return;
        }
        case kFilePass:
            // the rest of the stream is encrypted
            g->encrypted = true;
            return;
        case kDateMode:
            if (r.length < 2) throw Damaged{};
            if (le16(w, r.body) == 1) g->origin = QDate(1904, 1, 1);
            break;
        case kXf:
            if (r.length < 4) throw Damaged{};
            formatIds.push_back(le16(w, r.body + 2));
            break;
        case kFormat: {
            Body b(w, r, &next);
            const unsigned id = b.u16();
            codes[id] = classifyFormat(plainText(b));
            break;
        }
        case kBoundSheet: {
            Body b(w, r);
            const size_t position = b.u32();
            b.skip(2);   // visibility and kind
            // two sheets at one place would be read twice over
            if (!positions.insert(position).second) throw Damaged{};
            g->sheets.emplace_back(position, plainText(b, true));
            break;
        }
        case kSst: {
            if (sst) throw Damaged{};
            sst = true;
            Body b(w, r, &next);
            b.skip(4);   // the number of cells that name a shared text
            const std::uint32_t unique = b.u32();
            // each text takes 3 bytes at least: a count larger than the records hold reserves nothing
            g->texts.reserve(std::min<size_t>(unique, w.size() / 3));
            for (std::uint32_t k = 0; k < unique; ++k) {
                // a table whose count says more texts than it holds ends with the last whole
                // one; a cell naming a missing one makes the workbook damaged
                if (b.atEnd()) break;
                g->texts.push_back(sharedText(b));
            }
            break;
        }
        default: break;
        }
        at = next;
    }
}

// The cells of the sheet whose BOF record is at at; *budget bounds the records read over all
// sheets (a valid workbook's sheets lie one after the other, each read once).
void readSheet(const std::string& w, const Globals& g, size_t at, Output& out, size_t* budget)
{
    std::uint32_t rows = 0, columns = 0;
    auto place = [&](unsigned r, unsigned c) {
        rows = std::max(rows, std::uint32_t(r) + 1);
        columns = std::max(columns, std::uint32_t(c) + 1);
    };
    auto number = [&](unsigned r, unsigned c, unsigned xf, double v) {
        const NumberKind kind = xf < g.formats.size() ? g.formats[xf] : NumberKind::Plain;
        place(r, c);
        if (kind != NumberKind::Plain) {
            Cell actual = CellNumber;
            QByteArray t;
            if (serialToDateText(v, g.origin, dateCell(kind), &actual, &t)) {
                if (!out.text(r, c, actual, std::string_view(t.constData(), size_t(t.size())))) throw TooLarge{};
                return;
            }
        }
        if (!out.number(r, c, v)) throw TooLarge{};
    };
    auto text = [&](unsigned r, unsigned c, const std::string& t) {
        if (t.empty()) return;   // an empty text shows nothing: an empty cell
        place(r, c);
        if (!out.text(r, c, CellText, t)) throw TooLarge{};
    };
    auto error = [&](unsigned r, unsigned c, const std::string& value) {
        place(r, c);
        if (!out.error(r, c, value)) throw TooLarge{};
    };
    // a formula whose text result the STRING record after it carries
    bool pending = false;
    unsigned pendingRow = 0, pendingColumn = 0;
    auto settle = [&] {
        if (!pending) return;
        pending = false;
        error(pendingRow, pendingColumn, {});   // its result never came: no value to show
    };

    if (recordAt(w, at).id != kBof) throw Damaged{};
    int depth = 0;   // a sheet holds the substreams of its charts, BOF to EOF each
    for (;;) {
        if (*budget == 0) throw Damaged{};
        --*budget;
        const Record r = recordAt(w, at);
        size_t next = r.next;
        const unsigned row = le16(w, r.body), col = le16(w, r.body + 2), xf = le16(w, r.body + 4);
        if (r.id == kBof) {
            ++depth;
        } else if (r.id == kEof) {
            if (--depth == 0) break;
        } else if (depth == 1) {
            switch (r.id) {
            case kNumber:
                settle();
                if (r.length < 14) throw Damaged{};
                {
                    Body b(w, r);
                    b.skip(6);
                    number(row, col, xf, b.f64());
                }
                break;
            case kRk:
                settle();
                if (r.length < 10) throw Damaged{};
                number(row, col, xf, rkValue(le32(w, r.body + 6)));
                break;
            case kMulRk: {
                settle();
                // row, first column, (format, RK) for each column, last column
                if (r.length < 12 || (r.length - 6) % 6 != 0) throw Damaged{};
                const size_t count = (r.length - 6) / 6;
                if (le16(w, r.next - 2) != col + count - 1) throw Damaged{};
                for (size_t k = 0; k < count; ++k)
                    number(row, unsigned(col + k), le16(w, r.body + 4 + 6 * k), rkValue(le32(w, r.body + 6 + 6 * k)));
                break;
            }
            case kLabelSst: {
                settle();
                if (r.length < 10) throw Damaged{};
                const std::uint32_t index = le32(w, r.body + 6);
                if (index >= g.texts.size()) throw Damaged{};
                text(row, col, g.texts[index]);
                break;
            }
            case kLabel:
            case kRString: {
                settle();
                if (r.length < 9) throw Damaged{};
                Body b(w, r, &next);
                b.skip(6);
                text(row, col, plainText(b));
                break;
            }
            case kBoolErr:
                settle();
                if (r.length < 8) throw Damaged{};
                if (std::uint8_t(w[r.body + 7]) == 1)
                    error(row, col, errorName(std::uint8_t(w[r.body + 6])));
                else {
                    place(row, col);
                    if (!out.boolean(row, col, w[r.body + 6] != 0)) throw TooLarge{};
                }
                break;
            case kFormula:
                settle();
                if (r.length < 20) throw Damaged{};
                if (le16(w, r.body + 12) != 0xFFFF) {
                    Body b(w, r);
                    b.skip(6);
                    number(row, col, xf, b.f64());
                    break;
                }
                // the saved result is no number: its kind in the first byte
                switch (std::uint8_t(w[r.body + 6])) {
                case 0:   // a text, in the STRING record that follows
                    pending = true;
                    pendingRow = row;
                    pendingColumn = col;
                    break;
                case 1:
                    place(row, col);
                    if (!out.boolean(row, col, w[r.body + 8] != 0)) throw TooLarge{};
                    break;
                case 2: error(row, col, errorName(std::uint8_t(w[r.body + 8]))); break;
                default: break;   // an empty text: an empty cell
                }
                break;
            case kString:
                if (pending) {
                    pending = false;
                    Body b(w, r, &next);
                    text(pendingRow, pendingColumn, plainText(b));
                }
                break;
            default: break;
            }
        }
        at = next;
    }
    settle();
    out.setRange(rows, columns);
}

} // namespace biff8

bool isBiff8(const std::string& stream)
{
    return le16(stream, 0) == biff8::kBof && le16(stream, 2) >= 4 && le16(stream, 4) == 0x0600;
}

int readBiff8(const std::string& w, std::unique_ptr<Output>& out)
{
    try {
        biff8::Globals g;
        biff8::readGlobals(w, &g);
        if (g.encrypted) return ReadEncrypted;
        if (g.sheets.empty()) return ReadNoSheet;
        if (g.sheets.size() > 65535) return ReadDamaged;
        auto book = std::make_unique<Output>(FormatXls, std::uint32_t(g.sheets.size()));
        size_t budget = w.size() / 4 + 1;
        for (const auto& [position, name] : g.sheets) {
            book->beginSheet(name, 0, 0);
            biff8::readSheet(w, g, position, *book, &budget);
            book->endSheet();
        }
        out = std::move(book);
        return ReadOk;
    } catch (const biff8::Damaged&) {
        return ReadDamaged;
    } catch (const biff8::TooLarge&) {
        return ReadTooLarge;
    }
}

} // namespace sheet::wire
