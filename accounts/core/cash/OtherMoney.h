// Other receipts and payments: money that belongs to no sales or purchase document, one row of
// FinSyInfo split over a cash account, up to three bank accounts and an "other" item, with no
// partner and no member part. Free-standing (source kind 100, record id -1: the operator types
// the business number and the name), or the money side of approving or red-reversing another
// income or expense document of qtsk (kind 2 other income or expense, 3 expense application,
// 4 reimbursement), whose number, name and department the row takes from the document.
//
//   OtherMoney pay(OtherMoney::Side::Payment, Workstation::program());
//   if (StepResult r = pay.check(row); !r) return r;
//   const Result<SavedMoney> saved = pay.save(row);
#pragma once

#include "MoneyDocument.h"

#include <optional>

namespace accounts {

class OtherDocuments;

// The other income or expense document a row is for.
struct OtherMoneySource {
    QString CarCode;    // qtsk.Skcode
    QString UserName;   // the partner's name (kind 2) or the staff member's (kinds 3, 4)
    int DepartID = 0;
};

class OtherMoney {
public:
    enum class Side { Receipt, Payment };
    OtherMoney(Side side, Workstation env);
    const Workstation& env() const { return book_.env(); }
    Side side() const { return side_; }

    // "付款" (TFrmFinFkInfo): payment, kind 27, print kind 15, "请选择门店部门！" first.
    static const MoneyProfile& paymentProfile();
    // "其他收款" (TFrmOntherSyInfo): receipt, kind 26, print kind 14, "请选择部门！" first.
    static const MoneyProfile& receiptProfile();
    const MoneyProfile& profile() const;

    // The document of a source kind this side reads (payments: 2, 3, 4; receipts: 2, 3) by
    // its record id; nullopt for any other kind or when there is none. Throws DbError.
    std::optional<OtherMoneySource> source(int sourceKind, int SkRecnum) const;

    // The checks in the dialog's order: department, date, person, total, then for a
    // free-standing row a total above zero (OtherReceiptNotPositive / OtherPaymentNotPositive,
    // focusing SumMoneys: money the other way is the other command's), then the split
    // without a member part. Throws DbError.
    StepResult check(const MoneyRow& row) const;
    // What lets the approval or the red reversal of an income or expense document save the
    // document's money: only those steps make one, with the amount they read under the
    // document's lock.
    class DocumentStepPass {
        friend class OtherDocuments;
        friend class OtherMoney;
        explicit DocumentStepPass(Currency amount) : amount(amount) {}
        Currency amount;
    };

    // Saves a free-standing row (source kind 100, record -1) in a transaction of its own (a
    // savepoint of the caller's), checking it again inside, and logs its number and amount
    // under menu (the dialog's caption): the row as saved. Refused for a total of zero or
    // below (as check() does), without the side's right
    // (其他收款 500100, 其他付款 500200: "您没有此项操作权限！") and for a department outside
    // the operator's (OutsideScopeText). A row of an income or expense document (source kinds
    // 2, 3, 4) is refused: its money moves only with the document's approval or reversal
    // (the overload below); a document already paid or reversed says so first
    // ("该单已付款，不能重复付款！", "该单已红冲，不能付款！" and their 收款 forms), any other
    // with PaymentOnlyWithStep / ReceiptOnlyWithStep. Throws DbError.
    Result<SavedMoney> save(const MoneyRow& row, const QString& menu) const;
    // Saves the money of an income or expense document inside its approval or red reversal:
    // the document's row is locked (gone: "该单已不存在!"), its money is saved once per
    // document and side, a red-reversed document takes no positive money, the amount must be
    // the step's and go the document's way (the reversal's copy has a negative amount). The
    // department must be the operator's. Throws DbError.
    Result<SavedMoney> save(const MoneyRow& row, const QString& menu, const DocumentStepPass& pass) const;
    // The money of this side saved for the income or expense document SkRecnum of a source
    // kind: the sum of its totals, 0 when there is none. Throws DbError.
    Currency savedFor(int sourceKind, int SkRecnum) const;

private:
    // A free-standing row's total must be above zero; rows of a document pass.
    StepResult freeStandingAmount(const MoneyRow& row) const;
    // stepAmount: the amount of the document step that saves the money; nullopt: none.
    Result<SavedMoney> write(const MoneyRow& row, const QString& menu, std::optional<Currency> stepAmount) const;

    Side side_;
    MoneyBook book_;
};

// Whether money of a source kind belongs to an income or expense document of qtsk.
bool IsOtherDocumentMoney(int sourceKind);

// The log line of a money step on one document: step + " 单号：" + number + " 金额：" + amount
// with two decimals ("保存 单号：FK0001 金额：120.00").
QString MoneyLogText(const QString& step, const QString& number, Currency amount);

} // namespace accounts
