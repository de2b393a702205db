// "销售收款": the receipt for a sales outbound document or a sales return, opened for a
// document (customer, number and open amount filled and locked) by the print and approval
// steps of the sales documents and by the open-balance lists, or free from the command
// "收款单", where the operator names the document by its number. The money dialog in its
// settle mode with the member part: the customer shown is the sale's member when it has one.
#pragma once

#include "ledger/SalesReceipt.h"
#include "SettleDialogBase.h"

class TFrmShoukuanSell : public TSettleDialogBase {
    Q_OBJECT
public:
    explicit TFrmShoukuanSell(QWidget* parent = nullptr);

    QLineEdit* CustomCode;     // 客户编号 (never typed: it comes with the document, ReceiptCustomer)
    QLineEdit* UserName;       // 客户名称

    // The document whose receipt this is (0: none loaded).
    int documentId() const { return loadedId(); }
    // Loads the sales document of the number typed into the number box (the box's leave),
    // while none is loaded; false when nothing was loaded.
    bool loadTypedDocument() { return loadTyped(); }

protected:
    const accounts::SettleSteps& settleSteps() const override { return steps_; }
    void fillPartners() override;
    std::optional<accounts::SettleSource> findSource(int recordId) override;
    std::optional<accounts::SettleSource> findSourceByNumber(const QString& number) override;
    void showParty(const accounts::SettleSource& s) override;
    void fillParty(accounts::MoneyRow& row) const override;
    QString closeLogText() const override;

private:
    std::optional<accounts::SettleSource> found(std::optional<accounts::ReceiptSource> s);

    accounts::SalesReceipt steps_;
    std::optional<accounts::ReceiptSource> source_;   // the document last found
    QString memberCode_;   // the document's member (its own code); empty when it has none
    int memberId_ = 0;     // the same member by record; 0 when none
};

// Opens the receipt modally: SourceRecordID a sales document's record (-1: free), SourceKind
// 12, Note the summary's wording (empty: "销售收款"), FixedAmount 0 or the amount to receive.
// Called inside a print or approval step, its save joins that step's transaction. True when
// a receipt was saved; the callers carry on either way.
bool ShowSalesReceipt(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount);
