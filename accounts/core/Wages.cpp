/*
 * Runs the monthly wage calculation, builds the queries that list its results, and guards
 * piece-work entries as they are saved, approved and deleted. A wage month is first turned into a
 * date period from the settings row, and that period is what the database procedure receives.
 * Piece-work changes share one pattern: check the right, lock the row, check the operator's scope,
 * then test the flags. Approval and deletion do this in their own transaction and log the amount
 * read under the lock.
 */
#include "Wages.h"

#include "RowScope.h"
#include "db/DataSet.h"

namespace accounts {

namespace {
const QString p(const char* name) { return QString::fromLatin1(name); }
} // namespace

// With bit 1 of dayFlag clear the period is the calendar month. With it set, the period starts on
// day1 of the month before and ends the day before that day comes round again: March 2024 with
// day1 26 gives 26 February to 25 March. For January the start falls in December of the previous
// year. A start date that does not exist, such as 30 February, gives nullopt.
std::optional<WagePeriod> wagePeriod(int year, int month, int dayFlag, int day1)
{
    const QDate first(year, month, 1);
    if (!first.isValid()) return std::nullopt;
    if ((dayFlag & 1) == 0) return WagePeriod{first, first.addMonths(1).addDays(-1)};
    const QDate before = first.addMonths(-1);
    const QDate begin(before.year(), before.month(), day1);
    if (!begin.isValid()) return std::nullopt;
    return WagePeriod{begin, begin.addMonths(1).addDays(-1)};
}

std::optional<WagePeriod> readWagePeriod(int year, int month, Connection& db)
{
    DataSet q(db);
    q.open(QStringLiteral("select DayFlag, Day1, Day2 from SysSetInfo where Infocode = 1"));
    // Without a settings row the flag falls back to 0, which means plain calendar months.
    return wagePeriod(year, month, q.isEmpty() ? 0 : q.asInteger(p("DayFlag")), q.isEmpty() ? 1 : q.asInteger(p("Day1")));
}

bool monthCalculated(int year, int month, Connection& db)
{
    // This only asks whether a row exists for the month, so one row is enough and a null scalar
    // means none was found.
    return !db.scalar(QStringLiteral("select RepGsNum from FixRepGs where GzYear = :y and GzMonth = :m limit 1"),
                      {{p(":y"), year}, {p(":m"), month}})
                .isNull();
}

StepResult runWages(const Workstation& ws, int year, int month)
{
    if (!ws.right(Right::WageCalculation)) return StepResult::refuse(WageNoRight);
    Connection& db = ws.connection();
    const std::optional<WagePeriod> period = readWagePeriod(year, month, db);
    // An impossible month or start day is refused before a transaction is opened.
    if (!period) return StepResult::refuse(BadPeriod);
    Transaction t(db);
    // SET LOCAL lasts only until the transaction ends, so it has to follow the opening of t. It
    // gives the procedure up to 30 minutes without changing the limit for later work on this
    // connection.
    db.execute(QStringLiteral("set local statement_timeout = '1800s'"));
    db.execute(QStringLiteral("call dbo.P_InertRepCalGs(:b, :e, :op)"),
               {{p(":b"), period->begin}, {p(":e"), period->end}, {p(":op"), ws.operatorId}});
    // The sum is read after the call and inside the same transaction, so it includes what the
    // procedure has just written there. With no rows for the month, coalesce makes it 0.
    const Currency total = Currency::fromVariant(
        db.scalar(QStringLiteral("select coalesce(sum(SumGs), 0) from FixRepGs where GzYear = :y and GzMonth = :m"),
                  {{p(":y"), year}, {p(":m"), month}}));
    ws.writeLog(WageLogMenu, QStringLiteral("核算") + QString::number(year) + QStringLiteral("年") +
                                 QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QStringLiteral("月") +
                                 QStringLiteral(" 提成") + QStringLiteral("，总工资：") + total.toString(2));
    t.commit();
    return StepResult::done();
}

// The inner join on DepartPeson drops wage rows whose person is no longer on the staff list, while
// a missing department or input person only leaves its name empty. Year and month are passed
// without a condition; department and person narrow the list only when given.
ListQuery wageResultQuery(const WageFilter& f)
{
    ListQuery q(QStringLiteral(
        "select d.DepartName, b.C_name, im.C_name as InputManName, a.* "
        "from FixRepGs a join DepartPeson b on a.C_code = b.C_code "
        "left join Department d on d.DepartID = b.DepartID "
        "left join DepartPeson im on im.C_code = a.InputMan where 1 = 1"));
    q.equals(p("a.GzYear"), f.year).equals(p("a.GzMonth"), f.month);
    q.equals(p("b.DepartID"), f.departId, f.departId > 0);
    q.equals(p("b.C_code"), f.person, !f.person.isEmpty());
    return q.orderBy(QStringLiteral("b.DepartID, b.C_code, b.C_name"));
}

ListQuery commissionDetailQuery(const WagePeriod& period, int departId, const QString& person)
{
    ListQuery q(QStringLiteral("select * from dbo.P_InertRepCalGs_Mx(:b, :e, :d, :p) where 1 = 1"));
    // The function takes four arguments, so all are bound even when nothing was chosen: a
    // department of 0 or less goes in as -1.
    q.bindValue(p(":b"), period.begin).bindValue(p(":e"), period.end).bindValue(p(":d"), departId > 0 ? departId : -1);
    // An empty person is sent as a null that still has a string type, not as an empty string.
    q.bindValue(p(":p"), person.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(person));
    return q;
}

// The sign of JCtype is ignored for the label and the base condition, so 2 and -2 both read as
// 回访满意.
ListQuery rewardQuery(const RewardFilter& f)
{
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
    if (f.type == 1) q.where(p("a.JCtype = 1"));
    if (f.type == 2) q.where(p("abs(a.JCtype) = 2"));
    if (f.type == 3) q.where(p("abs(a.JCtype) = 3"));
    return q.orderBy(QStringLiteral("b.DepartID, b.C_code, b.C_name"));
}

// ---------------------------------------------------------------------------- piece-work
std::optional<Currency> pieceAmount(const QString& text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    return Currency::parse(text.trimmed());
}

// The first failing test decides the message and the field it names, so the order of the tests is
// the order in which the user is asked to fix things. An equal begin and end pass, and so does an
// amount of 0. The work value may be left blank but must be a non-negative number when present.
StepResult checkPieceWork(const PieceWorkInput& in)
{
    if (in.worker.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择计件员!"), p("SellMan"));
    if (in.departId < 0) return StepResult::refuse(QStringLiteral("请选择部门!"), p("DepartID"));
    if (!in.begin.isValid()) return StepResult::refuse(QStringLiteral("请输入开始时间!"), p("BeginDate"));
    if (!in.end.isValid()) return StepResult::refuse(QStringLiteral("请输入结束时间!"), p("EndDate"));
    if (in.end < in.begin) return StepResult::refuse(QStringLiteral("结束时间不能早于开始时间!"), p("EndDate"));
    if (in.workMoneys.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请输入工资金额!"), p("WorkMoneys"));
    const std::optional<Currency> money = pieceAmount(in.workMoneys);
    if (!money || money->isNegative()) return StepResult::refuse(QStringLiteral("工资金额必须是不小于0的数字!"), p("WorkMoneys"));
    if (!in.workValue.trimmed().isEmpty()) {
        const std::optional<Currency> value = pieceAmount(in.workValue);
        if (!value || value->isNegative()) return StepResult::refuse(QStringLiteral("工作量必须是不小于0的数字!"), p("WorkValue"));
    }
    if (in.inputMan.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择经办人!"), p("InputMan"));
    return StepResult::done();
}

namespace {
// Every condition names the alias a, so a query passed in must select MadeManListGs under that
// alias. Bit 1 of DanjuFlag is tested for printed and bit 2 for approved: a value of 3 matches
// both, 1 means printed but still open.
void pieceConditions(ListQuery& q, const PieceWorkFilter& f, const DataScopes& scopes)
{
    q.departScope(scopes, p("a"));
    static const char* dates[] = {"a.InputDate", "a.PrintDate", "a.CheckDate"};
    // Clamping keeps an out-of-range choice inside the array: 5 becomes 2 and filters by
    // CheckDate.
    if (f.dateOn) q.dateRange(QString::fromLatin1(dates[qBound(0, f.dateColumn, 2)]), f.from, f.to);
    q.equals(p("a.DepartID"), f.departId, f.departId > 0);
    // Slot 0 is a real value here, so only a negative slot switches this filter off, unlike the
    // department, where 0 does.
    q.equals(p("a.WorkTimeDuan"), f.timeSlot, f.timeSlot >= 0);
    q.contains(p("a.Notes"), f.notes).contains(p("a.Danhao"), f.danhao);
    if (f.approval == 1) q.where(p("a.DanjuFlag & 2 = 0"));
    if (f.approval == 2) q.where(p("a.DanjuFlag & 2 = 2"));
    if (f.printState == 1) q.where(p("a.DanjuFlag & 1 = 0"));
    if (f.printState == 2) q.where(p("a.DanjuFlag & 1 = 1"));
    static const char* roles[] = {"a.SellMan", "a.InputMan", "a.PrintMan", "a.CheckMan"};
    q.equals(QString::fromLatin1(roles[qBound(0, f.personRole, 3)]), f.person, !f.person.isEmpty());
}
} // namespace

ListQuery pieceWorkQuery(const PieceWorkFilter& f, const DataScopes& scopes)
{
    ListQuery q(QStringLiteral(
        "select a.*, t.SBValues as WorkTimeDuanName, im.C_name as InputManName, sm.C_name as SellManName, d.DepartName, "
        "cm.C_name as CheckManName, pm.C_name as PrintManName from MadeManListGs a "
        "left join SBItemValue t on t.ItemID = 24 and t.ValueOrder = a.WorkTimeDuan "
        "left join DepartPeson im on im.C_code = a.InputMan left join DepartPeson sm on sm.C_code = a.SellMan "
        "left join DepartPeson cm on cm.C_code = a.CheckMan left join DepartPeson pm on pm.C_code = a.PrintMan "
        "left join Department d on d.DepartID = a.DepartID where a.TypeFlag = 1"));
    pieceConditions(q, f, scopes);
    return q.orderBy(QStringLiteral("a.InputDate desc"));
}

// Totals are grouped under the worker's own department, taken from DepartPeson, while the
// department filter tests the one stored on the entry. Entries whose worker is not on the staff
// list are left out by the inner join.
ListQuery pieceWorkSummaryQuery(const PieceWorkFilter& f, const DataScopes& scopes)
{
    ListQuery q(QStringLiteral(
        "select b.C_code, b.C_name, b.C_addtel, b.DepartID, d.DepartName, sum(a.WorkValue) as WorkValue, "
        "sum(a.WorkMoneys) as WorkMoneys from MadeManListGs a join DepartPeson b on a.SellMan = b.C_code "
        "left join Department d on d.DepartID = b.DepartID where a.TypeFlag = 1"));
    pieceConditions(q, f, scopes);
    // The grouping travels inside a condition, with true making it valid after the AND. It must
    // stay the last condition added, since a later one would land behind GROUP BY.
    q.where(p("true group by d.DepartName, b.DepartID, b.C_code, b.C_name, b.C_addtel"));
    return q.orderBy(QStringLiteral("d.DepartName, b.C_code, b.C_name, b.C_addtel"));
}

namespace {
struct LockedPiece {
    int flags = 0;
    bool printed = false;
    Currency money;
};
// FOR UPDATE holds the row until the surrounding transaction ends, so the flags tested by the
// caller cannot change before it writes. Rows of another TypeFlag count as not found.
std::optional<LockedPiece> lockPiece(Connection& db, int id)
{
    DataSet q(db);
    q.open(QStringLiteral("select DanjuFlag, PrintDate is not null as printed, WorkMoneys from MadeManListGs "
                          "where GsRecnum = :r and TypeFlag = 1 for update"),
           {{p(":r"), id}});
    if (q.isEmpty()) return std::nullopt;
    return LockedPiece{q.asInteger(p("DanjuFlag")), q.value(p("printed")).toBool(), Currency::fromVariant(q.value(p("WorkMoneys")))};
}
const QString PieceGone = QStringLiteral("该单已不存在，请刷新后再试！");
// an entry of a department outside the operator's scope is not his to approve or delete
StepResult pieceInScope(const Workstation& ws, int id)
{
    return checkRowScope(ws, {p("MadeManListGs"), p("GsRecnum"), id});
}
} // namespace

// Call this inside the transaction that will save the entry; without one the lock ends with the
// select. An id of 0 or less means a new entry, for which there is no row to lock and only the
// right to add is checked.
StepResult lockPieceForSave(const Workstation& ws, int id)
{
    if (id <= 0) return ws.right(Right::PieceWorkAdd) ? StepResult::done() : StepResult::refuse(PieceNoRightAdd);
    if (!ws.right(Right::PieceWorkEdit)) return StepResult::refuse(PieceNoRightEdit);
    const auto row = lockPiece(ws.connection(), id);
    if (!row) return StepResult::refuse(PieceGone);
    if (StepResult r = pieceInScope(ws, id); !r) return r;
    if (row->flags & 2) return StepResult::refuse(QStringLiteral("该单已审核，不能再做修改操作！"));
    return StepResult::done();
}

// Each refusal returns before the commit, so nothing is kept from a failed approval. Being printed
// is judged by PrintDate, not by the flag bit.
StepResult approvePieceWork(const Workstation& ws, int id)
{
    if (!ws.right(Right::PieceWorkApprove)) return StepResult::refuse(PieceNoRightApprove);
    Connection& db = ws.connection();
    Transaction t(db);
    const auto row = lockPiece(db, id);
    if (!row) return StepResult::refuse(PieceGone);
    if (StepResult r = pieceInScope(ws, id); !r) return r;
    if (row->flags & 2) return StepResult::refuse(QStringLiteral("该单已审核，不需再审核!"));
    if (!row->printed) return StepResult::refuse(QStringLiteral("该单未打印，不能审核!"));
    // The OR sets the approved bit and leaves the others alone: a flag of 1 becomes 3.
    db.execute(QStringLiteral("UPDATE MadeManListGs SET DanjuFlag = DanjuFlag | 2, CheckMan = :op, CheckDate = getdate() "
                              "WHERE GsRecnum = :r"),
               {{p(":op"), ws.operatorId}, {p(":r"), id}});
    ws.writeLog(PieceWorkMenu, QStringLiteral("审核计件工资录入ID：") + QString::number(id) + QStringLiteral("，金额：") +
                                   row->money.toString(2));
    t.commit();
    return StepResult::done();
}

// An approved entry cannot be deleted, and the lock keeps an approval from slipping in between the
// test and the delete.
StepResult removePieceWork(const Workstation& ws, int id)
{
    if (!ws.right(Right::PieceWorkDelete)) return StepResult::refuse(PieceNoRightDelete);
    Connection& db = ws.connection();
    Transaction t(db);
    const auto row = lockPiece(db, id);
    if (!row) return StepResult::refuse(PieceGone);
    if (StepResult r = pieceInScope(ws, id); !r) return r;
    if (row->flags & 2) return StepResult::refuse(QStringLiteral("该单已审核，不能删除!"));
    db.execute(QStringLiteral("delete from MadeManListGs where GsRecnum = :r and TypeFlag = 1"), {{p(":r"), id}});
    // The row is already gone at this point, so the amount comes from the copy read when it was
    // locked.
    ws.writeLog(PieceWorkMenu, QStringLiteral("删除计件工资录入ID：") + QString::number(id) + QStringLiteral("，金额：") +
                                   row->money.toString(2));
    t.commit();
    return StepResult::done();
}

} // namespace accounts
