/*
 * Maintains the rows of UserSysOk: the query for their list, one function that inserts or updates
 * a row, and one that deletes it. Both writers test the operator's right first and answer expected
 * failures with a refusal, while other database errors pass up to the caller. Save tests right,
 * name, address and duplicate in that order, so the first failure decides the message and the
 * field named with it.
 */
#include "admin/WorkstationSteps.h"

#include "LoginState.h"
#include "db/Connection.h"

namespace WorkstationSteps {

namespace {

// Blank text becomes an empty QVariant, so a field left blank is handed to the database as no
// value instead of an empty string.
QVariant text(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

bool isComputerAddress(const QString& text)
{
    // split keeps empty parts: "1..2.3" gives four parts and fails on the empty one, "1.2.3" fails
    // on the count.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    for (const QString& p : parts) {
        // digits only, none of the signs, blanks or full-width digits toInt would take
        if (p.isEmpty() || p.size() > 3) return false;
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        // At most three digits get here, so toInt cannot overflow; "256" passes the digit test and
        // fails here.
        if (p.toInt() > 255) return false;
    }
    return true;
}

QString ListSql() { return QStringLiteral("SELECT SyRecnum, Zhongduan, IP, UserList, Notes FROM UserSysOk ORDER BY SyRecnum"); }

Result<int> Save(const AllowedComputer& w, const Workstation& ws)
{
    if (!ws.right(Right::AllowedWorkstations)) return Result<int>::refuse(kNoRight);
    const QString name = w.name.trimmed();
    if (name.isEmpty()) return Result<int>::refuse(kNameBlank, QStringLiteral("EdZhongduan"));
    // what was typed is kept and named, never cut down to the digits and dots it holds
    if (!w.ip.trimmed().isEmpty() && !isComputerAddress(w.ip))
        return Result<int>::refuse(kBadAddress.arg(w.ip.trimmed()), QStringLiteral("EdIP"));
    Transaction t(ws.connection());
    // An existing row is left out of its own duplicate test, so renaming "pc1" to "PC1" is
    // accepted; a new row has no number to leave out.
    const QVariant other = w.recnum > 0
                               ? ws.connection().scalar(QStringLiteral("SELECT Zhongduan FROM UserSysOk WHERE lower(Zhongduan) = lower(:z) "
                                                            "AND SyRecnum <> :r"),
                                             {{QStringLiteral(":z"), name}, {QStringLiteral(":r"), w.recnum}})
                               : ws.connection().scalar(QStringLiteral("SELECT Zhongduan FROM UserSysOk WHERE lower(Zhongduan) = lower(:z)"),
                                             {{QStringLiteral(":z"), name}});
    if (other.isValid()) return Result<int>::refuse(kDuplicate, QStringLiteral("EdZhongduan"));
    const SqlParams values{{QStringLiteral(":z"), name},
                           {QStringLiteral(":ip"), text(w.ip)},
                           {QStringLiteral(":u"), text(w.userList)},
                           {QStringLiteral(":n"), text(w.notes)},
                           {QStringLiteral(":r"), w.recnum}};
    int id = w.recnum;
    try {
        // No row updated means the record was deleted after it was shown; it is refused, not
        // inserted again.
        if (w.recnum > 0) {
            if (ws.connection().execute(QStringLiteral("UPDATE UserSysOk SET Zhongduan = :z, IP = :ip, UserList = :u, Notes = :n "
                                            "WHERE SyRecnum = :r"),
                             values)
                == 0)
                return Result<int>::refuse(kGone);
        } else {
            id = ws.connection().scalar(QStringLiteral("INSERT INTO UserSysOk (Zhongduan, IP, UserList, Notes) VALUES (:z, :ip, :u, :n) "
                                            "RETURNING SyRecnum"),
                             values)
                     .toInt();
        }
        t.commit();
    } catch (const DbError& e) {
        // another workstation saved the same name in the meantime
        if (e.isUniqueViolation()) return Result<int>::refuse(kDuplicate, QStringLiteral("EdZhongduan"));
        throw;
    }
    return id;
}

StepResult Remove(int recnum, const Workstation& ws)
{
    if (!ws.right(Right::AllowedWorkstations)) return StepResult::refuse(kNoRight);
    // The count of deleted rows tells a real deletion from a row that was already gone.
    if (ws.connection().execute(QStringLiteral("DELETE FROM UserSysOk WHERE SyRecnum = :r"), {{QStringLiteral(":r"), recnum}}) == 0)
        return StepResult::refuse(kGone);
    return StepResult::done();
}

} // namespace WorkstationSteps
