/*
 * Builds the statements behind the order lists and decides which steps an order is open for. The
 * query and the due list share one set of columns, one filter and the operator's scopes; the lists
 * about a single order each have their own statement, narrowed by bound values. For the steps,
 * hubRow reduces a dataset row to type, flags and completion, and readyFor judges that row by the
 * order's kind. hubCommands adds the operator's rights to that judgement, and orderReadyFor
 * repeats it on a freshly read row, so both follow the same rule.
 */
#include "MadeOrderQuery.h"

#include "MadeOrderKind.h"
#include "MadeTexts.h"
#include "docs/LifeCycle.h"
#include "names/Documents.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace production {

namespace {

// The orders with their product and the names the lists show, each name by a join on the key
// of its small table, made only when the name is read. The eight persons' names come from one
// map of the staff (code → name) built once per statement: eight joins of the staff made a
// statement of fifteen tables whose planning alone cost more than reading a month. Always read:
// the order's key, number, type and flags and its completion date, which the commands test.
ListColumns orderColumns()
{
    // An aggregate without GROUP BY yields exactly one row, so the cross join neither multiplies
    // nor drops orders, even with an empty staff table. A code that is not in the map reads as
    // null, as a left join would give. jsonb_object_agg refuses a null key, so C_code has to be
    // filled in each staff row.
    const QString staff = QStringLiteral("cross join (select jsonb_object_agg(C_code, C_name) as m from DepartPeson) n");
    ListColumns c(QStringLiteral("MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode"),
                  {QStringLiteral("ScRecNum"), QStringLiteral("InOutNo"), QStringLiteral("InOutType"), QStringLiteral("InOutFlags"),
                   QStringLiteral("SuccEndDate")});
    c.addColumnsOf(QStringLiteral("a"),
                   {"ScRecNum", "InOutNo", "InOutType", "InOutFlags", "InOutDate", "MadeGoodscode", "MadeNumber", "SuccNumber",
                    "BanCengNumber", "MadePrice", "DJMoneys", "SYmoneys", "StoreID", "ClientID", "DepartID", "UserName",
                    "UserTele", "UserAddress", "OldInOutNo", "DesignCode", "MadeBaoCode", "BeginDate", "EndDate", "PrintDate",
                    "CheckDate", "Notes", "SYDate", "NextSkDate", "NexCkeckDate", "SuccEndDate", "SHLV", "SuccEndNote",
                    "CBHSDate", "CBMoneys", "CLCB", "GSCB", "YSCB", "OTCB", "OTCB2", "OTCB3", "CBNote"});
    c.addColumnsOf(QStringLiteral("c"), {"SelfCode", "GoodsCode", "ChucangCode", "GoodsName", "Model", "Style"});
    // The join travels with its column, so the alias s exists in statements that read StoreName
    // and can't be counted on elsewhere. The same holds for n, k and d below. Left joins keep
    // orders whose store, client or department is empty.
    c.add(QStringLiteral("StoreName"), QStringLiteral("s.TypeName"), QStringLiteral("left join YansecimaKf s on s.StoreID = a.StoreID"));
    c.add(QStringLiteral("ZDManName"), QStringLiteral("n.m ->> a.InputMan"), staff);
    c.add(QStringLiteral("SellManName"), QStringLiteral("n.m ->> a.SellMan"), staff);
    c.add(QStringLiteral("PrintManName"), QStringLiteral("n.m ->> a.PrintMan"), staff);
    c.add(QStringLiteral("MassManName"), QStringLiteral("n.m ->> a.MassMan"), staff);
    c.add(QStringLiteral("SafeManName"), QStringLiteral("n.m ->> a.SafeMan"), staff);
    c.add(QStringLiteral("CheckManName"), QStringLiteral("n.m ->> a.CheckMan"), staff);
    c.add(QStringLiteral("SuccEndManName"), QStringLiteral("n.m ->> a.SuccEndMan"), staff);
    c.add(QStringLiteral("CBHSManName"), QStringLiteral("n.m ->> a.CBHSMan"), staff);
    c.add(QStringLiteral("ClientName"), QStringLiteral("k.ClientName"), QStringLiteral("left join ClientInfo k on k.ClientID = a.ClientID"));
    c.add(QStringLiteral("DepartName"), QStringLiteral("d.DepartName"), QStringLiteral("left join Department d on d.DepartID = a.DepartID"));
    return c;
}

ListQuery orderList(const QStringList& fields)
{
    // Built on the first call and reused by the later ones, as the columns don't depend on the
    // operator or the filter. The neutral condition "1 = 1" gives the later conditions something
    // to be appended to.
    static const ListColumns columns = orderColumns();
    ListQuery q(columns, QStringLiteral("1 = 1"));
    q.readFields(fields);
    return q;
}

// The filter's boxes in the order the lists append them.
const ListFilter<MadeOrderFilter>& madeOrderBoxes()
{
    using F = MadeOrderFilter;
    // The boxes hold pointers to members, not values, so one static list serves each filter passed
    // to apply. The conditions written out here name columns of a and c, the two tables in the
    // fixed join; a condition on an optional alias would fail whenever its field is not read. A
    // choice value of 0 has no entry and so adds no condition. Approval 3 asks for the approved
    // flag and no completion date, while 4 tests the date alone.
    static const ListFilter<F> boxes =
        ListFilter<F>()
            .dateRanges({&F::range1, &F::range2}, {"a.InOutDate", "a.PrintDate", "a.CheckDate", "a.SuccEndDate", "a.CBHSDate"},
                        ListFilter<F>::OtherKinds::First)
            .id("a.StoreID", &F::storeId)
            .id("a.ClientID", &F::clientId)
            .id("a.DepartID", &F::departId)
            .contains("c.SelfCode", &F::selfCode)
            .contains("c.GoodsName", &F::goodsName)
            .contains("c.Model", &F::model)
            .goodsFolder(&F::folderId)
            .contains("a.UserName", &F::userName)
            .contains("a.UserTele", &F::userTele)
            .equalsText("a.UserAddress", &F::userAddress)
            .contains("a.InOutNo", &F::inOutNo)
            .contains("a.MadeBaoCode", &F::quotationNo)
            .contains("a.DesignCode", &F::designNo)
            .contains("a.OldInOutNo", &F::planNo)
            .contains("a.Notes", &F::note)
            .containsIn(&F::noteKind, {"a.SuccEndNote", "a.CBNote"}, &F::noteText)
            .textCondition(&F::notes, "a.ScRecNum in (select ScRecNum from MadeInfo_Stuff"
                                      " where Notes ILIKE '%' || like_escape(%1) || '%' ESCAPE '\\')")
            .choice(&F::approval, {{1, flagsClear("a.InOutFlags", madeflag::Approved)},
                                   {2, flagsSet("a.InOutFlags", madeflag::Approved)},
                                   {3, QStringLiteral("%1 and a.SuccEndDate is null").arg(flagsSet("a.InOutFlags", madeflag::Approved))},
                                   {4, "a.SuccEndDate is not null"}})
            .choice(&F::print, {{1, flagsClear("a.InOutFlags", madeflag::Printed)}, {2, flagsSet("a.InOutFlags", madeflag::Printed)}})
            .choice(&F::type, {{1, "a.InOutType = 0"}, {2, "a.InOutType = 1"}})
            .whenSet(&F::openPayment, "a.SYDate is null and coalesce(a.DJMoneys, 0) <> 0")
            .person(&F::person, &F::personRole,
                    {"a.SellMan", "a.SafeMan", "a.MassMan", "a.InputMan", "a.PrintMan", "a.CheckMan", "a.SuccEndMan", "a.CBHSMan"},
                    "a.SellMan");
    return boxes;
}

// The filter's conditions and the scopes.
void applyFilter(ListQuery& q, const DataScopes& scopes, const MadeOrderFilter& f)
{
    // The scopes are added whatever the filter holds, so an empty filter still stays within them.
    madeOrderBoxes().apply(q, f);
    q.documentScopes(scopes, PartnerKind::SupplierOrCustomer, QStringLiteral("a.InputMan"));
}

} // namespace

ListQuery madeOrderQuery(const DataScopes& scopes, const MadeOrderFilter& filter, const QStringList& fields)
{
    ListQuery q = orderList(fields);
    applyFilter(q, scopes, filter);
    // ScRecNum settles the order among orders of the same date, so repeated reads list them alike.
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.ScRecNum desc"));
}

// The bound is the midnight after the last day counted, so a due date with a time of day still
// falls in. With days = 3 on 10 May the limit is EndDate < 14 May, and 13 May 23:59 is listed.
// With days = 0 the list ends with today, and with -1 it holds just the orders due before today.
ListQuery madeDueQuery(const DataScopes& scopes, const MadeOrderFilter& filter, int days, const QStringList& fields)
{
    ListQuery q = orderList(fields);
    // DATEDIFF(day, today, EndDate) <= days, written so that the due index serves it
    q.where(QStringLiteral("a.SuccEndDate is null and a.EndDate is not null and a.EndDate < localtimestamp::date + :days + 1"),
            {{QStringLiteral(":days"), days}});
    applyFilter(q, scopes, filter);
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.ScRecNum desc"));
}

ListQuery madeLinesQuery(int ScRecNum, bool issuedOnly)
{
    // The first counter that is not null is the base, so an issued quantity of 0 counts as issued
    // and does not fall back to the prepared one. Example: Amount 10, ZBAmount 8, LYAmount null,
    // SYAmount 3, TJAmount 1 gives 8 - 3 - 1 = 4, but with issuedOnly 0 - 3 - 1 = -4. The result
    // is not cut off at zero.
    const QString remaining =
        issuedOnly ? QStringLiteral("coalesce(a.LYAmount, 0) - coalesce(a.SYAmount, 0) - coalesce(a.TJAmount, 0)")
                   : QStringLiteral("coalesce(a.LYAmount, a.ZBAmount, a.Amount, 0) - coalesce(a.SYAmount, 0) - coalesce(a.TJAmount, 0)");
    // Four separate left joins on the staff, because each counter has its own person and a line
    // not yet prepared or issued has none. The text put in for %1 is one of the two fixed
    // expressions above, so no typed value enters the statement this way.
    ListQuery q(QStringLiteral("select b.SelfCode, a.GoodsCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.GoodsState,"
                               " a.Amount, a.SalePrice, round(a.Amount * a.SalePrice, 4) as Moneys, a.Notes,"
                               " a.ZBAmount, a.ZBDate, pz.C_name as ZBManName, a.LYAmount, a.LYDate, pl.C_name as LYManName,"
                               " a.SYAmount, a.SYDate, ps.C_name as SYManName, a.TJAmount, a.TJDate, pt.C_name as TJManName,"
                               " %1 as YuAmount, a.RecNum"
                               " from MadeInfo_Stuff a join GoodsInfoList b on a.GoodsCode = b.GoodsCode"
                               " left join DepartPeson pz on pz.C_code = a.ZBMan left join DepartPeson pl on pl.C_code = a.LYMan"
                               " left join DepartPeson ps on ps.C_code = a.SYMan left join DepartPeson pt on pt.C_code = a.TJMan"
                               " where 1 = 1")
                    .arg(remaining));
    q.equals(QStringLiteral("a.ScRecNum"), ScRecNum);
    return q.orderBy(QStringLiteral("a.RecNum"));
}

ListQuery madeStockQuery(const QString& number)
{
    // The type list in the WHERE and the CASE for TypeName belong together: a type added to the
    // list alone would show a null name. CBMoneys counts a missing cost price as 0, while CBPrice
    // itself stays null, so the two cases can still be told apart.
    ListQuery q(QStringLiteral(
        "select a.InOutRecnum, a.InOutNo, a.InOutType, a.InOutDate, a.InOutFlags,"
        " case a.InOutType when 18 then '材料入库单' when 19 then '材料出库单' when 20 then '生产入库单' end as TypeName,"
        " s.TypeName as StoreName, c.SelfCode, b.GoodsCode, c.GoodsName, c.Model, c.Style, c.Unit, b.GoodsState,"
        " b.Amount, b.SalePrice, round(b.Amount * b.SalePrice, 4) as Moneys, b.CBPrice,"
        " round(b.Amount * coalesce(b.CBPrice, 0), 4) as CBMoneys, b.Notes, a.Note, p.C_name as SellManName"
        " from StoreGoodsInOut a"
        " join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
        " join GoodsInfoList c on b.GoodsCode = c.GoodsCode"
        " left join YansecimaKf s on s.StoreID = a.StoreID"
        " left join DepartPeson p on p.C_code = a.SellMan"
        " where a.InOutType in (18, 19, 20)"));
    q.equals(QStringLiteral("a.YewuCode"), number.trimmed());
    // Documents run from newest to oldest, but the lines inside one document keep their ascending
    // order by MXRecNum.
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum"));
}

ListQuery madeStepsQuery(int ScRecNum, int product)
{
    // the order's condition stands in the join: a step with progress rows of other orders
    // but none of this one is still listed, once
    ListQuery q(QStringLiteral(
        "select a.*, ps.C_name as SellManName, d.DepartName, pu.C_name as UpdateManName,"
        " b.SetIDMixOf, b.UpdateDate, b.BeginDate, b.EndDate, b.TypeNote,"
        " coalesce(a.SetMixOf, 0) * 0.01 * coalesce(b.SetIDMixOf, 0) as WcMixOf"
        " from MadeTypeSet a left join MadeType_Detail b on a.SetID = b.SetID and b.ScRecNum = :order"
        " left join DepartPeson ps on ps.C_code = coalesce(b.SellMan, a.SellMan)"
        " left join Department d on d.DepartID = coalesce(b.DepartID, a.DepartID)"
        " left join DepartPeson pu on pu.C_code = b.UpdateMan"
        " where a.MuluID = dbo.fn_GetMadeTypeSetID(:product)"));
    // Both values are bound by name because they stand inside the statement, one in the join and
    // one as a function argument, where equals could not place them. A step's person and
    // department come from the order's progress row if it has them, otherwise from the step.
    // WcMixOf for SetMixOf 40 and SetIDMixOf 50 is 40 × 0.01 × 50 = 20; a step without progress
    // gives 0.
    q.bindValue(QStringLiteral(":order"), ScRecNum).bindValue(QStringLiteral(":product"), product);
    return q.orderBy(QStringLiteral("a.SetID"));
}

ListQuery madeLogQuery(int ScRecNum)
{
    // Rows with another SFlag are left out here, whichever order they belong to.
    ListQuery q(QStringLiteral("select a.*, p.C_name as ZdManName from MadeInfo_Log a"
                               " left join DepartPeson p on p.C_code = a.InputMan where a.SFlag = 0"));
    q.equals(QStringLiteral("a.ScRecNum"), ScRecNum);
    return q.orderBy(QStringLiteral("a.RecNum desc"));
}

ListQuery madeHoursQuery(int ScRecNum)
{
    // The condition on ItemID stands in the join and not in the WHERE, so hours whose time slot
    // has no entry in the lookup list are kept, with a null WorkTimeName.
    ListQuery q(QStringLiteral("select a.*, p.C_name as SellManName, d.DepartName, v.SBValues as WorkTimeName"
                               " from MadeManListGs a"
                               " left join DepartPeson p on p.C_code = a.SellMan"
                               " left join Department d on d.DepartID = a.DepartID"
                               " left join SBItemValue v on v.ItemID = 24 and v.ValueOrder = a.WorkTimeDuan"
                               " where a.TypeFlag = 0"));
    q.equals(QStringLiteral("a.ScRecNum"), ScRecNum);
    return q.orderBy(QStringLiteral("a.BeginDate, a.WorkTimeDuan, a.SellMan"));
}

ListQuery madeMovementsQuery(int ScRecNum, int changeFlag)
{
    // The goods are joined strictly and the person loosely: a movement whose material is no longer
    // in GoodsInfoList is not listed, while one without a known person is.
    ListQuery q(QStringLiteral("select a.*, c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit,"
                               " round(a.Amount * a.SalePrice, 4) as Moneys, p.C_name as InputManName"
                               " from MadeChangeStuff a join GoodsInfoList c on a.GoodsCode = c.GoodsCode"
                               " left join DepartPeson p on p.C_code = a.InputMan where 1 = 1"));
    q.equals(QStringLiteral("a.ScRecNum"), ScRecNum).equals(QStringLiteral("a.ChangeFlag"), changeFlag);
    return q.orderBy(QStringLiteral("a.InputDate, a.GoodsCode"));
}

ListQuery madeCheckRecordsQuery(const QString& number, int danjuType)
{
    ListQuery q(QStringLiteral("select a.*, p.C_name as JsManName, d.DepartName from Made_FuzhuInfo a"
                               " left join DepartPeson p on p.C_code = a.JsMan"
                               " left join Department d on d.DepartID = a.DepartID where 1 = 1"));
    // These records are found by the order's number, not by its ScRecNum, so the number is trimmed
    // before it is compared.
    q.equals(QStringLiteral("a.InfoCode"), number.trimmed()).equals(QStringLiteral("a.DanjuType"), danjuType);
    return q.orderBy(QStringLiteral("a.DanDate desc, a.FuRecNum desc"));
}

HubRow hubRow(const DataSet& list)
{
    // Covers a closed list as well as one whose cursor is out of range. Type -1 then makes
    // readyFor and hubCommands offer nothing, so callers need no test of their own.
    const int row = list.isActive() ? list.currentRow() : -1;
    if (row < 0 || row >= list.recordCount()) return HubRow{-1, 0, false};
    return HubRow{list.value(row, QStringLiteral("InOutType")).toInt(), list.value(row, QStringLiteral("InOutFlags")).toInt(),
                  !list.value(row, QStringLiteral("SuccEndDate")).isNull()};
}

bool readyFor(const HubRow& row, HubStep step)
{
    const MadeOrderKind* kind = madeOrderKind(row.type);
    // An unknown type is ready for nothing, whatever its flags say.
    if (!kind) return false;
    // approved and printed as the kind reads its state column; completed by the date the
    // completion writes (the kind's save and delete know no completion of their own)
    const lifecycle::RowState s = lifecycle::rowState(kind->life(), row.flags);
    // The completion date blocks the first four steps but not the others: an approved and
    // completed order refuses Material and Progress, yet still allows Intake and View.
    // PrivilegedEdit looks at the printed state alone. There is no default label, so a compiler
    // can warn when a new HubStep has no case.
    switch (step) {
    case HubStep::Material:
    case HubStep::Completion: return s.approved && !row.completed;
    case HubStep::Progress:
    case HubStep::Dispatch: return s.approved && !row.completed && kind->hasProcess();
    case HubStep::Intake:
    case HubStep::View: return s.approved;
    case HubStep::PrivilegedEdit: return s.printed;
    case HubStep::Payment: return s.approved && kind->type() == MadeType::Outsourcing;
    }
    return false;
}

HubCommands hubCommands(const HubRow& row, const std::function<bool(Right)>& has)
{
    HubCommands h;
    const MadeOrderKind* kind = madeOrderKind(row.type);
    // All commands are still false at this point, so a row without a kind offers nothing, not even
    // the entries that go by rights alone.
    if (!kind) return h;
    const lifecycle::DocKind life = kind->life();
    // Edit and reprint come from the kind's own life cycle rules, which weigh the row's state and
    // the rights together.
    const lifecycle::RowCommands c = lifecycle::commands(life, lifecycle::rowState(life, row.flags), has);
    h.edit = c.edit;
    h.reprint = c.reprint;
    // Tracking and pictures depend on the right alone; the order may be in any state.
    h.tracking = has(kind->trackingRight());
    h.pictures = has(kind->picturesRight());
    // The sequence must match HubCommands::material: prepare, issue, use, return. The same numbers
    // 0 to 3 select the movements in madeMovementsQuery.
    const Right material[4] = {Right::MaterialPreparation, Right::MaterialIssue, Right::MaterialUsage, Right::MaterialReturn};
    for (int i = 0; i < 4; ++i) h.material[i] = readyFor(row, HubStep::Material) && has(material[i]);
    // State and right must both hold. The right is asked second, so it is not looked up for an
    // order that isn't ready.
    h.completion = readyFor(row, HubStep::Completion) && has(Right::CompletionCost);
    h.progress = readyFor(row, HubStep::Progress) && has(Right::ProcessProgress);
    h.dispatch = readyFor(row, HubStep::Dispatch) && has(Right::DispatchHours);
    // by rights only; the forms test the order's state themselves (orderReadyFor)
    h.semiIntake = has(Right::SemiFinishedIntake);
    h.semiToFinished = has(Right::SemiToFinished);
    h.finishedIntake = has(Right::FinishedIntake);
    h.privilegedEdit = has(Right::ProductionPrivilegedEdit);
    return h;
}

StepResult reprintMadeOrder(int ScRecNum, const Workstation& ws)
{
    // the order's kind by its type, then the kind's own step on the order of that kind
    const QVariant type = ws.connection().scalar(QStringLiteral("SELECT InOutType FROM MadeInfoMaster WHERE ScRecNum = :r"),
                                                 {{QStringLiteral(":r"), ScRecNum}});
    // A null type means the order was not found. It is refused with the same text as a type that
    // has no kind, before any step is started.
    const MadeOrderKind* kind = type.isValid() && !type.isNull() ? madeOrderKind(type.toInt()) : nullptr;
    if (!kind) return StepResult::refuse(madetext::NoOrder);
    // The type above was read without a lock, so it serves to choose the kind; the state is tested
    // by markReprinted itself.
    const Result<lifecycle::KindRow> r = lifecycle::markReprinted(kind->life(), ScRecNum, ws);
    return r ? StepResult::done() : r.refusal();
}

StepResult orderReadyFor(Connection& db, int ScRecNum, HubStep step, bool lock)
{
    // One sentence covers both a missing order and one in the wrong state, so the caller can't
    // tell them apart from the refusal.
    const QString refusal = step == HubStep::Completion ? madetext::NotApprovedOrCompleted : madetext::NotApproved;
    DataSet h(db);
    // The strict join on the product refuses an order whose product is gone, in line with the
    // lists, which don't show it either. OF a limits the lock to the order's row, so the product
    // row stays free for others. A row lock lasts until its transaction ends, so with lock set the
    // call has to run inside the transaction that saves; otherwise the state could change between
    // the test and the save.
    h.open(QStringLiteral("SELECT a.InOutType, a.InOutFlags, a.SuccEndDate FROM MadeInfoMaster a"
                          " JOIN GoodsInfoList c ON c.GoodsCode = a.MadeGoodscode WHERE a.ScRecNum = :r")
               + (lock ? QStringLiteral(" FOR UPDATE OF a") : QString()),
           {{QStringLiteral(":r"), ScRecNum}});
    // hubRow reads the dataset's current row, which here is the single order just opened. The
    // empty case is tested first.
    if (h.isEmpty() || !readyFor(hubRow(h), step)) return StepResult::refuse(refusal);
    return StepResult::done();
}

} // namespace production
