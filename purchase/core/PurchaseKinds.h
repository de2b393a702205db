// The purchase documents on the stock-document engine: the purchase receipt (采购入库单,
// type 11) and the purchase return (采购退货单, type 12), which takes goods back out of the
// warehouse with negative quantities and so a negative amount.
//
// Both write the supplier (required), the pick-up request (YewuFlag bit 1 "需拉货" with its
// date) and the source plan (OldInOutNo); a return also the receipt it returns
// (TuiInOutNo). Quantities are typed positive: a receipt refuses a negative line, a return
// stores every line negated (its line dialog and imports negate) and refuses a positive
// one. Both post their amount to the partner ledger ("采购入库货款", "采购退货货款") once
// per number, report their lines to the source plan (system parameter 31) and open the
// purchase payment of the accounts (system parameter 22) once the print or approval has
// committed, in a transaction of its own; while no payment form is registered they go on
// as if parameter 22 were off.
//
// A document that money was paid against (SYmoneys or SKMoneys not 0) is not saved again.
// Deleting a printed document reverses, besides its own posting, the payments made against
// it (FinSyInfo rows and their "采购付款" postings) by negated copies numbered with "HC",
// carrying the operator who deleted it.
#pragma once

#include "StockKind.h"

namespace purchase {

// Header columns of the purchase documents (StockHeader::extra).
namespace purchasecol {
inline const QString OldInOutNo = QStringLiteral("OldInOutNo");    // source plan's number
inline const QString YewuFlag = QStringLiteral("YewuFlag");        // bit 1: 需拉货
inline const QString SonghuoDate = QStringLiteral("SonghuoDate");  // QDateTime, kept only with bit 1
inline const QString TuiInOutNo = QStringLiteral("TuiInOutNo");    // returns: the receipt returned
} // namespace purchasecol

// The name of the purchase payment's launcher (accounts of purchasing).
inline const QString PaymentLauncher = QStringLiteral("ShowPurchasePayment");

// Where a purchase kind is used: the document forms, the purchase query (its privileged
// delete is governed by right 600804 and logged as "删除采购单号："), the receipt approval
// form (its log entries read "审核采购审核号：").
enum class PurchaseUse { Form, Query, Approval };

// "采购入库单": type 11, takes goods in, numbering kind 2.
class PurchaseReceiptKind : public stock::StockKind {
public:
    static const PurchaseReceiptKind& instance(PurchaseUse use = PurchaseUse::Form);
    static const PurchaseReceiptKind& privilegedInstance() { return instance(PurchaseUse::Query); }

    int inOutType() const override;
    int numberingKind() const override;
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return 0; }
    Right editRight() const override;
    Right deleteRight() const override;
    Right printRight() const override;
    Right approveRight() const override;
    Right privilegedPrintRight() const override;
    bool costsLines() const override { return false; }
    bool negativeQuantities() const override { return false; }
    QString postingText() const override;
    bool reportsOrderQuantities() const override { return true; }
    // an approved purchase plan (采购计划单) in the operator's reach
    Result<QVariant> reportedOrder(const Workstation& ws, const QString& number) const override;

    QStringList headerColumns() const override;
    QVariant headerValue(const stock::StockDocument& doc, const QString& column) const override;
    // Warehouse "请选择库房！", person "请选择责任人！", supplier "请选择供应商!", lines
    // "商品列表不能为空！".
    StepResult checkHeader(const stock::StockDocument& doc) const override;

    StepResult saved(stock::StepContext& ctx) const override;
    StepResult printed(stock::StepContext& ctx) const override;
    StepResult approved(stock::StepContext& ctx) const override;
    StepResult removing(stock::StepContext& ctx) const override;

    // The sign lines of this kind are stored with: 1 receipt, -1 return.
    virtual int lineSign() const { return 1; }

protected:
    explicit PurchaseReceiptKind(PurchaseUse use = PurchaseUse::Form) : use_(use) {}
    void openPayment(stock::StepContext& ctx) const;
    PurchaseUse use() const { return use_; }

private:
    PurchaseUse use_ = PurchaseUse::Form;
};

// "采购退货单": type 12, numbering kind 3; lines negative, stock-tested at save (held
// quantities of other documents counted, lines of one goods together) and at approval
// (unless system parameter 30 is 1).
class PurchaseReturnKind : public PurchaseReceiptKind {
public:
    static const PurchaseReturnKind& instance(PurchaseUse use = PurchaseUse::Form);
    static const PurchaseReturnKind& privilegedInstance() { return instance(PurchaseUse::Query); }

    int inOutType() const override;
    int numberingKind() const override;
    QString caption() const override;
    QString numberLabel() const override;
    Right editRight() const override;
    Right deleteRight() const override;
    Right printRight() const override;
    bool negativeQuantities() const override { return true; }
    bool saveStockTest() const override { return true; }
    bool approvalStockTest() const override { return true; }
    QString postingText() const override;
    QStringList headerColumns() const override;
    // A typed quantity arrives negated: a positive stored amount was typed negative.
    StepResult takeLineInput(const stock::LineInput& in, stock::LineFields& fields) const override;
    StepResult checkLine(const stock::StockDocument& doc, int row) const override;
    // A return taken from a receipt (TuiInOutNo) locks the receipt before anything of the
    // return (a correction of the receipt locks the receipt, then its returns) and is the
    // receipt's supplier's, as the locked row names it now ("退货单的供应商须是采购单…的供应商…"):
    // the returns go with their receipt when its supplier changes.
    StepResult lockingFirst(stock::StepContext& ctx) const override;
    int lineSign() const override { return -1; }

protected:
    explicit PurchaseReturnKind(PurchaseUse use = PurchaseUse::Form) : PurchaseReceiptKind(use) {}
};

// The purchase kind of a stored document's type (11 or 12); null for any other type.
const PurchaseReceiptKind* PurchaseKindOf(int InOutType, PurchaseUse use = PurchaseUse::Form);

} // namespace purchase
