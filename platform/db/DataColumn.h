// One column of a DataSet, stored by its type: integers, dates and times as 32-bit
// numbers, bigint, money (Currency's ten-thousandths) and timestamps (wall-clock
// milliseconds) as 64-bit numbers, text and bytea as bytes in one block per column, NULL
// as one bit. Values go in and out as QVariant of the field type's Qt type.
// A value that the column's type cannot hold exactly (text put into an integer column by a
// form, say) turns the column into one of QVariants, which keeps every value as it came.
#pragma once

#include "FieldType.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

struct pg_result;
class Currency;

class DataColumn {
public:
    explicit DataColumn(FieldType type = FieldType::String);

    FieldType type() const { return type_; }
    int size() const { return rows_; }
    bool isNull(int row) const;
    QVariant value(int row) const;
    // The value as Currency (see Currency::fromVariant), without a QVariant where the column
    // keeps money; false for NULL.
    bool money(int row, Currency& out) const;
    void setValue(int row, const QVariant& v);
    void appendNulls(int count);
    void removeRow(int row);
    void clear();

    // Fills columns (one per result column, made with the result's field types, emptied
    // first) with the rows of results as they come, converting each value once.
    class Appender {
    public:
        // shape: a result of those columns; names: the columns' names, for messages.
        Appender(std::vector<DataColumn>& columns, const pg_result* shape, QStringList names);
        // Every row of res at the end of the columns. Throws DbError for a number beyond
        // what Currency holds (NaN, infinity, more than 9.2e14).
        void append(const pg_result* res);
        // Gives back the room kept for further rows.
        void finish();
        int rows() const { return rows_; }

    private:
        enum class Reader : std::uint8_t { Int32, Date, Time, Bool, Int64, Money, Timestamp, TimestampTz, Float, Text, Blob, Variant };
        std::vector<DataColumn>& columns_;
        std::vector<Reader> readers_;
        QStringList names_;
        int rows_ = 0;
    };

    // Sort keys without a QVariant per value.
    enum class KeyKind { Integer, Real, Text, Other };
    KeyKind keyKind() const;
    std::int64_t intKey(int row) const;   // integers, money, dates, timestamps, times, booleans
    double realKey(int row) const;
    QString text(int row) const;

private:
    enum class Store : std::uint8_t { I32, I64, F64, Bytes, Variant };
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };

    void degrade();
    bool setBytes(int row, const char* data, qsizetype len);
    bool setText(int row, const QString& text);
    void compact();

    FieldType type_;
    Store store_;
    int rows_ = 0;
    std::vector<bool> nulls_;
    std::vector<std::int32_t> i32_;
    std::vector<std::int64_t> i64_;
    std::vector<double> f64_;
    std::vector<char> heap_;
    std::vector<Span> spans_;
    std::size_t garbage_ = 0;   // bytes of the heap no span points to any more
    std::vector<QVariant> var_;
};
