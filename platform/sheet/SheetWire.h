// What the workbook reader (the program brixel-sheet-reader) hands back to the program: its
// exit code tells how the reading went, and on success its standard output carries the
// whole workbook in this layout (integers 32-bit little-endian, numbers as doubles of the machine,
// texts as a length and UTF-8 bytes):
//
//   "BXSH2", the file kind (one byte: SheetWire::Format), the sheet count, then per sheet
//   its name, its used range (rows, columns), the number of cells and the cells: row and
//   column (0-based), a type byte (SheetWire::Cell) and the value: a double for numbers,
//   one byte for booleans, a text for everything else (dates as "yyyy-MM-dd", date-times
//   "yyyy-MM-dd HH:mm:ss", times "HH:mm:ss"; for errors the error value as the writer saved
//   it, "#N/A", "#DIV/0!" …, and "" for a formula saved without its result).
//
// Only cells that hold something are sent.
#pragma once

namespace sheet::wire {

constexpr char kMagic[] = "BXSH2";
constexpr int kMagicSize = 5;

// The reader's exit codes.
enum Exit : int {
    ReadOk = 0,
    ReadDamaged = 1,       // a broken or cut-short workbook
    ReadNotWorkbook = 2,   // some other kind of file
    ReadEncrypted = 3,     // protected by an access password
    ReadMissing = 4,       // nothing at the path
    ReadUnreadable = 5,    // no permission, or the read failed
    ReadNotRegular = 6,    // a folder, a pipe, a device: no file to read
    ReadEmpty = 7,         // a file of no bytes
    ReadNoSheet = 8,       // a workbook without worksheets
    ReadUsage = 9,         // called without a path
    ReadTooLarge = 10,     // more cells than the program takes in
    ReadNoData = 11,       // a worksheet reads empty although its XML holds cells with values
};

enum Format : unsigned char { FormatXls = 0, FormatXlsx = 1, FormatOds = 2 };

enum Cell : unsigned char {
    CellNumber = 1,
    CellText = 2,
    CellDate = 3,
    CellDateTime = 4,
    CellTime = 5,
    CellBoolean = 6,
    CellError = 7,
};

// The most cells the reader sends for one workbook: far beyond any import, and a bound on
// what a damaged or hostile file can make the program hold.
constexpr unsigned kMaxCells = 20u * 1000u * 1000u;

} // namespace sheet::wire
