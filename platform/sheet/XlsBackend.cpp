// .xls workbooks (BIFF 2 to 8) through libfreexl.
//
// The library can be brought down by a damaged file (it reads and frees memory that is not
// its own while opening some of them), and a damaged workbook must cost the operator a
// message, not the program. So the workbook is read in a child process (runIsolated): the
// child opens it, writes every cell down a pipe and exits; the program keeps the cells in
// memory. A child that dies means the file is damaged.
#include "Backend.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTime>
#include <freexl.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace sheet::detail {

namespace {

// How the child ends.
enum ChildExit { ReadOk = 0, ReadDamaged = 1, ReadNotWorkbook = 2, ReadEncrypted = 3 };

// Cell kinds on the pipe.
enum WireType : unsigned char { WireNumber = 1, WireText = 2, WireDate = 3, WireDateTime = 4, WireTime = 5 };

// ---- the child: plain C++ and the library only

void put32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void putText(std::string& out, const char* s)
{
    const size_t n = s ? std::strlen(s) : 0;
    put32(out, std::uint32_t(n));
    if (n) out.append(s, n);
}

bool blank(const void* h, unsigned row, unsigned short col)
{
    FreeXL_CellValue v;
    return freexl_get_cell_value(h, row, col, &v) != FREEXL_OK || v.type == FREEXL_CELL_NULL;
}

// Reads the whole workbook into out: the sheet count, then per sheet its name, its used
// range (narrowed to the cells with a value: the declared dimensions may take in
// formatted blank cells) and its cells.
int readWorkbook(const char* path, std::string& out)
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
    put32(out, count);
    for (unsigned int s = 0; s < count; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(s), &name) != FREEXL_OK) return ReadDamaged;
        putText(out, name);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(h, static_cast<unsigned short>(s)) != FREEXL_OK
            || freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
            return ReadDamaged;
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
        put32(out, std::uint32_t(lastRow + 1));
        put32(out, std::uint32_t(lastCol + 1));
        std::string cells;
        std::uint32_t n = 0;
        for (long r = 0; r <= lastRow; ++r) {
            for (long c = 0; c <= lastCol; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, unsigned(r), static_cast<unsigned short>(c), &v) != FREEXL_OK) continue;
                unsigned char type = 0;
                double number = 0;
                switch (v.type) {
                case FREEXL_CELL_INT: type = WireNumber; number = v.value.int_value; break;
                case FREEXL_CELL_DOUBLE: type = WireNumber; number = v.value.double_value; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: type = WireText; break;
                // dates come as text, told by the cell's number format
                case FREEXL_CELL_DATE: type = WireDate; break;
                case FREEXL_CELL_DATETIME: type = WireDateTime; break;
                case FREEXL_CELL_TIME: type = WireTime; break;
                default: continue;
                }
                put32(cells, std::uint32_t(r));
                put32(cells, std::uint32_t(c));
                cells.push_back(char(type));
                if (type == WireNumber)
                    cells.append(reinterpret_cast<const char*>(&number), sizeof number);
                else
                    putText(cells, v.value.text_value);
                ++n;
            }
        }
        put32(out, n);
        out += cells;
    }
    return ReadOk;
}

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += size_t(w);
    }
    return true;
}

// ---- the program's side

class Reader {
public:
    explicit Reader(const QByteArray& data) : data_(data) {}
    bool u32(std::uint32_t* v) { return take(v, 4); }
    bool number(double* v) { return take(v, sizeof *v); }
    bool byte(unsigned char* v) { return take(v, 1); }
    bool text(QByteArray* v)
    {
        std::uint32_t n = 0;
        if (!u32(&n) || n > std::uint32_t(data_.size() - pos_)) return false;
        *v = data_.mid(pos_, qsizetype(n));
        pos_ += qsizetype(n);
        return true;
    }

private:
    bool take(void* v, qsizetype n)
    {
        if (data_.size() - pos_ < n) return false;
        std::memcpy(v, data_.constData() + pos_, size_t(n));
        pos_ += n;
        return true;
    }
    const QByteArray& data_;
    qsizetype pos_ = 0;
};

class XlsGrid : public Backend {
public:
    struct Sheet {
        QString name;
        int rows = 0, columns = 0;
        QHash<quint64, Cell> cells;
    };

    QStringList sheetNames() const override
    {
        QStringList names;
        for (const Sheet& s : sheets_) names << s.name;
        return names;
    }

    void usedRange(int sheet, int* rows, int* columns) override
    {
        *rows = *columns = 0;
        if (sheet < 0 || sheet >= sheets_.size()) return;
        *rows = sheets_[sheet].rows;
        *columns = sheets_[sheet].columns;
    }

    Cell cell(int sheet, int row, int column) override
    {
        if (sheet < 0 || sheet >= sheets_.size()) return {};
        return sheets_[sheet].cells.value(key(row, column));
    }

    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    // Takes the child's account of the workbook; false when it does not add up.
    bool read(const QByteArray& data)
    {
        Reader in(data);
        std::uint32_t count = 0;
        if (!in.u32(&count)) return false;
        for (std::uint32_t s = 0; s < count; ++s) {
            Sheet sheet;
            QByteArray name;
            std::uint32_t rows = 0, columns = 0, n = 0;
            if (!in.text(&name) || !in.u32(&rows) || !in.u32(&columns) || !in.u32(&n)) return false;
            sheet.name = QString::fromUtf8(name);
            sheet.rows = int(rows);
            sheet.columns = int(columns);
            for (std::uint32_t i = 0; i < n; ++i) {
                std::uint32_t row = 0, col = 0;
                unsigned char type = 0;
                if (!in.u32(&row) || !in.u32(&col) || !in.byte(&type)) return false;
                Cell c;
                if (type == WireNumber) {
                    double v = 0;
                    if (!in.number(&v)) return false;
                    c.type = CellType::Number;
                    c.value = v;
                } else {
                    QByteArray t;
                    if (!in.text(&t)) return false;
                    const QString text = QString::fromUtf8(t);
                    switch (type) {
                    case WireText:
                        c.type = CellType::Text;
                        c.value = text;
                        break;
                    case WireDate:
                        c.value = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
                        c.type = CellType::Date;
                        break;
                    case WireDateTime:
                        c.value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                        c.type = CellType::DateTime;
                        break;
                    case WireTime:
                        c.value = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
                        c.type = CellType::Time;
                        break;
                    default: return false;
                    }
                    if (type != WireText && !c.value.isValid()) continue;   // a date the file got wrong
                }
                sheet.cells.insert(key(int(row), int(col)), c);
            }
            sheets_ << sheet;
        }
        return true;
    }

private:
    QVector<Sheet> sheets_;
};

} // namespace

std::unique_ptr<Backend> openXls(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    QByteArray data;
    const int code = runIsolated(
        [&file](int fd) {
            std::string out;
            const int read = readWorkbook(file.constData(), out);
            return read == ReadOk && !writeAll(fd, out) ? int(ReadDamaged) : read;
        },
        &data);
    switch (code) {
    case ReadOk: break;
    case ReadNotWorkbook: throw notWorkbook(path);
    case ReadEncrypted: throw encrypted(path);
    default: throw damaged(path);
    }
    auto grid = std::make_unique<XlsGrid>();
    if (!grid->read(data)) throw damaged(path);
    return grid;
}

} // namespace sheet::detail
