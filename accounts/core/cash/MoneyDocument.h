// Money documents: every movement of money through the cash and bank accounts is one row
// of FinSyInfo, a receipt (SyInout 0) or a payment (SyInout 1) of a source kind (SyType),
// its total split over one cash account, up to three bank accounts, the member's stored
// value and vouchers (receipts from members only) and one "other" item that passes through
// no account. A row is written once and never edited.
//
// The dialogs of the family (sales receipt, purchase payment, recharge receipt, other
// receipts and payments) share this engine: a MoneyRow holds what the dialog's boxes say,
// a MoneyProfile what sets the dialog apart (direction, numbering, print kind, the order and
// sentences of its header checks), and MoneyBook checks and saves:
//
//   MoneyBook book(Workstation::program());
//   if (StepResult r = book.check(row, MoneyProfile::salesReceipt()); !r) return r;
//   const Result<SavedMoney> saved = book.save(row, MoneyProfile::salesReceipt(), {lockDocument, followUps});
//   if (saved) print(saved->SyRecnum);
//
// A save runs in a transaction of its own (a dialog opened by another document's print or
// approval opens after that step has committed, never inside it): the row, its number and
// the dialog's follow-ups (settling the source document, the member's stored value,
// vouchers, the partner ledger) are written together or not at all. The book keeps the
// document core every engine shares (its workstation, the FinSyInfo table and the log).
#pragma once

#include "Workstation.h"
#include "docs/DocumentCore.h"
#include "core/Currency.h"
#include "core/Step.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class Connection;

namespace accounts {

enum class MoneyDirection : int {
    Receipt = 0,   // money into the accounts: "收款"
    Payment = 1,   // money out: "付款"
};

// Source kinds (SyType): why the money moved.
namespace moneysource {
constexpr int MemberRecharge = 1;        // recharge or withdrawal of stored value
constexpr int OtherIncomeExpense = 2;    // other income (receipt) or expense (payment) document
constexpr int ExpenseApplication = 3;
constexpr int ExpenseReimbursement = 4;
constexpr int Purchase = 11;             // purchase receipt, return or price change
constexpr int Sales = 12;                // sales outbound document or sales return
constexpr int Outsourcing = 13;          // outsourcing order of production
constexpr int FreeStanding = 100;
constexpr int Transfer = 200;            // one side of an account transfer
} // namespace moneysource

// "收款" or "付款".
QString MoneyDirectionText(int SyInout);
// The wording the receipt and payment lists show for a source kind and direction
// ("销售收款", "其他付款", "账务转入"); empty for kinds without one.
QString MoneySourceText(int SyType, int SyInout);

// The summary of a row: the caller's note, or the dialog's own wording when there is none,
// followed by "(" + summary + ")" when the operator typed a summary.
QString ComposeComeNote(const QString& note, const QString& fallback, const QString& summary);

// One account of the split as its boxes hold it: the account chosen from the picker (0:
// none) and the amount typed (nullopt: the box holds no valid amount).
struct AccountAmount {
    int accountId = 0;
    std::optional<Currency> amount;
    bool chosen() const { return accountId > 0; }
};

// One money document as its dialog holds it, before it is written.
struct MoneyRow {
    int SyType = 0;
    int FixNum = -1;                    // the source record; -1 free-standing
    // The dialog's text boxes; nullopt for a column the dialog does not write.
    std::optional<QString> CarCode, CustomCode, UserName;
    // The member the row names, by record (0: none): whose stored value it uses, whose
    // recharge it receives. CustomCode is the code the dialog showed, kept as text; the
    // member's money always goes by this id, whatever the member's code is by then.
    int CustomID = 0;
    int ClientID = 0;                   // 0: none (NULL)
    int DepartID = 0;                   // 0: none chosen
    QString SyMan;                      // the person who took or paid out the money
    // The person box's caption and text as the dialog showed them: a save refused because
    // the person was deleted meanwhile names him by them.
    QString SyManCaption, SyManText;
    QDateTime SyDate;                   // invalid: the box holds no valid date and time
    QString Notes;
    std::optional<Currency> SumMoneys;  // nullopt: the total box holds no valid amount
    AccountAmount Cash, Bank, Bank2, Bank3;
    // Dialogs with a member part: the stored value used, the member's stored value as
    // shown (nullopt: none shown), the vouchers and their amount.
    bool memberPart = false;
    std::optional<Currency> HYMoney, OldHYMoney;
    QString DJQCodeList;
    std::optional<Currency> DJQMoney;
    QString OnthName;
    std::optional<Currency> OnthMoney;
    QString ComeNote;
    // What the dialog showed as still open on the document the row settles (its label, or the
    // total it proposed): nullopt when it showed none. The save compares it with the document
    // under its lock; money typed beyond it is paid all the same.
    std::optional<Currency> shownOpen;
};

// The header boxes a dialog checks before its split, each with the dialog's sentence.
enum class HeaderField {
    Department,   // DepartID chosen
    Partner,      // ClientID chosen
    Date,         // SyDate a valid date and time
    Person,       // SyMan chosen
    Total,        // SumMoneys a valid amount
};
struct HeaderCheck {
    HeaderField field;
    QString message;
};

// What sets one dialog of the family apart.
struct MoneyProfile {
    MoneyDirection direction = MoneyDirection::Receipt;
    int numberingKind = 0;   // 26 receipts, 27 payments, 35 transfers
    int printKind = 0;       // PrintDocument's kind for "保存打印"
    QVector<HeaderCheck> headerChecks;
    QString sumMessage;      // the split does not add up to the total

    // "销售收款" (TFrmShoukuanSell): receipt, kind 26, print kind 23.
    static const MoneyProfile& salesReceipt();
    // "收款" of a member's recharge (TFrmFinSyInfo): receipt, kind 26, print kind 14.
    static const MoneyProfile& memberReceipt();
};

// A row as saved.
struct SavedMoney {
    int SyRecnum = 0;
    QString DanJucode;
    Currency total;
};

// The document a row settles, as its row stands under the save's lock.
struct HeldDocument {
    // Its own amount, whose sign is the way its money goes (negative for a return, a red
    // reversal's copy, a withdrawal).
    Currency amount;
    // The partner it is booked to now (0: none); nullopt for a document that has none the
    // row must match.
    std::optional<int> partner;
    // The member it names now (0: none); nullopt for a document without a member.
    std::optional<int> member;
    // What is still open on it now (its amount less what its money documents paid); nullopt
    // for a document that keeps no such sum.
    std::optional<Currency> open{};
    // Its state column (InOutFlags) as it stands.
    int flags = 0;
    // Whether it lies in the operator's scopes (DocumentScopeTest), read with the lock.
    bool inScope = true;
};

// Where a document a money row settles must lie for the operator: the scopes of the lists
// that show it — its department (DepartID), warehouse (StoreID) and partner (ClientID, of
// the document's partner kind) and, under "own records only" (104060), its maker.
struct DocumentScope {
    PartnerKind partners = PartnerKind::Any;
    QString makerColumn;   // empty: own records do not apply
};
// The operator's scopes over a document row as one condition on alias's columns (no alias:
// unqualified), "true" where none limits him; the operator's code is bound into params. The
// same test serves the look-up of a typed number and the save's lock.
QString DocumentScopeTest(const Workstation& ws, const DocumentScope& scope, SqlParams& params,
                          const QString& alias = QString());

// The dialog's own work inside the save's transaction.
// What a money row's save asks of the document it settles, where the statement that holds
// the document tests it (MoneySaveSteps::oneTrip): the row's total not 0 and of the document's
// way, the document booked to the row's partner, still as open as the dialog showed it (none
// shown: not tested), naming the row's member (0: not tested), carrying the state bits
// flags, and in the operator's scopes.
struct HeldGuard {
    Currency total;
    int partner = 0;
    std::optional<Currency> shownOpen;
    int member = 0;
    int flags = 0;
};

struct MoneySaveSteps {
    // A row that names its document (FixNum > 0) is saved only with this: it locks the
    // document's row for the save and returns it as it stands (HeldDocument), or the
    // dialog's refusal when the document does not exist (any longer).
    std::function<Result<HeldDocument>(Connection& db)> document;
    // Instead of document, where one statement locks the document and nothing before the row
    // is written depends on its answer (a receipt or payment that settles a stock document):
    // it sends that statement ahead (Connection::runAhead), so that it goes in the round trip
    // of the statement that writes the row, and returns how to read its answer. The document
    // is then judged once both have answered: a refusal undoes the row with the rest of the
    // save, as any refusal does. Not with lock, which must follow the document's lock.
    //
    // guard, where the save goes with its commit in one round trip (oneTrip): what the save's
    // judgement of the document asks of it, for the statement to test (HoldStockDocumentAhead),
    // with what the caller's own judgement adds to it.
    std::function<std::function<Result<HeldDocument>()>(Connection& db, HeldGuard* guard)> documentAhead;
    // The save may go with its commit in one round trip (Connection::commitWith) where it
    // sends nothing before the row's statement: followUps write nothing for this row, and
    // documentAhead hands its guard on. A save the statements find refused is then rolled
    // back and done again in the usual way, which gives the refusal its words.
    bool oneTrip = false;
    // Then, before the row is written: lock and re-read what else the save depends on (the
    // document's state), so that rows are always locked in the same order.
    std::function<StepResult(Connection& db)> lock;
    // Rows that go with the money row, written by the statement that writes it: an INSERT …
    // SELECT … FROM m, m being the row as written (m.SyRecnum, m.DanJucode); its values in
    // withRowValues, named apart from the row's own (":y…" serves). Nothing when the row is not
    // written.
    QString withRow;
    SqlParams withRowValues;
    // After the row is numbered: settle the source, the member's stored value, vouchers,
    // the partner ledger. A refusal undoes the whole save.
    std::function<StepResult(Connection& db, const SavedMoney& saved)> followUps;
};

class MoneyBook {
public:
    explicit MoneyBook(Workstation env);
    const Workstation& env() const { return core_.env(); }

    // The header checks in the profile's order; each refusal focuses nothing.
    StepResult checkHeader(const MoneyRow& row, const MoneyProfile& profile) const;
    // The split: the total and every amount of the split stay below Currency::amountLimit()
    // (each refused by its name, "现金金额超出范围（…）！"), so no sum of them can wrap; each
    // account with an amount needs its account and each chosen account an amount (cash, then
    // banks 1 to 3); the stored value used may be neither negative nor more than is shown, and
    // stored value other than 0 needs the member whose it is; a voucher amount needs voucher
    // codes, may not be negative, needs usable vouchers with system parameter 7 = 1, and may
    // not exceed the face values of the usable vouchers listed; an "other" amount needs its
    // name; the counted amounts must add up to the total within 0.0001; then every part has
    // the sign of the total or is zero (a return or reversal is paid back in negative parts; a
    // part against the total would move money between accounts inside one document, which is
    // a transfer's), refused with MoneyPartAgainstTotal focusing the part's box. Throws DbError.
    StepResult checkSplit(const MoneyRow& row, const MoneyProfile& profile) const;
    StepResult check(const MoneyRow& row, const MoneyProfile& profile) const;

    // Writes the row, numbered in its one INSERT (the profile's numbering kind; the row's
    // record id as text when the series yields nothing), then the dialog's follow-ups, all in
    // one transaction: the row as saved. A row that names a document (FixNum > 0) first locks
    // it (steps.document): a document that is gone refuses the save, one outside the
    // operator's scopes is refused with OutsideScopeText, and the money must go the
    // document's way — not zero, and negative exactly when the document's amount is
    // (MoneyAmountAgainstDocument). The row is booked to the partner and member the locked
    // document names now: a row that names another partner (the document was moved to
    // another customer or supplier since the dialog read it) is refused with
    // MoneyPartnerChanged; a row whose dialog showed an open amount other than the document's
    // now (another dialog has paid it, or its amount was corrected) with MoneyOpenChanged, so
    // two dialogs showing the same open amount never both pay it; one that names another
    // member than the document's with MoneyMemberChanged; a row may name no member. Paying
    // beyond what is open stays allowed: a clerk who types more than the dialog shows pays
    // it, and one who reopens sees what is open and may pay beyond it. The checks
    // (check()) run again inside the transaction, whatever the caller checked before. The
    // accounts the row names are held for the save and must still be accounts of their kind
    // (cash, bank), else the split's "请选择现金科目！" or bank sentence refuses it. A refusal
    // rolls back everything of this save; a database failure too, and throws DbError.
    Result<SavedMoney> save(const MoneyRow& row, const MoneyProfile& profile, const MoneySaveSteps& steps) const;

private:
    Result<SavedMoney> saveOnce(const MoneyRow& row, const MoneyProfile& profile, const MoneySaveSteps& steps, bool oneTrip) const;

    DocumentCore core_;
};

// The refusal of a part of the split that goes against its total, naming both:
// "收银金额为正数时，现金金额不能为负数：各项金额须为正数或零（账户之间转款请用“账务转移”）！",
// "收银金额为负数时，银行金额不能为正数：各项金额须为负数或零！" (a return, a withdrawal),
// "付款金额为零时，现金金额也须为零（账户之间转款请用“账务转移”）！".
QString MoneyPartAgainstTotal(const QString& partName, const QString& totalName, Currency total);

// The refusal of money that does not go its document's way: "收款金额必须大于零！" /
// "付款金额必须大于零！" for a document of positive amount, and for one of negative amount (a
// return, a reversal's copy) "单据金额为负数（退货、红冲），收款金额必须小于零！" or its 付款 form.
QString MoneyAmountAgainstDocument(MoneyDirection direction, bool negativeDocument);

// The refusal of a row whose document is booked to another partner now than the row names
// (partnerName, empty for none): "该单的往来单位现在是“…”，与本次收款的往来单位不同（该单可能已被
// 特权修改），本次没有保存，请重新打开该单后再收款！", or its 付款 form.
QString MoneyPartnerChanged(MoneyDirection direction, const QString& partnerName);

// The refusal of a row whose dialog showed another open amount than its document has now
// under the lock, naming both: "该单打开后已有其他收款或单据金额已修改：未收金额由100.00变为
// 40.00，本次没有保存，请重新打开该单后再收款！", or its 付款 form ("未付金额").
QString MoneyOpenChanged(MoneyDirection direction, Currency shown, Currency now);

// A member as the receipts show it.
struct MemberStanding {
    int CustomID = 0;
    QString CustomCode, CustomName;
    Currency DanMoneys;   // stored value
};
// A member that is not stopped, by record; nullopt when none (or id <= 0). A document names
// its member by record, never by the code it stored, which the member editor may since have
// given to another member. Throws DbError.
std::optional<MemberStanding> MemberById(Connection& db, int customId);

// What a money document settles on the stock document it names: its SYmoneys grow by
// amount, SYDate follows PaidDateAfter, and its agreed date NextSkDate becomes nextDate
// (NULL when invalid); with ledgerToo the partner ledger's settled sum SKMoneys grows by the
// amount too, SKDate following the same rule (the money posted to the ledger,
// PostLedgerPayment's document part). HoldStockDocument writes it.
struct DocumentSettlement {
    Currency amount;
    QDateTime nextDate;
    bool ledgerToo = false;
};

// When a document counts as fully paid, for every settlement of a stock document (the
// document's SYmoneys and SYDate, the partner ledger's SKMoneys and SKDate).
//
// A cashier takes what the customer hands over, and the money document records it whole: a
// payment beyond what is open is never refused. The document is then fully paid — what it
// owed is covered — and the surplus stands in the partner ledger as money paid beyond the
// goods, where the next document or a refund settles it. So a document is fully paid once
// the amount settled reaches its amount in the document's own direction (DJMoneys − paid <= 0
// for a sale or purchase, >= 0 for a return, whose amount is negative), and a settlement that
// takes it back below opens it again (the money steps take no money against a document's
// way, so only a correction of the paid sum does). The paid date is the moment it
// first became fully paid: a further payment on a paid document keeps it.
//
// The SQL of the new paid date, for an UPDATE of StoreGoodsInOut that adds the bound amount
// :m to paidColumn; its right-hand sides see the row before the update.
QString PaidDateAfter(const QString& paidColumn, const QString& dateColumn);
// Locks the document's row for the caller's transaction (on ws's connection) and gives it as
// it stands: its amount (DJMoneys, 0 when empty), its partner (ClientID) and its member
// (CustomID), 0 for none, what is open (DJMoneys − SYmoneys), its state and whether it lies
// in ws's scopes (scope), all read by the statement that locks it; nullopt when there is no
// such document of those types. With settle, the same statement settles it too, and what it
// gives is the document as it stood before: a caller that refuses what it reads rolls the
// settlement back with its save. Throws DbError (a lock held too long by another workstation
// gives up after the connection's lock timeout).
std::optional<HeldDocument> HoldStockDocument(const Workstation& ws, int InOutRecnum, const QVector<int>& types,
                                              const DocumentScope& scope, const DocumentSettlement* settle = nullptr);
// The same statement sent ahead (Connection::runAhead) in the caller's transaction: the
// document as HoldStockDocument gives it, read by the function returned once the statement has
// gone with the next one.
// With guard, the statement fails (Connection::kStepRefused) unless the document is there and
// as the guard asks.
std::function<std::optional<HeldDocument>()> HoldStockDocumentAhead(const Workstation& ws, int InOutRecnum, const QVector<int>& types,
                                                                    const DocumentScope& scope, const DocumentSettlement* settle = nullptr,
                                                                    const HeldGuard* guard = nullptr);

// Pays part of a receipt from a member's stored value: the member (by record) loses amount
// of stored value by a guarded update that takes it only while the stored value, as it
// stands at the moment of saving, is at least the amount (never below 0 by a use), and one
// journal row of CustomInfo_Xf (kind 1, "抵扣余额", numbered with kind 29) records the
// use with the balance before it. Refused with "冲抵余额不能为负数！" for a negative amount
// (a use never adds stored value) and with "客户余额不足！" when the stored value does not
// cover the amount or the member does not exist. Runs in the caller's transaction; throws
// DbError.
StepResult UseMemberBalance(Connection& db, const QString& operatorId, int customId, Currency amount, int departId);

// The member part of a saved receipt (dialogs with a member part): the stored value used
// from the member the row names by record (UseMemberBalance; stored value other than 0
// without a member is refused with
// "客户余额不足！") and the vouchers listed (MarkCouponsUsed for the voucher amount: a
// voucher is marked used only when it pays a part of it, each at most its face value; a
// listed voucher that cannot be used here today refuses the receipt with its state, an
// amount above what the vouchers can pay with "代金券额不能大于代金券金额：…"; vouchers
// listed without a voucher amount, or after the amount is covered, stay untouched). The
// saved row lists the vouchers that paid. Runs in the save's transaction; throws DbError.
StepResult SettleMemberPart(Connection& db, const QString& operatorId, const MoneyRow& row, const SavedMoney& saved);
// Whether SettleMemberPart has nothing to write or refuse for row (no stored value taken from
// a member, no vouchers).
bool MemberPartIdle(const MoneyRow& row);

} // namespace accounts
