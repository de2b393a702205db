// "采购付款": the payment for a purchase receipt, return or price change, opened for a
// document (supplier, number and open amount filled and locked) by the print and approval
// steps of the purchase documents, or free from the command "付款单", where the operator names
// the document by its number. The money dialog of the family without a member part.
#pragma once

#include "MoneyDialogBase.h"
#include "PurchasePayment.h"

class TFrmCaigouFkInfo : public TMoneyDialogBase {
    Q_OBJECT
public:
    explicit TFrmCaigouFkInfo(QWidget* parent = nullptr);

    QLineEdit* CarCode;        // 采购单号
    QAction* CarCodeButton;    // the purchase-document picker
    IdComboBox* ClientID;      // 供 应 商
    QToolButton* SPClientID;
    QLabel* RzLabel23;         // "应付余款：" + the open amount
    DateTimeEdit* NextSkDate;  // 下次付款日期
    QLineEdit* ComeNotes;      // 摘    要

    // The document this payment is for (0: none loaded).
    int documentId() const { return loaded_ ? sourceId() : 0; }
    // Loads the purchase document of the number typed into the number box (the box's
    // leave) while none is loaded; false when nothing was loaded.
    bool loadTypedDocument();

protected:
    void prepare() override;
    void fillRow(accounts::MoneyRow& row) const override;
    StepResult validate(const accounts::MoneyRow& row) const override;
    Result<accounts::SavedMoney> saveRow(const accounts::MoneyRow& row) override;
    QString closeLogText() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showDocument(const purchase::PaymentSource& s, bool showOpen);
    void pickDocument();

    purchase::PurchasePayment steps_;
    QString number_;   // the document's number for the log
    bool loaded_ = false;
};

// Opens the payment modally: SourceRecordID a purchase document's record (-1: free),
// SourceKind 11, Note the summary's wording (empty: "采购付款"), FixedAmount 0 or the amount
// to pay. Called inside a print or approval step, its save joins that step's transaction.
// True when a payment was saved; the callers carry on either way.
bool ShowPurchasePayment(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount);
