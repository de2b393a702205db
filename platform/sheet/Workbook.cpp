#include "Workbook.h"

#include "Backend.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <cmath>

namespace sheet {

SheetError::SheetError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message)
{
}

namespace detail {

SheetError notWorkbook(const QString& path)
{
    return SheetError(SheetError::NotWorkbook,
                      QStringLiteral("文件不是EXCEL工作簿（可读取 .xls、.xlsx、.ods 格式）：%1").arg(path));
}

SheetError damaged(const QString& path)
{
    return SheetError(SheetError::Damaged, QStringLiteral("工作簿已损坏或不完整，无法读取：%1").arg(path));
}

SheetError encrypted(const QString& path)
{
    return SheetError(SheetError::Encrypted, QStringLiteral("工作簿设有访问密码，无法读取：%1").arg(path));
}

QVariant serialToDateValue(double serial, int originYear, int originMonth, int originDay, CellType kind,
                           CellType* actual)
{
    *actual = CellType::Number;
    const QDate origin(originYear, originMonth, originDay);
    // Beyond the years a spreadsheet can show the value is no date: keep the number.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466 || !origin.isValid()) return serial;
    double days = std::floor(serial);
    qint64 secs = qRound64((serial - days) * 86400.0);
    if (secs >= 86400) {
        days += 1;
        secs -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(secs));
    if (kind == CellType::Time && days == 0) {
        *actual = CellType::Time;
        return time;
    }
    const QDate date = origin.addDays(qint64(days));
    if (kind == CellType::Date && secs == 0) {
        *actual = CellType::Date;
        return date;
    }
    *actual = CellType::DateTime;
    return QDateTime(date, time);
}

} // namespace detail

namespace {

QString numberText(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    QString s = QString::number(v, 'g', 15);
    if (!s.contains(QLatin1Char('e'))) return s;
    s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

QString cellText(const detail::Cell& c)
{
    switch (c.type) {
    case CellType::Text: return c.value.toString();
    case CellType::Number: return numberText(c.value.toDouble());
    case CellType::Boolean: return c.value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellType::Date: return c.value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case CellType::DateTime: return c.value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case CellType::Time: return c.value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case CellType::Empty:
    case CellType::Error: break;
    }
    return QString();
}

bool startsWith(const QByteArray& data, const char* magic, int n)
{
    return data.size() >= n && memcmp(data.constData(), magic, size_t(n)) == 0;
}

} // namespace

struct Workbook::Impl {
    QString path;
    FileFormat format = FileFormat::Xlsx;
    std::unique_ptr<detail::Backend> backend;
    QStringList names;
    int active = -1;
    int rows = 0, columns = 0;

    detail::Cell cell(int row, int column) const
    {
        if (!backend || active < 0 || row < 1 || column < 1 || row > rows || column > columns) return {};
        return backend->cell(active, row - 1, column - 1);
    }
};

Workbook::Workbook() : d(std::make_unique<Impl>()) {}
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

void Workbook::open(const QString& path)
{
    close();
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists())
        throw SheetError(SheetError::Missing, QStringLiteral("文件不存在：%1").arg(path));
    const SheetError unreadable(SheetError::Unreadable,
                                QStringLiteral("文件无法读取（没有读取权限或文件被占用）：%1").arg(path));
    if (info.isDir()) throw unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw unreadable;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) throw unreadable;
    file.close();
    if (data.isEmpty())
        throw SheetError(SheetError::NotWorkbook, QStringLiteral("文件是空的，不是EXCEL工作簿：%1").arg(path));

    std::unique_ptr<detail::Backend> backend;
    FileFormat format = FileFormat::Xls;
    if (startsWith(data, "PK\x03\x04", 4)) {
        backend = detail::openPackage(data, path, &format);
    } else if (startsWith(data, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        // A compound file: either a BIFF workbook or an .xlsx sealed with a password, which
        // is kept in the same container under an "EncryptionInfo" stream.
        static const QByteArray sealed = QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
        if (data.contains(sealed)) throw detail::encrypted(path);
        backend = detail::openXls(path);
    } else {
        throw detail::notWorkbook(path);
    }
    const QStringList names = backend->sheetNames();
    if (names.isEmpty()) throw SheetError(SheetError::NoSheet, QStringLiteral("工作簿中没有工作表：%1").arg(path));
    d->path = path;
    d->format = format;
    d->backend = std::move(backend);
    d->names = names;
    activate(0);
}

void Workbook::close()
{
    d->backend.reset();
    d->names.clear();
    d->path.clear();
    d->active = -1;
    d->rows = d->columns = 0;
}

bool Workbook::isOpen() const { return d->backend != nullptr; }
QString Workbook::path() const { return d->path; }
FileFormat Workbook::format() const { return d->format; }
int Workbook::sheetCount() const { return int(d->names.size()); }
QStringList Workbook::sheetNames() const { return d->names; }
int Workbook::activeIndex() const { return d->active; }
QString Workbook::activeName() const { return d->active >= 0 ? d->names.value(d->active) : QString(); }
int Workbook::rowCount() const { return d->rows; }
int Workbook::columnCount() const { return d->columns; }

bool Workbook::activate(int index)
{
    if (!d->backend || index < 0 || index >= d->names.size()) return false;
    int rows = 0, columns = 0;
    d->backend->usedRange(index, &rows, &columns);
    d->active = index;
    d->rows = rows;
    d->columns = columns;
    return true;
}

bool Workbook::activate(const QString& name)
{
    int i = int(d->names.indexOf(name));
    if (i < 0) {
        for (int k = 0; k < d->names.size() && i < 0; ++k)
            if (d->names[k].compare(name, Qt::CaseInsensitive) == 0) i = k;
    }
    return i >= 0 && activate(i);
}

CellType Workbook::type(int row, int column) const { return d->cell(row, column).type; }
CellType Workbook::type(int row, const QString& column) const { return type(row, columnNumber(column)); }
QVariant Workbook::value(int row, int column) const { return d->cell(row, column).value; }
QVariant Workbook::value(int row, const QString& column) const { return value(row, columnNumber(column)); }
QString Workbook::text(int row, int column) const { return cellText(d->cell(row, column)); }
QString Workbook::text(int row, const QString& column) const { return text(row, columnNumber(column)); }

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
