// A stock document without widgets: its header, its in-memory line list, totals and
// display state, and the steps every kind shares — save, print, approve, privileged print
// and delete — with the two stock tests, the ledger posting and the order quantities. It is
// a DocumentEngine (docs/DocumentEngine.h): state, marks, commands and the forms to open
// after a step come from the shared core.
//
// A document form keeps one StockDocument, shows header() in its boxes and lines() in its
// grid (the line dialogs and the spreadsheet import change lines() too, or go through
// putLine), and calls a step from a button. A step returns a StepResult: done, or refused
// with the sentence to show and the control to focus, in which case nothing changed. A
// database failure throws DbError after the step's transaction was rolled back; the form
// then shows the step's failure sentence (stocktext::SaveFailed, PrintFailed,
// ApproveFailed) and writes the error log. Steps never show a box.
//
// Print, approval, privileged print and deletion are the life cycle's steps
// (docs/LifeCycle.h) on the kind's description (StockKind::life); the stock tests, the
// ledger posting, the order quantities and the kind's own work go along in the same
// transaction. Every state-changing step runs in one transaction on the environment's
// connection, locks the document's rows (the out row, then the in row of a pair) and takes
// the flags from the locked rows, not from the form's copy, so a document printed on another
// workstation meanwhile is refused with the step's own sentence. Printing takes the state the print dialog was
// opened on (DocumentEngine::seen) and refuses a document changed since; the document is
// put out by the form after the step has committed. The stock tests run inside the transaction after
// the stock keys they read are locked (dbo.p_StockLock), so two workstations taking the
// last units of a goods take turns.
#pragma once

#include "GoodsLine.h"
#include "StockKind.h"
#include "Workstation.h"
#include "docs/DocumentEngine.h"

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

// The header of the shown document, as the form's boxes hold it: the columns every
// document has (StoreID is the out row's warehouse, SellMan a sales document's salesman,
// the extra values the kind's own columns, StockKind::headerColumns) and those of the stock
// documents.
struct StockHeader : DocumentHeader {
    int InOutRecnum = 0;        // the (out) row; 0 while the document is not saved
    int InRecnum = 0;           // the in row of a pair; 0 when there is none
    int InStoreID = 0;          // the warehouse of a pair's in row
    QString ShiyongMan;         // the recipient; empty: none (NULL)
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

class StockDocument : public DocumentEngine {
    Q_OBJECT
public:
    StockDocument(const StockKind& kind, Workstation env, QObject* parent = nullptr);
    ~StockDocument() override;

    const StockKind& kind() const { return kind_; }
    StockHeader& header() { return header_; }
    const StockHeader& header() const { return header_; }
    // The line list (GoodsList): the grid's model and the line dialogs' list.
    DataSet& lines() { return lines_.list(); }
    const DataSet& lines() const { return lines_.list(); }
    // The in row's own lines of a pair that keeps them apart (StockKind::separateInList);
    // null otherwise.
    DataSet* inList() { return inList_ ? &inList_->list() : nullptr; }
    const DataSet* inList() const { return inList_ ? &inList_->list() : nullptr; }

    // ---- what the engine base asks
    QString caption() const override { return kind_.caption(); }
    lifecycle::KindRights rights() const override;
    const lifecycle::DocKind* life() const override { return life_.get(); }
    int documentId() const override { return header_.InOutRecnum; }
    DocumentHeader& baseHeader() override { return header_; }
    const DocumentHeader& baseHeader() const override { return header_; }
    DataSet* lineList() override { return &lines_.list(); }
    DocTotals lineTotals() const override { return {totals_.count, totals_.quantity, totals_.money}; }

    // ---- showing a document
    // An empty document dated date (the server's time when none is given).
    void startNew(const QDateTime& date = QDateTime()) override;
    // Reads the document (a pair by its out row) and its lines; false when there is none.
    bool load(int InOutRecnum) override;

    // ---- lines
    // Checks a typed line (goods number, state, quantity, price) and appends it, or replaces
    // the shown row `row` (-1: append), in lines() or, with toInList, in inList().
    // Refusals name the line dialog's control to focus.
    StepResult putLine(const LineInput& in, int row = -1, bool toInList = false);
    void clearLines() override;
    // Recomputes each line's money and the totals; the list's own events do it after every
    // post and delete. setTotalsSuspended holds it back during a batch change.
    void recalc();
    void setTotalsSuspended(bool on);
    const StockTotals& totals() const { return totals_; }

    // ---- steps: save() here, the others the engine base's (print, approve, privileged
    // print, remove) with the stock documents' own part:
    //   - print: while system parameter 27 is 0 it approves the document too (with the
    //     approval's stock test); the ledger posting and the order quantities at the moments
    //     parameters 28 and 31 name; the kind's own work;
    //   - approve: the mark (which moves the stock), the stock test of what the stock held
    //     before it, then the posting and order quantities where they come with the approval,
    //     and the kind's own work;
    //   - remove: both rows of a pair and their lines; the ledger rows of a printed one are
    //     reversed by copies numbered with "HC", the order quantities it reported are taken
    //     back.
    StepResult save() override;

protected:
    lifecycle::AlongWith printing() override;
    std::optional<PrintInOneTrip> printInOneTrip() override;
    lifecycle::WithMark printWrites() override;
    lifecycle::WithMark approvalWrites() override;
    lifecycle::AlongWith approvalTest() override;
    lifecycle::BehindMark approvalReadBehind() override;
    std::optional<ApprovalInOneTrip> approvalInOneTrip() override;
    lifecycle::AlongWith approving() override;
    lifecycle::AlongWith removing() override;

private:
    struct Locked;
    Locked lockedOf(const lifecycle::KindRow& row) const;
    StepResult checkLines();
    // The save's stock test in two parts: the read and what it judges each line by (the out
    // lines as written, in the order of the list, and the in lines), built before the goods'
    // stock keys are locked; then, under them, the read and the judgement.
    struct StockTest;
    StockTest stockTestOf(const QVector<LineValues>& out, const QVector<LineValues>& in);
    // held judges the save's hold (holdStockKeysOfSave) once the test's read, which carries
    // it, has answered: the hold's refusal comes before the test's.
    StepResult saveStockTest(const StockTest& test, const std::function<StepResult()>& held);
    // The judgement of the stock test's read (facts: its answer).
    StepResult judgeStockTest(const StockTest& test, SqlResult& facts);
    // read: the test's lines as approvalReadBehind read them behind the mark of a one-row
    // document; else they are read here.
    StepResult approvalStockTest(const Locked& rows, std::optional<SqlResult> read = std::nullopt);
    void lockStockKeysOfRows(const Locked& rows);
    // The statement that opens the save's hold, sent ahead of the save's next statement (in its
    // round trip); the judgement returned reads its answer (sending it on its own where
    // nothing took it yet), sets *newRecnum and refuses a person gone.
    std::function<StepResult()> holdStockKeysOfSave(const Locked& rows, const QVector<NamedPerson>& persons,
                                                    const QVector<LineValues>& out, const QVector<LineValues>& in,
                                                    int* newRecnum = nullptr);
    void postLedger(const Locked& rows);
    // The ledger posting as rows written with a mark (WithMark); posted: those it wrote, or
    // nullopt where the mark went without them and postLedger posts.
    lifecycle::WithMark ledgerWithMark() const;
    // The ledger posting of a step in one round trip: written with its mark, with its line
    // where it posted; false (nothing set) where the kind posts nothing.
    bool postingWithMark(lifecycle::PrintInOneTrip& writes);
    // Whether the header names no order the step would report to (a step in one round trip
    // plans from the header).
    bool reportsToNoOrder() const;
    void postedLedger(const Locked& rows, const std::optional<int>& posted);
    StepResult reportOrder(const Locked& rows, bool back);
    // The statement that writes the document's row (recnum 0: a new one); an empty number is
    // drawn from the kind's series by the same statement. writeHeaderRow runs it, setting the
    // new row's key and the number drawn.
    struct HeaderWrite {
        QString sql;
        SqlParams params;
        bool drawn = false;
    };
    // recnum: the row's to update; 0 a new row's, numbered by the table, or by givenKey where
    // given (the SQL of a record number the transaction drew)
    HeaderWrite headerWrite(int recnum, bool outRow, const QString& number, const Currency& money,
                            const QString& givenKey = {}) const;
    void writeHeaderRow(const HeaderWrite& w, int& recnum, QString& number);
    // The document's totals from those of its lists.
    void sumTotals();
    void log(const QString& remark);
    bool right(Right r) const { return env().right(r); }
    int param(SysParam p) const { return env().parameter(p); }

    const StockKind& kind_;
    std::unique_ptr<const lifecycle::DocKind> life_;
    StockHeader header_;
    GoodsLines lines_;
    std::unique_ptr<GoodsLines> inList_;
    StockTotals totals_;
    bool suspended_ = false;
    // whether the lines carry a pair's in prices, as their fields were last looked at
    bool inPrices_ = false;
    int inPricesOf_ = -1;
    // the approval stock test's lines as read behind the mark of this approval (none before
    // the approval sends it; taken by its approving())
    std::optional<SqlResult> approvalRead_;
};

} // namespace stock
