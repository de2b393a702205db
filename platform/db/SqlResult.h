// The result of one statement, read straight from the server's answer: rows are stepped
// through with next() and values converted by their column's type when asked for.
// Values arrive as Qt types: integers as int / qlonglong, numeric as its exact text (parse
// it with Currency::fromVariant), timestamps as local wall-clock QDateTime, bytea as
// QByteArray, NULL as an invalid QVariant. Copies share the one answer.
#pragma once

#include "FieldType.h"
#include "core/Currency.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct pg_result;

class SqlResult {
public:
    SqlResult() = default;
    explicit SqlResult(pg_result* res);   // takes ownership

    // Moves to the next row; false after the last. A fresh result stands before its first row.
    bool next();
    bool seek(int row);                   // 0-based; false (and no row) when out of range
    int at() const { return row_; }       // the current row, -1 before the first
    int size() const;                     // the number of rows
    bool isEmpty() const { return size() == 0; }
    int rowsAffected() const;             // INSERT / UPDATE / DELETE: rows changed

    int columnCount() const;
    QString columnName(int col) const;    // as the server names it (lower case when unquoted)
    int columnIndex(const QString& name) const;   // case-insensitive; -1 when absent
    FieldType columnType(int col) const;
    unsigned columnOid(int col) const;
    int columnSize(int col) const;        // declared length of varchar(n) / char(n), else 0

    // Values of the current row.
    bool isNull(int col) const;
    QVariant value(int col) const;
    QVariant value(const QString& name) const;
    // A value of any row, by position.
    QVariant valueAt(int row, int col) const;
    // A value of the current row as an amount: Currency::fromVariant(value(col)), a numeric
    // read straight from the server's text.
    Currency currency(int col) const;
    // ...as an integer: value(col).toInt(), an int4 or int2 read straight from the text.
    int integer(int col) const;
    // ...as text: value(col).toString(), a text column's characters read straight.
    QString text(int col) const;

    const pg_result* handle() const { return res_.get(); }

private:
    std::shared_ptr<pg_result> res_;
    int row_ = -1;
    // The columns' names as the server gave them, with their lengths, read at the first look-up
    // by name (a step reads a dozen columns of a row by name).
    struct Name {
        const char* text;
        int length;     // in bytes
        bool ascii;
    };
    mutable std::vector<Name> names_;
};
