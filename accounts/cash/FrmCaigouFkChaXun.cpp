/*
 * Sets up the shared money query form for purchase payments. The class overrides nothing: the
 * constructor hands over the query kind, titles, rights, filter labels and columns, and
 * TMoneyQueryForm does the work.
 */
#include "FrmCaigouFkChaXun.h"

#include "names/Rights.h"

using namespace accounts;

// The settings are filled by position, so neighbours of one type, such as the three rights, could
// be swapped without a compile error. The text starting with " and " is a condition fragment and
// is valid only after another condition. Each column pairs a field name with its heading; the
// field name has to match the query's result, while the heading can be reworded freely.
TFrmCaigouFkChaXun::TFrmCaigouFkChaXun(QWidget* parent)
    : TMoneyQueryForm({MoneyQueryKind::PurchasePayments,
                       QStringLiteral("采购付款查询"),
                       QStringLiteral("DBGrid1_FixCaigouFKCX"),
                       QStringLiteral("采购付款信息表"),
                       QStringLiteral("批量"),
                       Right::PurchasePaymentQueryBatchPrint,
                       Right::PurchasePaymentQueryBatchReconcile,
                       Right::PurchasePaymentQueryBatchUnreconcile,
                       QStringLiteral("付款日期"),
                       QStringLiteral("付款员"),
                       QStringLiteral("供 应 商"),
                       ComboKind::Partners,
                       QStringLiteral(" and LeixingFlag = 0"),
                       0,
                       {{"SyDate", "付款日期"},       {"InputManName", "制单员"},   {"SyManName", "付款员"},
                        {"DanJucode", "付款单号"},     {"CarCode", "采购单号"},      {"DepartName", "部门"},
                        {"ClientName", "供应商"},      {"ComeNote", "摘要"},         {"SumMoneys", "付款金额"},
                        {"CashIDName", "现金科目"},    {"CashMoney", "现金"},        {"BankIDName", "银行科目"},
                        {"BankMoney", "银行金额"},     {"BankIDName2", "银行科目2"}, {"BankMoney2", "银行金额2"},
                        {"BankIDName3", "银行科目3"},  {"BankMoney3", "银行金额3"},  {"OnthName", "其他项目"},
                        {"OnthMoney", "其他金额"},     {"DuizhangManName", "对账员"}, {"DuizhangDate", "对账日期"},
                        {"PrintManName", "打印员"},    {"PrintDate", "打印日期"},    {"PrintNum", "打印次数"},
                        {"Notes", "说明"}}},
                      parent)
{
    setObjectName(QStringLiteral("FrmCaigouFkChaXun"));
}
