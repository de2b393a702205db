// The longest text a box takes, where no field binder ties it to a column: the form names the
// column the box is written to where it builds the box, and the box takes no more characters
// than the column keeps (varchar(n) as the database declares it), as a bound box does. A text
// the server could not store is then never typed, instead of being refused at the save with a
// message that names no box.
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
// Bounds a line box, an editable combo's text or a MemoEdit to length characters (0: none).
void boundTo(QWidget* box, int length);
// boundTo(box, columnLength(table, column)).
void boundByColumn(QWidget* box, const QString& table, const QString& column);

} // namespace kit
