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
#include <QStringList>
#include <QVector>

namespace members {

namespace blacklisttext {
inline const QString NoName = QStringLiteral("姓名单位不能为空!");
inline const QString NoNumber = QStringLiteral("证件号码不能为空!");
inline const QString Duplicate = QStringLiteral("信息重复，不能保存!");
inline const QString Gone = QStringLiteral("该黑名单已不存在，请刷新后再试！");
inline const QString NoRightAdd = QStringLiteral("你没有新增黑名单的权限！");
inline const QString NoRight = QStringLiteral("您没有此项操作的权限!");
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
// Inside the save's transaction on the workstation's connection: a new entry needs the add
// right (NoRightAdd), an edited one the edit right (NoRight); an edited entry that is gone
// refuses, then the checks.
StepResult lockBlacklistSave(const Workstation& ws, const BlacklistInput& in);
// Deletes an entry, under the delete right (NoRight). Throws DbError.
StepResult removeBlacklistEntry(const Workstation& ws, int id);

// One worksheet row of an import, texts trimmed.
struct BlacklistImportRow {
    int sheetRow = 0;
    QString name, number, publisher, date, notes;
};
struct BlacklistImportResult {
    int added = 0;
    QStringList problems;   // "第N行：" + why the row was left out
};
// Adds the rows as entries made by the workstation's operator, in one transaction, under the
// editor's checks (a pair taken, stored or on an earlier row, is left out); a text longer than
// its column or a publication date that is no date or one the date boxes cannot hold
// (ImportDateTime of docs/ImportCells.h, its fault named) leaves the row out too. A database
// failure rolls the whole import back (DbError). Without the add right nothing is added and
// the one problem is NoRightAdd.
BlacklistImportResult importBlacklist(const Workstation& ws, const QVector<BlacklistImportRow>& rows);

} // namespace members
