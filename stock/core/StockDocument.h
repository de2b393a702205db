// A stock document without widgets: its header, its in-memory line list, totals and
// display state, and the steps every kind shares — save, print, approve, privileged print
// and delete — with the two stock tests, the ledger posting and the order quantities.
//
// A document form keeps one StockDocument, shows header() in its boxes and lines() in its
// grid (the line dialogs and the spreadsheet import change lines() too, or go through
// putLine), and calls a step from a button. A step returns a StepResult: done, or refused
// with the sentence to show and the control to focus, in which case nothing changed. A
// database failure throws DbError after the step's transaction was rolled back; the form
// then shows the step's failure sentence (stocktext::SaveFailed, PrintFailed,
// ApproveFailed) and writes the error log. Steps never show a box.
//
// Every state-changing step runs in one transaction on the environment's connection,
// locks the document's rows (SELECT … FOR UPDATE) and takes the flags from the locked
// rows, not from the form's copy, so a document printed on another workstation meanwhile
// is refused with the step's own sentence. The stock tests run inside the transaction after
// the stock keys they read are locked (dbo.p_StockLock), so two workstations taking the
// last units of a goods take turns.
#pragma once

#include "StockKind.h"
#include "Workstation.h"

#include "core/Currency.h"
#include "core/Step.h"
#include "db/DataSet.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantHash>
#include <functional>
#include <memory>

class Connection;

namespace stock {

// The header of the shown document, as the form's boxes hold it.
struct StockHeader {
    int InOutRecnum = 0;        // the (out) row; 0 while the document is not saved
    int InRecnum = 0;           // the in row of a pair; 0 when there is none
    QString InOutNo;
    int InOutFlags = 0;         // as last read or written
    QDateTime InOutDate;
    int StoreID = 0;            // the warehouse (of the out row); 0: none chosen
    int InStoreID = 0;          // the warehouse of a pair's in row
    int ClientID = 0;           // 0: none (written as NULL)
    int DepartID = 0;           // 0: none (written as NULL)
    QString SellMan;            // the person responsible (a sales document's salesman)
    QString ShiyongMan;         // the recipient; empty: none (NULL)
    QString ZDMan;              // the operator who last saved it
    QString UserName, UserTele, UserAddress, Note;
    QString PrintMan, CheckMan;
    int PrintNum = 0;
    QDateTime PrintDate, CheckDate;

    // The kind's own columns (StockKind::headerColumns), by name without regard to case.
    QVariant extra(const QString& column) const { return extra_.value(column.toLower()); }
    void setExtra(const QString& column, const QVariant& value) { extra_.insert(column.toLower(), value); }
    void clearExtra() { extra_.clear(); }

private:
    QVariantHash extra_;
};

// Line count, quantity and money totals of the line list (a pair's in money beside).
struct StockTotals {
    int count = 0;
    Currency quantity;
    Currency money;
    // a pair's in side: the in prices of the list, or the second list
    int inCount = 0;
    Currency inQuantity;
    Currency inMoney;
};

// Which commands a document form enables, by its state and the operator's rights.
struct StockCommands {
    bool add = false, edit = false, remove = false, save = false, cancel = false, print = false, approve = false;
};

class StockDocument : public QObject {
    Q_OBJECT
public:
    enum class State { New, Saved, Printed, Approved };
    // Prints the saved document (its out row) inside the print transaction, after its marks:
    // true when it was put out; false when the operator chose not to print, which undoes
    // the step. A failure to print throws.
    using PrintFn = std::function<bool(int InOutRecnum)>;

    explicit StockDocument(const StockKind& kind, Workstation env = Workstation::program(), QObject* parent = nullptr);
    ~StockDocument() override;

    const StockKind& kind() const { return kind_; }
    const Workstation& env() const { return env_; }
    Connection& db() const;
    StockHeader& header() { return header_; }
    const StockHeader& header() const { return header_; }
    // The line list (GoodsList): the grid's model and the line dialogs' list.
    DataSet& lines() { return *lines_; }
    const DataSet& lines() const { return *lines_; }
    // The in row's own lines of a pair that keeps them apart (StockKind::separateInList);
    // null otherwise.
    DataSet* inList() { return inList_.get(); }
    const DataSet* inList() const { return inList_.get(); }

    // ---- showing a document
    // An empty document dated date (the server's time when none is given).
    void startNew(const QDateTime& date = QDateTime());
    // Reads the document (a pair by its out row) and its lines; false when there is none.
    bool load(int InOutRecnum);

    // ---- lines
    // Checks a typed line (goods number, state, quantity, price) and appends it, or replaces
    // the shown row `row` (-1: append), in lines() or, with toInList, in inList().
    // Refusals name the line dialog's control to focus.
    StepResult putLine(const LineInput& in, int row = -1, bool toInList = false);
    void clearLines();
    // Recomputes each line's money and the totals; the list's own events do it after every
    // post and delete. setTotalsSuspended holds it back during a batch change.
    void recalc();
    void setTotalsSuspended(bool on);
    const StockTotals& totals() const { return totals_; }

    // ---- display state
    State state() const;
    // "单据已审核", "单据已打印未审核" or "单据未打印未审核".
    QString stateText() const;
    // The name of the operator who made the document, empty when none.
    QString makerName() const;
    // The commands of the browse state (editing = false) or the editing state.
    StockCommands commands(bool editing) const;

    // ---- steps
    StepResult save();
    StepResult print(const PrintFn& printDocument = PrintFn());
    StepResult approve();
    // A printed document printed once more: PrintNum + 1, nothing else.
    StepResult privilegedPrint(const PrintFn& printDocument = PrintFn());
    // Deletes a document that is not approved (both rows of a pair, their lines); the
    // ledger rows of a printed one are reversed by copies numbered with "HC", the order
    // quantities it reported are taken back.
    StepResult remove();

Q_SIGNALS:
    void totalsChanged();

private:
    struct Locked;
    StepResult lockRows(Locked& rows);
    StepResult checkLines();
    StepResult checkList(DataSet& list, bool own);
    StepResult saveStockTest(const Locked& rows);
    StepResult approvalStockTest(const Locked& rows);
    void lockStockKeysOfRows(const Locked& rows);
    void lockStockKeysOfSave(const Locked& rows);
    void approveRows(const Locked& rows);
    void postLedger(const Locked& rows);
    void reportOrder(const Locked& rows, bool back);
    void writeHeaderRow(int& recnum, bool outRow, const QString& number, const Currency& money);
    void writeLines(int recnum, int store, const QVector<LineValues>& lines, bool cost);
    void log(const QString& remark);
    StockHeader readMarks(int recnum);
    bool right(int id) const;
    int param(int id) const;

    const StockKind& kind_;
    Workstation env_;
    StockHeader header_;
    std::unique_ptr<DataSet> lines_;
    std::unique_ptr<DataSet> inList_;
    StockTotals totals_;
    bool suspended_ = false;
};

} // namespace stock
