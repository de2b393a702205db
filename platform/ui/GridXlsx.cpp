/*
 * Writes the rows of a grid's DataSet to a spreadsheet file through libxlsxwriter. The visible
 * columns are first gathered into a plan that pairs each field with its type and cell format; then
 * the title goes to row 0, the column titles to row 1 and the data to row 2 onwards, each value
 * written according to its field's type. Rows must be written from top to bottom, because a
 * streamed sheet cannot go back to an earlier one. Closing the workbook is what produces the file,
 * so a stop by the progress callback frees the workbook without closing it.
 */
#include "GridXlsx.h"

#include "DataGrid.h"
#include "core/Currency.h"
#include "db/DataSet.h"

#include <QDateTime>
#include <QDir>
#include <xlsxwriter.h>

namespace {

// A display format of the program ("#0.00", "yyyy-MM-dd hh:nn") as a spreadsheet format.
QByteArray sheetNumberFormat(const QString& format) { return format.toUtf8(); }

// Lower case turns MM into mm, and nn, the minutes, becomes mm as well: "yyyy-MM-dd hh:nn" gives
// "yyyy-mm-dd hh:mm". The spreadsheet tells the two apart by place, reading mm beside hours or
// seconds as minutes.
QByteArray sheetDateFormat(const QString& format)
{
    QString f = format.toLower();
    f.replace(QLatin1String("nn"), QLatin1String("mm"));
    return f.toUtf8();
}

lxw_datetime toSheetDate(const QDateTime& dt)
{
    lxw_datetime d{};
    const QDate day = dt.date();
    const QTime t = dt.time();
    d.year = day.year();
    d.month = day.month();
    d.day = day.day();
    d.hour = t.hour();
    d.min = t.minute();
    // Milliseconds become a fraction of the second: 30 s and 250 ms give 30.25.
    d.sec = t.second() + t.msec() / 1000.0;
    return d;
}

// How one sheet column is filled; its index in the plan is the sheet column. The formats belong to
// the workbook and must not be used once that is closed or freed.
struct ColumnPlan {
    int field;
    FieldType type;
    lxw_format* format;   // number or date format of the column, may be null
    lxw_format* timeFormat = nullptr;   // date-times with a time of day, when no format is set
};

} // namespace

bool WriteGridXlsx(const DataGrid& grid, const QString& title, const QString& path, QString* error,
                   const RowProgress& progress)
{
    // Returns false so that a caller can report and leave in one statement; error may be null.
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const DataSet* ds = grid.dataSet();
    if (!ds || !ds->isActive()) return fail(QStringLiteral("列表未打开"));
    constexpr int maxRows = 1048576;
    // The 2 stands for the title and heading rows, so at most 1048574 data rows fit. Checked
    // before any workbook exists, so there is nothing to release.
    if (ds->rowCount() + 2 > maxRows) return fail(QStringLiteral("行数超过电子表格的上限"));

    const QByteArray file = QDir::toNativeSeparators(path).toLocal8Bit();
    const QByteArray tmp = QDir::tempPath().toLocal8Bit();
    lxw_workbook_options options{};
    // Texts go into the shared string table, which every reader (our own import among them)
    // understands; only a very large list streams its rows to disk as inline strings, to keep
    // the memory of the export bounded.
    constexpr qint64 streamAboveCells = 1000000;
    // Widened before multiplying, so the product cannot overflow an int. All fields of the DataSet
    // count, hidden ones too: 20000 rows of 60 fields make 1200000 cells and are streamed, 20000
    // rows of 40 are not.
    options.constant_memory = qint64(ds->rowCount()) * ds->columnCount() > streamAboveCells ? LXW_TRUE : LXW_FALSE;
    // Points into tmp, which therefore has to outlive the call below. The library's field is a
    // non-const pointer, hence the cast.
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) return fail(QStringLiteral("无法创建文件"));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);

    lxw_format* titleFormat = workbook_add_format(book);
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 14);
    format_set_align(titleFormat, LXW_ALIGN_CENTER);
    format_set_align(titleFormat, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format* headFormat = workbook_add_format(book);
    format_set_bold(headFormat);
    format_set_border(headFormat, LXW_BORDER_THIN);
    format_set_align(headFormat, LXW_ALIGN_CENTER);
    format_set_bg_color(headFormat, 0xDDE8F6);
    // This format and the two after it are shared by the date and time columns that have no
    // display format of their own.
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");
    lxw_format* timeFormat = workbook_add_format(book);
    format_set_num_format(timeFormat, "hh:mm:ss");

    // the visible columns in layout order, each with its format
    QVector<ColumnPlan> plan;
    QStringList titles;
    QVector<int> widths;
    for (int p = 0; p < grid.gridColumnCount(); ++p) {
        const GridColumn& c = grid.columns()[p];
        // p counts layout positions, while the DataSet is read by field number; f links the two.
        const int f = grid.sectionOfPosition(p);
        if (!c.visible || f < 0) continue;
        const FieldDef& def = ds->field(f);
        ColumnPlan cp{f, def.type, nullptr};
        switch (def.type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Money:
            // Without a display format cp.format stays null and the numbers appear in the
            // spreadsheet's general format.
            if (!def.displayFormat.isEmpty()) {
                cp.format = workbook_add_format(book);
                format_set_num_format(cp.format, sheetNumberFormat(def.displayFormat).constData());
            }
            break;
        case FieldType::Date:
        case FieldType::DateTime:
        case FieldType::Time:
            if (!def.displayFormat.isEmpty()) {
                cp.format = workbook_add_format(book);
                format_set_num_format(cp.format, sheetDateFormat(def.displayFormat).constData());
            } else if (def.type == FieldType::Time) {
                cp.format = timeFormat;
            } else {
                cp.format = dateFormat;
                // Set for date-times without a display format alone; a format of the field's own
                // applies to all its values, midnight or not.
                if (def.type == FieldType::DateTime) cp.timeFormat = dateTimeFormat;
            }
            break;
        default:
            break;
        }
        // plan, titles and widths grow together, so one index serves all three.
        plan << cp;
        titles << c.title;
        widths << c.width;
    }
    const int ncols = int(plan.size());
    // Hidden columns do not count towards the limit, so it can be tested only after the plan is
    // built.
    if (ncols > 16384) {
        workbook_close(book);
        return fail(QStringLiteral("列数超过电子表格的上限"));
    }

    // A column narrower than 20 pixels is widened to 20.
    for (int i = 0; i < ncols; ++i) worksheet_set_column_pixels(sheet, lxw_col_t(i), lxw_col_t(i), uint32_t(std::max(widths[i], 20)), nullptr);
    worksheet_set_row(sheet, 0, 24, nullptr);
    const QByteArray t = title.toUtf8();
    // The library refuses to merge a single cell, and with no columns ncols - 1 would be negative,
    // so both cases take the plain write.
    if (ncols > 1) worksheet_merge_range(sheet, 0, 0, 0, lxw_col_t(ncols - 1), t.constData(), titleFormat);
    else worksheet_write_string(sheet, 0, 0, t.constData(), titleFormat);
    for (int i = 0; i < ncols; ++i) worksheet_write_string(sheet, 1, lxw_col_t(i), titles[i].toUtf8().constData(), headFormat);
    // Keeps the title and the column titles in view while the data scrolls.
    worksheet_freeze_panes(sheet, 2, 0);

    const int nrows = ds->rowCount();
    for (int r = 0; r < nrows; ++r) {
        const lxw_row_t row = lxw_row_t(r + 2);
        for (int i = 0; i < ncols; ++i) {
            const ColumnPlan& cp = plan[i];
            const QVariant v = ds->value(r, cp.field);
            // A null leaves the cell empty, so it cannot be mistaken for 0 or false.
            if (!v.isValid() || v.isNull()) continue;
            const lxw_col_t col = lxw_col_t(i);
            switch (cp.type) {
            case FieldType::Integer:
            case FieldType::LargeInt:
                // A sheet stores numbers as doubles, which hold integers exactly up to 2^53.
                worksheet_write_number(sheet, row, col, double(v.toLongLong()), cp.format);
                break;
            case FieldType::Float:
                worksheet_write_number(sheet, row, col, v.toDouble(), cp.format);
                break;
            case FieldType::Money:
                worksheet_write_number(sheet, row, col, Currency::fromVariant(v).toDouble(), cp.format);
                break;
            case FieldType::Date: {
                lxw_datetime d = toSheetDate(QDateTime(v.toDate(), QTime(0, 0)));
                worksheet_write_datetime(sheet, row, col, &d, cp.format);
                break;
            }
            case FieldType::DateTime: {
                const QDateTime dt = v.toDateTime();
                lxw_datetime d = toSheetDate(dt);
                // A value at midnight shows as a bare date, one at 08:30 with its time. With a
                // display format set, cp.timeFormat is null and cp.format is used.
                lxw_format* fmt = cp.timeFormat && dt.time() != QTime(0, 0) ? cp.timeFormat : cp.format;
                worksheet_write_datetime(sheet, row, col, &d, fmt);
                break;
            }
            case FieldType::Time: {
                // The date serves only to build a QDateTime. Zeroing it afterwards leaves a pure
                // fraction of a day: 06:00 is stored as 0.25.
                lxw_datetime d = toSheetDate(QDateTime(QDate(1899, 12, 31), v.toTime()));
                d.year = 0;   // a time of day without a date
                d.month = 0;
                d.day = 0;
                worksheet_write_datetime(sheet, row, col, &d, cp.format);
                break;
            }
            case FieldType::Boolean:
                worksheet_write_boolean(sheet, row, col, v.toBool() ? 1 : 0, nullptr);
                break;
            // Binary content has no cell form, so the cell stays empty under its column title.
            case FieldType::Blob:
                break;
            default: {
                const QByteArray text = v.toString().toUtf8();
                worksheet_write_string(sheet, row, col, text.constData(), nullptr);
                break;
            }
            }
        }
        // Called after the row is written, hence r + 1; the last call has done equal to total. A
        // list without rows makes no call.
        if (progress && !progress(r + 1, nrows)) {
            // the workbook is still in memory and its temporary files: nothing reaches path.
            // Freeing it leaves a streamed sheet's temporary file open: that is closed here.
            if (sheet->optimize_tmpfile) {
                fclose(sheet->optimize_tmpfile);
                sheet->optimize_tmpfile = nullptr;
            }
            lxw_workbook_free(book);
            // The empty reason is how the caller tells a stop from a failure.
            if (error) error->clear();
            return false;
        }
    }
    // The file is put together here, so a path that cannot be written shows up now and not at
    // creation. The call frees the book whether or not it succeeds.
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) return fail(QString::fromUtf8(lxw_strerror(rc)));
    return true;
}
