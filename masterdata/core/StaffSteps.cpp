#include "StaffSteps.h"

#include "KeptRows.h"
#include "Routines.h"
#include "TreeStore.h"
#include "db/DataSet.h"
#include "docs/ImportCells.h"
#include "db/SqlResult.h"
#include "sys/Secrets.h"

#include <QRandomGenerator>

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

StepResult checkCodeFree(const QString& code, Connection& db)
{
    // the unique index on lower(C_code) decides a race; this gives the operator the sentence
    const QVariant v = db.scalar(QStringLiteral("SELECT 1 FROM DepartPeson WHERE lower(C_code) = lower(:c) FOR UPDATE"),
                                 {{QStringLiteral(":c"), code.trimmed()}});
    if (v.isValid()) return StepResult::refuse(QStringLiteral("人员编号不能相同!"), QStringLiteral("C_code"));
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

StepResult writeScopes(const QString& code, const StaffScopes& scopes, Connection& db)
{
    Transaction t(db);
    const QString c = code.trimmed();
    // every object ticked or listed stays until the rows naming it are committed
    for (ScopeKind k : allKinds) {
        const auto [kind, caption] = scopeObject(k);
        for (int id : scopes.of(k))
            if (StepResult r = keepRow(db, kind, id, caption, scopes.shownName(k, id), scopeList(k)); !r) return r;
    }
    db.execute(QStringLiteral("DELETE FROM DataGuanxia WHERE lower(C_code) = lower(:c) AND Typeflag BETWEEN 0 AND 3"),
               {{QStringLiteral(":c"), c}});
    for (ScopeKind k : allKinds) {
        QList<int> seen;
        for (int id : scopes.of(k)) {
            if (seen.contains(id)) continue;
            seen << id;
            db.execute(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES (:c, :d, :t)"),
                       {{QStringLiteral(":c"), c}, {QStringLiteral(":d"), id}, {QStringLiteral(":t"), int(k)}});
        }
    }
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

AccountChange writeAccount(const QString& code, const QString& name, bool isOperator, Connection& db)
{
    Transaction t(db);
    const QString c = code.trimmed();
    AccountChange change;
    if (isOperator) {
        db.execute(QStringLiteral("UPDATE DepartPeson SET FlagInt = FlagInt | %1 WHERE lower(C_code) = lower(:c)").arg(OperatorBit),
                   {{QStringLiteral(":c"), c}});
        const int renamed = db.execute(QStringLiteral("UPDATE z_sys_user SET C_deptid = 1, C_username = :n WHERE lower(C_userid) = lower(:c)"),
                                       {{QStringLiteral(":c"), c}, {QStringLiteral(":n"), name.trimmed()}});
        if (renamed > 0) {
            change.kind = AccountChange::Renamed;
        } else {
            change.kind = AccountChange::Created;
            change.initialPassword = newInitialPassword();
            const QString hash = secrets::hashPassword(change.initialPassword);
            if (hash.isEmpty()) throw DbError(DbError::Statement, QStringLiteral("password hash failed"));
            db.execute(QStringLiteral("INSERT INTO z_sys_user (C_userid, C_username, pwd) VALUES (:c, :n, :p)"),
                       {{QStringLiteral(":c"), c}, {QStringLiteral(":n"), name.trimmed()}, {QStringLiteral(":p"), hash}});
        }
    } else {
        db.execute(QStringLiteral("UPDATE DepartPeson SET FlagInt = FlagInt & ~%1 WHERE lower(C_code) = lower(:c)").arg(OperatorBit),
                   {{QStringLiteral(":c"), c}});
        if (db.execute(QStringLiteral("DELETE FROM z_sys_user WHERE lower(C_userid) = lower(:c)"), {{QStringLiteral(":c"), c}}) > 0)
            change.kind = AccountChange::Removed;
    }
    t.commit();
    return change;
}

StepResult movePersons(const QStringList& codes, int departId, const QString& departName, Connection& db)
{
    // the department stays until the persons name it: one deleted meanwhile on another
    // workstation (whose tree here still shows it) takes none, and a delete begun now waits
    // and then finds the persons in it
    TreeStore::RowsMove m;
    m.lockRows = QStringLiteral("SELECT C_code FROM DepartPeson WHERE C_code = :code FOR UPDATE");
    m.moveRows = QStringLiteral("UPDATE DepartPeson SET DepartID = :node WHERE C_code = :code");
    m.nodeGone = QStringLiteral("部门“%1”已不存在，人员未移动，请刷新部门后再试！");
    m.rowsGone = QStringLiteral("人员已不存在：%1，部门未更换，请重新选择人员！");
    return TreeStore(TreeTable::departments(), db).moveRowsInto(departId, departName, codes, m);
}

QList<std::pair<QString, QString>> applyBatch(const QStringList& codes, const StaffBatchChange& change, Connection& db)
{
    QList<std::pair<QString, QString>> created;
    Transaction t(db);
    int set = 0, clear = 0;
    for (const auto& [bit, on] : change.roles) (on ? set : clear) |= bit;
    for (const QString& code : codes) {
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
            const QString name = db.scalar(QStringLiteral("SELECT C_name FROM DepartPeson WHERE C_code = :c"), key).toString();
            const AccountChange a = writeAccount(code, name, *change.isOperator, db);
            if (a.kind == AccountChange::Created) created << std::pair{code, a.initialPassword};
        }
    }
    t.commit();
    return created;
}

StepResult removePerson(const QString& code, const QString& loggedInOperator, Connection& db)
{
    const QString c = code.trimmed();
    if (c.compare(loggedInOperator.trimmed(), Qt::CaseInsensitive) == 0)
        return StepResult::refuse(QStringLiteral("不能删除当前登录的操作员！"));
    Transaction t(db);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM DepartPeson WHERE C_code = :c FOR UPDATE"), {{QStringLiteral(":c"), c}}).isValid())
        return StepResult::refuse(QStringLiteral("该人员已不存在，请刷新后再试！"));
    // the person columns of the program's records (InputMan, SellMan, CheckMan, …, and the
    // person of overtime entries and piece-work wages); the names come from the catalogue
    DataSet cols(db);
    cols.open(QStringLiteral("SELECT quote_ident(c.table_name) AS t, quote_ident(c.column_name) AS c "
                             "FROM information_schema.columns c "
                             "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
                             "WHERE t.table_type = 'BASE TABLE' AND c.table_schema = ANY (current_schemas(false)) "
                             "AND c.data_type IN ('character varying', 'text', 'character') "
                             "AND (lower(c.column_name) ~ 'man2?$' OR lower(c.column_name) = 'c_code') "
                             "AND lower(c.table_name) NOT IN ('departpeson', 'dataguanxia', 'z_sys_user', 'z_sys_log', 'userpower') "
                             "ORDER BY c.table_name, c.column_name"));
    for (int r = 0; r < cols.recordCount(); ++r) {
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :c LIMIT 1")
                                .arg(cols.value(r, QStringLiteral("t")).toString(), cols.value(r, QStringLiteral("c")).toString());
        if (db.scalar(sql, {{QStringLiteral(":c"), c}}).isValid())
            return StepResult::refuse(QStringLiteral("该人员已有业务数据，不能删除，可将其设为停用！"));
    }
    const SqlParams key{{QStringLiteral(":c"), c}};
    db.execute(QStringLiteral("DELETE FROM DataGuanxia WHERE lower(C_code) = lower(:c) AND Typeflag BETWEEN 0 AND 3"), key);
    db.execute(QStringLiteral("DELETE FROM UserPower WHERE lower(UserID) = lower(:c)"), key);
    db.execute(QStringLiteral("DELETE FROM z_sys_user WHERE lower(C_userid) = lower(:c)"), key);
    db.execute(QStringLiteral("DELETE FROM DepartPeson WHERE C_code = :c"), key);
    t.commit();
    return StepResult::done();
}

StaffImportResult importPersons(const QVector<StaffImportRow>& rows, int departId, Connection& db)
{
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
        if (seen.contains(code.toLower())
            || db.scalar(QStringLiteral("SELECT 1 FROM DepartPeson WHERE lower(C_code) = lower(:c)"), {{QStringLiteral(":c"), code}}).isValid()) {
            result.problems << at + QStringLiteral("人员编号") + code + QStringLiteral("已存在");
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
