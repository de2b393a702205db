// The base of every document engine (StockDocument, OrderDocument, and those of the areas
// still to come): its workstation and core (DocumentCore.h), the header with the columns
// every document has, the line list and its totals, the display state and commands, and
// the steps. A new engine states its tables, its header and its steps; a kind of an engine
// states its type, numbering, rights and texts. A DocumentModel over the engine answers the
// form from it (DocumentModel::engine()).
#pragma once

#include "DocumentCore.h"

#include <QObject>

namespace lifecycle {
struct DocKind;
}

class DocumentEngine : public QObject {
    Q_OBJECT
public:
    DocumentEngine(Workstation env, DocumentTable table, QObject* parent = nullptr);
    ~DocumentEngine() override;

    const Workstation& env() const { return core_.env(); }
    Connection& db() const { return core_.db(); }
    DocumentCore& core() { return core_; }
    const DocumentCore& core() const { return core_; }

    // ---- what the kind says
    // The kind's name, the menu of its log entries.
    virtual QString caption() const = 0;
    virtual DocumentRights rights() const = 0;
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
    virtual void startNew(const QDateTime& date = QDateTime()) = 0;
    virtual bool load(int id) = 0;

    // ---- steps; a step the kind does not offer (a correction prints nothing) is refused
    // without a sentence
    virtual StepResult save() = 0;
    // The row as it stands now, for print(seen) to compare with after the print dialog.
    DocumentSeen seen() const;
    // What print(seen) would refuse as the row stands (no right, gone, printed already),
    // told before the print dialog opens so that nobody chooses a printer for nothing. The
    // step checks it all again on the locked row.
    virtual StepResult printRefusal(const DocumentSeen& seen) const;
    virtual StepResult print(const DocumentSeen& seen = DocumentSeen());
    virtual StepResult approve();
    virtual StepResult remove();
    // The forms the last committed step asked to open afterwards.
    QVector<FollowUp> takeFollowUps() { return core_.takeFollowUps(); }

Q_SIGNALS:
    void totalsChanged();

private:
    DocumentCore core_;
};
