// The goods lines of a document, whatever its tables: a line typed into a line dialog (or
// read from a workbook), checked in the order the operator meets the refusals, its goods
// found by number; the in-memory line list with its totals; the stored lines read and
// written; the checks of every line at save. The stock documents, the orders and the
// production orders keep their lines this way; each refusal names the control to focus
// (the line dialog's, or the grid's at save).
#pragma once

#include "StockKind.h"

#include "docs/DocumentModel.h"
#include "core/Currency.h"
#include "core/Step.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QVector>
#include <array>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class Connection;
class DataSet;

namespace stock {

struct TypedLine {
    QString code, state;
    Currency amount, price;
};

// Number, goods state, quantity (a number in range, not 0, not below 0 unless negative is
// allowed), price, and their product in range.
Result<TypedLine> readTypedLine(const LineInput& in, bool negativeAllowed);
// The values of a typed line as a line list holds them, under the fields lineFieldNames names:
// GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit, GoodsState, Amount,
// SalePrice, Notes.
using LineFieldValues = std::array<QVariant, 11>;
const std::array<QString, 11>& lineFieldNames();
// The version of the goods list (GoodsListVersion) a document read, and when.
struct KnownGoodsList {
    std::optional<qint64> version;
    std::chrono::steady_clock::time_point readAt;
};
// How long a version read stands for the list: a line typed later reads it again.
constexpr std::chrono::seconds goodsListVersionStands{60};
// The line's goods by its number — stopped goods are never found, and a number that two
// goods share finds neither — with the rest of the line. With known (a version its document
// read, at most goodsListVersionStands ago, else read again first): the goods are found in
// the list the program keeps at that version, read once for every document that knows it
// (known becomes the version read, should the list have changed since), and asked for by
// number only when the list does not have them.
Result<LineFieldValues> goodsLineValues(Connection& db, const TypedLine& line, const QString& notes, KnownGoodsList* known = nullptr);
// Why a line's note cannot go into list: longer than its Notes field, which is as wide as the
// column the lines are written to ("说明超过255个字符"); empty when it fits (or the list keeps
// no note).
QString lineNotesFault(const DataSet& list, const QString& notes);
// Where the values of a typed line go in list: for each of lineFieldNames, the field of that
// very name (-1: none).
using LineFieldPlaces = std::array<int, 11>;
LineFieldPlaces lineFieldPlaces(const DataSet& list);
// The values into the list (at places, lineFieldPlaces of it), then own (an engine's own
// fields, which take the place of a value of the same name): a new row when row is below 0 or
// past the end, else the row shown; that row becomes the current one. Fields the values lack
// stay NULL (or as they were).
int putLineValues(DataSet& list, const LineFieldPlaces& places, const LineFieldValues& values, const LineFields& own, int row);
// The money (Amount × price) of every line written into its money field, and the lines'
// count, quantity and money.
DocTotals lineTotals(DataSet& list, const QString& priceField = QStringLiteral("SalePrice"),
                     const QString& moneyField = QStringLiteral("Moneys"));

// The fields of a goods line list, in the grid's default order: GoodsCode, SelfCode,
// ChucangCode, GoodsName, Model, Style, Unit, GoodsState, Amount, SalePrice, Moneys
// (calculated), Notes (of notesLength characters).
QVector<FieldDef> goodsLineFields(int notesLength = 255);

// Where a document's lines are stored: the line table, its column naming the document, and
// the line key, which follows the order the lines were written in.
struct LineTable {
    QString table;
    QString document;
    QString key;
};

// The stored lines of a document in the order they were written, with the display copies
// of their goods (GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit,
// GoodsState, Amount, SalePrice, Notes, then the columns named). A line whose goods left the
// catalogue comes without its display copies, so that a re-save cannot lose it; with
// knownGoodsOnly it does not come.
void openStoredLines(DataSet& into, const LineTable& table, int document, const QStringList& columns = {},
                     bool knownGoodsOnly = false);
// A line of a list as it is written: GoodsCode, the state and price of the fields named,
// Amount and Notes.
LineValues lineAt(const DataSet& list, int row, const QString& stateField = QStringLiteral("GoodsState"),
                  const QString& priceField = QStringLiteral("SalePrice"));
QVector<LineValues> linesOf(const DataSet& list, const QString& stateField = QStringLiteral("GoodsState"),
                            const QString& priceField = QStringLiteral("SalePrice"));
// Writes lines under a document in one statement, in their order (the line keys follow
// it), the lines sent as one value (SqlRows). With costStore each line carries its cost price in that warehouse (CBPrice, from
// dbo.fn_StoreNumber_CB); the lines' own columns (LineValues::extra) follow Notes, then the
// computed ones. Returns the new line keys when keys is set; without keys the lines go as a
// deferred write of the transaction (Connection::executeDeferred: with COMMIT when nothing
// else follows, and a failure of theirs thrown by the call that sends them).
QVector<int> writeLines(Connection& db, const LineTable& table, int document, const QVector<LineValues>& lines,
                        std::optional<int> costStore = std::nullopt, bool keys = false,
                        const ComputedLineColumns* computed = nullptr);
// The same in two parts, for a save that builds the statement before it takes the locks the
// statement runs under: the statement for lines (the document still unbound; empty without
// lines), and its run for the document.
// With documentKey the document is not bound but named by that SQL (the record number an
// earlier statement of the transaction drew, as currval reads it), and the run's document is
// not used.
struct LinesWrite {
    QString sql;
    SqlParams params;
    bool keys = false;
    bool keyInText = false;
};
LinesWrite linesWrite(const LineTable& table, const QVector<LineValues>& lines, std::optional<int> costStore = std::nullopt,
                      bool keys = false, const ComputedLineColumns* computed = nullptr, const QString& documentKey = {});
QVector<int> runLinesWrite(Connection& db, LinesWrite w, int document);

// The refusal of a save whose line names goods another workstation deleted since the
// line was entered: "商品编号/名称:" + the line's number and name + "已被删除，…".
QString goneGoodsText(const DataSet& list, int row);
// Inside a save's transaction: the goods of every line of list, kept until it commits, so
// that a delete of one waits and then finds the lines the save wrote. Refused when one is
// gone (goneGoodsText), its line made current, naming the grid. Throws DbError.
StepResult keepLineGoods(Connection& db, DataSet& list, const QString& grid = QStringLiteral("RzDBGrid1"));

// The line list of a document and its totals, kept up to date after every post and delete
// of the list, every line put, and every read. The engine that keeps one hears of new
// totals through changed; the line dialog puts its lines through put.
class GoodsLines {
public:
    // What an engine adds to a typed line before it goes into the list (its kind's own
    // fields, checked; the empty key of an added line); added: the line is a new one.
    using OwnFields = std::function<StepResult(const LineInput& in, bool added, LineFields& fields)>;

    GoodsLines(Connection& db, const QVector<FieldDef>& fields, bool negativeAllowed, std::function<void()> changed);
    ~GoodsLines();
    GoodsLines(const GoodsLines&) = delete;
    GoodsLines& operator=(const GoodsLines&) = delete;

    DataSet& list() { return *list_; }
    const DataSet& list() const { return *list_; }
    const DocTotals& totals() const { return totals_; }
    void setOwnFields(OwnFields own) { own_ = std::move(own); }

    // Checks a typed line (goods number, state, quantity, price, then the engine's own
    // fields, the note's width — lineNotesFault + "！", focusing EDNote — then the goods) and
    // appends it, or replaces the row `row` (-1: append). Refusals name the line dialog's
    // control to focus.
    StepResult put(const LineInput& in, int row = -1);
    // The lines of stored (openStoredLines) in place of the list's, or after them with
    // append; taken runs before the first line is shown (a second list's values).
    void take(const DataSet& stored, bool append = false, const std::function<void()>& taken = {});
    void clear();
    // Recomputes each line's money and the totals, unless held.
    void recalc();
    // Holds the totals back during a batch change; letting go recomputes them.
    void setHeld(bool on);
    // The version of the goods list its document read as it started, and when (none: each
    // line's goods are asked for; goodsLineValues).
    void setGoodsVersion(std::optional<qint64> version, std::chrono::steady_clock::time_point readAt = std::chrono::steady_clock::now())
    {
        goodsList_ = {version, readAt};
    }

    // Every line as a save writes it: goods, state, quantity (given, not 0, not below 0
    // unless negative is allowed, in range), price in range and the line's money in range,
    // a note its column keeps, then what own says of the row; with totalInRange the lines' money adds up inside the
    // range too. A refusal makes the line current and names the grid (RzDBGrid1). Returns
    // the lines' money.
    Result<Currency> check(bool totalInRange, const std::function<StepResult(int row)>& own = {});

private:
    Connection& db_;
    std::unique_ptr<DataSet> list_;
    LineFieldPlaces places_{};
    int placesOf_ = -1;   // the list's fieldsVersion places_ were found in
    bool negativeAllowed_;
    std::function<void()> changed_;
    OwnFields own_;
    DocTotals totals_;
    bool held_ = false;
    KnownGoodsList goodsList_;
};

// A new document's start: the server's time, and the version of the goods list the lines of
// the document find their goods in, given to each of lines (GoodsLines::setGoodsVersion).
QDateTime startDocumentLines(Connection& db, std::initializer_list<GoodsLines*> lines);

} // namespace stock
