// The equipment records' steps on the shared record kit: the approval that moves an asset's
// due date only forward, the print mark by number and kind, numbering inside the save, and
// the lists' department and own-records scopes.
#include "EquipmentFixture.h"

#include "EquipmentRecordKinds.h"
#include "TwoWorkstations.h"
#include "Workstation.h"
#include "db/DataSet.h"
#include "print/PrintKindData.h"

using equipment::RecordKind;

// Calls the steps behind the forms directly: approval, the print mark, numbering and the list
// query, with auxKind supplying the description of the kind at work. record() writes rows in the
// state a step expects, such as flags 1 for a printed record ready for approval, and the effects
// are read back by SQL. Numbering is tested twice, inside a single transaction and between two
// workstations with their own connections. The scope test logs in twice, because the list query
// depends on who is at the workstation.
class EquipmentRecordsTest : public EquipmentTest {
protected:
    // A column name cannot be bound as a parameter, so it is placed in the statement text. A
    // missing date comes back as the word NULL, which keeps it distinct from an asset that was not
    // found.
    QString assetDate(int fixId, const QString& column)
    {
        return text(QStringLiteral("SELECT coalesce(to_char(%1, 'YYYY-MM-DD'), 'NULL') FROM FixedListInfo WHERE FixID = :f").arg(column),
                    {{QStringLiteral(":f"), fixId}});
    }
};

TEST_F(EquipmentRecordsTest, ApprovingAnOlderRecordAfterANewerOneKeepsTheLaterDueDate)
{
    loginAdmin();
    const int kiln = asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    // Each kind moves a date of its own on the asset, so both run on the same kiln without
    // disturbing each other.
    struct Case {
        RecordKind kind;
        const char* column;
    } cases[] = {{RecordKind::Repair, "BaoyangDate"}, {RecordKind::Inspection, "NextXunjianDate"}};
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        const int kind = int(c.kind);
        const int older = record({.kind = kind, .fixId = kiln, .number = QStringLiteral("A%1").arg(kind), .flags = 1,
                                  .next = QDate(2025, 3, 1)});
        const int newer = record({.kind = kind, .fixId = kiln, .number = QStringLiteral("B%1").arg(kind), .flags = 1,
                                  .next = QDate(2025, 9, 1)});
        // Has no next date at all; its approval must not wipe the one the asset already has.
        const int none = record({.kind = kind, .fixId = kiln, .number = QStringLiteral("C%1").arg(kind), .flags = 1});
        const Workstation ws = workstation();
        // The newer record goes first, so the asset already stands at 2025-09-01 when the older
        // one follows. lifecycle::seen is called afresh for every approval, for the same record
        // and on the same connection.
        ASSERT_TRUE(records::approve(equipment::auxKind(c.kind), newer, ws, lifecycle::seen((equipment::auxKind(c.kind)).life(), newer, ws.connection())).ok());
        EXPECT_EQ(assetDate(kiln, column), QStringLiteral("2025-09-01")) << c.column;
        ASSERT_TRUE(records::approve(equipment::auxKind(c.kind), older, ws, lifecycle::seen((equipment::auxKind(c.kind)).life(), older, ws.connection())).ok());
        // The older record carries 2025-03-01; copying it without a comparison would set the due
        // date back by half a year.
        EXPECT_EQ(assetDate(kiln, column), QStringLiteral("2025-09-01")) << c.column;
        ASSERT_TRUE(records::approve(equipment::auxKind(c.kind), none, ws, lifecycle::seen((equipment::auxKind(c.kind)).life(), none, ws.connection())).ok());
        EXPECT_EQ(assetDate(kiln, column), QStringLiteral("2025-09-01")) << c.column;
        // approved once: a second approval changes nothing
        const StepResult again = records::approve(equipment::auxKind(c.kind), older, ws, lifecycle::seen((equipment::auxKind(c.kind)).life(), older, ws.connection()));
        EXPECT_EQ(again.message(), QStringLiteral("该单已审核，不需再审核!"));
    }
    // The number is the letter plus the kind, so B1 is the newer repair and A3 the older
    // inspection.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '设备维修保养' AND c_remarks = '审核设备维修保养单号：B1'")), 1);
    // A3 was sent for approval twice, and the single entry shows that the refused attempt is not
    // logged.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '设备巡检' AND c_remarks = '审核设备巡检单号：A3'")), 1);
}

TEST_F(EquipmentRecordsTest, PrintingMarksTheRecordOfThatNumberAndKindOnly)
{
    loginAdmin();
    const int kiln = asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    const int repair = record({.kind = 1, .fixId = kiln, .number = QStringLiteral("100")});
    // Carries the same number as the repair, so a mark set by number alone would hit both.
    const int energy = record({.kind = 2, .fixId = kiln, .number = QStringLiteral("100")});
    ASSERT_TRUE(MarkDocumentPrinted(QStringLiteral("100"), int(PrintKind::AssetMaintenance)));
    ASSERT_TRUE(MarkDocumentPrinted(QStringLiteral("100"), int(PrintKind::AssetMaintenance)));
    const auto flags = [&](int id) {
        return text(QStringLiteral("SELECT DanjuFlag || '/' || PrintNum FROM Fixed_FuzhuInfo WHERE Recnum = :r"), {{QStringLiteral(":r"), id}});
    };
    // Printed twice: the flag stays 1 because it is a mark and not a sum, while PrintNum counts up
    // to 2.
    EXPECT_EQ(flags(repair), QStringLiteral("1/2"));
    EXPECT_EQ(flags(energy), QStringLiteral("0/0"));
}

TEST_F(EquipmentRecordsTest, EachKindNumbersFromItsOwnSeriesInsideTheSave)
{
    loginAdmin();
    const int kiln = asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    const int a = record({.kind = 1, .fixId = kiln});
    const int b = record({.kind = 1, .fixId = kiln});
    const int c = record({.kind = 2, .fixId = kiln});
    QString na, nb, nc;
    {
        // The three numbers are drawn in one transaction, so the second repair has to take account
        // of the first before anything is committed.
        Transaction t(db());
        na = records::assignNumber(equipment::auxKind(RecordKind::Repair), a, db());
        nb = records::assignNumber(equipment::auxKind(RecordKind::Repair), b, db());
        nc = records::assignNumber(equipment::auxKind(RecordKind::Energy), c, db());
        t.commit();
    }
    EXPECT_FALSE(na.isEmpty());
    EXPECT_NE(na, nb);
    EXPECT_FALSE(na.contains(QLatin1Char('-')));
    // assignNumber both returns the number and writes it into the record's row.
    EXPECT_EQ(text(QStringLiteral("SELECT Danhao FROM Fixed_FuzhuInfo WHERE Recnum = :r"), {{QStringLiteral(":r"), c}}), nc);
}

TEST_F(EquipmentRecordsTest, TwoWorkstationsSavingAtOnceGetTwoNumbers)
{
    loginAdmin();
    const int kiln = asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    const int a = record({.kind = 1, .fixId = kiln});
    const int b = record({.kind = 1, .fixId = kiln});
    // Each workstation gets its own connection; on a shared one, neither transaction could hold up
    // the other.
    auto wa = otherWorkstation(QStringLiteral("wsA"));
    auto wb = otherWorkstation(QStringLiteral("wsB"));
    const records::RecordKind& repair = equipment::auxKind(RecordKind::Repair);
    QString na, nb;
    testsupport::TwoWorkstations race;
    // The first step opens no Transaction itself, as heldOpen runs it on wa, whereas the second
    // opens and commits its own on wb. Both write their number into variables outside, which are
    // read only after run has returned.
    const auto [first, second] = race.run(race.heldOpen(*wa,
                                                        [&] {
                                                            na = records::assignNumber(repair, a, *wa);
                                                            return StepResult::done();
                                                        }),
                                          [&] {
                                              Transaction t(*wb);
                                              nb = records::assignNumber(repair, b, *wb);
                                              t.commit();
                                              return StepResult::done();
                                          });
    EXPECT_TRUE(first.done()) << first.error.toStdString();
    EXPECT_TRUE(second.done()) << second.error.toStdString();
    // Without this check two different numbers could be mere luck in timing; the wait shows that
    // the saves really overlapped.
    EXPECT_TRUE(race.secondWaited());   // the series is taken inside the first save's transaction
    EXPECT_FALSE(na.isEmpty());
    EXPECT_NE(na, nb);
}

TEST_F(EquipmentRecordsTest, AListShowsTheOperatorsDepartmentsAndUnderRight104060OnlyOwnRecords)
{
    const int kiln = asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    // The four rows differ in department and in who entered them: W1 and W2 belong to works, O1 to
    // office and N1 to none, and W2 is the one entered by admin.
    record({.kind = 1, .fixId = kiln, .number = QStringLiteral("W1"), .depart = works, .inputMan = QStringLiteral("op1")});
    record({.kind = 1, .fixId = kiln, .number = QStringLiteral("W2"), .depart = works});
    record({.kind = 1, .fixId = kiln, .number = QStringLiteral("O1"), .depart = office, .inputMan = QStringLiteral("op1")});
    record({.kind = 1, .fixId = kiln, .number = QStringLiteral("N1"), .inputMan = QStringLiteral("op1")});
    // Asks for the workstation's scopes at every call, so the result follows the latest login. The
    // numbers are sorted because the order of the list is not under test.
    const auto numbers = [&] {
        DataSet rows;
        const ListQuery q = records::recordListQuery(equipment::auxKind(RecordKind::Repair), {}, workstation().scopes);
        rows.open(q.sql(), q.params());
        QStringList n;
        for (int r = 0; r < rows.recordCount(); ++r) n << rows.value(r, QStringLiteral("Danhao")).toString();
        n.sort();
        return n;
    };
    loginOperator({910700}, {.departs = {works}, .home = works}, QStringLiteral("op2"));
    // Without right 104060 the department alone decides: O1 drops out, and N1 stays because a
    // record without a department is not held back.
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("N1"), QStringLiteral("W1"), QStringLiteral("W2")}));
    loginOperator({910700, 104060}, {.departs = {works}, .home = works}, QStringLiteral("op1"));
    // Both limits now apply together: W2 goes because admin entered it, and O1 stays out although
    // op1 entered it, as it belongs to another department.
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("N1"), QStringLiteral("W1")}));
}
