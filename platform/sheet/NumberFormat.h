// What a cell's number format makes of a number, for the two package readers of the reader
// program (.xlsx and .ods): a plain number, or a date, a date-time or a time, which the wire
// carries as text.
#pragma once

#include "SheetWire.h"

#include <QByteArray>
#include <QDate>
#include <cstddef>
#include <string_view>

namespace sheet::wire {

enum class NumberKind { Plain, Date, DateTime, Time };

// What a number format code shows: only its first section counts, and quoted text,
// escaped characters and bracketed codes (colours, locales) show no date.
NumberKind classifyFormat(std::string_view code);

// The number formats every spreadsheet program knows by id alone, without a format code
// in the file.
NumberKind builtinFormat(std::size_t id);

// A serial day number (days since origin, the fraction the time of day) as the text of a
// date, a date-time or a time; the type actually written goes to *actual. Beyond the
// years a spreadsheet can show the value is no date: false, and it stays a number.
bool serialToDateText(double serial, const QDate& origin, Cell wanted, Cell* actual, QByteArray* text);

inline Cell dateCell(NumberKind kind)
{
    return kind == NumberKind::Date ? CellDate : kind == NumberKind::Time ? CellTime : CellDateTime;
}

} // namespace sheet::wire
