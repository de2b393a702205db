/*
 * Runs its tests on the trimmed text in a fixed order and returns the message of the first that
 * fails, so later tests can rely on earlier ones.
 */
#include "SmsNumbers.h"

#include <QRegularExpression>

QString smsPhoneFault(const QString& phone)
{
    const QString t = phone.trimmed();
    if (t.isEmpty()) return QStringLiteral("手机号码不能为空！");
    if (t.size() > SmsPhoneLength) return QStringLiteral("手机号码超过%1个字符！").arg(SmsPhoneLength);
    // what separates the numbers of a list: line breaks and the usual marks, in either width
    static const QRegularExpression several(QStringLiteral("[\\r\\n;,；，、/|]"));
    // Tested before the digits, or a list would get the digits message.
    if (t.contains(several))
        return QStringLiteral("每条短信只能有一个手机号码：") + QString(t).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9]+$"));
    if (!number.match(t).hasMatch()) return QStringLiteral("手机号码只能是数字，可带开头的+号：") + t;
    // "+8613800000000" has 14 characters but counts as 13 digits.
    const qsizetype digits = t.size() - (t.startsWith(QLatin1Char('+')) ? 1 : 0);
    if (digits < 5 || digits > 15) return QStringLiteral("手机号码应为5至15位数字：") + t;
    return QString();
}
