// The readers behind Workbook, one per file kind. Internal to the sheet library: the
// library headers of each reader stay inside its own source file.
#pragma once

#include "Workbook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace sheet::detail {

struct Cell {
    CellType type = CellType::Empty;
    QVariant value;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual QStringList sheetNames() const = 0;
    // Last used row and column of a sheet, 1-based (0 and 0 when the sheet is empty).
    virtual void usedRange(int sheet, int* rows, int* columns) = 0;
    // A cell by 0-based sheet, row and column; callers stay inside the sheet's limits.
    virtual Cell cell(int sheet, int row, int column) = 0;
};

// Opens a BIFF workbook (.xls) at path (also named in the messages).
std::unique_ptr<Backend> openXls(const QString& path);
// Opens a zip-packed workbook (.xlsx or .ods) from its bytes; sets *format.
std::unique_ptr<Backend> openPackage(const QByteArray& data, const QString& path, FileFormat* format);

// Runs work in a child process and gives back its exit code (0 to 255) with the bytes it
// wrote to the descriptor it was handed. The child gets a bounded amount of memory and a
// minute; -1 when it died, ran out of either, or could not be started. Reading a damaged
// file there can cost the child, never the program.
int runIsolated(const std::function<int(int fd)>& work, QByteArray* output = nullptr);

// The messages of SheetError, in one place.
SheetError notWorkbook(const QString& path);
SheetError damaged(const QString& path);
SheetError encrypted(const QString& path);

// A serial day number of a spreadsheet (days since origin, the fraction the time of day)
// as a date or a date-time value.
QVariant serialToDateValue(double serial, int originYear, int originMonth, int originDay, CellType kind,
                           CellType* actual);

} // namespace sheet::detail
