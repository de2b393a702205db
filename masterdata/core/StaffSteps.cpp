#include "StaffSteps.h"

#include "KeptRows.h"
#include "LoginState.h"
#include "Routines.h"
#include "StaffColumns.h"
#include "TreeStore.h"
#include "admin/RightsSteps.h"
#include "db/DataSet.h"
#include "docs/ImportCells.h"
#include "db/SqlResult.h"
#include "sys/Secrets.h"

#include <QMap>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace {

constexpr int OperatorBit = 1;   // DepartPeson.FlagInt: the person has an operator account

const ScopeKind allKinds[] = {ScopeKind::Departments, ScopeKind::Warehouses, ScopeKind::PartnerCategories,
                              ScopeKind::GoodsFolders};

// What a scope row of the kind names, and the caption of its list in the staff editor.
std::pair<KeptRow, QString> scopeObject(ScopeKind k)
{
    switch (k) {
    case ScopeKind::Departments: return {KeptRow::department(), QStringLiteral("管辖部门")};
    case ScopeKind::Warehouses: return {KeptRow::warehouse(), QStringLiteral("管辖库房")};
    case ScopeKind::PartnerCategories: return {KeptRow::partnerCategory(), QStringLiteral("管辖客户范围")};
    case ScopeKind::GoodsFolders: break;
    }
    return {KeptRow::goodsFolder(), QStringLiteral("管辖品牌")};
}

// The workstation operator's own scope of the kind.
const DataScope& ownScope(ScopeKind k, const Workstation& ws)
{
    switch (k) {
    case ScopeKind::Departments: return ws.scopes.departs;
    case ScopeKind::Warehouses: return ws.scopes.stores;
    case ScopeKind::PartnerCategories: return ws.scopes.anyClients;
    case ScopeKind::GoodsFolders: break;
    }
    return ws.scopes.goodsFolders;
}

// One person's codes in any case of their letters, as the unique index on lower(C_code)
// takes them.
bool sameCode(const QString& a, const QString& b) { return a.trimmed().toLower() == b.trimmed().toLower(); }

// The ids as one bound text, for "= ANY (string_to_array(:ids, ',')::integer[])".
QString idText(const QList<int>& ids)
{
    QStringList out;
    for (int id : ids) out << QString::number(id);
    return out.join(QLatin1Char(','));
}

QSet<int> asSet(const QList<int>& ids) { return QSet<int>(ids.cbegin(), ids.cend()); }

const QString kAdminCode = QStringLiteral("人员编号%1是管理员的账号，不能设为操作员！");

// The refusal of an operator left without rows of a kind the clerk is limited in.
StepResult needsScope(ScopeKind k);

// The operator account as the person is to have it, inside the caller's transaction with the
// person locked; no comparison with what a form showed (the caller's). A refusal of the
// account itself focuses field. Throws DbError.
StepResult setAccount(Connection& db, const QString& code, const QString& name, bool isOperator, const Workstation& ws,
                      AccountChange* out, const QString& focus);

// The editor's list of the kind, to focus on a refusal.
QString scopeList(ScopeKind k)
{
    switch (k) {
    case ScopeKind::Departments: return QStringLiteral("DepartmentOper");
    case ScopeKind::Warehouses: return QStringLiteral("StoreOper");
    case ScopeKind::PartnerCategories: return QStringLiteral("ListBoxKehu");
    case ScopeKind::GoodsFolders: break;
    }
    return QStringLiteral("ListBoxGoods");
}

StepResult needsScope(ScopeKind k)
{
    const QString caption = scopeObject(k).second;
    return StepResult::refuse(QStringLiteral("请为操作员选择%1（您自己的%1有限，不能授予全部）！").arg(caption), scopeList(k));
}

// The name of a scope object, for a refusal that names it (its id when it has none).
QString scopeObjectName(ScopeKind k, int id, Connection& db)
{
    const char* sql = k == ScopeKind::Departments  ? "SELECT DepartName FROM Department WHERE DepartID = :id"
                      : k == ScopeKind::Warehouses ? "SELECT TypeName FROM YansecimaKf WHERE StoreID = :id"
                      : k == ScopeKind::PartnerCategories ? "SELECT TypeName FROM TYClient WHERE TypeID = :id"
                                                          : "SELECT MuluName FROM GoodsMulu WHERE MuluID = :id";
    const QString name = db.scalar(QLatin1String(sql), {{QStringLiteral(":id"), id}}).toString().trimmed();
    return name.isEmpty() ? QString::number(id) : name;
}

// An account made for the person holds the scope rows he has: each of them must lie within
// the clerk's own scope, or the clerk would hand out a login to data he cannot see himself
// (rows left from an earlier account, granted by someone who saw more). An operator without
// rows of a kind sees all of it: more than a clerk limited in that kind may hand out.
StepResult accountWithinOwnScope(const QString& code, const Workstation& ws, Connection& db)
{
    const StaffScopes rows = StaffSteps::readScopes(code, db);
    for (ScopeKind k : allKinds) {
        if (!ownScope(k, ws).isLimited()) continue;
        if (rows.of(k).isEmpty()) return needsScope(k);
        const QSet<int> inside = asSet(StaffSteps::withinOwnScope(k, rows.of(k), ws));
        for (int id : rows.of(k))
            if (!inside.contains(id))
                return StepResult::refuse(scopeObject(k).second
                                              + QStringLiteral("“%1”不在您的管辖范围内，不能为其添加操作员！").arg(scopeObjectName(k, id, db)),
                                          scopeList(k));
    }
    return StepResult::done();
}

StepResult setAccount(Connection& db, const QString& code, const QString& name, bool isOperator, const Workstation& ws,
                      AccountChange* out, const QString& focus)
{
    AccountChange change;
    const SqlParams key{{QStringLiteral(":c"), code}};
    // a login is made or taken away only by one the administrator let assign rights, as the
    // rights editor's 删除操作员 asks; renaming the account of a person is the editor's own
    const bool account =
        db.scalar(QStringLiteral("SELECT 1 FROM z_sys_user WHERE lower(C_userid) = lower(:c) FOR UPDATE"), key).isValid();
    if (account != isOperator && !RightsSteps::MayAssignRights(ws)) return StepResult::refuse(StaffSteps::kNoAccountRight, focus);
    if (isOperator && !account) {
        if (const QString fault = StaffSteps::codeFault(code); !fault.isEmpty()) return StepResult::refuse(fault + QStringLiteral("！"), focus);
        if (StepResult r = accountWithinOwnScope(code, ws, db); !r) return r;
    }
    if (isOperator) {
        db.execute(QStringLiteral("UPDATE DepartPeson SET FlagInt = FlagInt | %1 WHERE lower(C_code) = lower(:c)").arg(OperatorBit), key);
        const int renamed = db.execute(QStringLiteral("UPDATE z_sys_user SET C_deptid = 1, C_username = :n WHERE lower(C_userid) = lower(:c)"),
                                       {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name.trimmed()}});
        if (renamed > 0) {
            change.kind = AccountChange::Renamed;
        } else {
            // a new account starts with no rights: none left behind under its code comes back
            db.execute(QStringLiteral("DELETE FROM UserPower WHERE lower(UserID) = lower(:c)"), key);
            change.kind = AccountChange::Created;
            change.initialPassword = StaffSteps::newInitialPassword();
            const QString hash = secrets::hashPassword(change.initialPassword);
            if (hash.isEmpty()) throw DbError(DbError::Statement, QStringLiteral("password hash failed"));
            db.execute(QStringLiteral("INSERT INTO z_sys_user (C_userid, C_username, pwd) VALUES (:c, :n, :p)"),
                       {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name.trimmed()}, {QStringLiteral(":p"), hash}});
        }
    } else {
        db.execute(QStringLiteral("UPDATE DepartPeson SET FlagInt = FlagInt & ~%1 WHERE lower(C_code) = lower(:c)").arg(OperatorBit), key);
        // the rights go with the account, as 删除操作员 takes them
        db.execute(QStringLiteral("DELETE FROM UserPower WHERE lower(UserID) = lower(:c)"), key);
        if (db.execute(QStringLiteral("DELETE FROM z_sys_user WHERE lower(C_userid) = lower(:c)"), key) > 0)
            change.kind = AccountChange::Removed;
    }
    if (out) *out = change;
    return StepResult::done();
}

} // namespace

QList<int>& StaffScopes::of(ScopeKind k)
{
    switch (k) {
    case ScopeKind::Departments: return departments;
    case ScopeKind::Warehouses: return warehouses;
    case ScopeKind::PartnerCategories: return categories;
    case ScopeKind::GoodsFolders: break;
    }
    return folders;
}

const QList<int>& StaffScopes::of(ScopeKind k) const { return const_cast<StaffScopes*>(this)->of(k); }

namespace StaffSteps {

StepResult check(const QString& code, const QString& name)
{
    if (code.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("人员编号不能为空!"), QStringLiteral("C_code"));
    if (name.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("人员姓名不能为空!"), QStringLiteral("C_name"));
    return StepResult::done();
}

QString codeFault(const QString& code)
{
    // a staff code is the code of the person's operator account, if he is ever given one
    if (!FitsOperatorLine(code.trimmed()))
        return QStringLiteral("人员编号“%1”不能含有字符“%2”").arg(code.trimmed(), QString(OperatorLineSeparator));
    return QString();
}

StepResult checkCodeFree(const QString& code, Connection& db)
{
    if (const QString fault = codeFault(code); !fault.isEmpty())
        return StepResult::refuse(fault + QStringLiteral("！"), QStringLiteral("C_code"));
    // the unique index on lower(C_code) decides a race; this gives the operator the sentence
    const QVariant v = db.scalar(QStringLiteral("SELECT 1 FROM DepartPeson WHERE lower(C_code) = lower(:c) FOR UPDATE"),
                                 {{QStringLiteral(":c"), code.trimmed()}});
    if (v.isValid()) return StepResult::refuse(QStringLiteral("人员编号不能相同!"), QStringLiteral("C_code"));
    // an account under the code is somebody else's (the administrator's has no staff record):
    // the new person would rename it, take it over or delete it with his next save
    const QString account = db.scalar(QStringLiteral("SELECT C_userid FROM z_sys_user WHERE lower(C_userid) = lower(:c) FOR KEY SHARE"),
                                       {{QStringLiteral(":c"), code.trimmed()}})
                                .toString()
                                .trimmed();
    if (!account.isEmpty() || IsAdminAccount(code))
        return StepResult::refuse(QStringLiteral("人员编号与操作员账号“%1”相同，请换一个编号!").arg(account.isEmpty() ? code.trimmed() : account),
                                  QStringLiteral("C_code"));
    return StepResult::done();
}

StaffScopes readScopes(const QString& code, Connection& db)
{
    StaffScopes s;
    DataSet q(db);
    q.open(QStringLiteral("SELECT DepartID, Typeflag FROM DataGuanxia WHERE lower(C_code) = lower(:c) AND Typeflag BETWEEN 0 AND 3 "
                          "ORDER BY RecNum"),
           {{QStringLiteral(":c"), code.trimmed()}});
    for (int r = 0; r < q.recordCount(); ++r)
        s.of(ScopeKind(q.value(r, QStringLiteral("Typeflag")).toInt())) << q.value(r, QStringLiteral("DepartID")).toInt();
    return s;
}

StaffSeen readAccess(const QString& code, Connection& db)
{
    StaffSeen seen;
    seen.scopes = readScopes(code, db);
    seen.account = db.scalar(QStringLiteral("SELECT 1 FROM z_sys_user WHERE lower(C_userid) = lower(:c)"),
                             {{QStringLiteral(":c"), code.trimmed()}})
                       .isValid();
    return seen;
}

QList<int> withinOwnScope(ScopeKind kind, const QList<int>& ids, const Workstation& ws)
{
    const DataScope& own = ownScope(kind, ws);
    if (!own.isLimited() || ids.isEmpty()) return ids;
    QSet<int> inside;
    if (kind == ScopeKind::Departments || kind == ScopeKind::Warehouses) {
        for (int id : ids)
            if (own.allows(id)) inside.insert(id);
    } else {
        // a category or folder lies within a granted one's subtree, as the login's scopes take
        // them (Paths holds the ids from the top down); the SQL is built from integer ids only
        const bool folders = kind == ScopeKind::GoodsFolders;
        QStringList below;
        for (int g : own.granted()) below << QStringLiteral("XX.Paths like '%,%1,%'").arg(g);
        SqlResult r = ws.connection().run(
            QStringLiteral("SELECT XX.%1 FROM %2 XX WHERE XX.%1 = ANY (string_to_array(:ids, ',')::integer[]) AND (%3)")
                .arg(folders ? QStringLiteral("MuluID") : QStringLiteral("TypeID"),
                     folders ? QStringLiteral("GoodsMulu") : QStringLiteral("TYClient"), below.join(QLatin1String(" or "))),
            {{QStringLiteral(":ids"), idText(ids)}});
        while (r.next()) inside.insert(r.value(0).toInt());
    }
    QList<int> out;
    for (int id : ids)
        if (inside.contains(id)) out << id;
    return out;
}

StepResult lockPerson(const QString& code, const QString& seenVersion, Connection& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT xmin::text FROM DepartPeson WHERE C_code = :c FOR UPDATE"),
                                 {{QStringLiteral(":c"), code.trimmed()}});
    if (!v.isValid()) return StepResult::refuse(kPersonGone);
    if (!seenVersion.isEmpty() && v.toString() != seenVersion) return StepResult::refuse(kPersonChanged);
    return StepResult::done();
}

StepResult writeScopes(const QString& code, const StaffScopes& seen, const StaffScopes& shown, bool forOperator,
                       const Workstation& ws, StaffScopes* after)
{
    Connection& db = ws.connection();
    Transaction t(db);
    const QString c = code.trimmed();
    const SqlParams key{{QStringLiteral(":c"), c}};
    // a scope row of a person deleted meanwhile would name nobody, and give a person of that
    // code made later scopes nobody gave him
    if (!db.scalar(QStringLiteral("SELECT 1 FROM DepartPeson WHERE lower(C_code) = lower(:c) FOR UPDATE"), key).isValid())
        return StepResult::refuse(kPersonGone);
    const StaffScopes now = readScopes(c, db);
    for (ScopeKind k : allKinds) {
        const QSet<int> before = asSet(seen.of(k)), wanted = asSet(shown.of(k));
        if (before == wanted) continue;   // a kind the clerk left alone stays as it is now
        const auto [kind, caption] = scopeObject(k);
        if (sameCode(c, ws.operatorId)) return StepResult::refuse(kOwnScopes, scopeList(k));
        if (asSet(now.of(k)) != before)
            return StepResult::refuse(caption + QStringLiteral("已被其他操作员修改，请关闭后重新打开再修改！"), scopeList(k));
        QList<int> added, removed;
        for (int id : shown.of(k))
            if (!before.contains(id) && !added.contains(id)) added << id;
        for (int id : seen.of(k))
            if (!wanted.contains(id) && !removed.contains(id)) removed << id;
        const QSet<int> inside = asSet(withinOwnScope(k, added + removed, ws));
        for (int id : added + removed)
            if (!inside.contains(id)) {
                QString name = shown.shownName(k, id);
                if (name.isEmpty()) name = seen.shownName(k, id);
                if (name.isEmpty()) name = QString::number(id);
                return StepResult::refuse(caption + QStringLiteral("“%1”不在您的管辖范围内，不能授予或取消！").arg(name), scopeList(k));
            }
        if (forOperator && wanted.isEmpty() && ownScope(k, ws).isLimited()) return needsScope(k);
        // every object added stays until the rows naming it are committed
        for (int id : added)
            if (StepResult r = keepRow(db, kind, id, caption, shown.shownName(k, id), scopeList(k)); !r) return r;
        db.execute(QStringLiteral("DELETE FROM DataGuanxia WHERE lower(C_code) = lower(:c) AND Typeflag = :t "
                                  "AND DepartID = ANY (string_to_array(:ids, ',')::integer[])"),
                   {{QStringLiteral(":c"), c}, {QStringLiteral(":t"), int(k)}, {QStringLiteral(":ids"), idText(removed)}});
        for (int id : added)
            db.execute(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES (:c, :d, :t) ON CONFLICT DO NOTHING"),
                       {{QStringLiteral(":c"), c}, {QStringLiteral(":d"), id}, {QStringLiteral(":t"), int(k)}});
    }
    if (after) *after = readScopes(c, db);
    t.commit();
    return StepResult::done();
}

StepResult keepNewPersonsDepartment(int departId, const QString& departName, Connection& db)
{
    return keepRow(db, KeptRow::department(), departId, QStringLiteral("部门"), departName);
}

QString newInitialPassword()
{
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ23456789";
    const int n = int(sizeof(alphabet)) - 1;
    QString pw;
    for (int i = 0; i < 10; ++i) pw += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(n)]);
    return pw;
}

StepResult writeAccount(const QString& code, const QString& name, const StaffSeen& seen, bool isOperator,
                        const Workstation& ws, AccountChange* change)
{
    Connection& db = ws.connection();
    Transaction t(db);
    const QString c = code.trimmed();
    const SqlParams key{{QStringLiteral(":c"), c}};
    if (change) *change = AccountChange();
    if (!db.scalar(QStringLiteral("SELECT 1 FROM DepartPeson WHERE lower(C_code) = lower(:c) FOR UPDATE"), key).isValid())
        return StepResult::refuse(kPersonGone);
    const bool account =
        db.scalar(QStringLiteral("SELECT 1 FROM z_sys_user WHERE lower(C_userid) = lower(:c) FOR UPDATE"), key).isValid();
    if (isOperator == seen.operatorBox) {
        // the box as it was: an account there takes the name (the administrator's is nobody's);
        // one removed meanwhile is not made again, nor one made meanwhile removed
        if (isOperator && account && !IsAdminAccount(c))
            db.execute(QStringLiteral("UPDATE z_sys_user SET C_deptid = 1, C_username = :n WHERE lower(C_userid) = lower(:c)"),
                       {{QStringLiteral(":c"), c}, {QStringLiteral(":n"), name.trimmed()}});
        if (change && isOperator && account) change->kind = AccountChange::Renamed;
        t.commit();
        return StepResult::done();
    }
    if (sameCode(c, ws.operatorId)) return StepResult::refuse(kOwnAccount, QStringLiteral("Checkczy"));
    if (IsAdminAccount(c)) return StepResult::refuse(kAdminCode.arg(c), QStringLiteral("Checkczy"));
    if (account != seen.account) return StepResult::refuse(kPersonChanged, QStringLiteral("Checkczy"));
    if (StepResult r = setAccount(db, c, name, isOperator, ws, change, QStringLiteral("Checkczy")); !r) return r;
    t.commit();
    return StepResult::done();
}

StepResult movePersons(const QStringList& codes, int departId, const QString& departName, const Workstation& ws)
{
    if (!ws.right(Right::ModifyBaseData)) return StepResult::refuse(QStringLiteral("没有修改基础资料权限！"));
    // the department stays until the persons name it: one deleted meanwhile on another
    // workstation (whose tree here still shows it) takes none, and a delete begun now waits
    // and then finds the persons in it
    TreeStore::RowsMove m;
    m.lockRows = QStringLiteral("SELECT C_code FROM DepartPeson WHERE C_code = :code FOR UPDATE");
    m.moveRows = QStringLiteral("UPDATE DepartPeson SET DepartID = :node WHERE C_code = :code");
    m.nodeGone = QStringLiteral("部门“%1”已不存在，人员未移动，请刷新部门后再试！");
    m.rowsGone = QStringLiteral("人员已不存在：%1，部门未更换，请重新选择人员！");
    return TreeStore(TreeTable::departments(), ws.connection()).moveRowsInto(departId, departName, codes, m);
}

StepResult applyBatch(const QStringList& codes, const StaffBatchChange& change, const Workstation& ws,
                      QList<std::pair<QString, QString>>* created)
{
    if (!ws.right(Right::ModifyBaseData)) return StepResult::refuse(QStringLiteral("没有修改基础资料权限！"));
    Connection& db = ws.connection();
    QList<std::pair<QString, QString>> made;
    Transaction t(db);
    // the persons locked in one order (two batches over the same persons wait, never deadlock);
    // one deleted meanwhile gets nothing, an account least of all
    QStringList ordered = codes;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    QHash<QString, QString> names;
    QStringList gone;
    for (const QString& code : std::as_const(ordered)) {
        SqlResult r = db.run(QStringLiteral("SELECT C_name FROM DepartPeson WHERE C_code = :c FOR UPDATE"), {{QStringLiteral(":c"), code}});
        if (r.next()) names.insert(code, r.value(0).toString());
        else gone << code;
    }
    if (!gone.isEmpty())
        return StepResult::refuse(QStringLiteral("人员已不存在：%1，未作修改，请重新选择人员！").arg(gone.join(QLatin1Char(','))));
    if (change.isOperator)
        for (const QString& code : std::as_const(ordered)) {
            if (sameCode(code, ws.operatorId)) return StepResult::refuse(kOwnAccount, QStringLiteral("CBOperator"));
            if (IsAdminAccount(code)) return StepResult::refuse(kAdminCode.arg(code.trimmed()), QStringLiteral("CBOperator"));
        }
    int set = 0, clear = 0;
    for (const auto& [bit, on] : change.roles) (on ? set : clear) |= bit;
    for (const QString& code : std::as_const(ordered)) {
        const SqlParams key{{QStringLiteral(":c"), code}};
        if (set || clear)
            db.execute(QStringLiteral("UPDATE DepartPeson SET UserClass = (UserClass | %1) & ~%2 WHERE C_code = :c").arg(set).arg(clear), key);
        if (change.stopped)
            db.execute(QStringLiteral("UPDATE DepartPeson SET I_signed = :s WHERE C_code = :c"),
                       {{QStringLiteral(":s"), *change.stopped ? 0 : 1}, {QStringLiteral(":c"), code}});
        const auto money = [&](bool apply, const char* column, const std::optional<Currency>& v) {
            if (!apply) return;
            db.execute(QStringLiteral("UPDATE DepartPeson SET %1 = :v WHERE C_code = :c").arg(QLatin1String(column)),
                       {{QStringLiteral(":v"), v ? v->toVariant() : QVariant()}, {QStringLiteral(":c"), code}});
        };
        money(change.setBasicSalary, "BasicSalary", change.basicSalary);
        money(change.setOtherAllowance, "OntherM", change.otherAllowance);
        money(change.setCommission, "ywtc", change.commission);
        if (change.isOperator) {
            AccountChange a;
            if (StepResult r = setAccount(db, code, names.value(code), *change.isOperator, ws, &a, QStringLiteral("CBOperator")); !r)
                return StepResult::refuse(code + QStringLiteral("：") + r.message());
            if (a.kind == AccountChange::Created) made << std::pair{code, a.initialPassword};
        }
    }
    t.commit();
    if (created) *created = made;
    return StepResult::done();
}

StepResult removePerson(const QString& code, const QString& loggedInOperator, Connection& db)
{
    Workstation ws;
    ws.db = &db;
    ws.operatorId = loggedInOperator;
    return removePerson(code, ws);
}

StepResult removePerson(const QString& code, const Workstation& ws)
{
    const QString c = code.trimmed();
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(QStringLiteral("没有删除基础资料权限！"));
    if (c.compare(ws.operatorId.trimmed(), Qt::CaseInsensitive) == 0)
        return StepResult::refuse(QStringLiteral("不能删除当前登录的操作员！"));
    Connection& db = ws.connection();
    Transaction t(db);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM DepartPeson WHERE C_code = :c FOR UPDATE"), {{QStringLiteral(":c"), c}}).isValid())
        return StepResult::refuse(kPersonGone);
    // every column that stores a staff code, whatever it is called (the one list of them):
    // a row that names the person keeps him; saves that name him meanwhile keep his row
    // (FOR KEY SHARE) and are waited for, so what they wrote is found here
    QMap<QString, QStringList> byTable;
    QStringList tables;
    for (const StaffColumn& s : staffColumns()) {
        if (!byTable.contains(s.table)) tables << s.table;
        byTable[s.table] << s.column + QStringLiteral(" = :c");
    }
    for (const QString& table : std::as_const(tables)) {
        // table and column names are the list's own, never text from outside
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, byTable.value(table).join(QStringLiteral(" OR ")));
        if (db.scalar(sql, {{QStringLiteral(":c"), c}}).isValid())
            return StepResult::refuse(QStringLiteral("该人员已有业务数据，不能删除，可将其设为停用！"));
    }
    const SqlParams key{{QStringLiteral(":c"), c}};
    // the person's login goes with him: only by the administrator's grant, as in the editor
    if (!IsAdminAccount(c) && !RightsSteps::MayAssignRights(ws)
        && db.scalar(QStringLiteral("SELECT 1 FROM z_sys_user WHERE lower(C_userid) = lower(:c) FOR UPDATE"), key).isValid())
        return StepResult::refuse(kNoAccountRight);
    db.execute(QStringLiteral("DELETE FROM DataGuanxia WHERE lower(C_code) = lower(:c) AND Typeflag BETWEEN 0 AND 3"), key);
    // the administrator's account under a person's code (the person came in before such codes
    // were refused) is not his: it stays with its rights
    if (!IsAdminAccount(c)) {
        db.execute(QStringLiteral("DELETE FROM UserPower WHERE lower(UserID) = lower(:c)"), key);
        db.execute(QStringLiteral("DELETE FROM z_sys_user WHERE lower(C_userid) = lower(:c)"), key);
    }
    db.execute(QStringLiteral("DELETE FROM DepartPeson WHERE C_code = :c"), key);
    t.commit();
    return StepResult::done();
}

Result<StaffImportResult> importPersons(const QVector<StaffImportRow>& rows, int departId, const Workstation& ws)
{
    if (!ws.right(Right::Staff)) return Result<StaffImportResult>::refuse(QStringLiteral("你没有权限添加！"));
    Connection& db = ws.connection();
    StaffImportResult result;
    Transaction t(db);
    // a text longer than its column is the row's fault, never the database's "value too long"
    // stopping the whole import
    const ImportTextWidths widths(db, QStringLiteral("DepartPeson"));
    QStringList seen;
    for (const StaffImportRow& r : rows) {
        const QString at = QStringLiteral("第%1行：").arg(r.sheetRow);
        const QString code = r.code.trimmed(), name = r.name.trimmed();
        if (code.isEmpty() || name.isEmpty()) {
            result.problems << at + QStringLiteral("人员编号或人员姓名为空");
            continue;
        }
        QString tooLong;
        const struct {
            const char* column;
            const char* caption;
            QString text;
        } texts[] = {{"C_code", "人员编号", code},
                     {"C_name", "人员姓名", name},
                     {"C_adder", "地址", r.address.trimmed()},
                     {"C_addtel", "电话手机", r.phone.trimmed()},
                     {"C_sremark", "备注", r.note.trimmed()},
                     {"C_sfnumber", "证件号码", r.idCard.trimmed()}};
        for (const auto& x : texts)
            if (tooLong.isEmpty()) tooLong = widths.fault(QLatin1String(x.column), QString::fromUtf8(x.caption), x.text);
        if (!tooLong.isEmpty()) {
            result.problems << at + tooLong;
            continue;
        }
        if (const QString fault = codeFault(code); !fault.isEmpty()) {
            result.problems << at + fault;
            continue;
        }
        if (seen.contains(code.toLower())
            || db.scalar(QStringLiteral("SELECT 1 FROM DepartPeson WHERE lower(C_code) = lower(:c)"), {{QStringLiteral(":c"), code}}).isValid()) {
            result.problems << at + QStringLiteral("人员编号") + code + QStringLiteral("已存在");
            continue;
        }
        // an account under the code is somebody else's, the administrator's among them
        if (IsAdminAccount(code)
            || db.scalar(QStringLiteral("SELECT 1 FROM z_sys_user WHERE lower(C_userid) = lower(:c) FOR KEY SHARE"),
                         {{QStringLiteral(":c"), code}})
                   .isValid()) {
            result.problems << at + QStringLiteral("人员编号") + code + QStringLiteral("已是操作员账号");
            continue;
        }
        // an empty cell is no value; a cell that is not an amount (a negative one, or one with
        // more decimals than a wage keeps) or not a date the date boxes hold refuses the row
        QString bad;
        const auto amount = [&](const QString& text, const QString& caption) -> QVariant {
            const CellValue<Currency> v = ImportAmount(caption, text);
            if (!v && bad.isEmpty())
                bad = Currency::parse(text.trimmed()) || Currency::isPlainNumber(text)
                    ? v.fault
                    : caption + QStringLiteral("不是有效的金额") + Currency::separatorFault(text);
            return v.value ? v.value->toVariant() : QVariant();
        };
        const auto date = [&](const QString& text, const QString& caption) -> QVariant {
            const CellValue<QDateTime> d = ImportDateTime(caption, text);
            if (!d && bad.isEmpty()) bad = d.fault;
            return d.value ? QVariant(d.value->date()) : QVariant();
        };
        const QVariant salary = amount(r.salary, QStringLiteral("基本工资"));
        const QVariant allowance = amount(r.allowance, QStringLiteral("其他补贴"));
        const QVariant onWork = date(r.onWork, QStringLiteral("入职日期"));
        const QVariant birthday = date(r.birthday, QStringLiteral("出生日期"));
        if (!bad.isEmpty()) {
            result.problems << at + bad;
            continue;
        }
        const auto text = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); };
        db.execute(QStringLiteral("INSERT INTO DepartPeson (C_code, DepartID, C_name, C_adder, C_addtel, BasicSalary, C_sremark, "
                                  "C_sfnumber, OnWorkDate, OntherM, DT_birthday, I_signed, UserClass, FlagInt) "
                                  "VALUES (:c, :d, :n, :a, :p, :s, :r, :i, :o, :m, :b, 1, 0, 0)"),
                   {{QStringLiteral(":c"), code}, {QStringLiteral(":d"), departId > 0 ? QVariant(departId) : QVariant()},
                    {QStringLiteral(":n"), name}, {QStringLiteral(":a"), text(r.address)}, {QStringLiteral(":p"), text(r.phone)},
                    {QStringLiteral(":s"), salary}, {QStringLiteral(":r"), text(r.note)}, {QStringLiteral(":i"), text(r.idCard)},
                    {QStringLiteral(":o"), onWork}, {QStringLiteral(":m"), allowance}, {QStringLiteral(":b"), birthday}});
        seen << code.toLower();
        ++result.added;
    }
    t.commit();
    return result;
}

} // namespace StaffSteps
