// The blacklist (CustomInfo_Hmd): persons and companies published as untrustworthy, each
// with an identity document number. It stands apart from the members. The list's statement
// as a function of its filter, and the editor's checks.
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>

namespace members {

namespace blacklisttext {
inline const QString NoName = QStringLiteral("姓名单位不能为空!");
inline const QString NoNumber = QStringLiteral("证件号码不能为空!");
inline const QString Duplicate = QStringLiteral("信息重复，不能保存!");
inline const QString Gone = QStringLiteral("该黑名单已不存在，请刷新后再试！");
} // namespace blacklisttext

struct BlacklistFilter {
    QString name, number, publisher, reason;
    bool dateOn = true;   // 发布日期
    QDate from, to;
};

// The entries with the name of the operator who added them (InputManName), newest
// publication first. Under "own records only" the operator's own entries.
ListQuery blacklistQuery(const DataScopes& scopes, const BlacklistFilter& f);

struct BlacklistInput {
    int id = 0;   // 0: a new entry
    QString name, number;
};

// Name, number, then the pair unique (trimmed). Focus: CustomName, ZhengjianCode, CustomName.
StepResult checkBlacklistEntry(const BlacklistInput& in, Connection& db = Connection::main());
// Inside the save's transaction: an edited entry that is gone refuses, then the checks.
StepResult lockBlacklistSave(const BlacklistInput& in, Connection& db = Connection::main());
// Deletes an entry. Throws DbError.
void removeBlacklistEntry(int id, Connection& db = Connection::main());

} // namespace members
