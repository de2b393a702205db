#include "SalesKinds.h"

#include "OrderDocument.h"
#include "SalesOrderKind.h"
#include "SalesReversal.h"
#include "SalesTexts.h"
#include "StockDocument.h"
#include "StockRules.h"
#include "StockTexts.h"

#include "KeptRows.h"
#include "RowScope.h"
#include "db/Connection.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"
#include "names/Rights.h"
#include "names/SysParams.h"

namespace sales {

using stock::LineInput;
using stock::ComputedLineColumns;
using stock::LineValues;
using stock::StepContext;
using stock::StockDocument;

namespace {

FieldDef moneyField(const QString& name)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::Money;
    return f;
}

bool hasValue(const QVariant& v) { return v.isValid() && !v.isNull(); }

QString trimmedText(const QVariant& v) { return hasValue(v) ? v.toString().trimmed() : QString(); }

QVariant textOrNull(const QVariant& v)
{
    const QString t = trimmedText(v);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

int param(const StepContext& ctx, SysParam p) { return ctx.env.param ? ctx.env.param(int(p)) : 0; }

// The name of the receipt form's launcher (accounts), registered by that area at start-up.
const QString ReceiptLauncher = QStringLiteral("ShowSalesReceipt");
// The receipt form's source kind for a sales document.
constexpr int ReceiptSourceKind = 12;

} // namespace

// ---- sales outbound document

const SalesOutKind& SalesOutKind::instance()
{
    static const SalesOutKind kind;
    return kind;
}

const SalesOutKind& SalesOutKind::approvalInstance()
{
    static const SalesOutKind kind(true);
    return kind;
}

const SalesOutKind& SalesOutKind::queryInstance()
{
    static const SalesOutKind kind(false, true);
    return kind;
}

int SalesOutKind::inOutType() const { return int(StockDocType::SalesOutbound); }
int SalesOutKind::numberingKind() const { return int(NumberingKind::SalesOutbound); }
QString SalesOutKind::caption() const { return queryForm_ ? salestext::QueryCaption : QStringLiteral("销售单"); }
QString SalesOutKind::numberLabel() const { return QStringLiteral("销售单号："); }
Right SalesOutKind::editRight() const { return Right::SalesOutboundEdit; }
Right SalesOutKind::deleteRight() const
{
    return queryForm_ ? Right::SalesQueryPrivilegedDelete : Right::SalesOutboundDelete;
}
Right SalesOutKind::printRight() const { return Right::SalesOutboundPrint; }
Right SalesOutKind::approveRight() const { return Right::SalesApproval; }
Right SalesOutKind::privilegedPrintRight() const { return Right::SalesQueryPrivilegedPrint; }
QString SalesOutKind::postingText() const { return salestext::PostingText; }

QStringList SalesOutKind::headerColumns() const
{
    return {salescol::SellMan2, salescol::OldInOutNo, salescol::Introducer, salescol::YewuFlag, salescol::SonghuoDate,
            salescol::CustomCode, salescol::CustomID,   salescol::Invoice,    salescol::ReceMoneys};
}

QVariant SalesOutKind::headerValue(const StockDocument& doc, const QString& column) const
{
    const stock::StockHeader& h = doc.header();
    auto is = [&column](const QString& name) {
        return column.size() == name.size() && column.compare(name, Qt::CaseInsensitive) == 0;
    };
    auto yewu = [&h] { return h.extra(salescol::YewuFlag).toInt() & yewuflag::NeedsDelivery; };
    if (is(salescol::YewuFlag)) return yewu();
    if (is(salescol::SonghuoDate)) {
        const QDateTime when = h.extra(salescol::SonghuoDate).toDateTime();
        return yewu() && when.isValid() ? QVariant(when) : QVariant();
    }
    if (is(salescol::CustomCode) || is(salescol::CustomID)) {
        // a member is stored with both its code and its id, or not at all
        const QString code = trimmedText(h.extra(salescol::CustomCode));
        const int id = h.extra(salescol::CustomID).toInt();
        if (code.isEmpty() || id <= 0) return QVariant();
        return is(salescol::CustomID) ? QVariant(id) : QVariant(code);
    }
    if (is(salescol::SellMan2) || is(salescol::OldInOutNo)) return textOrNull(h.extra(column));
    if (is(salescol::ReceMoneys)) {
        const QVariant v = h.extra(salescol::ReceMoneys);
        if (hasValue(v)) return Currency::fromVariant(v).toVariant();
        // nothing typed: the document total, as received on the spot
        Currency total;
        const DataSet& l = doc.lines();
        const int amountAt = l.fieldIndex(QStringLiteral("Amount")), priceAt = l.fieldIndex(QStringLiteral("SalePrice"));
        for (int row = 0; row < l.recordCount(); ++row)
            stock::addMoney(total, stock::lineMoney(l.moneyAt(row, amountAt).value_or(Currency()), l.moneyAt(row, priceAt).value_or(Currency()))
                                       .value_or(Currency()));
        return total.toVariant();
    }
    return h.extra(column);
}

StepResult SalesOutKind::checkHeader(const StockDocument& doc) const
{
    const stock::StockHeader& h = doc.header();
    if (h.StoreID <= 0) return StepResult::refuse(stocktext::NoWarehouse, QStringLiteral("CMBStore"));
    if (h.SellMan.trimmed().isEmpty()) return StepResult::refuse(salestext::NoSalesman, QStringLiteral("CMBSellMan"));
    if (h.ClientID <= 0) return StepResult::refuse(salestext::NoSalesCustomer, QStringLiteral("CMBClientID"));
    if (doc.lines().isEmpty()) return StepResult::refuse(stocktext::NoLines);
    // the amount received on the spot keeps the bound of every amount, as the lines' total does
    if (const QVariant received = h.extra(salescol::ReceMoneys); hasValue(received))
        if (StepResult r = CheckTypedAmount(Currency::fromVariant(received), salestext::ReceivedCaption, salescol::ReceMoneys,
                                            AmountSign::AnySign);
            !r)
            return r;
    // The order the lines are reported to must be an approved sales order the operator's
    // lists show him: a number typed freely could name an open order, a plan of purchasing or
    // production, or an order outside his scopes.
    const QString order = trimmedText(h.extra(salescol::OldInOutNo));
    if (!order.isEmpty() && !findApprovedSalesOrder(doc.env(), order).isValid())
        return StepResult::refuse(salestext::NoApprovedOrder, QStringLiteral("OldInOutNo"));
    return StepResult::done();
}

QVector<stock::NamedPerson> SalesOutKind::persons(const StockDocument& doc) const
{
    return {{doc.header().SellMan, QStringLiteral("销售人员"), QStringLiteral("CMBSellMan")},
            {trimmedText(doc.header().extra(salescol::SellMan2)), QStringLiteral("销售员二"), QStringLiteral("CMBSellMan2")}};
}

StepResult SalesOutKind::lockingFirst(StepContext& ctx) const
{
    // the member the document was given, by its id: a code handed to another member since is
    // not followed, and the code stored is the one the member has now
    stock::StockHeader& h = ctx.doc.header();
    const QString shown = trimmedText(h.extra(salescol::CustomCode));
    const int id = h.extra(salescol::CustomID).toInt();
    if (shown.isEmpty() || id <= 0) return StepResult::done();
    const QVariant code = ctx.db.scalar(QStringLiteral("SELECT CustomCode FROM CustomInfo WHERE CustomID = :m FOR KEY SHARE"),
                                        {{QStringLiteral(":m"), id}});
    if (!code.isValid()) return StepResult::refuse(goneChoiceText(salestext::MemberCaption, shown), salescol::CustomCode);
    if (!trimmedText(code).isEmpty()) h.setExtra(salescol::CustomCode, trimmedText(code));
    return StepResult::done();
}

QVector<FieldDef> SalesOutKind::extraLineFields() const
{
    // the commissions are the save's own: worked out for every line when it writes them
    FieldDef tc = moneyField(QStringLiteral("TcMoney")), tc2 = moneyField(QStringLiteral("TcMoney2"));
    tc.calculated = tc2.calculated = true;
    return {moneyField(salescol::OldSalePrice), moneyField(salescol::Discount), tc, tc2};
}

QStringList SalesOutKind::lineColumns() const { return {salescol::OldSalePrice, salescol::Discount}; }

StepResult SalesOutKind::takeLineInput(const LineInput& in, stock::LineFields& fields) const
{
    QVariant list, discount;
    for (auto it = in.extra.begin(); it != in.extra.end(); ++it) {
        if (it.key().compare(salescol::OldSalePrice, Qt::CaseInsensitive) == 0) list = it.value();
        if (it.key().compare(salescol::Discount, Qt::CaseInsensitive) == 0) discount = it.value();
    }
    // a figure given is read strictly: text that is no amount is refused, never taken for
    // the default (a discount of 1, the list price of the price)
    auto amountOf = [](const QVariant& v, Currency fallback) -> std::optional<Currency> {
        if (!hasValue(v)) return fallback;
        if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>();
        if (v.toString().trimmed().isEmpty()) return fallback;
        return Currency::parseTyped(v.toString());
    };
    const Currency price = Currency::parseTyped(in.SalePrice).value_or(Currency());
    const std::optional<Currency> d = amountOf(discount, Currency::fromInt(1));
    const std::optional<Currency> l = amountOf(list, price);
    if (!d || !stock::valueInRange(*d)) return StepResult::refuse(salestext::WrongDiscount, salescol::Discount);
    if (!l || !stock::valueInRange(*l)) return StepResult::refuse(salestext::WrongListPrice, salescol::OldSalePrice);
    fields.insert(salescol::OldSalePrice, l->toVariant());
    fields.insert(salescol::Discount, d->toVariant());
    return StepResult::done();
}

void SalesOutKind::lineValues(StepContext& ctx, int row, LineValues& line) const
{
    DataSet& l = ctx.doc.lines();
    const std::optional<Currency> list = l.moneyAt(row, l.fieldIndex(salescol::OldSalePrice));
    const std::optional<Currency> discount = l.moneyAt(row, l.fieldIndex(salescol::Discount));
    line.extra.reserve(line.extra.size() + 2);
    line.extra.push_back({salescol::OldSalePrice, list.value_or(line.SalePrice).toVariant()});
    line.extra.push_back({salescol::Discount, discount.value_or(Currency::fromInt(1)).toVariant()});
}

std::optional<ComputedLineColumns> SalesOutKind::computedLineColumns(StepContext& ctx) const
{
    if (ctx.doc.lines().recordCount() == 0) return std::nullopt;
    const stock::StockHeader& h = ctx.doc.header();
    return commissionColumns(h.SellMan, trimmedText(h.extra(salescol::SellMan2)), h.ClientID, param(ctx, SysParam::CommissionMode));
}

ComputedLineColumns commissionColumns(const QString& sellMan, const QString& sellMan2, int clientId, int mode)
{
    const QString first = sellMan.trimmed();
    const QString second = sellMan2.trimmed();
    const bool both = !first.isEmpty() && !second.isEmpty();

    ComputedLineColumns c;
    c.columns = {QStringLiteral("TcMoney"), QStringLiteral("TcMoney2")};
    // with 3 each salesman's rate applies to the price, or to half of it when there are two
    // (to four places, as the program keeps money)
    const QString price = mode == 3 && both ? QStringLiteral("round(x.SalePrice / 2, 4)") : QStringLiteral("x.SalePrice");
    if (mode == 3) {
        // each salesman's own rate; none for a salesman not named
        auto rate = [&c, &price](const QString& man, const char* name) {
            if (man.isEmpty()) return QStringLiteral("0");
            c.params.add(QLatin1String(name), man);
            return QStringLiteral("round(coalesce((SELECT ywtc FROM DepartPeson WHERE C_code = %1 LIMIT 1), 0) * 0.01 * %2, 4)")
                .arg(QLatin1String(name), price);
        };
        const QString tc = rate(first, ":ka"), tc2 = rate(second, ":kb");
        c.rows = QStringLiteral("SELECT %1 AS TcMoney, %2 AS TcMoney2").arg(tc, tc2);
        return c;
    }
    if (first.isEmpty() && second.isEmpty()) {
        c.rows = QStringLiteral("SELECT 0 AS TcMoney, 0 AS TcMoney2");
        return c;
    }
    // the routine's commission (to four places, as the program keeps money), split evenly
    // between two salesmen
    c.params.add(QStringLiteral(":kc"), clientId).add(QStringLiteral(":km"), mode);
    QString tc = QStringLiteral("0"), tc2 = QStringLiteral("0");
    if (both) tc = tc2 = QStringLiteral("round(t.v / 2, 4)");
    else if (!first.isEmpty()) tc = QStringLiteral("t.v");
    else tc2 = QStringLiteral("t.v");
    c.rows = QStringLiteral("SELECT %1 AS TcMoney, %2 AS TcMoney2").arg(tc, tc2)
             // OFFSET 0 keeps the routine a step of its own: called once a line, though both
             // salesmen's columns name its value
             + QStringLiteral(" FROM (SELECT round(dbo.fn_GetSellTcMoney(:kc, x.GoodsCode, %1, :km), 4) AS v OFFSET 0) t").arg(price);
    return c;
}

void rewriteCommission(Connection& db, int InOutRecnum, const QString& sellMan, const QString& sellMan2, int clientId, int mode)
{
    const ComputedLineColumns c = commissionColumns(sellMan, sellMan2, clientId, mode);
    SqlParams params = c.params;
    params.add(QStringLiteral(":r"), InOutRecnum);
    // the stored line is the x the computation reads, as the save's list of lines is
    db.execute(QStringLiteral("UPDATE StoreGoodsInOutDetail x SET (TcMoney, TcMoney2) = (SELECT k.TcMoney, k.TcMoney2 FROM (")
                   + c.rows + QStringLiteral(") k) WHERE x.InOutRecnum = :r"),
               params);
}

StepResult SalesOutKind::printed(StepContext& ctx) const
{
    const int moment = param(ctx, SysParam::SalesReceiptFormMoment);
    if (moment == 1 || (moment == 2 && ctx.approves)) openReceipt(ctx);
    return StepResult::done();
}

StepResult SalesOutKind::approved(StepContext& ctx) const
{
    if (param(ctx, SysParam::SalesReceiptFormMoment) == 2) openReceipt(ctx);
    return StepResult::done();
}

void SalesOutKind::openReceipt(StepContext& ctx) const
{
    const stock::StockHeader& h = ctx.doc.header();
    if (approvalForm_ && h.InOutNo.contains(QLatin1Char('-'))) return;
    // The receipt form opens once the step has committed, in a transaction of its own:
    // nobody waits on this document's rows while the clerk counts the money, and
    // cancelling the receipt leaves the print or approval as it is. Without the accounts'
    // receipt form the step goes on as if parameter 34 were off.
    ctx.followUp(ReceiptLauncher, {h.InOutRecnum, ReceiptSourceKind, QString(), 0});
}

StepResult SalesOutKind::removing(StepContext& ctx) const
{
    // the row is locked by the delete; its flags are read from it, not from the form
    SqlResult r = ctx.db.run(QStringLiteral("SELECT InOutNo, InOutFlags, coalesce(DepartID, 0) FROM StoreGoodsInOut"
                                            " WHERE InOutRecnum = :r"),
                             {{QStringLiteral(":r"), ctx.doc.header().InOutRecnum}});
    if (!r.next()) return StepResult::refuse(stocktext::NoDocument);
    DeletedSale sale;
    sale.InOutRecnum = ctx.doc.header().InOutRecnum;
    sale.InOutNo = r.value(0).toString().trimmed();
    sale.InOutFlags = r.value(1).toInt();
    sale.DepartID = r.value(2).toInt();
    if (StepResult c = checkSaleDeletable(ctx.db, sale); !c) return c;
    reverseSaleReceipts(ctx.db, sale, ctx.env.operatorId);
    return StepResult::done();
}

// ---- sales return

const SalesReturnKind& SalesReturnKind::instance()
{
    static const SalesReturnKind kind;
    return kind;
}

const SalesReturnKind& SalesReturnKind::approvalInstance()
{
    static const SalesReturnKind kind(true);
    return kind;
}

const SalesReturnKind& SalesReturnKind::queryInstance()
{
    static const SalesReturnKind kind(false, true);
    return kind;
}

int SalesReturnKind::inOutType() const { return int(StockDocType::SalesReturn); }
int SalesReturnKind::numberingKind() const { return int(NumberingKind::SalesReturn); }
QString SalesReturnKind::caption() const { return queryForm() ? salestext::QueryCaption : QStringLiteral("销售退货单"); }
// the query logs both kinds as "删除销售单号："
QString SalesReturnKind::numberLabel() const
{
    return queryForm() ? SalesOutKind::numberLabel() : QStringLiteral("销售退货单号：");
}
Right SalesReturnKind::editRight() const { return Right::SalesReturnEdit; }
Right SalesReturnKind::deleteRight() const
{
    return queryForm() ? Right::SalesQueryPrivilegedDelete : Right::SalesReturnDelete;
}
Right SalesReturnKind::printRight() const { return Right::SalesReturnPrint; }

const SalesOutKind* SalesQueryKindOf(int InOutType)
{
    if (InOutType == int(StockDocType::SalesOutbound)) return &SalesOutKind::queryInstance();
    if (InOutType == int(StockDocType::SalesReturn)) return &SalesReturnKind::queryInstance();
    return nullptr;
}

QStringList SalesReturnKind::headerColumns() const
{
    return SalesOutKind::headerColumns() << salescol::TuiInOutNo;
}

StepResult SalesReturnKind::takeLineInput(const LineInput& in, stock::LineFields& fields) const
{
    // the line dialog and the spreadsheet import hand the returned quantity over negated
    const auto amount = Currency::parseTyped(in.Amount);
    if (amount && !amount->isNegative() && !amount->isZero())
        return StepResult::refuse(stocktext::NegativeQuantity, QStringLiteral("EDAmount"));
    return SalesOutKind::takeLineInput(in, fields);
}

StepResult SalesReturnKind::checkLine(const StockDocument& doc, int row) const
{
    // a line above zero would issue goods the sale never sold
    if (!Currency::fromVariant(doc.lines().value(row, QStringLiteral("Amount"))).isNegative())
        return StepResult::refuse(stocktext::NegativeQuantity, QStringLiteral("RzDBGrid1"));
    return StepResult::done();
}

StepResult SalesReturnKind::lockingFirst(StepContext& ctx) const
{
    const QString sale = trimmedText(ctx.doc.header().extra(salescol::TuiInOutNo));
    if (!sale.isEmpty()) {
        SqlResult source = ctx.db.run(QStringLiteral("SELECT coalesce(ClientID, 0) FROM StoreGoodsInOut WHERE InOutNo = :no AND InOutType = :t"
                                                     " ORDER BY InOutRecnum FOR UPDATE"),
                                      {{QStringLiteral(":no"), sale}, {QStringLiteral(":t"), int(StockDocType::SalesOutbound)}});
        // A return is a credit against the goods its sale bills, so it is the sale's customer's
        // as the locked sale has it now: a form that read the sale before a privileged edit
        // moved it to another customer does not book the return to the old one.
        if (source.next() && source.value(0).toInt() != ctx.doc.header().ClientID) {
            const QVariant name = ctx.db.scalar(QStringLiteral("SELECT ClientName FROM ClientInfo WHERE ClientID = :c"),
                                                {{QStringLiteral(":c"), source.value(0).toInt()}});
            return StepResult::refuse(salestext::ReturnCustomerNotSales.arg(sale, name.toString().trimmed()),
                                      QStringLiteral("CMBClientID"));
        }
    }
    return SalesOutKind::lockingFirst(ctx);
}

StepResult SalesReturnKind::saved(stock::StepContext& ctx) const
{
    const QString sale = trimmedText(ctx.doc.header().extra(salescol::TuiInOutNo));
    if (sale.isEmpty()) return StepResult::done();
    // returned (every return of the sale, this one as just written) against sold
    const QVariant over = ctx.db.scalar(
        QStringLiteral("SELECT g.SelfCode FROM ("
                       "  SELECT d.GoodsCode, d.GoodsState, -sum(d.Amount) AS q FROM StoreGoodsInOutDetail d"
                       "  JOIN StoreGoodsInOut h ON h.InOutRecnum = d.InOutRecnum"
                       "  WHERE h.InOutType = :rt AND h.TuiInOutNo = :no GROUP BY d.GoodsCode, d.GoodsState) r"
                       " LEFT JOIN ("
                       "  SELECT d.GoodsCode, d.GoodsState, sum(d.Amount) AS q FROM StoreGoodsInOutDetail d"
                       "  JOIN StoreGoodsInOut h ON h.InOutRecnum = d.InOutRecnum"
                       "  WHERE h.InOutType = :st AND h.InOutNo = :no AND h.InOutFlags & :a = :a"
                       "  GROUP BY d.GoodsCode, d.GoodsState) s ON s.GoodsCode = r.GoodsCode AND s.GoodsState = r.GoodsState"
                       " JOIN GoodsInfoList g ON g.GoodsCode = r.GoodsCode"
                       " WHERE r.q > coalesce(s.q, 0) ORDER BY g.SelfCode LIMIT 1"),
        {{QStringLiteral(":rt"), inOutType()},
         {QStringLiteral(":st"), int(StockDocType::SalesOutbound)},
         {QStringLiteral(":no"), sale},
         {QStringLiteral(":a"), stockflag::Approved}});
    if (over.isValid() && !over.isNull())
        return StepResult::refuse(salestext::ReturnAboveSold + over.toString(), QStringLiteral("RzDBGrid1"));
    return StepResult::done();
}

const ScopeColumns& salesDocumentScopes()
{
    static const ScopeColumns c{QStringLiteral("DepartID"), QStringLiteral("StoreID"), QStringLiteral("ClientID"),
                                PartnerKind::Customer, QStringLiteral("ZDMan"), QString()};
    return c;
}

Result<QVariant> SalesOutKind::reportedOrder(const Workstation& ws, const QString& number) const
{
    return findReached(ws, orders::OrderDocument::approvedLookup(SalesOrderKind::instance()), number, QStringLiteral("销售订单"));
}

QVariant findApprovedSalesOrder(const Workstation& ws, const QString& number)
{
    return orders::OrderDocument::findApproved(SalesOrderKind::instance(), number, ws);
}

} // namespace sales
