// Cash vouchers on receipts: testing whether the vouchers a receipt names can be used, and
// marking them used inside the receipt's transaction.
//
// A voucher list is the text the operator typed: codes separated by commas, full-width
// ("，") or not. Codes are matched without regard to letter case.
//
// A voucher pays at most its face value (金额): the voucher part of a receipt may not exceed
// the face values of the usable vouchers it lists, and each voucher keeps what it paid.
#pragma once

#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

class Connection;

// The codes of a list, trimmed, blanks dropped, in the order typed.
QStringList SplitCouponCodes(const QString& Codes);

// Empty when every voucher of the list can be used at department DepartID; else the reasons
// run together: "已使用" (used), "已作废" (void), else "未开始" (not valid yet) and
// "已过期" (expired), then "非本店使用范围" when the voucher is limited to other
// departments, and code + "不存在" for a code that names no voucher.
QString GetCouponStatusText(const QString& Codes, int DepartID, Connection* Db = nullptr);

// The face values of the vouchers of the list that can be used at department DepartID (those
// whose status above is empty), each voucher counted once. Throws DbError.
Currency UsableCouponValue(const QString& Codes, int DepartID, Connection* Db = nullptr);

// The refusal of a voucher part above that value: "代金券额不能大于代金券金额：" + the value
// with two decimals.
QString CouponAmountAboveValueText(Currency Value);
// The refusal of a voucher part below zero: a voucher pays, it never takes money back.
inline const QString CouponAmountNegative = QStringLiteral("代金券额不能为负数！");

// A voucher that could not be marked used; text() names it and says why.
class CouponError : public std::runtime_error {
public:
    explicit CouponError(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Marks the vouchers of the list that pay used by document DocCode at department DepartID
// (used time = the server's) for the voucher part Amount of the document, and returns their
// codes in the order listed. A voucher is marked used only when it pays:
// - Amount is spread over the vouchers in the order listed, each paying up to its face value
//   and keeping what it paid in SyMoneys; a voucher whose turn comes after Amount is covered,
//   and every voucher of a list with no Amount (0), stays untouched and usable.
// - With an Amount, every voucher listed must be one that can be used here today: a used,
//   void or unknown voucher refuses at once with its state, one expired, not yet valid or of
//   other departments once the amount is found within what the others can pay
//   ("代金券VX不能使用：已过期"); an Amount beyond what the usable vouchers can pay refuses with
//   CouponAmountAboveValueText.
// Each voucher's row is taken first and marked by a guarded update, so two receipts can never
// use one voucher: the second waits for the first and then finds it used. On any refusal
// (also a code listed twice or a negative Amount) nothing of the list is marked and
// CouponError is thrown; the caller rolls its receipt back. Database failures throw DbError.
QStringList MarkCouponsUsed(const QString& Codes, const QString& DocCode, int DepartID, Connection* Db = nullptr,
                            Currency Amount = Currency());
