// The number of one short message, checked wherever a message is queued (the outbox's editor
// and import, the sending dialog, the promotion, the members' journal): one number, digits
// with an optional leading "+", 5 to 15 digits (a service number to the longest international
// one), within the outbox's column (dx.haoma).
//
//   if (const QString fault = smsPhoneFault(phone); !fault.isEmpty()) return refuse(fault);
#pragma once

#include <QString>

// The longest number the outbox keeps (dx.haoma).
constexpr int SmsPhoneLength = 50;

// Why phone (trimmed) cannot be the number of one queued message; empty when it can:
//   "手机号码不能为空！", "手机号码超过50个字符！", "每条短信只能有一个手机号码：" + number
//   (several numbers, with line breaks or list marks between), "手机号码只能是数字，可带开头的+号："
//   + number, "手机号码应为5至15位数字：" + number.
QString smsPhoneFault(const QString& phone);
