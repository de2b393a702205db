/*
 * Maintains the table dx of outgoing messages, together with the account settings, templates and
 * promotion input that feed it. Single messages go in through saveManualSms; batches from
 * submitSms, importSms and queuePromotion pass through queueSms, which checks the numbers and
 * inserts the rows. A message waits while fsrq is null and counts as sent once it holds a time;
 * the list, the edit and the marking go by that column. Message kinds are stored in dxlx, whose
 * values differ from the positions in the filter box, and kKinds translates between them.
 */
#include "SmsQueue.h"

#include "LoginState.h"

#include <QRegularExpression>

namespace service {

namespace {

// filter item -> dxlx
constexpr int kKinds[] = {0, 1, 2, 3, 6, 7, 8, 9, 10};

// Writes the ids as a PostgreSQL array literal, which the statements bind as one parameter and
// cast to integer[]: 3, 7 and 12 become "{3,7,12}". An empty list gives "{}", which matches no
// row.
QString idArray(const QVector<int>& ids)
{
    QStringList out;
    for (int id : ids) out << QString::number(id);
    return QLatin1Char('{') + out.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The SQL counterpart of smsKindName, for queries that have dx under the alias a. Its numbers and
// names must agree with kKinds and smsKindItems, or lists and filter would name the same message
// differently.
const QString kKindNameSql = QStringLiteral(
    "(case coalesce(a.dxlx, 0) when 1 then '销售短信' when 2 then '销售送货短信' when 3 then '销售回访短信' "
    "when 6 then '客户群发短信' when 7 then '积分兑换短信' when 8 then '充值提现短信' when 9 then '员工短信' "
    "when 10 then '短信促销' else '手动添加' end)");

} // namespace

QString smsKindName(int dxlx)
{
    const QStringList items = smsKindItems();
    // Starts at 1 because item 0 is the fallback: kind 6 is found at position 4 and gives
    // "客户群发短信", while an unlisted kind such as 4 gives "手动添加".
    for (int i = 1; i < int(std::size(kKinds)); ++i)
        if (kKinds[i] == dxlx) return items[i];
    return items[0];
}

// The order is that of kKinds, entry for entry; a new kind needs its place in both, and in
// kKindNameSql and the list in smsKindCondition.
QStringList smsKindItems()
{
    return {QStringLiteral("手动添加"),     QStringLiteral("销售短信"),     QStringLiteral("销售送货短信"),
            QStringLiteral("销售回访短信"), QStringLiteral("客户群发短信"), QStringLiteral("积分兑换短信"),
            QStringLiteral("充值提现短信"), QStringLiteral("员工短信"),     QStringLiteral("短信促销")};
}

// Item 5 gives kind 7; a position outside the table gives -1.
int smsKindOfItem(int item) { return item >= 0 && item < int(std::size(kKinds)) ? kKinds[item] : -1; }

QString smsKindCondition(int item)
{
    // Item 0 takes whatever the other items do not, including a null dxlx and unlisted numbers, so
    // that no message falls outside every item.
    if (item == 0) return QStringLiteral("coalesce(a.dxlx, 0) not in (1, 2, 3, 6, 7, 8, 9, 10)");
    const int kind = smsKindOfItem(item);
    // An item outside the table gives an empty condition.
    return kind > 0 ? QStringLiteral("a.dxlx = %1").arg(kind) : QString();
}

ListQuery smsListQuery(const SmsFilter& f)
{
    ListQuery q(QStringLiteral("select a.*, ") + kKindNameSql
                + QStringLiteral(" as dxlxName, (select x.C_name from DepartPeson x where x.C_code = a.czy limit 1) as czyName "
                                 "from dx a where 1 = 1"));
    q.equals(QStringLiteral("a.czy"), f.sender, !f.sender.isEmpty());
    q.contains(QStringLiteral("a.haoma"), f.phone);
    // Any state other than 1 or 2 lists both. A message claimed by a send in progress still has no
    // fsrq and is therefore listed as waiting.
    if (f.state == 1) q.where(QStringLiteral("a.fsrq is null"));
    if (f.state == 2) q.where(QStringLiteral("a.fsrq is not null"));
    q.contains(QStringLiteral("a.nr"), f.text);
    if (f.queuedOn) q.dateRange(QStringLiteral("a.tjrq"), f.queuedFrom, f.queuedTo);
    if (f.sentOn) q.dateRange(QStringLiteral("a.fsrq"), f.sentFrom, f.sentTo);
    if (f.kindItem >= 0) q.where(smsKindCondition(f.kindItem));
    // bh settles the order of messages queued at the same moment, as those of one batch can be.
    return q.orderBy(QStringLiteral("a.tjrq desc, a.bh desc"));
}

// A bh of 0 or less adds a message, any other edits that one; the result is the message's number
// in both cases. The checks run from right to number to text, and the first that fails is reported
// with the box it concerns.
Result<int> saveManualSms(const Workstation& ws, int bh, const QString& phone, const QString& text, const QString& caption)
{
    if (!ws.right(Right::SmsRecordAddEdit)) return Result<int>::refuse(bh <= 0 ? smstext::NoRightAdd : smstext::NoRightEdit);
    if (const QString fault = smsPhoneFault(phone); !fault.isEmpty()) return Result<int>::refuse(fault, QStringLiteral("Edthaoma"));
    if (text.trimmed().isEmpty()) return Result<int>::refuse(smstext::NoText, QStringLiteral("Memo1"));
    Connection& db = ws.connection();
    Transaction t(db);
    int number = bh;
    if (bh <= 0) {
        // dxlx is left out and stays at the column's default. The number is stored trimmed, the
        // text exactly as typed.
        number = db.scalar(QStringLiteral("insert into dx (czy, tjrq, haoma, nr) values (:czy, getdate(), :h, :nr) returning bh"),
                           {{QStringLiteral(":czy"), ws.operatorId}, {QStringLiteral(":h"), phone.trimmed()}, {QStringLiteral(":nr"), text}})
                     .toInt();
    } else {
        // The lock makes the check on fsrq hold until the update. The claim in sendQueuedSms
        // updates the same row, so it has to wait for this transaction and then reads the new
        // number and text.
        SqlResult row = db.run(QStringLiteral("select fsrq from dx where bh = :b for update"), {{QStringLiteral(":b"), bh}});
        if (!row.next()) return Result<int>::refuse(smstext::Gone);
        if (!row.value(0).isNull()) return Result<int>::refuse(smstext::AlreadySent);
        db.execute(QStringLiteral("update dx set haoma = :h, nr = :nr where bh = :b"),
                   {{QStringLiteral(":h"), phone.trimmed()}, {QStringLiteral(":nr"), text}, {QStringLiteral(":b"), bh}});
    }
    ws.writeLog(caption, caption + QStringLiteral("ID:") + QString::number(number));
    t.commit();
    return number;
}

// The condition on fsrq limits the update to messages whose state really changes, so marking again
// does not overwrite an earlier send time. Of 5 ids with 2 already sent, marking as sent changes
// 3, and 3 is what is logged and returned. Marking as unsent also resets FsFlag to 0, which puts
// the message back in the queue for sendQueuedSms.
Result<int> markSms(const Workstation& ws, const QVector<int>& bhs, bool sent, const QString& menu)
{
    if (!ws.right(Right::SmsRecordMarkAll)) return Result<int>::refuse(smstext::NoRightMark);
    if (bhs.isEmpty()) return 0;
    Connection& db = ws.connection();
    Transaction t(db);
    const int changed = db.execute(
        sent ? QStringLiteral("update dx set fsrq = getdate(), FsFlag = 1 where bh = any(cast(:ids as integer[])) and fsrq is null")
             : QStringLiteral("update dx set fsrq = null, FsFlag = 0 where bh = any(cast(:ids as integer[])) and fsrq is not null"),
        {{QStringLiteral(":ids"), idArray(bhs)}});
    ws.writeLog(menu, (sent ? QStringLiteral("全部处理为已发送") : QStringLiteral("全部处理为未发送")) + QStringLiteral(" %1条").arg(changed));
    t.commit();
    return changed;
}

// Deletes sent and waiting messages alike and returns the number of rows that existed, which may
// be less than the number of ids.
Result<int> deleteSms(const Workstation& ws, const QVector<int>& bhs)
{
    if (!ws.right(Right::SmsRecords)) return Result<int>::refuse(smstext::NoRight);
    if (bhs.isEmpty()) return 0;
    return ws.connection().execute(QStringLiteral("delete from dx where bh = any(cast(:ids as integer[]))"),
                                   {{QStringLiteral(":ids"), idArray(bhs)}});
}

// Takes the batch whole or not at all: the numbers are checked before the first insert, and the
// first bad one refuses the batch with its position counted from 1. It checks no right and writes
// no log; importSms and queuePromotion check theirs before calling.
Result<int> queueSms(const Workstation& ws, const QVector<QueuedSms>& messages)
{
    for (int i = 0; i < messages.size(); ++i)
        if (const QString fault = smsPhoneFault(messages[i].phone); !fault.isEmpty())
            return Result<int>::refuse(QStringLiteral("第%1条：").arg(i + 1) + fault);
    if (messages.isEmpty()) return 0;
    Connection& db = ws.connection();
    // submitSms and queuePromotion call this with a transaction of their own already open, so this
    // one runs inside theirs.
    Transaction t(db);
    // A kind of 0 is stored as null, which the queries read as a manual message through
    // coalesce(a.dxlx, 0).
    for (const QueuedSms& m : messages)
        db.execute(QStringLiteral("insert into dx (czy, tjrq, haoma, nr, dxlx, YewuCode) values (:czy, getdate(), :h, :nr, :k, :y)"),
                   {{QStringLiteral(":czy"), ws.operatorId},
                    {QStringLiteral(":h"), m.phone.trimmed()},
                    {QStringLiteral(":nr"), m.text},
                    {QStringLiteral(":k"), m.kind > 0 ? QVariant(m.kind) : QVariant(QMetaType::fromType<int>())},
                    {QStringLiteral(":y"), m.docCode.trimmed()}});
    t.commit();
    return int(messages.size());
}

Result<int> submitSms(const Workstation& ws, const QVector<QueuedSms>& messages, const QString& menu)
{
    Connection& db = ws.connection();
    // The outer transaction binds the messages and the log entry together. A refusal from queueSms
    // returns before the log is written.
    Transaction t(db);
    const Result<int> queued = queueSms(ws, messages);
    if (!queued) return queued;
    ws.writeLog(menu, QStringLiteral("提交短信%1条").arg(*queued));
    t.commit();
    return queued;
}

// Unlike queueSms, which refuses a whole batch, this leaves out the bad rows, reports them by
// their row in the sheet and queues the rest. A row with both a bad number and no text is reported
// for its number.
Result<SmsImportOutcome> importSms(const Workstation& ws, const QVector<SmsImportRow>& rows)
{
    if (!ws.right(Right::SmsRecordAddEdit)) return Result<SmsImportOutcome>::refuse(smstext::NoRightAdd);
    SmsImportOutcome out;
    QVector<QueuedSms> messages;
    for (const SmsImportRow& r : rows) {
        QString fault = smsPhoneFault(r.phone);
        if (fault.isEmpty() && r.text.trimmed().isEmpty()) fault = smstext::NoText;
        if (!fault.isEmpty()) {
            out.problems << QStringLiteral("第%1行：").arg(r.sheetRow) + fault;
            continue;
        }
        messages.append({r.phone.trimmed(), r.text, 0, QString()});
    }
    // When no row passed, the list is empty and queueSms returns 0, so the outcome holds just the
    // problems.
    const Result<int> queued = queueSms(ws, messages);
    // The refusal is taken out and passed on because the two Result types differ.
    if (!queued) return queued.refusal();
    out.added = *queued;
    return out;
}

// Works like submitSms, with a right of its own and a fixed log entry. The kind is whatever the
// messages carry; it is not set here.
Result<int> queuePromotion(const Workstation& ws, const QVector<QueuedSms>& messages)
{
    if (!ws.right(Right::SmsPromotion)) return Result<int>::refuse(smstext::NoRight);
    Connection& db = ws.connection();
    Transaction t(db);
    const Result<int> queued = queueSms(ws, messages);
    if (!queued) return queued;
    ws.writeLog(QStringLiteral("短信促销"), QStringLiteral("执行短信促销"));
    t.commit();
    return queued;
}

ListQuery smsStatisticsQuery(const SmsCountFilter& f, SmsGrouping grouping)
{
    // The whole row is selected because dayCountQuery nests this query and reads it under the
    // alias a again, where it needs tjrq and the grouped column.
    ListQuery q(QStringLiteral("select a.* from dx a where 1 = 1"));
    if (f.dateOn) q.dateRange(QStringLiteral("a.tjrq"), f.from, f.to);
    q.equals(QStringLiteral("a.czy"), f.sender, !f.sender.isEmpty());
    if (f.kindItem >= 0) q.where(smsKindCondition(f.kindItem));
    // Left empty, the grouping falls back to the month of tjrq.
    DayCountGrouping by;
    if (grouping == SmsGrouping::Sender)
        by = {QStringLiteral("a.czy"), QStringLiteral("(select x.C_name from DepartPeson x where x.C_code = a.czy limit 1)")};
    // The label may stand beside the group because it depends on nothing but a.dxlx, the grouped
    // column.
    if (grouping == SmsGrouping::Kind) by = {QStringLiteral("a.dxlx"), kKindNameSql};
    return dayCountQuery(q, QStringLiteral("tjrq"), by);
}

// ---------------------------------------------------------------------------- account, templates

QString smsTemplateColumn(int kind)
{
    // Kinds without a stored template, such as 0 and 10, give an empty name.
    switch (kind) {
    case 1: return QStringLiteral("ZulinUserDx");
    case 2: return QStringLiteral("ZulinSjDx");
    case 3: return QStringLiteral("ZulinJieSDx");
    case 6: return QStringLiteral("ZulinKehuDx");
    case 7: return QStringLiteral("ZulinJifenDx");
    case 8: return QStringLiteral("ZulinTixianDx");
    case 9: return QStringLiteral("ZulinPensonDx");
    default: return QString();
    }
}

// The order must match the first seven columns selected in loadSmsSettings, which assigns them by
// position.
QVector<int> smsTemplateKinds() { return {1, 2, 3, 6, 7, 8, 9}; }

// The names are given without the & signs that fillTemplateFields puts around them when it looks
// for a field. The company fields close the list for every kind, and an unknown kind gets those
// alone.
QStringList smsTemplateFieldNames(int kind)
{
    const QStringList company{QStringLiteral("公司名称"), QStringLiteral("公司电话")};
    switch (kind) {
    case 1:
    case 2:
    case 3:
        return QStringList{QStringLiteral("销售单号"), QStringLiteral("销售日期"), QStringLiteral("门店"), QStringLiteral("部门"),
                           QStringLiteral("用户姓名"), QStringLiteral("联系电话"), QStringLiteral("用户地址"), QStringLiteral("销售员名称"),
                           QStringLiteral("销售员电话"), QStringLiteral("商品名称"), QStringLiteral("商品数量"),
                           QStringLiteral("商品名称和型号"), QStringLiteral("商品名称和型号和数量"), QStringLiteral("总数量"),
                           QStringLiteral("总应收款"), QStringLiteral("总已收金额"), QStringLiteral("总欠款"), QStringLiteral("全款日期"),
                           QStringLiteral("送货日期"), QStringLiteral("车牌号"), QStringLiteral("送货员名称"),
                           QStringLiteral("送货员电话"), QStringLiteral("备注")}
            + company;
    case 6:
        return QStringList{QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("客户生日"), QStringLiteral("客户积分"),
                           QStringLiteral("客户余额")}
            + company;
    case 7:
        return QStringList{QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("原积分"), QStringLiteral("兑换积分"),
                           QStringLiteral("客户积分"), QStringLiteral("兑换数量"), QStringLiteral("兑换商品")}
            + company;
    case 8:
        return QStringList{QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("原积分"), QStringLiteral("充值积分"),
                           QStringLiteral("客户积分"), QStringLiteral("原余额"), QStringLiteral("充值金额"), QStringLiteral("客户余额")}
            + company;
    case 9: return QStringList{QStringLiteral("员工姓名"), QStringLiteral("员工生日")} + company;
    default: return company;
    }
}

QString fillTemplateFields(QString text, const QHash<QString, QString>& values)
{
    // With 门店 mapped to "A", "&门店&" becomes "A" wherever it occurs. A field that has no entry in
    // values stays in the text as written.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        text.replace(QLatin1Char('&') + it.key() + QLatin1Char('&'), it.value());
    return text;
}

SmsSettings loadSmsSettings(Connection& db)
{
    SmsSettings s;
    SqlResult r = db.run(QStringLiteral("select ZulinUserDx, ZulinSjDx, ZulinJieSDx, ZulinKehuDx, ZulinJifenDx, ZulinTixianDx, "
                                        "ZulinPensonDx, DxCode, DxPwr, DxQianzui, DxHouzui, Dxqiyong, Dxshengyu "
                                        "from SysSetInfo where Infocode = 1"));
    // Without the settings row the defaults of SmsSettings are returned.
    if (!r.next()) return s;
    const QVector<int> kinds = smsTemplateKinds();
    // Templates fill columns 0 to 6, so the account fields start at 7. A column added to the
    // select before DxCode shifts every index below.
    for (int i = 0; i < kinds.size(); ++i) s.templates[kinds[i]] = r.value(i).toString();
    s.code = r.value(7).toString().trimmed();
    const QString stored = r.value(8).toString().trimmed();
    // The flag true turns the stored form back into the password; saveSmsSettings passes false for
    // the other direction. A blank value skips the conversion both ways.
    s.password = stored.isEmpty() ? QString() : ScrambleSetting(stored, true);
    // Prefix and suffix are not trimmed, so spaces at their edges become part of each message
    // sent.
    s.prefix = r.value(9).toString();
    s.suffix = r.value(10).toString();
    // A null reads as 0, so sending stays off until the column holds 1.
    s.enabled = r.value(11).toInt() == 1;
    // An empty string stands for no value, which keeps it distinct from a stored 0.
    s.remindBelow = r.value(12).isNull() ? QString() : QString::number(r.value(12).toInt());
    return s;
}

// Writes the complete settings row. A template kind missing from s.templates is overwritten with
// an empty value, so a caller that changes one field should start from what loadSmsSettings
// returned.
StepResult saveSmsSettings(const Workstation& ws, const SmsSettings& s)
{
    if (!ws.right(Right::SmsSettings)) return StepResult::refuse(smstext::NoRight);
    // the count as typed, or its refusal: never the digits picked out of it ("1e5" is not 15)
    const QString digits = s.remindBelow.trimmed();
    // Nine digits at most keep the value within an int: 999999999 fits below 2147483647, while ten
    // digits might not. Blank input is not whole either, but it is let through below and stored as
    // null.
    bool whole = !digits.isEmpty() && digits.size() <= 9;
    // Compares with '0' to '9' directly, since QChar::isDigit would also accept the digits of
    // other scripts.
    for (const QChar c : digits) whole = whole && c.unicode() >= '0' && c.unicode() <= '9';
    if (!digits.isEmpty() && !whole) return StepResult::refuse(QStringLiteral("短信剩余条数输入错误！"), QStringLiteral("Dxshengyu"));
    // what the columns cannot keep is refused by its box, not by the server with none named
    // (the database counts characters; the password is kept as the hex of its encryption)
    const QString password = s.password.isEmpty() ? QString() : ScrambleSetting(s.password, false);
    const struct {
        qsizetype length;
        int most;
        const char* caption;
        const char* box;
    } bounds[] = {{s.code.trimmed().toUcs4().size(), 50, "短信帐号", "DxCode"},
                  {password.size(), 512, "帐号密码", "DxPwr"},
                  {s.prefix.toUcs4().size(), 50, "签名前缀", "DxQianzui"},
                  {s.suffix.toUcs4().size(), 50, "签名后缀", "DxHouzui"}};
    // The first field over its limit is reported, in the order of the table; exactly 50 characters
    // still pass.
    for (const auto& b : bounds)
        if (b.length > b.most)
            return StepResult::refuse(QString::fromUtf8(b.caption) + QStringLiteral("太长，不能保存！"), QString::fromLatin1(b.box));
    Transaction t(ws.connection());
    ws.connection().execute(
        QStringLiteral("update SysSetInfo set ZulinUserDx = :k1, ZulinSjDx = :k2, ZulinJieSDx = :k3, ZulinKehuDx = :k6, "
                       "ZulinJifenDx = :k7, ZulinTixianDx = :k8, ZulinPensonDx = :k9, DxCode = :code, DxPwr = :pwr, "
                       "DxQianzui = :pre, DxHouzui = :suf, Dxqiyong = :on, Dxshengyu = :rest where Infocode = 1"),
        {{QStringLiteral(":k1"), s.templates.value(1)},
         {QStringLiteral(":k2"), s.templates.value(2)},
         {QStringLiteral(":k3"), s.templates.value(3)},
         {QStringLiteral(":k6"), s.templates.value(6)},
         {QStringLiteral(":k7"), s.templates.value(7)},
         {QStringLiteral(":k8"), s.templates.value(8)},
         {QStringLiteral(":k9"), s.templates.value(9)},
         {QStringLiteral(":code"), s.code.trimmed()},
         {QStringLiteral(":pwr"), password},
         {QStringLiteral(":pre"), s.prefix},
         {QStringLiteral(":suf"), s.suffix},
         {QStringLiteral(":on"), s.enabled ? 1 : 0},
         {QStringLiteral(":rest"), digits.isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(digits.toInt())}});
    ws.writeLog(QStringLiteral("短信帐号及模版设置"), QStringLiteral("保存短信帐号及模版设置"));
    t.commit();
    return StepResult::done();
}

// Both strings are empty when sysinfo has no row.
std::pair<QString, QString> companyNameAndPhone(Connection& db)
{
    SqlResult r = db.run(QStringLiteral("select COMname, tel from sysinfo limit 1"));
    if (!r.next()) return {};
    return {r.value(0).toString().trimmed(), r.value(1).toString().trimmed()};
}

// ---------------------------------------------------------------------------- promotion

StepResult checkPromotion(const PromotionInput& in)
{
    // Two ways to give the numbers: a prefix with a begin and an end, or a list with one number a
    // line. The other way's fields are not looked at. Each refusal names the box to correct.
    if (in.range) {
        const QString p = in.prefix.trimmed(), b = in.begin.trimmed(), e = in.end.trimmed();
        if (p.isEmpty()) return StepResult::refuse(QStringLiteral("请输入号码前缀.."), QStringLiteral("HaomaQianzui"));
        // The length is that of the trimmed text, a leading "+" included.
        if (p.size() < 7) return StepResult::refuse(QStringLiteral("请输入号码前缀大于等于7位.."), QStringLiteral("HaomaQianzui"));
        if (b.isEmpty() || e.isEmpty()) return StepResult::refuse(QStringLiteral("请输入号码段.."), b.isEmpty() ? QStringLiteral("BeginHao") : QStringLiteral("EndHao"));
        // A prefix of 7 leaves room for 4 more characters, so begin and end may be up to "9999"; a
        // prefix of 8 leaves 3. promotionNumbers counts on this for its padding width.
        if (p.size() + b.size() > 11)
            return StepResult::refuse(QStringLiteral("号码段开始数长度+号码前缀长度不能超过11位.."), QStringLiteral("BeginHao"));
        if (p.size() + e.size() > 11)
            return StepResult::refuse(QStringLiteral("号码段结束数长度+号码前缀长度不能超过11位.."), QStringLiteral("EndHao"));
        // the numbers made of them are numbers: digits only (the prefix may begin with "+")
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        const QString bare = p.startsWith(QLatin1Char('+')) ? p.mid(1) : p;
        // The prefix is tested without its "+", and a "+" alone or within the number fails the
        // pattern.
        for (const auto& [text, box] : {std::pair{bare, "HaomaQianzui"}, std::pair{b, "BeginHao"}, std::pair{e, "EndHao"}})
            if (!digits.match(text).hasMatch())
                return StepResult::refuse(QStringLiteral("号码前缀和号码段只能是数字.."), QString::fromLatin1(box));
    } else if (in.list.trimmed().isEmpty()) {
        return StepResult::refuse(QStringLiteral("请输入要发送的号码.."), QStringLiteral("MemoHaomaList"));
    } else {
        // one number a line, each line named by its place in the box
        const QStringList lines = in.list.split(QLatin1Char('\n'));
        // Blank lines pass but still count, so the number in the message is the line's place as
        // the user sees it.
        for (int i = 0; i < lines.size(); ++i)
            if (!lines[i].trimmed().isEmpty())
                if (const QString fault = smsPhoneFault(lines[i]); !fault.isEmpty())
                    return StepResult::refuse(QStringLiteral("第%1行：").arg(i + 1) + fault, QStringLiteral("MemoHaomaList"));
    }
    // Each text needs content, and the box is named by index: the first is Note0. An empty list of
    // texts passes.
    for (int i = 0; i < in.texts.size(); ++i)
        if (in.texts[i].trimmed().isEmpty())
            return StepResult::refuse(QStringLiteral("请输入") + in.captions.value(i) + QStringLiteral("后才发送.."),
                                      QStringLiteral("Note%1").arg(i));
    return StepResult::done();
}

// Expects input that checkPromotion has accepted; the conversions below do not report text that is
// not a number.
QStringList promotionNumbers(const PromotionInput& in)
{
    QStringList out;
    if (!in.range) {
        for (const QString& line : in.list.trimmed().split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) out << line.trimmed();
        return out;
    }
    const QString prefix = in.prefix.trimmed();
    // The check limits prefix plus begin to 11 and refuses an empty begin, so the width is at
    // least 1.
    const int width = 11 - int(prefix.size());
    const qlonglong from = in.begin.trimmed().toLongLong(), to = in.end.trimmed().toLongLong();
    // Padding restores the zeros lost in the conversion. Prefix "1000000" with begin "8" and end
    // "11" has width 4 and gives 10000000008, 10000000009, 10000000010 and 10000000011. A begin
    // above the end gives an empty list.
    for (qlonglong v = from; v <= to; ++v) out << prefix + QString::number(v).rightJustified(width, QLatin1Char('0'));
    return out;
}

QString promotionText(const QString& text, const QString& number)
{
    QString t = text.trimmed();
    // For an 11-digit number these are the last four digits: 10000000008 gives "0008". A number of
    // 7 characters or fewer puts nothing in the placeholder's place.
    t.replace(QStringLiteral("（尾号）"), number.mid(7, 4));
    return t;
}

} // namespace service
