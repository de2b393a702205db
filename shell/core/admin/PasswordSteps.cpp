/*
 * Lists the operators whose password may be changed and changes one. Who is logged in comes from
 * the data module each time, and IsReset decides from it whether the old password is needed.
 * ChangePassword makes the checks that need no database first, then locks the operator's row,
 * verifies, hashes, updates and logs in one transaction.
 */
#include "admin/PasswordSteps.h"

#include "DataModule.h"
#include "LoginState.h"
#include "SysLog.h"
#include "db/Connection.h"
#include "sys/Secrets.h"

namespace PasswordSteps {

namespace {

Connection& db() { return Connection::main(); }

// An empty code stands for nobody logged in, also when there is no data module yet.
QString loggedIn() { return DM_data && DM_data->LoginOK ? DM_data->OperatorID.trimmed() : QString(); }

// Matches the lower() comparisons in the SQL, so "Admin " and "admin" are one operator.
bool sameCode(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

ListQuery OperatorList()
{
    // The subquery with LIMIT 1 keeps one row for each operator even when several staff records
    // carry his code; without any, c_name is NULL.
    ListQuery q(QStringLiteral(
        "SELECT u.C_userid, u.C_username, (SELECT d.DepartName FROM DepartPeson p JOIN Department d ON d.DepartID = p.DepartID "
        "WHERE lower(p.C_code) = lower(u.C_userid) LIMIT 1) AS c_name FROM z_sys_user u WHERE 1 = 1"));
    const QString self = loggedIn();
    if (!IsAdminAccount(self)) q.where(QStringLiteral("lower(u.C_userid) = lower(:self)"), {{QStringLiteral(":self"), self}});
    return q.orderBy(QStringLiteral("u.C_userid"));
}

// The administrator's own code gives false, so he too must enter his old password to change his
// own.
bool IsReset(const QString& target)
{
    const QString self = loggedIn();
    return !self.isEmpty() && IsAdminAccount(self) && !target.trimmed().isEmpty() && !sameCode(target, self);
}

StepResult ChangePassword(const Change& c)
{
    const QString target = c.target.trimmed();
    if (target.isEmpty()) return StepResult::refuse(kChooseOperator, QStringLiteral("DBGrid1"));
    const bool reset = IsReset(target);
    // With nobody logged in this refuses as well, since the target is not empty here and the
    // logged-in code is.
    if (!reset && !sameCode(target, loggedIn())) return StepResult::refuse(kNotYours, QStringLiteral("DBGrid1"));
    const QString password = c.newPassword.trimmed();
    if (password.isEmpty()) return StepResult::refuse(kNewBlank, QStringLiteral("EdtNewPwd"));
    if (password != c.confirm.trimmed()) return StepResult::refuse(kMismatch, QStringLiteral("EdtConfirmPwd"));

    Transaction t(db());
    // The lock keeps the hash that the old password is verified against from being replaced by
    // another session before the update.
    SqlResult row = db().run(QStringLiteral("SELECT C_userid, pwd FROM z_sys_user WHERE lower(C_userid) = lower(:u) FOR UPDATE"),
                             {{QStringLiteral(":u"), target}});
    if (!row.next()) return StepResult::refuse(kGone, QStringLiteral("DBGrid1"));
    const QString code = row.value(0).toString().trimmed();
    if (!reset && !secrets::verifyPassword(c.oldPassword.trimmed(), row.value(1).toString()))
        return StepResult::refuse(kOldWrong, QStringLiteral("EdtOldPwd"));
    const QString hash = secrets::hashPassword(password);
    // An empty hash signals failure and must not reach the update, or it would replace the working
    // password.
    if (hash.isEmpty()) return StepResult::refuse(kHashFailed);
    // Uses the code exactly as stored, not the trimmed one, because this comparison is exact.
    db().execute(QStringLiteral("UPDATE z_sys_user SET pwd = :p WHERE C_userid = :u"),
                 {{QStringLiteral(":p"), hash}, {QStringLiteral(":u"), row.value(0)}});
    WriteOperatorLog(QStringLiteral("修改密码"), (reset ? QStringLiteral("重置操作员密码：") : QStringLiteral("修改操作员密码：")) + code);
    t.commit();
    return StepResult::done();
}

} // namespace PasswordSteps
