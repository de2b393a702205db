// The staff record's steps: the editor's checks, the operator account with its password
// hash, the data scopes the login reads, and the staff list's commands on persons (move to
// another department, batch change of attributes, delete).
//
// The data scopes are DataGuanxia rows under the staff code: Typeflag 0 departments, 1
// warehouses, 2 partner categories, 3 goods folders (the login reads exactly these, Scopes.h);
// a person without rows of a kind is not limited in that kind.
//
// Logins and scopes are what the administrator hands out, so the steps that write them hold
// to these rules whoever calls them:
// - an account belongs to the person of its code; the administrator's account ("admin", which
//   has no staff record) is nobody's, and no staff code may be the code of an account that is
//   not the person's own (a new person, an import);
// - nobody changes his own scopes or his own account (as nobody changes his own rights);
// - a clerk grants and takes away only scope objects he sees himself, and one limited in a
//   kind leaves no operator without rows of that kind (which would let him see everything);
// - an account is made or removed (in the editor, the batch or with its person) only by one
//   who may assign rights (101030, as the rights editor's 删除操作员 asks), and a new one
//   holds no scope row beyond the clerk's own;
// - a staff code never holds the character the login's operator line parts code and name at;
// - an account removed takes its rights with it, and one made anew starts with none;
// - an editor writes only what the clerk changed, and refuses when that changed meanwhile.
#pragma once

#include "Workstation.h"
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

// What the staff editor read of a person, which its save compares under the person's lock.
struct StaffSeen {
    QString version;        // the staff row's version (xmin) as read
    StaffScopes scopes;     // every scope row of the person, those beyond the clerk's own scope too
    bool operatorBox = false;   // 系统操作员 as shown (FlagInt bit 1)
    bool account = false;   // the person had an operator account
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

// The refusals the steps share.
inline const QString kPersonGone = QStringLiteral("该人员已不存在，请刷新后再试！");
inline const QString kPersonChanged = QStringLiteral("该人员的资料已被其他操作员修改，请关闭后重新打开再修改！");
inline const QString kOwnScopes = QStringLiteral("不能修改自己的管辖范围！");
inline const QString kOwnAccount = QStringLiteral("不能修改自己的操作员账号！");
inline const QString kNoAccountRight = QStringLiteral("您没有权限分配的权限，不能添加或删除操作员！");

// What no staff code may be: one holding the character that parts code and name in the
// login's operator line ("人员编号“k|01”不能含有字符“|”"); empty when the code may be used. The
// editor's new person, the import and every account made check it.
QString codeFault(const QString& code);

// The editor's checks: "人员编号不能为空!" (focus C_code), "人员姓名不能为空!" (C_name).
StepResult check(const QString& code, const QString& name);
// Inside the save of a new person: the code must not hold what codeFault refuses, nor belong
// to anybody yet (codes compare
// without regard to letter case, as the login does): "人员编号不能相同!"; nor be the code of an
// operator account, the administrator's among them ("人员编号与操作员账号“admin”相同，请换一个
// 编号!"), which the new person would otherwise take over or delete.
StepResult checkCodeFree(const QString& code, Connection& db = Connection::main());

// The person's scope rows, each kind in the order granted.
StaffScopes readScopes(const QString& code, Connection& db = Connection::main());
// The scope rows and whether the person has an operator account, as an editor reads them
// (the version and the box are the editor's own). Throws DbError.
StaffSeen readAccess(const QString& code, Connection& db = Connection::main());
// The ids of the kind among ids that lie within the workstation operator's own scope of that
// kind (a category or folder within a granted one's subtree). Throws DbError.
QList<int> withinOwnScope(ScopeKind kind, const QList<int>& ids, const Workstation& ws);

// Inside the editor's save of an existing person, first: the staff row locked until the save
// ends, refused when it is gone (kPersonGone) or is no longer the version the editor read
// (kPersonChanged). Throws DbError.
StepResult lockPerson(const QString& code, const QString& seenVersion, Connection& db = Connection::main());

// Writes the scope rows the clerk changed: of each kind whose rows he changed (shown against
// seen), the objects ticked or listed anew are added and those taken away are removed; every
// other row stays as it is. Runs inside the caller's transaction when one is open, the person
// locked. Refused, with nothing written:
// - for the clerk's own scopes (kOwnScopes);
// - when the rows of a kind he changed are no longer those the editor read ("管辖部门已被其他
//   操作员修改，请关闭后重新打开再修改！");
// - for an object beyond his own scope ("管辖部门“生产部”不在您的管辖范围内，不能授予或取消！");
// - for a person who is an operator after the save (forOperator) whose rows of a kind the
//   clerk is limited in would be none ("请为操作员选择管辖部门（您自己的管辖部门有限，不能授予全部）！");
// - for an object another workstation deleted after the editor listed it, by its shown name
//   ("管辖部门“销售部”已不存在，请重新选择管辖部门！"): a row naming nothing would limit the
//   operator to nothing.
// *after, when given, gets the person's rows as the save leaves them. Throws DbError.
StepResult writeScopes(const QString& code, const StaffScopes& seen, const StaffScopes& shown, bool forOperator,
                       const Workstation& ws, StaffScopes* after = nullptr);
// The department a new person is saved into (departName as the editor had it), kept until
// the save's transaction ends: refused by its name when it is gone ("部门“…”已不存在，请重新
// 选择部门！"). Nothing to keep for departId <= 0. Throws DbError.
StepResult keepNewPersonsDepartment(int departId, const QString& departName, Connection& db = Connection::main());

// The operator account of the person after an editor's save, the person locked. When the
// clerk left 系统操作员 as it was (isOperator == seen.operatorBox), an existing account only
// takes the name; otherwise, refused for the clerk's own account (kOwnAccount), for a code
// that is the administrator's ("人员编号admin是管理员的账号，不能设为操作员！"), when the
// account came or went meanwhile (kPersonChanged) and, for an account to be made or deleted,
// without the right to assign rights (kNoAccountRight): ticked, FlagInt bit 1 set and the
// account made with a fresh password and no rights (refused for a code codeFault refuses, and
// unless every scope row of the person lies within the clerk's own scope: "管辖部门“生产部”不在
// 您的管辖范围内，不能为其添加操作员！"; a clerk limited in a kind of scope gives it rows of
// that kind first); cleared, bit 1 cleared and the account deleted with its rights (its scope
// rows stay), as 删除操作员 does. Throws DbError.
StepResult writeAccount(const QString& code, const QString& name, const StaffSeen& seen, bool isOperator,
                        const Workstation& ws, AccountChange* change = nullptr);
// A random initial password of ten letters and digits (no look-alike characters).
QString newInitialPassword();

// Moves the persons to the department, all or none: "部门更换失败!" is the form's on a
// failure. The department (departName as the operator was shown it) and the persons are
// locked first; refused, with nothing moved, when the department no longer exists ("部门“…”
// 已不存在，人员未移动，请刷新部门后再试！") and when a code names no person any more
// ("人员已不存在：codes，部门未更换，请重新选择人员！"). On ws's connection; a move changes the
// persons' records: it needs right 104040 ("没有修改基础资料权限！"). Throws DbError.
StepResult movePersons(const QStringList& codes, int departId, const QString& departName, const Workstation& ws);

// Applies a batch change to the persons in one transaction, all or none, under the right to
// change base data (104040); the accounts created are given with their initial passwords
// (code → password). The persons are locked first: refused when one is gone ("人员已不存在：
// codes，未作修改，请重新选择人员！"), and a change of 系统操作员 is refused for the clerk's own
// account and for a code that is the administrator's, and an account made or deleted is
// refused as in the editor ("k|01：" + the editor's refusal). Throws DbError.
StepResult applyBatch(const QStringList& codes, const StaffBatchChange& change, const Workstation& ws,
                      QList<std::pair<QString, QString>>* created = nullptr);

// Deletes a person with the operator account, its rights and its scope rows, in one
// transaction. Refused for the operator who is logged in ("不能删除当前登录的操作员！") and for a
// person whom a row of any column of the staff list names (StaffColumns.h:
// "该人员已有业务数据，不能删除，可将其设为停用！").
// A person whose code is the administrator's account takes only his own rows with him: that
// account and its rights are nobody's to delete. Needs the right to delete base data (104050),
// and for a person with an operator account the right to assign rights (kNoAccountRight). The
// question is the form's. Throws DbError.
StepResult removePerson(const QString& code, const Workstation& ws);
// The same for a workstation with every right, the operator logged in there given.
StepResult removePerson(const QString& code, const QString& loggedInOperator, Connection& db = Connection::main());

// Adds the persons of the rows to the department (none when departId <= 0), on duty and
// without roles, in one transaction. A row without code or name, with a text longer than its
// column holds ("第3行：人员姓名超过50个字符"), with a code that exists already (or came
// earlier in the rows) or that is an operator account's ("第4行：人员编号admin已是操作员账号"),
// with a code codeFault refuses ("第5行：人员编号“k|01”不能含有字符“|”"), or with an amount or
// date that is none (a negative wage, one with more than four decimals or beyond the bound of
// every amount, a date the date boxes cannot hold), is left out and named in the result. On ws's
// connection, under the right of the staff list that offers the import (人员信息,
// "你没有权限添加！"). Throws DbError (then nothing is added).
Result<StaffImportResult> importPersons(const QVector<StaffImportRow>& rows, int departId, const Workstation& ws);

} // namespace StaffSteps
