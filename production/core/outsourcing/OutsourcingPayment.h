// The outsourcing payment (委托付款): one payment of the factory to the contractor of an
// outsourcing order, as a payment row of FinSyInfo (source kind 13, numbered with kind 27)
// split over a cash account, up to three bank accounts and one other item. Its save raises
// the order's paid sum (MadeInfoMaster.SYmoneys) by the amount, replaces the agreed date of
// the next payment (NextSkDate) and stamps the order fully paid (SYDate) once what is paid
// covers its amount — the row, its number and the order's sums in one transaction, the order
// locked first and paid only while it is approved.
//
// Fully paid follows the rule of every settled document (accounts::PaidDateAfter): exact
// four-decimal money, an overpayment counts as paid, and the date of the first covering
// payment stays. Amounts of zero or below are refused: a payment pays.
#pragma once

#include "ledger/SettleDocument.h"

#include <QDateTime>
#include <optional>

namespace production {

namespace outsourcingtext {
inline const QString Caption = QStringLiteral("委托付款");
inline const QString NoContractor = QStringLiteral("请选择委托单位！");
inline const QString NoDepartment = QStringLiteral("请选择部门！");
inline const QString NoDate = QStringLiteral("请输入付款日期！");
inline const QString NoPerson = QStringLiteral("请选择付款人员！");
inline const QString NoAmount = QStringLiteral("请输入付款金额！");
inline const QString AmountNotPositive = QStringLiteral("付款金额必须大于零！");
inline const QString NotApproved = QStringLiteral("该单未审核!");
inline const QString NoOrder = QStringLiteral("该单不存在，请重新查询！");
inline const QString OpenLabel = QStringLiteral("应付余款：");
inline const QString LogEnter = QStringLiteral("进入委托付款");
inline const QString LogEnterOf = QStringLiteral("进入委托付款 单号：");
inline const QString LogLeave = QStringLiteral("退出付款单号：");
inline const QString OrderLog = QStringLiteral("委托付款 金额：");
inline const QString NoRight = QStringLiteral("你没有权限付款！");
} // namespace outsourcingtext

// The outsourcing order a payment is for (recordId its ScRecNum).
struct OutsourcingSource : accounts::SettleSource {
    bool approved = false;
};

// SyType 13; FixNum the order's ScRecNum (-1: none); NextSkDate invalid: no agreed date.
using OutsourcingPaymentInput = accounts::SettleInput;

class OutsourcingPayment : public accounts::SettleSteps {
public:
    explicit OutsourcingPayment(Workstation env);
    const Workstation& env() const { return book_.env(); }

    // Payment, kind 27, print kind 28; the header checks in the dialog's order.
    static const accounts::MoneyProfile& profile();

    // The outsourcing order by record number or by number, within the operator's scopes (its
    // department, warehouse, contractor and, under "own records only", its maker); nullopt
    // when none. Throw DbError.
    std::optional<OutsourcingSource> source(int ScRecNum) const;
    std::optional<OutsourcingSource> sourceByNumber(const QString& InOutNo) const;

    // The header checks, an amount above zero, and the split. Throws DbError.
    StepResult check(const accounts::MoneyRow& row) const override;
    // Saves the checked payment: the row, its number, the order's paid sum, agreed date and
    // paid date and the order's log entry together, in one transaction after which nothing
    // is written (a connection lost after its commit is told done, and the payment saved
    // again is refused by the open amount its dialog showed). Refused "该单未审核!" when the
    // order it names is not approved (read from the locked row), without right 201600
    // (outsourcingtext::NoRight), and as MoneyBook::save refuses (outside the scopes,
    // another contractor, another open amount than the dialog showed). Throws DbError.
    Result<accounts::SavedMoney> save(const OutsourcingPaymentInput& input) const override;

private:
    accounts::MoneyBook book_;
};

} // namespace production
