// The members (CustomInfo): the member list's and the birthday list's statements as
// functions of their filters, the member editor's checks, and the removal of a member.
//
// A member belongs to a department; the lists keep the operator's departments (members
// without a department stay visible to everyone). This year's birthday is the birthday
// moved into the current year (29 February becomes 28 February in a year without it); a
// birthday window of n days keeps the members whose birthday this year lies between
// today's midnight and now plus n days, so it never reaches into next year.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>

namespace members {

namespace membertext {
inline const QString NoCode = QStringLiteral("客户编号不能为空!");
inline const QString DuplicateCode = QStringLiteral("客户编号重复!");
inline const QString NoName = QStringLiteral("客户名称不能为空!");
inline const QString NoType = QStringLiteral("客户类型不能为空!");
inline const QString NoTel = QStringLiteral("客户电话不能为空!");
inline const QString NoDepart = QStringLiteral("部门不能为空!");
inline const QString Saved = QStringLiteral("保存成功!");
inline const QString SaveFailed = QStringLiteral("保存失败,请重新操作!");
inline const QString InUse = QStringLiteral("该客户已有积分、储值、回访或单据记录，不能删除！");
inline const QString Gone = QStringLiteral("该客户已不存在，请刷新后再试！");
inline const QString NoRight = QStringLiteral("您没有此项操作的权限!");
inline const QString NoAddRight = QStringLiteral("你没有新增客户的权限！");
inline const QString OutOfScope = QStringLiteral("该客户不属于您管理的部门，不能删除！");
inline const QString BalanceChanged =
    QStringLiteral("该客户的当前积分或当前金额已被其他操作改变，请关闭后重新打开再修改!");
inline const QString ChangedMeanwhile = QStringLiteral("该客户资料在打开后已被其他操作修改，请关闭后重新打开再修改!");
inline const QString NegativePoints = QStringLiteral("当前积分不能小于零!");
inline const QString BalanceAdjusted = QStringLiteral("客户基础信息修改");   // journal note
} // namespace membertext

// The boxes of the member list ("客户档案").
struct MemberListFilter {
    bool dateOn = true;          // 制单日期: InPutDate from..to
    QDate from, to;
    QString code, name, phone, address, sex, introducer, guarantor, notes;
    int typeId = 0;              // 客户类型, 0 any
    int departId = 0;            // 部门, 0 any
    int state = 1;               // 客户状态: 0 全部, 1 正常, 2 停用
    int birthdayItem = 0;        // 近期生日: 0 none, 1 今日, n 最近(n-1)天
    int consumption = 0;         // 消费情况: 0 any, 1 有消费, 2 无消费
};

// The SQL of the next birthday of table alias a (today's, else the next one, across the
// year's end; 29 February falls on the 28th in other years), and the days from today to it
// (NULL without a birthday).
QString nextBirthday(const QString& alias = QStringLiteral("a"));
QString daysToBirthday(const QString& alias = QStringLiteral("a"));

// The member list: every column of CustomInfo with TypeName, DepartName, CustomFlagName and
// BirthDay, by member code and name.
ListQuery memberListQuery(const DataScopes& scopes, const MemberListFilter& f);

// The birthday list ("客户生日"): active members whose birthday falls today or within the
// next days days.
ListQuery memberBirthdayQuery(const DataScopes& scopes, int days);

// The member editor's values that its checks read.
struct MemberInput {
    int customId = 0;   // 0: a new member
    QString code, name, tel;
    int typeId = -1;    // -1: none chosen
    int departId = -1;
    QString typeName;   // the type as its box shows it
    // an existing member as the editor read it: its row's version and balances
    QString version;
    Currency readJifen, readMoneys;
};

// The editor's checks in their order: code, code unique (compared trimmed, without regard
// to case), name, type, phone, department. Focus: CustomCode, CustomCode, CustomName,
// CustomType, CustomTel, DepartID. Throws DbError.
StepResult checkMember(const MemberInput& in, Connection& db = Connection::main());

// Inside the save's transaction: an edited member that is gone refuses (Gone), one another
// workstation changed since the editor read it refuses too (BalanceChanged when its balances
// moved, else ChangedMeanwhile), then the checks run on what is stored now and the member type
// is kept until the save commits ("客户类型“…”已不存在，请重新选择客户类型！" when it is gone).
StepResult lockMemberSave(const MemberInput& in, Connection& db = Connection::main());

// The balances of an existing member as the member editor read them when it showed the member,
// and as they were typed (NULL read as 0).
struct MemberBalanceEdit {
    int customId = 0;
    Currency readJifen, typedJifen;
    Currency readMoneys, typedMoneys;
    bool changed() const { return readJifen != typedJifen || readMoneys != typedMoneys; }
};

// Inside the member editor's save transaction: the change of 当前积分 / 当前金额 typed in the
// editor, written as an adjustment. Nothing changed: nothing written. Otherwise, for the
// workstation's operator: without right 300104 refused (membertext::NoRight); typed points
// below zero refused (membertext::NegativePoints); on the member's locked row, a member gone
// refused (membertext::Gone) and a balance that is no longer the one read (another
// workstation recharged, redeemed, sold or returned meanwhile) refused
// (membertext::BalanceChanged), so that a value read earlier never replaces another
// workstation's change; else the balances move by typed − read and one journal row of kind 1
// (XFSource 2, note membertext::BalanceAdjusted, numbered as a recharge) records the move.
// Throws DbError.
StepResult adjustMemberBalances(const Workstation& ws, const MemberBalanceEdit& e);

// Deletes a member in one transaction for the workstation's operator: without right 300103
// refused (membertext::NoRight, the sentence the member list shows), a member outside the
// operator's departments (members without a department belong to everyone) refused
// (membertext::OutOfScope), a member holding points or stored value (typed when he was added
// or booked since), or with journal rows, follow-ups or documents, stays (membertext::InUse).
// Throws DbError.
StepResult removeMember(const Workstation& ws, int customId);

} // namespace members
