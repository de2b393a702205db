// The SMS outbox (dx): every short message the program produces is first queued here (send
// time empty), and the SMS provider (SmsGateway.h) sends the queued rows and marks them sent.
// The list's statement, the manual editor's save, the mark, delete and queue steps, the
// statistics, and the account and templates of SysSetInfo (Infocode 1).
#pragma once

#include "DayCounts.h"
#include "SmsNumbers.h"
#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace service {

namespace smstext {
inline const QString NoPhone = QStringLiteral("手机号码不能为空！");
inline const QString NoText = QStringLiteral("发送内容不能为空！");
inline const QString AlreadySent = QStringLiteral("已发送不能修改!");
inline const QString Gone = QStringLiteral("该短信已不存在，请刷新后再试！");
inline const QString Saved = QStringLiteral("保存成功!");
inline const QString Sent = QStringLiteral("发送成功！");
// the lists' sentences for an operator without the step's right
inline const QString NoRightAdd = QStringLiteral("没有新增权限,不能操作！");
inline const QString NoRightEdit = QStringLiteral("没有修改权限,不能操作！");
inline const QString NoRightMark = QStringLiteral("没有短信批处理权限！");
inline const QString NoRight = QStringLiteral("你没有权限进行此操作！");
} // namespace smstext

// ---------------------------------------------------------------------------- kinds
// The name of a kind (dxlx): "手动添加" for none and for any kind not listed.
QString smsKindName(int dxlx);
// The kinds as the filters offer them, "手动添加" first; the kind of filter item i.
QStringList smsKindItems();
int smsKindOfItem(int item);
// SQL over alias a: the rows of filter item i ("手动添加": rows of no listed kind).
QString smsKindCondition(int item);

// ---------------------------------------------------------------------------- the list
struct SmsFilter {
    QString sender;          // 发送人员: staff code
    QString phone, text;     // anywhere in haoma, nr
    int state = 0;           // 0 any, 1 未发送, 2 已发送
    bool queuedOn = false;   // 按提交日期查询
    QDate queuedFrom, queuedTo;
    bool sentOn = false;     // 按发送日期查询
    QDate sentFrom, sentTo;
    int kindItem = -1;       // 短信类型: an item of smsKindItems, -1 any
};
// The messages with their kind's name (dxlxName) and the sender's name (czyName), newest first.
ListQuery smsListQuery(const SmsFilter& f);

// ---------------------------------------------------------------------------- the editor
// Adds (bh 0: a new row, its number from the table's own sequence) or changes the number and
// text of a queued message; a message already sent is not changed, and a number that is not
// one number is refused (smsPhoneFault, focus Edthaoma); right 320202 is needed (NoRightAdd,
// NoRightEdit). Logs menu = caption,
// remark caption + "ID:" + number. The message's bh. Throws DbError.
Result<int> saveManualSms(const Workstation& ws, int bh, const QString& phone, const QString& text, const QString& caption);

// ---------------------------------------------------------------------------- batches
// Marks the listed messages that are not sent yet as sent (now), or the sent ones as not sent
// (queued again), in one statement, with the log line "全部处理为已发送 N条" (or "…未发送…")
// under menu in the same transaction; the number of messages changed. Needs right 320206
// (NoRightMark).
Result<int> markSms(const Workstation& ws, const QVector<int>& bhs, bool sent, const QString& menu = QStringLiteral("短信记录"));
// Deletes the listed messages in one statement; the number deleted. Under the right of 短信记录,
// the list that offers the delete (NoRight).
Result<int> deleteSms(const Workstation& ws, const QVector<int>& bhs);

// One message to queue.
struct QueuedSms {
    QString phone, text;
    int kind = 0;            // dxlx
    QString docCode;         // YewuCode
};
// Queues the messages in one transaction (all or none), as the operator's; how many. Refused,
// nothing queued, when a message's number is not one number ("第N条：" + smsPhoneFault, N its
// place in messages): the callers name their own rows before. Throws DbError.
Result<int> queueSms(const Workstation& ws, const QVector<QueuedSms>& messages);
// The messages a form submits: queued as queueSms does, with the log line "提交短信N条" under
// menu in the same transaction.
Result<int> submitSms(const Workstation& ws, const QVector<QueuedSms>& messages, const QString& menu);
// The outbox's "导入", under right 320202 (NoRightAdd): each worksheet row is one message
// entered by hand; a row whose number is not one number (smsPhoneFault) or that has no text
// is left out and named ("第N行：" + why), the others are queued together as queueSms does.
struct SmsImportRow {
    int sheetRow = 0;
    QString phone, text;
};
struct SmsImportOutcome {
    int added = 0;
    QStringList problems;
};
Result<SmsImportOutcome> importSms(const Workstation& ws, const QVector<SmsImportRow>& rows);
// The promotion's "发送": the numbers' messages queued under right 320100 (NoRight), as
// queueSms does, with the log "执行短信促销".
Result<int> queuePromotion(const Workstation& ws, const QVector<QueuedSms>& messages);

// ---------------------------------------------------------------------------- statistics
struct SmsCountFilter {
    bool dateOn = true;
    QDate from, to;
    QString sender;
    int kindItem = -1;
};
enum class SmsGrouping { Month = 0, Sender = 1, Kind = 2 };
ListQuery smsStatisticsQuery(const SmsCountFilter& f, SmsGrouping grouping);

// ---------------------------------------------------------------------------- account, templates
// The template columns of SysSetInfo by kind 1, 2, 3, 6, 7, 8, 9 (empty for others).
QString smsTemplateColumn(int kind);
// The template kinds in the settings' order.
QVector<int> smsTemplateKinds();
// The template field names each kind's template offers, in menu order.
QStringList smsTemplateFieldNames(int kind);
// Replaces every "&name&" of the text by its value.
QString fillTemplateFields(QString text, const QHash<QString, QString>& values);

struct SmsSettings {
    QHash<int, QString> templates;   // by kind
    QString code, password, prefix, suffix;   // the password in clear, in memory only
    bool enabled = false;
    QString remindBelow;             // digits
};
// The settings row; the password decrypted (empty when none is stored). Throws DbError.
SmsSettings loadSmsSettings(Connection& db);
// Writes them back, the password encrypted under the site key; refused without right 102060
// (NoRight). Throws DbError.
StepResult saveSmsSettings(const Workstation& ws, const SmsSettings& s);
// The company's name and phone (sysinfo), trimmed.
std::pair<QString, QString> companyNameAndPhone(Connection& db);

// ---------------------------------------------------------------------------- promotion
struct PromotionInput {
    bool range = false;      // the range page in front
    QString list;            // one number a line
    QString prefix, begin, end;
    QStringList texts;       // the texts shown (1, or N random ones), with their tab captions
    QStringList captions;
};
// The checks before sending, in their order; every line of the list is one number
// ("第N行：" + smsPhoneFault, N the line), and a range is made of digits
// ("号码前缀和号码段只能是数字..").
StepResult checkPromotion(const PromotionInput& in);
// The numbers to send to: the list's lines, or the range's numbers (prefix + value padded
// with zeros to 11 digits; none when end < start).
QStringList promotionNumbers(const PromotionInput& in);
// The text for a number: trimmed, every "（尾号）" replaced by the number's 8th to 11th digits.
QString promotionText(const QString& text, const QString& number);

} // namespace service
