// The database server's connections to this catalog ("在线终端") and ending one. The server
// ends any session it is asked to, the asker's own included, so the step refuses the
// program's own connection before asking; a role that may not end other sessions
// (it needs pg_signal_backend, or to be the session's own role) is told so plainly.
#pragma once

#include "Workstation.h"
#include "core/Step.h"

#include <QString>

class Connection;

namespace ConnectionSteps {

// The list: spid, hostName (the workstation that the session names in its application
// name, else the client's host), login_time; client sessions of this catalog, oldest first.
QString ListSql();

// Ends the session `pid` (right 104050, "删除"); the entry "结束连接：" + pid + workstation
// goes to the operation log under "在线终端". Throws DbError on a failure other than the
// server's refusal.
StepResult Terminate(int pid, const Workstation& ws);

inline const QString kNoDeleteRight = QStringLiteral("没有删除基础资料权限！");
inline const QString kOwnConnection = QStringLiteral("删除出错(不能删除自己)!");
inline const QString kNotListed = QStringLiteral("删除出错(该连接已经断开)!");
inline const QString kServerRefused =
    QStringLiteral("删除出错(数据库拒绝：当前数据库角色无权结束其他连接，需要 pg_signal_backend 权限)!");
inline const QString kNotEnded = QStringLiteral("删除出错(连接未能在5秒内结束)!");
inline const QString kDone = QStringLiteral("删除成功!");

} // namespace ConnectionSteps
