// The production floor's steps with the rows each writes: steps pasted into a folder that
// holds some of their codes, moved all or none; progress of production orders only, with the
// total in the log; hours written once per worker, day and shift; the privileged edit that
// keeps what the operator could not choose, follows the paid state and reprices the intakes;
// the production stock query's filters.
#include "FloorFixture.h"

#include "floor/CompletionSteps.h"
#include "floor/DispatchHoursSteps.h"
#include "orders/PrivilegedEditSteps.h"
#include "orders/TrackingNotes.h"
#include "quality/QualityRecordSteps.h"
#include "steps/ProcessStepImport.h"
#include "steps/ProcessStepSteps.h"
#include "floor/ProductionStockQuery.h"
#include "floor/ProgressOrder.h"
#include "floor/ProgressSteps.h"
#include "db/DataSet.h"
#include "RowScope.h"
#include "StockTexts.h"

#include <functional>

using namespace production;

namespace {

// Calls the floor's step functions directly and checks the message, the box to focus and the rows
// each one writes or leaves alone. progressOf, noteOf and editOf build the input a form would send
// after reading the order, including the row version it read. A step refuses input whose version
// is out of date, so the input has to be built again after a change to its row. Where two
// workstations meet, the second one works on a connection of its own. Most of the rules are tables
// of cases whose lambdas change one valid input.
class FloorStepsTest : public FloorTest {
protected:
    // The order's InOutNo, for the steps that look an order up or name it in the log by its
    // number; the others take the record number r.
    QString numberOf(int r) { return made(r, "InOutNo").toString(); }
    int hourRows(int r)
    {
        // Only rows with TypeFlag 0 count here; these are the ones saveDispatchHours writes.
        return count(QStringLiteral("SELECT count(*) FROM MadeManListGs WHERE TypeFlag = 0 AND ScRecNum = :r"), {{QStringLiteral(":r"), r}});
    }
    // The order's steps as the list shows them on connection c, the ones given a progress
    // (nullptr: none typed) changed to it, as the form sends them.
    QVector<ProgressEntry> progressOf(int r, std::initializer_list<const char*> progress, Connection* c = nullptr)
    {
        // The list is read on the connection of the workstation that will save, so each side holds
        // the versions it saw itself.
        DataSet list(c ? *c : db());
        const ListQuery q = progressQuery(r, folder);
        list.open(q.sql(), q.params());
        QVector<ProgressEntry> out;
        auto p = progress.begin();
        // Entries are matched to the list by position, and the loop ends with the shorter of the
        // two. A nullptr sends no entry for its step, while an empty text sends an entry with a
        // null progress: {nullptr, "30"} gives one entry, {"100", "50", ""} gives three.
        for (int i = 0; i < list.recordCount() && p != progress.end(); ++i, ++p)
            if (*p)
                out << ProgressEntry{list.value(i, QStringLiteral("CkRecNum")).toInt(), **p ? money(*p).toVariant() : QVariant(),
                                     QDate(2024, 3, 1), QDate(), u("跟进"), list.value(i, QStringLiteral("RowVersion")).toString()};
        return out;
    }
    // A note of the order as the tracking list on connection c shows it, its text changed.
    TrackingNote noteOf(int r, int id, const QString& text, Connection& c)
    {
        DataSet list(c);
        const ListQuery q = trackingNotesQuery(r);
        list.open(q.sql(), q.params());
        // locate also moves the list to the note, and the fields below are read from that row.
        // Title and version go back as read; only the text is new.
        EXPECT_TRUE(list.locate(QStringLiteral("RecNum"), id));
        return {id, list.asString(QStringLiteral("GenTite")), text, list.asString(QStringLiteral("RowVersion"))};
    }
    // Returns the raw variant, so a step with no progress stays distinguishable from one at zero.
    QVariant stepProgress(int r, const QString& code)
    {
        return scalar(QStringLiteral("SELECT d.SetIDMixOf FROM MadeType_Detail d JOIN MadeTypeSet s ON s.SetID = d.SetID"
                                     " WHERE d.ScRecNum = :r AND s.MadeTypeCode = :c"),
                      {{QStringLiteral(":r"), r}, {QStringLiteral(":c"), code}});
    }
    // The edit as the form holds it once it has read the order.
    PrivilegedEditInput editOf(int r)
    {
        PrivilegedEditInput in;
        in.sellMan = made(r, "SellMan").toString();
        // Quantity and price are typed figures, not read from the order. 100 is the quantity
        // approvedMade uses by default, and with 2.5 the amount comes to 250.
        in.quantity = QStringLiteral("100");
        in.price = QStringLiteral("2.5");
        // xmin is PostgreSQL's id of the transaction that wrote the row, so it changes with an
        // update from another transaction. An edit built before such an update carries an old
        // version and is refused.
        in.version = made(r, "xmin::text").toString();
        return in;
    }
};

// The source holds 01 and 02, the target " 01 ". The paste therefore adds 02 only, and the target
// ends with two steps.
TEST_F(FloorStepsTest, PastingLeavesOutTheCodesTheTargetHoldsAndAMoveIsAllOrNothing)
{
    const int a1 = addStep(folder, QStringLiteral("01"), "30");
    addStep(folder, QStringLiteral("02"), "70");
    addStep(otherFolder, QStringLiteral(" 01 "), "50");
    // The fallback -1 keeps a failed paste apart from one that succeeded and added 0.
    EXPECT_EQ(pasteProcessSteps(folder, otherFolder, QString()).valueOr(-1), 1);
    EXPECT_EQ(stepsOf(otherFolder), 2);
    EXPECT_EQ(pasteProcessSteps(folder, otherFolder, QString()).valueOr(-1), 0);   // pasting again adds nothing
    // The person responsible is copied along with the step.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SellMan FROM MadeTypeSet WHERE MuluID = :f AND MadeTypeCode = '02'"),
                     {{QStringLiteral(":f"), otherFolder}}).toString(), QStringLiteral("0101"));

    // the editor's checks: the code compared trimmed and without regard to case, in its folder only
    struct Case {
        // 0 is a step not stored yet. With a real id, the check leaves that step's own row out of
        // the search for duplicates.
        int setId;
        int folderId;
        const char* code;
        const char* name;
        QString refusal;
    };
    // By now the first folder holds 01 and 02, the other " 01 " and 02. So 03 passes in the other
    // folder, and step a1 may keep its own 01 but may not take 02. An empty refusal means the
    // check passed.
    for (const Case& c : {Case{0, folder, "", "x", steptext::NoCode}, Case{0, folder, "03", " ", steptext::NoName},
                          Case{0, folder, " 01", "x", steptext::Duplicate}, Case{0, otherFolder, "03", "x", QString()},
                          Case{a1, folder, "01", "x", QString()}, Case{a1, folder, "02", "x", steptext::Duplicate}}) {
        const StepResult r = checkProcessStep({c.setId, c.folderId, QString::fromUtf8(c.code), QString::fromUtf8(c.name)}, db());
        EXPECT_EQ(r.message(), c.refusal) << c.code;
    }

    // No step has the id 999999. One missing step fails the whole move, so a1 stays as well and
    // the source folder still counts two.
    EXPECT_EQ(moveProcessSteps({a1, 999999}, otherFolder).message(), steptext::MoveFailed);
    EXPECT_EQ(stepsOf(folder), 2);
    expectDone(moveProcessSteps({a1}, otherFolder));
    EXPECT_EQ(value("MadeTypeSet", "SetID", a1, "MuluID").toInt(), otherFolder);
}

// The import adds what the editor would add and names each row it leaves out; the codes it
// takes count as present for the rows after them.
TEST_F(FloorStepsTest, ImportedStepsFollowTheEditorsRulesRowByRow)
{
    addStep(folder, QStringLiteral("01"), "30");
    // The first argument is the row number that the messages name, as in 第2行; the sheet's rows
    // start at 2 here.
    auto row = [](int r, const char* code, const char* name, const char* price = "", const char* share = "") {
        return ProcessStepImportRow{r, QString::fromUtf8(code), QString::fromUtf8(name), QString(), QString::fromUtf8(price),
                                    QString::fromUtf8(share), QString()};
    };
    // Row 2 repeats the stored 01, row 3 is taken, and row 4 repeats the 02 that row 3 has just
    // brought in. Rows 5 and 6 lack a code and a name. Row 7 has a price that is no number, row 8
    // a price with five decimals, and row 9 a negative share.
    const Result<ProcessStepImportResult> imported = importProcessSteps(
        env(), folder, QString(),
        {row(2, "01", "x"), row(3, "02", "成型", "0.1234", "40"), row(4, "02", "y"), row(5, "", "z"), row(6, "03", ""),
         row(7, "04", "w", "abc"), row(8, "05", "v", "0.12345"), row(9, "06", "u", "1", "-5")});
    ASSERT_TRUE(imported.ok());
    const ProcessStepImportResult& r = *imported;
    EXPECT_EQ(r.added, 1);
    // Eight rows give one step and seven problems, listed in row order. Row 8 and row 9 also
    // repeat the text that was refused.
    EXPECT_EQ(r.problems, (QStringList{QStringLiteral("第2行：") + steptext::Duplicate, QStringLiteral("第4行：") + steptext::Duplicate,
                                       QStringLiteral("第5行：") + steptext::NoCode, QStringLiteral("第6行：") + steptext::NoName,
                                       QStringLiteral("第7行：工序单价不是数字"), QString::fromUtf8("第8行：工序单价最多4位小数：0.12345"),
                                       QString::fromUtf8("第9行：进度占比不能为负数：-5")}));
    // The share was given as "40" and reads back as 40.0000, because the column keeps four
    // decimals.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MadeTypeName || '/' || SetPrice || '/' || SetMixOf FROM MadeTypeSet"
                                    " WHERE MuluID = :f AND MadeTypeCode = '02'"),
                     {{QStringLiteral(":f"), folder}})
                  .toString(),
              QString::fromUtf8("成型/0.1234/40.0000"));
}

TEST_F(FloorStepsTest, ProgressIsKeptForApprovedProductionOrdersOnlyAndLogsTheTotal)
{
    const int s1 = addStep(folder, QStringLiteral("01"), "30");
    addStep(folder, QStringLiteral("02"), "50");
    addStep(folder, QStringLiteral("03"), "20");
    const int r = approvedMade();
    ASSERT_TRUE(findOrderForStep(env(), numberOf(r), HubStep::Progress).ok());
    // Adds one progress row for each step of the folder. The rows must exist before progressOf can
    // list them.
    createProgressRows(Workstation{&db()}, r, folder);
    createProgressRows(Workstation{&db()}, r, folder);   // a second visit adds nothing
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeType_Detail WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}}), 3);

    // 100 × 30% + 50 × 50% = 30 + 25 = 55. The third step is sent with a null progress and adds
    // nothing.
    const Result<int> total = saveProgress(env(), r, progressOf(r, {"100", "50", ""}));
    ASSERT_TRUE(total.ok()) << total.message().toStdString();
    EXPECT_EQ(*total, 55);
    // The save writes two logs: the order's own, with the total, and the program's operation log,
    // with the order number.
    EXPECT_EQ(madeLogged(r, u("工序进度：完成55%")), 1);
    EXPECT_EQ(logged(u("工序进度 单号：") + numberOf(r), u("生产单")), 1);
    DataSet row(db());
    row.open(QStringLiteral("SELECT * FROM MadeType_Detail WHERE ScRecNum = :r AND SetID = :s"), {{QStringLiteral(":r"), r}, {QStringLiteral(":s"), s1}});
    EXPECT_EQ(row.asCurrency(QStringLiteral("SetIDMixOf")), money("100"));
    EXPECT_EQ(row.asString(QStringLiteral("UpdateMan")), QStringLiteral("0101"));
    // The entry carried no end date, and a progress of 100 does not fill one in.
    EXPECT_TRUE(row.isNull(QStringLiteral("EndDate")));

    // an outsourcing order has no progress: neither found nor saved
    sql(QStringLiteral("UPDATE MadeInfoMaster SET InOutType = 1 WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}});
    // The order is still approved, but its type is no longer a production order, and the refusal
    // uses the same sentence as for an order not approved.
    EXPECT_EQ(findOrderForStep(env(), numberOf(r), HubStep::Progress).message(), madetext::NotApproved);
    // The entries are read again here, so their versions are current and the type of the order is
    // the only reason to refuse. Had the save gone through, the total would have been 30 + 50 + 20
    // = 100, which is the log line looked for next.
    EXPECT_EQ(saveProgress(env(), r, progressOf(r, {"100", "100", "100"})).message(), madetext::NotApproved);
    EXPECT_EQ(madeLogged(r, u("工序进度：完成100%")), 0);
}

TEST_F(FloorStepsTest, StepContributionsAreRoundedAndTheTotalTruncated)
{
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> steps;   // share, progress
        int total;
    };
    // Three times 33.3333 make 99.9999, which is cut to 99 and not rounded to 100. Shares of 80
    // and 80 give 160, since the total is not capped. 30 + 25 with an empty third step gives 55,
    // and 4.1111 gives 4.
    for (const Case& c : {Case{{{"33.3333", "100"}, {"33.3333", "100"}, {"33.3333", "100"}}, 99},
                          Case{{{"80", "100"}, {"80", "100"}}, 160}, Case{{{"30", "100"}, {"50", "50"}, {"20", ""}}, 55},
                          Case{{{"12.3456", "33.3"}}, 4}}) {
        QVector<Currency> parts;
        for (const auto& [share, progress] : c.steps)
            parts << stepContribution(money(share).toVariant(), *progress ? money(progress).toVariant() : QVariant());
        EXPECT_EQ(totalProgress(parts), c.total);
    }
    // 12.3456 × 33.3% = 4.1110848, rounded to four decimals.
    EXPECT_EQ(stepContribution(money("12.3456").toVariant(), money("33.3").toVariant()), money("4.1111"));
}

TEST_F(FloorStepsTest, AWorkerHasOneHoursRowPerOrderDayAndShift)
{
    const int r = approvedMade();
    // Two times on the same day: a row is found by its day, not by its time, so the noon save must
    // land on the morning's row.
    const QDateTime morning(QDate(2024, 3, 1), QTime(8, 0)), noon(QDate(2024, 3, 1), QTime(12, 30));
    const DispatchedWorker w8{QStringLiteral("0101"), u("生产老李"), QStringLiteral("8"), u("码坯")};
    DispatchedWorker w6 = w8;
    w6.hours = QStringLiteral("6");
    expectDone(saveDispatchHours(env(), r, 1, u("白班"), morning, {w8}));
    expectDone(saveDispatchHours(env(), r, 1, u("白班"), noon, {w6}));
    // Fatal on purpose: the two queries below read a single value and mean something only while
    // the order has one row.
    ASSERT_EQ(hourRows(r), 1);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT WorkMoneys FROM MadeManListGs WHERE ScRecNum = :r"),
                                           {{QStringLiteral(":r"), r}})), money("6"));
    // The second save replaces the starting time as well as the hours.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BeginDate FROM MadeManListGs WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}}).toDateTime(), noon);
    // another shift, no shift, and a stored NULL shift that counts as none
    expectDone(saveDispatchHours(env(), r, 2, u("夜班"), morning, {w8}));
    // hours that are no amount, below zero or past the bound, or a content its column cannot
    // keep, are refused naming the worker, and nothing is written
    const std::pair<std::function<void(DispatchedWorker&)>, const char*> bad[] = {
        {[](DispatchedWorker& w) { w.hours = u("八"); }, "生产老李的本次工时输入错误！"},
        {[](DispatchedWorker& w) { w.hours = QStringLiteral("1e1"); }, "生产老李的本次工时输入错误！"},
        {[](DispatchedWorker& w) { w.hours = QStringLiteral("-2"); }, "生产老李的本次工时不能为负数！"},
        {[](DispatchedWorker& w) { w.hours = QStringLiteral("1000000000000"); },
         "生产老李的本次工时超出范围（金额的绝对值须小于1,000,000,000,000）！"},
        {[](DispatchedWorker& w) { w.notes = QString(501, QLatin1Char('x')); }, "生产老李的工作内容超过500个字符！"},
    };
    // Each case spoils one field of a copy of w8. Two sit exactly on a limit: 1000000000000 is the
    // first amount that is too large, and 501 characters is the first length past 500.
    for (const auto& [change, refusal] : bad) {
        DispatchedWorker w = w8;
        change(w);
        // The valid w6 stands before the spoiled entry, so a save that wrote workers as it checked
        // them would leave a row behind. The shift -1 stands for none.
        const StepResult s = saveDispatchHours(env(), r, -1, QString(), morning, {w6, w});
        EXPECT_EQ(s.message(), u(refusal));
        EXPECT_EQ(s.focus(), QStringLiteral("DBGrid2"));
    }
    // Still the day shift's row and the night shift's row; none of the five refusals added one.
    EXPECT_EQ(hourRows(r), 2);
    // Empty hours are accepted, unlike hours that are no amount, and are stored as NULL rather
    // than zero.
    DispatchedWorker text = w8;
    text.hours.clear();
    expectDone(saveDispatchHours(env(), r, -1, QString(), morning, {text}));
    EXPECT_EQ(hourRows(r), 3);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT WorkMoneys IS NULL FROM MadeManListGs WHERE WorkTimeDuan = -1")).toBool());
    // Turns the row without a shift into one whose shift is NULL. The next save with -1 must find
    // and update it; if the two were compared with plain equality, NULL would never match and a
    // fourth row would appear.
    sql(QStringLiteral("UPDATE MadeManListGs SET WorkTimeDuan = NULL WHERE WorkTimeDuan = -1"));
    expectDone(saveDispatchHours(env(), r, -1, QString(), noon, {w8}));
    EXPECT_EQ(hourRows(r), 3);
    // Both day-shift saves are logged although they share one row.
    EXPECT_EQ(madeLogged(r, u("生产派工白班")), 2);
    EXPECT_EQ(saveDispatchHours(env(), r, 1, u("白班"), morning, {}).message(), dispatchtext::NoWorkers);
}

// Progress and hours check their right and the order's scopes themselves: an operator
// without the right, or of another department than the order's, writes nothing.
TEST_F(FloorStepsTest, ProgressAndHoursRefuseAnOperatorWithoutTheRightOrOutsideTheOrdersDepartments)
{
    addStep(folder, QStringLiteral("01"), "60");
    addStep(folder, QStringLiteral("02"), "40");
    const int r = approvedMade();
    createProgressRows(Workstation{&db()}, r, folder);
    const int depart = 77;
    addDepartments({depart});
    // The order gets its own department so that a scope can include or exclude it. The progress
    // below is read after this update and stays usable through the refusals, because they write
    // nothing.
    sql(QStringLiteral("UPDATE MadeInfoMaster SET DepartID = :d WHERE ScRecNum = :r"), {{QStringLiteral(":d"), depart}, {QStringLiteral(":r"), r}});
    const QVector<ProgressEntry> progress = progressOf(r, {"100", "50"});
    const DispatchedWorker worker{QStringLiteral("0101"), u("生产老李"), QStringLiteral("8"), u("码坯")};
    const QDateTime morning(QDate(2024, 3, 1), QTime(8, 0));
    // Joins three counts into one text: hours rows, progress rows stamped with a person, and lines
    // in the order's log. A refused step must leave the text as it was, and a finished one must
    // change it.
    const auto state = [&] {
        return scalar(QStringLiteral("SELECT (SELECT count(*) FROM MadeManListGs WHERE ScRecNum = :r) || '|'"
                                     " || (SELECT count(*) FROM MadeType_Detail WHERE ScRecNum = :r AND UpdateMan IS NOT NULL) || '|'"
                                     " || (SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r)"),
                      {{QStringLiteral(":r"), r}})
            .toString();
    };
    struct Case {
        const char* step;
        Right right;
        QString sentence;
        // Runs the step on the workstation given. saveProgress returns a total, so its refusal is
        // taken to give both cases the same result type.
        std::function<StepResult(const Workstation&)> run;
    };
    const Case cases[] = {
        {"工序进度", Right::ProcessProgress, u("你没有工序进度的权限！"),
         [&](const Workstation& ws) { return saveProgress(ws, r, progress).refusal(); }},
        {"派工工时", Right::DispatchHours, u("你没有派工工时的权限！"),
         [&](const Workstation& ws) { return saveDispatchHours(ws, r, 1, u("白班"), morning, {worker}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Read anew for each case, because the case before ended with a save that went through.
        const QString before = state();
        Workstation without = env();
        // Denies just the right of this case. The right is copied into the lambda, so the function
        // does not depend on the loop variable.
        without.hasRight = [right = c.right](int id) { return id != int(right); };
        EXPECT_EQ(c.run(without).message(), c.sentence);
        EXPECT_EQ(state(), before);
        Workstation elsewhere = env();
        // 78 is a department other than the order's 77, so the right is there but the order lies
        // outside the scope.
        elsewhere.scopes.departs = DataScope::departments({depart + 1});
        EXPECT_EQ(c.run(elsewhere).message(), OutsideScopeText);
        EXPECT_EQ(state(), before);
        // the operator of the order's department with the right goes through
        Workstation own = env();
        own.scopes.departs = DataScope::departments({depart});
        expectDone(c.run(own));
        EXPECT_NE(state(), before);
    }
}

TEST_F(FloorStepsTest, ThePrivilegedEditKeepsWhatWasNotChosenFollowsThePaidStateAndRepricesTheIntakes)
{
    const int r = approvedMade();
    const QString no = numberOf(r);
    const int insurer = seed::partner(db(), {.code = QStringLiteral("BX01"), .name = u("平安保险"), .kind = 2});
    addDepartments({77});
    // A partner and a department that the edit does not mention, since editOf leaves both unset.
    // The save has to keep them.
    sql(QStringLiteral("UPDATE MadeInfoMaster SET ClientID = :c, DepartID = 77 WHERE ScRecNum = :r"),
        {{QStringLiteral(":c"), insurer}, {QStringLiteral(":r"), r}});
    // Four documents of the order show how far the edit reaches: two intakes of finished goods,
    // one of semi-finished goods and one issue of coal. They all get the new contact name, but
    // only the finished intakes get the new price.
    const int finished1 = stockDocument(20, 0, no, {{"成品", "10", "1"}});
    const int finished2 = stockDocument(20, 0, no, {{"成品", "5", "1"}});
    const int semi = stockDocument(20, 0, no, {{"半成品", "3", "1"}});
    const int issue = stockDocument(19, 1, no, {{"成品", "2", "12"}}, coal);

    PrivilegedEditInput in = editOf(r);
    in.userName = u("王先生");
    in.price = QStringLiteral("3.1235");   // more decimals than the intakes' two: all four on the intakes too
    expectDone(savePrivilegedEdit(env(), r, in));
    EXPECT_EQ(made(r, "ClientID").toInt(), insurer);
    EXPECT_EQ(made(r, "DepartID").toInt(), 77);
    // 100 × 3.1235 = 312.35.
    EXPECT_EQ(Currency::fromVariant(made(r, "DJMoneys")), money("312.35"));
    for (int doc : {finished1, finished2, semi, issue}) EXPECT_EQ(value("StoreGoodsInOut", "InOutRecnum", doc, "UserName").toString(), u("王先生"));
    // 10 × 3.1235 = 31.235, and for the second intake 5 × 3.1235 = 15.6175, both kept without
    // rounding to cents.
    EXPECT_EQ(Currency::fromVariant(value("StoreGoodsInOut", "InOutRecnum", finished1, "DJMoneys")), money("31.235"));
    EXPECT_EQ(Currency::fromVariant(value("StoreGoodsInOut", "InOutRecnum", finished2, "DJMoneys")), money("15.6175"));
    // stockDocument stores 0 as the amount, and the intake of semi-finished goods keeps it.
    EXPECT_EQ(Currency::fromVariant(value("StoreGoodsInOut", "InOutRecnum", semi, "DJMoneys")), money("0"));
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SalePrice FROM StoreGoodsInOutDetail WHERE InOutRecnum = :d"),
                                           {{QStringLiteral(":d"), issue}})), money("12"));
    EXPECT_EQ(madeLogged(r, u("特权修改")), 1);
    EXPECT_EQ(logged(u("生产特权修改 单号：") + no, u("生产单")), 1);

    // chosen "none" clears; blank completion and costing dates clear their groups, the
    // figures the order holds with them
    in.clientId = 0;
    // The same 5 the order is given in the next statement, so it counts as a figure shown and not
    // as one newly typed. A new figure without its date would be refused.
    in.cbMoneys = QStringLiteral("5");
    sql(QStringLiteral("UPDATE MadeInfoMaster SET CBHSDate = localtimestamp, CBMoneys = 5 WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}});
    // The update above gave the row a new version. Without reading it again, the save would be
    // refused as changed elsewhere.
    in.version = made(r, "xmin::text").toString();
    expectDone(savePrivilegedEdit(env(), r, in));
    EXPECT_TRUE(made(r, "ClientID").isNull());
    EXPECT_TRUE(made(r, "CBMoneys").isNull());

    // an outsourcing order paid 250: its paid date follows the balance of the new amount,
    // which never goes below what was paid
    sql(QStringLiteral("UPDATE MadeInfoMaster SET InOutType = 1, SYmoneys = 250, DJMoneys = 250, MadePrice = 2.5,"
                       " SYDate = '2024-01-05' WHERE ScRecNum = :r"),
        {{QStringLiteral(":r"), r}});
    struct Case {
        const char* price;
        bool paid;
    };
    // The order matters. At price 3 the amount is 300 against 250 paid, so 50 is open and the old
    // paid date is cleared. At 2.5 the amount is 250 again, nothing is open and a new date is set.
    for (const Case& c : {Case{"3", false}, Case{"2.5", true}}) {
        in = editOf(r);
        in.price = QString::fromLatin1(c.price);
        expectDone(savePrivilegedEdit(env(), r, in));
        EXPECT_EQ(!made(r, "SYDate").isNull(), c.paid) << c.price;
    }
    EXPECT_EQ(made(r, "SYDate").toDate(), QDate::currentDate());   // paid again from now on
    // 100 × 2 = 200 is less than the 250 already paid, so the edit is refused with both figures in
    // the message.
    in.price = QStringLiteral("2");
    in.version = made(r, "xmin::text").toString();
    EXPECT_EQ(savePrivilegedEdit(env(), r, in).message(), editortext::BelowPaid.arg(QStringLiteral("250.00"), QStringLiteral("200.00")));
    EXPECT_EQ(Currency::fromVariant(made(r, "DJMoneys")), money("250"));

    // The price is still 2, which would be refused as below the amount paid. Getting the sentence
    // about the right instead shows that the right is checked first.
    deniedRights << int(Right::ProductionPrivilegedEdit);
    EXPECT_EQ(savePrivilegedEdit(env(), r, in).message(), madetext::NoRightEdit);
    deniedRights.clear();
    // The right is back and the price is still too low, yet the focus goes to the quantity: the
    // boxes are read before the amount is compared with what was paid.
    in.quantity.clear();
    EXPECT_EQ(savePrivilegedEdit(env(), r, in).focus(), QStringLiteral("MadeNumber"));
}

// The privileged edit keeps the figures an order holds: a quantity and price whose amount
// is beyond the bound of every amount, or a box whose text is no amount, refuse the edit by
// their box; the order keeps what it had (nothing stored as NULL in their place).
TEST_F(FloorStepsTest, ThePrivilegedEditRefusesFiguresTheOrderCannotHoldByTheirBox)
{
    const int r = approvedMade();
    // What the order holds before the first case. These values are compared after each refusal,
    // since a refusal that still wrote something would show up only here.
    const Currency before = Currency::fromVariant(made(r, "DJMoneys"));
    const Currency quantity = Currency::fromVariant(made(r, "MadeNumber"));
    const QVariant price = made(r, "MadePrice");
    struct Case {
        std::function<void(PrivilegedEditInput&)> change;
        QString refusal;
        const char* focus;
    };
    // In the first case each figure can be read, but 10,000,000 × 1,000,000 = 10,000,000,000,000
    // is beyond the bound for amounts, and the focus goes to the price. The other cases fail on
    // one box alone, whose name is in the message.
    const Case cases[] = {
        {[](PrivilegedEditInput& in) { in.quantity = QStringLiteral("10000000"); in.price = QStringLiteral("1000000"); },
         stocktext::MoneyOutOfRange, "MadePrice"},
        // read strictly and named by the box: never another figure, a quantity above zero, a
        // price not below it
        {[](PrivilegedEditInput& in) { in.quantity = QStringLiteral("1.2.3"); }, u("生产数量输入错误！"), "MadeNumber"},
        {[](PrivilegedEditInput& in) { in.quantity = QStringLiteral("1e5"); }, u("生产数量输入错误！"), "MadeNumber"},
        {[](PrivilegedEditInput& in) { in.quantity = u("１２"); }, u("生产数量输入错误！"), "MadeNumber"},
        {[](PrivilegedEditInput& in) { in.quantity = QStringLiteral("12,5"); },
         u("生产数量输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）"), "MadeNumber"},
        {[](PrivilegedEditInput& in) { in.quantity = QStringLiteral("100.00001"); }, u("生产数量输入错误！（小数点后最多4位数字）"), "MadeNumber"},
        {[](PrivilegedEditInput& in) { in.quantity = QStringLiteral("-100"); }, u("生产数量不能为负数！"), "MadeNumber"},
        {[](PrivilegedEditInput& in) { in.quantity = QStringLiteral("0"); }, u("生产数量必须大于0！"), "MadeNumber"},
        {[](PrivilegedEditInput& in) { in.quantity = QStringLiteral("20000000000"); }, u("生产数量输入错误！"), "MadeNumber"},
        {[](PrivilegedEditInput& in) { in.quantity = QStringLiteral("1000"); in.price = QStringLiteral("-250"); },
         u("生产单价不能为负数！"), "MadePrice"},
        {[](PrivilegedEditInput& in) { in.price = QStringLiteral("x"); }, u("生产单价输入错误！"), "MadePrice"},
        {[](PrivilegedEditInput& in) { in.price = QStringLiteral("2.5e1"); }, u("生产单价输入错误！"), "MadePrice"},
        {[](PrivilegedEditInput& in) {
             // Date and person are filled in so that the check gets as far as the damaged
             // quantity. Without the date, the refusal would name the date instead.
             in.succEndDate = QDate(2024, 6, 1);
             in.succEndMan = QStringLiteral("0101");
             in.shlv = QStringLiteral("-5");
         },
         u("损坏数量不能为负数！"), "SHLV"},
        {[](PrivilegedEditInput& in) {
             // The costing needs its date for the same reason. The material cost that follows is
             // far above the bound of 1,000,000,000,000.
             in.cbhsDate = QDate(2024, 6, 1);
             in.cbhsMan = QStringLiteral("0101");
             in.clcb = QStringLiteral("900000000000000");
         },
         u("材料成本超出范围（金额的绝对值须小于1,000,000,000,000）！"), "CLCB"},
        {[](PrivilegedEditInput& in) {
             in.cbhsDate = QDate(2024, 6, 1);
             in.cbhsMan = QStringLiteral("0101");
             in.otcb3 = QStringLiteral("1.2.3");
         },
         u("其他成本2输入错误！"), "OTCB3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        // A new edit for each case, so no spoiled field carries over to the next one.
        PrivilegedEditInput in = editOf(r);
        c.change(in);
        const StepResult res = savePrivilegedEdit(env(), r, in);
        EXPECT_EQ(res.message(), c.refusal);
        EXPECT_EQ(res.focus(), QLatin1String(c.focus));
        EXPECT_EQ(Currency::fromVariant(made(r, "DJMoneys")), before);
        EXPECT_EQ(Currency::fromVariant(made(r, "MadeNumber")), quantity);
        EXPECT_EQ(made(r, "MadePrice").toString(), price.toString());
    }
    // Checked once after the loop, so it covers the refusals of all the cases together.
    EXPECT_EQ(madeLogged(r, u("特权修改")), 0);
}

TEST_F(FloorStepsTest, TheStockQueryListsTheProductionDocumentsByItsFilters)
{
    const int r = approvedMade();
    const QString no = numberOf(r);
    stockDocument(18, 2, no, {{"成品", "5", "12"}}, coal);
    stockDocument(19, 3, no, {{"成品", "2", "12"}}, coal);
    // Two lines that cancel each other out, -3 and 3. The document is still listed, and as one
    // row, because the query gives a row for each document and not for each line.
    stockDocument(20, 2, no, {{"半成品", "-3", "1"}, {"成品", "3", "1"}});
    // Kept by its record number for the reprint at the end.
    const int split = stockDocument(20, 2 | 16, no, {{"成品", "1", "1"}});
    stockDocument(0, 2, no, {{"成品", "1", "1"}});   // an ordinary stock-in is none of these
    // Opens the query with empty scopes, so only the filter decides which documents are listed.
    auto rows = [&](const ProductionStockFilter& f) {
        DataSet list(db());
        const ListQuery q = productionStockQuery(DataScopes{}, f);
        list.open(q.sql(), q.params());
        return list.recordCount();
    };
    struct Case {
        const char* what;
        std::function<void(ProductionStockFilter&)> set;
        int rows;
    };
    // Four of the five documents are of the production types. Three of them are inbound, since the
    // lowest flag bit is set on the type 19 issue only. The model filter finds the two of type 20,
    // as the others hold coal. None counts as printed today, because stockDocument stores no print
    // time.
    const Case cases[] = {
        {"all", [](ProductionStockFilter&) {}, 4},
        {"inbound", [](ProductionStockFilter& f) { f.direction = 1; }, 3},
        {"issues", [](ProductionStockFilter& f) { f.typeItem = 2; }, 1},
        {"model without name", [](ProductionStockFilter& f) { f.model = u("240型"); }, 2},
        {"semi-finished", [](ProductionStockFilter& f) { f.goodsState = u("半成品"); }, 1},
        {"today", [](ProductionStockFilter& f) { f.range1 = {true, 0, QDate::currentDate(), QDate::currentDate()}; }, 4},
        {"printed today", [](ProductionStockFilter& f) { f.range1 = {true, 1, QDate::currentDate(), QDate::currentDate()}; }, 0},
        {"maker", [](ProductionStockFilter& f) { f.person = QStringLiteral("0101"); f.personRole = 2; }, 4},
    };
    for (const Case& c : cases) {
        ProductionStockFilter f;
        c.set(f);
        EXPECT_EQ(rows(f), c.rows) << c.what;
    }
    DataSet list(db());
    const ListQuery q = productionStockQuery(DataScopes{}, {});
    list.open(q.sql(), q.params());
    for (int i = 0; i < list.recordCount(); ++i) {
        // The lowest bit of InOutFlags marks an outbound document. The cost amount is filled for
        // those and stays null for the inbound ones.
        const bool outbound = list.value(i, QStringLiteral("InOutFlags")).toInt() & 1;
        EXPECT_EQ(list.value(i, QStringLiteral("CBMoneyes")).isNull(), !outbound);
    }
    EXPECT_EQ(reprintProductionStockDocument(split, env()).ok(), true);
    // A reprint raises the document's print counter.
    EXPECT_EQ(value("StoreGoodsInOut", "InOutRecnum", split, "PrintNum").toInt(), 1);
    // With its flags cleared the document counts as not printed, so there is nothing to print
    // again and the reprint is refused.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = 0 WHERE InOutRecnum = :d"), {{QStringLiteral(":d"), split}});
    EXPECT_EQ(reprintProductionStockDocument(split, env()).message(), u("该单未打印!"));
}

} // namespace

// Two workstations on one order: A reads it, B saves through the step, A saves its copy. A's
// save never writes over what B saved: refused naming what changed, B's change kept; a grid
// sends only what A changed, so a step B saved is kept beside A's.
TEST_F(FloorStepsTest, ACopyReadBeforeAnotherWorkstationsSaveNeverWritesOverIt)
{
    addStep(folder, QStringLiteral("01"), "40");
    addStep(folder, QStringLiteral("02"), "60");
    const int r = approvedMade();
    createProgressRows(Workstation{&db()}, r, folder);
    // Id 0 stores a new note, and the result is its record number, by which both workstations read
    // it later.
    const Result<int> note = saveTrackingNote(env(), r, numberOf(r), {0, u("回访"), u("客户要求周五前交货"), QString()});
    ASSERT_TRUE(note.ok()) << note.message().toStdString();
    // A second connection to the same database. Workstation b works on it, so other has to live as
    // long as b is used.
    auto other = otherWorkstation();
    const Workstation b = env(other.get());

    // What A has read. aReads fills these and aSaves sends them later, so they are declared
    // outside the cases and captured by reference.
    PrivilegedEditInput edit;
    QVector<ProgressEntry> progress;
    TrackingNote copy;
    // The functions run in the order aReads, bSaves, aSaves, bKept. A's copy has to be older than
    // B's save, or there would be nothing to detect.
    struct Case {
        const char* name;
        std::function<void()> aReads;
        std::function<StepResult()> bSaves, aSaves;
        QString refusal;   // empty: A's save is done
        std::function<void()> bKept;
    };
    const Case cases[] = {
        {"工序进度: both change the same step",
         [&] { progress = progressOf(r, {"50"}); },
         [&] { return saveProgress(b, r, progressOf(r, {"97"}, other.get())).refusal(); },
         [&] { return saveProgress(env(), r, progress).refusal(); }, u("工序“01工序”") + progresstext::Changed,
         [&] { EXPECT_EQ(Currency::fromVariant(stepProgress(r, QStringLiteral("01"))), money("97")); }},
        {"工序进度: A changes another step than B",
         [&] { progress = progressOf(r, {nullptr, "30"}); },
         [&] { return saveProgress(b, r, progressOf(r, {"99"}, other.get())).refusal(); },
         [&] { return saveProgress(env(), r, progress).refusal(); }, QString(),
         [&] {
             // A sent no entry for step 01, so B's 99 stays and A's 30 is written beside it.
             EXPECT_EQ(Currency::fromVariant(stepProgress(r, QStringLiteral("01"))), money("99"));
             EXPECT_EQ(Currency::fromVariant(stepProgress(r, QStringLiteral("02"))), money("30"));
             // 39.6 + 18 = 57.6, cut to 57. The total is taken from the stored steps, not just
             // from the entries A sent.
             EXPECT_EQ(madeLogged(r, u("工序进度：完成57%")), 1);   // 99 × 40% + 30 × 60%, B's step counted
         }},
        {"信息跟踪: both change the note",
         [&] { copy = noteOf(r, *note, u("客户要求周五前交货（已电话确认）"), db()); },
         [&] { return saveTrackingNote(b, r, numberOf(r), noteOf(r, *note, u("客户要求周五前交货；改为周四"), *other)).refusal(); },
         [&] { return saveTrackingNote(env(), r, numberOf(r), copy).refusal(); }, madetext::TrackingNoteChanged,
         [&] {
             EXPECT_EQ(value("MadeInfo_Log", "RecNum", *note, "LogNote").toString(), u("客户要求周五前交货；改为周四"));
         }},
        // last: B's completion closes the order to the other steps
        {"生产特权修改 after 完工及成本: A changes only the note",
         [&] {
             // Read while the order is still open, so this edit has blank completion and costing
             // dates.
             edit = editOf(r);
             edit.notes = u("A：只改备注");
         },
         [&] {
             CompletionInput done;
             done.ScRecNum = r;
             done.endDate = QDateTime(QDate(2024, 6, 1), QTime(17, 0));
             done.worker = QStringLiteral("0101");
             done.accountant = QStringLiteral("0101");
             // Completion and costing are given the same moment, so B's one save fills both groups
             // that A's edit knows nothing about.
             done.costDate = done.endDate;
             done.CBMoneys = QStringLiteral("300");
             return completeOrder(b, done);
         },
         [&] { return savePrivilegedEdit(env(), r, edit); }, editortext::Changed,
         [&] {
             // Blank dates in an edit clear their groups. Had A's old copy been saved, it would
             // have wiped out the completion and the cost of 300 along with changing the note.
             EXPECT_FALSE(made(r, "SuccEndDate").isNull());
             EXPECT_EQ(Currency::fromVariant(made(r, "CBMoneys")), money("300"));
             EXPECT_NE(made(r, "Notes").toString(), u("A：只改备注"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.aReads();
        // B's save has to succeed. If it were refused, A's copy would still be current and the
        // case would prove nothing.
        expectDone(c.bSaves());
        const StepResult ours = c.aSaves();
        EXPECT_EQ(ours.message(), c.refusal);
        c.bKept();
    }
}

// A save names rows another workstation may delete meanwhile — the worker of the hours, an
// item judged, the goods of an order, the order of a note: a row deleted before the save
// refuses it by the name the form showed, and nothing is stored naming it.
TEST_F(FloorStepsTest, ASaveNamingARowDeletedMeanwhileIsRefusedByItsNameAndStoresNothing)
{
    const int r = approvedMade();
    auto other = otherWorkstation();
    // Runs a statement on the second connection. An error is thrown to the caller, which the last
    // check of this test relies on.
    auto onOther = [&](const QString& statement, const SqlParams& p = {}) { other->execute(statement, p); };
    sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, UserClass, I_signed) VALUES ('T77', :n, 64, 1)"), {{QStringLiteral(":n"), u("临时工小赵")}});
    const int item = scalar(QStringLiteral("INSERT INTO MadeMassClass (MuluID, TypeName, MinTypeName) VALUES (:f, :t, :m) RETURNING CheckID"),
                            {{QStringLiteral(":f"), folder}, {QStringLiteral(":t"), u("外观")}, {QStringLiteral(":m"), u("裂纹")}})
                         .toInt();
    // A product of its own, because the goods of the approved order cannot be deleted while that
    // order names it.
    const int brick = seed::goods(db(), {.code = QStringLiteral("CP09"), .name = u("多孔砖"), .folder = folder});
    // The order takes the product while it still exists and is saved only after the deletion. It
    // holds both the key and the code, and the refusal names the code.
    auto order = newMade("10");
    order->header().MadeGoodscode = brick;
    order->header().productCode = QStringLiteral("CP09");
    const int open = savedMade("10");   // an order not yet approved, which its list may remove
    struct Case {
        const char* name;
        std::function<void()> bDeletes;
        std::function<StepResult()> aSaves;
        QString refusal;
        const char* focus;
        std::function<int()> stored;   // rows naming the deleted row
    };
    // The deleted row can no longer supply its name, so each refusal uses the name the caller
    // passed in, such as 临时工小赵. The note's case has no box to go to, so its focus is empty.
    const Case cases[] = {
        {"派工及工时: the worker",
         [&] { onOther(QStringLiteral("DELETE FROM DepartPeson WHERE C_code = 'T77'")); },
         [&] {
             return saveDispatchHours(env(), r, 1, u("白班"), QDateTime(QDate(2024, 3, 1), QTime(8, 0)),
                                      {{QStringLiteral("T77"), u("临时工小赵"), QStringLiteral("8"), u("码坯")}});
         },
         u("生产员“临时工小赵”已不存在，请重新选择生产员！"), "DBGrid2",
         [&] { return count(QStringLiteral("SELECT count(*) FROM MadeManListGs WHERE SellMan = 'T77'")); }},
        {"质量检验: an item judged",
         [&] { onOther(QStringLiteral("DELETE FROM MadeMassClass WHERE CheckID = :c"), {{QStringLiteral(":c"), item}}); },
         [&] {
             // The check runs inside this transaction, which the lambda does not commit.
             Transaction t(db());
             CheckResult judged;
             judged.checkId = item;
             judged.flag = 2;
             // The message quotes this name as it was passed in.
             judged.itemName = u("外观/裂纹");
             return keepJudgedItems(CheckKind::Quality, {judged}, db());
         },
         u("质量检验项目“外观/裂纹”已不存在，本次没有保存，请重新打开本单！"), "DBGridItems",
         [&] { return count(QStringLiteral("SELECT count(*) FROM MadeMass_Detail WHERE CheckID = :c"), {{QStringLiteral(":c"), item}}); }},
        {"生产单: its product",
         [&] { onOther(QStringLiteral("DELETE FROM GoodsInfoList WHERE GoodsCode = :g"), {{QStringLiteral(":g"), brick}}); },
         [&] { return order->save(); }, u("商品“CP09”已不存在，请重新选择商品！"), "MadeGoodsCode",
         [&] { return count(QStringLiteral("SELECT count(*) FROM MadeInfoMaster WHERE MadeGoodscode = :g"), {{QStringLiteral(":g"), brick}}); }},
        {"信息跟踪: the order of a new note",
         [&] { expectDone(loadedMade(open, other.get())->remove()); },
         [&] { return saveTrackingNote(env(), open, QStringLiteral("SC-OPEN"), {0, u("回访"), u("客户改期"), QString()}).refusal(); },
         u("单据“SC-OPEN”已不存在，请重新选择单据！"), "",
         [&] { return count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r"), {{QStringLiteral(":r"), open}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.bDeletes();
        const StepResult s = c.aSaves();
        EXPECT_EQ(s.message(), c.refusal);
        EXPECT_EQ(s.focus(), QLatin1String(c.focus));
        // Counts rows that name the deleted key. A check made only after writing, or a stored
        // reference to nothing, would show here.
        EXPECT_EQ(c.stored(), 0);
    }
    // a goods an order names stays: its delete is refused by the key, and the order, which
    // every list joins to its product, is still there to take in
    try {
        // The statement must throw. If it returns, the failure below is reported, since the
        // database would then have let an order lose its product.
        onOther(QStringLiteral("DELETE FROM GoodsInfoList WHERE GoodsCode = :g"), {{QStringLiteral(":g"), product}});
        ADD_FAILURE() << "a goods an order names was deleted";
    } catch (const DbError& e) {
        // The kind of error matters: another database error would also throw, but would not show
        // that the key protects the product.
        EXPECT_TRUE(e.isForeignKeyViolation()) << e.message().toStdString();
    }
    expectDone(orderReadyFor(db(), r, HubStep::Intake));
}

// A figure typed into the completion or costing without its date would not be kept: the
// edit is refused naming the date, and stores nothing. The figures the order holds go with
// the date the clerk clears.
TEST_F(FloorStepsTest, AFigureTypedWithoutItsDateIsRefusedNamingTheDate)
{
    const int r = approvedMade();
    struct Case {
        const char* name;
        std::function<void(PrivilegedEditInput&)> type;
        QString refusal;
        const char* focus;
    };
    // In the last case the figure is no amount, and yet the refusal names the missing date. The
    // date is checked before the figures of its group are read.
    const Case cases[] = {
        {"损坏数量 without 完工日期", [](PrivilegedEditInput& in) { in.shlv = QStringLiteral("3"); }, editortext::DamagedWithoutDate, "SuccEndDate"},
        {"总成本额 without 核算日期", [](PrivilegedEditInput& in) { in.cbMoneys = QStringLiteral("250"); }, editortext::CostWithoutDate, "CBHSDate"},
        {"a cost without 核算日期", [](PrivilegedEditInput& in) { in.otcb2 = QStringLiteral("12.5"); }, editortext::CostWithoutDate, "CBHSDate"},
        {"a cost that is no amount", [](PrivilegedEditInput& in) { in.gscb = QStringLiteral("1.2.3"); }, editortext::CostWithoutDate, "CBHSDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivilegedEditInput in = editOf(r);
        // The note is changed as well. It is valid by itself, so finding it stored would mean that
        // part of a refused edit was kept.
        in.notes = u("改了备注");
        c.type(in);
        const StepResult s = savePrivilegedEdit(env(), r, in);
        EXPECT_EQ(s.message(), c.refusal);
        EXPECT_EQ(s.focus(), QLatin1String(c.focus));
        EXPECT_NE(made(r, "Notes").toString(), u("改了备注"));
    }
    EXPECT_EQ(madeLogged(r, u("特权修改")), 0);

    // a completed and costed order whose dates the clerk clears, its figures as shown: reopened
    sql(QStringLiteral("UPDATE MadeInfoMaster SET SuccEndDate = localtimestamp, SuccEndMan = '0101', SuccEndNote = '', SHLV = 3,"
                       " CBHSDate = localtimestamp, CBHSMan = '0101', CBMoneys = 250 WHERE ScRecNum = :r"),
        {{QStringLiteral(":r"), r}});
    // Built after the update above, so the version is current. The order now has both dates while
    // the edit has neither, which is how a clerk's clearing of them arrives.
    PrivilegedEditInput in = editOf(r);
    in.shlv = QStringLiteral("3");
    // The order holds 250 and the edit sends "250.00". It counts as the figure shown, so it is not
    // refused as newly typed without a date.
    in.cbMoneys = QStringLiteral("250.00");
    expectDone(savePrivilegedEdit(env(), r, in));
    // Clearing a date clears its figures too: the damaged quantity goes with the completion, the
    // cost with the costing.
    EXPECT_TRUE(made(r, "SuccEndDate").isNull());
    EXPECT_TRUE(made(r, "SHLV").isNull());
    EXPECT_TRUE(made(r, "CBMoneys").isNull());
}
