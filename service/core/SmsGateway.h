// The SMS provider: the queued messages of dx leave through it. The provider a workstation
// uses is named in SYS.INI ([SMS] Provider); the program's providers register themselves
// by that name. No provider configured, or sending not enabled in the account settings:
// nothing is sent, the messages stay queued and the step says so.
//
// Sending holds no transaction while the provider works: each message is claimed by one
// statement (FsFlag 2, so that two workstations never send it twice), handed to the
// provider, and then marked sent (send time, FsFlag 1) or given back to the queue.
#pragma once

#include "SmsQueue.h"

#include <functional>
#include <memory>
#include <optional>

namespace service {

class SmsProvider {
public:
    virtual ~SmsProvider() = default;
    // Sends one message under the account; empty on success, else the provider's reason.
    virtual QString send(const SmsSettings& account, const QString& phone, const QString& text) = 0;
    // The longest text, in characters and with the account's signature, one message may
    // carry; 0 when the provider sets no limit. A longer message is never handed over (nor
    // cut): it stays queued and the send names it, to be shortened in the outbox.
    virtual int maxTextLength() const { return 0; }
    // The messages left on the account; nothing (and why) when the provider cannot tell.
    virtual std::optional<int> balance(const SmsSettings& account, QString* why)
    {
        Q_UNUSED(account);
        if (why) *why = QStringLiteral("短信服务不提供余额查询。");
        return std::nullopt;
    }
    // Changes the account's password at the provider; empty on success, else why not.
    virtual QString changePassword(const SmsSettings& account, const QString& newPassword)
    {
        Q_UNUSED(account);
        Q_UNUSED(newPassword);
        return QStringLiteral("短信服务不提供修改密码。");
    }
};
using SmsProviderFactory = std::function<std::unique_ptr<SmsProvider>()>;

void registerSmsProvider(const QString& name, SmsProviderFactory factory);
void unregisterSmsProvider(const QString& name);
// The provider of that name; null when the name is blank or no provider has it.
std::unique_ptr<SmsProvider> smsProvider(const QString& name);

namespace smsgatetext {
inline const QString NoProvider = QStringLiteral("未配置短信服务（SYS.INI [SMS] Provider），短信仍在待发送队列中。");
inline const QString NotEnabled = QStringLiteral("短信发送未启用（短信帐号及模版设置），短信仍在待发送队列中。");
inline const QString NothingQueued = QStringLiteral("没有待发送的短信。");
} // namespace smsgatetext

struct SendOutcome {
    int sent = 0;
    int failed = 0;
    QStringList problems;   // number + the provider's reason
};
// Sends the listed messages that are still queued, with the account's signature around the
// text. Refused (nothing changed) without a provider or while sending is not enabled. A
// message whose number is not one number (smsPhoneFault) or whose signed text is longer than
// the provider takes stays queued, counted as failed with its reason. Under the right of
// 短信记录, the list that offers the send (smstext::NoRight). Throws DbError.
Result<SendOutcome> sendQueuedSms(const Workstation& ws, SmsProvider* provider, const QVector<int>& bhs);

// The text as it leaves: the signature prefix, the text, the suffix.
QString signedText(const SmsSettings& account, const QString& text);

} // namespace service
