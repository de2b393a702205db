// "委托付款": the payment to the contractor of an outsourcing order, opened for an order
// (contractor, number and open balance filled, contractor and number locked) by the order's
// "付款" and the open-balance lists' "立即付款", or free from the command "委外付款单", where
// the operator names the order by its number. The money dialog of the family without a
// member part, with the agreed date of the next payment.
#pragma once

#include "MoneyDialogBase.h"
#include "OutsourcingPayment.h"

class TFrmEntrustFkInfo : public TMoneyDialogBase {
    Q_OBJECT
public:
    explicit TFrmEntrustFkInfo(QWidget* parent = nullptr);

    QLineEdit* CarCode;        // 委托单号
    QAction* CarCodeButton;    // the order picker (printed outsourcing orders not fully paid)
    IdComboBox* ClientID;      // 委托单位
    QToolButton* SPClientID;
    QLabel* RzLabel23;         // "应付余款：" + the open balance
    DateTimeEdit* NextSkDate;  // 下次付款日期
    QLineEdit* ComeNotes;      // 摘    要

    // The order this payment is for (0: none).
    int orderId() const { return loaded_ ? sourceId() : 0; }
    // Loads the outsourcing order of the number typed into the number box (on leaving it)
    // while none is loaded; false when nothing was loaded.
    bool loadTypedOrder();

protected:
    void prepare() override;
    void fillRow(accounts::MoneyRow& row) const override;
    StepResult validate(const accounts::MoneyRow& row) const override;
    Result<accounts::SavedMoney> saveRow(const accounts::MoneyRow& row) override;
    QString closeLogText() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showOrder(const production::OutsourcingSource& s, bool showOpen);
    void pickOrder();

    production::OutsourcingPayment steps_;
    QString number_;   // the order's number for the log
    bool loaded_ = false;
};

// Opens the payment modally: RecordID an outsourcing order's ScRecNum (-1: none), SyType the
// source kind (13), Note the summary's wording (empty: "委托付款"), FixedAmount 0 or the amount
// to pay (then fixed). True when a payment was saved.
bool ShowOutsourcingPayment(int RecordID, int SyType, const QString& Note, Currency FixedAmount, QWidget* parent = nullptr);
