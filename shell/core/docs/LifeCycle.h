// The life of a kind of document or record, described once and lived by shared steps.
//
// A kind says what it is: its table and key (and, where one table holds several kinds, the
// column that tells them apart), its number series, the bits of its state column, its
// rights, its print kind, its log texts, its scope columns, the sentences its refusals use,
// and its policies: which states a save refuses and what an edit clears, how its print
// marks are kept, which rows wait for approval and when a printed row prints again.
//
// How a row's state moves: only these steps write its marks, each in one transaction on
// the row locked (both rows of a pair, in the kind's one order) and tested there, never on
// the state a form holds. A save (lockForSave, editedState) refuses an approved, completed
// or kind-refused row and one changed since the form read it, and takes the editClears bits
// away; a print (markPrinted) raises the printed bit and counts; an approval (approve) or a
// rejection (reject) takes a waiting row as the form read it; a reprint (markReprinted)
// counts once more; a reversal and a deletion end it. The row's version (xmin) read with it
// is what the save, the approval and the rejection compare, so that no step overrules a
// change its operator never saw; every write of the row changes it. Those steps take the
// state the form or list read as a parameter of their own: a caller without one says why
// (NoSeenVersion), and one not taken is refused as a changed row. What the document
// engines (DocumentEngine.h), the record families, the print register and the lists do
// with a state goes through here.
//
//   - lockForSave():   inside the editor's save transaction; a new row needs the add right,
//                      an existing one the edit right, its row locked, not approved, not
//                      completed, in no state the kind's save refuses, within the operator's
//                      scopes, still the version the form read; editedState() then gives
//                      what the save writes into its state columns.
//   - lockInScope():   the row locked for a step of the kind's own (a completion), within
//                      the operator's scopes; the step tests the state itself.
//   - assignNumber():  inside that transaction after the first write, so a save that rolls
//                      back gives its number back and two workstations never share one.
//   - markPrinted():   the guarded print mark: the state seen when the print dialog opened is
//                      compared with the row under its lock, then the marks are raised.
//   - approve(), reject(): locked row, state tested, guarded update, row count checked; what
//                      is the kind's own (dates copied to a register, money that goes along)
//                      runs in the same transaction through alongWith.
//   - markReprinted(): a printed row printed once more (the print count alone).
//   - reverse(), remove(): with their refusals, the kind's own writes in the transaction; a
//                      completed row is not removed.
//   - setPrinted(), setApproved(), setSuperseded(): the marks of a row that a step of the
//                      kind's own has locked or written, inside its transaction (a document
//                      written printed and approved, an approval that goes with a print, a
//                      sale replaced by the parts of its split).
//   - listScope():     the conditions of a list of the kind within the operator's scopes.
//   - rowState(), commands(): a list's row as the kind reads it (its state column, its
//                      print date and its completion column, where the kind counts them),
//                      and what the list offers for it (edit, delete, approve, reject,
//                      reverse, reprint) by that state and the rights. A list decides no
//                      state of its own: what it offers is what the steps take.
//
// A family keeps only what is truly its own (a results grid, a payment that follows, a wage
// computation) as its own step beside these:
//
//   const lifecycle::DocKind& k = recordKind(…);
//   Transaction t(db);
//   if (StepResult r = lifecycle::lockForSave(k, id, ws, seen); !r) return r;
//   … write the row …
//   lifecycle::assignNumber(k, id, db);
//   t.commit();
//
// The documents with goods lines (stock documents, orders, production orders) live the same
// steps: their engines keep the editing session (header, lines, totals) and run what is
// theirs (stock postings, bookings, line notes) through alongWith. A kind stored as two rows
// under one number (a transfer, an assembly, a price adjustment) names its rows with
// pairedRows: every step locks both in the kind's one order, whichever row it starts from,
// and marks both.
//
// Every step throws DbError on a database failure; nothing of the step is then kept.
#pragma once

#include "KindState.h"
#include "RowScope.h"
#include "Workstation.h"
#include "core/Step.h"
#include "lists/ListQuery.h"
#include "names/Rights.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class Connection;
class DataSet;

namespace lifecycle {

// The sentences of the refusals; a kind changes those it words otherwise.
struct KindTexts {
    QString gone = QStringLiteral("该单已不存在，请刷新后再试！");
    QString approvedNoChange = QStringLiteral("该单已审核，不能再做修改操作！");
    QString printedNoChange = QStringLiteral("该单已经打印,不能再做修改操作！");   // the states of saveRefuses
    QString approvedAlready = QStringLiteral("该单已审核，不需再审核!");
    QString notPrinted = QStringLiteral("该单未打印，不能审核！");
    QString approvedNoDelete = QStringLiteral("该单已经审核不能删除!");
    QString completedNoChange = QStringLiteral("该单已完成，不能再做修改操作！");
    QString completedNoDelete = QStringLiteral("该单已完成，不能删除！");
    QString notApproved = QStringLiteral("该单未审核!");             // reversal of an unapproved row
    QString reversedAlready = QStringLiteral("该单已经是红冲单据!");
    QString rejectedAlready = QStringLiteral("该单已被拒审，请修改保存并重新打印后再审核！");
    QString changedSinceShown = QStringLiteral("该单已被其他操作员打印、拒审或修改，请重新打开后再操作！");
    // the print found the row changed since its dialog opened; empty: changedSinceShown
    QString changedBeforePrint;
    QString printedReprintOnly = QStringLiteral("该单已经打印,只能特权打印!");    // under PrintAgain::Never
    QString approvedReprintOnly = QStringLiteral("该单已经审核,只能特权打印!");   // under PrintAgain::UntilApproved
    QString notPrintedReprint = QStringLiteral("该单未打印!");                  // a reprint of an unprinted row
    QString superseded = QStringLiteral("该单号不存在或已经分批！");
    QString noReason = QStringLiteral("请输入拒审意见，才能拒审保存！");
    QString noRightAdd = QStringLiteral("你没有权限添加！");
    QString noRightEdit = QStringLiteral("你没有权限修改！");
    QString noRightRemove = QStringLiteral("你没有权限删除！");
    QString noRightPrint = QStringLiteral("你没有权限打印！");
    QString noRightApprove = QStringLiteral("你没有权限审核！");
    QString noRightReject = QStringLiteral("你没有权限审核！");
    QString noRightReverse = QStringLiteral("您没有此操作权限！");
    QString noRightReprint = QStringLiteral("你没有权限打印！");
};

struct KindRow;

// How a kind keeps its print marks.
enum class PrintMarks {
    // the first printer and time stay, each print counts; a print date counts as printed
    // besides the bit (rows marked by older versions)
    FirstKept,
    // every print writes its printer and time and counts; only the bit tells printed (an
    // edit clears it and keeps the date)
    EachWritten,
};

// Which rows of a kind wait for approval.
enum class Approves {
    PrintedRows,                // a printed row, not rejected
    PrintedRowsEvenRejected,    // a printed row, rejected or not (approved as it stands)
    SavedRows,                  // any saved row: the kind is approved without a print
};

// When a printed row is printed again by a plain print.
enum class PrintAgain {
    Always,
    UntilApproved,              // an approved row only by markReprinted (texts.approvedReprintOnly)
    Never,                      // a printed row only by markReprinted (texts.printedReprintOnly)
};

struct DocKind {
    // ---- where it lives
    QString table;                       // CarFuzhuInfo, qtsk, MadeBaoPrice
    QString key;                         // Recnum, SkRecnum, PriceID
    QString kindColumn;                  // where one table holds several kinds (DanjuType); empty: one kind
    QVariant kindValue;                  // this kind's value in it
    // a further condition its rows meet (on the table, no alias: "XFSource = 0"); empty: none
    QString kindRows;
    // ---- its number
    QString numberColumn;                // Danhao, Skcode; empty: not numbered
    int numbering = 0;                   // the series of GetDocumentNumber; 0: none
    // ---- its state
    QString flagsColumn = QStringLiteral("DanjuFlag");   // empty: the kind has no state column
    StateBits bits;
    // where a print writes its time; empty none
    QString printDateColumn = QStringLiteral("PrintDate");
    // ---- what a save does to it
    // A save refuses an approved and a completed row, and a row in any of the saveRefuses
    // states besides (texts.printedNoChange: the stock documents, printed once and changed
    // afterwards only by their own corrections). An edit takes the editClears bits away (a
    // changed row is printed again before it is approved; with the rejected bit, its
    // rejection ends: the rejecting person and time go, the reason stays) and raises the
    // editSets bits (a production plan waits for approval as soon as it is saved).
    int saveRefuses = 0;
    int editClears = 0;
    int editSets = 0;
    // a column whose being set counts as completed besides the bit (a completion date:
    // SjWanchengDate, ResultDate); empty: the bit alone tells
    QString completedColumn;
    // How its print marks are kept.
    PrintMarks printMarks = PrintMarks::FirstKept;
    // Which rows wait for approval.
    Approves approves = Approves::PrintedRows;
    // When a printed row is printed again by a plain print (else only by markReprinted).
    PrintAgain printAgain = PrintAgain::Always;
    QString printManColumn = QStringLiteral("PrintMan");
    QString printCountColumn = QStringLiteral("PrintNum");   // empty: not counted
    QString checkManColumn = QStringLiteral("CheckMan");
    QString checkDateColumn = QStringLiteral("CheckDate");
    QString rejectManColumn, rejectDateColumn, rejectNoteColumn;
    // more of the row that the steps read with it under the lock (KindRow::value): what the
    // kind's own part of a step needs, such as the amount its log line names
    QStringList rowColumns;
    // A kind stored as two rows under one number (a transfer, an assembly, a price
    // adjustment, an account transfer): every step locks both rows in one statement, in one
    // order whichever row it starts from, so that two steps on one pair wait for each other
    // instead of each holding the row the other wants.
    struct PairedRows {
        // the condition on the table (no alias) that names the other row, given the key of
        // either row as :id (the kind's own condition applies too); empty: one row
        QString rows;
        // the order of the two locks (an ORDER BY list; the key breaks ties and is the order
        // when empty): the row every form starts from first
        QString lockOrder;
    } pairedRows;
    // a count every change of a row fixed by its print raises (a privileged edit of a printed
    // stock document): where an approval does not compare the version (saveRefuses holds the
    // printed bit, so that what settles the row is no change), it compares this count, so
    // that the approver still approves only what was shown; empty: none
    QString changeCountColumn;
    // a step waits a few seconds for another workstation's lock on the row (set for its
    // transaction); false: the database's own limit (lock_timeout, which db-init gives every
    // session), one statement less in a step that runs often
    bool ownLockWait = true;
    // ---- who may
    KindRights rights;
    // The operator's scopes the kind's rows lie in, as its lists keep them: every step tests
    // them on the row it locks, in the statement that locks it.
    QString departColumn;                // the department scope's column; empty: none
    QString storeColumn;                 // the warehouse scope's column; empty: none
    QString partnerColumn;               // the partner scope's column (of partnerKind); empty: none
    PartnerKind partnerKind = PartnerKind::Any;
    QString makerColumn;                 // "own records only" applies to it; empty: none
    // lockForSave tests the scopes before the row's state, as the state steps do; false: the
    // state first (approved, completed), then the scopes
    bool scopeFirstOnSave = false;
    // ---- what it says
    int printKind = 0;                   // print kind of PrintDocument; 0 none
    // The menu of its log lines. The lines go to the workstation's log, inside the step's
    // transaction (which a caller may file under its own menu, as an approval form does).
    QString caption;
    QString printLog, approveLog, rejectLog, reverseLog, removeLog;   // + number; empty: no line
    KindTexts texts;
};

// A kind whose rows have no state of their own and only keep their print marks (count, first
// printer and time): a delivery slip, a complaint sheet, a money document, a disposal printed
// from its register row. The caller adds its right, caption and log texts.
DocKind printCounted(const QString& table, const QString& key, const QString& numberColumn);

// The marks a step left on its row, as the step's own updates returned them inside its
// transaction (nothing is read after the commit): the state column, the version and the mark
// columns the step wrote (NULL as an invalid value); the others stay empty.
struct StepMarks {
    bool taken = false;
    int flags = 0;
    QString version;
    std::optional<QVariant> printMan, printCount, printDate, checkMan, checkDate, rejectMan, rejectDate, rejectNote;
    // The rows the kind's WithMark wrote in the mark's own statement; nullopt where the mark
    // went without them (a pair, a row not as the step takes it): the kind writes them itself.
    std::optional<int> withMarkRows;
};

// Rows a kind writes together with a print or approval mark, in the mark's own statement (a
// ledger posting): an INSERT … SELECT … FROM u, where u is the row the mark changed, with the
// columns named here as u.w_<column> (their values after the mark) and its key as u.m_rowkey,
// and the values it names (their names begin with ":w", apart from the step's own). It runs
// only where the mark is written; how many rows it wrote comes back in
// StepMarks::withMarkRows.
struct WithMark {
    QString insert;
    QStringList columns;
    SqlParams params;
    bool isEmpty() const { return insert.isEmpty(); }
};

// The rows a print writes besides its marks and its log line, where all of them are known
// before the mark is read (markPrintedInOneTrip): the kind's WithMark, and the lines that go
// only where it wrote a row (linesIfWritten keeps them for the commit, as the kind's log
// does, for the document of that number).
struct PrintInOneTrip {
    WithMark withMark;
    std::function<void(const QString& number)> linesIfWritten;
};

// The same for an approval (approveInOneTrip), with the kind's test of what the mark changed
// (the stock the mark moved): a statement run after the mark in the same transaction and
// round trip, which fails (Connection::stepGuard) where the kind would refuse the approval;
// empty where the kind tests nothing after the mark.
struct ApprovalInOneTrip : PrintInOneTrip {
    QString test;
    SqlParams testParams;
};

// The kind's row as a step locked and read it.
struct KindRow {
    QVariant id;
    int flags = 0;
    bool printed = false;                // the bit, or the print date where that counts
    bool completed = false;              // the bit, or the completion column where that counts
    int printCount = 0;
    int changes = 0;                     // the kind's changeCountColumn; 0 without one
    QString number;
    QString version;                     // changes with every write of the row (xmin)
    bool inScope = true;                 // within the operator's scopes (read with the lock)
    QVariant pairId;                     // the paired row's key (pairedRows); invalid: none
    QVariantList values;                 // the kind's rowColumns, in their order
    // What the step's updates of the row left on it (the last of them): filled by the
    // life cycle's writes, also those a kind's own work makes through setPrinted and
    // setApproved on the row it is handed.
    mutable StepMarks marks;

    bool has(int bit) const { return bit != 0 && (flags & bit) == bit; }
    // One of the kind's rowColumns (by name, any case); invalid when it is not one.
    QVariant value(const DocKind& k, const QString& column) const;
};

// What a step does of its own inside the shared transaction, after the guarded update; a
// refusal rolls the whole step back.
using AlongWith = std::function<StepResult(const KindRow& row, Connection& db)>;

// A read a kind sends right behind the statement that locks, tests and marks its row, in the
// same round trip, where the step marks its row so (approve(): a kind of one row with nothing
// to do before the mark). The server runs it after the mark, under the locks the mark took,
// whether or not the mark was written. Where the mark is then written on its own (or the kind's
// row is locked and marked in steps), the read is sent again, after it. What it reads is the
// kind's own, for its alongWith, which runs only where the mark stands.
using BehindMark = std::function<void(Connection& db)>;

// ---- reading and locking
// The row, locked until the caller's transaction ends (FOR UPDATE, waiting a few seconds
// for another workstation's lock); nullopt when it is gone. Outside a transaction it is
// only read.
std::optional<KindRow> lockRow(const DocKind& k, const QVariant& id, Connection& db);
std::optional<KindRow> readRow(const DocKind& k, const QVariant& id, Connection& db);
// The state a form shows now, for a step that compares it later.
SeenState seen(const DocKind& k, const QVariant& id, Connection& db);
// The state of a list's row as the list read it, for the step it runs on the row: the kind's
// state column, print count and change count and the row's version (a column RowVersion,
// "xmin::text AS RowVersion"), those the list read; the current row or the row given. A
// list that shows the rows a step takes reads their version with them.
SeenState shown(const DocKind& k, const DataSet& list, int row = -1);

// What a step on an existing row is given in place of the state its form saw, where its
// caller has none to give, and why (a privileged deletion that ends the row whatever it has
// become). Every other caller passes the SeenState it read with the row: a step refuses one
// not taken (texts.changedSinceShown).
struct NoSeenVersion {
    const char* why;
};
// The key of the kind's row numbered number (the first, where older rows share a number);
// invalid when there is none.
QVariant findByNumber(const DocKind& k, const QString& number, Connection& db);
// The row locked for a step of the kind's own inside the caller's transaction (a completion
// that tests the state itself): refused when gone (texts.gone) or outside the operator's
// scopes.
Result<KindRow> lockInScope(const DocKind& k, const QVariant& id, const Workstation& ws);
// Done when the row lies in the operator's scopes (its department, warehouse and partner,
// and under 104060 its maker), or is gone; else OutsideScopeText.
StepResult inScope(const DocKind& k, const QVariant& id, const Workstation& ws);

// ---- saving
// Inside the save's transaction: a new row (id 0 or null) needs the add right (the row
// answered is empty); an existing one the edit right, is locked, must not be approved nor
// completed (texts.completedNoChange) nor in a state of saveRefuses, must lie in the
// operator's scopes (tested before the state under scopeFirstOnSave) and must still be the
// version seen (the state the form read with the row; a seen state not taken is refused).
// Either way the header the save is about to write (its department, warehouse and partner,
// by the kind's scope columns) must lie in the operator's scopes too, else OutsideScopeText:
// a new row is held to them as an existing one is, whatever its form copied into it.
// The row as it is locked.
Result<KindRow> lockForSave(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen,
                            const HeaderValues& header);
Result<KindRow> lockForSave(const DocKind& k, const QVariant& id, const Workstation& ws, NoSeenVersion none,
                            const HeaderValues& header);
// What a save writes into the state columns of the row (flags: those of the row lockForSave
// locked, or the starting bits of a new row): the state column with editClears taken away
// and editSets raised, and, where an edit ends a rejection, the rejecting person and time
// emptied. The engine writes them with the rest of the row.
QVector<std::pair<QString, QVariant>> editedState(const DocKind& k, int flags);
// The state column alone as a save leaves it.
int editedFlags(const DocKind& k, int flags);
// Inside the save's transaction after the row's write: a row without a number gets the next
// of the kind's series (its key as text when the series gives none). Returns the number it
// has now.
QString assignNumber(const DocKind& k, const QVariant& id, Connection& db);

// ---- the state steps, each one transaction on ws's connection
// The print marks: refused without the print right, when gone, outside the scopes, or when
// the row changed since seen; raises the printed bit, counts the print and keeps the first
// printer and time (or, where the kind says so, writes the last); a kind of one row is locked,
// tested and marked in one statement. Logs printLog + number. The row as it was before,
// with the marks the step left (KindRow::marks), as approve(), reject() and markReprinted() answer too.
// The same print sent with its commit in one round trip (Connection::commitWith), for a kind
// of one row whose print dialog read its state with its version (number being the row's
// number at that version): the mark, writes' rows and lines and the print's log line go in the
// one statement, which fails where markPrinted would refuse (or finds nothing to mark), rolling
// everything back; nullopt
// then, and where the print cannot go so (a pair, a lock wait of the kind's own, an open
// transaction, no print right): the caller prints with markPrinted, which gives a refusal its
// words. Its row: the key and number with the marks the print left (nothing else is read).
// Throws DbError (CommittedUnanswered: committed, the answer lost).
std::optional<Result<KindRow>> markPrintedInOneTrip(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen,
                                                    const QString& number, const PrintInOneTrip& writes);
Result<KindRow> markPrinted(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen = {},
                            const AlongWith& alongWith = {}, const WithMark& withMark = {});
// What markPrinted would refuse as the row was seen (no right, gone, printed or approved
// where the kind prints once): told before the print dialog opens, so that nobody chooses a
// printer for nothing. markPrinted checks it all again on the locked row.
StepResult printable(const DocKind& k, const SeenState& seen, const Workstation& ws);
// A printed row printed once more: refused without the reprint right, gone, outside the
// scopes or not printed (texts.notPrintedReprint); counts the print, nothing else.
Result<KindRow> markReprinted(const DocKind& k, const QVariant& id, const Workstation& ws);
// Inside a step of the kind's own on a row it locked or wrote itself, in its transaction:
// the print marks, and the approval marks by a guarded update of the first row (false when
// it was approved meanwhile), on the paired row too. Each logs the kind's line for it unless
// told otherwise (a document written printed and approved at once logs its save alone).
void setPrinted(const DocKind& k, const KindRow& row, const Workstation& ws, bool logged = true);
bool setApproved(const DocKind& k, const KindRow& row, const Workstation& ws, bool logged = true);
// The same for a printed row that other rows replace (a sale split into parts): the
// superseded bits by a guarded update (printed, neither approved nor superseded); false when
// it changed meanwhile.
bool setSuperseded(const DocKind& k, const KindRow& row, const Workstation& ws);
// Approval: refused without the approve right, gone, outside the scopes, approved already
// (also when another workstation approved it meanwhile), rejected (when the kind rejects),
// not printed (where approval needs it) or changed since seen: its version as the form read
// it, or where no save changes a printed row, its state, print count and change count (what
// other steps write on a printed stock document, a receipt that settles it, is no change of
// what the approver was shown; a privileged edit is). Sets the approved bit with
// its man and date by a guarded update that must change exactly one row, runs alongWith,
// logs approveLog + number. What the kind does on the locked rows before the mark (a pair's
// stock keys locked together) is before; without it, a kind of one row is locked, tested and
// marked in one statement, whose mark the step keeps only when the row passes the same tests
// as ever (a stock test of what the mark moved runs in alongWith, after it; its read may go
// behind the mark, in the mark's round trip).
Result<KindRow> approve(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen,
                        const AlongWith& alongWith = {}, const AlongWith& before = {}, const WithMark& withMark = {},
                        const BehindMark& behind = {});
Result<KindRow> approve(const DocKind& k, const QVariant& id, const Workstation& ws, NoSeenVersion none,
                        const AlongWith& alongWith = {}, const AlongWith& before = {}, const WithMark& withMark = {},
                        const BehindMark& behind = {});
// An approval with its commit in one round trip, as markPrintedInOneTrip prints, for a row seen
// with its version and number where the kind does nothing after the mark that needs its
// answer: the mark (on the row as approve() takes it: in scope, printed where the kind needs
// it, neither approved, rejected nor superseded, unchanged as approve() compares it with seen),
// writes' rows and lines and the approval's log line go in one statement that fails where it
// marks nothing; the kind's test follows it in the same transaction. A failure of either
// rolls everything back and throws DbError with Connection::kStepRefused; nullopt where the
// approval cannot go so (a pair, a lock wait of the kind's own, an open transaction, no
// approve right). In both the caller approves with approve(), which gives a refusal its
// words. Its row: the key and number with the marks the approval left. Throws DbError
// (CommittedUnanswered: committed, the answer lost).
std::optional<Result<KindRow>> approveInOneTrip(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen,
                                                const QString& number, const ApprovalInOneTrip& writes);
// What approve() would refuse (its right, gone, outside the scopes, its state, changed since
// seen), read without a lock and writing nothing: for a step that asks a person first (the
// money that goes with an approval) and then runs approve(), which checks it all again.
Result<KindRow> approvable(const DocKind& k, const QVariant& id, const Workstation& ws, const SeenState& seen);
// Rejection of a printed row awaiting approval, with its reason (texts.noReason when empty),
// refused as approve() refuses a row changed since seen.
Result<KindRow> reject(const DocKind& k, const QVariant& id, const Workstation& ws, const QString& reason,
                       const SeenState& seen, const AlongWith& alongWith = {});
// Reversal of an approved row not reversed yet: sets the reversed bit by a guarded update,
// runs alongWith (the kind's counter-entry), logs reverseLog + number.
Result<KindRow> reverse(const DocKind& k, const QVariant& id, const Workstation& ws, const AlongWith& alongWith = {});
// What reverse() would refuse, read as approvable() reads it.
Result<KindRow> reversible(const DocKind& k, const QVariant& id, const Workstation& ws);
// Deletion of a row that is neither approved nor completed (texts.completedNoDelete):
// alongWith first (its lines, pictures, results), then the row; logs removeLog + number. Returns the row as it was.
Result<KindRow> remove(const DocKind& k, const QVariant& id, const Workstation& ws, const AlongWith& alongWith = {});

// ---- what a list offers for its current row
// The row's state as the list read it (its bits, or its approval and print dates).
struct RowState {
    bool exists = false;     // a row is current
    bool approved = false, printed = false, reversed = false, completed = false;
    // a print approves the row as well (system parameter 32 is 0): a printed row is no
    // longer changed, though it waits for approval where it is not approved yet
    bool printingApproves = false;
};
// The state of a list's row by the kind's bits: flags its state column as the list read it,
// printDated whether its print date is set (which counts where the kind says so),
// completionDated whether its completion column is set (where the kind names one), as the
// steps read the locked row.
RowState rowState(const DocKind& k, int flags, bool printDated = false, bool completionDated = false);
// The same of a row of a list that read the kind's columns (its state column, print date and
// completion column, where the kind has them; a column the list did not read counts as not
// set): the current row, or the row given. Without that row: no row (exists false).
RowState rowState(const DocKind& k, const DataSet& list, int row = -1);
// The commands of the current row: edit and delete while it is neither approved nor
// completed (edit not once printed where printing approves), approve a printed row (where
// approval needs the print) that is not approved, reject such a row as well, reverse an
// approved row not reversed yet, reprint (特权打印) a printed row; each under its right as
// may() answers it. The rights are the kind's, or those a list gives its commands (a
// query's privileged delete and reprint).
struct RowCommands {
    bool edit = false, remove = false, approve = false, reject = false, reverse = false, reprint = false;
};
RowCommands commands(const KindRights& rights, const RowState& row, const std::function<bool(Right)>& may,
                     Approves approves = Approves::PrintedRows);
RowCommands commands(const DocKind& k, const RowState& row, const std::function<bool(Right)>& may);
RowCommands commands(const DocKind& k, const RowState& row, const std::function<bool(Right)>& may, const KindRights& rights);

// ---- lists
// The kind's scope columns (department, warehouse, partner, maker) as a list or a look-up of a
// typed number keeps them (ListQuery::scopes, findTyped).
ScopeColumns scopeColumns(const DocKind& k);
// The operator's scopes of a list of the kind, on the table alias ("a").
ListQuery& listScope(ListQuery& q, const DocKind& k, const DataScopes& scopes, const QString& alias = QStringLiteral("a"));
// A condition on the kind's state column: the bits of mask equal to value ("a.DanjuFlag & 3 = 1").
QString stateCondition(const DocKind& k, int mask, int value, const QString& alias = QStringLiteral("a"));

} // namespace lifecycle
