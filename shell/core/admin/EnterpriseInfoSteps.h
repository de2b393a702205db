// The steps of "企业基本信息": the company's name and contacts that printed documents show in
// their headers (the one row of sysinfo, userID 9999).
#pragma once

#include <QString>

namespace enterprise {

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
// Writes the nine texts trimmed (an empty box stores an empty text, not NULL); makes the
// row when the installation has none yet. Throws DbError.
void SaveInfo(const Info& info);

} // namespace enterprise
