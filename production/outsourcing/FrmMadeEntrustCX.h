// "委托付款查询": the outsourcing payments by date, person, state, department, contractor,
// numbers, accounts and texts, with their totals by cash, bank and other, and the batch
// steps on the ticked payments: 批量打印 (each payment put out and its print counted),
// 批量对账 and 批量反对账 (posted with the operator and the time, or unposted, in one
// statement). The list stays empty until 查询; a new query clears every tick.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "outsourcing/OutsourcingQueries.h"

class AccountBox;
class QLineEdit;

class TFrmMadeEntrustCX : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TFrmMadeEntrustCX(QWidget* parent = nullptr);

    DateRangeBoxes Dates;      // 制单日期 with its date kind
    QComboBox* cmbState;       // 单据情况
    QLineEdit* DanJucode;      // 付款单号
    AccountBox* CashID;        // 现金科目
    AccountBox* BankID;        // 银行科目
    QLineEdit* OnthName;       // 其他项目
    QLabel *SPSum, *SPCash, *SPBank, *SPOther;
    QAction *BtnBatchPrint, *BtnPost, *BtnUnpost;

    production::OutsourcingPaymentFilter filter() const;
    // The batch steps on the ticked payments; false when nothing ran.
    bool batchPrint();
    bool batchPost(bool post);
    // 清除条件.
    void clearFilters();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;

private:
    QList<int> ticked();
    void finishBatch();
};
