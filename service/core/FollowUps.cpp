/*
 * Reads the party to be called back, records the visit and builds the list queries over members
 * and visits. An editor session runs from loadFollowUpSubject, which settles the member in force,
 * through followUpHistoryQuery, which takes that member's id, to saveFollowUp, which appends a row
 * to CustomInfo_Hf. HuifangFlag ties them together: 0 marks a sales visit and 1 a member visit,
 * written by the save and relied on by the queries. The two member lists share their conditions
 * through memberConditions, so one filter selects the same members in both.
 */
#include "FollowUps.h"

#include "names/Documents.h"

namespace service {

QStringList followUpGrades()
{
    return {QStringLiteral("非常满意"), QStringLiteral("满意"), QStringLiteral("一般"), QStringLiteral("不满意"),
            QStringLiteral("非常不满意")};
}

FollowUpItems loadFollowUpItems(Connection& db)
{
    FollowUpItems items;
    SqlResult r = db.run(QStringLiteral("select ItemID, SBValues from SBItemValue where ItemID in (16, 17, 18) "
                                        "order by ItemID, ValueOrder"));
    while (r.next()) {
        const QString v = r.value(1).toString().trimmed();
        switch (r.value(0).toInt()) {
        case 16: items.praise << v; break;
        case 17: items.complaints << v; break;
        // The query admits no ItemID but 16, 17 and 18, so this branch receives the suggestions
        // (18).
        default: items.suggestions << v; break;
        }
    }
    return items;
}

namespace {

// Fills s from the member's row and sets found. Without a row it returns with s untouched, so
// whatever the caller set beforehand (memberId, docNumber, found) stays as it was.
void readMember(Connection& db, int id, FollowUpSubject& s)
{
    SqlResult r = db.run(QStringLiteral("select CustomCode, CustomName, CustomSex, CustomTel, CustomAdder, Notes, CustomType, "
                                        "DepartID, BirthDate, DanJifen, DanMoneys from CustomInfo where CustomID = :id"),
                         {{QStringLiteral(":id"), id}});
    if (!r.next()) return;
    s.found = true;
    s.code = r.value(0).toString().trimmed();
    s.name = r.value(1).toString().trimmed();
    s.sex = r.value(2).toString().trimmed();
    s.phone = r.value(3).toString().trimmed();
    s.address = r.value(4).toString().trimmed();
    s.notes = r.value(5).toString();
    s.typeId = r.value(6).toInt();
    s.departId = r.value(7).toInt();
    const QDate birth = r.value(8).toDateTime().date();
    // A null or unreadable date is invalid and ends up empty, as does one before the cutoff:
    // 1901-01-01 is dropped, 1901-01-02 is kept.
    s.birth = birth.isValid() && birth >= QDate(1901, 1, 2) ? birth : QDate();
    // Points and balance stay variants, so a null in the database can still be told from a zero.
    s.points = r.value(9);
    s.balance = r.value(10);
}

} // namespace

FollowUpSubject loadFollowUpSubject(Connection& db, FollowUpMode mode, int key)
{
    FollowUpSubject s;
    if (key == 0) return s;
    if (mode == FollowUpMode::Member) {
        // Set before the lookup, so memberId holds the key even when no such member exists; found
        // is what tells the two cases apart.
        s.memberId = key;
        readMember(db, key, s);
        return s;
    }
    SqlResult r = db.run(QStringLiteral("select InOutNo, CustomCode, UserName, UserAddress, UserTele, DepartID, CustomID "
                                        "from StoreGoodsInOut where InOutRecnum = :r"),
                         {{QStringLiteral(":r"), key}});
    if (!r.next()) return s;
    s.found = true;
    s.docNumber = r.value(0).toString().trimmed();
    // A null or negative CustomID counts as no member and becomes 0.
    s.memberId = qMax(0, r.value(6).toInt());
    // The member's current record takes precedence over the customer fields copied on the
    // document. The document itself exists at this point, so found is true whatever the member
    // lookup brings.
    if (s.memberId > 0) {
        readMember(db, s.memberId, s);
        s.found = true;
        return s;
    }
    s.code = r.value(1).toString().trimmed();
    s.name = r.value(2).toString().trimmed();
    s.address = r.value(3).toString().trimmed();
    s.phone = r.value(4).toString().trimmed();
    s.departId = r.value(5).toInt();
    return s;
}

// Sales mode uses key and ignores memberId; member mode does the reverse. Member mode sets no
// condition on HuifangFlag, and because saveFollowUp stores the document's member with a sales
// visit, those visits appear in the member's history too.
ListQuery followUpHistoryQuery(FollowUpMode mode, int key, int memberId)
{
    ListQuery q(QStringLiteral("select b.*, (select x.C_name from DepartPeson x where x.C_code = b.HuifangMan limit 1) "
                               "as HuifangManName from CustomInfo_Hf b where 1 = 1"));
    if (mode == FollowUpMode::Sales) {
        q.equals(QStringLiteral("b.ZhuRecNum"), key).where(QStringLiteral("b.HuifangFlag = 0"));
    } else {
        q.equals(QStringLiteral("b.CustomID"), memberId);
    }
    return q.orderBy(QStringLiteral("b.HuifangDate desc"));
}

StepResult saveFollowUp(const Workstation& ws, const FollowUpVisit& v)
{
    if (!ws.right(v.mode == FollowUpMode::Sales ? Right::SalesFollowUp : Right::CustomerFollowUp))
        return StepResult::refuse(followuptext::NoRight);
    // The second argument names the input the refusal belongs to.
    if (v.grade.trimmed().isEmpty()) return StepResult::refuse(followuptext::NoGrade, QStringLiteral("YewuHuifangResult"));
    Connection& db = ws.connection();
    Transaction t(db);
    int memberId = 0;
    QString docNumber, logMenu, logRemark;
    if (v.mode == FollowUpMode::Sales) {
        // The row lock lasts until the transaction ends, so the document cannot be deleted or
        // changed between this read and the update that marks it. A missing document is refused
        // before anything is written.
        SqlResult d = db.run(QStringLiteral("select InOutNo, CustomID from StoreGoodsInOut where InOutRecnum = :r for update"),
                             {{QStringLiteral(":r"), v.key}});
        if (!d.next()) return StepResult::refuse(followuptext::Gone);
        docNumber = d.value(0).toString().trimmed();
        memberId = qMax(0, d.value(1).toInt());
        logMenu = QStringLiteral("销售回访");
        logRemark = QStringLiteral("销售单号：") + docNumber;
    } else {
        memberId = v.key;
        const QVariant code = db.scalar(QStringLiteral("select CustomCode from CustomInfo where CustomID = :id"),
                                        {{QStringLiteral(":id"), v.key}});
        logMenu = QStringLiteral("客户回访");
        logRemark = QStringLiteral("客户回访 客户编号：") + code.toString().trimmed();
    }
    const bool sales = v.mode == FollowUpMode::Sales;
    // A member visit stores a null ZhuRecNum, and a sale without a member a null CustomID, rather
    // than 0. An invalid date is bound as null as well, which lets coalesce fall through to
    // getdate().
    db.execute(QStringLiteral("insert into CustomInfo_Hf (ZhuRecNum, HuifangFlag, CustomID, HuifangMan, HuifangDate, "
                              "YewuHuifangResult, HuifangNote1, HuifangNote2, HuifangNote3, Dancode, Notes) "
                              "values (:z, :f, :c, :m, coalesce(:d, getdate()), :g, :n1, :n2, :n3, :dc, :notes)"),
               {{QStringLiteral(":z"), sales ? QVariant(v.key) : QVariant(QMetaType::fromType<int>())},
                {QStringLiteral(":f"), sales ? 0 : 1},
                {QStringLiteral(":c"), memberId > 0 ? QVariant(memberId) : QVariant(QMetaType::fromType<int>())},
                {QStringLiteral(":m"), ws.operatorId},
                {QStringLiteral(":d"), v.date.isValid() ? QVariant(v.date) : QVariant(QMetaType::fromType<QDateTime>())},
                {QStringLiteral(":g"), v.grade.trimmed()},
                {QStringLiteral(":n1"), v.praise.join(QLatin1Char(','))},
                {QStringLiteral(":n2"), v.complaints.join(QLatin1Char(','))},
                {QStringLiteral(":n3"), v.suggestions.join(QLatin1Char(','))},
                {QStringLiteral(":dc"), docNumber},
                {QStringLiteral(":notes"), v.notes.trimmed()}});
    // The flag is OR-ed in so that the other bits survive: 32 becomes 96, and 96 stays 96 on a
    // second visit. Without the coalesce a null InOutFlags would stay null. EndHuifangDate takes
    // the server's time even when the visit carries a date of its own.
    if (sales)
        db.execute(QStringLiteral("update StoreGoodsInOut set YewuHuifangResult = :g, EndHuifangDate = getdate(), "
                                  "InOutFlags = coalesce(InOutFlags, 0) | %1, EndHuifangMan = :m where InOutRecnum = :r")
                       .arg(stockflag::FollowedUp),
                   {{QStringLiteral(":g"), v.grade.trimmed()}, {QStringLiteral(":m"), ws.operatorId}, {QStringLiteral(":r"), v.key}});
    // Written before the commit, so that the log entry and the visit stand or fall together.
    ws.writeLog(logMenu, logRemark);
    t.commit();
    return StepResult::done();
}

// ---------------------------------------------------------------------------- the member list

namespace {

// Expects CustomInfo under the alias a in the query it is given. The visit fields of the filter
// (grade, notes, from, to) are not applied here; followUpMemberVisitsQuery adds them itself.
void memberConditions(ListQuery& q, const DataScopes& scopes, const FollowUpMemberFilter& f)
{
    // members of the operator's departments, and members without a department
    q.departScope(scopes, QStringLiteral("a"));
    q.contains(QStringLiteral("a.CustomCode"), f.code);
    q.contains(QStringLiteral("a.CustomName"), f.name);
    // the phone matches the main or the spare number from its leading digits
    if (!f.phone.trimmed().isEmpty())
        q.where(QStringLiteral("(a.CustomTel like like_escape(:fph) || '%' escape '\\' or a.CustomByTel like like_escape(:fph) || '%' escape '\\')"),
                {{QStringLiteral(":fph"), f.phone.trimmed()}});
    q.contains(QStringLiteral("a.CustomAdder"), f.address);
    q.contains(QStringLiteral("a.CustomSex"), f.sex);
    // An id of 0 means no choice was made and leaves the condition out; the same holds for the
    // department below.
    q.equals(QStringLiteral("a.CustomType"), f.typeId, f.typeId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    // Status 0 adds neither condition. In PostgreSQL & binds tighter than =, unlike in C++, so
    // this tests (CustomFlag & 1) = 0.
    if (f.status == 1) q.where(QStringLiteral("a.CustomFlag & 1 = 0"));
    if (f.status == 2) q.where(QStringLiteral("a.CustomFlag & 1 = 1"));
}

// Subselects instead of joins keep members that have no matching type or department: the name is
// then null and the row stays.
const QString kMemberNames = QStringLiteral(
    "(select t.TypeName from CustomInfo_Type t where t.CustomType = a.CustomType and t.TypeFlag = 0 limit 1) as TypeName, "
    "(select d.DepartName from Department d where d.DepartID = a.DepartID) as DepartName");

} // namespace

ListQuery followUpMemberQuery(const DataScopes& scopes, const FollowUpMemberFilter& f)
{
    // BirthDay is the number of days until this year's birthday, null once it has passed. On
    // 2024-05-10 a birth date of 1990-05-15 moves 34 years on to 2024-05-15 and gives 5;
    // 1990-05-01 would give -9 and becomes null.
    ListQuery q(QStringLiteral("select a.*, ") + kMemberNames
                + QStringLiteral(", case when a.CustomFlag & 1 = 1 then '停用' else '正常' end as CustomFlagName, "
                                 "(select case when n >= 0 then n end from (select ((a.BirthDate::date + "
                                 "((extract(year from current_date) - extract(year from a.BirthDate))::int * interval '1 year'))::date"
                                 " - current_date) as n) x) as BirthDay "
                                 "from CustomInfo a where 1 = 1"));
    memberConditions(q, scopes, f);
    return q.orderBy(QStringLiteral("a.CustomCode, a.CustomName"));
}

ListQuery followUpMemberVisitsQuery(const DataScopes& scopes, const FollowUpMemberFilter& f)
{
    // The inner join gives one row per visit, so members without a member visit do not appear.
    ListQuery q(QStringLiteral("select b.*, a.CustomCode, a.CustomName, a.CustomSex, a.CustomTel, a.CustomAdder, ") + kMemberNames
                + QStringLiteral(", (select x.C_name from DepartPeson x where x.C_code = b.HuifangMan limit 1) as HuifangManName "
                                 "from CustomInfo a join CustomInfo_Hf b on a.CustomID = b.CustomID where b.HuifangFlag = 1"));
    memberConditions(q, scopes, f);
    // The grade may stand in either column; saveFollowUp fills YewuHuifangResult.
    if (!f.grade.trimmed().isEmpty())
        q.where(QStringLiteral("(b.HuifangEnd = :fg or b.YewuHuifangResult = :fg)"), {{QStringLiteral(":fg"), f.grade.trimmed()}});
    q.dateRange(QStringLiteral("b.HuifangDate"), f.from, f.to);
    q.contains(QStringLiteral("b.Notes"), f.notes);
    return q.orderBy(QStringLiteral("b.HuifangDate desc, a.CustomCode, a.CustomName"));
}

} // namespace service
