// The steps of "企业基本信息": the company's name and contacts that printed documents show in
// their headers (the one row of sysinfo, userID 9999).
#pragma once

#include "core/Step.h"

#include <QString>

struct Workstation;

namespace enterprise {

inline const QString kNoRight = QStringLiteral("你没有权限进行此操作！");

struct Info {
    QString SoftName;   // 软件名称 (kept as read)
    QString COMname;    // 公司名称
    QString LXpen;      // 联系人
    QString tel;        // 联系电话
    QString adder;      // 联系地址
    QString CZnum;      // 传真
    QString YBnum;      // 邮编
    QString Email;      // 电子邮件
    QString ZYinfo;     // 公司主页
};

// The row as stored (empty texts where it holds NULL or there is no row). Throws DbError.
Info LoadInfo();
// Writes the nine texts trimmed (an empty box stores an empty text, not NULL) on ws's
// connection; makes the row when the installation has none yet. Refused without right 103010
// (企业信息, kNoRight). Throws DbError.
StepResult SaveInfo(const Workstation& ws, const Info& info);

} // namespace enterprise
