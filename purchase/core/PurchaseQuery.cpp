/*
 * Lists purchase receipts, returns and price changes with one row per goods line, tells which
 * commands a row offers, and carries out its delete and reprint. purchaseQuery() joins the column
 * table and the filter boxes, which must agree on the table aliases a, b and c, with the
 * operator's scopes. rowCommands() judges by the type and flags handed to it, while delete and
 * reprint take only the record number and load the document afresh, so they do not depend on what
 * the list showed.
 */
#include "PurchaseQuery.h"

#include "names/Documents.h"
#include "PurchaseKinds.h"
#include "StockTexts.h"
#include "docs/LifeCycle.h"

#include "db/Connection.h"
#include "names/Rights.h"

namespace purchase {

namespace {

// The columns the list can show, each name by a join on the key of its small table (each
// key unique, not a look-up per line), made only when the name is read. Always read: the
// document's keys, type and flags and its price change the commands test, and what the
// totals sum.
ListColumns purchaseColumns()
{
    // %1 is the join's alias and %2 the document's column. Each role needs an alias of its own,
    // since one document can name four different persons from the same table.
    const QString staff = QStringLiteral("LEFT JOIN DepartPeson %1 ON %1.C_code = a.%2");
    // These are inner joins: a document without lines, or a line whose goods code is not in
    // GoodsInfoList, gives no row. Header amounts such as DJMoneys repeat on each line of a
    // document, so adding them over rows would count them more than once.
    ListColumns c(QStringLiteral("StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum"
                                 " JOIN GoodsInfoList c ON c.GoodsCode = b.GoodsCode"),
                  {QStringLiteral("InOutRecnum"), QStringLiteral("InOutNo"), QStringLiteral("InOutType"),
                   QStringLiteral("InOutFlags"), QStringLiteral("ChangePriceDate"), QStringLiteral("Amount"),
                   QStringLiteral("Moneyes")});
    c.addColumnsOf(QStringLiteral("a"), {"InOutRecnum", "InOutNo", "InOutType", "InOutFlags", "InOutDate", "StoreID", "ClientID",
                                         "DepartID", "OldInOutNo", "UserName", "UserTele", "UserAddress", "SonghuoDate",
                                         "CheckDate", "PrintDate", "Note", "DJMoneys", "SYmoneys", "NextSkDate", "SYDate",
                                         "ChangePriceDate"});
    c.addColumnsOf(QStringLiteral("b"), {"GoodsState", "Amount", "SalePrice", "Notes"});
    c.addColumnsOf(QStringLiteral("c"), {"SelfCode", "GoodsName", "Model", "Style", "Unit"});
    c.add(QStringLiteral("MuluName"), QStringLiteral("m.MuluName"), QStringLiteral("LEFT JOIN GoodsMulu m ON m.MuluID = c.MuluID"));
    c.add(QStringLiteral("StoreName"), QStringLiteral("s.TypeName"), QStringLiteral("LEFT JOIN YansecimaKf s ON s.StoreID = a.StoreID"));
    // Worked out per line with the stored sign: a return line of -3 at 20 gives -60 and lowers a
    // total.
    c.add(QStringLiteral("Moneyes"), QStringLiteral("b.Amount * b.SalePrice"));
    // An amount never filled in counts as 0: 500 with a null SYmoneys shows 500 still open, where
    // a plain subtraction would show null.
    c.add(QStringLiteral("WKmoneys"), QStringLiteral("coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0)"));
    c.add(QStringLiteral("InOutTypeName"),
          QStringLiteral("CASE a.InOutType WHEN 11 THEN '入库单' WHEN 12 THEN '退货单' WHEN 13 THEN '调价单' END"));
    // Three texts run together, so a printed, unapproved document with bit 1 set reads 需拉货已打印未审核.
    // The empty ELSE matters, because a null part would make the whole text null.
    c.add(QStringLiteral("InoutName"), QStringLiteral("(CASE WHEN coalesce(a.YewuFlag, 0) & 1 = 1 THEN '需拉货' ELSE '' END)"
                                                      " || (CASE WHEN %1 THEN '未打印' ELSE '已打印' END)"
                                                      " || (CASE WHEN %2 THEN '未审核' ELSE '已审核' END)")
                                                          .arg(flagsClear("a.InOutFlags", stockflag::Printed),
                                                               flagsClear("a.InOutFlags", stockflag::Approved)));
    c.add(QStringLiteral("ZDManName"), QStringLiteral("p1.C_name"), staff.arg(QStringLiteral("p1"), QStringLiteral("ZDMan")));
    c.add(QStringLiteral("SellManName"), QStringLiteral("p2.C_name"), staff.arg(QStringLiteral("p2"), QStringLiteral("SellMan")));
    c.add(QStringLiteral("CheckManName"), QStringLiteral("p3.C_name"), staff.arg(QStringLiteral("p3"), QStringLiteral("CheckMan")));
    c.add(QStringLiteral("PrintManName"), QStringLiteral("p4.C_name"), staff.arg(QStringLiteral("p4"), QStringLiteral("PrintMan")));
    c.add(QStringLiteral("ClientName"), QStringLiteral("k.ClientName"), QStringLiteral("LEFT JOIN ClientInfo k ON k.ClientID = a.ClientID"));
    c.add(QStringLiteral("DepartName"), QStringLiteral("d.DepartName"), QStringLiteral("LEFT JOIN Department d ON d.DepartID = a.DepartID"));
    return c;
}

// The boxes of the query, in the order the statement appends them.
const ListFilter<PurchaseFilter>& purchaseBoxes()
{
    using F = PurchaseFilter;
    // The choice numbers are shared with pickerMode(), so renumber them together. Payment 1 is a
    // part of 2: with 500 due and 200 paid a document matches 2 but not 1. Payments 3 and 4 are
    // exact opposites and go by SYDate, not by the amount paid; a document of amount 0 falls under
    // 4. A null YewuFlag counts as no delivery, and without the coalesce such a document would
    // match neither delivery choice.
    static const ListFilter<F> boxes =
        ListFilter<F>()
            .dateRanges({&F::range1, &F::range2},
                        {"a.InOutDate", "a.PrintDate", "a.CheckDate", "a.SonghuoDate", "a.NextSkDate", "a.SYDate"})
            .id("a.StoreID", &F::storeId)
            .id("a.ClientID", &F::clientId)
            .id("a.DepartID", &F::departId)
            .contains("c.SelfCode", &F::selfCode)
            .contains("c.GoodsName", &F::goodsName)
            .contains("c.Model", &F::model)
            .equalsText("b.GoodsState", &F::goodsState)
            .goodsFolder(&F::folderId)
            .contains("a.UserName", &F::userName)
            .contains("a.UserTele", &F::userTele)
            .contains("a.UserAddress", &F::userAddress)
            .contains("a.OldInOutNo", &F::oldInOutNo)
            .contains("a.InOutNo", &F::inOutNo)
            .contains("a.Note", &F::note)
            .contains("b.Notes", &F::notes)
            .choice(&F::delivery, {{1, "coalesce(a.YewuFlag, 0) & 1 = 1"}, {2, "coalesce(a.YewuFlag, 0) & 1 = 0"}})
            .choice(&F::state, {{1, flagsClear("a.InOutFlags", stockflag::Approved)},
                                {2, flagsSet("a.InOutFlags", stockflag::Approved)},
                                {3, flagsClear("a.InOutFlags", stockflag::Printed)},
                                {4, flagsSet("a.InOutFlags", stockflag::Printed)},
                                {5, QStringLiteral("%1 AND a.ChangePriceDate IS NULL").arg(flagsSet("a.InOutFlags", stockflag::Approved))},
                                {6, "a.ChangePriceDate IS NOT NULL"}})
            .choice(&F::payment, {{1, "coalesce(a.SYmoneys, 0) = 0 AND coalesce(a.DJMoneys, 0) <> 0"},
                                  {2, "coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) <> 0 AND coalesce(a.DJMoneys, 0) <> 0"},
                                  {3, "a.SYDate IS NULL AND coalesce(a.DJMoneys, 0) <> 0"},
                                  {4, "(a.SYDate IS NOT NULL OR coalesce(a.DJMoneys, 0) = 0)"}})
            .itemEquals("a.InOutType", &F::typeItem,
                        {int(StockDocType::PurchaseReceipt), int(StockDocType::PurchaseReturn), int(StockDocType::PurchasePriceChange)})
            .person(&F::person, &F::personRole, {"a.SellMan", "a.CheckMan", "a.ZDMan", "a.PrintMan"});
    return boxes;
}

} // namespace

ListQuery purchaseQuery(const DataScopes& scopes, const PurchaseFilter& f, const QStringList& fields)
{
    static const ListColumns columns = purchaseColumns();
    // Holds whatever the boxes say, so an empty filter still lists these three types only.
    ListQuery q(columns, QStringLiteral("a.InOutType IN (11, 12, 13)"));
    q.readFields(fields);
    purchaseBoxes().apply(q, f);
    // Applied apart from the boxes, so no choice in the filter widens the operator's reach.
    q.documentScopes(scopes, PartnerKind::Supplier, QStringLiteral("a.ZDMan"));
    // Newest first; the record number keeps the lines of two documents of the same date from
    // mixing, and MXRecNum orders the lines within one.
    return q.orderBy(QStringLiteral("a.InOutDate DESC, a.InOutRecnum DESC, b.MXRecNum"));
}

// Presets the state, payment and type boxes for a picker, in the numbers purchaseBoxes() gives
// them. Mode 100, for example, sets state 4 and payment 3: printed documents with an amount but no
// SYDate. An unlisted mode leaves the PickerMode as constructed.
PickerMode pickerMode(int mode)
{
    PickerMode m;
    switch (mode) {
    case 1: m.state = 1; break;
    case 2: m.state = 2; m.typeItem = 1; break;
    case 5: m.state = 5; break;
    case 100: m.state = 4; m.payment = 3; break;
    default: break;
    }
    return m;
}

// Works out the commands in two steps: the life cycle answers from state and rights, then the type
// narrows that answer. For a price change receipt and back are both false, which clears everything
// except approve.
RowCommands rowCommands(int type, int flags, bool repriced, bool separateApproval, const Workstation& ws)
{
    auto right = [&ws](Right r) { return ws.right(r); };
    RowCommands c;
    // the document's state and its life cycle's commands as the kind tells them, under the
    // query's rights; a price change lists with its source and offers only its approval
    const bool receipt = type == int(StockDocType::PurchaseReceipt), back = type == int(StockDocType::PurchaseReturn);
    const lifecycle::DocKind life = stock::stockDocumentLife(type);
    lifecycle::RowState state = lifecycle::rowState(life, flags);
    // Has to be set before commands() is called, since rowState() was given only the flags and
    // knows nothing of the installation's approval step.
    state.printingApproves = !separateApproval;
    // A price change leaves rights.edit at its default, which has no effect because c.edit is
    // masked by type below.
    lifecycle::KindRights rights;
    if (receipt) rights.edit = Right::PurchaseReceiptEdit;
    if (back) rights.edit = Right::PurchaseReturnEdit;
    rights.remove = Right::PurchaseQueryPrivilegedDelete;
    rights.approve = Right::PurchaseReceiptApproval;
    rights.reprint = Right::PurchaseQueryPrivilegedPrint;
    const lifecycle::RowCommands k = lifecycle::commands(life, state, right, rights);
    c.edit = (receipt || back) && k.edit;
    c.reprint = (receipt || back) && k.reprint;
    // Offered on receipts only, and needs the right to make returns, not the one to edit the
    // receipt.
    c.returnGoods = receipt && state.approved && right(Right::PurchaseReturn);
    c.remove = (receipt || back) && k.remove;
    c.approve = k.approve;
    // Falls away once the document has been repriced, so the same row does not offer a second
    // price change.
    c.reprice = (receipt || back) && state.approved && !repriced && right(Right::PurchasePriceChange);
    return c;
}

namespace {

// The stored receipt or return with its purchase kind as the query uses it.
std::unique_ptr<stock::StockDocument> loadForQuery(int InOutRecnum, const Workstation& env)
{
    // A record that does not exist gives 0 here, which is no purchase type and ends as null below.
    const int type = env.db->scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                    {{QStringLiteral(":r"), InOutRecnum}})
                         .toInt();
    // The Query use selects the kind whose privileged delete has its own right and log text. Type
    // 13 has no kind here, so a price change can be neither deleted nor reprinted this way.
    const PurchaseReceiptKind* kind = PurchaseKindOf(type, PurchaseUse::Query);
    if (!kind) return nullptr;
    auto doc = std::make_unique<stock::StockDocument>(*kind, env);
    // The record may have gone since its type was read, so a failed load also counts as no
    // document.
    if (!doc->load(InOutRecnum)) return nullptr;
    return doc;
}

} // namespace

// Deletes the document as it is stored now, through its kind, so the kind's reversals belong to
// it. A missing record and a price change get the same refusal.
StepResult deletePurchaseDocument(int InOutRecnum, const Workstation& env)
{
    auto doc = loadForQuery(InOutRecnum, env);
    return doc ? doc->remove() : StepResult::refuse(stocktext::NoDocument);
}

StepResult reprintPurchaseDocument(int InOutRecnum, const Workstation& env)
{
    // Loaded like a delete, but ends in privilegedPrint(), the print path that goes by the kind's
    // privileged print right.
    auto doc = loadForQuery(InOutRecnum, env);
    return doc ? doc->privilegedPrint() : StepResult::refuse(stocktext::NoDocument);
}

} // namespace purchase
