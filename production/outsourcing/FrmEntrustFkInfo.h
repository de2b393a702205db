// "委托付款": the payment to the contractor of an outsourcing order, opened for an order
// (contractor, number and open balance filled, contractor and number locked) by the order's
// "付款" and the open-balance lists' "立即付款", or free from the command "委外付款单", where
// the operator names the order by its number. The money dialog in its settle mode, without a
// member part, with the agreed date of the next payment; only an order found is paid.
#pragma once

#include "outsourcing/OutsourcingPayment.h"
#include "ledger/SettleDialogBase.h"

class TFrmEntrustFkInfo : public TSettleDialogBase {
    Q_OBJECT
public:
    explicit TFrmEntrustFkInfo(QWidget* parent = nullptr);

    // The order this payment is for (0: none).
    int orderId() const { return loadedId(); }
    // Loads the outsourcing order of the number typed into the number box (on leaving it)
    // while none is loaded; false when nothing was loaded.
    bool loadTypedOrder() { return loadTyped(); }

protected:
    const accounts::SettleSteps& settleSteps() const override { return steps_; }
    void fillPartners() override;
    std::optional<accounts::SettleSource> findSource(int recordId) override { return steps_.source(recordId); }
    std::optional<accounts::SettleSource> findSourceByNumber(const QString& number) override { return steps_.sourceByNumber(number); }
    // the printed outsourcing orders not fully paid
    QString pickNumber() override;
    QString closeLogText() const override;

private:
    production::OutsourcingPayment steps_;
};

// Opens the payment modally: RecordID an outsourcing order's ScRecNum (-1: none), SyType the
// source kind (13), Note the summary's wording (empty: "委托付款"), FixedAmount 0 or the amount
// to pay (then fixed). True when a payment was saved.
bool ShowOutsourcingPayment(int RecordID, int SyType, const QString& Note, Currency FixedAmount, QWidget* parent = nullptr);
