// The steps without forms: the duplicate rule of the check items, paste and move between
// folders, the folder of a product's items, approval writing the order's dates and racing
// another workstation, and the window of the safety inspections due with its reminder.
#include "QualityFixture.h"

#include "quality/CheckItemImport.h"
#include "quality/CheckItemSteps.h"
#include "quality/QualityRecordSteps.h"
#include "quality/SafetyDueQuery.h"
#include "TwoWorkstations.h"
#include "db/DataSet.h"
#include "nav/Reminders.h"

#include <functional>

using namespace production;

// Calls the steps directly and judges them by the message they return and by the rows left in the
// database, with no form in between. The helpers write records straight into the table and read
// back order dates and due numbers, so a test can start from any state it needs. Steps that lock a
// record or an item for saving are called inside a transaction opened by the test, while approving
// and deleting are called without one. Approval is also handed the state just read for the record,
// and a refused step must leave the rows as they were.
class QualityStepsTest : public QualityTest {
protected:
    // A record written as the editor leaves it, printed or not; its FuRecNum.
    int record(CheckKind kind, const QString& number, QVariant order, const QDate& begin, QVariant next = QVariant(), bool printed = true)
    {
        // Being printed takes three columns that are set together: flag 1, a print date and a
        // count of 1, or else 0, NULL and 0. An order or next date given as an empty variant is
        // stored as NULL, and the kind supplies the record type.
        return scalar(QStringLiteral("INSERT INTO Made_FuzhuInfo (DanjuType, Danhao, DanDate, BeginDate, NextDate, ScRecNum, "
                                     "DanjuFlag, PrintDate, PrintNum) VALUES (:t, :n, localtimestamp, :b, :x, :o, :f, :p, :c) "
                                     "RETURNING FuRecNum"),
                      {{QStringLiteral(":t"), checkRecord(kind).danjuType},
                       {QStringLiteral(":n"), number},
                       {QStringLiteral(":b"), QDateTime(begin, QTime(9, 30))},
                       {QStringLiteral(":x"), next},
                       {QStringLiteral(":o"), order},
                       {QStringLiteral(":f"), printed ? 1 : 0},
                       {QStringLiteral(":p"), printed ? QVariant(QDateTime(begin, QTime(10, 0))) : QVariant()},
                       {QStringLiteral(":c"), printed ? 1 : 0}})
            .toInt();
    }
    // The column name is put into the text because a placeholder can stand for a value only. NULL
    // becomes an untyped empty variant, so that it compares equal to the QVariant() the cases use
    // for "no date".
    QVariant orderDate(int scRecNum, const QString& column)
    {
        const QVariant v = scalar(QStringLiteral("SELECT CAST(%1 AS date) FROM MadeInfoMaster WHERE ScRecNum = :o").arg(column),
                                  {{QStringLiteral(":o"), scRecNum}});
        return v.isNull() ? QVariant() : QVariant(v.toDate());
    }
    // Runs the due list's own query with an empty filter. The numbers are sorted as text, so the
    // expected lists below are alphabetical and say nothing about the order in which the list
    // shows its rows.
    QStringList dueNumbers(int days)
    {
        DataSet rows(db());
        const ListQuery q = safetyDueQuery({}, workstation().scopes, days);
        rows.open(q.sql(), q.params());
        QStringList numbers;
        for (int r = 0; r < rows.recordCount(); ++r) numbers << rows.value(r, QStringLiteral("InOutNo")).toString();
        numbers.sort();
        return numbers;
    }
};

TEST_F(QualityStepsTest, AClassAndSubclassTakenIsRefusedForNewAndEditedItemsAlike)
{
    // The ids are kept for the cases that edit an existing item: ax keeps its own name, by is
    // renamed into ax's, and safety is tried both ways.
    const int ax = massItem(solid, QStringLiteral("外观"), QStringLiteral("裂纹"));
    massItem(solid, QStringLiteral("外观"));
    const int by = massItem(solid, QStringLiteral("尺寸"), QStringLiteral("长度"));
    const int safety = safeItem(QStringLiteral("用电"), QStringLiteral("线路"));
    safeItem(QStringLiteral("消防"));
    // A checkId of 0 stands for a new item. Safety items have no folder and pass 0 for it.
    struct Case {
        CheckKind kind;
        int checkId, folder;
        const char *type, *sub, *success, *error;
        const char* refusal;   // empty: accepted
    };
    // The cases with a missing title use 强度, which the folder does not hold, so the duplicate rule
    // cannot be what refuses them. The blanks of " 外观 " are trimmed before comparing, and a title
    // of one blank counts as empty.
    const Case cases[] = {
        {CheckKind::Quality, 0, solid, "外观", "裂纹", "合格", "不合格", "质量类目重复!"},
        {CheckKind::Quality, 0, solid, " 外观 ", "", "合格", "不合格", "质量类目重复!"},   // trimmed, the empty subclass taken
        {CheckKind::Quality, 0, solid, "外观", "缺角", "合格", "不合格", ""},             // an empty subclass is no wildcard
        {CheckKind::Quality, 0, tiles, "外观", "裂纹", "合格", "不合格", ""},             // another folder
        {CheckKind::Quality, by, solid, "外观", "裂纹", "合格", "不合格", "质量类目重复!"}, // renamed into another's
        {CheckKind::Quality, ax, solid, "外观", "裂纹", "合格", "不合格", ""},             // itself
        {CheckKind::Quality, 0, solid, "  ", "", "合格", "不合格", "质量大类不能为空!"},
        {CheckKind::Quality, 0, solid, "强度", "", "", "不合格", "通过标题不能为空!"},
        {CheckKind::Quality, 0, solid, "强度", "", "合格", " ", "未通过标题不能为空!"},
        {CheckKind::Safety, 0, 0, "用电", "线路", "正常", "异常", "安全类目重复!"},
        {CheckKind::Safety, safety, 0, "消防", "", "正常", "异常", "安全类目重复!"},
        {CheckKind::Safety, safety, 0, "用电", "线路", "正常", "异常", ""},
        {CheckKind::Safety, 0, 0, "", "", "正常", "异常", "安全大类不能为空!"},
    };
    for (const Case& c : cases) {
        const CheckItemInput in{c.checkId, c.folder, QString::fromUtf8(c.type), QString::fromUtf8(c.sub), QString::fromUtf8(c.success),
                                QString::fromUtf8(c.error)};
        EXPECT_EQ(checkItem(c.kind, in).message(), QString::fromUtf8(c.refusal)) << c.type << "/" << c.sub << " #" << c.checkId;
        // The same input goes through the check made before saving and the one made under lock,
        // and both must give the same sentence. The transaction lasts for one round of the loop,
        // so the cases do not share one.
        Transaction t(db());
        EXPECT_EQ(lockItemSave(c.kind, in).message(), QString::fromUtf8(c.refusal)) << c.type << "/" << c.sub;
    }
}

TEST_F(QualityStepsTest, PastingLeavesOutWhatTheTargetHoldsAndMovingIsAllOrNothing)
{
    massItem(solid, QStringLiteral("外观"), QStringLiteral("裂纹"));
    massItem(solid, QStringLiteral("外观"), QStringLiteral("裂纹"));   // a duplicate left by an earlier move
    massItem(solid, QStringLiteral("强度"));
    massItem(tiles, QStringLiteral("外观"), QStringLiteral("裂纹"));
    // Of the three items in solid, two repeat what tiles already holds and only 强度 is added. A
    // second paste then finds nothing new, and a folder pasted onto itself gains nothing. The
    // fallback -1 keeps a failed paste apart from one that added 0.
    EXPECT_EQ(pasteQualityItems(solid, tiles, QString()).valueOr(-1), 1);
    EXPECT_EQ(pasteQualityItems(solid, tiles, QString()).valueOr(-1), 0);
    EXPECT_EQ(pasteQualityItems(solid, solid, QString()).valueOr(-1), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeMassClass WHERE MuluID = :f"), {{QStringLiteral(":f"), tiles}}), 2);

    const int first = massItem(bricks, QStringLiteral("颜色"));
    const int second = massItem(bricks, QStringLiteral("重量"));
    sql(QStringLiteral("DELETE FROM MadeMassClass WHERE CheckID = :i"), {{QStringLiteral(":i"), second}});   // gone meanwhile
    // One of the two ids no longer exists, so the whole move fails and the item that does exist
    // must still be in bricks.
    EXPECT_EQ(moveQualityItems({first, second}, tiles).message(), QStringLiteral("类目目录移动失败!"));
    // The query returns the item's folder id, not a number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT MuluID FROM MadeMassClass WHERE CheckID = :i"), {{QStringLiteral(":i"), first}}), bricks);
    EXPECT_EQ(moveQualityItems({first}, 999999).message(), QStringLiteral("类目目录移动失败!"));   // no such folder
    // The same item moves without trouble on its own, so the two failures came from the missing
    // item and the missing folder.
    EXPECT_TRUE(moveQualityItems({first}, tiles).ok());
    EXPECT_EQ(count(QStringLiteral("SELECT MuluID FROM MadeMassClass WHERE CheckID = :i"), {{QStringLiteral(":i"), first}}), tiles);
}

// The import adds what the editor would add and names each row it leaves out; the rows it
// takes count as present for the rows after them.
TEST_F(QualityStepsTest, ImportedItemsFollowTheEditorsRulesRowByRow)
{
    massItem(solid, QStringLiteral("外观"), QStringLiteral("裂纹"));
    safeItem(QStringLiteral("消防"));
    // Makes one sheet row with its limits empty and both titles filled, so that a call spells out
    // only what it tests. The number r is what the problem messages quote, as in 第2行 for row 2.
    auto row = [](int r, const char* type, const char* sub, const char* begin = "", const char* end = "",
                  const char* ok = "合格", const char* fail = "不合格") {
        return CheckItemImportRow{r, QString::fromUtf8(type), QString::fromUtf8(sub), QString::fromUtf8(begin),
                                  QString::fromUtf8(end), QString::fromUtf8(ok), QString::fromUtf8(fail), QString()};
    };
    // Row 2 repeats a stored item. Row 3 is added, and row 4 then repeats row 3. Row 5 lacks its
    // class, row 6 has a lower limit that is no number, row 7 lacks its pass title and row 9 has
    // five decimals. Row 8 is added, since 外观 without a subclass is still free.
    const Result<CheckItemImportResult> imported = importCheckItems(
        CheckKind::Quality, solid, QString(),
        {row(2, "外观", "裂纹"), row(3, "外观", "缺角", "0.5", "2.1234"), row(4, "外观", "缺角"), row(5, "", "x"),
         row(6, "尺寸", "长度", "abc"), row(7, "尺寸", "宽度", "", "", ""), row(8, "外观", ""), row(9, "尺寸", "高度", "1", "2.12345")},
        db());
    ASSERT_TRUE(imported.ok());
    const CheckItemImportResult& quality = *imported;
    // Eight rows less the six named as problems leave rows 3 and 8. One bad row does not stop
    // those after it, and the import as a whole still reports success.
    EXPECT_EQ(quality.added, 2);
    EXPECT_EQ(quality.problems,
              (QStringList{QStringLiteral("第2行：质量类目重复!"), QStringLiteral("第4行：质量类目重复!"), QStringLiteral("第5行：质量大类为空"),
                           QStringLiteral("第6行：指标下限不是数字"), QStringLiteral("第7行：通过标题为空"),
                           QStringLiteral("第9行：指标上限最多4位小数：2.12345")}));
    // The folder ends with the seeded item and the two added ones. The limit 0.5 reads back as
    // 0.5000 because four decimals are kept; empty subclasses and limits are turned into empty
    // text so that NULL cannot swallow the line.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(TypeName || '/' || coalesce(MinTypeName, '') || '/' || coalesce(BeginValue::text, '')"
                                    " || '/' || coalesce(EndValue::text, ''), ';' ORDER BY CheckID) FROM MadeMassClass WHERE MuluID = :f"),
                     {{QStringLiteral(":f"), solid}})
                  .toString(),
              QStringLiteral("外观/裂纹//;外观/缺角/0.5000/2.1234;外观///"));

    // The same two refusals for safety items, which need no folder: row 2 repeats a stored item,
    // and row 4 repeats row 3 of the same import.
    const Result<CheckItemImportResult> safety =
        importCheckItems(CheckKind::Safety, 0, QString(), {row(2, "消防", ""), row(3, "用电", "线路"), row(4, "用电", "线路")}, db());
    ASSERT_TRUE(safety.ok());
    EXPECT_EQ(safety->added, 1);
    EXPECT_EQ(safety->problems, (QStringList{QStringLiteral("第2行：安全类目重复!"), QStringLiteral("第4行：安全类目重复!")}));
}

TEST_F(QualityStepsTest, AProductTakesTheItemsOfItsNearestFolderThatHasAny)
{
    // The result 0 means that no folder with items was found, which is also the answer for a
    // product that does not exist.
    EXPECT_EQ(qualityFolderOf(brick), 0);
    massItem(bricks, QStringLiteral("外观"));
    EXPECT_EQ(qualityFolderOf(brick), bricks);   // the folder above serves the folders below it
    // Bricks still has its item, but solid is nearer to the product and now wins alone: the items
    // of the two folders are not combined.
    massItem(solid, QStringLiteral("强度"));
    EXPECT_EQ(qualityFolderOf(brick), solid);
    EXPECT_EQ(qualityFolderOf(tile), 0);
    EXPECT_EQ(qualityFolderOf(987654), 0);
}

TEST_F(QualityStepsTest, ApprovalWritesTheOrdersDatesReadFromTheRecord)
{
    loginAdmin();
    const QDate d = today();
    struct Case {
        CheckKind kind;
        bool withOrder;
        QVariant next;
        // An empty variant means that the order's date must stay NULL after the approval.
        QVariant mass, safe, nextCheck;   // the order's dates afterwards
    };
    // The check began two days ago in each case. A quality record writes the quality date alone; a
    // safety record writes the safety date and, if it has one, the next check date. In the last
    // case the order exists but the record does not name it, so nothing may reach the order.
    const Case cases[] = {
        {CheckKind::Quality, true, QVariant(), d.addDays(-2), QVariant(), QVariant()},
        {CheckKind::Safety, true, QDateTime(d.addDays(30), QTime(0, 0)), QVariant(), d.addDays(-2), d.addDays(30)},
        {CheckKind::Safety, true, QVariant(), QVariant(), d.addDays(-2), QVariant()},
        {CheckKind::Safety, false, QDateTime(d.addDays(30), QTime(0, 0)), QVariant(), QVariant(), QVariant()},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a new order, so that dates written by one approval cannot pass for those
        // of the next.
        const int o = order({.number = QStringLiteral("SC%1").arg(++n), .goods = brick});
        const int r = record(c.kind, QStringLiteral("ZL%1").arg(n), c.withOrder ? QVariant(o) : QVariant(), d.addDays(-2), c.next);
        ASSERT_TRUE(approveRecord(c.kind, r, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(production::checkRecord(c.kind).life, r, operatorOn(db(), QStringLiteral("admin")).connection())).ok()) << n;
        EXPECT_EQ(orderDate(o, QStringLiteral("MassCheckDate")), c.mass) << n;
        EXPECT_EQ(orderDate(o, QStringLiteral("SafeCkeckDate")), c.safe) << n;
        EXPECT_EQ(orderDate(o, QStringLiteral("NexCkeckDate")), c.nextCheck) << n;
        EXPECT_EQ(text(QStringLiteral("SELECT CheckMan FROM Made_FuzhuInfo WHERE FuRecNum = :r"), {{QStringLiteral(":r"), r}}),
                  QStringLiteral("admin"));
        // The state is read afresh for the second attempt, so the refusal comes from the record
        // being approved already and not from an outdated view of it.
        EXPECT_EQ(approveRecord(c.kind, r, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(production::checkRecord(c.kind).life, r, operatorOn(db(), QStringLiteral("admin")).connection())).message(), QStringLiteral("该单已审核，不需再审核!"));
    }
    const int draft = record(CheckKind::Quality, QStringLiteral("ZL9"), QVariant(), d, QVariant(), false);
    EXPECT_EQ(approveRecord(CheckKind::Quality, draft, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(production::checkRecord(CheckKind::Quality).life, draft, operatorOn(db(), QStringLiteral("admin")).connection())).message(), QStringLiteral("该单未打印，不能审核！"));
    // The record exists, but as a quality record. Asked for as a safety record it counts as gone,
    // and that answer comes before the one about printing.
    EXPECT_EQ(approveRecord(CheckKind::Safety, draft, operatorOn(db(), QStringLiteral("admin")), lifecycle::seen(production::checkRecord(CheckKind::Safety).life, draft, operatorOn(db(), QStringLiteral("admin")).connection())).message(), QStringLiteral("该单已不存在，请刷新后再试！"));
    // Three of the four cases are safety records. Their repeated approvals were refused and must
    // not have added a log line of their own.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '安全巡检' AND c_remarks LIKE '审核安全巡检单号：ZL%'")), 3);
}

TEST_F(QualityStepsTest, TwoWorkstationsApprovingOneRecordApproveItOnce)
{
    const int o = order({.number = QStringLiteral("SC1"), .goods = brick});
    const int r = record(CheckKind::Safety, QStringLiteral("ZLAQ1"), o, today(), QDateTime(today().addDays(7), QTime(0, 0)));
    // Each side works on a workstation of its own, so that the two approvals can block one
    // another.
    auto a = otherWorkstation(QStringLiteral("wsA"));
    auto b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations race;
    // The first approval is held open while the second begins. The second has to wait for it and
    // then finds the record approved, where without the wait both could have taken it as still
    // open.
    const auto [first, second] = race.run(race.heldOpen(*a, [&] { return approveRecord(CheckKind::Safety, r, operatorOn(*a, QStringLiteral("Q01")), lifecycle::seen(production::checkRecord(CheckKind::Safety).life, r, operatorOn(*a, QStringLiteral("Q01")).connection())); }),
                                          [&] { return approveRecord(CheckKind::Safety, r, operatorOn(*b, QStringLiteral("admin")), lifecycle::seen(production::checkRecord(CheckKind::Safety).life, r, operatorOn(*b, QStringLiteral("admin")).connection())); });
    EXPECT_TRUE(first.done()) << first.error.toStdString();
    // Without this check the test would also pass if the two approvals simply ran one after the
    // other.
    EXPECT_TRUE(race.secondWaited());
    EXPECT_EQ(second.answer, QStringLiteral("该单已审核，不需再审核!"));
    // The first operator's name must survive, and the log must hold one line: the losing side
    // neither overwrites the approval nor records one.
    EXPECT_EQ(text(QStringLiteral("SELECT CheckMan FROM Made_FuzhuInfo WHERE FuRecNum = :r"), {{QStringLiteral(":r"), r}}), QStringLiteral("Q01"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = '审核安全巡检单号：ZLAQ1'")), 1);
}

TEST_F(QualityStepsTest, TheDueListShowsOrdersDueWithinTheWindowAsTheReminderCountsThem)
{
    loginAdmin();
    const QDate d = today();
    // A time in the afternoon shows that the window counts whole days: IN3 at 15:00 on the third
    // day is still inside a window of 3.
    auto at = [](const QDate& day) { return QVariant(QDateTime(day, QTime(15, 0))); };
    order({.number = QStringLiteral("PAST"), .goods = brick, .nextCheck = at(d.addDays(-5))});
    order({.number = QStringLiteral("TODAY"), .goods = brick, .nextCheck = at(d)});
    order({.number = QStringLiteral("IN3"), .goods = brick, .nextCheck = at(d.addDays(3))});
    order({.number = QStringLiteral("IN4"), .goods = brick, .nextCheck = at(d.addDays(4))});
    order({.number = QStringLiteral("WW1"), .goods = brick, .type = 1, .nextCheck = at(d)});   // outsourcing: never
    order({.number = QStringLiteral("DONE"), .goods = brick, .nextCheck = at(d), .completed = at(d)});
    order({.number = QStringLiteral("NONE"), .goods = brick});
    order({.number = QStringLiteral("NOGOODS"), .nextCheck = at(d)});   // no product (NULL): in no list

    // IN4 lies one day too far ahead. An overdue order stays in the list, as the window has no
    // lower end; with 0 days only IN3 drops out.
    EXPECT_EQ(dueNumbers(3), (QStringList{QStringLiteral("IN3"), QStringLiteral("PAST"), QStringLiteral("TODAY")}));
    EXPECT_EQ(dueNumbers(0), (QStringList{QStringLiteral("PAST"), QStringLiteral("TODAY")}));

    // reminder 2 counts what the list shows, with parameter 13
    setParam(SysParam::InspectionReminderDays, 3);
    // The second login comes after the parameter is changed and before the reminder query is
    // built, so that the query works with the new value.
    loginAdmin();
    const nav::ReminderQuery rq = nav::BuildReminderQuery();
    DataSet counts(db());
    counts.open(rq.sql, rq.params);
    // The reminder must arrive at the same three orders as the list with 3 days: PAST, TODAY and
    // IN3.
    EXPECT_EQ(counts.value(0, QStringLiteral("Tishi02")).toInt(), 3);
}

TEST_F(QualityStepsTest, RecordStepsRefuseAnOperatorWithoutTheKindsRight)
{
    const int r = record(CheckKind::Quality, QStringLiteral("ZLQX1"), QVariant(), today());
    const CheckRecordInfo& k = checkRecord(CheckKind::Quality);
    // The number of records and the sum of their flags, here 1:1 for one printed record. An added,
    // deleted or newly approved record would change it; coalesce covers the sum over no rows,
    // which is NULL.
    const auto state = [&] {
        return scalar(QStringLiteral("SELECT count(*) || ':' || coalesce(sum(DanjuFlag), 0) FROM Made_FuzhuInfo")).toString();
    };
    // Gives the locking steps the transaction they are run in and ends it as soon as the step has
    // answered.
    const auto locked = [this](const std::function<StepResult()>& f) {
        Transaction t(db());
        return f();
    };
    struct Case {
        const char* step;
        Right right;
        const char* sentence;
        std::function<StepResult(const Workstation&)> run;
    };
    // Adding is tried with id 0 and the other steps with the stored record. The two change steps
    // get empty header values, since the missing right has to be reported before those matter.
    const Case cases[] = {
        {"新增", k.add, "没有新增权限！", [&](const Workstation& ws) { return locked([&] { return lockRecordForChange(CheckKind::Quality, 0, ws, lifecycle::seen(production::checkRecord(CheckKind::Quality).life, 0, ws.connection()), HeaderValues::of({})); }); }},
        {"修改", k.edit, "没有修改权限！", [&](const Workstation& ws) { return locked([&] { return lockRecordForChange(CheckKind::Quality, r, ws, lifecycle::seen(production::checkRecord(CheckKind::Quality).life, r, ws.connection()), HeaderValues::of({})); }); }},
        {"审核", k.approve, "你没有权限审核！", [&](const Workstation& ws) { return approveRecord(CheckKind::Quality, r, ws, lifecycle::seen(production::checkRecord(CheckKind::Quality).life, r, ws.connection())); }},
        {"删除", k.del, "你没有权限删除！", [&](const Workstation& ws) { return removeRecord(CheckKind::Quality, r, ws).refusal(); }},
    };
    for (const Case& c : cases) {
        const QString before = state();
        Workstation ws = operatorOn(db(), QStringLiteral("Q01"));
        // Grants every right except the one under test. A step that asked for some other right
        // would get through and not return the expected sentence.
        ws.hasRight = [right = c.right](int id) { return id != int(right); };
        EXPECT_EQ(c.run(ws).message(), QString::fromUtf8(c.sentence)) << c.step;
        EXPECT_EQ(state(), before) << c.step;
    }
}

TEST_F(QualityStepsTest, ARecordOfOneKindIsGoneForTheOtherKindsStepsAndKeepsItsResults)
{
    const int quality = record(CheckKind::Quality, QStringLiteral("ZLZJ1"), QVariant(), today());
    const int safety = record(CheckKind::Safety, QStringLiteral("ZLAQ2"), QVariant(), today());
    // One result row for each record, so that the counts below show at once if a step removes a
    // result of the wrong kind.
    sql(QStringLiteral("INSERT INTO MadeMass_Detail (FuRecNum, CheckID, ResultFlag) VALUES (:q, 1, 1)"), {{QStringLiteral(":q"), quality}});
    sql(QStringLiteral("INSERT INTO MadeSafe_Detail (FuRecNum, CheckID, ResultFlag) VALUES (:s, 1, 2)"), {{QStringLiteral(":s"), safety}});
    // One text for all that a step could spoil: each record's id, flag and approver, then the
    // number of quality results and of safety results. It starts with both records at flag 1
    // without an approver, followed by |1|1.
    const auto state = [&] {
        return scalar(QStringLiteral("SELECT string_agg(FuRecNum || ':' || DanjuFlag || ':' || coalesce(CheckMan, '-'), ',' ORDER BY FuRecNum) "
                                     "|| '|' || (SELECT count(*) FROM MadeMass_Detail) || '|' || (SELECT count(*) FROM MadeSafe_Detail) "
                                     "FROM Made_FuzhuInfo"))
            .toString();
    };
    struct Case {
        const char* step;
        std::function<StepResult(const Workstation&)> run;
    };
    // Each step is given the id of a record of the other kind. The ids exist, so only the
    // comparison of the kind can lead to the answer that the record is gone.
    const Case cases[] = {
        {"修改质量检验", [&](const Workstation& ws) { Transaction t(db()); return lockRecordForChange(CheckKind::Quality, safety, ws, lifecycle::seen(production::checkRecord(CheckKind::Quality).life, safety, ws.connection()), HeaderValues::of({})); }},
        {"修改安全巡检", [&](const Workstation& ws) { Transaction t(db()); return lockRecordForChange(CheckKind::Safety, quality, ws, lifecycle::seen(production::checkRecord(CheckKind::Safety).life, quality, ws.connection()), HeaderValues::of({})); }},
        {"审核质量检验", [&](const Workstation& ws) { return approveRecord(CheckKind::Quality, safety, ws, lifecycle::seen(production::checkRecord(CheckKind::Quality).life, safety, ws.connection())); }},
        {"审核安全巡检", [&](const Workstation& ws) { return approveRecord(CheckKind::Safety, quality, ws, lifecycle::seen(production::checkRecord(CheckKind::Safety).life, quality, ws.connection())); }},
        {"删除质量检验", [&](const Workstation& ws) { return removeRecord(CheckKind::Quality, safety, ws).refusal(); }},
        {"删除安全巡检", [&](const Workstation& ws) { return removeRecord(CheckKind::Safety, quality, ws).refusal(); }},
    };
    for (const Case& c : cases) {
        const QString before = state();
        EXPECT_EQ(c.run(operatorOn(db(), QStringLiteral("admin"))).message(), QStringLiteral("该单已不存在，请刷新后再试！")) << c.step;
        EXPECT_EQ(state(), before) << c.step;
    }
    // through its own kind the record is deleted with its own results only
    ASSERT_TRUE(removeRecord(CheckKind::Safety, safety, operatorOn(db(), QStringLiteral("admin"))).ok());
    // The safety record and its one result are gone, while the quality record keeps flag 1, no
    // approver and its own result.
    EXPECT_EQ(state(), QStringLiteral("%1:1:-|1|0").arg(quality));
}
