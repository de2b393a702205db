/*
 * Reads rights for the editor and carries out the commands that change UserPower and z_sys_user.
 * The reads use the main connection. Each writing step uses the workstation's connection and keeps
 * one order: the checks, a transaction, the lock on the account row, the changes, the log entry,
 * the commit. Once the row is locked, the steps work with the code as stored, not with the text
 * the caller passed.
 */
#include "admin/RightsSteps.h"

#include "LoginState.h"
#include "SysLog.h"
#include "db/Connection.h"

#include <QSet>
#include <QStringList>

namespace RightsSteps {

namespace {

Connection& db() { return Connection::main(); }

const QString kMenu = QStringLiteral("权限设置");


// Ignores case and outer blanks, as lockAccount does, so the refusal for one's own account does
// not depend on how the code was typed.
bool sameCode(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// The statement must bind :u and select number, name and parent number in this order, since the
// columns are read by position.
QVector<RightRow> rows(const QString& sql, const QString& user)
{
    SqlResult r = db().run(sql, {{QStringLiteral(":u"), user.trimmed()}});
    QVector<RightRow> out;
    out.reserve(r.size());
    while (r.next())
        out.push_back({r.value(0).toInt(), r.value(1).toString().trimmed(), r.value(2).toInt()});
    return out;
}

// The operator's account row, locked for the rest of the transaction; its code as stored,
// or empty when there is no such account.
QString lockAccount(Connection& c, const QString& user)
{
    // FOR UPDATE makes a second step on the same account wait here until the first transaction
    // ends. It needs an open transaction, or the lock would be gone as soon as the statement is
    // done.
    return c.scalar(QStringLiteral("SELECT C_userid FROM z_sys_user WHERE lower(C_userid) = lower(:u) FOR UPDATE"),
                    {{QStringLiteral(":u"), user.trimmed()}})
        .toString()
        .trimmed();
}

QList<int> heldRights(Connection& c, const QString& user)
{
    SqlResult r = c.run(QStringLiteral("SELECT PowerID FROM UserPower WHERE lower(UserID) = lower(:u)"), {{QStringLiteral(":u"), user}});
    QList<int> out;
    while (r.next()) out << r.value(0).toInt();
    return out;
}

void removeRights(Connection& c, const QString& user)
{
    c.execute(QStringLiteral("DELETE FROM UserPower WHERE lower(UserID) = lower(:u)"), {{QStringLiteral(":u"), user}});
}

// The ids as one bound text, for "= ANY (string_to_array(:ids, ',')::integer[])".
QString idList(const QSet<int>& ids)
{
    // {3, 7} becomes "3,7" or "7,3", since a QSet has no order and ANY needs none. An empty set
    // matches no right.
    QStringList out;
    for (int id : ids) out << QString::number(id);
    return out.join(QLatin1Char(','));
}

// The checks every writing step shares.
StepResult mayChange(const QString& user, const Workstation& ws)
{
    if (!MayAssignRights(ws)) return StepResult::refuse(kNoRight);
    if (user.trimmed().isEmpty()) return StepResult::refuse(kNoOperator, QStringLiteral("DblkOper"));
    // This holds for the administrator account too, although MayAssignRights lets it through.
    if (sameCode(user, ws.operatorId.trimmed())) return StepResult::refuse(kOwnRights, QStringLiteral("DblkOper"));
    return StepResult::done();
}

} // namespace

QVector<OperatorEntry> Operators()
{
    SqlResult r = db().run(QStringLiteral("SELECT rtrim(C_userid) AS UserId, rtrim(C_username) AS UserName FROM z_sys_user "
                                          "ORDER BY C_userid"));
    QVector<OperatorEntry> out;
    out.reserve(r.size());
    while (r.next()) out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed()});
    return out;
}

QVector<RightRow> DeniedRows(const QString& user)
{
    // The inner select finds the held rights without a child in the catalogue, and every other
    // right is returned. If 10 is the parent of 11 and 12 and the operator holds 10 and 11, the
    // rows are 10 and 12: the held parent must be there for 12 to hang under. RightsEditor::load
    // later drops held parents with nothing denied below them. A right entered as its own parent
    // counts as childless.
    return rows(QStringLiteral("SELECT PowerID, PowerName, coalesce(ParentPowerID, 0) AS ParentPowerID FROM PowerQX "
                               "WHERE PowerID NOT IN (SELECT x.PowerID FROM UserPower x WHERE lower(x.UserID) = lower(:u) "
                               "AND NOT EXISTS (SELECT 1 FROM PowerQX y WHERE y.ParentPowerID = x.PowerID AND y.PowerID <> x.PowerID)) "
                               "ORDER BY length(Paths), coalesce(ParentPowerID, 0), PowerID"),
                user);
}

QVector<RightRow> GrantedRows(const QString& user)
{
    // The join passes over held numbers the catalogue does not list, so they never reach the
    // granted tree or the ids it reports as loaded.
    return rows(QStringLiteral("SELECT u.PowerID, p.PowerName, coalesce(p.ParentPowerID, 0) AS ParentPowerID "
                               "FROM UserPower u JOIN PowerQX p ON p.PowerID = u.PowerID WHERE lower(u.UserID) = lower(:u) "
                               "ORDER BY length(p.Paths), coalesce(p.ParentPowerID, 0), p.PowerID"),
                user);
}

void LoadTrees(RightsEditor& editor, const QString& user)
{
    // Both reads come before the editor is touched, so a DbError leaves its trees as they were.
    const QVector<RightRow> denied = DeniedRows(user);
    const QVector<RightRow> granted = GrantedRows(user);
    editor.load(denied, granted);
}

QList<int> Search(const QString& text)
{
    // The text is not trimmed here, so blanks typed around a word must occur in the name as well.
    SqlResult r = db().run(QStringLiteral("SELECT PowerID FROM PowerQX WHERE PowerFlag = 0 "
                                          "AND PowerName ILIKE '%' || like_escape(:t) || '%' ESCAPE '\\' "
                                          "ORDER BY length(Paths), PowerID"),
                           {{QStringLiteral(":t"), text}});
    QList<int> out;
    while (r.next()) out << r.value(0).toInt();
    return out;
}

bool MayAssignRights(const Workstation& ws)
{
    // With nobody logged in the answer is no, before any account or right is looked at.
    if (ws.operatorId.trimmed().isEmpty()) return false;
    return IsAdminAccount(ws.operatorId) || ws.right(Right::RightsAssignment);
}

StepResult Save(const QString& user, const QList<int>& read, const QList<int>& shown, const Workstation& ws)
{
    if (StepResult r = mayChange(user, ws); !r) return r;
    // With read {1, 2, 3} and shown {2, 3, 4}, granted is {4} and taken is {1}. A right 9 that
    // another workstation granted meanwhile is in neither set and is not deleted.
    const QSet<int> before(read.cbegin(), read.cend()), after(shown.cbegin(), shown.cend());
    const QSet<int> granted = after - before, taken = before - after;
    Connection& c = ws.connection();
    Transaction t(c);
    const QString code = lockAccount(c, user);
    if (code.isEmpty()) return StepResult::refuse(kGone);
    // Read after the lock, as the state the log's counts start from; `read` may be out of date by
    // now.
    const QList<int> held = heldRights(c, code);
    // Take a chain 1 > 5 > 8. Granting 8 makes g = {8, 5, 1}, and those not yet held are inserted.
    // Taking 5 away while 1 and 8 stay makes kept = {1, 8} and up = {5, 1}, so 5 is not deleted.
    // The insert must run first: kept then includes the new rights, and their parents are spared.
    // UNION drops repeated numbers, which also ends the climb if parents form a loop.
    const SqlParams p{{QStringLiteral(":u"), code}, {QStringLiteral(":granted"), idList(granted)},
                      {QStringLiteral(":taken"), idList(taken)}};
    // a right granted comes with its parents, as the editor moves it: one the other
    // workstation took meanwhile comes back, or the new right's menu would not show
    c.execute(QStringLiteral("WITH RECURSIVE g(id) AS (SELECT PowerID FROM PowerQX"
                             " WHERE PowerID = ANY (string_to_array(:granted, ',')::integer[])"
                             " UNION SELECT p.ParentPowerID FROM PowerQX p JOIN g ON p.PowerID = g.id"
                             " WHERE coalesce(p.ParentPowerID, 0) <> 0)"
                             " INSERT INTO UserPower (UserID, PowerID) SELECT DISTINCT :u, q.PowerID FROM g JOIN PowerQX q ON q.PowerID = g.id"
                             " WHERE NOT EXISTS (SELECT 1 FROM UserPower x WHERE lower(x.UserID) = lower(:u) AND x.PowerID = q.PowerID)"),
              p);
    // the parents of every right that stays are kept: the chain of ParentPowerID upwards
    c.execute(QStringLiteral("WITH RECURSIVE kept AS (SELECT PowerID FROM UserPower WHERE lower(UserID) = lower(:u)"
                             " AND NOT (PowerID = ANY (string_to_array(:taken, ',')::integer[]))),"
                             " up(id) AS (SELECT p.ParentPowerID FROM PowerQX p JOIN kept k ON k.PowerID = p.PowerID"
                             " WHERE coalesce(p.ParentPowerID, 0) <> 0"
                             " UNION SELECT p.ParentPowerID FROM PowerQX p JOIN up ON p.PowerID = up.id"
                             " WHERE coalesce(p.ParentPowerID, 0) <> 0)"
                             " DELETE FROM UserPower WHERE lower(UserID) = lower(:u)"
                             " AND PowerID = ANY (string_to_array(:taken, ',')::integer[])"
                             " AND PowerID NOT IN (SELECT id FROM up)"),
              p);
    // The counts come from the rows, not from the two sets, because the statements may add parents
    // or spare a right. Granting 8 when its parent 5 is missing too counts as two added.
    const QList<int> now = heldRights(c, code);
    int added = 0, removed = 0;
    for (int id : now) added += held.contains(id) ? 0 : 1;
    for (int id : held) removed += now.contains(id) ? 0 : 1;
    ws.writeLog(kMenu, QStringLiteral("修改操作员权限：%1（增加%2项，取消%3项）").arg(code).arg(added).arg(removed));
    t.commit();
    return StepResult::done();
}

StepResult Paste(const QString& from, const QString& to, const Workstation& ws)
{
    // Only the receiving operator is checked, so the person logged in may paste his own rights to
    // somebody else.
    if (StepResult r = mayChange(to, ws); !r) return r;
    Connection& c = ws.connection();
    Transaction t(c);
    const QString code = lockAccount(c, to);
    if (code.isEmpty()) return StepResult::refuse(kGone);
    const QString source =
        c.scalar(QStringLiteral("SELECT C_userid FROM z_sys_user WHERE lower(C_userid) = lower(:u)"), {{QStringLiteral(":u"), from.trimmed()}})
            .toString()
            .trimmed();
    // Checked before anything is removed, or a missing source would leave the receiver without
    // rights.
    if (source.isEmpty()) return StepResult::refuse(kSourceGone);
    // Must come before removeRights: with source and receiver the same, the delete would take the
    // very rows the insert reads.
    if (sameCode(source, code)) return StepResult::done();
    removeRights(c, code);
    // The join leaves out numbers the catalogue does not list, and DISTINCT keeps a right the
    // source holds twice from being inserted twice.
    c.execute(QStringLiteral("INSERT INTO UserPower (UserID, PowerID) SELECT DISTINCT :to, u.PowerID FROM UserPower u "
                                "JOIN PowerQX p ON p.PowerID = u.PowerID WHERE lower(u.UserID) = lower(:from)"),
                 {{QStringLiteral(":to"), code}, {QStringLiteral(":from"), source}});
    ws.writeLog(kMenu, QStringLiteral("粘贴权限：把操作员%1的权限复制给%2").arg(source, code));
    t.commit();
    return StepResult::done();
}

StepResult RemoveAll(const QString& user, const Workstation& ws)
{
    if (StepResult r = mayChange(user, ws); !r) return r;
    Connection& c = ws.connection();
    Transaction t(c);
    const QString code = lockAccount(c, user);
    if (code.isEmpty()) return StepResult::refuse(kGone);
    // Nothing is compared with what the trees showed, so rights granted elsewhere since they were
    // loaded go as well. The account itself stays.
    removeRights(c, code);
    ws.writeLog(kMenu, QStringLiteral("删除所有权限：") + code);
    t.commit();
    return StepResult::done();
}

StepResult DeleteOperator(const QString& user, const Workstation& ws)
{
    // The checks of mayChange are written out here because one's own account is refused with
    // another text and the administrator account is refused as well.
    if (!MayAssignRights(ws)) return StepResult::refuse(kNoRight);
    if (user.trimmed().isEmpty()) return StepResult::refuse(kNoOperator, QStringLiteral("DblkOper"));
    if (sameCode(user, ws.operatorId.trimmed())) return StepResult::refuse(kOwnAccount, QStringLiteral("DblkOper"));
    // Holds whoever asks; mayChange has no such check, so the administrator account's rights can
    // still be changed by another operator.
    if (IsAdminAccount(user)) return StepResult::refuse(kAdminAccount, QStringLiteral("DblkOper"));
    Connection& c = ws.connection();
    Transaction t(c);
    const QString code = lockAccount(c, user);
    if (code.isEmpty()) return StepResult::refuse(kGone);
    removeRights(c, code);
    c.execute(QStringLiteral("DELETE FROM z_sys_user WHERE lower(C_userid) = lower(:u)"), {{QStringLiteral(":u"), code}});
    // Clears only the lowest bit: a FlagInt of 5 becomes 4, and 4 stays 4. When no staff record
    // carries the code, no row matches and the account is deleted all the same.
    c.execute(QStringLiteral("UPDATE DepartPeson SET FlagInt = FlagInt & ~1 WHERE lower(C_code) = lower(:u)"),
                 {{QStringLiteral(":u"), code}});
    ws.writeLog(kMenu, QStringLiteral("删除操作员：") + code);
    t.commit();
    return StepResult::done();
}

} // namespace RightsSteps
