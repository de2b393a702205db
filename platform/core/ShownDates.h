// The dates the program takes from outside (a workbook cell) as dates a clerk could have typed
// into a date box: from 1901-01-02 — a stored date before it is the old programs' "no date",
// which a box shows empty (ui/DateEdit.h) — to 9999-12-30. A range the program reads "up to"
// a day runs to the day after it (the lists' "< end + 1 day", the open end 9999-12-30 of the
// vehicle analysis), and the day after 9999-12-31 has no four-digit year: no import stores
// the calendar's last day.
#pragma once

#include <QDate>

namespace dates {

inline QDate firstShown() { return QDate(1901, 1, 2); }
inline QDate lastShown() { return QDate(9999, 12, 30); }
inline bool shown(const QDate& d) { return d.isValid() && d >= firstShown() && d <= lastShown(); }

} // namespace dates
