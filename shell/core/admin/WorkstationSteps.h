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

// Whether text is a computer's address as the login may meet it: four numbers 0–255 joined
// by dots ("192.168.0.12"); blanks around it do not count.
bool isComputerAddress(const QString& text);

// "保存": the row's number, or refused with "终端名称不能为空!", an IP that is no address
// (kBadAddress, naming what was typed, focus EdIP) or "信息重复，不能保存!"; the four texts
// are stored trimmed, an empty IP as none. Throws DbError.
Result<int> Save(const AllowedComputer& w, const Workstation& ws);
// "删除" of the shown row.
StepResult Remove(int recnum, const Workstation& ws);

inline const QString kNoRight = QStringLiteral("您没有可用终端的权限！");
inline const QString kNameBlank = QStringLiteral("终端名称不能为空!");
// "IP“192.16a8.0.1”不是有效的地址，请输入如192.168.0.12的地址！"
inline const QString kBadAddress = QStringLiteral("IP“%1”不是有效的地址，请输入如192.168.0.12的地址！");
inline const QString kDuplicate = QStringLiteral("信息重复，不能保存!");
inline const QString kGone = QStringLiteral("该终端信息已不存在！");
inline const QString kSaved = QStringLiteral("信息保存成功!");
inline const QString kDeleteQuestion = QStringLiteral("您确定要删除该终端信息吗?");
inline const QString kDeleted = QStringLiteral("删除成功!");

} // namespace WorkstationSteps
