// The longest text a box takes. Every bounded box of the program is bounded here — by the field
// binder from the column it is bound to, by a grid's text cell from its column, and by a form
// that names the column (or the length) where it builds the box — so that the box takes no more
// characters than the column keeps (varchar(n) as the database declares it). A text the server
// could not store is then never typed, instead of being refused at the save with a message that
// names no box.
//
// The bound counts characters as the database counts them, not the toolkit's UTF-16 units: a
// column of 10 takes 10 emoji, and what is typed, pasted or committed by an input method past
// the bound is taken back whole characters at a time, never leaving half of one (a text the
// database refuses at the save). A line box is bounded by a validator, not by its maximum
// length, which cuts by units.
//
//   Notes = kit::named(new QLineEdit, QStringLiteral("Notes"));
//   kit::boundByColumn(Notes, QStringLiteral("CustomInfo_Xf"), QStringLiteral("Notes"));
#pragma once

#include <QString>

class QWidget;

namespace kit {

// The length the database declares for table.column (case-insensitive); 0 for a column
// without one (text), or when it cannot be read. Asked once per column and program run, on
// the main connection.
int columnLength(const QString& table, const QString& column);
// Bounds a line box, an editable combo's text or a MemoEdit to length characters (0: none,
// which takes a bound set before away).
void boundTo(QWidget* box, int length);
// The characters the box takes (0: no bound).
int boundOf(const QWidget* box);
// boundTo(box, columnLength(table, column)).
void boundByColumn(QWidget* box, const QString& table, const QString& column);

} // namespace kit
