// Reading spreadsheet workbooks for the import dialogs: open a file, list its worksheets,
// make one active, read the used range and the cells. Reads .xls (BIFF8, as every writer
// since Excel 97 saves it, by the reader program's own reading of the workbook's records,
// texts of up to the 32 767 characters a cell holds exactly as written however the format
// cuts them; the older BIFF 2 to 5 through libfreexl, their error cells found in the workbook
// stream itself), .xlsx (its XML files, read by the reader program itself, as any writer lays
// them out) and .ods (through liborcus); the kind is told from the file's content, not from
// its name.
// Nothing is ever written to the file, and no spreadsheet program is needed.
//
// A file that cannot be read (missing, unreadable, not a workbook, damaged or cut short,
// protected by a password, or with worksheets whose data does not read) gives a SheetError
// whose message is the text to show: a worksheet with data never reads as an empty one. The
// reading libraries can crash, loop or ask for gigabytes on some damaged files, so the
// workbook is read by a program of its own, brixel-sheet-reader (beside the program), with
// bounded memory and time; it hands back the cells, which open() keeps in memory. Anything
// that is not a regular file (a folder, a pipe, a device) is refused without being opened.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

namespace sheet {

class SheetError : public std::runtime_error {
public:
    enum Kind {
        Missing,       // no file at the path
        Unreadable,    // a folder, a pipe or a device, no read permission, or the read failed
        NotWorkbook,   // empty, or some other kind of file
        Damaged,       // a workbook that is broken or cut short
        Encrypted,     // protected by an access password
        NoSheet,       // a workbook without worksheets
        ReaderMissing, // the reader program cannot be found or started
        NoData,        // a worksheet holds data written in a way the reader cannot read
    };
    SheetError(Kind kind, const QString& message);
    Kind kind() const { return kind_; }
    // The operator's text, in Chinese, naming the file.
    const QString& message() const { return message_; }

private:
    Kind kind_;
    QString message_;
};

enum class FileFormat { Xls, Xlsx, Ods };

// What a cell holds. A number whose cell format shows a date or a time (or an .ods date
// cell) reads as Date, DateTime or Time. A formula reads as the result saved with it. Error
// is a cell that holds an error value (#N/A, #DIV/0!, #VALUE! …, typed in or a formula's
// result) or a formula that was saved without a result (libraries that write formulas do
// not calculate them): no empty cell, so that a caller refuses it (errorValue() tells which)
// rather than taking the default of an empty cell. A text that no column of the database can
// store as the file holds it reads as an Error cell too, its text never handed out
// (unstorable() tells it): one holding the NUL character, or whose characters are broken —
// half of a character of two UTF-16 units, bytes that are no UTF-8 — as a damaged file or
// one that a program wrote carelessly can hold.
enum class CellType { Empty, Text, Number, Boolean, Date, DateTime, Time, Error };

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Opens the workbook at path and makes its first worksheet active; a workbook open
    // before is closed first. Throws SheetError; after a failure nothing is open. While the
    // reader works, windows keep painting and timers run; input waits (at most a minute).
    void open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const;
    FileFormat format() const;

    // The worksheets in workbook order.
    int sheetCount() const;
    QStringList sheetNames() const;
    // Makes a worksheet active, by 0-based position or by name (exact, else ignoring
    // letter case). False, and no change, when there is no such worksheet.
    bool activate(int index);
    bool activate(const QString& name);
    int activeIndex() const;      // -1 when nothing is open
    QString activeName() const;

    // The used range of the active worksheet, counted from A1: the number of the last row
    // and of the last column that hold a value (0 and 0 for an empty worksheet). So row
    // numbers 1 … rowCount() cover every filled row.
    int rowCount() const;
    int columnCount() const;

    // Cells of the active worksheet by 1-based row number and by 1-based column number or
    // column letters ("A", "AB"). Outside the sheet, or with nothing open, a cell is empty.
    CellType type(int row, int column) const;
    CellType type(int row, const QString& column) const;
    // QString for text, double for a number, bool, QDate for a date, QDateTime for a date
    // with a time of day, QTime for a time; an invalid QVariant for an empty cell and for
    // an Error cell.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;
    // The value as text: numbers without trailing zeros ("1001", "12.5"), dates
    // "yyyy-MM-dd", date and time "yyyy-MM-dd HH:mm:ss", times "HH:mm:ss", booleans
    // "TRUE"/"FALSE", "" for an empty or an Error cell. Text cells come back exactly as
    // stored.
    QString text(int row, int column) const;
    QString text(int row, const QString& column) const;
    // What an Error cell holds: its error value as the writer saved it ("#N/A", "#DIV/0!"),
    // or "" for a formula saved without its result; "" for every other cell.
    QString errorValue(int row, int column) const;
    QString errorValue(int row, const QString& column) const;
    // Whether the cell is an Error cell for a text that cannot be stored as it stands.
    bool unstorable(int row, int column) const;
    bool unstorable(int row, const QString& column) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The 1-based number of a column from its letters: "A" 1, "Z" 26, "AA" 27, "AB" 28;
// letters in either case, blanks around them ignored; 0 for anything else.
int columnNumber(const QString& letters);

} // namespace sheet
