// The dates the program's date boxes take and show (ui/DateEdit.h): from 1901-01-02 — a
// stored date before it is the old programs' "no date", which a box shows empty — to
// 9999-12-31, the last day a four-digit year holds. A date that comes from elsewhere (a
// workbook cell) outside them is no date a clerk could have typed into the form.
#pragma once

#include <QDate>

namespace dates {

inline QDate firstShown() { return QDate(1901, 1, 2); }
inline QDate lastShown() { return QDate(9999, 12, 31); }
inline bool shown(const QDate& d) { return d.isValid() && d >= firstShown() && d <= lastShown(); }

} // namespace dates
