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

    // The checks in the dialog's order: department, date, person, total, then the split
    // without a member part. Throws DbError.
    StepResult check(const MoneyRow& row) const;
    // Saves the checked row in a transaction of its own (a savepoint of the caller's) and
    // logs its number and amount under menu (the dialog's caption): the row as saved. The
    // money of an income or expense document (source kinds 2, 3, 4) is saved once per
    // document and side: the document's row is locked first, and a document that already
    // has money of this side is refused with "该单已付款，不能重复付款！" (or
    // "该单已收款，不能重复收款！"); a red-reversed document takes no positive money
    // ("该单已红冲，不能付款！", "该单已红冲，不能收款！"). Throws DbError.
    Result<SavedMoney> save(const MoneyRow& row, const QString& menu) const;
    // The money of this side saved for the income or expense document SkRecnum of a source
    // kind: the sum of its totals, 0 when there is none. Throws DbError.
    Currency savedFor(int sourceKind, int SkRecnum) const;

private:
    Side side_;
    MoneyBook book_;
};

// Whether money of a source kind belongs to an income or expense document of qtsk.
bool IsOtherDocumentMoney(int sourceKind);

// The log line of a money step on one document: step + " 单号：" + number + " 金额：" + amount
// with two decimals ("保存 单号：FK0001 金额：120.00").
QString MoneyLogText(const QString& step, const QString& number, Currency amount);

} // namespace accounts
