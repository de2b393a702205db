/*
 * Keeps a registry of provider factories by name and sends queued messages through the provider it
 * is given. For each id, sendQueuedSms claims the row in dx, checks number and length, calls the
 * provider and then records the outcome, so a failure with one message does not hold up the next.
 * The account settings are read once, before the first message.
 */
#include "SmsGateway.h"

#include <QHash>

namespace service {

namespace {

// The map is created on first use, so a provider may register from a static initializer in another
// source file.
QHash<QString, SmsProviderFactory>& providers()
{
    static QHash<QString, SmsProviderFactory> p;
    return p;
}

} // namespace

void registerSmsProvider(const QString& name, SmsProviderFactory factory) { providers().insert(name.trimmed(), std::move(factory)); }
void unregisterSmsProvider(const QString& name) { providers().remove(name.trimmed()); }

std::unique_ptr<SmsProvider> smsProvider(const QString& name)
{
    const auto it = providers().constFind(name.trimmed());
    // The end test must come before *it; a registered but empty factory also yields null.
    if (name.trimmed().isEmpty() || it == providers().constEnd() || !*it) return nullptr;
    return (*it)();
}

QString signedText(const SmsSettings& account, const QString& text) { return account.prefix + text + account.suffix; }

Result<SendOutcome> sendQueuedSms(const Workstation& ws, SmsProvider* provider, const QVector<int>& bhs)
{
    if (!ws.right(Right::SmsRecords)) return Result<SendOutcome>::refuse(smstext::NoRight);
    if (!provider) return Result<SendOutcome>::refuse(smsgatetext::NoProvider);
    Connection& db = ws.connection();
    const SmsSettings account = loadSmsSettings(db);
    if (!account.enabled) return Result<SendOutcome>::refuse(smsgatetext::NotEnabled);
    SendOutcome out;
    for (int bh : bhs) {
        // claimed by this workstation alone; a claim left by a workstation that stopped in the
        // middle of a send (older than any send lasts) is taken over
        SqlResult claim = db.run(QStringLiteral("update dx set FsFlag = 2, FsClaim = getdate() where bh = :b and fsrq is null "
                                                "and (FsFlag <> 2 or FsClaim is null or FsClaim < getdate() - interval '10 minutes') "
                                                "returning haoma, nr"),
                                 {{QStringLiteral(":b"), bh}});
        // No row means the message is gone, already sent or claimed elsewhere; it counts neither
        // as sent nor as failed.
        if (!claim.next()) continue;
        const QString phone = claim.value(0).toString().trimmed(), text = signedText(account, claim.value(1).toString());
        // what the provider cannot take is not handed over
        QString why = smsPhoneFault(phone);
        // Counts code points, not UTF-16 units, so an emoji outside the basic plane counts as 1
        // instead of 2.
        const qsizetype length = text.toUcs4().size();
        if (why.isEmpty() && provider->maxTextLength() > 0 && length > provider->maxTextLength())
            why = QStringLiteral("短信内容（含签名）共%1个字，超过短信服务每条最多%2个字，请缩短后再发送").arg(length).arg(provider->maxTextLength());
        if (why.isEmpty()) {
            // An exception becomes the reason, so the claim is still given back below.
            try {
                why = provider->send(account, phone, text);
            } catch (const std::exception& e) {
                why = QString::fromUtf8(e.what());
            }
        }
        if (why.isEmpty()) {
            db.execute(QStringLiteral("update dx set fsrq = getdate(), FsFlag = 1 where bh = :b"), {{QStringLiteral(":b"), bh}});
            ++out.sent;
        } else {
            // The fsrq condition keeps a message marked sent in the meantime from being reset.
            db.execute(QStringLiteral("update dx set FsFlag = 0 where bh = :b and fsrq is null"), {{QStringLiteral(":b"), bh}});
            ++out.failed;
            out.problems << phone + QStringLiteral("：") + why;
        }
    }
    // each message was marked sent in a commit of its own as it went
    if (out.sent > 0) ws.writeLogAfter(QStringLiteral("短信记录"), QStringLiteral("发送短信%1条").arg(out.sent));
    return out;
}

} // namespace service
