// What sets one kind of stock document apart from the others: its type, numbering, texts,
// rights, which tests and postings apply, its own header columns and line fields, and its
// own work inside the print and approval transactions. StockDocument runs the steps that
// every kind shares and asks its kind at each point where kinds differ.
//
// A kind is a small class with no state of its own; one instance serves every document
// of its kind. Purchasing and sales add theirs (receipts, returns, sales outbound
// documents) by deriving from StockKind and overriding what they need.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "names/Documents.h"
#include "names/Rights.h"
#include "core/Step.h"
#include "db/DataSet.h"
#include "LineFields.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <utility>

namespace lifecycle {
struct DocKind;
struct KindRow;
} // namespace lifecycle

class Connection;
struct Workstation;

namespace stock {

class StockDocument;

// A line as it is written under a document row.
struct LineValues {
    int GoodsCode = 0;
    QString GoodsState;
    Currency Amount;
    Currency SalePrice;
    QString Notes;
    // The kind's own columns of StoreGoodsInOutDetail (names chosen in code), the same
    // names in the same order on every line of a row.
    QVector<std::pair<QString, QVariant>> extra;
};

// Columns of the lines that their writing statement works out itself (a sales line's
// commissions from the server's routine): rows, a sub-select of at most one row, gives the
// columns named for the line x it is joined to (LATERAL: it reads the line's values as
// x.GoodsCode, x.SalePrice, …). The values it names are bound in params, under names of its
// own (":k…").
struct ComputedLineColumns {
    QStringList columns;
    QString rows;
    SqlParams params;
};

// A person a document names by staff code, with the caption and name of the box that shows
// the person.
struct NamedPerson {
    QString code;
    QString caption;
    QString field;
};

// Inside a save's transaction: each person named (an empty code names nobody) kept until it
// commits, all in one statement. Refused when one is gone: caption + "“" + code + "”已不存在，
// 请重新选择" + caption + "！", focusing the box. Throws DbError.
StepResult keepPersons(Connection& db, const QVector<NamedPerson>& persons);

// The same in parts, for a step that reads the persons in a statement it sends anyway: the
// codes to keep (the administrator's account and empty codes left out, each once), a select
// item that keeps them and gives the codes kept (joined by keptPersonsSeparator; its values
// named ":kp0" …, added to params), and the answer on what it gave. keptPersonsText is the
// item for so many codes (the same text object each time), keptPersonsParams their values.
QStringList personsToKeep(const QVector<NamedPerson>& persons);
QString keptPersonsItem(const QStringList& codes, SqlParams& params);
QString keptPersonsText(int codes);
void keptPersonsParams(const QStringList& codes, SqlParams& params);
inline constexpr QChar keptPersonsSeparator = QChar(0x1f);
StepResult judgeKeptPersons(const QVector<NamedPerson>& persons, const QStringList& codes, const QString& kept);

// What a correction's form showed of a stock document (a privileged edit, a batch split),
// for it to compare under the document's lock before it writes: the document's change count
// (EditNum), the header columns named (the ones the correction shows and writes, chosen in
// code) and every line's key and note, as one text. Empty when the document is gone. A
// correction reads it before the document and its lines, so that a change between the reads
// counts as one. Throws DbError.
QString correctionState(Connection& db, int InOutRecnum, const QStringList& columns);

// A line as typed into a line dialog or read from a spreadsheet, before it is checked.
struct LineInput {
    QString SelfCode;
    QString GoodsState;
    QString Amount;
    QString SalePrice;
    QString Notes;
    // The kind's own line fields (the paired in-state and in-price, a sales list price), as
    // typed or as values.
    LineFields extra;
};

// What a kind's own steps get inside a step's transaction.
struct StepContext {
    StockDocument& doc;
    Connection& db;
    const Workstation& env;
    // This step approves the document: the approval, or a print while system parameter 27
    // is 0 (printing also approves).
    bool approves = false;
    // Inside a save: the document was written before (false: this save writes it first).
    bool existing = false;

    // Asks the form to open another area's form once this step has committed (the receipt
    // after a sale is printed); nothing opens when the step is refused or fails.
    void followUp(const QString& launcher, const QVariantList& args);
    // Inside a save (StockKind::saved): the document just written is printed and approved at
    // once by the life cycle's marks (a document the production floor or a correction writes
    // finished); the database moves its stock as the approval bit is set. No log line beside
    // the save's. False when it was approved already.
    bool markPrintedAndApproved();
};

// A stock document of a type as the life cycle lives it, whatever area's kind wrote it (a
// privileged print from a query): StoreGoodsInOut by InOutRecnum and InOutType, the stock bits
// (printed once, superseded by a batch split), the other row of a pair locked after the
// first, the refusals of the stock documents. StockKind::life adds a kind's rights and logs.
lifecycle::DocKind stockDocumentLife(int type);

class StockKind {
public:
    virtual ~StockKind() = default;

    // ---- identity
    virtual int inOutType() const = 0;
    // The numbering kind GetDocumentNumber draws the document's number from.
    virtual int numberingKind() const = 0;
    // The menu of the log entries ("其他出库单").
    virtual QString caption() const = 0;
    // The number label of the log entries ("其他出库单号：").
    virtual QString numberLabel() const = 0;
    // InOutFlags written whole at every save: 1 for a document that issues goods (the out
    // row of a pair), 0 for one that takes goods in. The in row of a pair gets it without
    // bit 1.
    virtual int startFlags() const = 0;
    // Two rows under one number, the out row first (transfer, assembly and split, price
    // adjustment). The form shows and tests the out row.
    virtual bool paired() const { return false; }
    // A pair whose in row has lines of its own, kept in a second list (StockDocument::
    // inList: the produced lines of an assembly); lines() then holds the out row's lines.
    virtual bool separateInList() const { return false; }
    // A pair whose two rows stand in the same warehouse (the price adjustment): the in row
    // takes the out row's warehouse at every save.
    virtual bool pairInOneWarehouse() const { return false; }

    // ---- rights of the commands (0: not governed by a right)
    virtual Right editRight() const { return Right{}; }
    virtual Right deleteRight() const { return Right{}; }
    virtual Right printRight() const { return Right{}; }
    virtual Right approveRight() const { return Right{}; }
    // The reprint of a printed document from the stock in/out query (特权打印).
    virtual Right privilegedPrintRight() const { return Right::StockMovementQueryPrivilegedPrint; }

    // ---- the life cycle
    // The kind as the shared steps live it (docs/LifeCycle.h): StoreGoodsInOut by InOutRecnum
    // and InOutType, the stock bits (printed once, superseded by a batch split), the in row of
    // a pair locked after the out row, the rights, log texts and refusals of the stock
    // documents. Built from the virtual functions; a stock engine keeps one.
    lifecycle::DocKind life() const;

    // ---- rules
    bool issuesGoods() const { return (startFlags() & stockflag::Outbound) != 0; }
    // The stock test at save (current − held − quantity ≥ 0; goods that allow negative
    // stock pass) and at approval (current − quantity ≥ 0 for every goods, unless system
    // parameter 30 is 1). Both run over the out row's lines at its warehouse.
    virtual bool saveStockTest() const { return issuesGoods(); }
    virtual bool approvalStockTest() const { return issuesGoods(); }
    // How the save stock test counts: by default it subtracts what open documents hold,
    // lets goods that allow negative stock pass, and refuses a short line with "是负库不允许
    // 保存！" after the goods. A kind that tests the current stock alone, for every goods,
    // says so here (the price adjustment).
    virtual bool saveTestCountsHeld() const { return true; }
    virtual bool saveTestExemptsNegativeStock() const { return true; }
    virtual QString saveTestShortText() const;
    // Out lines carry their cost price (dbo.fn_StoreNumber_CB at save).
    virtual bool costsLines() const { return issuesGoods(); }
    // Whether a line may carry a negative quantity.
    virtual bool negativeQuantities() const { return true; }
    // The partner-ledger text of the document's amount (ClientYewu.DataType); empty when
    // the kind is never posted.
    virtual QString postingText() const { return QString(); }
    // The document reports its lines to the order named in OldInOutNo (system parameter 31).
    virtual bool reportsOrderQuantities() const { return false; }
    // That order, as the step that reports finds it: the approved order of the kind the
    // document takes over, of that number, among those the operator's lists show him (its
    // OrderRecnum). Invalid when the number names none of the kind (nothing is reported);
    // refused when it names one outside his scopes, which the step then does not write into.
    virtual Result<QVariant> reportedOrder(const Workstation& ws, const QString& number) const
    {
        Q_UNUSED(ws);
        Q_UNUSED(number);
        return QVariant();
    }

    // ---- header
    // The kind's own columns of StoreGoodsInOut, written from StockHeader::extra at every
    // save (on both rows of a pair) and read back by load.
    virtual QStringList headerColumns() const { return {}; }
    // The value written to one of those columns; by default the header's extra value
    // (NULL when it holds none).
    virtual QVariant headerValue(const StockDocument& doc, const QString& column) const;
    // The checks before a save, in the order the operator meets them, with the control to
    // focus: by default the warehouse, the person responsible and a non-empty line list.
    virtual StepResult checkHeader(const StockDocument& doc) const;
    // The persons the header names (staff codes; an empty one names nobody): the save keeps
    // each of them until it commits, so that a delete of one waits and then finds the
    // document, and refuses by the box's caption one deleted meanwhile. By default the person
    // responsible ("责任人") and the recipient ("领用人").
    virtual QVector<NamedPerson> persons(const StockDocument& doc) const;

    // ---- lines
    // Fields of the line list besides the common ones (GoodsCode, SelfCode, ChucangCode,
    // GoodsName, Model, Style, Unit, GoodsState, Amount, SalePrice, Moneys, Notes).
    virtual QVector<FieldDef> extraLineFields() const { return {}; }
    // Those of the extra fields that are columns of the out lines: loaded with them and,
    // unless lineValues says otherwise, written with them.
    virtual QStringList lineColumns() const { return {}; }
    // Checks and converts a typed line's own fields into the values the list holds.
    virtual StepResult takeLineInput(const LineInput& in, LineFields& fields) const;
    // Checks a line of the list at save (after the common checks); row is the shown row.
    virtual StepResult checkLine(const StockDocument& doc, int row) const;
    // The values of an out line at save, inside the save's transaction. By default the
    // lineColumns from the list.
    virtual void lineValues(StepContext& ctx, int row, LineValues& line) const;
    // The out lines' columns that the statement writing them works out itself (a sales
    // kind's commissions); none by default.
    virtual std::optional<ComputedLineColumns> computedLineColumns(StepContext& ctx) const
    {
        Q_UNUSED(ctx);
        return std::nullopt;
    }
    // A pair's in lines; their money total is the in row's DJMoneys. By default the lines
    // of the second list.
    virtual QVector<LineValues> inLines(const StockDocument& doc) const;
    // A pair's stored in lines (GoodsCode, SelfCode, …, GoodsState, Amount, SalePrice,
    // Notes in line order) taken into the loaded document; by default into the second list.
    virtual void takeInLines(StockDocument& doc, const DataSet& stored) const;

    // ---- the kind's own work inside the transactions; a refusal undoes the whole step
    // At the start of a save's transaction, before the document's own row is locked: the rows
    // the save follows that are not its own, locked in the order every step that changes both
    // takes them (a return's sale before the return: a correction of the sale locks the sale,
    // then its returns), and the rows it names that the database keeps no key for. Nothing is
    // written yet.
    virtual StepResult lockingFirst(StepContext& ctx) const { return StepResult::done(); }
    // After the rows and lines of a save are written (a kind saved printed and approved at
    // once stamps its flags and posts here).
    virtual StepResult saved(StepContext& ctx) const { return StepResult::done(); }
    // After the print marks (and the approval and ledger posting when the print approves),
    // before the document is printed.
    virtual StepResult printed(StepContext& ctx) const { return StepResult::done(); }
    // Whether printed(), where the print does not approve, only asks for forms to open
    // afterwards (ctx.followUp) and neither writes nor refuses: such a print may go with its
    // commit in one round trip and call it once committed (StockDocument::printInOneTrip). A
    // kind whose printed() does more says false.
    virtual bool printedOnlyFollowsUp() const { return true; }
    // After the approval mark and the ledger posting of an approval step.
    virtual StepResult approved(StepContext& ctx) const { return StepResult::done(); }
    // Whether approved() only asks for forms to open afterwards and neither writes nor
    // refuses, as printedOnlyFollowsUp() tells of printed(): such an approval may go with its
    // commit in one round trip (StockDocument::approvalInOneTrip). A kind whose approved()
    // does more says false.
    virtual bool approvedOnlyFollowsUp() const { return true; }
    // Before an unapproved document is deleted, after its ledger rows are reversed.
    virtual StepResult removing(StepContext& ctx) const { return StepResult::done(); }
};

} // namespace stock
