// An in-memory table over a query result: the header query of a document, the line list
// of a document form (GoodsList), the pick lists and the model of every grid.
//
// It reads the whole result at once, converting each column once by its type into compact
// typed storage (DataColumn), then serves the rows from memory: fields by
// case-insensitive name, a current row with after-scroll notification, locate, a row
// filter and a client-side sort. It can also write its changes back to one table by key
// (append / edit / post / delete), each as one bound statement.
#pragma once

#include "Connection.h"
#include "DataColumn.h"
#include "FieldType.h"
#include "core/Currency.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <array>
#include <functional>
#include <optional>
#include <vector>

struct FieldDef {
    QString name;                 // as the server reports it (lower case for unquoted names)
    FieldType type = FieldType::String;
    int size = 0;                 // maximum text length, 0 when unlimited or not text
    QString displayFormat;        // "#0.00", "yyyy-MM-dd", … ; empty = the type's default
    QString caption;              // grid title; empty = the name
    bool readOnly = false;        // for editable grids
    bool calculated = false;      // filled by the form, never written back or sorted

    // A field of an in-memory list (a document's lines) as code declares it.
    static FieldDef of(const QString& name, FieldType type, int size = 0, bool calculated = false)
    {
        FieldDef f;
        f.name = name;
        f.type = type;
        f.size = size;
        f.calculated = calculated;
        return f;
    }
};

class DataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DataSet(QObject* parent = nullptr);
    explicit DataSet(Connection& conn, QObject* parent = nullptr);

    // ---- reading
    // Runs the query and reads every row; the current row becomes the first. Throws DbError.
    void open(const QString& sql, const SqlParams& params = {});
    // The same for the few rows a key finds (a document's header, its lines), read as
    // Connection::readByKey reads them: kept prepared on the session, not planned each time.
    void openByKey(const QString& sql, const SqlParams& params = {});
    // Re-runs the last query with its parameters, keeping sort and filter; tries to keep
    // the current row by the key field when one is set.
    void refresh();
    void close();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    const QString& sql() const { return sql_; }
    const SqlParams& params() const { return params_; }
    // An empty, active data set with the given fields (in-memory line lists).
    void createFields(const QVector<FieldDef>& fields);
    // Adds a form-filled column (after open or createFields).
    void addCalculatedField(const QString& name, FieldType type);

    // ---- fields
    int fieldCount() const { return int(fields_.size()); }
    const FieldDef& field(int i) const { return fields_[i]; }
    FieldDef& field(int i) { return fields_[i]; }
    int fieldIndex(const QString& name) const;   // case-insensitive; -1 when absent
    // Counts every change of the fields (an open, createFields, a calculated field added): a
    // caller that keeps where fields are knows by it when to look again.
    int fieldsVersion() const { return fieldsVersion_; }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QStringList fieldNames() const;
    void setDisplayFormat(const QString& field, const QString& format);
    void setCaption(const QString& field, const QString& caption);

    // ---- navigation (rows as shown: after filter and sort)
    int recordCount() const { return int(order_.size()); }
    bool isEmpty() const { return order_.isEmpty(); }
    int recNo() const { return cur_ + 1; }              // 1-based, 0 when empty
    int currentRow() const { return cur_; }             // 0-based, -1 when empty
    void setCurrentRow(int row);                         // emits afterScroll when it moves
    bool first();
    bool last();
    bool next();                                         // false and eof() at the end
    bool prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Holds back after-scroll notifications during a batch of moves; one follows at the end
    // when the row moved.
    void disableControls();
    void enableControls();

    // ---- values of the current row (or of a shown row)
    QVariant value(const QString& field) const;
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int col) const;
    // The amount at shown row and column as Currency, read without a QVariant where the
    // column keeps money; nullopt for NULL, or no such row or column.
    std::optional<Currency> moneyAt(int row, int col) const;
    bool isNull(const QString& field) const;
    QString asString(const QString& field) const;       // trimmed text; "" for NULL
    int asInteger(const QString& field) const;
    qint64 asLargeInt(const QString& field) const;
    double asFloat(const QString& field) const;
    Currency asCurrency(const QString& field) const;
    QDateTime asDateTime(const QString& field) const;
    QDate asDate(const QString& field) const;
    QString displayText(int row, int col) const;

    // ---- changing rows in memory; post() writes to the update table when one is set
    void setUpdateTable(const QString& table, const QString& keyField, bool keyFromServer = true);
    // The columns written back; empty = every non-calculated field except the key.
    void setUpdateFields(const QStringList& fields);
    void append();        // a new row at the end, current, state Insert
    void edit();          // state Edit on the current row
    void setValue(const QString& field, const QVariant& v);
    void setValue(int row, const QString& field, const QVariant& v);   // direct, no state
    void setValue(int row, int col, const QVariant& v);                // by position; direct, no state
    // Throws DbError (RowGone when the row it changes is no longer there); the row stays as
    // edited on failure.
    void post();
    void cancel();
    void deleteCurrent(); // throws DbError when the delete statement fails
    // Appends a whole row in memory only (no write back).
    void appendRow(const QVariantList& values);
    // The same, the row's values given by column (a later one for the same column wins), the
    // columns not named NULL: a line typed sets a third of its columns.
    using Cells = QVarLengthArray<std::pair<int, const QVariant*>, 16>;
    void appendCells(const Cells& cells);
    // Appends every row of source in memory only, each field taking source's field of the
    // same name (null where source has none).
    void appendRowsFrom(const DataSet& source);
    void clearRows();
    // With cached updates, post() only marks rows; applyUpdates() writes them all.
    void setCachedUpdates(bool on) { cached_ = on; }
    bool hasPendingUpdates() const { return !dirty_.isEmpty() || !deleted_.isEmpty(); }
    // The physical rows changed or appended since the last applyUpdates (ascending), for a
    // step that writes them itself; rawValue reads their values.
    QList<int> pendingRows() const;
    void applyUpdates();  // in one transaction; throws DbError
    void cancelUpdates();

    // ---- find, filter, sort
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };
    // Moves to the first shown row whose field matches; false (and no move) when none.
    bool locate(const QString& field, const QVariant& value, int options = CaseInsensitive);
    int findRow(const QString& field, const QVariant& value) const;   // -1 when none
    void setFilter(std::function<bool(const DataSet&, int physicalRow)> predicate);
    void clearFilter();
    // "Field ASC" / "Field DESC", several separated by commas; empty = read order.
    void setSort(const QString& spec);
    const QString& sort() const { return sort_; }
    // The model's sort(column, order), which views call, stays beside the getter above.
    using QAbstractTableModel::sort;

    // Values by physical row for filter predicates.
    QVariant rawValue(int physicalRow, int col) const;
    QVariant rawValue(int physicalRow, const QString& field) const;

    // ---- QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void setEditable(bool on) { editable_ = on; }

    // Formats a value the way grids and print show it (display format of the field).
    static QString formatValue(const QVariant& v, FieldType type, const QString& format);

Q_SIGNALS:
    void afterScroll();
    void afterOpen();
    void afterPost();
    void afterDelete();

private:
    Connection& conn() const;
    void openRead(const QString& sql, const SqlParams& params, bool byKey);
    void rebuildOrder(bool keepCurrent);
    void moveTo(int row, bool force = false);
    QVariant cell(int phys, int col) const { return columns_[size_t(col)].value(phys); }
    void setCell(int phys, int col, const QVariant& v) { columns_[size_t(col)].setValue(phys, v); }
    QVector<QVariant> rowValues(int phys) const;
    void appendEmptyRow();
    void showAppended(int phys);
    void reindex();                  // index_ and exact_ from fields_
    void removePhysicalRow(int phys);
    int physicalCurrent() const { return cur_ >= 0 && cur_ < order_.size() ? order_[cur_] : -1; }
    void writeRow(int phys, bool insert);
    QVariant keyValue(int phys) const;

    Connection* conn_ = nullptr;
    QVector<FieldDef> fields_;
    QHash<QString, int> index_;      // lower-case name -> column
    QHash<QString, int> exact_;      // the column's own name -> column
    // The names last asked for (fieldIndex), found again by where their characters lie: a
    // step names the same few columns by the same constants, row after row. Each entry keeps
    // its name, so the characters there stay these.
    struct AskedName {
        QString name;
        int column = -1;
    };
    mutable std::array<AskedName, 8> asked_;
    mutable unsigned askedNext_ = 0;
    int fieldsVersion_ = 0;
    int ncols_ = 0;
    std::vector<DataColumn> columns_;   // one per field, physical rows
    int nrows_ = 0;
    QVector<int> order_;             // shown rows -> physical rows
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    int disabled_ = 0;
    bool scrolledWhileDisabled_ = false;
    State state_ = State::Inactive;
    QVector<QVariant> editBuffer_;   // the row as it was before edit / append
    int editPhys_ = -1;
    QString sql_;
    SqlParams params_;
    bool byKey_ = false;   // sql_ read by openByKey
    QString sort_;
    std::function<bool(const DataSet&, int)> filter_;
    QString updateTable_, keyField_;
    bool keyFromServer_ = true;
    QStringList updateFields_;
    bool cached_ = false;
    QSet<int> dirty_;                // physical rows changed (cached updates)
    QSet<int> inserted_;
    QVector<QVariant> deleted_;      // keys deleted (cached updates)
    QHash<int, QVector<QVariant>> originals_;
    bool editable_ = false;
};
