/*
 * Defines how purchase receipts and returns differ from other stock documents: their numbering,
 * captions, rights, extra header columns, checks, and the work done inside the save, print,
 * approval and delete steps. The return derives from the receipt and replaces only part of it, so
 * a change to a receipt method also reaches returns wherever they have no version of their own.
 * The kinds are shared constant objects that hold no document; each step works on the document and
 * connection of the StepContext it is given. A refusal returned from a check or step carries the
 * text for the operator and, in many cases, the name of the field concerned.
 */
#include "PurchaseKinds.h"

#include "OrderDocument.h"
#include "PurchaseImport.h"
#include "PurchasePlanKind.h"
#include "RowScope.h"

#include "PurchaseTexts.h"
#include "StockDocument.h"
#include "StockTexts.h"

#include "db/Connection.h"
#include "db/SqlResult.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"
#include "names/Rights.h"
#include "names/SysParams.h"

namespace purchase {

namespace {

// Without a parameter source every parameter reads as 0, which for the payment moment means that
// no payment form opens.
int param(const stock::StepContext& ctx, SysParam id) { return ctx.env.param ? ctx.env.param(int(id)) : 0; }

bool isColumn(const QString& column, const QString& name) { return column.compare(name, Qt::CaseInsensitive) == 0; }

} // namespace

// ---- purchase receipt

const PurchaseReceiptKind& PurchaseReceiptKind::instance(PurchaseUse use)
{
    // One object per use, built on the first call and kept until the program ends, so callers may
    // hold the reference freely. In the methods below the use changes the caption, the number
    // label and the right needed to delete.
    static const PurchaseReceiptKind form(PurchaseUse::Form), query(PurchaseUse::Query), approval(PurchaseUse::Approval);
    return use == PurchaseUse::Query ? query : use == PurchaseUse::Approval ? approval : form;
}

int PurchaseReceiptKind::inOutType() const { return int(StockDocType::PurchaseReceipt); }
int PurchaseReceiptKind::numberingKind() const { return int(NumberingKind::PurchaseReceipt); }
QString PurchaseReceiptKind::caption() const
{
    return use_ == PurchaseUse::Approval ? purchasetext::Approval : use_ == PurchaseUse::Query ? purchasetext::Query : purchasetext::Receipt;
}
QString PurchaseReceiptKind::numberLabel() const
{
    return use_ == PurchaseUse::Approval ? purchasetext::ApprovalNumberLabel
         : use_ == PurchaseUse::Query    ? purchasetext::QueryNumberLabel
                                         : QStringLiteral("采购入库单号：");
}
Right PurchaseReceiptKind::editRight() const { return Right::PurchaseReceiptEdit; }
Right PurchaseReceiptKind::deleteRight() const
{
    // Deleting from the query form asks for a separate privileged right, so holding the ordinary
    // delete right is not enough there.
    return use_ == PurchaseUse::Query ? Right::PurchaseQueryPrivilegedDelete : Right::PurchaseReceiptDelete;
}
Right PurchaseReceiptKind::printRight() const { return Right::PurchaseReceiptPrint; }
Right PurchaseReceiptKind::approveRight() const { return Right::PurchaseReceiptApproval; }
Right PurchaseReceiptKind::privilegedPrintRight() const { return Right::PurchaseQueryPrivilegedPrint; }
// removing() also compares ledger rows with this text to leave out the document's own posting. If
// it is changed, rows posted under the former text are no longer recognised and would be reversed
// there as well.
QString PurchaseReceiptKind::postingText() const { return QStringLiteral("采购入库货款"); }

QStringList PurchaseReceiptKind::headerColumns() const
{
    return {purchasecol::OldInOutNo, purchasecol::YewuFlag, purchasecol::SonghuoDate};
}

QVariant PurchaseReceiptKind::headerValue(const stock::StockDocument& doc, const QString& column) const
{
    const stock::StockHeader& h = doc.header();
    const QVariant flag = h.extra(purchasecol::YewuFlag);
    // A missing flag counts as no request, and bits other than NeedsDelivery are dropped, so the
    // result is either 0 or that one bit.
    const int yewu = flag.isValid() && !flag.isNull() ? (flag.toInt() & yewuflag::NeedsDelivery) : 0;
    if (isColumn(column, purchasecol::YewuFlag)) return yewu;
    if (isColumn(column, purchasecol::SonghuoDate)) {
        // the pick-up date is kept only with the pick-up request, and only a valid one
        const QDateTime d = h.extra(column).toDateTime();
        return yewu && d.isValid() ? QVariant(d) : QVariant();
    }
    // Numbers are trimmed because other code finds documents by exact comparison with them.
    // TuiInOutNo is handled here although only the return lists it among its columns.
    if (isColumn(column, purchasecol::OldInOutNo) || isColumn(column, purchasecol::TuiInOutNo))
        return h.extra(column).toString().trimmed();
    return h.extra(column);
}

StepResult PurchaseReceiptKind::checkHeader(const stock::StockDocument& doc) const
{
    // The first check that fails decides the message, so the order here is the order in which the
    // operator is led through the form. A person made up of blanks counts as missing.
    const stock::StockHeader& h = doc.header();
    if (h.StoreID <= 0) return StepResult::refuse(stocktext::NoWarehouse, QStringLiteral("CMBStore"));
    if (h.SellMan.trimmed().isEmpty()) return StepResult::refuse(stocktext::NoPerson, QStringLiteral("CMBSellMan"));
    if (h.ClientID <= 0) return StepResult::refuse(purchasetext::NoSupplier, QStringLiteral("CMBClientID"));
    if (doc.lines().isEmpty()) return StepResult::refuse(stocktext::NoLines);
    // The plan the lines are reported to must be an approved purchase plan the operator's
    // lists show him: a number typed into the box could name an order of any kind, or one
    // outside his scopes, whose received quantities the print would then change.
    const QVariant plan = h.extra(purchasecol::OldInOutNo);
    // An empty plan number is allowed and skips the lookup, since a receipt need not come from a
    // plan. A number that was valid when the lines were taken is still refused here if its plan is
    // no longer approved or within reach.
    if (const QString no = plan.isValid() && !plan.isNull() ? plan.toString().trimmed() : QString(); !no.isEmpty())
        if (!FindApprovedPlan(doc.env(), no)) return StepResult::refuse(purchasetext::PlanMissing, purchasecol::OldInOutNo);
    return StepResult::done();
}

Result<QVariant> PurchaseReceiptKind::reportedOrder(const Workstation& ws, const QString& number) const
{
    // Uses the lookup for approved purchase plans, so an order of another kind with the same
    // number is not matched. The last argument is the name of the document sought.
    return findReached(ws, orders::OrderDocument::approvedLookup(PurchasePlanKind::instance()), number, QStringLiteral("采购计划单"));
}

StepResult PurchaseReceiptKind::saved(stock::StepContext& ctx) const
{
    // Money paid against the document is tied to its amount: it is not saved again. The row
    // is locked by the save, so a payment made elsewhere waits for it or is seen here. A
    // document this save writes first has nothing paid against it.
    if (!ctx.existing) return StepResult::done();
    // The query yields a row only if at least one of the two amounts differs from zero. Nulls
    // count as zero, so a document with both columns empty passes, while a negative amount blocks
    // the save just as a positive one does.
    const QVariant paid = ctx.db.scalar(QStringLiteral("SELECT 1 FROM StoreGoodsInOut WHERE InOutRecnum = :r"
                                                       " AND (coalesce(SYmoneys, 0) <> 0 OR coalesce(SKMoneys, 0) <> 0)"),
                                        {{QStringLiteral(":r"), ctx.doc.header().InOutRecnum}});
    if (paid.isValid()) return StepResult::refuse(purchasetext::PaidNoChange);
    return StepResult::done();
}

StepResult PurchaseReceiptKind::printed(stock::StepContext& ctx) const
{
    // With 1 the payment opens at every print step; with 2 only when that same step also approves
    // the document, a separate approval being served by approved(). With other values nothing
    // opens.
    const int moment = param(ctx, SysParam::PurchasePaymentFormMoment);
    if (moment == 1 || (moment == 2 && ctx.approves)) openPayment(ctx);
    return StepResult::done();
}

StepResult PurchaseReceiptKind::approved(stock::StepContext& ctx) const
{
    // The value 1 is left out on purpose, because that setting ties the payment to the print and
    // printed() has dealt with it.
    if (param(ctx, SysParam::PurchasePaymentFormMoment) == 2) openPayment(ctx);
    return StepResult::done();
}

void PurchaseReceiptKind::openPayment(stock::StepContext& ctx) const
{
    // The payment form opens once the step has committed, in a transaction of its own;
    // without it the step goes on as if parameter 22 were off.
    ctx.followUp(PaymentLauncher, {ctx.doc.header().InOutRecnum, 11, QString(), 0});
}

StepResult PurchaseReceiptKind::removing(stock::StepContext& ctx) const
{
    // Nothing is deleted or altered here: each payment and ledger row stays and gains a counter
    // row, so that the pair adds up to zero and the history remains readable.
    const stock::StockHeader& h = ctx.doc.header();
    // Used by the payment copy. A payment numbered A1 over 100 gains a row A1HC over -100, with
    // each cash and bank part negated too. The HC ending is also what the filter looks for, so a
    // counter row is not itself reversed when the step meets it again.
    const SqlParams money{{QStringLiteral(":r"), h.InOutRecnum}, {QStringLiteral(":op"), ctx.env.operatorId}};
    // Used by the ledger copy. For document P5 a row with SkMoney 100 gains a row P5HC with -100;
    // since the copy has another DanCode, the search for P5 does not find it later. The text in :t
    // comes from the virtual postingText(), so a return leaves out its own kind of posting and not
    // the receipt's. Dropping that condition would reverse the document's posting twice.
    const SqlParams ledger{{QStringLiteral(":r"), h.InOutRecnum},
                           {QStringLiteral(":no"), h.InOutNo},
                           {QStringLiteral(":op"), ctx.env.operatorId},
                           {QStringLiteral(":t"), postingText()}};
    // The payments made against the document, each reversed by a negated copy that names
    // the operator who deleted the document; copies already made are not copied again.
    ctx.db.execute(QStringLiteral(
                       "INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, CarCode, ClientID, DepartID, SyMan,"
                       " InputMan, SyDate, Notes, SumMoneys, CashID, CashMoney, BankID, BankMoney, BankID2, BankMoney2,"
                       " BankID3, BankMoney3, OnthName, OnthMoney, ComeNote)"
                       " SELECT coalesce(DanJucode, '') || 'HC', SyInout, SyType, FixNum, CarCode, ClientID, DepartID, SyMan,"
                       " :op, getdate(), Notes, -SumMoneys, CashID, -CashMoney, BankID, -BankMoney, BankID2, -BankMoney2,"
                       " BankID3, -BankMoney3, OnthName, -OnthMoney, ComeNote"
                       " FROM FinSyInfo WHERE SyType = 11 AND FixNum = :r AND coalesce(DanJucode, '') NOT LIKE '%HC'"),
                   money);
    // their ledger rows (the document's own posting is reversed by the stock steps)
    ctx.db.execute(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, SkMoney, InOutRecnum, InputDate,"
                                  " DataType, ZDMan, SFType, SFcode, SellMan)"
                                  " SELECT DanCode || 'HC', ClientID, getdate(), -YwMoney, -SkMoney, InOutRecnum, getdate(),"
                                  " DataType, :op, SFType, SFcode, SellMan FROM ClientYewu"
                                  " WHERE DanCode = :no AND InOutRecnum = :r AND DataType <> :t"),
                   ledger);
    return StepResult::done();
}

// ---- purchase return

const PurchaseReturnKind& PurchaseReturnKind::instance(PurchaseUse use)
{
    // These are separate from the receipt's three objects, so a return's use never affects how a
    // receipt behaves.
    static const PurchaseReturnKind form(PurchaseUse::Form), query(PurchaseUse::Query), approval(PurchaseUse::Approval);
    return use == PurchaseUse::Query ? query : use == PurchaseUse::Approval ? approval : form;
}

int PurchaseReturnKind::inOutType() const { return int(StockDocType::PurchaseReturn); }
int PurchaseReturnKind::numberingKind() const { return int(NumberingKind::PurchaseReturn); }
QString PurchaseReturnKind::caption() const
{
    return use() == PurchaseUse::Approval ? purchasetext::Approval : use() == PurchaseUse::Query ? purchasetext::Query : purchasetext::Return;
}
QString PurchaseReturnKind::numberLabel() const
{
    return use() == PurchaseUse::Approval ? purchasetext::ApprovalNumberLabel
         : use() == PurchaseUse::Query    ? purchasetext::QueryNumberLabel
                                          : QStringLiteral("采购退货单号：");
}
Right PurchaseReturnKind::editRight() const { return Right::PurchaseReturnEdit; }
Right PurchaseReturnKind::deleteRight() const
{
    // The query form asks for the same privileged right for returns as for receipts; only the
    // ordinary delete right differs.
    return use() == PurchaseUse::Query ? Right::PurchaseQueryPrivilegedDelete : Right::PurchaseReturnDelete;
}
Right PurchaseReturnKind::printRight() const { return Right::PurchaseReturnPrint; }
QString PurchaseReturnKind::postingText() const { return QStringLiteral("采购退货货款"); }

QStringList PurchaseReturnKind::headerColumns() const
{
    // The receipt's columns come first and the returned receipt's number is added to a list of its
    // own, so the receipt's set stays unchanged.
    return PurchaseReceiptKind::headerColumns() << purchasecol::TuiInOutNo;
}

StepResult PurchaseReturnKind::takeLineInput(const stock::LineInput& in, stock::LineFields& fields) const
{
    // Only a readable quantity above zero is refused at this point: 5 is stopped, -5 goes on. Zero
    // and text that cannot be parsed are left to the receipt's handling.
    const auto amount = Currency::parseTyped(in.Amount);
    if (amount && !amount->isNegative() && !amount->isZero())
        return StepResult::refuse(stocktext::NegativeQuantity, QStringLiteral("EDAmount"));
    return PurchaseReceiptKind::takeLineInput(in, fields);
}

StepResult PurchaseReturnKind::checkLine(const stock::StockDocument& doc, int row) const
{
    // Stricter than the typing check, as zero is refused too. It tests the stored line, so it also
    // covers lines that were never typed, such as those appended by an import.
    if (!Currency::fromVariant(doc.lines().value(row, QStringLiteral("Amount"))).isNegative())
        return StepResult::refuse(stocktext::NegativeQuantity, QStringLiteral("RzDBGrid1"));
    return StepResult::done();
}

StepResult PurchaseReturnKind::lockingFirst(stock::StepContext& ctx) const
{
    const QVariant source = ctx.doc.header().extra(purchasecol::TuiInOutNo);
    // A return without a receipt number has no supplier to agree with and passes.
    const QString receipt = source.isValid() && !source.isNull() ? source.toString().trimmed() : QString();
    if (receipt.isEmpty()) return StepResult::done();
    // FOR SHARE holds the receipt's row until the transaction ends, so its supplier cannot be
    // changed between this comparison and the commit of the return. If several receipts carry the
    // number, the one with the lowest record counts; if none does, the return passes.
    SqlResult r = ctx.db.run(QStringLiteral("SELECT coalesce(ClientID, 0) FROM StoreGoodsInOut WHERE InOutNo = :no AND InOutType = :t"
                                            " ORDER BY InOutRecnum LIMIT 1 FOR SHARE"),
                             {{QStringLiteral(":no"), receipt}, {QStringLiteral(":t"), int(StockDocType::PurchaseReceipt)}});
    // a form that read the receipt before a privileged edit moved it to another supplier does
    // not leave the return with the old one
    if (r.next() && r.value(0).toInt() != ctx.doc.header().ClientID) {
        // Read only for the message, which names the receipt and its present supplier; a supplier
        // without a row gives an empty name.
        const QVariant name = ctx.db.scalar(QStringLiteral("SELECT ClientName FROM ClientInfo WHERE ClientID = :c"),
                                            {{QStringLiteral(":c"), r.value(0).toInt()}});
        return StepResult::refuse(purchasetext::ReturnSupplierNotReceipt.arg(receipt, name.toString().trimmed()),
                                  QStringLiteral("CMBClientID"));
    }
    return StepResult::done();
}

// Maps a stored document type to its kind. Any other type, such as the price change's 13, gives
// null, so the caller must test the result before using it. The object pointed to is shared and
// must not be deleted.
const PurchaseReceiptKind* PurchaseKindOf(int InOutType, PurchaseUse use)
{
    if (InOutType == int(StockDocType::PurchaseReceipt)) return &PurchaseReceiptKind::instance(use);
    if (InOutType == int(StockDocType::PurchaseReturn)) return &PurchaseReturnKind::instance(use);
    return nullptr;
}

} // namespace purchase
