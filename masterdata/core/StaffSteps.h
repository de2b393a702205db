// The staff record's steps: the editor's checks, the operator account with its password
// hash, the data scopes the login reads, and the staff list's commands on persons (move to
// another department, batch change of attributes, delete).
//
// The data scopes are DataGuanxia rows under the staff code: Typeflag 0 departments, 1
// warehouses, 2 partner categories, 3 goods folders (the login reads exactly these, Scopes.h);
// a person without rows of a kind is not limited in that kind.
#pragma once

#include "core/Currency.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The kinds of scope rows (DataGuanxia.Typeflag).
enum class ScopeKind : int { Departments = 0, Warehouses = 1, PartnerCategories = 2, GoodsFolders = 3 };

struct StaffScopes {
    QList<int> departments, warehouses, categories, folders;
    // The names the editor showed, by kind and id: a refusal names an object that another
    // workstation deleted after the editor listed it. Not part of the comparison.
    QHash<QPair<int, int>, QString> shownNames;
    QList<int>& of(ScopeKind k);
    const QList<int>& of(ScopeKind k) const;
    void setShownName(ScopeKind k, int id, const QString& name) { shownNames.insert({int(k), id}, name); }
    QString shownName(ScopeKind k, int id) const { return shownNames.value({int(k), id}); }
    bool operator==(const StaffScopes& o) const
    {
        return departments == o.departments && warehouses == o.warehouses && categories == o.categories
            && folders == o.folders;
    }
};

// What the save did to the operator account.
struct AccountChange {
    enum Kind { None, Created, Renamed, Removed };
    Kind kind = None;
    // Created: the initial password, shown once to the one who created the account; only
    // its hash is stored.
    QString initialPassword;
};

// The attributes a batch change may set; an empty optional leaves the attribute alone.
struct StaffBatchChange {
    std::optional<bool> isOperator;   // 系统操作员
    std::optional<bool> stopped;      // 人员停用
    // role bits (UserClass) to set or clear: bit → on
    QList<std::pair<int, bool>> roles;
    bool setBasicSalary = false, setOtherAllowance = false, setCommission = false;
    std::optional<Currency> basicSalary, otherAllowance, commission;   // empty: NULL
};

// One row of a workbook for the staff import, as text.
struct StaffImportRow {
    int sheetRow = 0;
    QString code, name, address, phone, salary, note, idCard, onWork, allowance, birthday;
};
struct StaffImportResult {
    int added = 0;
    QStringList problems;   // one sentence per row not imported
};

namespace StaffSteps {

// The editor's checks: "人员编号不能为空!" (focus C_code), "人员姓名不能为空!" (C_name).
StepResult check(const QString& code, const QString& name);
// Inside the save of a new person: the code must not belong to anybody yet (codes compare
// without regard to letter case, as the login does): "人员编号不能相同!".
StepResult checkCodeFree(const QString& code, Connection& db = Connection::main());

// The person's scope rows, each kind in the order granted.
StaffScopes readScopes(const QString& code, Connection& db = Connection::main());
// Replaces the person's scope rows of the four kinds by the given ones (inside the caller's
// transaction when one is open). Each department, warehouse, category and folder is kept
// until the transaction ends (KeptRows.h): one that another workstation deleted after the
// editor listed it refuses the whole save by its shown name ("管辖部门“销售部”已不存在，请重新
// 选择管辖部门！"), so that no scope row names nothing — such a row would limit the operator
// to nothing, and the next save by an editor that shows nothing ticked would drop it and
// leave the operator unlimited. Throws DbError.
StepResult writeScopes(const QString& code, const StaffScopes& scopes, Connection& db = Connection::main());
// The department a new person is saved into (departName as the editor had it), kept until
// the save's transaction ends: refused by its name when it is gone ("部门“…”已不存在，请重新
// 选择部门！"). Nothing to keep for departId <= 0. Throws DbError.
StepResult keepNewPersonsDepartment(int departId, const QString& departName, Connection& db = Connection::main());

// The operator account of the person after a save: with isOperator, FlagInt bit 1 set and the
// account renamed, or created with a fresh password; without, bit 1 cleared and the account
// deleted (its scope rows stay). Throws DbError.
AccountChange writeAccount(const QString& code, const QString& name, bool isOperator, Connection& db = Connection::main());
// A random initial password of ten letters and digits (no look-alike characters).
QString newInitialPassword();

// Moves the persons to the department, all or none: "部门更换失败!" is the form's on a
// failure. The department (departName as the operator was shown it) and the persons are
// locked first; refused, with nothing moved, when the department no longer exists ("部门“…”
// 已不存在，人员未移动，请刷新部门后再试！") and when a code names no person any more
// ("人员已不存在：codes，部门未更换，请重新选择人员！"). Throws DbError.
StepResult movePersons(const QStringList& codes, int departId, const QString& departName = QString(),
                       Connection& db = Connection::main());

// Applies a batch change to the persons in one transaction; the accounts created are
// returned with their initial passwords (code → password). Throws DbError.
QList<std::pair<QString, QString>> applyBatch(const QStringList& codes, const StaffBatchChange& change,
                                                Connection& db = Connection::main());

// Deletes a person with the operator account, its rights and its scope rows, in one
// transaction. Refused for the operator who is logged in ("不能删除当前登录的操作员！") and for a
// person whom records of the program name ("该人员已有业务数据，不能删除，可将其设为停用！").
// The right and the question are the form's. Throws DbError.
StepResult removePerson(const QString& code, const QString& loggedInOperator, Connection& db = Connection::main());

// Adds the persons of the rows to the department (none when departId <= 0), on duty and
// without roles, in one transaction. A row without code or name, with a text longer than its
// column holds ("第3行：人员姓名超过50个字符"), with a code that exists already (or came
// earlier in the rows), or with an amount or date that is none (a negative wage, one with
// more than four decimals or beyond the bound of every amount, a date the date boxes cannot
// hold), is left out and named in the result. Throws DbError (then nothing is added).
StaffImportResult importPersons(const QVector<StaffImportRow>& rows, int departId, Connection& db = Connection::main());

} // namespace StaffSteps
