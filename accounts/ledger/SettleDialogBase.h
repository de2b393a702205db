// The money dialog base in its settle mode: a receipt or payment for one document (the sales
// receipt, the purchase payment, the outsourcing payment). The dialog states its document and
// its accounts; the mode does the rest:
//
// - Parts: the document's number box (CarCode) with its picker (CarCodeButton, or a double
//   click), the partner (ClientID with its picker), the due amount's label (RzLabel23, hidden
//   until a document is opened), the agreed date of the next settlement (NextSkDate) and the
//   summary (ComeNotes) below the split. The dialog places the party parts in its own group
//   and then calls addSettleRows().
// - Preparation: the partner combo fills; free-standing, the entry line of the dialog is
//   written; for a document, partner and number are locked and the document is read: its
//   number goes into the entry line, and its partner, department and what is due fill the
//   boxes (the total only when no fixed amount came with the launcher), the label shows what
//   is due.
// - A number typed (on leaving the box) or picked loads that document once: the boxes fill as
//   above, without the label, and neither the number nor the partner is changed afterwards
//   (the save books the money to the partner the document has, MoneyBook::save).
// - The row carries the open amount the dialog read with its document (shown in the label or
//   proposed as the total): the save refuses it when another receipt or payment has changed
//   it meanwhile, so two dialogs showing the same open amount never both pay it.
// - Check and save: the steps' check() of the row, then their save() with the next date.
#pragma once

#include "cash/MoneyDialogBase.h"
#include "ledger/SettleDocument.h"

#include <optional>

class QAction;

class TSettleDialogBase : public TMoneyDialogBase {
    Q_OBJECT
public:
    // What sets the dialog's settle parts apart.
    struct SettleLook {
        QString caption;         // the dialog's caption, also the summary's wording without a note
        QString pickerText;      // the picker's caption: "选择销售单"
        QString pickerLauncher;  // the launcher that picks a document's number; empty: pickNumber()
        int partnerKind = 0;     // SelectClient's kind for the partner picker
        QString openLabel;       // "应收余款："
        QString nextDate;        // "下次收款日期"
        QString logEnter;        // the entry line of a free-standing dialog: "进入销售收款"
        QString logEnterOf;      // the entry line for a document, before its number: "进入销售收款 单号："
        QString loadStep = QStringLiteral("loadTypedDocument");   // the error log's name of the load
        // Only a document found is settled: a record id of 0 or less opens the dialog free
        // standing, a document not found leaves it so, and the row names the document only
        // when one was loaded.
        bool onlyLoaded = false;
    };

    TSettleDialogBase(const accounts::MoneyProfile& profile, const Wording& wording, const SettleLook& look,
                      QWidget* parent = nullptr);

    QLineEdit* CarCode;        // the document's number
    QAction* CarCodeButton;    // the document picker
    IdComboBox* ClientID;      // the partner
    QToolButton* SPClientID;
    QLabel* RzLabel23;         // the due label + what is due
    DateTimeEdit* NextSkDate;  // the agreed date of the next settlement
    QLineEdit* ComeNotes;      // 摘    要

    // The document this row settles (0: none loaded).
    int loadedId() const { return loaded_ ? sourceId() : 0; }
    // Loads the document of the number typed into the number box (the box's leave) while
    // none is loaded; false when nothing was loaded.
    bool loadTyped();

protected:
    // The two rows of the split group below the split (next date, summary): called by the
    // dialog once its party group is placed.
    void addSettleRows();
    // The document's number for the log lines ("" when none was found).
    const QString& documentNumber() const { return number_; }
    bool loaded() const { return loaded_; }

    // ---- what the dialog states
    // Its steps.
    virtual const accounts::SettleSteps& settleSteps() const = 0;
    // Fills the partner combo (inside a guarded run). Throws DbError.
    virtual void fillPartners() = 0;
    // The document by record id or by number; nullopt when none. Throw DbError.
    virtual std::optional<accounts::SettleSource> findSource(int recordId) = 0;
    virtual std::optional<accounts::SettleSource> findSourceByNumber(const QString& number) = 0;
    // The dialog's own boxes for a document just found (after the number box is filled).
    virtual void showParty(const accounts::SettleSource&) {}
    // The dialog's own columns of the row (the member, the contact).
    virtual void fillParty(accounts::MoneyRow&) const {}
    // The dialog's own picker when it has no launcher: the number picked, empty when none
    // (the box then keeps its text).
    virtual QString pickNumber() { return QString(); }

    void prepare() override;
    void fillRow(accounts::MoneyRow& row) const override;
    StepResult validate(const accounts::MoneyRow& row) const override;
    Result<accounts::SavedMoney> saveRow(const accounts::MoneyRow& row) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showSource(const accounts::SettleSource& s, bool showOpen);
    void pickDocument();
    bool canPick() const;

    SettleLook look_;
    QString number_;   // the document's number for the log
    bool loaded_ = false;
    std::optional<Currency> shownOpen_;   // what the dialog showed open on the loaded document
};
