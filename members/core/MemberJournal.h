// The members' points and stored value: every change is one row of the journal CustomInfo_Xf
// written in the same transaction as the change of CustomInfo.DanJifen / DanMoneys. The
// balances move by guarded "+ delta" updates on the locked member row, so two workstations
// never lose each other's change and no balance is taken below zero by a withdrawal, a
// redemption or points taken away; "before" values come from that locked row.
//
// Recharge and withdrawal (充值提现, kind 1, numbered 29), redemption (积分兑换, kind 2,
// numbered 30), points clearing (积分清理, kind 3, no number), and the statement of the
// transaction history (消费明细).
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "lists/ListQuery.h"
#include "names/PrintKinds.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Connection;

namespace members {

enum class JournalKind : int { Purchase = 0, Recharge = 1, Redemption = 2, Clearing = 3 };

// A member as the recharge dialog shows it.
struct MemberCard {
    int CustomID = 0;
    QString CustomCode, CustomName, CustomTel, CustomAdder, CustomSex, Notes;
    int CustomType = 0, DepartID = 0;
    QDate BirthDate;   // invalid when none or before 1901-01-02
    Currency DanJifen, DanMoneys;
};

// The member by id; nullopt when there is none. Throws DbError.
std::optional<MemberCard> loadMember(Connection& db, int customId);
// The first member not stopped whose code or phone is the trimmed text (codes compared
// without regard to case), among the members the operator's list shows him (his department
// scope); 0 when none. Throws DbError.
int findMember(const Workstation& ws, const QString& codeOrPhone);
// A gift's points per piece; nullopt when no gift has that name. Throws DbError.
std::optional<Currency> giftPoints(Connection& db, const QString& gift);

// What the recharge or redemption dialog hands over.
struct JournalEntry {
    JournalKind kind = JournalKind::Recharge;   // Recharge or Redemption
    int CustomID = 0;
    int DepartID = 0;          // 处理部门
    QString JsrMan;            // 经办人员 (staff code)
    QString JsrName;           // his name as the dialog showed it (a refusal names him)
    QDateTime XFDate;          // 办理日期
    QString Notes;             // 说明
    // recharge: the points and the amount typed (nullopt: left empty or no amount)
    std::optional<Currency> Jifen, CzMoneys;
    // redemption: the gift and the number of pieces
    QString gift;
    int quantity = 0;
};

struct SavedJournal {
    int XFRecnum = 0;
    QString XFCode;
    Currency OldJifen, OldCzMoneys;
    std::optional<Currency> Jifen, CzMoneys;
};

// Messages of the journal's refusals.
namespace journaltext {
inline const QString NoMember = QStringLiteral("客户编号|会员编号不能为空!");
inline const QString NoDepartment = QStringLiteral("处理部门不能为空!");
inline const QString NoHandler = QStringLiteral("经办人员不能为空!");
inline const QString NoGift = QStringLiteral("请选择要兑换的商品!");
inline const QString NoQuantity = QStringLiteral("请输入要兑换的数量!");
inline const QString PointsShort = QStringLiteral("当前积分余额不足，不能兑换!");
inline const QString NothingCharged = QStringLiteral("充值积分或金额必须充值一个!");
inline const QString MoneyShort = QStringLiteral("客户余额不足，不能提现!");
inline const QString PointsTakenShort = QStringLiteral("客户积分不足，不能扣减!");
inline const QString MemberGone = QStringLiteral("该客户信息不存在,请重新查询!");
inline const QString NoRight = QStringLiteral("您没有此项操作的权限!");
inline const QString ReceiptCancelled = QStringLiteral("收银取消，请重新保存后操作！");
inline const QString ReceiptDiffers = QStringLiteral("收银金额与充值金额不符，请重新保存后操作！");
inline const QString Saved = QStringLiteral("保存成功!");
inline const QString SaveFailed = QStringLiteral("保存失败,请重新操作!");
inline const QString NoSms = QStringLiteral("未发送短信：");
inline const QString RechargeCaption = QStringLiteral("充值提现");
inline const QString RedemptionCaption = QStringLiteral("积分兑换");
inline const QString RowGone = QStringLiteral("该记录不存在,请重新查询!");
inline const QString NotReprintable = QStringLiteral("只有充值提现和积分兑换的记录可以特权打印!");
} // namespace journaltext

// The checks of the entry that need no database, in the dialog's order after the member
// box: department, handler, then the gift and quantity, or something charged.
StepResult checkEntry(const JournalEntry& e);

// Whether a recharge of this entry takes its money through the member receipt: system
// parameter 9 is 1 and an amount other than zero is charged.
bool rechargeNeedsReceipt(const Workstation& ws, const JournalEntry& e);

// Saves the entry in one transaction: the right (300300 / 300400) checked again, the member
// row locked and its balances moved by the delta (a redemption needs the gift's points ×
// quantity, read here, on the member; a withdrawal or points taken cannot go below zero), the
// journal row with the balances before, its number (kind 29 or 30; the record id when the
// numbering gives none), then, when given, the money document of the recharge
// (receipt(db, saved); a refusal rolls everything back and is answered). A recharge that
// needs its receipt (rechargeNeedsReceipt) is refused without one, and unless a receipt of
// the journal row (FinSyInfo source kind 1) of exactly the amount charged stands when
// receipt() returns ("收银取消…", "收银金额与充值金额不符…"): stored value never moves
// without its money. The operation-log line (journalLogRemark, under the dialog's caption) is
// one more statement of the save, committed with it. Throws DbError after rolling back.
Result<SavedJournal> saveJournal(const Workstation& ws, const JournalEntry& e,
                                 const std::function<StepResult(Connection&, const SavedJournal&)>& receipt = {});

// The operation-log remark of a saved entry ("充值提现 客户编号：HY01 充值积分：12.5 充值金额：200.00"):
// money with two decimals, points without trailing zeros.
QString journalLogRemark(const JournalEntry& e, const QString& customCode, const SavedJournal& s);

// Queues the member's SMS of a committed journal row when system parameter 19 asks for it
// (1 or 2 for recharges, 1 or 3 for redemptions), its amounts written as the log writes them;
// false when nothing was queued. A member without a number gets none; one whose number is not
// one number (smsPhoneFault) gets none either, refused with NoSms + why, for the dialog to tell.
// Under the right of the journal kind, as the entry itself (journaltext::NoRight). Throws
// DbError.
Result<bool> queueJournalSms(const Workstation& ws, JournalKind kind, int XFRecnum);

// ---------------------------------------------------------------------------- clearing
enum class ClearingWay { All = 0, Half = 1, Custom = 2 };

struct ClearingOrder {
    int CustomType = 0;        // 0: every type
    int DepartID = 0;          // 0: every department of the scope
    ClearingWay way = ClearingWay::All;
    QString ratioText;         // 清理比例
    QString note;              // 清理说明; empty: the way's own note
};

struct ClearingDone {
    int members = 0;
};

namespace clearingtext {
inline const QString NoRatio = QStringLiteral("请输入自定义比例..");
inline const QString RatioAboveOne = QStringLiteral("输入自定义比例不能大于1..");
inline const QString NothingToClear = QStringLiteral("没有可清理的数据..");
inline const QString Done = QStringLiteral("清理成功！");
inline const QString Caption = QStringLiteral("积分清理");
} // namespace clearingtext

// The note a clearing writes when none is typed ("积分清零", "积分对半清理", "积分清理30%").
QString clearingNote(ClearingWay way, Currency ratio);

// Clears the share ratio of the points of every member with points (or of one type, one
// department) within the operator's department scope, stopped members included: per member
// one journal row of kind 3 and DanJifen moved by −round(balance × ratio, 4) on the locked
// row, the whole run in one transaction (a failure leaves every member as it was, and a
// second run finds the points as the first left them). Throws DbError.
Result<ClearingDone> clearPoints(const Workstation& ws, const ClearingOrder& order);

// ---------------------------------------------------------------------------- history
// 查询类型 of the history, in the order of its items: the journal's kinds, and the stored value
// of kind 1 told apart as the reports tell it, so that 充值提现 lists the money members paid
// in or took out, and stored value used on or given back with a receipt (余额抵扣) and a
// balance changed in the member editor (余额调整) are listed under their own names.
enum class HistoryKind : int {
    All = 0,
    Purchase = 1,       // 购物消费
    Recharge = 2,       // 充值提现
    Redemption = 3,     // 积分兑换
    Clearing = 4,       // 积分清理
    BalanceUsed = 5,    // 余额抵扣
    BalanceAdjusted = 6 // 余额调整
};

struct HistoryFilter {
    QDate from, to;                    // 发生日期, always applied
    QString code, name, phone, address, sex, notes;
    int CustomType = 0, DepartID = 0;  // 0: any
    int state = 1;                     // 客户状态: 0 全部, 1 正常, 2 停用
    int kind = 0;                      // 查询类型: a HistoryKind
};

// The items of 查询类型, in HistoryKind's order.
QStringList historyKindNames();

// The journal rows with their members, newest first; XFtypeName names each row's HistoryKind.
// A row is business of the department that handled it (处理部门), as 部门统计, 门店表 and
// 客户统计 count it: the operator's department scope and the chosen 部门 apply to that
// department, whichever department the member belongs to (rows without one stay in the scope).
ListQuery historyQuery(const HistoryFilter& f, const DataScopes& scopes);

// What 特权打印 prints of a journal row of that kind and source: a recharge or withdrawal
// (XFtype 1, XFSource 0) its slip (会员充值提现单), a redemption its 积分兑换单; nothing for
// any other row: stored value used on a receipt and an editor's adjustment were no payment.
std::optional<PrintKind> reprintKind(int XFtype, int XFSource);

struct JournalReprint {
    QString XFCode;
    PrintKind kind = PrintKind::MemberRecharge;
};

// 特权打印 of 消费明细, checked on the row as it stands: without right 300803 refused
// (journaltext::NoRight), a row that is gone refused (RowGone), a row reprintKind gives nothing
// for refused (NotReprintable); else the number and print kind to print it again by.
// Throws DbError.
Result<JournalReprint> journalReprint(const Workstation& ws, int XFRecnum);

} // namespace members
