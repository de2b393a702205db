// The shared steps of the auxiliary records, on both tables that keep them: numbering inside
// the save's transaction, print marks by number and kind, the guarded approval that moves a
// register's due date only forward, and the list statement's scopes.
#include "ShellFixture.h"
#include "TwoWorkstations.h"

#include "db/DataSet.h"
#include "names/Documents.h"
#include "print/PrintKindData.h"
#include "records/AuxRecords.h"

namespace {

// Keeps the Chinese texts readable in the source while decoding them explicitly as UTF-8.
QString u(const char* s) { return QString::fromUtf8(s); }

// A vehicle's annual check: its expiry goes onto the vehicle.
records::RecordKind annualCheck()
{
    // CarFuzhuInfo holds several kinds of record side by side, told apart by DanjuType, which is
    // matched against kindValue. A wrong value here would make the shared steps look for another
    // kind's records.
    records::RecordKind k;
    k.table = QStringLiteral("CarFuzhuInfo");
    k.kindValue = 1;
    // The XuNo of the number series in SetXuhaoNo; without that row a record is numbered by its
    // Recnum.
    k.numbering = 18;
    k.printKind = 4;
    k.caption = u("车辆年检");
    k.approvalLogText = u("审核车辆年检单号：");
    k.masterTable = QStringLiteral("CarListInfo");
    k.masterColumn = QStringLiteral("CarCPH");
    k.recordMasterColumn = QStringLiteral("CarCPH");
    // The register's column comes first, then the record's column it is filled from.
    k.dueDates = {{QStringLiteral("YearCheckDaoqiDate"), QStringLiteral("EndDate")}};
    return k;
}

// A vehicle's insurance: the expiry, with the policy number and the insurer.
records::RecordKind insurance()
{
    // Starts from the annual check because table, register and key column are the same; what is
    // replaced below is what sets the two kinds apart.
    records::RecordKind k = annualCheck();
    k.kindValue = 2;
    k.numbering = 19;
    k.printKind = 5;
    k.caption = u("车辆保险");
    k.approvalLogText = u("审核车辆保险单号：");
    // The inner pairs travel with the date, again register column first. They are copied only when
    // the date itself moves, so the register never shows one policy's number beside another's
    // expiry.
    k.dueDates = {{QStringLiteral("BaoxianDaoqiDate"), QStringLiteral("EndDate"),
                   {{QStringLiteral("BaoxianCode"), QStringLiteral("InfoCode")},
                    {QStringLiteral("BaoxianGs"), QStringLiteral("DanLianxiName")}}}};
    return k;
}

// An asset's repair: its next maintenance goes onto the asset.
records::RecordKind assetRepair()
{
    records::RecordKind k;
    k.table = QStringLiteral("Fixed_FuzhuInfo");
    k.kindValue = 1;
    k.numbering = 37;
    k.printKind = 19;
    k.caption = u("设备维修保养");
    k.approvalLogText = u("审核设备维修保养单号：");
    k.masterTable = QStringLiteral("FixedListInfo");
    k.masterColumn = QStringLiteral("FixID");
    k.recordMasterColumn = QStringLiteral("FixID");
    k.dueDates = {{QStringLiteral("BaoyangDate"), QStringLiteral("NextDate")}};
    // The columns refer to alias b, which the join below introduces, so the two must be changed
    // together. The alias a stands for the record's own table.
    k.masterSelect = QStringLiteral("b.FixCode, b.FixName");
    k.masterJoin = QStringLiteral(" join FixedListInfo b on b.FixID = a.FixID");
    return k;
}

// Holds one vehicle in the register, so tests may read or update CarListInfo without naming it.
class RecordKitTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        loginAdmin();
        sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarName) VALUES ('浙A12345', '东风货车')"));
    }

    // A printed vehicle record of the kind with that expiry (EndDate).
    int vehicleRecord(const records::RecordKind& k, const QVariant& endDate, bool printed = true,
                      const QString& number = QString())
    {
        // The InfoCode is built from the expiry, so an expiry of 2026-03-01 gives BX-2026-03-01
        // and a test can tell which record a policy number came from. An empty number is stored as
        // NULL, the state in which a record waits to be numbered. The flag, the print count and
        // the print date are set together, so a printed record is consistent in all three.
        return scalar(QStringLiteral("INSERT INTO CarFuzhuInfo (DanjuType, Danhao, CarCPH, DanDate, EndDate, InfoCode, "
                                     "DanLianxiName, DanjuFlag, PrintNum, PrintDate, InputMan) VALUES (:t, :n, '浙A12345', "
                                     "'2025-01-05', :e, :c, '平安保险', :f, :p, :pd, 'admin') RETURNING Recnum"),
                      {{QStringLiteral(":t"), k.kindValue},
                       {QStringLiteral(":n"), number.isEmpty() ? QVariant() : QVariant(number)},
                       {QStringLiteral(":e"), endDate},
                       {QStringLiteral(":c"), QStringLiteral("BX-") + endDate.toString()},
                       {QStringLiteral(":f"), printed ? 1 : 0},
                       {QStringLiteral(":p"), printed ? 1 : 0},
                       {QStringLiteral(":pd"), printed ? QVariant(QDateTime(QDate(2025, 1, 6), QTime(9, 0))) : QVariant()}})
            .toInt();
    }

    QDate vehicleDate(const QString& column)
    {
        // A column name cannot be a bound parameter, so it is put into the text; callers pass only
        // literals.
        return scalar(QStringLiteral("SELECT %1 FROM CarListInfo WHERE CarCPH = '浙A12345'").arg(column)).toDate();
    }

    int flags(const QString& table, int id)
    {
        // Recnum is looked up within one table, so the same id in the other record table is a
        // different document.
        return scalar(QStringLiteral("SELECT DanjuFlag FROM %1 WHERE Recnum = :id").arg(table), {{QStringLiteral(":id"), id}}).toInt();
    }
};

TEST_F(RecordKitTest, AnOlderRecordApprovedAfterANewerOneKeepsTheLaterDueDate)
{
    const records::RecordKind k = insurance();
    // The older record is inserted first but approved last, so the outcome depends on the expiry
    // dates and not on the order of approval.
    const int older = vehicleRecord(k, QDate(2025, 3, 1));
    const int newer = vehicleRecord(k, QDate(2026, 3, 1));
    const Workstation ws = workstation();

    // An approval needs the state in which the caller read the record, so it is read just before
    // the call.
    ASSERT_TRUE(records::approve(k, newer, ws, lifecycle::seen((k).life(), newer, ws.connection())).ok());
    EXPECT_EQ(vehicleDate(QStringLiteral("BaoxianDaoqiDate")), QDate(2026, 3, 1));
    ASSERT_TRUE(records::approve(k, older, ws, lifecycle::seen((k).life(), older, ws.connection())).ok());
    // the older policy is approved, but the vehicle keeps the later expiry and its policy
    EXPECT_EQ(flags(k.table, older) & danjuflag::Approved, danjuflag::Approved);
    EXPECT_EQ(vehicleDate(QStringLiteral("BaoxianDaoqiDate")), QDate(2026, 3, 1));
    // Had the second approval copied its extra columns regardless of the date, this would read
    // BX-2025-03-01.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BaoxianCode FROM CarListInfo")).toString(), QStringLiteral("BX-2026-03-01"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BaoxianGs FROM CarListInfo")).toString(), u("平安保险"));
    // Keeping the later date does not cut the approval short: the approver is still recorded on
    // the older record.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CheckMan FROM CarFuzhuInfo WHERE Recnum = :id"), {{QStringLiteral(":id"), older}}).toString(),
              QStringLiteral("admin"));
}

TEST_F(RecordKitTest, ApprovalCopiesTheDatesOfTheRecordAsStored)
{
    // One approval with the register before and after it. An invalid QVariant stands for an empty
    // date on either side.
    struct Case {
        const char* name;
        records::RecordKind kind;
        QVariant date;          // the record's date (null: none)
        QVariant before;        // the register's date before
        QVariant expected;      // after the approval
    };
    sql(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName) VALUES ('ZC01', '制砖机')"));
    // The database assigns FixID, so it is read back by the asset's code.
    const int fix = scalar(QStringLiteral("SELECT FixID FROM FixedListInfo WHERE FixCode = 'ZC01'")).toInt();
    // Three rules on both registers: a later date replaces the earlier one, an empty register date
    // takes the record's, and a record without a date changes nothing. In the case that must not
    // go back, a record with 2025-06-30 meets a register at 2026-01-31, and the latter stays.
    const QVector<Case> cases{
        {"vehicle expiry forward", annualCheck(), QDate(2026, 5, 1), QDate(2025, 5, 1), QDate(2026, 5, 1)},
        {"vehicle without expiry", annualCheck(), QVariant(), QDate(2025, 5, 1), QDate(2025, 5, 1)},
        {"vehicle date empty so far", annualCheck(), QDate(2026, 5, 1), QVariant(), QDate(2026, 5, 1)},
        {"asset maintenance forward", assetRepair(), QDate(2026, 6, 30), QDate(2026, 1, 31), QDate(2026, 6, 30)},
        {"asset maintenance never back", assetRepair(), QDate(2025, 6, 30), QDate(2026, 1, 31), QDate(2026, 1, 31)},
        {"asset without next date", assetRepair(), QVariant(), QDate(2026, 1, 31), QDate(2026, 1, 31)},
    };
    for (const Case& c : cases) {
        const bool asset = c.kind.table == QLatin1String("Fixed_FuzhuInfo");
        int id = 0;
        if (asset) {
            // Each case first resets the register to its own starting date, so the cases do not
            // build on one another.
            sql(QStringLiteral("UPDATE FixedListInfo SET BaoyangDate = :d"), {{QStringLiteral(":d"), c.before}});
            // Flag 1 marks the record as printed, without which the approval would be refused.
            id = scalar(QStringLiteral("INSERT INTO Fixed_FuzhuInfo (DanjuType, FixID, DanDate, NextDate, DanjuFlag, PrintDate) "
                                       "VALUES (1, :f, '2025-01-05', :n, 1, '2025-01-06') RETURNING Recnum"),
                        {{QStringLiteral(":f"), fix}, {QStringLiteral(":n"), c.date}})
                     .toInt();
        } else {
            sql(QStringLiteral("UPDATE CarListInfo SET YearCheckDaoqiDate = :d"), {{QStringLiteral(":d"), c.before}});
            id = vehicleRecord(c.kind, c.date);
        }
        ASSERT_TRUE(records::approve(c.kind, id, workstation(), lifecycle::seen((c.kind).life(), id, workstation().connection())).ok()) << c.name;
        const QVariant after = scalar(asset ? QStringLiteral("SELECT BaoyangDate FROM FixedListInfo")
                                            : QStringLiteral("SELECT YearCheckDaoqiDate FROM CarListInfo"));
        // Reduced to a plain date before comparing, so a time part in the column cannot make equal
        // days differ.
        EXPECT_EQ(after.isNull() ? QVariant() : QVariant(after.toDate()), c.expected) << c.name;
    }
}

TEST_F(RecordKitTest, ApprovalRefusesWhatItMayNotApproveAndChangesNothing)
{
    const records::RecordKind k = annualCheck();
    // Left unprinted on purpose: as the right kind it is refused for that reason, while asked for
    // as insurance it is reported as not existing, since the lookup includes the kind.
    const int unprinted = vehicleRecord(k, QDate(2026, 1, 1), false);
    const records::RecordKind other = insurance();
    EXPECT_EQ(records::approve(k, unprinted, workstation(), lifecycle::seen((k).life(), unprinted, workstation().connection())).message(), u("该单未打印，不能审核！"));
    // a record of another kind is not this kind's record
    EXPECT_EQ(records::approve(other, unprinted, workstation(), lifecycle::seen((other).life(), unprinted, workstation().connection())).message(), u("该单已不存在，请刷新后再试！"));
    // Neither refusal may leave a trace, on the record or on the vehicle.
    EXPECT_EQ(flags(k.table, unprinted), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT YearCheckDaoqiDate FROM CarListInfo")).isNull());
}

TEST_F(RecordKitTest, ApprovingFromTwoWorkstationsAtOnceApprovesOnce)
{
    const records::RecordKind k = annualCheck();
    // Given a number, because the log entry counted at the end is found by it.
    const int id = vehicleRecord(k, QDate(2026, 2, 1), true, QStringLiteral("NJ0001"));
    auto a = otherWorkstation(QStringLiteral("wsA"));
    auto b = otherWorkstation(QStringLiteral("wsB"));
    const Workstation wa = simulatedWorkstation(*a), wb = simulatedWorkstation(*b);
    testsupport::TwoWorkstations race;
    // The first approval is held open on its own connection while the second starts, so the two
    // really overlap. The second can go on only after the first has finished, and must then judge
    // the record as it stands by that time.
    const auto [first, second] = race.run(race.heldOpen(*a, [&] { return records::approve(k, id, wa, lifecycle::seen((k).life(), id, wa.connection())); }),
                                          [&] { return records::approve(k, id, wb, lifecycle::seen((k).life(), id, wb.connection())); });
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    // The one who comes second is told that the document is already approved, not that it has
    // changed since it was read.
    EXPECT_EQ(second.answer, u("该单已审核，不需再审核!")) << second.error.toStdString();
    // Without this the test would pass just as well if the two approvals had simply run one after
    // the other.
    EXPECT_TRUE(race.secondWaited());
    EXPECT_EQ(flags(k.table, id), danjuflag::Printed | danjuflag::Approved);
    // The log text is the kind's approvalLogText followed by the number; a single row shows that
    // the second attempt logged nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = :r"), {{QStringLiteral(":r"), u("审核车辆年检单号：NJ0001")}})
                  .toInt(),
              1);
}

TEST_F(RecordKitTest, NumbersAreTakenInsideTheSaveAndGivenBackWithIt)
{
    const records::RecordKind k = annualCheck();
    // The record and its number are taken in the same transaction, so the rollback must undo both;
    // a number that stayed taken would leave a gap in the series.
    db().BeginTrans();
    const int dropped = vehicleRecord(k, QDate(2026, 1, 1), false);
    const QString first = records::assignNumber(k, dropped, db());
    db().RollbackTrans();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CarFuzhuInfo")).toInt(), 0);

    db().BeginTrans();
    const int kept = vehicleRecord(k, QDate(2026, 1, 1), false);
    // The counter went back with the rollback, so the next save draws the very same number.
    EXPECT_EQ(records::assignNumber(k, kept, db()), first);   // the number of the rolled-back save
    db().CommitTrans();
    // Calling it again must not draw a further number, or saving a record twice would renumber it.
    EXPECT_EQ(records::assignNumber(k, kept, db()), first);   // a numbered record keeps its number

    // a kind without a series numbers the record with its Recnum
    sql(QStringLiteral("DELETE FROM SetXuhaoNo WHERE XuNo = 18"));
    // The series removed above is the one that annualCheck() names in its numbering field.
    const int plain = vehicleRecord(k, QDate(2026, 1, 1), false);
    EXPECT_EQ(records::assignNumber(k, plain, db()), QString::number(plain));
}

TEST_F(RecordKitTest, APrintMarksTheRecordOfItsNumberAndKindOnly)
{
    // Both records carry number 77 in the same table, so the print kind alone can tell which one
    // was printed.
    const int check = vehicleRecord(annualCheck(), QDate(2026, 1, 1), false, QStringLiteral("77"));
    const int policy = vehicleRecord(insurance(), QDate(2026, 1, 1), false, QStringLiteral("77"));
    ASSERT_TRUE(MarkDocumentPrinted(QStringLiteral("77"), PrintKind::VehicleInsurance));
    EXPECT_EQ(flags(QStringLiteral("CarFuzhuInfo"), policy), danjuflag::Printed);
    EXPECT_EQ(flags(QStringLiteral("CarFuzhuInfo"), check), 0);
    // The print count is checked as well as the flag, since a mark on the wrong record could show
    // in either.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintNum FROM CarFuzhuInfo WHERE Recnum = :id"), {{QStringLiteral(":id"), check}}).toInt(), 0);
}

TEST_F(RecordKitTest, DeletingKeepsApprovedRecordsAndTakesThePicturesAlong)
{
    records::RecordKind k = annualCheck();
    // Ties the kind to its pictures in ImgDataInfo: FixNum holds the record's id and Flag the kind
    // of owner, so both are needed to find the right ones.
    k.pictureFlag = 1;
    const int open = vehicleRecord(k, QDate(2026, 1, 1), false, QStringLiteral("D1"));
    const int approved = vehicleRecord(k, QDate(2026, 1, 1), true, QStringLiteral("D2"));
    // This record is printed, which the approval requires; once approved it may no longer be
    // deleted.
    ASSERT_TRUE(records::approve(k, approved, workstation(), lifecycle::seen((k).life(), approved, workstation().connection())).ok());
    sql(QStringLiteral("INSERT INTO ImgDataInfo (FixNum, Flag) VALUES (:id, 1), (:id, 3)"), {{QStringLiteral(":id"), open}});

    // Success returns the number of the deleted record, which could not be read from the table
    // afterwards.
    const Result<QString> gone = records::remove(k, open, workstation());
    ASSERT_TRUE(gone.ok());
    EXPECT_EQ(*gone, QStringLiteral("D1"));
    // the record's pictures go with it; another owner's pictures of the same number stay
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ImgDataInfo WHERE FixNum = :id"), {{QStringLiteral(":id"), open}}).toInt(), 1);
    EXPECT_EQ(records::remove(k, approved, workstation()).message(), u("该单已经审核不能删除!"));
    // The approved record is the one left over.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CarFuzhuInfo")).toInt(), 1);
}

TEST_F(RecordKitTest, ListsKeepToTheOperatorsDepartmentsAndOwnRecords)
{
    sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (71, '71', '车队'), (72, '72', '销售部')"));
    addOperator(QStringLiteral("op7"), u("小王"), QStringLiteral("pw"), 71);
    const records::RecordKind k = annualCheck();
    // Four records that differ in department and in who entered them: two in department 71, one in
    // 72 and one without a department. Three belong to op1 and one to op7.
    for (const auto& [dep, man] : {std::pair<QVariant, QString>{71, QStringLiteral("op1")}, {72, QStringLiteral("op1")},
                                   {QVariant(), QStringLiteral("op1")}, {71, QStringLiteral("op7")}})
        sql(QStringLiteral("INSERT INTO CarFuzhuInfo (DanjuType, CarCPH, DanDate, DepartID, InputMan) VALUES (1, '浙A12345', "
                           "'2025-02-01', :d, :m)"),
            {{QStringLiteral(":d"), dep}, {QStringLiteral(":m"), man}});
    // The scopes are taken from whoever is logged in at the moment of the call, so each login has
    // to come before its count.
    auto count = [&](const records::RecordFilter& f) {
        const ListQuery q = records::recordListQuery(k, f, OperatorScopes());
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        return ds.recordCount();
    };
    loginOperator({}, {.departs = {71}, .home = 71});
    EXPECT_EQ(count({}), 3);   // department 71 and the record without department
    // With 104060 the list is narrowed to the operator's own records on top of the department
    // scope. The update below gives op1b three records; the one in department 72 still drops out,
    // which leaves two.
    loginOperator({104060}, {.departs = {71}, .home = 71}, QStringLiteral("op1b"));
    sql(QStringLiteral("UPDATE CarFuzhuInfo SET InputMan = 'op1b' WHERE InputMan = 'op1'"));
    EXPECT_EQ(count({}), 2);   // only what this operator entered
    records::RecordFilter f;
    f.dateOn = true;
    f.dateColumn = QStringLiteral("DanDate");
    // The same day at both ends still finds that day's records, so the range includes its limits.
    f.from = f.to = QDate(2025, 2, 1);
    f.equals = {{QStringLiteral("InputMan"), QStringLiteral("op1b")}};
    f.states = {records::RecordState::Unapproved};
    EXPECT_EQ(count(f), 2);
    // Only the day has changed, so the empty result is due to the date condition alone.
    f.from = f.to = QDate(2025, 2, 2);
    EXPECT_EQ(count(f), 0);
}

} // namespace

// The save and the approval take the record as its editor or list read it: one written on
// another workstation since is neither saved over nor approved, and a caller that read nothing
// is refused alike; read again, it is approved.
TEST_F(RecordKitTest, ARecordWrittenSinceItWasReadIsNeitherSavedOverNorApproved)
{
    const records::RecordKind k = annualCheck();
    const int id = vehicleRecord(k, QDate(2026, 2, 1), true, QStringLiteral("NJ0002"));
    // Kept from before the other workstation writes, as an open editor or list would hold it.
    const lifecycle::SeenState shown = lifecycle::seen(k.life(), id, db());
    auto b = otherWorkstation(QStringLiteral("wsB"));
    // The date is set to itself, so no value differs afterwards, and the earlier read must count
    // as stale all the same. It is the write that matters, not a difference in content.
    b->execute(QStringLiteral("UPDATE CarFuzhuInfo SET DanDate = DanDate WHERE Recnum = :r"), {{QStringLiteral(":r"), id}});

    const QString changed = k.life().texts.changedSinceShown;
    // The default SeenState stands for a caller that never read the record; it gets the same
    // answer as the outdated one.
    for (const lifecycle::SeenState& seen : {shown, lifecycle::SeenState()}) {
        {
            // The transaction ends with this block, so the locks taken for the save do not reach
            // into the approval below.
            Transaction t(db());
            EXPECT_EQ(records::lockForSave(k, id, workstation(), seen, HeaderValues::of({})).message(), changed);
        }
        EXPECT_EQ(records::approve(k, id, workstation(), seen).message(), changed);
        // Still printed and nothing more, so the refused approval has not set its flag.
        EXPECT_EQ(flags(k.table, id), danjuflag::Printed);
    }
    // The record is unchanged since the refusals; the fresh read alone makes the approval go
    // through.
    EXPECT_TRUE(records::approve(k, id, workstation(), lifecycle::seen(k.life(), id, db())).ok());
    EXPECT_EQ(flags(k.table, id), danjuflag::Printed | danjuflag::Approved);
}

// A record's save keeps the asset it names until it commits: the asset's delete begun meanwhile
// waits (and then finds the record, which its own step refuses); a record of an asset already
// deleted is not kept, and its save is refused.
TEST_F(RecordKitTest, ASavedRecordKeepsTheAssetItNames)
{
    const records::RecordKind k = assetRepair();
    sql(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName) VALUES ('ZC01', '制砖机'), ('ZC02', '切坯机')"));
    // Takes the FixID from the asset in the same statement, so the asset must exist when the
    // record is inserted.
    const auto record = [&](const char* code) {
        return scalar(QStringLiteral("INSERT INTO Fixed_FuzhuInfo (DanjuType, FixID, DanDate) SELECT 1, FixID, localtimestamp"
                                     " FROM FixedListInfo WHERE FixCode = :c RETURNING Recnum"),
                      {{QStringLiteral(":c"), QString::fromLatin1(code)}})
            .toInt();
    };
    const int kept = record("ZC01");
    const int orphan = record("ZC02");
    // Deleted after its record was written, which leaves a record that names an asset no longer
    // there; keepMaster() has to notice this and return false.
    sql(QStringLiteral("DELETE FROM FixedListInfo WHERE FixCode = 'ZC02'"));
    EXPECT_FALSE(records::keepMaster(k, orphan, db()));

    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations race;
    // The first side keeps the asset inside a transaction that is held open, so its lock lasts
    // while the second side tries to reach the same row.
    const auto [saved, removed] = race.run(race.heldOpen(*a, [&] {
                                               return records::keepMaster(k, kept, *a) ? StepResult::done()
                                                                                       : StepResult::refuse(QStringLiteral("gone"));
                                           }),
                                           [&] {
                                               // Stands in for the asset's delete: it asks for the
                                               // row lock a delete needs, without removing the row.
                                               // It can wait only if keepMaster() holds a lock that
                                               // conflicts with it.
                                               b->execute(QStringLiteral("SELECT 1 FROM FixedListInfo WHERE FixCode = 'ZC01' FOR UPDATE"));
                                               return StepResult::done();
                                           });
    // The wait is the actual proof; both sides finishing would also be seen if the asset had not
    // been locked at all.
    EXPECT_TRUE(race.secondWaited());
    EXPECT_TRUE(saved.done()) << saved.answer.toStdString();
    EXPECT_TRUE(removed.done());
}
