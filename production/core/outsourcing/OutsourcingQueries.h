// The lists of the outsourcing payments: the payment query (委托付款查询) over the payment rows
// of FinSyInfo (source kind 13) with its posting (对账) and unposting, and the open balances
// (委托付余款) with the payments due (委托预约付款) over the outsourcing orders that still owe
// money. Each statement is a function of its filter; names come by joins; every typed value
// is a bound parameter; the operator's scopes apply.
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "lists/ListFilter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace production {

namespace paymentquerytext {
inline const QString Menu = QStringLiteral("委托付款查询");
inline const QString BatchPosted = QStringLiteral("批量过账");
inline const QString BatchUnposted = QStringLiteral("批量反过账");
} // namespace paymentquerytext

// ---- the payment query
struct OutsourcingPaymentFilter {
    // 制单日期 ticked: the column of the date kind (0 付款日期 SyDate, 1 制单日期 InputDate,
    // 2 打印日期 PrintDate, 3 对账日期 DuizhangDate) from … to (inclusive).
    bool dated = false;
    int dateKind = 0;
    QDate from, to;
    // A staff code and its role (0 付款员 SyMan, 1 制单员 InputMan, 2 打印员 PrintMan, 3 对账员
    // DuizhangMan); empty: any.
    QString person;
    int personKind = 0;
    int state = 0;   // 0 any, 1 未打印, 2 已打印, 3 未对账, 4 已对账
    int departId = 0, clientId = 0;
    QString orderNo, paymentNo, otherName, notes;   // contained
    int cashId = 0;   // the cash account used
    int bankId = 0;   // the bank account, in any of the three bank columns
};

// The payments, newest first, with InputManName, SyManName, PrintManName, DuizhangManName,
// DepartName, ClientName, CashIDName, BankIDName, BankIDName2, BankIDName3. Under "own
// records only" the payments the operator entered or paid.
ListQuery outsourcingPaymentsQuery(const DataScopes& scopes, const OutsourcingPaymentFilter& filter);

// 批量对账 (post: the operator and the time) or 批量反对账 (unpost) of the payments, one
// statement for all of them: the number of payments changed. Its log lines ("批量过账" or
// "批量反过账" under "委托付款查询", one per payment and one for the batch) are written in
// its transaction. Refused without right 201803 (post) or 201804 (unpost): "你没有权限对账！",
// "你没有权限反对账！". Throws DbError.
Result<int> postOutsourcingPayments(const Workstation& ws, const QList<int>& SyRecnums, bool post);

// ---- the open balances and the payments due
struct OutsourcingBalanceFilter {
    // A date range: the column of its box (0 制单日期 InOutDate, 1 打印日期 PrintDate, 2 审核日期
    // CheckDate, 3 完工日期 SuccEndDate, 4 下次付款日期 NextSkDate) and the dates.
    using Range = ListDateRange;
    Range range1, range2;
    int storeId = 0, clientId = 0, departId = 0;
    QString selfCode, goodsName, model;
    int folderId = 0;
    QString userName, userTele, inOutNo, note, notes;   // note: 备注; notes: a line's 说明
    QString userAddress;                                // the whole address
    QString quotationNo, designNo, planNo;
    int approval = 2;   // 0 any, 1 未审核, 2 已审核
    int print = 0;      // 0 any, 1 未打印, 2 已打印
    int payment = 0;    // 0 any, 1 未付款 (nothing paid), 2 已付部分 (something paid)
    // 0 总负责人 SellMan, 1 总质检员 MassMan, 2 制单员 InputMan, 3 打印员 PrintMan, 4 审核人 CheckMan
    QString person;
    int personRole = 0;
};

// The outsourcing orders not fully paid whose open balance WKmoneys = DJMoneys − SYmoneys is
// not zero, newest first, with the order's type and state, the product, the names and the
// amounts; with dueDays, only those whose agreed next payment date is at most that many days
// from today (past ones included).
ListQuery outsourcingBalancesQuery(const DataScopes& scopes, const OutsourcingBalanceFilter& filter,
                                   std::optional<int> dueDays = std::nullopt);

} // namespace production
