// The zip packages in the reader program: an .xlsx goes to readXlsx (XlsxReader.cpp), an .ods
// is read through liborcus and its spreadsheet model.
//
// The model keeps cell values; whether a number is a date is a matter of its cell format.
// The .ods reader gives dates to the sheet as dates but the model keeps only their serial
// number, so the sheets handed to the reader are wrapped to remember which cells were given
// as dates.
#include "NumberFormat.h"
#include "ZipPackage.h"
#include "ReaderOutput.h"

#include <QDate>

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/types.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <ixion/address.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <ixion/model_iterator.hpp>
#include <ixion/types.hpp>

#include <algorithm>
#include <string>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sheet::wire {

namespace {

namespace ss = orcus::spreadsheet;

// The largest sheet of the file formats read here.
constexpr ss::row_t kMaxRows = 1048576;
constexpr ss::col_t kMaxColumns = 16384;

std::uint64_t cellKey(ss::row_t row, ss::col_t col)
{
    return std::uint64_t(row) * std::uint64_t(kMaxColumns) + std::uint64_t(col);
}

// Cells given as dates, per sheet: true when the date carries a time of day.
using DateCells = std::unordered_map<std::uint64_t, bool>;

// Passes everything to the model's sheet and notes the cells that arrive as dates.
class DateNotingSheet : public ss::iface::import_sheet {
public:
    explicit DateNotingSheet(ss::iface::import_sheet* inner) : inner_(inner) {}
    const DateCells& dates() const { return dates_; }

    ss::iface::import_sheet_view* get_sheet_view() override { return inner_->get_sheet_view(); }
    ss::iface::import_sheet_properties* get_sheet_properties() override { return inner_->get_sheet_properties(); }
    ss::iface::import_data_table* get_data_table() override { return inner_->get_data_table(); }
    ss::iface::import_auto_filter* get_auto_filter() override { return inner_->get_auto_filter(); }
    ss::iface::import_table* get_table() override { return inner_->get_table(); }
    ss::iface::import_conditional_format* get_conditional_format() override
    {
        return inner_->get_conditional_format();
    }
    ss::iface::import_named_expression* get_named_expression() override { return inner_->get_named_expression(); }
    ss::iface::import_array_formula* get_array_formula() override { return inner_->get_array_formula(); }
    ss::iface::import_formula* get_formula() override { return inner_->get_formula(); }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        dates_.erase(cellKey(row, col));
        inner_->set_auto(row, col, s);
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        dates_.erase(cellKey(row, col));
        inner_->set_string(row, col, sindex);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        dates_.erase(cellKey(row, col));
        inner_->set_value(row, col, value);
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        dates_.erase(cellKey(row, col));
        inner_->set_bool(row, col, value);
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        dates_[cellKey(row, col)] = hour != 0 || minute != 0 || second != 0;
        inner_->set_date_time(row, col, year, month, day, hour, minute, second);
    }
    void set_format(ss::row_t row, ss::col_t col, size_t xf_index) override { inner_->set_format(row, col, xf_index); }
    void set_format(ss::row_t row_start, ss::col_t col_start, ss::row_t row_end, ss::col_t col_end,
                    size_t xf_index) override
    {
        inner_->set_format(row_start, col_start, row_end, col_end, xf_index);
    }
    void fill_down_cells(ss::row_t src_row, ss::col_t src_col, ss::row_t range_size) override
    {
        inner_->fill_down_cells(src_row, src_col, range_size);
    }
    ss::range_size_t get_sheet_size() const override { return inner_->get_sheet_size(); }

private:
    ss::iface::import_sheet* inner_;
    DateCells dates_;
};

// The model's factory, handing out noting sheets.
class DateNotingFactory : public ss::iface::import_factory {
public:
    explicit DateNotingFactory(ss::document& doc) : inner_(doc)
    {
        // A formula the model cannot parse costs that cell, not the whole workbook; cached
        // results are read as they were saved.
        inner_.set_formula_error_policy(ss::formula_error_policy_t::skip);
        inner_.set_recalc_formula_cells(false);
    }

    // The cells of a sheet that were given as dates; nullptr for a sheet never given.
    const DateCells* dates(int sheet) const
    {
        return sheet >= 0 && size_t(sheet) < sheets_.size() && sheets_[size_t(sheet)] ? &sheets_[size_t(sheet)]->dates()
                                                                                     : nullptr;
    }

    ss::iface::import_global_settings* get_global_settings() override { return inner_.get_global_settings(); }
    ss::iface::import_shared_strings* get_shared_strings() override { return inner_.get_shared_strings(); }
    ss::iface::import_named_expression* get_named_expression() override { return inner_.get_named_expression(); }
    ss::iface::import_styles* get_styles() override { return inner_.get_styles(); }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t cxt) override
    {
        return inner_.get_reference_resolver(cxt);
    }
    ss::iface::import_pivot_cache_definition* create_pivot_cache_definition(ss::pivot_cache_id_t id) override
    {
        return inner_.create_pivot_cache_definition(id);
    }
    ss::iface::import_pivot_cache_records* create_pivot_cache_records(ss::pivot_cache_id_t id) override
    {
        return inner_.create_pivot_cache_records(id);
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override
    {
        ss::iface::import_sheet* s = inner_.append_sheet(index, name);
        return s ? wrap(index, name, s) : nullptr;
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override
    {
        for (size_t i = 0; i < names_.size(); ++i)
            if (sheets_[i] && names_[i] == name) return sheets_[i].get();
        return inner_.get_sheet(name);
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        if (index >= 0 && size_t(index) < sheets_.size() && sheets_[size_t(index)]) return sheets_[size_t(index)].get();
        return inner_.get_sheet(index);
    }
    void finalize() override { inner_.finalize(); }

private:
    ss::iface::import_sheet* wrap(ss::sheet_t index, std::string_view name, ss::iface::import_sheet* inner)
    {
        const size_t i = size_t(index);
        if (sheets_.size() <= i) {
            sheets_.resize(i + 1);
            names_.resize(i + 1);
        }
        sheets_[i] = std::make_unique<DateNotingSheet>(inner);
        names_[i] = std::string(name);
        return sheets_[i].get();
    }

    ss::import_factory inner_;
    std::vector<std::unique_ptr<DateNotingSheet>> sheets_;
    std::vector<std::string> names_;
};

// Whether each table of an .ods (in order) holds something to show: a cell with a value or
// with text (a comment on a cell shows nothing in it). The model can come out empty for
// tables written in ways liborcus skips, and a table with data must then not read as an
// empty sheet.
std::vector<bool> odsTablesWithData(const std::string& data)
{
    std::vector<bool> tables;
    Package(data).parse(QStringLiteral("content.xml"), [&](QXmlStreamReader& xml) {
        const QLatin1String tableNs("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
        const QLatin1String officeNs("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
        int depth = 0, cells = 0;   // tables and cells open around the reader
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == QLatin1String("annotation")) {
                    xml.skipCurrentElement();
                    break;
                }
                if (xml.namespaceUri() != tableNs) break;
                if (xml.name() == QLatin1String("table") && depth++ == 0) tables.push_back(false);
                if (depth > 0 && (xml.name() == QLatin1String("table-cell") || xml.name() == QLatin1String("covered-table-cell"))) {
                    ++cells;
                    // office:value, date-value, time-value, boolean-value, string-value
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        if (a.namespaceUri() == officeNs && a.name().endsWith(QLatin1String("value"))
                            && !a.value().trimmed().isEmpty())
                            tables.back() = true;
                }
                break;
            case QXmlStreamReader::EndElement:
                if (xml.namespaceUri() != tableNs) break;
                if (xml.name() == QLatin1String("table")) --depth;
                if (xml.name() == QLatin1String("table-cell") || xml.name() == QLatin1String("covered-table-cell")) --cells;
                break;
            case QXmlStreamReader::Characters:
                if (cells > 0 && !xml.isWhitespace()) tables.back() = true;
                break;
            default: break;
            }
        }
    });
    return tables;
}

// What the model of an .ods leaves out, per table (in order), read from the XML itself.
//
// Error cells: the model reads a formula's saved result by its value type and keeps a failed
// formula as the number or the empty text saved beside the error (office:value="0"); the
// error itself is told only by the value type of the spreadsheet programs' extension
// (calcext:value-type="error") and the cell's text.
//
// Repeated rows: spreadsheet programs save identical consecutive rows as one row with
// table:number-rows-repeated; liborcus gives the model that row once and moves on past the
// repeats, which would read as empty rows. (Repeated cells within a row it fills itself.)
struct ErrorRun {
    long first, past;     // the columns the cell covers
    std::string shown;    // the error as shown ("#DIV/0!")
};
struct RepeatedRow {
    long row, count;      // the row the model holds and how many rows it stands for, itself included
};
struct TableLayout {
    std::unordered_map<long, std::vector<ErrorRun>> errors;   // by row, in column order
    std::vector<RepeatedRow> repeats;

    // The error of a cell; nullptr for a cell that holds none.
    const std::string* error(long row, long column) const
    {
        const auto runs = errors.find(row);
        if (runs == errors.end()) return nullptr;
        for (const ErrorRun& e : runs->second)
            if (column >= e.first && column < e.past) return &e.shown;
        return nullptr;
    }
};

std::vector<TableLayout> odsTableLayouts(const std::string& data)
{
    std::vector<TableLayout> tables;
    Package(data).parse(QStringLiteral("content.xml"), [&](QXmlStreamReader& xml) {
        const QLatin1String tableNs("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
        auto repeated = [&](const char* name, long most) {
            const long n = xml.attributes().value(tableNs, QLatin1String(name)).toLong();
            return std::clamp(n, 1L, most);
        };
        int depth = 0;                    // tables open around the reader
        long row = 0, rowsRepeated = 1;   // the current row and how often it repeats
        long column = 0;
        bool inError = false;             // inside an error cell, collecting its text
        std::string text;
        long errorFirst = 0, errorPast = 0;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (xml.namespaceUri() != tableNs) break;
                if (xml.name() == QLatin1String("table")) {
                    if (depth++ == 0) {
                        tables.emplace_back();
                        row = 0;
                    }
                } else if (depth == 1 && xml.name() == QLatin1String("table-row")) {
                    rowsRepeated = row < kMaxRows ? repeated("number-rows-repeated", kMaxRows - row) : 1;
                    if (rowsRepeated > 1) tables.back().repeats.push_back({row, rowsRepeated});
                    column = 0;
                } else if (depth == 1 && (xml.name() == QLatin1String("table-cell") || xml.name() == QLatin1String("covered-table-cell"))) {
                    const long n = repeated("number-columns-repeated", kMaxColumns);
                    bool error = false;
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        if (a.name() == QLatin1String("value-type") && a.value() == QLatin1String("error")) error = true;
                    if (error && row < kMaxRows && column < kMaxColumns) {
                        inError = true;
                        text.clear();
                        errorFirst = column;
                        errorPast = std::min<long>(column + n, kMaxColumns);
                    }
                    column += n;
                }
                break;
            case QXmlStreamReader::Characters:
                if (inError) text += xml.text().toString().toStdString();
                break;
            case QXmlStreamReader::EndElement:
                if (xml.namespaceUri() != tableNs) break;
                if (xml.name() == QLatin1String("table")) {
                    --depth;
                } else if (depth == 1 && xml.name() == QLatin1String("table-row")) {
                    row += rowsRepeated;
                } else if (inError && (xml.name() == QLatin1String("table-cell") || xml.name() == QLatin1String("covered-table-cell"))) {
                    inError = false;
                    const QByteArray shown = QString::fromStdString(text).trimmed().toUtf8();
                    tables.back().errors[row].push_back({errorFirst, errorPast, shown.toStdString()});
                }
                break;
            default: break;
            }
        }
    });
    return tables;
}

// Walks the model and writes every cell that holds something.
class PackageWriter {
public:
    PackageWriter(const ss::document& doc, const DateNotingFactory& factory, std::vector<TableLayout> layouts)
        : doc_(doc), factory_(factory), layouts_(std::move(layouts))
    {
        const ss::styles& styles = doc_.get_styles();
        for (size_t i = 0; i < styles.get_number_format_count(); ++i) {
            if (const ss::number_format_t* nf = styles.get_number_format(i))
                formats_[nf->identifier] = classifyFormat(nf->format_string);
        }
        const orcus::date_time_t o = doc_.get_origin_date();
        origin_ = QDate(o.year, o.month, o.day);
    }

    // empty: per sheet, whether it came out without cells
    int write(std::unique_ptr<Output>& out, std::vector<bool>* empty)
    {
        const size_t count = doc_.get_sheet_count();
        if (count == 0) return ReadNoSheet;
        out = std::make_unique<Output>(FormatOds, std::uint32_t(count));
        const ixion::model_context& cxt = doc_.get_model_context();
        for (size_t i = 0; i < count; ++i) {
            const auto sheet = ss::sheet_t(i);
            const std::string_view name = doc_.get_sheet_name(sheet);
            int rows = 0, columns = 0;
            ixion::abs_range_t range(ixion::abs_range_t::invalid);
            if (const ss::sheet* s = doc_.get_sheet(sheet)) {
                range = s->get_data_range();
                if (range.valid() && range.last.row >= 0 && range.last.column >= 0) {
                    rows = range.last.row + 1;
                    columns = range.last.column + 1;
                }
            }
            out->beginSheet(name, std::uint32_t(rows), std::uint32_t(columns));
            empty->push_back(rows == 0);
            if (rows > 0 && columns > 0) {
                // the used range counts from A1
                ixion::abs_rc_range_t all;
                all.first.row = 0;
                all.first.column = 0;
                all.last.row = rows - 1;
                all.last.column = columns - 1;
                for (ixion::model_iterator it = cxt.get_model_iterator(sheet, ixion::rc_direction_t::horizontal, all);
                     it.has(); it.next()) {
                    const ixion::model_iterator::cell& c = it.get();
                    if (c.type == ixion::celltype_t::empty || c.type == ixion::celltype_t::unknown) continue;
                    if (!cell(cxt, int(i), c.row, c.col, c.row, *out)) return ReadTooLarge;
                }
                if (i < layouts_.size()) {
                    const int used = repeatRows(cxt, int(i), layouts_[i].repeats, rows, columns, *out);
                    if (used < 0) return ReadTooLarge;
                    if (used > rows) out->setRange(std::uint32_t(used), std::uint32_t(columns));
                }
            }
            out->endSheet();
        }
        return ReadOk;
    }

private:
    // The rows the file stores once for several: each following row of a repeat gets the cells
    // of the row the model holds. The used range's row count after them; -1 when the workbook
    // would hold more cells than the program takes in.
    int repeatRows(const ixion::model_context& cxt, int sheet, const std::vector<RepeatedRow>& repeats, int rows,
                   int columns, Output& out)
    {
        int used = 0;
        std::vector<int> filled;
        for (const RepeatedRow& rep : repeats) {
            if (rep.row >= rows) continue;   // past the model's cells: the empty rows at a sheet's end come so
            filled.clear();
            ixion::abs_rc_range_t one;
            one.first.row = one.last.row = ixion::row_t(rep.row);
            one.first.column = 0;
            one.last.column = columns - 1;
            for (ixion::model_iterator it = cxt.get_model_iterator(sheet, ixion::rc_direction_t::horizontal, one); it.has();
                 it.next()) {
                const ixion::model_iterator::cell& c = it.get();
                if (c.type != ixion::celltype_t::empty && c.type != ixion::celltype_t::unknown) filled.push_back(c.col);
            }
            if (filled.empty()) continue;
            if (!out.room(std::uint64_t(rep.count - 1) * filled.size())) return -1;
            for (long k = 1; k < rep.count; ++k)
                for (const int col : filled)
                    if (!cell(cxt, sheet, int(rep.row), col, int(rep.row + k), out)) return -1;
            used = std::max(used, int(rep.row + rep.count));
        }
        return used;
    }

    // The cell at row and column of the model, written at row at.
    bool cell(const ixion::model_context& cxt, int sheet, int row, int column, int at, Output& out)
    {
        const ixion::cell_access access = cxt.get_cell_access(ixion::abs_address_t(sheet, row, column));
        const auto r = std::uint32_t(at), c = std::uint32_t(column);
        if (size_t(sheet) < layouts_.size()) {
            if (const std::string* e = layouts_[size_t(sheet)].error(row, column)) return out.error(r, c, *e);
        }
        switch (access.get_value_type()) {
        case ixion::cell_value_t::string: return out.text(r, c, CellText, access.get_string_value());
        case ixion::cell_value_t::numeric: return number(sheet, row, column, at, access.get_numeric_value(), out);
        case ixion::cell_value_t::boolean: return out.boolean(r, c, access.get_boolean_value());
        case ixion::cell_value_t::error: {
            // the value of a failed formula; a formula saved without a result has none (the
            // model keeps it as one of its own errors, which no spreadsheet shows)
            std::string_view name;
            try {
                const ixion::formula_error_t e = access.get_error_value();
                if (e >= ixion::formula_error_t::ref_result_not_available && e <= ixion::formula_error_t::invalid_value_type)
                    name = ixion::get_formula_error_name(e);
            } catch (...) {
            }
            return out.error(r, c, name);
        }
        default: return true;
        }
    }

    bool number(int sheet, int row, int column, int at, double v, Output& out)
    {
        NumberKind kind = NumberKind::Plain;
        const DateCells* dates = factory_.dates(sheet);
        const auto given = dates ? dates->find(cellKey(row, column)) : DateCells::const_iterator();
        if (dates && given != dates->end()) {
            kind = given->second ? NumberKind::DateTime : NumberKind::Date;
        } else if (const ss::sheet* s = doc_.get_sheet(ss::sheet_t(sheet))) {
            if (const ss::cell_format_t* cf = doc_.get_styles().get_cell_format(s->get_cell_format(row, column))) {
                const auto f = formats_.find(cf->number_format);
                kind = f != formats_.end() ? f->second : builtinFormat(cf->number_format);
            }
        }
        const auto r = std::uint32_t(at), c = std::uint32_t(column);
        if (kind != NumberKind::Plain) {
            Cell actual = CellNumber;
            QByteArray text;
            if (serialToDateText(v, origin_, dateCell(kind), &actual, &text))
                return out.text(r, c, actual, std::string_view(text.constData(), size_t(text.size())));
        }
        return out.number(r, c, v);
    }

    const ss::document& doc_;
    const DateNotingFactory& factory_;
    const std::vector<TableLayout> layouts_;
    std::unordered_map<size_t, NumberKind> formats_;
    QDate origin_{1899, 12, 30};
};

} // namespace

int readPackage(const std::string& data, std::unique_ptr<Output>& out)
{
    const auto* blob = reinterpret_cast<const unsigned char*>(data.data());
    const size_t size = size_t(data.size());
    // A package whose table of contents cannot be read is broken or cut short; one that
    // reads but holds neither kind of workbook is some other zip file.
    try {
        orcus::zip_archive_stream_blob stream(blob, size);
        orcus::zip_archive archive(&stream);
        archive.load();
    } catch (...) {
        return ReadDamaged;
    }
    bool ods = false, xlsx = false;
    try {
        ods = orcus::orcus_ods::detect(blob, size);
        if (!ods) xlsx = orcus::orcus_xlsx::detect(blob, size);
    } catch (...) {
        return ReadDamaged;
    }
    if (xlsx) return readXlsx(data, out);
    if (!ods) return ReadNotWorkbook;

    ss::document doc(ss::range_size_t{kMaxRows, kMaxColumns});
    DateNotingFactory factory(doc);
    try {
        orcus::orcus_ods reader(&factory);
        reader.read_stream(std::string_view(data.data(), size));
    } catch (...) {
        return ReadDamaged;
    }
    std::vector<TableLayout> layouts;
    try {
        layouts = odsTableLayouts(data);
    } catch (...) {
        return ReadDamaged;
    }
    std::vector<bool> empty;
    const int rc = PackageWriter(doc, factory, std::move(layouts)).write(out, &empty);
    if (rc != ReadOk || std::find(empty.begin(), empty.end(), true) == empty.end()) return rc;
    try {
        const std::vector<bool> withData = odsTablesWithData(data);
        for (size_t i = 0; i < empty.size() && i < withData.size(); ++i)
            if (empty[i] && withData[i]) return ReadNoData;
    } catch (...) {
        return ReadDamaged;
    }
    return ReadOk;
}

} // namespace sheet::wire
