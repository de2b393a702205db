/*
 * Adds to the stock document what a sale needs: filling it from an approved order or from an
 * earlier sale, attaching a member by code, discounting all lines at once, and holding the lines
 * to the customer they were priced for. The find methods only return a record number, which
 * importOrder or takeOverSale then reads into header and lines. pricedFor_ holds the customer of
 * the lines' prices, entered_ the last member code with its id, and rememberedMember_ the code the
 * member lock compares with. Whatever replaces the document must bring these into step with it, as
 * startNew, load and takeOverSale do.
 */
#include "SalesDocument.h"

#include "SalesTexts.h"
#include "StockRules.h"

#include "RowScope.h"
#include "db/Connection.h"
#include "names/Documents.h"
#include "names/SysParams.h"

namespace sales {

SalesDocument::SalesDocument(Workstation env, QObject* parent)
    : SalesDocument(SalesOutKind::instance(), std::move(env), parent)
{
}

SalesDocument::SalesDocument(const SalesOutKind& kind, Workstation env, QObject* parent)
    : stock::StockDocument(kind, std::move(env), parent)
{
    // pricedFor_ is kept up through the totals signal, so code that edits single lines need not
    // maintain it.
    connect(this, &StockDocument::totalsChanged, this, &SalesDocument::followLines);
}

// With customer 7 chosen, the first line sets pricedFor_ to 7, and it stays 7 until the last line
// is gone. If no customer is chosen yet it remains 0, and the next change of the totals tries
// again.
void SalesDocument::followLines()
{
    // the lines are priced for the customer chosen when the first of them came in
    if (lines().isEmpty())
        pricedFor_ = 0;
    else if (pricedFor_ == 0)
        pricedFor_ = header().ClientID;
}

void SalesDocument::startNew(const QDateTime& date)
{
    // The base runs first, so anything followLines may record while the old lines go is cleared
    // afterwards.
    StockDocument::startNew(date);
    pricedFor_ = 0;
    rememberedMember_.clear();
    entered_ = SalesMember();
}

bool SalesDocument::load(int InOutRecnum)
{
    // A failed load leaves the three members below as they were.
    if (!StockDocument::load(InOutRecnum)) return false;
    pricedFor_ = lines().isEmpty() ? 0 : header().ClientID;
    rememberedMember_ = header().extra(salescol::CustomCode).toString().trimmed();
    entered_ = SalesMember();
    // The stored id is taken together with its code, without a lookup. memberFor then answers this
    // code with the id the document was saved with, even if findMember would now find no single
    // member for it.
    entered_.CustomID = header().extra(salescol::CustomID).toInt();
    entered_.CustomCode = rememberedMember_;
    return true;
}

StepResult SalesDocument::save()
{
    const StepResult r = StockDocument::save();
    // Only a successful save makes the header's member the known one; after a refusal the code and
    // id entered before still count.
    if (r) {
        entered_ = SalesMember();
        entered_.CustomID = header().extra(salescol::CustomID).toInt();
        entered_.CustomCode = header().extra(salescol::CustomCode).toString().trimmed();
        rememberedMember_ = entered_.CustomCode;
    }
    return r;
}

ListQuery SalesDocument::openDocuments(const stock::StockKind& kind, const DataScopes& scopes, int separateApproval)
{
    // Without a separate approval step a document leaves the list once it is printed, otherwise
    // only once it is approved. SplitHidden keeps a document out in both cases.
    const int hidden = (separateApproval == 0 ? stockflag::Printed : stockflag::Approved) | stockflag::SplitHidden;
    // an unprinted document is unapproved too: "not approved" lets the list read only the
    // open documents (a partial index), however long the history
    ListQuery q(QStringLiteral("select * from StoreGoodsInOut where InOutFlags & %1 = 0 and InOutFlags & %2 = 0 and InOutType = %3")
                    .arg(hidden)
                    .arg(stockflag::Approved)
                    .arg(kind.inOutType()));
    return q.scopes(scopes, salesDocumentScopes());
}

bool SalesDocument::approvalShown() const
{
    // param may be unset; here, as in importOrder and checkMemberChange, the parameter then counts
    // as 0.
    return env().param && env().param(int(SysParam::SeparateApprovalStep)) != 0;
}

// ---- the source sales order

Result<int> SalesDocument::findImportableOrder(const QString& number) const
{
    const QVariant id = findApprovedSalesOrder(env(), number);
    if (!id.isValid()) return Result<int>::refuse(salestext::NoApprovedOrder, QStringLiteral("OldInOutNo"));
    return id.toInt();
}

void SalesDocument::importOrder(int OrderRecnum, bool clearLines)
{
    DataSet o(db());
    o.open(QStringLiteral("SELECT InOutNo, StoreID, coalesce(ClientID, 0) AS ClientID, coalesce(DepartID, 0) AS DepartID,"
                          " SellMan, Note, UserName, UserTele FROM OrderInOut WHERE OrderRecnum = :r"),
           {{QStringLiteral(":r"), OrderRecnum}});
    // An order that cannot be read leaves the document untouched.
    if (o.isEmpty()) return;
    // Mode 0 takes only lines where Amount exceeds FHAmount, with the difference; mode 1 takes
    // every line with its full Amount; any other value takes every line with the difference. For
    // Amount 10 and FHAmount 4 that gives 6, 10 and 6; for FHAmount 10 the line is left out, comes
    // with 10, or comes with 0.
    const int mode = env().param ? env().param(int(SysParam::OrderImportQuantities)) : 0;
    DataSet l(db());
    l.open(QStringLiteral("SELECT a.GoodsCode, b.SelfCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.GoodsState,"
                          " a.Amount, a.Amount - a.FHAmount AS SyFHAmount, a.SalePrice, a.Notes"
                          " FROM OrderInOutDetail a JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode"
                          " WHERE a.OrderRecnum = :r")
               + (mode == 0 ? QStringLiteral(" AND a.Amount - a.FHAmount > 0") : QString())
               + QStringLiteral(" ORDER BY a.MXRecNum"),
           {{QStringLiteral(":r"), OrderRecnum}});

    // The header is taken over even when the query found no lines, and with clearLines the list
    // then ends up empty.
    stock::StockHeader& h = header();
    h.StoreID = o.asInteger(QStringLiteral("StoreID"));
    h.ClientID = o.asInteger(QStringLiteral("ClientID"));
    h.DepartID = o.asInteger(QStringLiteral("DepartID"));
    h.SellMan = o.asString(QStringLiteral("SellMan"));
    h.Note = o.asString(QStringLiteral("Note"));
    h.UserName = o.asString(QStringLiteral("UserName"));
    h.UserTele = o.asString(QStringLiteral("UserTele"));
    h.setExtra(salescol::OldInOutNo, o.asString(QStringLiteral("InOutNo")));

    DataSet& list = lines();
    setTotalsSuspended(true);
    list.disableControls();
    if (clearLines) list.clearRows();
    for (int row = 0; row < l.recordCount(); ++row) {
        QVariantHash v;
        for (const char* f : {"GoodsCode", "SelfCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit", "GoodsState", "Notes"})
            v.insert(QLatin1String(f), l.value(row, QLatin1String(f)));
        v.insert(QStringLiteral("Amount"), l.value(row, mode == 1 ? QStringLiteral("Amount") : QStringLiteral("SyFHAmount")));
        v.insert(QStringLiteral("SalePrice"), l.value(row, QStringLiteral("SalePrice")));
        // The order line has a single price, so it serves as list price and sale price alike, with
        // discount 1. That keeps list price times discount equal to the sale price, which
        // applyBatchDiscount later builds on.
        v.insert(salescol::OldSalePrice, l.value(row, QStringLiteral("SalePrice")));
        v.insert(salescol::Discount, Currency::fromInt(1).toVariant());
        QVariantList values;
        // appendRow takes values by position, so the row is built in the list's own column order;
        // a column the order does not supply stays null.
        for (int c = 0; c < list.fieldCount(); ++c) {
            const QString& name = list.field(c).name;
            QVariant value;
            // Hash keys are case-sensitive while the list's column names may be cased differently,
            // hence the comparison key by key instead of a direct lookup.
            for (auto it = v.constBegin(); it != v.constEnd(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0) value = it.value();
            values << value;
        }
        list.appendRow(values);
    }
    list.first();
    list.enableControls();
    // the lines carry the order's prices, agreed with the order's customer
    pricedFor_ = list.isEmpty() ? 0 : h.ClientID;
    // Totals resume only after pricedFor_ is set, so a followLines call from here on finds the
    // order's customer already recorded.
    setTotalsSuspended(false);
}

// ---- the sale a return is taken from

Result<int> SalesDocument::findReturnableSale(const QString& number) const
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return Result<int>::refuse(salestext::NoReturnableSale, QStringLiteral("InOutNoCode"));
    // only an approved sale: a printed one may still be split or deleted under the return
    const TypedLookup sale{QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutType = %1 and InOutFlags & %2 = %2"
                                          " and InOutFlags & %3 = 0")
                               .arg(int(StockDocType::SalesOutbound))
                               .arg(stockflag::Approved)
                               .arg(stockflag::SplitSuperseded | stockflag::SplitHidden),
                           QStringLiteral("InOutNo = :typed"), salesDocumentScopes(), QString(), QStringLiteral("InOutRecnum")};
    const QVariant id = findTyped(env(), sale, no);
    if (!id.isValid() || id.isNull()) return Result<int>::refuse(salestext::NoReturnableSale, QStringLiteral("InOutNoCode"));
    return id.toInt();
}

void SalesDocument::takeOverSale(int SaleRecnum, bool clearLines)
{
    DataSet s(db());
    s.open(QStringLiteral("SELECT * FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType = :t"),
           {{QStringLiteral(":r"), SaleRecnum}, {QStringLiteral(":t"), int(StockDocType::SalesOutbound)}});
    // The type is part of the query, so the number of a record that is no outbound sale changes
    // nothing.
    if (s.isEmpty()) return;
    DataSet l(db());
    // Quantities change sign on the way: a line stored as -3 enters the list as 3. The prices and
    // the discount are the sale's own, not worked out again.
    l.open(QStringLiteral("SELECT a.GoodsCode, b.SelfCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.GoodsState,"
                          " -a.Amount AS Amount, a.SalePrice, a.OldSalePrice, a.Discount, a.Notes"
                          " FROM StoreGoodsInOutDetail a JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode"
                          " WHERE a.InOutRecnum = :r ORDER BY a.MXRecNum"),
           {{QStringLiteral(":r"), SaleRecnum}});
    stock::StockHeader& h = header();
    h.StoreID = s.asInteger(QStringLiteral("StoreID"));
    h.ClientID = s.asInteger(QStringLiteral("ClientID"));
    h.DepartID = s.asInteger(QStringLiteral("DepartID"));
    h.SellMan = s.asString(QStringLiteral("SellMan"));
    h.Note = s.asString(QStringLiteral("Note"));
    h.UserName = s.asString(QStringLiteral("UserName"));
    h.UserTele = s.asString(QStringLiteral("UserTele"));
    h.UserAddress = s.asString(QStringLiteral("UserAddress"));
    // OldInOutNo is copied as the sale holds it and so does not become the sale's number; that
    // goes into TuiInOutNo below.
    for (const QString& c : {salescol::SellMan2, salescol::OldInOutNo, salescol::Introducer, salescol::YewuFlag,
                             salescol::SonghuoDate, salescol::CustomCode, salescol::CustomID, salescol::Invoice})
        h.setExtra(c, s.value(c));
    // This is the link from the return to its sale, by which a privileged edit of the sale finds
    // the returns that must follow its customer.
    h.setExtra(salescol::TuiInOutNo, s.asString(QStringLiteral("InOutNo")));
    // The document is the current operator's, whoever wrote the sale.
    h.ZDMan = env().operatorId;
    DataSet& list = lines();
    setTotalsSuspended(true);
    list.disableControls();
    if (clearLines) list.clearRows();
    for (int row = 0; row < l.recordCount(); ++row) {
        QVariantList values;
        for (int c = 0; c < list.fieldCount(); ++c) {
            const QString& name = list.field(c).name;
            // Columns are matched by name; one the query does not return gets null.
            const int at = l.fieldIndex(name);
            values << (at >= 0 ? l.value(row, at) : QVariant());
        }
        list.appendRow(values);
    }
    list.first();
    list.enableControls();
    pricedFor_ = list.isEmpty() ? 0 : h.ClientID;
    rememberedMember_ = h.extra(salescol::CustomCode).toString().trimmed();
    // the sale's member, by the id the sale stored
    entered_ = SalesMember();
    entered_.CustomID = h.extra(salescol::CustomID).toInt();
    entered_.CustomCode = rememberedMember_;
    setTotalsSuspended(false);
}

// ---- member

std::optional<SalesMember> SalesDocument::findMember(const QString& code) const
{
    const QString c = code.trimmed();
    if (c.isEmpty()) return std::nullopt;
    // among the members the picker beside the box lists: the operator's department scope
    const TypedLookup member{QStringLiteral("SELECT CustomID, CustomCode, CustomName, CustomTel, CustomAdder FROM CustomInfo WHERE 1 = 1"),
                             QStringLiteral("CustomCode = :typed"), memberScopes(), QString(), QString()};
    const ListQuery q = typedQuery(env(), member, c);
    DataSet m(db());
    m.open(q.sql(), q.params());
    // A code that fits several members counts as not found, just like an unknown one, so no member
    // is picked by chance.
    if (m.recordCount() != 1) return std::nullopt;
    SalesMember s;
    s.CustomID = m.asInteger(QStringLiteral("CustomID"));
    s.CustomCode = m.asString(QStringLiteral("CustomCode"));
    s.CustomName = m.asString(QStringLiteral("CustomName"));
    s.CustomTel = m.asString(QStringLiteral("CustomTel"));
    s.CustomAdder = m.asString(QStringLiteral("CustomAdder"));
    return s;
}

// The code is kept even when no member was found, but without an id. memberFor asks for an id
// above 0, so such a code is looked up again the next time.
std::optional<SalesMember> SalesDocument::enterMember(const QString& code)
{
    std::optional<SalesMember> m = findMember(code);
    entered_ = SalesMember();
    entered_.CustomCode = code.trimmed();
    if (m) entered_.CustomID = m->CustomID;
    return m;
}

int SalesDocument::memberFor(const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty()) return 0;
    // The same code as last time needs no query. The comparison is case-sensitive, so another
    // spelling goes through a fresh lookup, which also replaces entered_.
    if (c == entered_.CustomCode && entered_.CustomID > 0) return entered_.CustomID;
    const std::optional<SalesMember> m = enterMember(c);
    return m ? m->CustomID : 0;
}

// The typed code goes into the header in either case. When no member is found, name, telephone and
// address stay as they are; when one is found, all three are overwritten, also with empty values.
bool SalesDocument::takeMember(const QString& code)
{
    stock::StockHeader& h = header();
    h.setExtra(salescol::CustomCode, code.trimmed());
    const std::optional<SalesMember> m = enterMember(code);
    if (!m) {
        // a code without a member never stands beside the id of an earlier one
        h.setExtra(salescol::CustomID, 0);
        return false;
    }
    h.setExtra(salescol::CustomID, m->CustomID);
    h.UserName = m->CustomName;
    h.UserTele = m->CustomTel;
    h.UserAddress = m->CustomAdder;
    return true;
}

StepResult SalesDocument::checkMemberChange(const QString& code)
{
    const QString c = code.trimmed();
    const bool locks = env().param && env().param(int(SysParam::SalesLocksMember)) != 0;
    // The lock holds only between two different codes, neither blank, while there are lines:
    // changing M1 to M2 is refused with lines present and passes without them.
    if (locks && !lines().isEmpty() && !c.isEmpty() && !rememberedMember_.isEmpty() && c != rememberedMember_)
        return StepResult::refuse(salestext::MemberLocked, salescol::CustomCode);
    // The check also records: an accepted code becomes the one the next change is compared with,
    // while a refused one leaves the memory alone.
    rememberedMember_ = c;
    return StepResult::done();
}

// ---- customer lock

StepResult SalesDocument::checkCustomerChange(int clientId) const
{
    // With lines priced for customer 7, choosing 9 is refused and choosing 7 again passes. While
    // pricedFor_ is 0 there is no customer to hold the lines to.
    if (!lines().isEmpty() && pricedFor_ > 0 && clientId != pricedFor_)
        return StepResult::refuse(salestext::CustomerLocked, QStringLiteral("CMBClientID"));
    return StepResult::done();
}

// ---- batch discount

bool SalesDocument::applyBatchDiscount(const QString& text)
{
    const auto d = Currency::parseTyped(text);
    // Unreadable or out-of-range text is turned down before any line is touched.
    if (!d || !stock::valueInRange(*d)) return false;
    DataSet& list = lines();
    setTotalsSuspended(true);
    for (int row = 0; row < list.recordCount(); ++row) {
        // The discount starts from the list price, so repeated discounts do not pile up: at a list
        // price of 100, 0.9 gives 90 and a later 0.8 gives 80, not 72. A line without a list price
        // starts from its sale price, which is stored as list price below so that the next
        // discount has the same base.
        const QVariant l = list.value(row, salescol::OldSalePrice);
        const Currency listPrice = l.isValid() && !l.isNull() ? Currency::fromVariant(l)
                                                               : Currency::fromVariant(list.value(row, QStringLiteral("SalePrice")));
        const auto price = stock::lineMoney(*d, listPrice);
        if (!price || !stock::valueInRange(*price)) continue;   // a line the price would break keeps its own
        list.setValue(row, salescol::Discount, d->toVariant());
        list.setValue(row, salescol::OldSalePrice, listPrice.toVariant());
        list.setValue(row, QStringLiteral("SalePrice"), price->toVariant());
    }
    setTotalsSuspended(false);
    // True means the discount itself was usable; some lines may still have kept their old price.
    return true;
}

} // namespace sales
