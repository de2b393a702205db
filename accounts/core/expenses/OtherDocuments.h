// The income and expense documents of qtsk, one engine for its four kinds: other income (0),
// other expense (1), expense applications (2) and expense reimbursements (3). A document is
// one row: saved (flags 0), printed (bit 1), approved (bit 2), red-reversed (bit 4, with a
// negated "-HC" copy that carries the same bits). A kind's profile says what sets it apart
// (texts, rights, numbering, lookup lists, the money form its approval offers); the steps
// are the same for all four:
//
//   OtherDocuments docs(OtherDocKind::Reimbursement, Workstation::program());
//   if (StepResult r = docs.check(in); !r) return r;
//   const Result<SavedOtherDoc> saved = docs.save(in);
//   const Result<OtherDocMoneyStep> a = docs.approval(id, lifecycle::shown(docs.profile().life, list));
//   // a->openMoneyForm: the payment is entered first, then
//   const Result<OtherDocMoneyStep> done = docs.approve(id, a->shown, payment);
//
// Every kind lives the shared life cycle (docs/LifeCycle.h): its profile's `life` describes
// it once, and save, print marks, approval, red reversal and delete are the shared steps,
// each one transaction that locks the document's row and takes its flags from the locked
// row. What is the family's own goes along inside them: the money an approval or a red
// reversal takes, the reversal's negated "-HC" copy, and the log line with the number and
// amount. Where the kind's parameter asks for the money with an approval or a red reversal,
// the money is entered first (nobody decides while a transaction is open) and the step saves
// it together with the approval or reversal: a cancelled payment approves nothing. A
// reversal moves back only the money the document's approval moved.
#pragma once

#include "cash/MoneyDocument.h"
#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "docs/LifeCycle.h"
#include "lists/ListQuery.h"
#include "names/NumberingKinds.h"
#include "names/Rights.h"
#include "names/SysParams.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>
#include <utility>

namespace accounts {

enum class OtherDocKind : int { Income = 0, Expense = 1, Application = 2, Reimbursement = 3 };

namespace otherflag {
constexpr int Printed = 1;
constexpr int Approved = 2;
constexpr int Reversed = 4;
} // namespace otherflag

struct OtherDocProfile {
    OtherDocKind kind;
    QString caption;                 // "其他费用": form, log menu, template stem
    NumberingKind numbering;
    int nameList;                    // lookup list offered for SKtite
    bool hasDocType;                 // 单据类型 (lookup list 10): other income and expense only
    Right add, edit, remove, print, approve, reverse;
    QString gridKey, templateName, exportTitle;
    SysParam moneyParam;             // the money form opens only when this parameter is 1
    bool receives;                   // ReceiveOnApproval (other income), else PayOnApproval
    int syType;                      // the money document's source kind
    QString approveNote, reverseNote, moneyCancelled;
    QString moneyMenu;               // the money form's caption for a document ("付款", "其他收款")
    QString moneyDiffers;            // the money entered is not what the step moves
    // the editor's labels
    QString numberLabel, nameLabel, contentLabel, amountLabel, dateLabel, sellManLabel, zdManLabel, methodLabel;
    // validation texts
    QString noName, noSellMan, noZdMan, badAmount, noMethod;
    // the list
    QString firstDate, filterName, filterContent, filterNumber, filterSellMan, filterZdMan;
    QVector<std::pair<QString, QString>> columns;   // field, title
    // the kind as the shared life cycle lives it: its rows of qtsk, number series, flags,
    // rights and the refusals in the words of othertext
    lifecycle::DocKind life;

    static const OtherDocProfile& of(OtherDocKind kind);
};

namespace othertext {
inline const QString NoDepartment = QStringLiteral("部门不能为空!");
inline const QString NoDocType = QStringLiteral("单据类型不能为空!");
inline const QString UnknownPerson = QStringLiteral("此人员不存在!");
inline const QString BadOffset = QStringLiteral("抵扣申请输入不正确!");
inline const QString OffsetAboveClaim = QStringLiteral("抵扣申请不能大于报销金额!");
inline const QString OffsetAboveBalance = QStringLiteral("抵扣申请不能大于报销人的申请余额：");
// %1 the applicant, %2 the step (删除, 修改, 红冲), %3 his application balance after it
inline const QString OffsetsExceedApplications = QStringLiteral("申请人%1的申请已被费用报销抵扣，%2后申请余额为%3，不能%2!");
inline const QString Saved = QStringLiteral("保存成功!");
inline const QString SaveFailed = QStringLiteral("保存失败,请重新操作!");
inline const QString PrintFailed = QStringLiteral("打印出现错误，请检查原因！");
inline const QString NotPrinted = QStringLiteral("该单未打印!");
inline const QString AlreadyApproved = QStringLiteral("该单已审核，不需再审核!");
inline const QString ApprovedNoEdit = QStringLiteral("该单已审核，不能修改!");
inline const QString ApprovedNoDelete = QStringLiteral("该单已审核，不能删除!");
inline const QString NotApproved = QStringLiteral("该单未审核，可以直接删除!");
inline const QString AlreadyReversed = QStringLiteral("该单已经是红冲单据!");
inline const QString Gone = QStringLiteral("该单已不存在!");
inline const QString ApproveDone = QStringLiteral("审核成功!");
inline const QString ApproveFailed = QStringLiteral("审核出错！");
inline const QString ReverseDone = QStringLiteral("红冲成功!");
inline const QString ReverseFailed = QStringLiteral("红冲出错！");
inline const QString DeleteAsk = QStringLiteral("确定要删除该单据吗？");
inline const QString DeleteDone = QStringLiteral("删除成功!");
inline const QString DeleteFailed = QStringLiteral("删除出错！");
inline const QString NoRight = QStringLiteral("您没有此操作权限！");
} // namespace othertext

// A document as its editor holds it.
struct OtherDocInput {
    int SkRecnum = 0;                       // 0: a new document
    lifecycle::SeenState seen;              // the document as its editor read it (a changed one)
    QString SKtite, SkNote, Note;
    QDateTime InOutDate;
    std::optional<Currency> SKMoneys;       // nullopt: not a valid amount
    QString DikouText;                      // reimbursements: the offset as typed
    int Danjutype = -1, SKtype = -1;        // the chosen codes; -1 none
    int DepartID = 0, ClientID = 0;         // 0 none
    QString SellMan, ZDMan;                 // staff codes; ZDMan empty: the operator
    QString SellManText, ZDManText;         // their names as the boxes showed them (a refusal names them)

    // The offset: none (empty box) counts 0; nullopt when the text is not an amount.
    std::optional<Currency> offset() const;
};

// The amount a reimbursement actually pays: claim − offset (an invalid part counts 0).
Currency ReimbursementActual(const std::optional<Currency>& claim, const std::optional<Currency>& offset);

struct SavedOtherDoc {
    int SkRecnum = 0;
    QString Skcode;
    Currency amount;
};

// What an approval or red reversal will do (before it) or did.
struct OtherDocMoneyStep {
    int SkRecnum = 0;           // the document; after a reversal, its copy
    QString Skcode;             // the approved or reversed document's number
    // The money the step moves with the document: an approval its amount, a reversal minus
    // what the approval paid (or received); the fixed amount of the money form.
    Currency amount;
    // The kind's parameter is 1 and there is money to move: the money form is filled in
    // first and its save runs the step.
    bool openMoneyForm = false;
    std::optional<SavedMoney> money;   // the money saved with the step
    // The document as the list showed it, which the approval compares (approval() keeps it
    // for approve() after the money form).
    lifecycle::SeenState shown;
};

// What the money of an income or expense document is saved together with: nothing (the
// money alone), the document's approval, or its red reversal.
enum class DocumentStep : int { None = 0, Approve = 1, Reverse = 2 };

// The income or expense document whose money a money document of source kind sourceKind
// (2, 3, 4) and this direction is; nullopt for other kinds.
std::optional<OtherDocKind> OtherDocKindOfMoney(int sourceKind, bool receipt);


// Every step that writes is refused without the profile's right for it (othertext::NoRight):
// a new document add, a changed one edit, the print marks print, approve, reverse, remove.
class OtherDocuments {
public:
    OtherDocuments(OtherDocKind kind, Workstation env);
    const OtherDocProfile& profile() const { return profile_; }
    const Workstation& env() const { return env_; }

    // The editor's checks in its order, then (reimbursements) the offset: an amount, at most
    // the claim and at most the claimant's open application balance. Throws DbError.
    StepResult check(const OtherDocInput& in) const;
    // What staff still owes against applications (applied − offset), without the document
    // except (its own offset is being changed). Throws DbError.
    Currency openApplicationBalance(const QString& staff, int except = 0) const;

    // Writes the document (a new one numbered in the same transaction), checking again inside
    // it; a changed document loses its printed mark, so the sheet that is approved is the
    // sheet that was printed. With markPrinted the print marks are raised in the same
    // transaction (保存打印: the printer was chosen before). Throws DbError.
    Result<SavedOtherDoc> save(const OtherDocInput& in, bool markPrinted = false) const;
    // 打印: raises the marks and logs "打印…单号：" + number. Throws DbError.
    Result<SavedOtherDoc> markPrinted(int SkRecnum) const;
    // What 审核 of the document takes: refused as approve() would refuse (the right, a
    // document not printed or approved already, or changed since seen); else its amount and
    // whether the money form is filled in first. Writes nothing. Throws DbError.
    Result<OtherDocMoneyStep> approval(int SkRecnum, const lifecycle::SeenState& seen) const;
    // 审核: a printed, unapproved document, with right approve. When the kind's parameter is
    // 1 and the amount is not zero, money (the payment or receipt as its form holds it, total
    // = the amount) is saved against the document in the same transaction, and an approval
    // without it is refused with the money form's cancel message; otherwise no money is
    // taken. A refusal of the money (its split, its accounts, money of the document saved
    // meanwhile) approves nothing, nor does a document changed since seen (the list's row,
    // lifecycle::shown). Throws DbError.
    Result<OtherDocMoneyStep> approve(int SkRecnum, const lifecycle::SeenState& seen,
                                      const std::optional<MoneyRow>& money = std::nullopt) const;
    // What 红冲 of the document takes, as approval() does for 审核: the money to move back is
    // minus the money saved against the document (none when it was approved without).
    Result<OtherDocMoneyStep> reversal(int SkRecnum) const;
    // 红冲: an approved document not yet reversed, with right reverse, gets bit 4 and its
    // negated copy; when the kind's parameter is 1 and money was saved against the document,
    // money of minus that total is saved against the copy in the same transaction, as
    // approve() saves its money. Throws DbError.
    Result<OtherDocMoneyStep> reverse(int SkRecnum, const std::optional<MoneyRow>& money = std::nullopt) const;
    // 删除: an unapproved document. Throws DbError.
    //
    // An application that claims have been offset against keeps covering them: its delete,
    // its red reversal and an edit that lowers it or moves it to another applicant are
    // refused (othertext::OffsetsExceedApplications) while the applicant's offsets would then
    // exceed what remains of his applications; they and the claims' saves take one lock per
    // claimant, so a claim saved at the same time is tested against what the other left.
    Result<SavedOtherDoc> remove(int SkRecnum) const;

private:
    // Inside an application's step that takes lowered from staff's applications (a delete,
    // an edit to less or to another applicant, a red reversal): under the lock of his offsets,
    // refused (othertext::OffsetsExceedApplications, naming him, the step and the balance it
    // would leave) when what his claims have offset would then exceed what remains of his
    // applications. Nothing for other kinds or when nothing is taken. Throws DbError.
    StepResult keepOffsetsCovered(Connection& db, const QString& staff, Currency lowered, const QString& step) const;
    // The money a step moves with the row the shared step read: SjbxMoneys for
    // reimbursements, else SKMoneys.
    Currency amountOf(const lifecycle::KindRow& row) const;
    // The part of a shared step that writes its log line (step + caption + number + amount).
    lifecycle::AlongWith logged(const QString& step) const;
    bool moneyWith(Currency amount) const;
    // The money saved against the document: its side's total.
    Currency moneySaved(int SkRecnum) const;
    // Saves money (total = amount) against the document fixNum numbered number, inside the
    // step's transaction.
    Result<SavedMoney> saveMoney(const MoneyRow& money, int fixNum, const QString& number, Currency amount) const;
    void log(const QString& step, const QString& number, Currency amount) const;

    OtherDocKind kind_;
    const OtherDocProfile& profile_;
    Workstation env_;
};

// ---------------------------------------------------------------------------- the list
struct OtherDocFilter {
    bool dated = false;
    int dateColumn = 0;         // 0 InOutDate, 1 PrintDate, 2 CheckDate
    QDate from, to;             // both days included
    int clientId = 0, departId = 0;
    int danjutype = -1, sktype = -1;
    QString name, note, content, number;
    int reversed = 0, approved = 0, printed = 0;   // 0 any, 1 not, 2 yes
    QString sellMan, zdMan, checkMan;
};

// The kind's documents with their names (by joins) and state texts, within the kind's
// scopes (none: every operator sees all of them), newest first.
ListQuery OtherDocQuery(OtherDocKind kind, const OtherDocFilter& f, const DataScopes& scopes);

// ---------------------------------------------------------------------------- expense balances
struct ExpenseBalanceFilter {
    int dateColumn = 0;         // 0 InOutDate, 1 PrintDate, 2 CheckDate
    QDate from, to;             // the period, both days included
    int departId = 0;
    QString staff;              // a staff code
};

// Per member of staff with any non-zero figure: applications and offsets before and within
// the period, the open balance, the claimed and actually paid reimbursements.
ListQuery ExpenseBalanceQuery(const ExpenseBalanceFilter& f);

} // namespace accounts
