/*
 * Builds the list of sales and returns, one row per document line, and carries out the commands on
 * a chosen row. A filter passes through three steps: the fields asked for select columns and
 * joins, the boxes append their conditions, and the operator's scopes are added last. The column
 * and box tables are built once and shared, while each call makes its own query. Which commands a
 * row offers follows from its type, its flags and the operator's rights; delete and reprint then
 * load the document again by its record number, so they work on the stored state and not on what
 * the list displayed.
 */
#include "SalesQuery.h"

#include "names/Documents.h"
#include "SalesKinds.h"
#include "SalesReversal.h"
#include "StockTexts.h"
#include "docs/LifeCycle.h"

#include "db/Connection.h"
#include "names/Rights.h"

namespace sales {

namespace {

// The columns the list can show, each name by a join on the key of its small table (each
// key unique), made only when the name is read, so that a month of lines costs one pass over
// the lines and not a look-up per line and name. Always read: the document and line keys the
// commands and the picker take, and what the totals sum.
ListColumns salesColumns()
{
    // %1 is the alias and %2 the document column holding the staff code. Each staff name needs an
    // alias of its own, because one statement may join DepartPeson up to seven times.
    const QString staff = QStringLiteral("LEFT JOIN DepartPeson %1 ON %1.C_code = a.%2");
    // These are inner joins: a document without lines, or a line whose goods is not in
    // GoodsInfoList, does not appear. The joins for names further down are left joins, so a
    // missing folder, warehouse or person leaves the name empty and keeps the line.
    ListColumns c(QStringLiteral("StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum"
                                 " JOIN GoodsInfoList c ON c.GoodsCode = b.GoodsCode"),
                  {QStringLiteral("InOutRecnum"), QStringLiteral("InOutNo"), QStringLiteral("InOutType"),
                   QStringLiteral("InOutFlags"), QStringLiteral("Amount"), QStringLiteral("Moneyes")});
    c.addColumnsOf(QStringLiteral("a"), {"InOutRecnum", "InOutNo", "InOutType", "InOutFlags", "InOutDate", "CheckDate",
                                         "PrintDate", "OldInOutNo", "CustomCode", "UserName", "UserTele", "UserAddress",
                                         "SonghuoDate", "DJMoneys", "SYmoneys", "NextSkDate", "SYDate", "YewuHuifangResult",
                                         "EndHuifangDate", "HuifangEnd", "Introducer", "Note"});
    c.addColumnsOf(QStringLiteral("b"), {"MXRecNum", "GoodsCode", "GoodsState", "Amount", "SalePrice", "CBPrice", "Notes"});
    c.addColumnsOf(QStringLiteral("c"), {"SelfCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit"});
    c.add(QStringLiteral("MuluName"), QStringLiteral("m.MuluName"), QStringLiteral("LEFT JOIN GoodsMulu m ON m.MuluID = c.MuluID"));
    c.add(QStringLiteral("StoreName"), QStringLiteral("s.TypeName"), QStringLiteral("LEFT JOIN YansecimaKf s ON s.StoreID = a.StoreID"));
    // Returned quantities are stored negative, so a return of 2 at 50 gives -100 and reduces a
    // total taken over sales and returns.
    c.add(QStringLiteral("Moneyes"), QStringLiteral("b.Amount * b.SalePrice"));
    // Without an ELSE, a document lacking the Outbound flag gets NULL here, which a SUM skips; a
    // line of an outbound document without a cost price counts as 0.
    c.add(QStringLiteral("CBMoneyes"), QStringLiteral("CASE WHEN %1 THEN b.Amount * coalesce(b.CBPrice, 0) END")
        .arg(flagsSet("a.InOutFlags", stockflag::Outbound)));
    // DJMoneys 500 with SYmoneys 200 gives 300; a missing amount on either side counts as 0.
    c.add(QStringLiteral("WKmoneys"), QStringLiteral("coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0)"));
    c.add(QStringLiteral("InOutTypeName"), QStringLiteral("CASE a.InOutType WHEN 16 THEN '销售单' WHEN 17 THEN '退货单' END"));
    // The three parts are joined without a separator: a printed, unapproved document to be
    // delivered reads 需送货已打印未审核.
    c.add(QStringLiteral("InoutName"), QStringLiteral("(CASE WHEN coalesce(a.YewuFlag, 0) & 1 = 1 THEN '需送货' ELSE '' END)"
                                                      " || (CASE WHEN %1 THEN '未打印' ELSE '已打印' END)"
                                                      " || (CASE WHEN %2 THEN '未审核' ELSE '已审核' END)")
                                                          .arg(flagsClear("a.InOutFlags", stockflag::Printed),
                                                               flagsClear("a.InOutFlags", stockflag::Approved)));
    c.add(QStringLiteral("ZDManName"), QStringLiteral("p1.C_name"), staff.arg(QStringLiteral("p1"), QStringLiteral("ZDMan")));
    c.add(QStringLiteral("SellManName"), QStringLiteral("p2.C_name"), staff.arg(QStringLiteral("p2"), QStringLiteral("SellMan")));
    c.add(QStringLiteral("CheckManName"), QStringLiteral("p3.C_name"), staff.arg(QStringLiteral("p3"), QStringLiteral("CheckMan")));
    c.add(QStringLiteral("PrintManName"), QStringLiteral("p4.C_name"), staff.arg(QStringLiteral("p4"), QStringLiteral("PrintMan")));
    c.add(QStringLiteral("ShiyongManName"), QStringLiteral("p5.C_name"), staff.arg(QStringLiteral("p5"), QStringLiteral("ShiyongMan")));
    c.add(QStringLiteral("EndHuifangManName"), QStringLiteral("p6.C_name"),
          staff.arg(QStringLiteral("p6"), QStringLiteral("EndHuifangMan")));
    c.add(QStringLiteral("SellManName2"), QStringLiteral("p7.C_name"), staff.arg(QStringLiteral("p7"), QStringLiteral("SellMan2")));
    c.add(QStringLiteral("ClientName"), QStringLiteral("k.ClientName"), QStringLiteral("LEFT JOIN ClientInfo k ON k.ClientID = a.ClientID"));
    c.add(QStringLiteral("DepartName"), QStringLiteral("d.DepartName"), QStringLiteral("LEFT JOIN Department d ON d.DepartID = a.DepartID"));
    return c;
}

// The boxes of the query, in the order the statement appends them.
const ListFilter<SalesFilter>& salesBoxes()
{
    using F = SalesFilter;
    // The table holds pointers to filter members and not their values, so one table serves every
    // filter. Split sources are hidden unless withSplitSources is set. Payment choices 3 and 4 are
    // exact opposites: 3 takes documents with no SYDate and a DJMoneys other than 0, 4 takes the
    // rest. Choice 2 tests what is left of DJMoneys: 500 less 200 matches, 500 less 500 does not.
    // State 5 compares two flags at once, printed and not yet approved. The salesman role matches
    // either salesman of the document. The numbers used here are the ones pickerMode sets, so
    // change both together.
    static const ListFilter<F> boxes =
        ListFilter<F>()
            .whenClear(&F::withSplitSources, flagsClear("a.InOutFlags", stockflag::SplitHidden))
            .whenSet(&F::receiptPicker, QStringLiteral("(%1 OR %2)")
                .arg(flagsClear("a.InOutFlags", stockflag::SplitPart),
                     flagsSet("a.InOutFlags", stockflag::SplitSuperseded | stockflag::SplitHidden)))
            .dateRanges({&F::range1, &F::range2}, {"a.InOutDate", "a.PrintDate", "a.CheckDate", "a.SonghuoDate",
                                                   "a.EndHuifangDate", "a.NextSkDate", "a.SYDate"})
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
            .equalsText("a.CustomCode", &F::customCode)
            .contains("a.Invoice", &F::invoice)
            .choice(&F::delivery, {{1, "coalesce(a.YewuFlag, 0) & 1 = 1"}, {2, "coalesce(a.YewuFlag, 0) & 1 = 0"}})
            .choice(&F::state, {{1, flagsClear("a.InOutFlags", stockflag::Approved)},
                                {2, flagsSet("a.InOutFlags", stockflag::Approved)},
                                {3, flagsClear("a.InOutFlags", stockflag::Printed)},
                                {4, flagsSet("a.InOutFlags", stockflag::Printed)},
                                {5, flagsCondition("a.InOutFlags", stockflag::Printed | stockflag::Approved, stockflag::Printed)}})
            .choice(&F::payment, {{1, "coalesce(a.SYmoneys, 0) = 0 AND coalesce(a.DJMoneys, 0) <> 0"},
                                  {2, "coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) <> 0 AND coalesce(a.DJMoneys, 0) <> 0"},
                                  {3, "a.SYDate IS NULL AND coalesce(a.DJMoneys, 0) <> 0"},
                                  {4, "(a.SYDate IS NOT NULL OR coalesce(a.DJMoneys, 0) = 0)"}})
            .choice(&F::typeItem, {{1, "a.InOutType = 16"},
                                   {2, "a.InOutType = 17"},
                                   {3, QStringLiteral("a.InOutType = 16 AND %1")
                                       .arg(flagsSet("a.InOutFlags", stockflag::SplitSuperseded | stockflag::SplitHidden))},
                                   {4, QStringLiteral("a.InOutType = 16 AND %1").arg(flagsSet("a.InOutFlags", stockflag::SplitPart))}})
            .person(&F::person, &F::personRole,
                    {"(a.SellMan = %1 OR a.SellMan2 = %1)", "a.CheckMan", "a.ZDMan", "a.PrintMan", "a.EndHuifangMan"},
                    "%1 IN (a.SellMan, a.SellMan2, a.CheckMan, a.ZDMan, a.PrintMan, a.EndHuifangMan)")
            // a recorded follow-up is bit 64 (bit 32 marks the parts of a batch split)
            .choice(&F::visited, {{1, flagsSet("a.InOutFlags", stockflag::FollowedUp)}, {2, flagsClear("a.InOutFlags", stockflag::FollowedUp)}})
            .textCondition(&F::visitResult, "(a.HuifangEnd = %1 OR a.YewuHuifangResult = %1)");
    return boxes;
}

} // namespace

ListQuery salesQuery(const DataScopes& scopes, const SalesFilter& f, const QStringList& fields)
{
    static const ListColumns columns = salesColumns();
    // This condition stands under every filter, so the boxes can only narrow the list within sales
    // and returns.
    ListQuery q(columns, QStringLiteral("a.InOutType IN (16, 17)"));
    q.readFields(fields);
    salesBoxes().apply(q, f);
    // The scopes are added apart from the boxes, so no filter choice lifts them. ZDMan is the
    // column by which an operator limited to his own records is tested.
    q.documentScopes(scopes, PartnerKind::Customer, QStringLiteral("a.ZDMan"));
    // Newest documents come first; the record number separates documents of the same date, which
    // keeps the lines of each together, and the line key orders them within it.
    return q.orderBy(QStringLiteral("a.InOutDate DESC, a.InOutRecnum DESC, b.MXRecNum"));
}

// Turns the number a picker is opened with into choices for the boxes of salesBoxes. A number not
// handled here leaves the PickerMode as constructed.
PickerMode pickerMode(int mode)
{
    PickerMode m;
    switch (mode) {
    case 1: m.state = 1; break;
    // Approved documents of type 16 only, so returns are left out.
    case 2: m.state = 2; m.typeItem = 1; break;
    // Sales that are printed but still await approval.
    case 5: m.state = 5; m.typeItem = 1; break;
    // Printed documents without a SYDate whose DJMoneys is not 0. withSplitSources must go with
    // receiptPicker: otherwise the condition hiding split sources would take away documents that
    // the receipt condition admits. No typeItem is set, so the mode does not narrow to sales.
    case 100:
        m.state = 4;
        m.payment = 3;
        m.withSplitSources = true;
        m.receiptPicker = true;
        break;
    default: break;
    }
    return m;
}

RowCommands rowCommands(int type, int flags, bool separateApproval, const Workstation& ws)
{
    auto right = [&ws](Right r) { return ws.right(r); };
    RowCommands c;
    const bool sale = type == int(StockDocType::SalesOutbound), ret = type == int(StockDocType::SalesReturn);
    // Any other type gets the commands as constructed, before a right is asked for.
    if (!sale && !ret) return c;
    // the document's state and its life cycle's commands as the kind tells them, under the
    // query's rights
    const lifecycle::DocKind life = stock::stockDocumentLife(type);
    lifecycle::RowState state = lifecycle::rowState(life, flags);
    // Where approval is no step of its own, printing approves as well. This must be set before
    // lifecycle::commands decides, since the flags alone do not tell it.
    state.printingApproves = !separateApproval;
    lifecycle::KindRights rights;
    // Only the edit right depends on the type; delete, approval and reprint use the same rights
    // for sales and returns.
    rights.edit = sale ? Right::SalesOutboundEdit : Right::SalesReturnEdit;
    rights.remove = Right::SalesQueryPrivilegedDelete;
    rights.approve = Right::SalesApproval;
    rights.reprint = Right::SalesQueryPrivilegedPrint;
    const lifecycle::RowCommands k = lifecycle::commands(life, state, right, rights);
    c.edit = k.edit;
    c.reprint = k.reprint;
    c.approve = k.approve;
    c.remove = k.remove;
    // Decided here and not by the life cycle: an approved sale can be returned by an operator with
    // the return right, while a return is not offered for returning again.
    c.returnGoods = sale && state.approved && right(Right::SalesReturn);
    // Depends on the right alone; neither printing nor approval withdraws it.
    c.privilegedEdit = right(Right::SalesPrivilegedEdit);
    return c;
}

namespace {

// The stored sale or return with the query's sales kind.
std::unique_ptr<stock::StockDocument> loadForQuery(int InOutRecnum, const Workstation& env)
{
    // The type is read first because a StockDocument is constructed with its kind before it can
    // load. A type without a query kind and a failed load both end in null, which the callers
    // report as a missing document.
    const int type = env.db->scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                    {{QStringLiteral(":r"), InOutRecnum}})
                         .toInt();
    const SalesOutKind* kind = SalesQueryKindOf(type);
    if (!kind) return nullptr;
    auto doc = std::make_unique<stock::StockDocument>(*kind, env);
    if (!doc->load(InOutRecnum)) return nullptr;
    return doc;
}

} // namespace

// Tells whether a delete would be refused, without deleting. The row is read without a lock, so
// the answer holds only for that moment; deleteSalesDocument loads the document anew.
StepResult checkSalesDelete(int InOutRecnum, const Workstation& env)
{
    SqlResult r = env.db->run(QStringLiteral("SELECT InOutNo, InOutFlags, coalesce(DepartID, 0) FROM StoreGoodsInOut"
                                             " WHERE InOutRecnum = :r AND InOutType IN (16, 17)"),
                              {{QStringLiteral(":r"), InOutRecnum}});
    // A record of another type is answered like one that does not exist, because the statement
    // asks for types 16 and 17 only.
    if (!r.next()) return StepResult::refuse(stocktext::NoDocument);
    DeletedSale sale;
    sale.InOutRecnum = InOutRecnum;
    sale.InOutNo = r.value(0).toString().trimmed();
    sale.InOutFlags = r.value(1).toInt();
    // A document without a department is passed on as department 0.
    sale.DepartID = r.value(2).toInt();
    return checkSaleDeletable(*env.db, sale);
}

StepResult deleteSalesDocument(int InOutRecnum, const Workstation& env)
{
    auto doc = loadForQuery(InOutRecnum, env);
    // The query's kind makes this the privileged delete, with its own right and log text, and not
    // the delete of the sales form.
    return doc ? doc->remove() : StepResult::refuse(stocktext::NoDocument);
}

StepResult reprintSalesDocument(int InOutRecnum, const Workstation& env)
{
    auto doc = loadForQuery(InOutRecnum, env);
    // Takes the privileged print, so the reprint runs under the query's kind; a document that
    // cannot be loaded gets the same refusal as in the delete.
    return doc ? doc->privilegedPrint() : StepResult::refuse(stocktext::NoDocument);
}

} // namespace sales
