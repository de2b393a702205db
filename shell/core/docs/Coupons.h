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

// Marks every voucher of the list used by document DocCode at department DepartID (used
// time = the server's) for the voucher part Amount of the document. Each voucher is marked
// only while it exists and is neither used nor void, in one guarded update that takes its
// row, so two receipts can never use one voucher: the second waits for the first and then
// finds it used. Amount is spread over the vouchers in the order listed, each paying up to
// its face value while it can be used at DepartID today (one that cannot pays nothing), and
// each keeps what it paid in SyMoneys. When a voucher cannot be marked, is listed twice, or
// Amount is negative or exceeds what the vouchers can pay, nothing of the list is marked and
// CouponError is thrown; the caller rolls its receipt back. Database failures throw DbError.
void MarkCouponsUsed(const QString& Codes, const QString& DocCode, int DepartID, Connection* Db = nullptr,
                     Currency Amount = Currency());
