// A document as a document form sees it, whatever its tables: a header of named values, a
// line list, a state, the commands its state and the operator's rights allow, and the
// steps (save, print, approve, delete). A document engine of an area (the stock documents,
// the orders, the money documents) is adapted to it once, and every form of that engine is
// then a thin file on the document-form base (bases/DocumentFormBase.h).
//
// The rules of a step stay in the engine: a step returns a StepResult (done, or refused with
// the sentence and the control to focus; nothing changed) and throws DbError after its
// transaction was rolled back. The model adds only what the form needs to run the step and
// to tell its outcome: the right that guards it and the sentences after it.
//
//   class StockDocumentModel : public DocumentModel {      // in the stock area's core
//       QVariant headerValue(const QString& f) const override { … doc_.header().StoreID … }
//       StepResult save() override { return doc_.save(); }
//       …
//   };
#pragma once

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

class DocumentModel : public QObject {
    Q_OBJECT
public:
    // Puts the saved document out inside the print step's transaction: true when it was
    // printed; false when the operator chose not to, which undoes the step.
    using PrintFn = std::function<bool(int documentId)>;

    explicit DocumentModel(QObject* parent = nullptr);
    ~DocumentModel() override;

    // ---- what the document is
    // The kind's name, the menu of its log entries ("其他出库单").
    virtual QString caption() const = 0;
    // The key column of the document's header table ("InOutRecnum"): the column the form's
    // document list carries.
    virtual QString keyField() const = 0;
    // The key of the shown document; 0 while it is not saved.
    virtual int documentId() const = 0;
    virtual QString documentNumber() const = 0;

    // ---- the header, as named values (NULL for "none")
    // The values the form may bind, with their types and text lengths.
    virtual QVector<FieldDef> headerFields() const = 0;
    virtual QVariant headerValue(const QString& field) const = 0;
    virtual void setHeaderValue(const QString& field, const QVariant& value) = 0;

    // ---- lines: the in-memory line list the grid shows and the line dialogs change; null
    // for a document without lines
    virtual DataSet* lineList() { return nullptr; }
    virtual DocTotals totals() const { return {}; }
    // Empties the line list ("清空明细").
    virtual void clearLines();

    // ---- state
    virtual DocState state() const = 0;
    // The display state ("单据未打印未审核", …).
    virtual QString stateText() const = 0;
    // The name of the operator who made the document; empty when none.
    virtual QString makerName() const = 0;
    virtual DocCommands commands(bool editing) const = 0;
    // The right that guards a step (0: none); for Save, the right to change a saved document.
    virtual int rightOf(DocStep step) const = 0;
    // Whether the operator holds a right (0 always passes).
    virtual bool hasRight(int right) const;

    // ---- showing
    // An empty document dated date (the server's time when none is given).
    virtual void startNew(const QDateTime& date = QDateTime()) = 0;
    // Reads a document; false when there is none of this kind.
    virtual bool load(int documentId) = 0;

    // ---- steps
    virtual StepResult save() = 0;
    virtual StepResult print(const PrintFn& printOut) = 0;
    virtual StepResult approve() = 0;
    virtual StepResult remove() = 0;

    // ---- the sentences after a step: on success (empty: none), on a failure, without the
    // right
    virtual QString doneText(DocStep step) const;
    virtual QString failedText(DocStep step) const;
    virtual QString noRightText(DocStep step) const;

Q_SIGNALS:
    // The line list changed its totals.
    void totalsChanged();
};
