// The shared life cycle's completion and scope order: a completed row (by its bit or by its
// completion column) is neither changed nor deleted, a kind that tests its scopes first on
// saving says so before its state, a step of a kind's own locks the row within the scopes
// and reads whether it is completed, and a list reads its row's state as the steps do.
#include "ShellFixture.h"

#include "RowScope.h"
#include "db/DataSet.h"
#include "docs/LifeCycle.h"

#include <functional>

namespace {

// The shared life cycle is driven through one DocKind over the Workplan table. Tests change fields
// of that description to see how the same stored row is judged under other settings.
class LifeCycleCompletionTest : public ShellTest {
protected:
    // A row of a numbered table with a department, state flags and a completion date.
    int row(int flags, bool completedOn, int depart = 1)
    {
        // The plan names a department, so that one has to be there before the row is inserted.
        addDepartments({depart});
        // The completion bit inside the flags and the completion date are set independently, so a
        // row can be completed by either mark alone.
        return scalar(QStringLiteral("INSERT INTO Workplan (MailTile, DepartID, DanjuFlag, SjWanchengDate)"
                                     " VALUES ('检修', :d, :f,"
                                     " CASE WHEN :c = 1 THEN localtimestamp END) RETURNING Recnum"),
                      {{QStringLiteral(":d"), depart}, {QStringLiteral(":f"), flags}, {QStringLiteral(":c"), completedOn ? 1 : 0}})
            .toInt();
    }
    bool exists(int id)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM Workplan WHERE Recnum = :r"), {{QStringLiteral(":r"), id}}).toInt() == 1;
    }
    // Builds a fresh description on each call, so a test may alter its copy freely. Texts not set
    // here, such as those for approved rows, keep the defaults of DocKind.
    static lifecycle::DocKind kind()
    {
        lifecycle::DocKind k;
        k.table = QStringLiteral("Workplan");
        k.key = QStringLiteral("Recnum");
        k.numberColumn = QStringLiteral("JihuaCode");
        // Bit and column are both named, and either one is enough to make a row completed.
        k.bits.completed = 4;
        k.completedColumn = QStringLiteral("SjWanchengDate");
        k.departColumn = QStringLiteral("DepartID");
        k.texts.completedNoChange = QStringLiteral("该计划已完成处理！");
        k.texts.completedNoDelete = QStringLiteral("已完成，不能删除");
        return k;
    }
    // Never commits: the transaction is rolled back when the step returns. That frees the row lock
    // and leaves the row as it was seeded, so the next step in a test starts from the same state.
    StepResult inTransaction(const std::function<StepResult()>& f)
    {
        Transaction t(db());
        return f();
    }
};

TEST_F(LifeCycleCompletionTest, ACompletedRowIsNeitherChangedNorDeleted)
{
    const lifecycle::DocKind k = kind();
    const Workstation ws = operatorOn(db(), QStringLiteral("admin"));
    struct Case {
        const char* row;
        int flags;
        bool completedOn;
        const char* onSave;     // empty: saved
        const char* onDelete;   // empty: deleted
    };
    // The flags used are 1 printed, 2 approved and 4 completed. Printing alone hinders nothing.
    // The last row is both approved and completed, and the approval speaks first on saving as well
    // as on deleting.
    const Case cases[] = {
        {"open", 0, false, "", ""},
        {"printed", 1, false, "", ""},
        {"completed by its date", 0, true, "该计划已完成处理！", "已完成，不能删除"},
        {"completed by its bit", 4, false, "该计划已完成处理！", "已完成，不能删除"},
        {"approved and completed", 2 | 4, true, "该单已审核，不能再做修改操作！", "该单已经审核不能删除!"},
    };
    for (const Case& c : cases) {
        const int id = row(c.flags, c.completedOn);
        // An empty message stands for success, so one comparison covers both outcomes.
        EXPECT_EQ(inTransaction([&] { return lifecycle::lockForSave(k, id, ws, lifecycle::seen(k, id, ws.connection()), HeaderValues::of({})); }).message(), QString::fromUtf8(c.onSave)) << c.row;
        // Runs outside inTransaction, so a deletion takes lasting effect and exists() can confirm
        // it. It has to follow the save test, which needs the row.
        const Result<lifecycle::KindRow> removed = lifecycle::remove(k, id, ws);
        EXPECT_EQ(removed.message(), QString::fromUtf8(c.onDelete)) << c.row;
        // The row must be gone exactly when the call reports success; a refusal that still deleted
        // would show here.
        EXPECT_EQ(exists(id), !removed.ok()) << c.row;
    }
    // a kind without completion knows no completed row
    lifecycle::DocKind plain = kind();
    plain.bits.completed = 0;
    plain.completedColumn.clear();
    // The row carries both completion marks, yet the kind without completion may save it. The two
    // reads below take the same stored row and differ only by the kind passed.
    const int done = row(4, true);
    EXPECT_TRUE(inTransaction([&] { return lifecycle::lockForSave(plain, done, ws, lifecycle::seen(plain, done, ws.connection()), HeaderValues::of({})); }).ok());
    EXPECT_FALSE(lifecycle::readRow(plain, done, db())->completed);
    EXPECT_TRUE(lifecycle::readRow(k, done, db())->completed);
}

TEST_F(LifeCycleCompletionTest, TheScopesComeFirstOnSavingWhereTheKindSaysSo)
{
    lifecycle::DocKind k = kind();
    Workstation elsewhere = operatorOn(db(), QStringLiteral("3004"));
    // The seeded rows belong to department 1, so a scope of department 9 puts all of them outside.
    elsewhere.scopes.departs = DataScope::departments({9});
    const int approved = row(2, false);
    const int completed = row(0, true);
    const int open = row(0, false);
    struct Case {
        int id;
        bool scopeFirst;
        QString sentence;
    };
    // With the scopes last, an approved or completed row answers with its state even to someone
    // outside. With the scopes first, the same three rows give the same scope sentence, so the
    // answer does not reveal their state. The open row is refused in both orders.
    const Case cases[] = {
        {approved, false, k.texts.approvedNoChange},
        {completed, false, k.texts.completedNoChange},
        {open, false, OutsideScopeText},
        {approved, true, OutsideScopeText},
        {completed, true, OutsideScopeText},
        {open, true, OutsideScopeText},
    };
    for (const Case& c : cases) {
        k.scopeFirstOnSave = c.scopeFirst;
        EXPECT_EQ(inTransaction([&] { return lifecycle::lockForSave(k, c.id, elsewhere, lifecycle::seen(k, c.id, elsewhere.connection()), HeaderValues::of({})); }).message(), c.sentence)
            << c.id << " " << c.scopeFirst;
    }
    // within the scopes the state speaks either way
    k.scopeFirstOnSave = true;
    // Repeats the three rows for an operator whose scopes include them, to show that testing the
    // scopes first does not swallow the state sentences or block an open row.
    const Workstation here = operatorOn(db(), QStringLiteral("admin"));
    EXPECT_EQ(inTransaction([&] { return lifecycle::lockForSave(k, approved, here, lifecycle::seen(k, approved, here.connection()), HeaderValues::of({})); }).message(), k.texts.approvedNoChange);
    EXPECT_EQ(inTransaction([&] { return lifecycle::lockForSave(k, completed, here, lifecycle::seen(k, completed, here.connection()), HeaderValues::of({})); }).message(), k.texts.completedNoChange);
    EXPECT_TRUE(inTransaction([&] { return lifecycle::lockForSave(k, open, here, lifecycle::seen(k, open, here.connection()), HeaderValues::of({})); }).ok());
}

TEST_F(LifeCycleCompletionTest, AStepOfTheKindsOwnLocksTheRowWithinTheScopes)
{
    const lifecycle::DocKind k = kind();
    const Workstation here = operatorOn(db(), QStringLiteral("admin"));
    // A copy that differs in its scopes alone, so a different answer cannot come from the operator
    // or the connection.
    Workstation elsewhere = here;
    elsewhere.scopes.departs = DataScope::departments({9});
    const int completed = row(2, true);
    const int open = row(2, false);
    {
        // Holds the locks of all the calls in this block until its end, when they are released by
        // the rollback.
        Transaction t(db());
        // A completed and approved row is still handed out. lockInScope refuses for the scope or a
        // lacking row and otherwise just reports the state; whether the step may go on is left to
        // the caller.
        const Result<lifecycle::KindRow> r = lifecycle::lockInScope(k, completed, here);
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r->completed);
        EXPECT_TRUE(r->has(k.bits.approved));
        EXPECT_FALSE(lifecycle::lockInScope(k, open, here)->completed);
        EXPECT_EQ(lifecycle::lockInScope(k, open, elsewhere).message(), OutsideScopeText);
        // A key that names no row gives the sentence for a row that is gone, which differs from
        // the one for a row outside the scopes.
        EXPECT_EQ(lifecycle::lockInScope(k, open + 1000, here).message(), k.texts.gone);
    }
}

// A list reads its row as the steps read the locked row (printed by the bit, or by the print
// date where the kind keeps the first print; completed by the bit or the completion column),
// so that it offers what the steps take.
TEST_F(LifeCycleCompletionTest, AListReadsItsRowAsTheStepsDo)
{
    // Grants whatever right is asked for, so the commands below depend on the state of the row
    // alone.
    const auto all = [](Right) { return true; };
    struct Case {
        const char* row;
        int flags;
        bool completedOn, printDated;
        lifecycle::PrintMarks marks;
        bool printed, completed;
        bool edit, remove, approve;
    };
    using lifecycle::PrintMarks;
    // The third and fourth rows are stored alike, flags 0 with a print date. With FirstKept the
    // date counts as printed, with EachWritten the bit alone does. Approval is offered when a row
    // is printed and not yet approved, even if it is completed. Editing and removing go together
    // and end with approval or completion.
    const Case cases[] = {
        {"open", 0, false, false, PrintMarks::FirstKept, false, false, true, true, false},
        {"printed by its bit", 1, false, true, PrintMarks::FirstKept, true, false, true, true, true},
        {"printed by its date", 0, false, true, PrintMarks::FirstKept, true, false, true, true, true},
        {"changed since its print", 0, false, true, PrintMarks::EachWritten, false, false, true, true, false},
        {"completed by its date", 1, true, true, PrintMarks::FirstKept, true, true, false, false, true},
        {"completed by its bit", 4, false, false, PrintMarks::FirstKept, false, true, false, false, false},
        {"approved", 3, false, true, PrintMarks::FirstKept, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        lifecycle::DocKind k = kind();
        k.printMarks = c.marks;
        const int id = row(c.flags, c.completedOn);
        // row() leaves the print date empty, so it is set afterwards, and before either reading
        // takes place.
        if (c.printDated) sql(QStringLiteral("UPDATE Workplan SET PrintDate = localtimestamp WHERE Recnum = :r"), {{QStringLiteral(":r"), id}});
        DataSet list(db());
        list.open(QStringLiteral("SELECT * FROM Workplan WHERE Recnum = :r"), {{QStringLiteral(":r"), id}});
        // The state comes from the list's current row, the other reading from the table by its
        // key. Both are held against the same expectation, so they cannot drift apart unnoticed.
        const lifecycle::RowState s = lifecycle::rowState(k, list);
        const std::optional<lifecycle::KindRow> stored = lifecycle::readRow(k, id, db());
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(s.exists);
        EXPECT_EQ(s.printed, c.printed);
        EXPECT_EQ(stored->printed, c.printed);
        EXPECT_EQ(s.completed, c.completed);
        EXPECT_EQ(stored->completed, c.completed);
        const lifecycle::RowCommands cmd = lifecycle::commands(k, s, all);
        EXPECT_EQ(cmd.edit, c.edit);
        EXPECT_EQ(cmd.remove, c.remove);
        EXPECT_EQ(cmd.approve, c.approve);
    }
    DataSet none(db());
    // The result has the columns but no row, as a list without entries does. The state then says
    // that nothing exists instead of reading fields of a row that is not there.
    none.open(QStringLiteral("SELECT * FROM Workplan WHERE false"));
    EXPECT_FALSE(lifecycle::rowState(kind(), none).exists);
}

} // namespace
