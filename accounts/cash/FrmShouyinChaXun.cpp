/*
 * Sets up the shared money query form for sales receipts alone. As a subclass it adds no
 * behaviour: the constructor passes the query kind, wording, rights, customer list and columns to
 * TMoneyQueryForm and then names the form.
 */
#include "FrmShouyinChaXun.h"

#include "names/Rights.h"

using namespace accounts;

// The order of the settings has to match what the base expects. Headings belong to this form, not
// to the field: CarCode is headed 销售单号 and ClientName 门店 here. There is no column for direction or
// kind, since the query kind already limits the list to sales receipts.
TFrmShouyinChaXun::TFrmShouyinChaXun(QWidget* parent)
    : TMoneyQueryForm({MoneyQueryKind::SalesReceipts,
                       QStringLiteral("销售收款查询"),
                       QStringLiteral("DBGrid1_FixShouyinCX"),
                       QStringLiteral("收款信息表"),
                       QStringLiteral("批量"),
                       Right::SalesReceiptQueryBatchPrint,
                       Right::SalesReceiptQueryBatchReconcile,
                       Right::SalesReceiptQueryBatchUnreconcile,
                       QStringLiteral("收款日期"),
                       QStringLiteral("收银员"),
                       QStringLiteral("门    店"),
                       ComboKind::Customers,
                       QString(),
                       1,
                       {{"ClientName", "门店"},        {"DepartName", "部门"},       {"SyDate", "收款日期"},
                        {"InputManName", "制单员"},    {"SyManName", "收银员"},      {"DanJucode", "收款单号"},
                        {"CarCode", "销售单号"},       {"CustomCode", "客户编号"},   {"UserName", "客户姓名"},
                        {"SumMoneys", "收款金额"},     {"ComeNote", "摘要"},         {"CashIDName", "现金科目"},
                        {"CashMoney", "现金"},         {"BankIDName", "银行科目"},   {"BankMoney", "银行金额"},
                        {"BankIDName2", "银行科目2"},  {"BankMoney2", "银行金额2"},  {"BankIDName3", "银行科目3"},
                        {"BankMoney3", "银行金额3"},   {"HYMoney", "余额抵扣"},      {"DJQCodeList", "代金券号"},
                        {"DJQMoney", "代金券额"},      {"OnthName", "其他项目"},     {"OnthMoney", "其他金额"},
                        {"DuizhangManName", "对账员"}, {"DuizhangDate", "对账日期"}, {"PrintManName", "打印员"},
                        {"PrintDate", "打印日期"},     {"PrintNum", "打印次数"},     {"Notes", "说明"}}},
                      parent)
{
    // The base constructor has finished by now, so nothing it does can rely on this name.
    setObjectName(QStringLiteral("FrmShouyinChaXun"));
}
