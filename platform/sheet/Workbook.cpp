/*
 * Opens a spreadsheet by running a separate reader program on it and keeps the parsed sheets in
 * memory, so that later cell lookups touch neither the file nor the reader. Control in open() goes
 * from checks on the path to finding the program, running it under limits, turning its exit code
 * into a SheetError, and decoding its output into Sheet tables keyed by row and column. The shared
 * state is the Impl: its sheets and the active index, where -1 means nothing is open. A successful
 * open() makes the first sheet active, and the cell accessors read whichever sheet is active, with
 * rows and columns counted from 1.
 */
#include "Workbook.h"

#include "SheetWire.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStringDecoder>
#include <QTime>
#include <QTimer>
#include <QVector>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <sys/resource.h>

namespace sheet {

// The base class gets the message as UTF-8, so what() is readable without Qt, while message_ keeps
// the QString as it was given.
SheetError::SheetError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message)
{
}

namespace {

// A default Cell stands for an empty cell: lookups outside the used range, or of a position the
// reader did not send, return one. For an Error cell value stays an invalid QVariant.
struct Cell {
    CellType type = CellType::Empty;
    QVariant value;
    QString error;   // an Error cell's error value; "" for a formula saved without its result
    bool unstorable = false;   // an Error cell for a text that cannot be stored as it stands
};

// Writes a number as plain digits, without an exponent. Fifteen significant digits hide binary
// rounding: 0.1 + 0.2 comes out as "0.3".
QString numberText(double v)
{
    // Whole numbers below 1e15 go through qint64, which also turns -0.0 into "0". The finite and
    // size tests come before the cast because converting a double outside the integer's range is
    // undefined.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    QString s = QString::number(v, 'g', 15);
    if (!s.contains(QLatin1Char('e'))) return s;
    // Only values that 'g' wrote with an exponent get here. 1.5e-7 becomes "0.0000001500" and is
    // trimmed to "0.00000015"; 1e15 becomes sixteen digits and a fraction of zeros, which is cut
    // off with its point. Anything that rounds away at ten decimals, such as 3e-11, ends as "0".
    s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

QString cellText(const Cell& c)
{
    switch (c.type) {
    case CellType::Text: return c.value.toString();
    case CellType::Number: return numberText(c.value.toDouble());
    case CellType::Boolean: return c.value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellType::Date: return c.value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case CellType::DateTime: return c.value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case CellType::Time: return c.value.toTime().toString(QStringLiteral("HH:mm:ss"));
    // Both give an empty text, so a caller that must tell a blank cell from a failed one has to
    // ask type(), and errorValue() for the error itself.
    case CellType::Empty:
    case CellType::Error: break;
    }
    return QString();
}

// ---- the reader program

// Time and memory the reader may take for one workbook: far more than any workbook an
// import reads needs.
constexpr int kReaderTimeoutMs = 60000;
// 1536 shifted left by 20 is 1.5 GiB, applied to the reader's address space, not just to the
// memory it touches.
constexpr rlim_t kReaderMemory = rlim_t(1536) << 20;
// The most the program takes in from the reader.
constexpr qint64 kMaxOutput = qint64(1) << 30;

// Looks for the reader in a fixed order and returns "" when none is found, which open() reports as
// ReaderMissing. A path from the environment wins and is returned unchecked, so a wrong one shows
// up only when the start fails. The application's folder can be asked for only once a
// QCoreApplication exists.
QString readerProgram()
{
    const QString name = QStringLiteral("brixel-sheet-reader");
    const QString env = qEnvironmentVariable("BRIXEL_SHEET_READER");
    if (!env.isEmpty()) return env;
    // beside the program; in a build tree, where the build put it
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        if (QFileInfo(beside).isExecutable()) return beside;
    }
#ifdef BRIXEL_SHEET_READER_BUILD
    const QString built = QStringLiteral(BRIXEL_SHEET_READER_BUILD);
    if (QFileInfo(built).isExecutable()) return built;
#endif
    return QString();
}

// The output counts only when exitCode is ReadOk; on a timeout or a crash it may hold part of a
// workbook.
struct ReaderRun {
    int exitCode = -1;      // -1: crashed, killed at its bound, or never started
    bool timedOut = false;
    bool started = true;
    QByteArray output;
};

// Runs the reader on path. The program's window keeps painting and its timers run while
// it waits; the operator's input waits until the workbook is read.
ReaderRun runReader(const QString& program, const QString& path)
{
    ReaderRun run;
    QProcess proc;
    proc.setProgram(program);
    proc.setArguments({path});
    proc.setStandardInputFile(QProcess::nullDevice());
    proc.setStandardErrorFile(QProcess::nullDevice());
    // This runs in the child between fork and exec, where only async-signal-safe calls are
    // allowed: no allocation, no Qt, no locks. The limits survive the exec and so bind the reader,
    // not this process.
    proc.setChildProcessModifier([] {
        const rlimit memory{kReaderMemory, kReaderMemory};
        ::setrlimit(RLIMIT_AS, &memory);
        // Processor time, not elapsed time: a signal at 60 seconds ends a looping reader, and the
        // hard limit kills it at 65. The deadline below covers a reader that waits without using
        // the processor.
        const rlimit cpu{kReaderTimeoutMs / 1000, kReaderTimeoutMs / 1000 + 5};
        ::setrlimit(RLIMIT_CPU, &cpu);
        // A reader that crashes on a damaged file leaves no core dump behind.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
    });
    // Set once the output passes kMaxOutput. The flag keeps kill() from being repeated for chunks
    // still arriving, and keeps exitCode at -1, so open() reports the workbook as damaged.
    bool overflow = false;
    QObject::connect(&proc, &QProcess::readyReadStandardOutput, &proc, [&] {
        run.output += proc.readAllStandardOutput();
        if (run.output.size() > kMaxOutput && !overflow) {
            overflow = true;
            proc.kill();
        }
    });
    proc.start(QIODevice::ReadOnly);
    if (!proc.waitForStarted(10000)) {
        run.started = false;
        return run;
    }
    if (QCoreApplication::instance()) {
        // Timers and other events are still delivered in this loop, so other code can run before
        // open() returns. It finds the workbook closed, because open() closes it before starting
        // the reader.
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            run.timedOut = true;
            loop.quit();
        });
        deadline.start(kReaderTimeoutMs);
        // A small workbook may be finished already; its finished signal would then not come again,
        // and the loop would sit until the deadline.
        if (proc.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else if (!proc.waitForFinished(kReaderTimeoutMs)) {
        run.timedOut = true;
    }
    // Whatever ended the wait, a reader still alive here is killed and counted as timed out, so
    // that it does not outlive the call.
    if (proc.state() != QProcess::NotRunning) {
        proc.kill();
        proc.waitForFinished(5000);
        run.timedOut = true;
    }
    // Picks up what arrived after the last readyRead signal; without it the tail of the workbook
    // could be lost.
    run.output += proc.readAllStandardOutput();
    if (!run.timedOut && !overflow && proc.exitStatus() == QProcess::NormalExit) run.exitCode = proc.exitCode();
    return run;
}

// The reader's account of a workbook, read back.
class WireReader {
public:
    // Keeps a reference, not a copy: the byte array must outlive this object. Each read checks the
    // remaining length first and returns false if it falls short. After a false the position may
    // already be past a length field, so the caller has to give up on the whole stream.
    explicit WireReader(const QByteArray& data) : data_(data) {}
    bool magic()
    {
        if (data_.size() < wire::kMagicSize || std::memcmp(data_.constData(), wire::kMagic, wire::kMagicSize) != 0)
            return false;
        pos_ = wire::kMagicSize;
        return true;
    }
    bool u32(quint32* v)
    {
        if (data_.size() - pos_ < 4) return false;
        *v = qFromLittleEndian<quint32>(data_.constData() + pos_);
        pos_ += 4;
        return true;
    }
    bool number(double* v) { return take(v, qsizetype(sizeof *v)); }
    bool byte(unsigned char* v) { return take(v, 1); }
    bool text(QString* v)
    {
        quint32 n = 0;
        // Compares the length with what is left before using it, so a wrong length can neither
        // read past the end nor cause a huge allocation.
        if (!u32(&n) || n > quint32(data_.size() - pos_)) return false;
        *v = QString::fromUtf8(data_.constData() + pos_, qsizetype(n));
        pos_ += qsizetype(n);
        return true;
    }
    // A cell's text, which must reach the database as the file holds it: false in *storable
    // when it holds the NUL character, which no text column keeps, or bytes that are no UTF-8
    // (the readers send half of a character of two UTF-16 units as the three bytes of its
    // unit), which would otherwise read as another character.
    bool cellText(QString* v, bool* storable)
    {
        quint32 n = 0;
        if (!u32(&n) || n > quint32(data_.size() - pos_)) return false;
        // Clears the error left by an earlier cell; otherwise one bad text would mark the later
        // ones as unstorable too. As the decoder is stateless, a sequence cut off at the end of
        // the text counts as an error instead of waiting for more bytes. A lone 0xD800, sent as ED
        // A0 80, fails here.
        strict_.resetState();
        *v = strict_.decode(QByteArrayView(data_.constData() + pos_, qsizetype(n)));
        *storable = !strict_.hasError() && !v->contains(QChar::Null);
        pos_ += qsizetype(n);
        return true;
    }
    bool atEnd() const { return pos_ == data_.size(); }

private:
    bool take(void* v, qsizetype n)
    {
        // Copied bytewise because fields follow texts of any length and are not aligned.
        if (data_.size() - pos_ < n) return false;
        std::memcpy(v, data_.constData() + pos_, size_t(n));
        pos_ += n;
        return true;
    }
    const QByteArray& data_;
    qsizetype pos_ = 0;
    QStringDecoder strict_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// One worksheet. rows and columns give the used range, and each key in cells lies inside it,
// counted from 0; a position missing from the hash is an empty cell.
struct Sheet {
    QString name;
    int rows = 0, columns = 0;
    QHash<quint64, Cell> cells;
};

// Row in the upper 32 bits, column in the lower: row 2, column 5 gives 2 * 2^32 + 5 = 8589934597,
// so no two positions share a key.
quint64 cellKey(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

// Takes the reader's account of the workbook; false when it does not add up.
bool readSheets(const QByteArray& data, FileFormat* format, QVector<Sheet>* sheets)
{
    WireReader in(data);
    unsigned char kind = 0;
    quint32 count = 0;
    if (!in.magic() || !in.byte(&kind) || kind > wire::FormatOds || !in.u32(&count)) return false;
    *format = kind == wire::FormatXls ? FileFormat::Xls : kind == wire::FormatXlsx ? FileFormat::Xlsx : FileFormat::Ods;
    // Nothing is sized from the sheet count; if it is too high, the first read past the end fails.
    for (quint32 s = 0; s < count; ++s) {
        Sheet sheet;
        quint32 rows = 0, columns = 0, n = 0;
        if (!in.text(&sheet.name) || !in.u32(&rows) || !in.u32(&columns) || !in.u32(&n)) return false;
        // Keeps the casts to int below from turning negative. Rows and columns of cells are then
        // checked against these same bounds.
        if (rows > 0x7fffffff || columns > 0x7fffffff) return false;
        sheet.rows = int(rows);
        sheet.columns = int(columns);
        // The cell count is only a claim until the cells are read, so the reservation is capped at
        // kMaxCells.
        sheet.cells.reserve(qsizetype(std::min<quint32>(n, wire::kMaxCells)));
        for (quint32 i = 0; i < n; ++i) {
            quint32 row = 0, col = 0;
            unsigned char type = 0;
            if (!in.u32(&row) || !in.u32(&col) || !in.byte(&type) || row >= rows || col >= columns) return false;
            Cell c;
            switch (type) {
            case wire::CellNumber: {
                double v = 0;
                if (!in.number(&v)) return false;
                // not a number (a formula left without its result) shows nothing: no "nan"
                c.type = std::isfinite(v) ? CellType::Number : CellType::Error;
                if (std::isfinite(v)) c.value = v;
                break;
            }
            case wire::CellBoolean: {
                unsigned char b = 0;
                if (!in.byte(&b)) return false;
                c.type = CellType::Boolean;
                c.value = b != 0;
                break;
            }
            case wire::CellError:
                if (!in.text(&c.error)) return false;
                c.type = CellType::Error;
                break;
            case wire::CellText:
            case wire::CellDate:
            case wire::CellDateTime:
            case wire::CellTime: {
                QString t;
                // Only plain text can turn this false. Dates and times are read with the lenient
                // text() and parsed with the patterns SheetWire.h fixes.
                bool storable = true;
                if (!(type == wire::CellText ? in.cellText(&t, &storable) : in.text(&t))) return false;
                if (!storable) {
                    c.type = CellType::Error;
                    c.unstorable = true;
                } else if (type == wire::CellText) {
                    c.type = CellType::Text;
                    c.value = t;
                } else if (type == wire::CellDate) {
                    c.type = CellType::Date;
                    c.value = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
                } else if (type == wire::CellDateTime) {
                    c.type = CellType::DateTime;
                    c.value = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                } else {
                    c.type = CellType::Time;
                    c.value = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
                }
                if (type != wire::CellText && !c.value.isValid()) continue;   // a date the file got wrong
                break;
            }
            // The value's length depends on its type, so after an unknown type the next cell
            // cannot be found.
            default: return false;
            }
            // If a position is sent twice, the later cell replaces the earlier one.
            sheet.cells.insert(cellKey(int(row), int(col)), c);
        }
        *sheets << sheet;
    }
    // Bytes left over mean the counts and the content disagree, and the whole result is refused.
    return in.atEnd();
}

// This and the three functions after it return the exception instead of throwing it, so the throw
// stays visible in open().
SheetError notWorkbook(const QString& path)
{
    return SheetError(SheetError::NotWorkbook,
                      QStringLiteral("文件不是EXCEL工作簿（可读取 .xls、.xlsx、.ods 格式）：%1").arg(path));
}

SheetError damaged(const QString& path)
{
    return SheetError(SheetError::Damaged, QStringLiteral("工作簿已损坏或不完整，无法读取：%1").arg(path));
}

SheetError unreadable(const QString& path)
{
    return SheetError(SheetError::Unreadable, QStringLiteral("文件无法读取（没有读取权限或文件被占用）：%1").arg(path));
}

SheetError notRegular(const QString& path)
{
    return SheetError(SheetError::Unreadable,
                      QStringLiteral("不是普通文件（文件夹、设备或管道），不能作为工作簿读取：%1").arg(path));
}

} // namespace

struct Workbook::Impl {
    QString path;
    FileFormat format = FileFormat::Xlsx;
    QVector<Sheet> sheets;
    int active = -1;

    // Translates the 1-based positions of the public calls into the 0-based keys: row 1, column 1
    // looks up key 0. With nothing open, or a position outside the used range, the answer is an
    // empty cell, not an error.
    Cell cell(int row, int column) const
    {
        if (active < 0 || row < 1 || column < 1) return {};
        const Sheet& s = sheets[active];
        if (row > s.rows || column > s.columns) return {};
        return s.cells.value(cellKey(row - 1, column - 1));
    }
};

// These members are defined here because Impl is complete only in this file. After a move the
// source has no Impl, so it may only be destroyed or assigned to.
Workbook::Workbook() : d(std::make_unique<Impl>()) {}
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

// Throws SheetError on failure. The old workbook is closed first and the new one stored only after
// the last check, so a failed open() leaves the object closed, never half filled.
void Workbook::open(const QString& path)
{
    close();
    // Only what a look at the folder tells is checked here; the file itself is opened by
    // the reader alone, which never waits on a pipe or a device.
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists())
        throw SheetError(SheetError::Missing, QStringLiteral("文件不存在：%1").arg(path));
    if (!info.isFile()) throw notRegular(path);
    if (!info.isReadable()) throw unreadable(path);
    if (info.size() == 0)
        throw SheetError(SheetError::NotWorkbook, QStringLiteral("文件是空的，不是EXCEL工作簿：%1").arg(path));

    const QString program = readerProgram();
    if (program.isEmpty())
        throw SheetError(SheetError::ReaderMissing,
                         QStringLiteral("找不到读取工作簿的程序 brixel-sheet-reader，请重新安装本系统。"));
    const ReaderRun run = runReader(program, path);
    if (!run.started)
        throw SheetError(SheetError::ReaderMissing,
                         QStringLiteral("读取工作簿的程序无法启动：%1").arg(QDir::toNativeSeparators(program)));
    // Has to come before the exit code: a timed-out run also carries -1 and would otherwise be
    // reported as plainly damaged.
    if (run.timedOut)
        throw SheetError(SheetError::Damaged,
                         QStringLiteral("工作簿过大或已损坏，一分钟内未能读完：%1").arg(path));
    // Some codes repeat the checks above, because the file can vanish or change between that look
    // and the moment the reader opens it.
    switch (run.exitCode) {
    case wire::ReadOk: break;
    case wire::ReadNotWorkbook: throw notWorkbook(path);
    case wire::ReadEncrypted:
        throw SheetError(SheetError::Encrypted, QStringLiteral("工作簿设有访问密码，无法读取：%1").arg(path));
    case wire::ReadMissing: throw SheetError(SheetError::Missing, QStringLiteral("文件不存在：%1").arg(path));
    case wire::ReadUnreadable: throw unreadable(path);
    case wire::ReadNotRegular: throw notRegular(path);
    case wire::ReadEmpty:
        throw SheetError(SheetError::NotWorkbook, QStringLiteral("文件是空的，不是EXCEL工作簿：%1").arg(path));
    case wire::ReadNoSheet: throw SheetError(SheetError::NoSheet, QStringLiteral("工作簿中没有工作表：%1").arg(path));
    case wire::ReadNoData:
        throw SheetError(SheetError::NoData,
                         QStringLiteral("工作簿的工作表中有数据，但文件的写法无法识别，读不出来（请用电子表格程序打开后另存为 .xlsx 再导入）：%1")
                             .arg(path));
    case wire::ReadTooLarge:
        // 万 is ten thousand, so 20,000,000 cells read as 2000万. The path is filled in last, so a
        // "%1" inside a file name is not taken for a placeholder.
        throw SheetError(SheetError::Damaged,
                         QStringLiteral("工作簿的数据过多（超过%1万个单元格），无法读取：%2").arg(wire::kMaxCells / 10000).arg(path));
    default: throw damaged(path);   // broken, or the reader died at its memory bound
    }
    FileFormat format = FileFormat::Xlsx;
    QVector<Sheet> sheets;
    if (!readSheets(run.output, &format, &sheets)) throw damaged(path);
    // Guarantees that activate(0) below succeeds, and with it that isOpen() is true after open()
    // returns.
    if (sheets.isEmpty()) throw SheetError(SheetError::NoSheet, QStringLiteral("工作簿中没有工作表：%1").arg(path));
    d->path = path;
    d->format = format;
    d->sheets = std::move(sheets);
    activate(0);
}

// Resets the active index along with the sheets, since the accessors index into sheets whenever
// active is not negative. format() means something only while a workbook is open.
void Workbook::close()
{
    d->sheets.clear();
    d->path.clear();
    d->active = -1;
}

bool Workbook::isOpen() const { return d->active >= 0; }
QString Workbook::path() const { return d->path; }
FileFormat Workbook::format() const { return d->format; }
int Workbook::sheetCount() const { return int(d->sheets.size()); }
QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const Sheet& s : d->sheets) names << s.name;
    return names;
}
int Workbook::activeIndex() const { return d->active; }
QString Workbook::activeName() const { return d->active >= 0 ? d->sheets[d->active].name : QString(); }
int Workbook::rowCount() const { return d->active >= 0 ? d->sheets[d->active].rows : 0; }
int Workbook::columnCount() const { return d->active >= 0 ? d->sheets[d->active].columns : 0; }

// An index out of range returns false and leaves the active sheet as it was.
bool Workbook::activate(int index)
{
    if (index < 0 || index >= d->sheets.size()) return false;
    d->active = index;
    return true;
}

// An exact match wins over one that ignores case. With sheets "Data" and "DATA", asking for "DATA"
// picks the second, while "data" picks the first in workbook order.
bool Workbook::activate(const QString& name)
{
    const QStringList names = sheetNames();
    int i = int(names.indexOf(name));
    if (i < 0) {
        for (int k = 0; k < names.size() && i < 0; ++k)
            if (names[k].compare(name, Qt::CaseInsensitive) == 0) i = k;
    }
    return i >= 0 && activate(i);
}

// A column given in letters goes through columnNumber(); letters that are no column become 0,
// which reads as an empty cell.
CellType Workbook::type(int row, int column) const { return d->cell(row, column).type; }
CellType Workbook::type(int row, const QString& column) const { return type(row, columnNumber(column)); }
QVariant Workbook::value(int row, int column) const { return d->cell(row, column).value; }
QVariant Workbook::value(int row, const QString& column) const { return value(row, columnNumber(column)); }
QString Workbook::text(int row, int column) const { return cellText(d->cell(row, column)); }
QString Workbook::text(int row, const QString& column) const { return text(row, columnNumber(column)); }
// "" is returned for a cell without an error, a formula saved without its result and an unstorable
// text alike; type() and unstorable() tell them apart.
QString Workbook::errorValue(int row, int column) const { return d->cell(row, column).error; }
QString Workbook::errorValue(int row, const QString& column) const { return errorValue(row, columnNumber(column)); }
bool Workbook::unstorable(int row, int column) const { return d->cell(row, column).unstorable; }
bool Workbook::unstorable(int row, const QString& column) const { return unstorable(row, columnNumber(column)); }

// Reads letters as a base-26 number with digits 1 to 26: "A" is 1, "Z" is 26, "AB" is 1 * 26 + 2 =
// 28. Case and surrounding blanks do not matter. Anything else, including more than three letters,
// gives 0, which is no valid column; the highest result is 18278 for "ZZZ".
int columnNumber(const QString& letters)
{
    const QString t = letters.trimmed().toUpper();
    if (t.isEmpty() || t.size() > 3) return 0;
    int n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return 0;
        n = n * 26 + (c.unicode() - 'A' + 1);
    }
    return n;
}

} // namespace sheet
