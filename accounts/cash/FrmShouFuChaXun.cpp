/*
 * Sets up the shared money query form as a list of money documents of all kinds. The constructor's
 * only work is to hand the base its settings: the query kind, captions, rights, partner list and
 * columns. Behaviour beyond these settings comes from TMoneyQueryForm.
 */
#include "FrmShouFuChaXun.h"

#include "names/Rights.h"

using namespace accounts;

// The settings are matched by position, so two neighbouring texts swapped by mistake would still
// compile and show up only as wrong captions. Each column pairs a field name with its heading.
// SFname and TypeName come first because this list mixes directions and kinds, which the other
// columns do not tell apart.
TFrmShouFuChaXun::TFrmShouFuChaXun(QWidget* parent)
    : TMoneyQueryForm({MoneyQueryKind::All,
                       QStringLiteral("明细对账"),
                       QStringLiteral("DBGrid1_FixShouFukuanCX"),
                       QStringLiteral("账务明细表"),
                       QStringLiteral("打印对账"),
                       Right::LedgerReconciliationBatchPrint,
                       Right::LedgerReconciliationBatchReconcile,
                       Right::LedgerReconciliationBatchUnreconcile,
                       QStringLiteral("账务日期"),
                       QStringLiteral("收付款员"),
                       QStringLiteral("往来单位"),
                       ComboKind::Partners,
                       QString(),
                       200,
                       {{"SFname", "收付款"},         {"TypeName", "收付款类型"},   {"SyDate", "账务日期"},
                        {"InputManName", "制单员"},   {"SyManName", "收付款员"},    {"DanJucode", "单号"},
                        {"CarCode", "业务单号"},      {"DepartName", "部门"},       {"ClientName", "往来单位"},
                        {"CustomCode", "客户编号"},   {"UserName", "客户姓名"},     {"SumMoneys", "发生金额"},
                        {"ComeNote", "摘要"},         {"CashIDName", "现金科目"},   {"CashMoney", "现金"},
                        {"BankIDName", "银行科目"},   {"BankMoney", "银行金额"},    {"BankIDName2", "银行科目2"},
                        {"BankMoney2", "银行金额2"},  {"BankIDName3", "银行科目3"}, {"BankMoney3", "银行金额3"},
                        {"HYMoney", "余额抵扣"},      {"DJQCodeList", "代金券号"},  {"DJQMoney", "代金券额"},
                        {"OnthName", "其他项目"},     {"OnthMoney", "其他金额"},    {"DuizhangManName", "对账员"},
                        {"DuizhangDate", "对账日期"}, {"PrintManName", "打印员"},   {"PrintDate", "打印日期"},
                        {"PrintNum", "打印次数"},     {"Notes", "说明"}}},
                      parent)
{
    setObjectName(QStringLiteral("FrmShouFuChaXun"));
}
