/*
 * Builds the SQL text of the member lists and holds the rules for saving, adjusting and deleting a
 * row of CustomInfo. Both lists start from one shared select and narrow it by the operator's
 * department scope and by a birthday window computed in SQL. The writing functions answer with a
 * StepResult: a refusal is a returned value, and the steps after it are not run. A save and a
 * balance edit work on the connection they are given or take from the workstation and open no
 * transaction, so their row locks last only as long as the caller's; the deletion opens and
 * commits its own.
 */
#include "MemberRecords.h"

#include "KeptRows.h"
#include "docs/MemberJournalRow.h"
#include "db/DbError.h"


namespace members {

// Returns an SQL expression, not a date. The alias goes into the text as it stands, so it must be
// a table alias from code and never typed text.
QString nextBirthday(const QString& alias)
{
    return QStringLiteral("next_anniversary(%1.BirthDate, CAST(getdate() AS date))").arg(alias);
}

// In PostgreSQL a date minus a date is a whole number of days, so a birthday falling today gives 0
// and tomorrow's gives 1.
QString daysToBirthday(const QString& alias)
{
    return QStringLiteral("(%1 - CAST(getdate() AS date))").arg(nextBirthday(alias));
}

namespace {

// The next birthday within today and the next days days, across the year's end, as the home
// page's birthday reminder counts them.
QString birthdayWindow(const QString& alias, int days)
{
    // Only the upper end is tested, the lower one resting on next_anniversary. A negative day
    // count is raised to 0, which leaves a window of today alone.
    return QStringLiteral("%1.BirthDate is not null and %2 <= CAST(getdate() AS date) + %3")
        .arg(alias, nextBirthday(alias))
        .arg(qMax(0, days));
}

// The closing "where 1 = 1" leaves a statement to which further conditions can be added with
// "and". The left joins keep members whose type or department has no row. The column BirthDay is
// the number of days to the birthday, while BirthDate comes with a.*.
QString memberColumns()
{
    return QStringLiteral("select a.*, t.TypeName, d.DepartName, "
                          "case when a.CustomFlag & 1 = 1 then '停用' else '正常' end as CustomFlagName, ") +
           daysToBirthday() +
           QStringLiteral(" as BirthDay from CustomInfo a "
                          "left join CustomInfo_Type t on t.CustomType = a.CustomType and t.TypeFlag = 0 "
                          "left join Department d on d.DepartID = a.DepartID where 1 = 1");
}

} // namespace

ListQuery memberListQuery(const DataScopes& scopes, const MemberListFilter& f)
{
    ListQuery q(memberColumns());
    q.departScope(scopes, QStringLiteral("a"));
    if (f.dateOn) q.dateRange(QStringLiteral("a.InPutDate"), f.from, f.to);
    q.contains(QStringLiteral("a.CustomCode"), f.code)
        .contains(QStringLiteral("a.CustomName"), f.name)
        .contains(QStringLiteral("a.CustomAdder"), f.address)
        .contains(QStringLiteral("a.CustomSex"), f.sex)
        .contains(QStringLiteral("a.JszCode"), f.introducer)
        .contains(QStringLiteral("a.DanbaoRen"), f.guarantor)
        .contains(QStringLiteral("a.Notes"), f.notes);
    // The typed text is matched literally: backslash, % and _ are escaped for LIKE. The backslash
    // has to be replaced first, or those put before % and _ would be doubled in turn; "5_1"
    // becomes "5\_1".
    const QString phone = f.phone.trimmed();
    if (!phone.isEmpty()) {
        // the leading digits of either number
        q.where(QStringLiteral("(a.CustomTel like :ph || '%' or a.CustomByTel like :ph || '%')"),
                {{QStringLiteral(":ph"), QString(phone).replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                             .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                                             .replace(QLatin1Char('_'), QStringLiteral("\\_"))}});
    }
    // An id of 0 or below means no restriction.
    q.equals(QStringLiteral("a.CustomType"), f.typeId, f.typeId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    // Bit 1 of CustomFlag marks a stopped member. Any state other than 1 or 2 lists both.
    if (f.state == 1) q.where(QStringLiteral("a.CustomFlag & 1 = 0"));
    if (f.state == 2) q.where(QStringLiteral("a.CustomFlag & 1 = 1"));
    // The item is one more than the days ahead: 1 gives 0 days, today only, and 8 gives the next 7
    // days. 0 switches the filter off.
    if (f.birthdayItem >= 1) q.where(birthdayWindow(QStringLiteral("a"), f.birthdayItem - 1));
    // 1 keeps members whose code occurs in CarRepInfo with FixType 0, 2 or null, 2 keeps the
    // others. The coalesce on r.CustomCode matters for "not in": a single null in the subquery
    // would make the test unknown and empty the list.
    if (f.consumption == 1 || f.consumption == 2)
        q.where(QStringLiteral("a.CustomCode %1 (select coalesce(r.CustomCode, '') from CarRepInfo r "
                               "where coalesce(r.FixType, 0) in (0, 2))")
                    .arg(f.consumption == 1 ? QStringLiteral("in") : QStringLiteral("not in")));
    return q.orderBy(QStringLiteral("a.CustomCode, a.CustomName"));
}

// Unlike the member list, this one leaves out stopped members in every case and takes the days
// ahead directly, with no offset of one.
ListQuery memberBirthdayQuery(const DataScopes& scopes, int days)
{
    ListQuery q(memberColumns());
    q.where(QStringLiteral("a.CustomFlag & 1 = 0"));
    q.departScope(scopes, QStringLiteral("a"));
    q.where(birthdayWindow(QStringLiteral("a"), days));
    return q.orderBy(QStringLiteral("a.CustomCode, a.CustomName"));
}

// Answers the first failing check only, together with the field it concerns. Type and department
// are refused only when negative, so 0 passes.
StepResult checkMember(const MemberInput& in, Connection& db)
{
    const QString code = in.code.trimmed();
    if (code.isEmpty()) return StepResult::refuse(membertext::NoCode, QStringLiteral("CustomCode"));
    // The member's own id is left out, so saving him with his code unchanged is no duplicate. Case
    // and surrounding blanks don't count: " hy01 " collides with "HY01".
    const int taken = db.scalar(QStringLiteral("select count(*) from CustomInfo where lower(trim(CustomCode)) = lower(:c) "
                                               "and CustomID <> :id"),
                                {{QStringLiteral(":c"), code}, {QStringLiteral(":id"), in.customId}})
                          .toInt();
    if (taken > 0) return StepResult::refuse(membertext::DuplicateCode, QStringLiteral("CustomCode"));
    if (in.name.trimmed().isEmpty()) return StepResult::refuse(membertext::NoName, QStringLiteral("CustomName"));
    if (in.typeId < 0) return StepResult::refuse(membertext::NoType, QStringLiteral("CustomType"));
    if (in.tel.trimmed().isEmpty()) return StepResult::refuse(membertext::NoTel, QStringLiteral("CustomTel"));
    if (in.departId < 0) return StepResult::refuse(membertext::NoDepart, QStringLiteral("DepartID"));
    return StepResult::done();
}

// Must run inside the caller's transaction, before the write it protects. A customId of 0 or below
// is a new member, with no row to lock or compare.
StepResult lockMemberSave(const MemberInput& in, Connection& db)
{
    if (in.customId > 0) {
        // xmin is PostgreSQL's id of the transaction that wrote this version of the row, so any
        // committed update in between changes it, whichever column was touched.
        SqlResult row = db.run(QStringLiteral("select xmin::text, coalesce(DanJifen, 0), coalesce(DanMoneys, 0) from CustomInfo"
                                              " where CustomID = :id for update"),
                               {{QStringLiteral(":id"), in.customId}});
        if (!row.next()) return StepResult::refuse(membertext::Gone);
        // what the editor showed decides: a recharge, a sale or another editor meanwhile is
        // not written over
        if (row.value(0).toString() != in.version) {
            // Only picks the message: with the version already different, the save is refused
            // either way.
            const bool balances = Currency::fromVariant(row.value(1)) != in.readJifen
                || Currency::fromVariant(row.value(2)) != in.readMoneys;
            return StepResult::refuse(balances ? membertext::BalanceChanged : membertext::ChangedMeanwhile);
        }
    }
    if (StepResult checked = checkMember(in, db); !checked) return checked;
    return keepRow(db, KeptRow::memberType(), in.typeId, QStringLiteral("客户类型"), in.typeName, QStringLiteral("CustomType"));
}

// Books an edited balance as a difference: 100 points read and 80 typed move DanJifen by -20, and
// the journal row gets 100 as the old points and -20 as the change. Lock, update and journal row
// belong in one transaction of the caller.
StepResult adjustMemberBalances(const Workstation& ws, const MemberBalanceEdit& e)
{
    if (!e.changed()) return StepResult::done();
    if (!ws.right(Right::CustomerAmountsEditable)) return StepResult::refuse(membertext::NoRight);
    // Tests only points that were changed, so a member whose points are already negative can still
    // have his stored value edited.
    if (e.typedJifen != e.readJifen && e.typedJifen.isNegative())
        return StepResult::refuse(membertext::NegativePoints, QStringLiteral("DanJifen"));
    Connection& db = ws.connection();
    SqlResult row = db.run(QStringLiteral("SELECT coalesce(DanJifen, 0), coalesce(DanMoneys, 0), DepartID FROM CustomInfo"
                                          " WHERE CustomID = :id FOR UPDATE"),
                           {{QStringLiteral(":id"), e.customId}});
    if (!row.next()) return StepResult::refuse(membertext::Gone);
    if (Currency::fromVariant(row.value(0)) != e.readJifen || Currency::fromVariant(row.value(1)) != e.readMoneys)
        return StepResult::refuse(membertext::BalanceChanged);
    const QVariant depart = row.value(2);

    const Currency dj = e.typedJifen - e.readJifen, dm = e.typedMoneys - e.readMoneys;
    // guarded by the balances read, under the row lock taken above
    const int moved = db.execute(QStringLiteral("UPDATE CustomInfo SET DanJifen = coalesce(DanJifen, 0) + :dj,"
                                                " DanMoneys = coalesce(DanMoneys, 0) + :dm"
                                                " WHERE CustomID = :id AND coalesce(DanJifen, 0) = :rj AND coalesce(DanMoneys, 0) = :rm"),
                                 {{QStringLiteral(":dj"), dj.toVariant()}, {QStringLiteral(":dm"), dm.toVariant()},
                                  {QStringLiteral(":id"), e.customId}, {QStringLiteral(":rj"), e.readJifen.toVariant()},
                                  {QStringLiteral(":rm"), e.readMoneys.toVariant()}});
    if (moved != 1) return StepResult::refuse(membertext::BalanceChanged);
    // A balance that did not move is journalled with a null change. The old points are written
    // even then, the old stored value only when it moved.
    const bool points = !dj.isZero(), stored = !dm.isZero();
    MemberJournalRow journalRow;
    journalRow.source = MemberJournalSource::Editor;
    journalRow.customId = e.customId;
    journalRow.oldJifen = e.readJifen.toVariant();
    journalRow.jifen = points ? dj.toVariant() : QVariant();
    journalRow.oldMoneys = stored ? e.readMoneys.toVariant() : QVariant();
    journalRow.moneys = stored ? dm.toVariant() : QVariant();
    // A null department becomes 0 here.
    journalRow.departId = depart.toInt();
    journalRow.handledBy = ws.operatorId;
    journalRow.notes = membertext::BalanceAdjusted;
    journalRow.operatorId = ws.operatorId;
    WriteMemberJournalRow(db, journalRow);
    return StepResult::done();
}

// The right is tested before the database is touched, and every refusal returns ahead of the
// delete and the commit. The row lock is held from the first read to the commit, so scope and
// balances can't change between their test and the delete.
StepResult removeMember(const Workstation& ws, int customId)
{
    if (!ws.right(Right::CustomerRecordDelete)) return StepResult::refuse(membertext::NoRight);
    Connection& db = ws.connection();
    Transaction t(db);
    // the member's row locked, then its department as it stands now tested against the operator's
    SqlResult row = db.run(QStringLiteral("select DepartID, case when coalesce(DanJifen, 0) <> 0 or coalesce(DanMoneys, 0) <> 0"
                                          " then 1 else 0 end from CustomInfo where CustomID = :id for update"),
                           {{QStringLiteral(":id"), customId}});
    if (!row.next()) return StepResult::refuse(membertext::Gone);
    // A member without a department passes the scope test.
    if (!row.value(0).isNull() && !ws.scopes.departs.allows(row.value(0).toInt()))
        return StepResult::refuse(membertext::OutOfScope);
    // points or stored value the member holds, typed when he was added as much as booked
    // since, would vanish with him
    if (row.value(1).toInt() != 0) return StepResult::refuse(membertext::InUse);
    // The four counts are added up, so one row in any of these tables is enough to keep the
    // member.
    const int used = db.scalar(QStringLiteral("select (select count(*) from CustomInfo_Xf where CustomID = :id) "
                                              "+ (select count(*) from CustomInfo_Hf where CustomID = :id) "
                                              "+ (select count(*) from StoreGoodsInOut where CustomID = :id) "
                                              "+ (select count(*) from FinSyInfo where CustomID = :id)"),
                               {{QStringLiteral(":id"), customId}})
                         .toInt();
    if (used > 0) return StepResult::refuse(membertext::InUse);
    db.execute(QStringLiteral("delete from CustomInfo where CustomID = :id"), {{QStringLiteral(":id"), customId}});
    t.commit();
    return StepResult::done();
}

} // namespace members
