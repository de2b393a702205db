// Two workstations, each on its own connection, acting on one piece-work entry at the same
// moment: the first holds the entry's lock in its transaction, the second waits for it and
// then decides on the entry as the first left it, so an entry is approved once, and an entry
// approved or deleted meanwhile is neither approved again, changed nor deleted.
#include "AccountsFixture.h"
#include "TwoWorkstations.h"
#include "wages/Wages.h"

#include <functional>

using namespace accounts;

namespace {

class PieceWorkRaceTest : public AccountsTest {
protected:
    // A printed entry of 100 of the department.
    int printedEntry()
    {
        return scalar(QStringLiteral("INSERT INTO MadeManListGs (TypeFlag, SellMan, DepartID, InputDate, BeginDate, EndDate, WorkMoneys,"
                                     " DanjuFlag, PrintDate) VALUES (1, '0201', :d, getdate(), getdate(), getdate(), 100, 1, getdate())"
                                     " RETURNING GsRecnum"),
                      {{QStringLiteral(":d"), Depart}})
            .toInt();
    }
    QString state(int id)
    {
        return scalar(QStringLiteral("SELECT coalesce((SELECT DanjuFlag || '/' || coalesce(CheckMan, '-') FROM MadeManListGs"
                                     " WHERE GsRecnum = :r), 'gone')"),
                      {{QStringLiteral(":r"), id}})
            .toString();
    }
};

TEST_F(PieceWorkRaceTest, TheSecondWorkstationDecidesOnTheEntryAsTheFirstLeftIt)
{
    using Step = std::function<StepResult(const Workstation&, int)>;
    const Step approve = [](const Workstation& ws, int id) { return approvePieceWork(ws, id, lifecycle::seen(accounts::pieceWorkLife(), id, ws.connection())); };
    const Step remove = [](const Workstation& ws, int id) { return removePieceWork(ws, id); };
    // the editor's save: the lock inside its transaction (the first's is the held one)
    const Step change = [](const Workstation& ws, int id) {
        if (ws.connection().transactionDepth() > 0) return lockPieceForSave(ws, id, lifecycle::seen(accounts::pieceWorkLife(), id, ws.connection()), HeaderValues::of({}));
        Transaction t(ws.connection());
        return lockPieceForSave(ws, id, lifecycle::seen(accounts::pieceWorkLife(), id, ws.connection()), HeaderValues::of({}));
    };
    struct Case {
        const char* race;
        Step first, second;
        const char* secondHears;
        const char* after;
    };
    const Case cases[] = {
        {"审核/审核", approve, approve, "该单已审核，不需再审核!", "3/wsA"},
        {"审核/删除", approve, remove, "该单已审核，不能删除!", "3/wsA"},
        {"审核/修改", approve, change, "该单已审核，不能再做修改操作！", "3/wsA"},
        {"删除/审核", remove, approve, "该单已不存在，请刷新后再试！", "gone"},
        {"删除/修改", remove, change, "该单已不存在，请刷新后再试！", "gone"},
        {"修改/审核", change, approve, "", "3/wsB"},
    };
    for (const Case& c : cases) {
        const int id = printedEntry();
        auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
        const Workstation wsA = moneyEnv(a.get()), wsB = moneyEnv(b.get());
        Workstation namedA = wsA, namedB = wsB;
        namedA.operatorId = QStringLiteral("wsA");
        namedB.operatorId = QStringLiteral("wsB");
        testsupport::TwoWorkstations two;
        const auto [first, second] = two.run(two.heldOpen(*a, [&] { return c.first(namedA, id); }), [&] { return c.second(namedB, id); });
        EXPECT_TRUE(first.done()) << c.race << " " << first.answer.toStdString() << first.error.toStdString();
        EXPECT_TRUE(second.error.isEmpty()) << c.race << " " << second.error.toStdString();
        EXPECT_EQ(second.answer, QString::fromUtf8(c.secondHears)) << c.race;
        EXPECT_TRUE(two.secondWaited()) << c.race;
        EXPECT_EQ(state(id), QString::fromUtf8(c.after)) << c.race;
    }
}

} // namespace
