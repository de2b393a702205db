// The computers allowed to run the program ("可用终端", table UserSysOk), each with the one
// operator allowed on it; the login checks them when system parameter 2 is on. Computer
// names are unique without regard to letter case.
#pragma once

#include "Workstation.h"
#include "core/Step.h"

#include <QString>

namespace WorkstationSteps {

struct AllowedComputer {
    int recnum = 0;       // SyRecnum; 0 for a new row
    QString name;         // Zhongduan
    QString ip;           // IP
    QString userList;     // UserList
    QString notes;        // Notes
};

// The list "Select * from UserSysOk order by SyRecnum".
QString ListSql();

// "保存": the row's number, or refused with "终端名称不能为空!" or "信息重复，不能保存!"; the
// four texts are stored trimmed. Throws DbError.
Result<int> Save(const AllowedComputer& w, const Workstation& ws);
// "删除" of the shown row.
StepResult Remove(int recnum, const Workstation& ws);

inline const QString kNoRight = QStringLiteral("您没有可用终端的权限！");
inline const QString kNameBlank = QStringLiteral("终端名称不能为空!");
inline const QString kDuplicate = QStringLiteral("信息重复，不能保存!");
inline const QString kGone = QStringLiteral("该终端信息已不存在！");
inline const QString kSaved = QStringLiteral("信息保存成功!");
inline const QString kDeleteQuestion = QStringLiteral("您确定要删除该终端信息吗?");
inline const QString kDeleted = QStringLiteral("删除成功!");

} // namespace WorkstationSteps
