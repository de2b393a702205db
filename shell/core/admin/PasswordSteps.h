// Changing a login password ("修改密码"). Passwords are kept only as salted hashes, so
// nobody reads one back: an operator changes his own password by giving the old one, and
// the administrator sets a new password for another operator without knowing the old one.
#pragma once

#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QString>

namespace PasswordSteps {

// The operators the logged-in operator may choose (c_userid, c_username and c_name, the
// department of his staff record): every operator for the administrator, else his own row
// only. No password leaves the database.
ListQuery OperatorList();

// Whether the logged-in operator sets the password of `target` without the old one (the
// administrator, for anyone but himself).
bool IsReset(const QString& target);

struct Change {
    QString target;        // the chosen operator's code
    QString oldPassword;   // ignored for a reset
    QString newPassword;
    QString confirm;
};

// Checks and stores the new password (its hash) in one transaction with the log entry
// "修改操作员密码：" or "重置操作员密码：" + code under "修改密码". Passwords compare trimmed,
// as the login compares them. Throws DbError.
StepResult ChangePassword(const Change& change);

// The longest password the boxes take (the login's box takes as many).
constexpr int kMaxLength = 20;

inline const QString kChooseOperator = QStringLiteral("请先选择操作员！");
inline const QString kNotYours = QStringLiteral("只能修改自己的密码！");
inline const QString kNewBlank = QStringLiteral("新密码不能为空！");
inline const QString kMismatch = QStringLiteral("两次输入的新密码不一致！");
inline const QString kOldWrong = QStringLiteral("原密码错误！");
inline const QString kGone = QStringLiteral("该操作员已不存在！");
inline const QString kHashFailed = QStringLiteral("密码加密失败，密码未修改！");
inline const QString kDone = QStringLiteral("密码修改成功！");

} // namespace PasswordSteps
