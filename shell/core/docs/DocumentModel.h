// A document as a document form sees it, whatever its tables: a header of named values, a
// line list, a state, the commands its state and the operator's rights allow, and the
// steps (save, print, approve, delete). A document engine of an area (the stock documents,
// the orders, …) derives from DocumentEngine (DocumentEngine.h); a model over an engine
// gets every answer from it and states only what its form shows differently — the header
// fields it binds beyond the common ones, a narrower set of commands. Every form of that
// engine is then a thin file on the document-form base (bases/DocumentFormBase.h).
//
// The rules of a step stay in the engine: a step returns a StepResult (done, or refused with
// the sentence and the control to focus; nothing changed) and throws DbError after its
// transaction was rolled back. The model adds only what the form needs to run the step and
// to tell its outcome: the right that guards it and the sentences after it.
//
//   class StockDocumentModel : public DocumentModel {      // in the stock area's core
//       DocumentEngine* engine() const override { return doc_; }
//       QVector<FieldDef> headerFields() const override;    // the columns its forms bind
//       …
//   };
//
// Printing keeps the person out of the transaction: the form reads seen() and asks the
// print dialog, then runs print(seen), which re-checks on the locked row that the document
// is still as it was seen, writes the marks and commits; only then is the document put out.
#pragma once

#include "KindState.h"
#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "db/DataSet.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

// Where a document stands: not saved yet, saved and changeable, printed (no longer
// changeable), approved (final).
enum class DocState { New, Saved, Printed, Approved };

// The steps a form runs through its model.
enum class DocStep { Save, Print, Approve, Delete };

// Which commands the document allows now, for the browse state (editing = false) or the
// editing state, with the operator's rights applied.
struct DocCommands {
    bool add = false, edit = false, remove = false, save = false, cancel = false, print = false, approve = false;
};

// Line count, quantity total and money total of the line list.
struct DocTotals {
    int count = 0;
    Currency quantity;
    Currency money;
};


class DocumentEngine;
struct FollowUp;

class DocumentModel : public QObject {
    Q_OBJECT
public:
    explicit DocumentModel(Workstation env, QObject* parent = nullptr);
    ~DocumentModel() override;

    // The workstation the model's steps and lists run for.
    const Workstation& workstation() const { return env_; }
    // The engine the defaults below ask; null for a model that answers everything itself.
    virtual DocumentEngine* engine() const { return nullptr; }

    // ---- what the document is
    // The kind's name, the menu of its log entries ("其他出库单").
    virtual QString caption() const;
    // The key column of the document's header table ("InOutRecnum"): the column the form's
    // document list carries.
    virtual QString keyField() const;
    // The key of the shown document; 0 while it is not saved.
    virtual int documentId() const;
    virtual QString documentNumber() const;

    // ---- the header, as named values (NULL for "none")
    // The values the form may bind, with their types and text lengths.
    virtual QVector<FieldDef> headerFields() const = 0;
    // By default the columns every document header has (DocumentHeader), else the kind's
    // own extra values.
    virtual QVariant headerValue(const QString& field) const;
    virtual void setHeaderValue(const QString& field, const QVariant& value);

    // ---- lines: the in-memory line list the grid shows and the line dialogs change; null
    // for a document without lines
    virtual DataSet* lineList();
    virtual DocTotals totals() const;
    // Empties the line list ("清空明细").
    virtual void clearLines();

    // ---- state
    virtual DocState state() const;
    // The display state ("单据未打印未审核", …).
    virtual QString stateText() const;
    // The name of the operator who made the document; empty when none.
    virtual QString makerName() const;
    virtual DocCommands commands(bool editing) const;
    // The right that guards a step (Right(0): none); for Save, the right to change a saved
    // document.
    virtual Right rightOf(DocStep step) const;
    // Whether the operator holds a right (Right(0) always passes).
    virtual bool hasRight(Right right) const;

    // ---- showing
    // An empty document dated date (the server's time when none is given).
    virtual void startNew(const QDateTime& date = QDateTime());
    // Reads a document; false when there is none of this kind.
    virtual bool load(int documentId);

    // ---- steps; a step the model does not offer is refused without a sentence
    virtual StepResult save();
    // The state print(seen) compares with; read just before the print dialog opens.
    virtual lifecycle::SeenState seen() const;
    // What print(seen) would refuse as the document stands, before the print dialog opens.
    virtual StepResult printRefusal(const lifecycle::SeenState& seen) const;
    virtual StepResult print(const lifecycle::SeenState& seen);
    virtual StepResult approve();
    virtual StepResult remove();
    // The forms of other areas the last step asked to open, now that it has committed.
    virtual QVector<FollowUp> takeFollowUps();

    // ---- the sentences after a step: on success (empty: none), on a failure, without the
    // right
    virtual QString doneText(DocStep step) const;
    virtual QString failedText(DocStep step) const;
    virtual QString noRightText(DocStep step) const;

Q_SIGNALS:
    // The line list changed its totals.
    void totalsChanged();

protected:
    // Relays the engine's totals signal; a model over an engine calls it once it has one.
    void watch(DocumentEngine* engine);

private:
    Workstation env_;
};
