// The sales documents on the stock-document engine: the sales outbound document (销售单,
// type 16) and the sales return (销售退货单, type 17), which keeps the sale's direction and
// carries negative quantities.
//
// Both write the customer, department, two salesmen, member, the delivery request
// (YewuFlag bit 1 "需送货" with its date), the source sales order (OldInOutNo), introducer,
// invoice and the amount received on the spot; each line its list price, discount, cost
// price and the commissions of both salesmen, which the save computes inside its
// transaction. Both post their amount to the partner ledger as "销售货款" (once per
// number), report their lines to the source order (system parameter 31) and open the sales
// receipt form of the accounts (system parameter 34) inside the print or approval
// transaction, so that its writes join the step; while no receipt form is registered, they
// go on as if parameter 34 were off.
#pragma once

#include "StockKind.h"
#include "Workstation.h"

namespace sales {

// Header columns of the sales documents (StockHeader::extra).
namespace salescol {
inline const QString SellMan2 = QStringLiteral("SellMan2");          // second salesman; blank: none
inline const QString OldInOutNo = QStringLiteral("OldInOutNo");      // source sales order's number
inline const QString Introducer = QStringLiteral("Introducer");
inline const QString YewuFlag = QStringLiteral("YewuFlag");          // bit 1: 需送货
inline const QString SonghuoDate = QStringLiteral("SonghuoDate");    // QDateTime, kept only with bit 1
inline const QString CustomCode = QStringLiteral("CustomCode");      // member: stored only with an id
inline const QString CustomID = QStringLiteral("CustomID");
inline const QString Invoice = QStringLiteral("Invoice");
inline const QString ReceMoneys = QStringLiteral("ReceMoneys");      // Currency; none: the document total
inline const QString TuiInOutNo = QStringLiteral("TuiInOutNo");      // returns: the sale returned
// Line fields beside the common ones.
inline const QString OldSalePrice = QStringLiteral("OldSalePrice");  // list price before the discount
inline const QString Discount = QStringLiteral("Discount");          // price / list price
} // namespace salescol

// "销售单": type 16, issues goods, numbering kind 7.
class SalesOutKind : public stock::StockKind {
public:
    static const SalesOutKind& instance();
    // The same kind as the approval form (出库审核) and the approval lists use it: no receipt
    // form for the parts of a batch split (a number holding "-"), whose money is kept on the
    // split document.
    static const SalesOutKind& approvalInstance();
    // The same kind as the sales query (销售查询) uses it: its delete is the privileged delete
    // (right 700904), logged under "销售查询" as "删除销售单号：" + number.
    static const SalesOutKind& queryInstance();

    int inOutType() const override;
    int numberingKind() const override;
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return stockflag::Outbound; }
    Right editRight() const override;
    Right deleteRight() const override;
    Right printRight() const override;
    Right approveRight() const override;
    Right privilegedPrintRight() const override;
    QString postingText() const override;
    bool reportsOrderQuantities() const override { return true; }
    // an approved sales order (销售订单) in the operator's reach
    Result<QVariant> reportedOrder(const Workstation& ws, const QString& number) const override;

    QStringList headerColumns() const override;
    QVariant headerValue(const stock::StockDocument& doc, const QString& column) const override;
    // Warehouse "请选择库房！", first salesman "请选择销售人员！", customer "请选择销售门店!",
    // lines "商品列表不能为空！"; then a source order that is not an approved sales order.
    StepResult checkHeader(const stock::StockDocument& doc) const override;
    // The salesmen: "销售人员" and "销售员二".
    QVector<stock::NamedPerson> persons(const stock::StockDocument& doc) const override;
    // The member (CustomID, taken when the member was entered) kept until the save commits,
    // and stored with the code it has now: refused by the box "客户编号" when the member was
    // deleted meanwhile.
    StepResult lockingFirst(stock::StepContext& ctx) const override;

    QVector<FieldDef> extraLineFields() const override;
    QStringList lineColumns() const override;
    // The line dialog's list price and discount: a discount that is not a valid amount
    // counts as 1, a list price that is not one as the price; out of range they are refused
    // ("折扣输入错误！", "原价输入错误！"). Lines given without them (a spreadsheet) are at
    // their list price.
    StepResult takeLineInput(const stock::LineInput& in, stock::LineFields& fields) const override;
    // List price and discount.
    void lineValues(stock::StepContext& ctx, int row, stock::LineValues& line) const override;
    // The commission per unit of both salesmen (system parameter 45), worked out by the
    // statement that writes the lines: with 3, each salesman's rate (DepartPeson.ywtc %) of
    // the price, halved when there are two; otherwise dbo.fn_GetSellTcMoney, split evenly
    // between two salesmen.
    std::optional<stock::ComputedLineColumns> computedLineColumns(stock::StepContext& ctx) const override;

    StepResult printed(stock::StepContext& ctx) const override;
    StepResult approved(stock::StepContext& ctx) const override;
    // A delete takes back what was received for the document (SalesReversal.h) and is
    // refused for a dispatched document and for the source or a part of a batch split.
    StepResult removing(stock::StepContext& ctx) const override;

protected:
    explicit SalesOutKind(bool approvalForm = false, bool queryForm = false)
        : approvalForm_(approvalForm), queryForm_(queryForm) {}
    bool queryForm() const { return queryForm_; }
    void openReceipt(stock::StepContext& ctx) const;

private:
    bool approvalForm_ = false;
    bool queryForm_ = false;
};

// The commission per unit of both salesmen of a sales line x (x.GoodsCode, x.SalePrice) under
// system parameter 45 (mode), for the customer clientId: the columns TcMoney and TcMoney2 as
// the save of a sale or return writes them (SalesOutKind::computedLineColumns).
stock::ComputedLineColumns commissionColumns(const QString& sellMan, const QString& sellMan2, int clientId, int mode);

// Every line of the stored sale or return InOutRecnum takes the commission of the salesmen
// and customer given, worked out as its save works it out, inside the caller's transaction:
// a correction that names other salesmen pays them, not the ones the save named. Throws
// DbError.
void rewriteCommission(Connection& db, int InOutRecnum, const QString& sellMan, const QString& sellMan2, int clientId, int mode);

// "销售退货单": type 17, numbering kind 8; no stock test at save, print or approval. Its
// TuiInOutNo names the sale it returns.
class SalesReturnKind : public SalesOutKind {
public:
    static const SalesReturnKind& instance();
    static const SalesReturnKind& approvalInstance();
    static const SalesReturnKind& queryInstance();

    int inOutType() const override;
    int numberingKind() const override;
    QString caption() const override;
    QString numberLabel() const override;
    Right editRight() const override;
    Right deleteRight() const override;
    Right printRight() const override;
    bool saveStockTest() const override { return false; }
    bool approvalStockTest() const override { return false; }
    QStringList headerColumns() const override;
    // A returned quantity is above zero and is stored negated: a line that would issue goods
    // (stored above zero: typed with a sign) is refused, "商品数量不能为负数！".
    StepResult takeLineInput(const stock::LineInput& in, stock::LineFields& fields) const override;
    StepResult checkLine(const stock::StockDocument& doc, int row) const override;
    // A return taken from a sale (TuiInOutNo) locks the sale before anything of the return
    // (a correction of the sale locks the sale, then its returns), so two workstations
    // returning the same sale take turns, and is the sale's customer's, as the locked row
    // names it now ("退货单的门店须是销售单…的门店…"); then the member, as a sale keeps it.
    StepResult lockingFirst(stock::StepContext& ctx) const override;
    // The return gives back no more of a goods and state than its sale sold less what its
    // other returns gave back. Refused with "退货数量超过销售单的可退数量：" and the goods
    // number.
    StepResult saved(stock::StepContext& ctx) const override;

protected:
    explicit SalesReturnKind(bool approvalForm = false, bool queryForm = false) : SalesOutKind(approvalForm, queryForm) {}
};

// The kind of a sales document type (16 or 17) as the sales query uses it; null for any
// other type.
const SalesOutKind* SalesQueryKindOf(int InOutType);

// The columns by which the lists of sales documents and returns keep to the operator's
// scopes: department, warehouse, customer and own records (ZDMan).
const ScopeColumns& salesDocumentScopes();
// The approved sales order of that number among the orders the operator's lists show him:
// its record, invalid when there is none in reach. The sales document's look-up of its
// source order and its save's test of the order it names. Throws DbError.
QVariant findApprovedSalesOrder(const Workstation& ws, const QString& number);

} // namespace sales
