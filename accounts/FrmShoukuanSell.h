// "销售收款": the receipt for a sales outbound document or a sales return, opened for a
// document (customer, number and open amount filled and locked) by the print and approval
// steps of the sales documents and by the open-balance lists, or free from the command
// "收款单", where the operator names the document by its number.
#pragma once

#include "MoneyDialogBase.h"
#include "SalesReceipt.h"

class TFrmShoukuanSell : public TMoneyDialogBase {
    Q_OBJECT
public:
    explicit TFrmShoukuanSell(QWidget* parent = nullptr);

    QLineEdit* CarCode;        // 销售单号
    QAction* CarCodeButton;    // the sales-document picker
    IdComboBox* ClientID;      // 门    店
    QToolButton* SPClientID;
    QLineEdit* CustomCode;     // 客户编号 (never typed: it comes with the document, ReceiptCustomer)
    QLineEdit* UserName;       // 客户名称
    QLabel* RzLabel23;         // "应收余款：" + the open amount
    DateTimeEdit* NextSkDate;  // 下次收款日期
    QLineEdit* ComeNotes;      // 摘    要

    // The document whose receipt this is (0: none loaded).
    int documentId() const { return loaded_ ? sourceId() : 0; }
    // Loads the sales document of the number typed into the number box (the box's leave),
    // while none is loaded; false when nothing was loaded.
    bool loadTypedDocument();

protected:
    void prepare() override;
    void fillRow(accounts::MoneyRow& row) const override;
    StepResult validate(const accounts::MoneyRow& row) const override;
    Result<accounts::SavedMoney> saveRow(const accounts::MoneyRow& row) override;
    QString closeLogText() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showDocument(const accounts::ReceiptSource& s, bool showOpen);
    void pickDocument();

    accounts::SalesReceipt steps_;
    QString number_;   // the document's number for the log
    QString memberCode_;   // the document's member (its own code); empty when it has none
    bool loaded_ = false;
};

// Opens the receipt modally: SourceRecordID a sales document's record (-1: free), SourceKind
// 12, Note the summary's wording (empty: "销售收款"), FixedAmount 0 or the amount to receive.
// Called inside a print or approval step, its save joins that step's transaction. True when
// a receipt was saved; the callers carry on either way.
bool ShowSalesReceipt(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount);
