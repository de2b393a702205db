/*
 * Works out a wage month's period, runs the month's calculation in the database, and builds the
 * queries over wages, commissions, rewards and piece-work. A run goes from settings to period to
 * procedure to log line, and is committed last. The list functions only compose a ListQuery from a
 * filter, while the piece-work list and its summary share one set of conditions. Locking, approval
 * and deletion of piece-work go through the shared life cycle, which is steered by the description
 * in pieceWorkLife. Refusals come back as StepResult values.
 */
#include "Wages.h"

#include "db/DataSet.h"
#include "names/PrintKinds.h"

namespace accounts {

namespace {
const QString p(const char* name) { return QString::fromLatin1(name); }
} // namespace

// Only the lowest bit of dayFlag decides. For March 2024 with day1 26, the bit set gives 26
// February to 25 March; with the bit clear it gives 1 to 31 March.
std::optional<WagePeriod> wagePeriod(int year, int month, int dayFlag, int day1)
{
    const QDate first(year, month, 1);
    // A month outside 1 to 12 ends here, before any date arithmetic.
    if (!first.isValid()) return std::nullopt;
    if ((dayFlag & 1) == 0) return WagePeriod{first, first.addMonths(1).addDays(-1)};
    const QDate before = first.addMonths(-1);
    const QDate begin(before.year(), before.month(), day1);
    // QDate does not roll an impossible day over: day1 31 for March would be 31 February, which is
    // invalid, so there is no period.
    if (!begin.isValid()) return std::nullopt;
    return WagePeriod{begin, begin.addMonths(1).addDays(-1)};
}

std::optional<WagePeriod> readWagePeriod(int year, int month, Connection& db)
{
    DataSet q(db);
    q.open(QStringLiteral("select DayFlag, Day1, Day2 from SysSetInfo where Infocode = 1"));
    // Without a settings row the flag counts as 0, which gives the plain calendar month; day1 then
    // plays no part.
    return wagePeriod(year, month, q.isEmpty() ? 0 : q.asInteger(p("DayFlag")), q.isEmpty() ? 1 : q.asInteger(p("Day1")));
}

bool monthCalculated(int year, int month, Connection& db)
{
    // One row is enough to prove a run, so the query stops at the first and only tests whether a
    // value came back.
    return !db.scalar(QStringLiteral("select RepGsNum from FixRepGs where GzYear = :y and GzMonth = :m limit 1"),
                      {{p(":y"), year}, {p(":m"), month}})
                .isNull();
}

StepResult runWages(const Workstation& ws, int year, int month)
{
    // The right and the period are settled before the transaction opens, so a refusal leaves
    // nothing to roll back.
    if (!ws.right(Right::WageCalculation)) return StepResult::refuse(WageNoRight);
    Connection& db = ws.connection();
    const std::optional<WagePeriod> period = readWagePeriod(year, month, db);
    if (!period) return StepResult::refuse(BadPeriod);
    Transaction t(db);
    // "set local" lasts until the transaction ends, so it has to follow the opening of t; the long
    // limit then covers the procedure without staying on the connection.
    db.execute(QStringLiteral("set local statement_timeout = '1800s'"));
    db.execute(QStringLiteral("call dbo.P_InertRepCalGs(:b, :e, :op)"),
               {{p(":b"), period->begin}, {p(":e"), period->end}, {p(":op"), ws.operatorId}});
    // Read after the procedure and inside the same transaction, so the sum covers the rows just
    // written; coalesce turns a month without rows into 0.
    const Currency total = Currency::fromVariant(
        db.scalar(QStringLiteral("select coalesce(sum(SumGs), 0) from FixRepGs where GzYear = :y and GzMonth = :m"),
                  {{p(":y"), year}, {p(":m"), month}}));
    // Written before the commit so that the log line stands or falls with the run. The month is
    // padded to two digits: 3 appears as 03.
    ws.writeLog(WageLogMenu, QStringLiteral("核算") + QString::number(year) + QStringLiteral("年") +
                                 QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QStringLiteral("月") +
                                 QStringLiteral(" 提成") + QStringLiteral("，总工资：") + total.toString(2));
    t.commit();
    return StepResult::done();
}

ListQuery wageResultQuery(const WageFilter& f)
{
    // The inner join leaves out results whose staff code has no staff record, while a missing
    // department or input person only leaves its name null. The "1 = 1" gives the conditions added
    // below a where clause to extend.
    ListQuery q(QStringLiteral(
        "select d.DepartName, b.C_name, im.C_name as InputManName, a.* "
        "from FixRepGs a join DepartPeson b on a.C_code = b.C_code "
        "left join Department d on d.DepartID = b.DepartID "
        "left join DepartPeson im on im.C_code = a.InputMan where 1 = 1"));
    q.equals(p("a.GzYear"), f.year).equals(p("a.GzMonth"), f.month);
    // The third argument says whether the condition applies: department 0 and an empty person add
    // none.
    q.equals(p("b.DepartID"), f.departId, f.departId > 0);
    q.equals(p("b.C_code"), f.person, !f.person.isEmpty());
    return q.orderBy(QStringLiteral("b.DepartID, b.C_code, b.C_name"));
}

ListQuery commissionDetailQuery(const WagePeriod& period, int departId, const QString& person)
{
    // Department and person are arguments of the database function here, not where conditions, so
    // "all" needs a value of its own: -1 for the department, null for the person.
    ListQuery q(QStringLiteral("select * from dbo.P_InertRepCalGs_Mx(:b, :e, :d, :p) where 1 = 1"));
    q.bindValue(p(":b"), period.begin).bindValue(p(":e"), period.end).bindValue(p(":d"), departId > 0 ? departId : -1);
    // The null variant keeps the string type, so the parameter is still bound as text.
    q.bindValue(p(":p"), person.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(person));
    return q;
}

ListQuery rewardQuery(const RewardFilter& f)
{
    // The name and the row condition use the absolute value, so -2 and 2 both read 回访满意. Rows with
    // a null JCtype fail the where clause.
    ListQuery q(QStringLiteral(
        "select d.DepartName, b.C_name, "
        "(case coalesce(abs(a.JCtype), 0) when 1 then '投诉' when 2 then '回访满意' when 3 then '回访不满意' else '' end) "
        "as JCtypeName, im.C_name as InputManName, a.* "
        "from FixRepGs_Detail a join DepartPeson b on a.C_code = b.C_code "
        "left join Department d on d.DepartID = b.DepartID "
        "left join DepartPeson im on im.C_code = a.InputMan "
        "where abs(a.JCtype) in (1, 2, 3)"));
    if (f.dateOn) q.dateRange(p("a.DanjuDate"), f.from, f.to);
    q.equals(p("b.DepartID"), f.departId, f.departId > 0);
    q.equals(p("b.C_code"), f.person, !f.person.isEmpty());
    // Type 1 matches the positive value alone, types 2 and 3 either sign; type 0 adds no
    // condition.
    if (f.type == 1) q.where(p("a.JCtype = 1"));
    if (f.type == 2) q.where(p("abs(a.JCtype) = 2"));
    if (f.type == 3) q.where(p("abs(a.JCtype) = 3"));
    return q.orderBy(QStringLiteral("b.DepartID, b.C_code, b.C_name"));
}

// ---------------------------------------------------------------------------- piece-work
std::optional<Currency> pieceAmount(const QString& text)
{
    // Blank is kept apart from zero, so a caller can tell an amount left out from a typed 0.
    if (text.trimmed().isEmpty()) return std::nullopt;
    return Currency::parseTyped(text);
}

// Stops at the first failing field and returns its name with the sentence, so the order of the
// tests decides which message the operator sees first.
StepResult checkPieceWork(const PieceWorkInput& in)
{
    if (in.worker.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择计件员!"), p("SellMan"));
    // Only a negative id means nothing was chosen; 0 passes.
    if (in.departId < 0) return StepResult::refuse(QStringLiteral("请选择部门!"), p("DepartID"));
    if (!in.begin.isValid()) return StepResult::refuse(QStringLiteral("请输入开始时间!"), p("BeginDate"));
    if (!in.end.isValid()) return StepResult::refuse(QStringLiteral("请输入结束时间!"), p("EndDate"));
    // Equal begin and end times pass.
    if (in.end < in.begin) return StepResult::refuse(QStringLiteral("结束时间不能早于开始时间!"), p("EndDate"));
    if (in.workMoneys.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请输入工资金额!"), p("WorkMoneys"));
    // Blank was refused just above, so an empty result here can only mean text that is not a
    // number.
    const std::optional<Currency> money = pieceAmount(in.workMoneys);
    if (!money || money->isNegative()) return StepResult::refuse(QStringLiteral("工资金额必须是不小于0的数字!"), p("WorkMoneys"));
    if (!money->withinLimit()) return StepResult::refuse(Currency::beyondLimitText(QStringLiteral("工资金额")), p("WorkMoneys"));
    // The quantity is optional: blank skips these tests, but anything typed must meet the same
    // limits as the amount.
    if (!in.workValue.trimmed().isEmpty()) {
        const std::optional<Currency> value = pieceAmount(in.workValue);
        if (!value || value->isNegative()) return StepResult::refuse(QStringLiteral("工作量必须是不小于0的数字!"), p("WorkValue"));
        if (!value->withinLimit()) return StepResult::refuse(Currency::beyondLimitText(QStringLiteral("工作量")), p("WorkValue"));
    }
    if (in.inputMan.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择经办人!"), p("InputMan"));
    return StepResult::done();
}

namespace {
// Shared by the list and the summary, so both cover the same entries for one filter. Each caller
// must name MadeManListGs "a" and already have a where clause.
void pieceConditions(ListQuery& q, const PieceWorkFilter& f, const DataScopes& scopes)
{
    lifecycle::listScope(q, pieceWorkLife(), scopes);
    static const char* dates[] = {"a.InputDate", "a.PrintDate", "a.CheckDate"};
    // The index is clamped into the array, so -1 takes the input date and 7 the check date. Column
    // names come from this fixed list and never from the filter's text.
    if (f.dateOn) q.dateRange(QString::fromLatin1(dates[qBound(0, f.dateColumn, 2)]), f.from, f.to);
    q.equals(p("a.DepartID"), f.departId, f.departId > 0);
    // Slot 0 is a real choice, hence the test against 0 inclusive, unlike the department above.
    q.equals(p("a.WorkTimeDuan"), f.timeSlot, f.timeSlot >= 0);
    q.contains(p("a.Notes"), f.notes).contains(p("a.Danhao"), f.danhao);
    const lifecycle::DocKind& k = pieceWorkLife();
    // The last argument is the wanted value of the masked bit: 0 asks for entries not yet
    // approved, the bit itself for approved ones.
    if (f.approval == 1) q.where(lifecycle::stateCondition(k, k.bits.approved, 0));
    if (f.approval == 2) q.where(lifecycle::stateCondition(k, k.bits.approved, k.bits.approved));
    if (f.printState == 1) q.where(lifecycle::stateCondition(k, k.bits.printed, 0));
    if (f.printState == 2) q.where(lifecycle::stateCondition(k, k.bits.printed, k.bits.printed));
    static const char* roles[] = {"a.SellMan", "a.InputMan", "a.PrintMan", "a.CheckMan"};
    q.equals(QString::fromLatin1(roles[qBound(0, f.personRole, 3)]), f.person, !f.person.isEmpty());
}
} // namespace

ListQuery pieceWorkQuery(const PieceWorkFilter& f, const DataScopes& scopes)
{
    // xmin is PostgreSQL's system column that changes whenever a row is updated; read as text, it
    // gives the list a version to compare with later. The left joins keep entries whose staff,
    // slot or department is not found.
    ListQuery q(QStringLiteral(
        "select a.*, a.xmin::text as RowVersion, t.SBValues as WorkTimeDuanName, im.C_name as InputManName, sm.C_name as SellManName, d.DepartName, "
        "cm.C_name as CheckManName, pm.C_name as PrintManName from MadeManListGs a "
        "left join SBItemValue t on t.ItemID = 24 and t.ValueOrder = a.WorkTimeDuan "
        "left join DepartPeson im on im.C_code = a.InputMan left join DepartPeson sm on sm.C_code = a.SellMan "
        "left join DepartPeson cm on cm.C_code = a.CheckMan left join DepartPeson pm on pm.C_code = a.PrintMan "
        "left join Department d on d.DepartID = a.DepartID where a.TypeFlag = 1"));
    pieceConditions(q, f, scopes);
    return q.orderBy(QStringLiteral("a.InputDate desc"));
}

ListQuery pieceWorkSummaryQuery(const PieceWorkFilter& f, const DataScopes& scopes)
{
    // Groups by the worker's own department, whereas the department filter tests the one stored on
    // the entry, so a worker lent to department 5 shows up under that filter with their home
    // department. Entries without a staff record for SellMan drop out.
    ListQuery q(QStringLiteral(
        "select b.C_code, b.C_name, b.C_addtel, b.DepartID, d.DepartName, sum(a.WorkValue) as WorkValue, "
        "sum(a.WorkMoneys) as WorkMoneys from MadeManListGs a join DepartPeson b on a.SellMan = b.C_code "
        "left join Department d on d.DepartID = b.DepartID where a.TypeFlag = 1"));
    pieceConditions(q, f, scopes);
    // The grouping rides on a last, always true condition. It must stay after pieceConditions, as
    // a condition added later would land behind the group by.
    q.where(p("true group by d.DepartName, b.DepartID, b.C_code, b.C_name, b.C_addtel"));
    return q.orderBy(QStringLiteral("d.DepartName, b.C_code, b.C_name, b.C_addtel"));
}

const lifecycle::DocKind& pieceWorkLife()
{
    // Built once, on first use; callers share the one constant object, so the returned reference
    // stays valid.
    static const lifecycle::DocKind k = [] {
        lifecycle::DocKind d;
        d.table = p("MadeManListGs");
        d.key = p("GsRecnum");
        d.kindColumn = p("TypeFlag");
        d.kindValue = 1;
        // These are masks over the state flag, not positions: a flag of 3 is both printed and
        // approved.
        d.bits.printed = 1;
        d.bits.approved = 2;
        d.rights.add = Right::PieceWorkAdd;
        d.rights.edit = Right::PieceWorkEdit;
        d.rights.remove = Right::PieceWorkDelete;
        d.rights.print = Right::PieceWorkPrint;
        d.rights.approve = Right::PieceWorkApprove;
        d.departColumn = p("DepartID");
        d.scopeFirstOnSave = true;
        d.printKind = int(PrintKind::PieceWork);
        d.caption = PieceWorkMenu;
        d.texts.noRightAdd = PieceNoRightAdd;
        d.texts.noRightEdit = PieceNoRightEdit;
        d.texts.noRightRemove = PieceNoRightDelete;
        d.texts.noRightApprove = PieceNoRightApprove;
        d.texts.notPrinted = QStringLiteral("该单未打印，不能审核!");
        d.texts.approvedNoDelete = QStringLiteral("该单已审核，不能删除!");
        return d;
    }();
    return k;
}

namespace {
// The log line of an approval or deletion names the entry and its amount, read under the
// step's lock.
StepResult logPiece(const Workstation& ws, const QString& what, const QVariant& id, Connection& db)
{
    // Needs the row to exist still: after a deletion the select would find no amount to log.
    const Currency money = Currency::fromVariant(
        db.scalar(QStringLiteral("select WorkMoneys from MadeManListGs where GsRecnum = :r"), {{p(":r"), id}}));
    ws.writeLog(PieceWorkMenu, what + id.toString() + QStringLiteral("，金额：") + money.toString(2));
    return StepResult::done();
}
} // namespace

StepResult lockPieceForSave(const Workstation& ws, int id, const lifecycle::SeenState& seen, const HeaderValues& record)
{
    return lifecycle::lockForSave(pieceWorkLife(), id, ws, seen, record);
}

StepResult approvePieceWork(const Workstation& ws, int id, const lifecycle::SeenState& seen)
{
    // The callback adds only the log line; the checks and the state change belong to the life
    // cycle. The row in the result is not needed here, so success is reduced to done and a refusal
    // is handed on as it is.
    const Result<lifecycle::KindRow> r = lifecycle::approve(pieceWorkLife(), id, ws, seen, [&ws](const lifecycle::KindRow& row, Connection& db) {
        return logPiece(ws, QStringLiteral("审核计件工资录入ID："), row.id, db);
    });
    return r ? StepResult::done() : r.refusal();
}

StepResult removePieceWork(const Workstation& ws, int id)
{
    // Unlike approval, no seen version is passed.
    const Result<lifecycle::KindRow> r = lifecycle::remove(pieceWorkLife(), id, ws, [&ws](const lifecycle::KindRow& row, Connection& db) {
        return logPiece(ws, QStringLiteral("删除计件工资录入ID："), row.id, db);
    });
    return r ? StepResult::done() : r.refusal();
}

} // namespace accounts
