// The base of every document engine (StockDocument, OrderDocument, MadeOrderDocument, and
// the corrections of sales and purchases): its workstation and core (DocumentCore.h), the
// header with the columns
// every document has, the line list and its totals, the display state and commands, and
// the steps. A new engine states its tables, its header and its steps; a kind of an engine
// states its type, numbering, rights and texts. A DocumentModel over the engine answers the
// form from it (DocumentModel::engine()).
#pragma once

#include "DocumentCore.h"
#include "LifeCycle.h"

#include <QObject>

class DocumentEngine : public QObject {
    Q_OBJECT
public:
    DocumentEngine(Workstation env, DocumentTable table, QObject* parent = nullptr);
    ~DocumentEngine() override;

    const Workstation& env() const { return core_.env(); }
    Connection& db() const { return core_.db(); }
    // The server's date and time now (one statement; throws DbError).
    QDateTime serverNow() const;
    DocumentCore& core() { return core_; }
    const DocumentCore& core() const { return core_; }

    // ---- what the kind says
    // The kind's name, the menu of its log entries.
    virtual QString caption() const = 0;
    virtual lifecycle::KindRights rights() const = 0;
    // Whether the document's own form approves it (审核 beside 打印).
    virtual bool approvesInForm() const { return true; }
    // Whether the print and approval dates count for the state besides the flags.
    virtual bool datesCount() const { return true; }
    // The kind as the life cycle lives it (its state bits, texts and steps); null for an
    // engine whose steps are not the life cycle's (a correction).
    virtual const lifecycle::DocKind* life() const { return nullptr; }

    // ---- the document
    // The record of the shown document (0: not saved).
    virtual int documentId() const = 0;
    virtual DocumentHeader& baseHeader() = 0;
    virtual const DocumentHeader& baseHeader() const = 0;
    // The line list the grid shows; null for a document without lines.
    virtual DataSet* lineList() { return nullptr; }
    virtual DocTotals lineTotals() const { return {}; }
    virtual void clearLines() {}

    // ---- display state, from the core
    DocState state() const;
    QString stateText() const { return DocumentCore::stateText(baseHeader()); }
    QString makerName() const { return DocumentCore::makerName(baseHeader()); }
    DocCommands commands(bool editing) const;

    // ---- showing
    // A new document of the date given, or of the server's date and time now.
    virtual void startNew(const QDateTime& date = QDateTime()) = 0;
    virtual bool load(int id) = 0;

    // The state this engine read with its row (flags, print count, version), which a save,
    // an approval and a rejection compare with the locked row; none for a document not saved.
    lifecycle::SeenState shown() const;

    // ---- steps; a step the kind does not offer (a correction prints nothing) is refused
    // without a sentence
    virtual StepResult save() = 0;
    // The row as it stands now, for print(seen) to compare with after the print dialog (none
    // for an engine without a life cycle, which prints nothing).
    lifecycle::SeenState seen() const;
    // What print(seen) would refuse as the row stands (no right, gone, printed already),
    // told before the print dialog opens so that nobody chooses a printer for nothing. The
    // step checks it all again on the locked row.
    virtual StepResult printRefusal(const lifecycle::SeenState& seen) const;
    // The life cycle's steps on the kind (life()), each one transaction with what the
    // engine's kind does along with it (the hooks below); afterwards the header takes the
    // marks, state and version the step's own updates returned inside its transaction. What
    // a step reports is decided by its commit: nothing is read after it. A kind without a
    // life cycle refuses them.
    // The print marks, refused when the row changed since seen was taken.
    StepResult print(const lifecycle::SeenState& seen = lifecycle::SeenState());
    // The approval of the row as this engine read it (shown()).
    StepResult approve();
    // The approval of the row as another copy of it showed it to the approver (that copy's
    // shown()): a form that approves through an engine of its own kind and log.
    StepResult approve(const lifecycle::SeenState& seen);
    // The rejection of the row as this engine read it, with its reason.
    StepResult reject(const QString& reason);
    // A printed row printed once more (特权打印): its print count, nothing else.
    StepResult privilegedPrint();
    // The row and what is its own (lines, pictures); the engine then shows a new document
    // of the same date.
    StepResult remove();
    // The forms the last committed step asked to open afterwards.
    QVector<FollowUp> takeFollowUps() { return core_.takeFollowUps(); }

protected:
    // What the kind does inside each step's transaction, after the guarded update (a stock
    // posting, a booking, the notes of a rejection, the lines of a deletion); none by
    // default. approvalTest runs on the locked rows before the approval mark (a pair's stock
    // keys locked together); a test of what the mark changes goes in approving, after it.
    virtual lifecycle::AlongWith printing() { return {}; }
    // A print sent with its commit in one round trip (lifecycle::markPrintedInOneTrip), asked
    // for where the row to print is the version the header holds: what printing() and
    // printWrites() write, where all of it is known from the header before the mark is read,
    // and what printing() does once the print stands (forms it opens afterwards); none where
    // printing() may write anything else. By default nothing where the kind has neither.
    struct PrintInOneTrip {
        lifecycle::PrintInOneTrip writes;
        std::function<void()> committed;
    };
    virtual std::optional<PrintInOneTrip> printInOneTrip();
    // Rows the kind writes with the print or approval mark, in the mark's own statement (a
    // ledger posting); printing and approving see in the row's marks whether they were written
    // (StepMarks::withMarkRows) and write them themselves where they were not. None by default.
    virtual lifecycle::WithMark printWrites() { return {}; }
    virtual lifecycle::WithMark approvalWrites() { return {}; }
    virtual lifecycle::AlongWith approvalTest() { return {}; }
    // A read approving() needs, sent behind the approval's mark in its round trip
    // (lifecycle::BehindMark); none by default.
    virtual lifecycle::BehindMark approvalReadBehind() { return {}; }
    virtual lifecycle::AlongWith approving() { return {}; }
    // An approval sent with its commit in one round trip (lifecycle::approveInOneTrip), asked
    // for as printInOneTrip is: what approving() and approvalWrites() write and test, where
    // all of it is known before the mark is read, its test a statement that fails where
    // approving() would refuse, and what approving() does once the approval stands; none
    // where approving() may do anything else. None by default.
    struct ApprovalInOneTrip {
        lifecycle::ApprovalInOneTrip writes;
        std::function<void()> committed;
    };
    virtual std::optional<ApprovalInOneTrip> approvalInOneTrip() { return std::nullopt; }
    virtual lifecycle::AlongWith rejecting() { return {}; }
    virtual lifecycle::AlongWith removing() { return {}; }
    // The marks of the kind's own columns the header takes after a step (a rejection's
    // person, time and reason); nothing by default.
    virtual void takeMarks(const lifecycle::StepMarks& marks) { Q_UNUSED(marks); }

Q_SIGNALS:
    void totalsChanged();

protected:
    // After a save: the state column as the save wrote it (flags). The row's version is read
    // again with the row (the form shows the saved document afresh); until then a step
    // compares the flags and the print count alone.
    void savedState(int flags);

private:
    // The header takes the row's marks, state and version as a step left them.
    void takeStepMarks(const lifecycle::StepMarks& marks);
    // Whether seen is the row at the version the header holds (a step may then go in one
    // round trip, planned from the header).
    bool seenAsHeld(const lifecycle::SeenState& seen) const;
    // A step sent with its commit in one round trip (send); true once it stands, the header
    // with its marks and committed run. False where it was not sent so (send answered
    // nullopt) or its statements refused it and it was rolled back: the step then goes the
    // usual way, which gives a refusal its words.
    bool tookInOneTrip(const std::function<std::optional<Result<lifecycle::KindRow>>()>& send,
                       const std::function<void()>& committed);

private:
    DocumentCore core_;
};
