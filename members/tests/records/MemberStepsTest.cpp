// The member records' statements and checks: the member editor's checks in their order, the
// member list's department scope and default filters, the birthday windows (the same as the
// home page's birthday reminders count), the blacklist's unique pair and the member types'
// defaults.
#include "MemberRecordsFixture.h"

#include "BlacklistEntries.h"
#include "DataModule.h"
#include "MemberImport.h"
#include "MemberJournal.h"
#include "MemberRecords.h"
#include "MemberTypes.h"
#include "OrgQueries.h"
#include "TwoWorkstations.h"
#include "db/DataSet.h"
#include "nav/Reminders.h"

#include <functional>

using namespace members;

namespace {

// Runs the member steps and list queries against the fixture's database and compares their answers
// with the rows they leave or list. Tests insert rows through the fixture, log in an operator
// where rights or departments matter, then call a step with a workstation or a connection. Most
// refusals are compared by their exact sentence, lists by the codes memberCodes reads back in
// query order. Birthday tests compute the expected day in C++ with nextBirthday and hold the SQL
// against it. The last test runs two workstations against each other to see that balances survive
// concurrent changes.
QStringList memberCodes(Connection& c, const ListQuery& q)
{
    DataSet ds(c);
    ds.open(q.sql(), q.params());
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) out << ds.value(r, QStringLiteral("CustomCode")).toString();
    return out;
}

// The next birthday of someone born on born, from day t on (29 February falls on the 28th
// in other years).
QDate nextBirthday(const QDate& born, const QDate& t)
{
    // The birthday in year y, with the day cut to the month's length: someone born on 1992-02-29
    // gets min(29, 28) = 28 February in 2025.
    auto in = [&](int y) { return QDate(y, born.month(), std::min(born.day(), QDate(y, born.month(), 1).daysInMonth())); };
    const QDate c = in(t.year());
    // The comparison is strict, so a birthday today counts as the next one. Born on 2 January and
    // asked on 2025-12-30, 2025-01-02 has passed and 2026-01-02 is returned.
    return c < t ? in(t.year() + 1) : c;
}

} // namespace

// Each refused input has a single thing wrong with it, so message and focus together tell which
// check answered. The focus is the name of the field to return to, and both are empty when the
// input passes.
TEST_F(MemberRecordsTest, TheMemberChecksRefuseInTheirOrder)
{
    loginAdmin();
    // The id is needed for the last case: M001 is taken for a new member (id 0) but not for the
    // member who already has it.
    const int own = member({.code = QStringLiteral("M001"), .name = QStringLiteral("张三"), .depart = shop});
    struct Case {
        const char* what;
        MemberInput in;
        QString message, focus;
    };
    // The code is compared trimmed and without regard to case, so "m001 " meets the stored M001,
    // and two blanks count as no code. A type or department of -1 stands for nothing chosen.
    const Case cases[] = {
        {"blank code", {0, QStringLiteral("  "), QStringLiteral("李四"), QStringLiteral("139"), type, shop}, membertext::NoCode, "CustomCode"},
        {"taken code, other case", {0, QStringLiteral("m001 "), QStringLiteral("李四"), QStringLiteral("139"), type, shop},
         membertext::DuplicateCode, "CustomCode"},
        {"no name", {0, QStringLiteral("M002"), QString(), QStringLiteral("139"), type, shop}, membertext::NoName, "CustomName"},
        {"no type", {0, QStringLiteral("M002"), QStringLiteral("李四"), QStringLiteral("139"), -1, shop}, membertext::NoType, "CustomType"},
        {"no phone", {0, QStringLiteral("M002"), QStringLiteral("李四"), QString(), type, shop}, membertext::NoTel, "CustomTel"},
        {"no department", {0, QStringLiteral("M002"), QStringLiteral("李四"), QStringLiteral("139"), type, -1}, membertext::NoDepart,
         "DepartID"},
        {"a new member", {0, QStringLiteral("M002"), QStringLiteral("李四"), QStringLiteral("139"), type, shop}, QString(), QString()},
        {"keeping its own code", {own, QStringLiteral("M001"), QStringLiteral("张三"), QStringLiteral("139"), type, shop}, QString(),
         QString()},
    };
    for (const Case& c : cases) {
        const StepResult r = checkMember(c.in, db());
        EXPECT_EQ(r.message(), c.message) << c.what;
        EXPECT_EQ(r.focus(), c.focus) << c.what;
    }
}

// The import takes what the editor would take and names each row it leaves out; the codes it
// takes count as present for the rows after them, and a department outside the operator's
// is no department.
TEST_F(MemberRecordsTest, ImportedMembersFollowTheEditorsRulesRowByRow)
{
    // The operator has the shop alone, which is what makes the 工程部 row below fail although that
    // department exists.
    loginOperator({300100, 300101, 300701}, {.departs = {shop}, .home = shop});
    member({.code = QStringLiteral("M001"), .name = QStringLiteral("张三"), .depart = shop});
    // The defaults make a row that would be accepted, so a call names just the values it wants to
    // differ. The first number is the row number that the problem text repeats.
    auto row = [](int r, const char* code, const char* depart = "门市部", const char* type = "普通会员", const char* birth = "") {
        return MemberImportRow{r, QString::fromUtf8(code), QStringLiteral("客户"), QString::fromUtf8(type), QStringLiteral("139"),
                               QString::fromUtf8(depart), QString(), QString(), QString::fromUtf8(birth), QString()};
    };
    // Row 2 meets the stored M001, row 3 is taken, row 4 repeats row 3's code, row 5 names a
    // department out of reach, row 6 an unknown type, row 7 a thirteenth month, and row 8 has no
    // code. That makes one member added and six problems, in row order. A bad row does not stop
    // the ones after it, and the import as a whole still counts as ok.
    const Result<MemberImportResult> r = importMembers(
        workstation(), {row(2, "m001"), row(3, "M002", "门市部", "普通会员", "1990-02-28"), row(4, "M002"), row(5, "M003", "工程部"),
                        row(6, "M004", "门市部", "金卡"), row(7, "M005", "门市部", "普通会员", "1990-13-01"), row(8, "")});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->added, 1);
    EXPECT_EQ(r->problems, (QStringList{QStringLiteral("第2行：") + membertext::DuplicateCode, QStringLiteral("第4行：") + membertext::DuplicateCode,
                                        QStringLiteral("第5行：") + membertext::NoDepart, QStringLiteral("第6行：") + membertext::NoType,
                                        QStringLiteral("第7行：出生日期不是有效的日期：1990-13-01"), QStringLiteral("第8行：") + membertext::NoCode}));
    // Joining with || yields null as soon as one part is null, so a department or birth date that
    // was not stored would empty the whole text and fail the comparison.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CustomName || '/' || DepartID || '/' || BirthDate::date FROM CustomInfo WHERE CustomCode = 'M002'"))
                  .toString(),
              QStringLiteral("客户/%1/1990-02-28").arg(shop));

    // the blacklist's import likewise
    sql(QStringLiteral("INSERT INTO CustomInfo_Hmd (CustomName, ZhengjianCode) VALUES ('王五', 'X1')"));
    // Name and number together identify an entry: row 2 meets the stored pair, row 4 the pair that
    // row 3 has just added. Row 5 lacks a name, and row 6's "5.1" is answered as a date out of
    // range rather than as no date. Row 3 alone is added.
    const BlacklistImportResult b = importBlacklist(
        workstation(), {{2, QStringLiteral("王五"), QStringLiteral("X1"), {}, {}, {}}, {3, QStringLiteral("赵六"), QStringLiteral("X2"), {}, QStringLiteral("2026-01-05"), {}},
                        {4, QStringLiteral("赵六"), QStringLiteral("X2"), {}, {}, {}}, {5, QString(), QStringLiteral("X3"), {}, {}, {}},
                        {6, QStringLiteral("钱七"), QStringLiteral("X4"), {}, QStringLiteral("5.1"), {}}});
    EXPECT_EQ(b.added, 1);
    EXPECT_EQ(b.problems, (QStringList{QStringLiteral("第2行：") + blacklisttext::Duplicate, QStringLiteral("第4行：") + blacklisttext::Duplicate,
                                       QStringLiteral("第5行：") + blacklisttext::NoName,
                                       QStringLiteral("第6行：发布日期超出范围（1901-01-02至9999-12-30）：5.1")}));
}

// A birth date is one the member editor's date box could hold: a workbook's dates before
// 1901-01-02 (which the box shows as no date) or after 9999-12-30 are named with their cell,
// as every import names them, not stored.
TEST_F(MemberRecordsTest, ImportedBirthDatesStayWithinWhatTheDateBoxesHold)
{
    loginOperator({300100, 300101}, {.departs = {shop}, .home = shop});
    auto row = [](int r, const char* code, const char* birth) {
        return MemberImportRow{r, QString::fromUtf8(code), QStringLiteral("客户"), QStringLiteral("普通会员"), QStringLiteral("139"),
                               QStringLiteral("门市部"), QString(), QString(), QString::fromUtf8(birth), QString()};
    };
    // The rows sit on both sides of each limit: 1901-01-01 is refused and 1901-01-02 taken,
    // 9999-12-31 refused and 9999-12-30 taken. D5 shows that slashes and single digits are read as
    // well. Seven rows less four problems leaves three added.
    const Result<MemberImportResult> r =
        importMembers(workstation(), {row(2, "D1", "0001-01-01"), row(3, "D2", "1899-12-30"), row(4, "D3", "1901-01-01"),
                                      row(5, "D4", "1901-01-02"), row(6, "D5", "1985/6/1"), row(7, "D6", "9999-12-31"),
                                      row(8, "D7", "9999-12-30")});
    ASSERT_TRUE(r.ok());
    const QString range = QStringLiteral("出生日期超出范围（1901-01-02至9999-12-30）：");
    EXPECT_EQ(r->problems, (QStringList{QStringLiteral("第2行：") + range + QStringLiteral("0001-01-01"),
                                        QStringLiteral("第3行：") + range + QStringLiteral("1899-12-30"),
                                        QStringLiteral("第4行：") + range + QStringLiteral("1901-01-01"),
                                        QStringLiteral("第7行：") + range + QStringLiteral("9999-12-31")}));
    EXPECT_EQ(r->added, 3);
    // Reads the whole table back, so a refused date that had been stored after all would show up
    // here. 1985/6/1 comes back as 1985-06-01.
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(CustomCode || '=' || BirthDate::date, ',' ORDER BY CustomCode) FROM CustomInfo")),
              QStringLiteral("D4=1901-01-02,D5=1985-06-01,D7=9999-12-30"));
}

// The steps check their right and the operator's departments themselves, whatever the form
// offered: an operator without the step's right is refused with the sentence the form shows
// and nothing changes; a member outside the operator's departments stays, one without a
// department is everyone's.
TEST_F(MemberRecordsTest, TheStepsCheckTheirRightsAndTheOperatorsDepartmentsThemselves)
{
    const int inShop = member({.code = QStringLiteral("R1"), .name = QStringLiteral("门市客户"), .depart = shop});
    const int inWorks = member({.code = QStringLiteral("R2"), .name = QStringLiteral("工程客户"), .depart = works});
    const int nowhere = member({.code = QStringLiteral("R3"), .name = QStringLiteral("无部门客户")});
    // No member has this type, so once the right is held nothing else stands against removing it.
    // The fixture's own type is taken by every member that member() inserts.
    const int unused = scalar(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeFlag) VALUES ('银卡会员', 0) RETURNING CustomType")).toInt();
    const int gift = scalar(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeJifen, TypeFlag) VALUES ('保温杯', 50, 1) "
                                           "RETURNING CustomType"))
                         .toInt();
    const int listed = scalar(QStringLiteral("INSERT INTO CustomInfo_Hmd (CustomName, ZhengjianCode) VALUES ('孙八', 'H1') RETURNING CustomID")).toInt();
    loginOperator({300100, 300101, 300103, 300200, 301000, 300701, 300702, 300703}, {.departs = {shop}, .home = shop});
    const Workstation with = simulatedWorkstation(db());
    // the same operator holding every right of these steps but one
    const auto without = [&](Right r) {
        // Works on a copy, so "with" keeps its rights. The former check is captured by value as
        // holds and asked for every id except the one left out; the step's refusal can then come
        // from that single missing right.
        Workstation w = with;
        w.hasRight = [r, holds = with.hasRight](int id) { return id != int(r) && holds(id); };
        return w;
    };
    // A row that passes the import's checks, used twice: refused without the right and added with
    // it. Its code R4 must therefore stay free until the second run.
    const QVector<MemberImportRow> imported{{2, QStringLiteral("R4"), QStringLiteral("导入客户"), QStringLiteral("普通会员"),
                                             QStringLiteral("139"), QStringLiteral("门市部"), {}, {}, {}, {}}};
    // Member codes, type names and blacklisted names in one text, each list in a fixed order so
    // that two snapshots can be compared directly. An empty table would make its part, and with it
    // the whole text, null; each of the three tables keeps at least one row here.
    const auto state = [&] {
        return text(QStringLiteral("SELECT (SELECT string_agg(CustomCode, ',' ORDER BY CustomCode) FROM CustomInfo) || '|' "
                                   "|| (SELECT string_agg(TypeName, ',' ORDER BY CustomType) FROM CustomInfo_Type) || '|' "
                                   "|| (SELECT string_agg(CustomName, ',' ORDER BY CustomID) FROM CustomInfo_Hmd)"));
    };
    struct Step {
        const char* step;
        Right right;
        QString sentence;
        std::function<QString(const Workstation&)> run;
    };
    // Each entry pairs a step with the right taken away from it and the sentence expected then.
    // The inputs are otherwise acceptable, so that the missing right is the reason for the
    // refusal. Kind 0 is a member type and kind 1 a gift, and the two ask for different rights.
    const Step steps[] = {
        {"删除", Right::CustomerRecordDelete, membertext::NoRight, [&](const Workstation& ws) { return removeMember(ws, inShop).message(); }},
        {"导入", Right::CustomerRecordAdd, membertext::NoAddRight,
         [&](const Workstation& ws) { return importMembers(ws, imported).message(); }},
        {"客户类型删除", Right::CustomerTypes, typetext::NoRight,
         [&](const Workstation& ws) { return removeMemberType(ws, 0, unused).message(); }},
        {"赠品删除", Right::Gifts, typetext::NoRight, [&](const Workstation& ws) { return removeMemberType(ws, 1, gift).message(); }},
        {"客户类型保存", Right::CustomerTypes, typetext::NoRight,
         [&](const Workstation& ws) { return saveMemberType(ws, {.kind = 0, .name = QStringLiteral("金卡会员")}).message(); }},
        {"赠品保存", Right::Gifts, typetext::NoRight,
         [&](const Workstation& ws) { return saveMemberType(ws, {.kind = 1, .id = gift, .name = QStringLiteral("水杯"), .points = Currency::fromInt(5)}).message(); }},
        {"黑名单新增", Right::BlacklistAdd, blacklisttext::NoRightAdd,
         [&](const Workstation& ws) {
             // The lock belongs to a transaction the caller opens, so one is started around the
             // step; nothing here commits it.
             Transaction t(ws.connection());
             return lockBlacklistSave(ws, {0, QStringLiteral("周九"), QStringLiteral("H2")}).message();
         }},
        {"黑名单修改", Right::BlacklistEdit, blacklisttext::NoRight,
         [&](const Workstation& ws) {
             Transaction t(ws.connection());
             // The entry's id decides which right is asked for: 0 above is a new entry and needs
             // BlacklistAdd, an existing id needs BlacklistEdit.
             return lockBlacklistSave(ws, {listed, QStringLiteral("孙八"), QStringLiteral("H9")}).message();
         }},
        {"黑名单删除", Right::BlacklistDelete, blacklisttext::NoRight,
         [&](const Workstation& ws) { return removeBlacklistEntry(ws, listed).message(); }},
        {"黑名单导入", Right::BlacklistAdd, blacklisttext::NoRightAdd,
         [&](const Workstation& ws) {
             // The blacklist import reports a missing right among its problems, not as a refused
             // result. Joined without a separator, the list equals the bare sentence only if it
             // holds that sentence and no row messages.
             return importBlacklist(ws, {{2, QStringLiteral("周九"), QStringLiteral("H2"), {}, {}, {}}}).problems.join(QString());
         }},
    };
    // Taken once, before the first step, and compared after each one, so a step that refuses but
    // still changes a row is named by its label.
    const QString before = state();
    for (const Step& s : steps) {
        EXPECT_EQ(s.run(without(s.right)), s.sentence) << s.step;
        EXPECT_EQ(state(), before) << s.step;
    }

    // balances as the editor types them for a new member, without a journal row
    const auto holding = [&](const char* code, const char* points, const char* stored) {
        // The member is inserted first and its balances are set afterwards, because member() has
        // no fields for them. The amounts travel as text and are cast to numeric in the statement.
        const int id = member({.code = QString::fromLatin1(code), .name = QStringLiteral("储值客户"), .depart = shop});
        sql(QStringLiteral("UPDATE CustomInfo SET DanJifen = :j::numeric, DanMoneys = :m::numeric WHERE CustomID = :id"),
            {{QStringLiteral(":j"), QString::fromLatin1(points)}, {QStringLiteral(":m"), QString::fromLatin1(stored)},
             {QStringLiteral(":id"), id}});
        return id;
    };
    struct Case {
        const char* what;
        int id;
        QString message;
    };
    // Building this list already inserts R5 and R6. Any balance other than zero keeps a member,
    // whether it is points, stored value or a debt of -50. The id 100 past nowhere belongs to
    // nobody and gives the answer for a member already gone.
    const Case cases[] = {
        {"another department's member", inWorks, membertext::OutOfScope},
        {"a member gone", nowhere + 100, membertext::Gone},
        {"a member of the operator's department", inShop, QString()},
        {"a member without a department", nowhere, QString()},
        {"a member holding points only", holding("R5", "30", "0"), membertext::InUse},
        {"a member owing stored value", holding("R6", "0", "-50"), membertext::InUse},
    };
    // The cases really delete: R1 and R3 are gone afterwards, while R2, R5 and R6 stay.
    for (const Case& c : cases) EXPECT_EQ(removeMember(with, c.id).message(), c.message) << c.what;
    // with the right the other steps go through
    const Result<MemberImportResult> added = importMembers(with, imported);
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(added->added, 1);
    EXPECT_TRUE(removeMemberType(with, 0, unused).ok());
    EXPECT_TRUE(removeMemberType(with, 1, gift).ok());
    EXPECT_TRUE(removeBlacklistEntry(with, listed).ok());
    EXPECT_EQ(importBlacklist(with, {{2, QStringLiteral("周九"), QStringLiteral("H2"), {}, {}, {}}}).added, 1);
    // From R1, R2 and R3 the deletions leave R2; R5 and R6 were inserted for their balances and R4
    // came with the import. The unused type and the gift are gone, and 周九 has taken the place of
    // 孙八.
    EXPECT_EQ(state(), QStringLiteral("R2,R4,R5,R6|普通会员|周九"));
}

// Five members that each differ in one respect: own department, another department, none, stopped
// (flag 1), and added 400 days ago. A filter that lets through too much or too little shows by the
// code that is extra or missing.
TEST_F(MemberRecordsTest, TheMemberListKeepsTheOperatorsDepartmentsAndActiveRecentMembers)
{
    member({.code = QStringLiteral("A1"), .name = QStringLiteral("门市客户"), .depart = shop});
    member({.code = QStringLiteral("A2"), .name = QStringLiteral("工程客户"), .depart = works});
    member({.code = QStringLiteral("A3"), .name = QStringLiteral("无部门客户")});
    member({.code = QStringLiteral("A4"), .name = QStringLiteral("停用客户"), .depart = shop, .flags = 1});
    member({.code = QStringLiteral("A5"), .name = QStringLiteral("老客户"), .depart = shop,
            .added = QDateTime(today().addDays(-400), QTime(10, 0))});
    loginOperator({300100}, {.departs = {shop}, .home = shop});
    MemberListFilter f;
    // A window of 365 days, so that A5, added 400 days ago, falls outside it.
    f.from = today().addDays(-365);
    f.to = today();
    // A new filter lists active members: A4 is left out as stopped, A5 by its date and A2 by its
    // department. A3 has no department and is listed for everyone.
    EXPECT_EQ(memberCodes(db(), memberListQuery(OperatorScopes(), f)), (QStringList{QStringLiteral("A1"), QStringLiteral("A3")}));
    // State 2 turns the choice round to stopped members, with the dates still applied.
    f.state = 2;
    EXPECT_EQ(memberCodes(db(), memberListQuery(OperatorScopes(), f)), QStringList{QStringLiteral("A4")});
    // State 0 takes active and stopped members alike. Without the date window A5 returns too, but
    // A2 stays out, since no filter setting widens the operator's departments.
    f.state = 0;
    f.dateOn = false;
    EXPECT_EQ(memberCodes(db(), memberListQuery(OperatorScopes(), f)),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5")}));
    f.phone = QStringLiteral("1380");   // the leading digits
    EXPECT_EQ(memberCodes(db(), memberListQuery(OperatorScopes(), f)).size(), 4);
    // The helper gives every member the phone 13800000000. "0000" does occur in it, but not at its
    // start, so the empty list shows that the search is tied to the leading digits.
    f.phone = QStringLiteral("0000");
    EXPECT_TRUE(memberCodes(db(), memberListQuery(OperatorScopes(), f)).isEmpty());
}

TEST_F(MemberRecordsTest, BirthdayWindowsRunAcrossTheYearsEndAndLeaveStoppedMembersOut)
{
    loginAdmin();
    const QDate t = today();
    // born in 1990 on the day that lies n days ahead
    auto bornAhead = [&](int n) {
        // The year 1990 has no 29 February, and QDate would turn such a date invalid, so the day
        // is cut to the length of the month.
        const QDate d = t.addDays(n);
        return QDate(1990, d.month(), std::min(d.day(), QDate(1990, d.month(), 1).daysInMonth()));
    };
    // B7 and B8 lie on either side of the seven-day limit. BS has its birthday today but is
    // stopped, BN has no birth date at all, and BY's birthday was yesterday, so its next one is
    // about a year away.
    member({.code = QStringLiteral("B0"), .name = QStringLiteral("今天"), .depart = shop, .birth = bornAhead(0)});
    member({.code = QStringLiteral("B7"), .name = QStringLiteral("七天后"), .depart = shop, .birth = bornAhead(7)});
    member({.code = QStringLiteral("B8"), .name = QStringLiteral("八天后"), .depart = shop, .birth = bornAhead(8)});
    member({.code = QStringLiteral("BS"), .name = QStringLiteral("停用"), .depart = shop, .flags = 1, .birth = bornAhead(0)});
    member({.code = QStringLiteral("BN"), .name = QStringLiteral("无生日"), .depart = shop});
    member({.code = QStringLiteral("BY"), .name = QStringLiteral("昨天"), .depart = shop, .birth = bornAhead(-1)});
    // the next birthday counts, whether it falls this year or next
    const QStringList within0{QStringLiteral("B0")}, within7{QStringLiteral("B0"), QStringLiteral("B7")};
    // The last day belongs to the window: 0 means today alone, and 7 takes in B7 but not B8.
    EXPECT_EQ(memberCodes(db(), memberBirthdayQuery(OperatorScopes(), 0)), within0);
    EXPECT_EQ(memberCodes(db(), memberBirthdayQuery(OperatorScopes(), 7)), within7);
    // the member list's 近期生日: item 1 today, item 8 the next seven days
    MemberListFilter f;
    f.dateOn = false;
    f.birthdayItem = 1;
    EXPECT_EQ(memberCodes(db(), memberListQuery(OperatorScopes(), f)), within0);
    f.birthdayItem = 8;
    EXPECT_EQ(memberCodes(db(), memberListQuery(OperatorScopes(), f)), within7);
    // days to the next birthday: 0 today, next year's once this year's has passed
    DataSet ds(db());
    // State 0 brings in the stopped member too, and with no birthday item chosen the members
    // outside the windows are listed as well, BY and BN among them.
    const ListQuery all = memberListQuery(OperatorScopes(), MemberListFilter{.dateOn = false, .state = 0});
    ds.open(all.sql(), all.params());
    for (int r = 0; r < ds.recordCount(); ++r) {
        const QString code = ds.value(r, QStringLiteral("CustomCode")).toString();
        if (code == QStringLiteral("B0")) EXPECT_EQ(ds.value(r, QStringLiteral("BirthDay")).toInt(), 0);
        if (code == QStringLiteral("BN")) EXPECT_TRUE(ds.value(r, QStringLiteral("BirthDay")).isNull());
        // On 2025-06-10 BY would be born on 1990-06-09; the next birthday is 2026-06-09 and the
        // column should say 364, not -1.
        if (code == QStringLiteral("BY"))
            EXPECT_EQ(ds.value(r, QStringLiteral("BirthDay")).toInt(), t.daysTo(nextBirthday(bornAhead(-1), t)));
    }
}

TEST_F(MemberRecordsTest, ALeapDayBirthdayFallsOnTheLastOfFebruary)
{
    loginAdmin();
    const int id = member({.code = QStringLiteral("L1"), .name = QStringLiteral("闰日"), .birth = QDate(1992, 2, 29)});
    // Called without arguments, nextBirthday supplies an SQL expression to select, not the QDate
    // helper above. It is placed in a statement that names the table a.
    const QDate moved = scalar(QStringLiteral("SELECT %1 FROM CustomInfo a WHERE CustomID = :id").arg(nextBirthday()),
                               {{QStringLiteral(":id"), id}})
                            .toDate();
    const QDate t = today();
    // First decides whether this year's last day of February has passed, then works out the day
    // again for the year chosen, as that one may be a leap year. On 2027-03-01, 28 February is
    // over, so the year is 2028 and the day the 29th.
    const int year = QDate(t.year(), 2, QDate::isLeapYear(t.year()) ? 29 : 28) < t ? t.year() + 1 : t.year();
    EXPECT_EQ(moved, QDate(year, 2, QDate::isLeapYear(year) ? 29 : 28));
}

// The birthday lists behind the home page's birthday reminders (16 members, 17 staff) list
// what the reminders count, with the window running into next year: a 2 January birthday
// whatever today is.
TEST_F(MemberRecordsTest, TheBirthdayListsListWhatTheirRemindersCount)
{
    loginAdmin();
    const QDate t = today();
    const QDate secondOfJanuary(1990, 1, 2);
    // The window is made just long enough to reach 2 January: on 2025-12-30 it is 3 days. JX is
    // born one day later, on a 3 January, and so falls just outside.
    const int days = t.daysTo(nextBirthday(secondOfJanuary, t));
    member({.code = QStringLiteral("J2"), .name = QStringLiteral("一月"), .depart = shop, .birth = secondOfJanuary});
    member({.code = QStringLiteral("JX"), .name = QStringLiteral("再晚"), .depart = shop, .birth = t.addDays(days + 1)});
    // Staff already in the database could have birthdays inside the window and would raise the
    // count; without a birth date they drop out.
    sql(QStringLiteral("UPDATE DepartPeson SET DT_birthday = NULL"));
    sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, I_signed, DepartID, DT_birthday) VALUES "
                       "('J2', '一月', 1, :d, :b), ('JX', '再晚', 1, :d, :x)"),
        {{QStringLiteral(":d"), shop}, {QStringLiteral(":b"), secondOfJanuary}, {QStringLiteral(":x"), t.addDays(days + 1)}});
    // The lists are given the number of days directly, but the reminder query takes no arguments,
    // so the same number has to be in the system parameters before that query is built.
    DM_data->SysParams[int(SysParam::BirthdayReminderDays)] = days;
    // The staff list is put together here from its parts; the department scope and the window both
    // have to name the table by the alias a.
    ListQuery staff(orgsql::birthdayList());
    staff.departScope(OperatorScopes(), QStringLiteral("a")).where(orgsql::birthdayWindow(QStringLiteral("a"), days));
    const struct {
        int reminder;
        ListQuery list;
    } cases[] = {{16, memberBirthdayQuery(OperatorScopes(), days)}, {17, staff}};
    const nav::ReminderQuery counts = nav::BuildReminderQuery();
    DataSet row(db());
    // One row carries the reminders' counts, each in a column named after its number: Tishi16 for
    // members and Tishi17 for staff.
    row.open(counts.sql, counts.params);
    for (const auto& c : cases) {
        DataSet listed(db());
        listed.open(c.list.sql(), c.list.params());
        // Expecting exactly one row first keeps the next comparison from passing on two zeros.
        EXPECT_EQ(listed.recordCount(), 1) << c.reminder;
        EXPECT_EQ(row.value(0, QStringLiteral("Tishi%1").arg(c.reminder)).toInt(), listed.recordCount()) << c.reminder;
    }
}

// An entry is a duplicate when name and number both match after trimming: " 王五" with "110101 "
// meets the stored pair, while the same name with 110102 is accepted. Passing the entry's own id
// leaves it out of the comparison, so it can be saved unchanged.
TEST_F(MemberRecordsTest, TheBlacklistRefusesTheSamePersonAndNumberTwice)
{
    loginAdmin();
    const int id = scalar(QStringLiteral("INSERT INTO CustomInfo_Hmd (CustomName, ZhengjianCode, FabuDate) "
                                         "VALUES ('王五', '110101', getdate()) RETURNING CustomID"))
                       .toInt();
    struct Case {
        const char* what;
        BlacklistInput in;
        QString message;
    };
    const Case cases[] = {
        {"no name", {0, QStringLiteral(" "), QStringLiteral("1")}, blacklisttext::NoName},
        {"no number", {0, QStringLiteral("王五"), QString()}, blacklisttext::NoNumber},
        {"the same pair", {0, QStringLiteral(" 王五"), QStringLiteral("110101 ")}, blacklisttext::Duplicate},
        {"another number", {0, QStringLiteral("王五"), QStringLiteral("110102")}, QString()},
        {"the entry itself", {id, QStringLiteral("王五"), QStringLiteral("110101")}, QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(checkBlacklistEntry(c.in, db()).message(), c.message) << c.what;
}

TEST_F(MemberRecordsTest, MemberTypesAndGiftsGetTheirDefaultsAndUniqueNames)
{
    loginAdmin();
    // With just a name given, a member type is stored with TypeDis 1 and TypeJifen 0, as the text
    // below reads them back.
    const Result<int> t = saveMemberType(workstation(), {.kind = 0, .name = QStringLiteral("金卡会员")});
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(text(QStringLiteral("SELECT TypeDis::text || '/' || TypeJifen::text FROM CustomInfo_Type WHERE CustomType = :id"),
                   {{QStringLiteral(":id"), *t}}),
              QStringLiteral("1.0000/0.0000"));
    // A gift has no default for its points: the same input that passes as a member type is refused
    // until points are given.
    EXPECT_EQ(saveMemberType(workstation(), {.kind = 1, .name = QStringLiteral("金卡会员")}).message(), QStringLiteral("需要积分不能为空!"));
    const Result<int> g = saveMemberType(workstation(), {.kind = 1, .name = QStringLiteral("金卡会员"), .points = Currency::fromInt(100)});
    ASSERT_TRUE(g.ok());   // a gift may share a member type's name
    // The default of 1 for TypeDis is for member types; a gift's column stays null.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT TypeDis FROM CustomInfo_Type WHERE CustomType = :id"), {{QStringLiteral(":id"), *g}}).isNull());
    // Names are compared trimmed and within their own kind, so this one meets the gift saved just
    // before.
    EXPECT_EQ(saveMemberType(workstation(), {.kind = 1, .name = QStringLiteral(" 金卡会员"), .points = Currency::fromInt(5)}).message(),
              typetext::Duplicate);
    EXPECT_EQ(saveMemberType(workstation(), {.kind = 0, .name = QString()}).message(), QStringLiteral("类型名称不能为空!"));
    // a member type in use stays
    member({.code = QStringLiteral("T1"), .name = QStringLiteral("用户")});
    // T1, inserted a line earlier, has the fixture's type, and that one member is enough to keep
    // it. The gift has no such use and can be removed.
    EXPECT_EQ(removeMemberType(workstation(), 0, type).message(), typetext::InUse);
    EXPECT_FALSE(removeMemberType(workstation(), 1, *g).refused());
}

// The editor's balance change and a recharge on two workstations at once: whichever holds the
// member first, no change is lost. An adjustment that locked first is followed by the recharge
// (500 + 100 + 200); a recharge that locked first makes the adjustment read 500 refuse.
TEST_F(MemberRecordsTest, TheEditorsBalanceChangeAndARechargeAtOnceLoseNothing)
{
    const int id = member({.code = QStringLiteral("K1"), .name = QStringLiteral("钱七"), .depart = shop});
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    const Workstation wa = operatorOn(*a, QStringLiteral("admin")), wb = operatorOn(*b, QStringLiteral("admin"));
    // Puts the balance back to 500 and empties the journal, so that each part starts from the same
    // figures and journalTotal can count from 500.
    const auto start = [&] {
        sql(QStringLiteral("DELETE FROM CustomInfo_Xf"));
        sql(QStringLiteral("UPDATE CustomInfo SET DanJifen = 0, DanMoneys = 500 WHERE CustomID = :id"), {{QStringLiteral(":id"), id}});
    };
    const auto stored = [&] {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT DanMoneys FROM CustomInfo WHERE CustomID = :id"), {{QStringLiteral(":id"), id}}));
    };
    // The opening 500 plus the journal's amounts. Where this equals the stored balance, the change
    // has left its journal row as well; coalesce covers a journal that is still empty.
    const auto journalTotal = [&] {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT 500 + coalesce(sum(CzMoneys), 0) FROM CustomInfo_Xf")));
    };
    // The edit carries the balance the editor had read as well as the one typed. The difference,
    // 600 - 500 = 100, is what gets added, and the value read lets the step notice that someone
    // else has changed the balance since.
    MemberBalanceEdit edit;
    edit.customId = id;
    edit.readMoneys = *Currency::parse(QStringLiteral("500"));
    edit.typedMoneys = *Currency::parse(QStringLiteral("600"));
    const auto adjust = [&](const Workstation& w) {
        Transaction t(w.connection());
        const StepResult r = adjustMemberBalances(w, edit);
        // A refused adjustment is left uncommitted, so nothing of it can reach the table.
        if (r) t.commit();
        return r;
    };
    const auto recharge = [&](const Workstation& w, testsupport::TwoWorkstations* race) {
        JournalEntry e;
        e.CustomID = id;
        e.DepartID = shop;
        e.JsrMan = QStringLiteral("admin");
        e.XFDate = QDateTime::currentDateTime();
        e.CzMoneys = *Currency::parse(QStringLiteral("200"));
        // The callback runs while saveJournal is still under way. Holding there keeps the member
        // locked until the other workstation has come up against the lock; with a null race the
        // recharge runs straight through.
        return saveJournal(w, e, [race](Connection&, const SavedJournal&) {
                   if (race) race->hold();
                   return StepResult::done();
               })
            .refusal();
    };

    start();
    {
        testsupport::TwoWorkstations race;
        // The adjustment goes first and is held open on a's connection. heldOpen is therefore
        // given the bare step and not adjust, which would open and commit a transaction of its
        // own.
        const auto [first, second] = race.run(race.heldOpen(*a, [&] { return adjustMemberBalances(wa, edit); }),
                                              [&] { return recharge(wb, nullptr); });
        EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
        EXPECT_TRUE(second.done()) << second.answer.toStdString() << second.error.toStdString();
        // Run one after the other, the two would also end at 800. This line shows that the second
        // really waited for the first one's lock.
        EXPECT_TRUE(race.secondWaited());
        EXPECT_EQ(stored(), *Currency::parse(QStringLiteral("800")));
        EXPECT_EQ(journalTotal(), stored());
    }
    start();
    {
        testsupport::TwoWorkstations race;
        // Now the recharge holds the member. When the adjustment gets the lock, the balance is 700
        // and no longer the 500 it had read, so it refuses instead of writing 600 over the
        // recharge.
        const auto [first, second] = race.run([&] { return recharge(wa, &race); }, [&] { return adjust(wb); });
        EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
        EXPECT_EQ(second.answer, membertext::BalanceChanged) << second.error.toStdString();
        EXPECT_TRUE(race.secondWaited());
        // 500 + 200, with the refused adjustment adding nothing to either the balance or the
        // journal.
        EXPECT_EQ(stored(), *Currency::parse(QStringLiteral("700")));
        EXPECT_EQ(journalTotal(), stored());
    }
    // without right 300104 nothing moves; typed points below zero are refused
    start();
    // A copy of the first workstation with one right taken away. The balance is back at 500, which
    // is what the edit had read, so a changed balance cannot be the reason for the refusal.
    Workstation limited = wa;
    limited.hasRight = [](int right) { return right != int(Right::CustomerAmountsEditable); };
    EXPECT_EQ(adjust(limited).message(), membertext::NoRight);
    MemberBalanceEdit negative;
    negative.customId = id;
    negative.typedJifen = *Currency::parse(QStringLiteral("-5"));
    Transaction t(wa.connection());
    EXPECT_EQ(adjustMemberBalances(wa, negative).message(), membertext::NegativePoints);
    // Ends the transaction before the last reading, which then shows that neither refused edit has
    // moved the 500.
    t.rollback();
    EXPECT_EQ(stored(), *Currency::parse(QStringLiteral("500")));
}
