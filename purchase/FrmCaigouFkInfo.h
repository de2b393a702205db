// "采购付款": the payment for a purchase receipt, return or price change, opened for a
// document (supplier, number and open amount filled and locked) by the print and approval
// steps of the purchase documents, or free from the command "付款单", where the operator names
// the document by its number. The money dialog in its settle mode, without a member part.
#pragma once

#include "PurchasePayment.h"
#include "ledger/SettleDialogBase.h"

class TFrmCaigouFkInfo : public TSettleDialogBase {
    Q_OBJECT
public:
    explicit TFrmCaigouFkInfo(QWidget* parent = nullptr);

    // The document this payment is for (0: none loaded).
    int documentId() const { return loadedId(); }
    // Loads the purchase document of the number typed into the number box (the box's
    // leave) while none is loaded; false when nothing was loaded.
    bool loadTypedDocument() { return loadTyped(); }

protected:
    const accounts::SettleSteps& settleSteps() const override { return steps_; }
    void fillPartners() override;
    std::optional<accounts::SettleSource> findSource(int recordId) override { return steps_.source(recordId); }
    std::optional<accounts::SettleSource> findSourceByNumber(const QString& number) override { return steps_.sourceByNumber(number); }
    QString closeLogText() const override;

private:
    purchase::PurchasePayment steps_;
};

// Opens the payment modally: SourceRecordID a purchase document's record (-1: free),
// SourceKind 11, Note the summary's wording (empty: "采购付款"), FixedAmount 0 or the amount
// to pay. Called inside a print or approval step, its save joins that step's transaction.
// True when a payment was saved; the callers carry on either way.
bool ShowPurchasePayment(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount);
