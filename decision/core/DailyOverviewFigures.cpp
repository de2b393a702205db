/*
 * Keeps the table of daily figures and the helpers that read and format them. ReadDailyOverview
 * opens the result for one day; each DayFigure names the column to take from it, and its amount
 * flag tells DayFigureText how to write the value. Table and database function are tied together
 * by the column names alone.
 */
#include "DailyOverviewFigures.h"

#include "core/Currency.h"
#include "db/DataSet.h"

namespace decision {

// The table is built on the first call and shared after that, so the returned reference stays
// valid for the whole program.
const QVector<DayFigure>& DailyOverviewFigures()
{
    // The order is the order on the page. Names have to stay exactly as the database function
    // spells its columns, "MadeAmout" and "Onther…" included. The flag decides the format and not
    // the meaning: 加 油 量 is a quantity, yet it is written with two decimals like money. The
    // OntherNote entries are shown as returned, so they can carry text.
    static const QVector<DayFigure> figures{
        {"CaigouSum", "新增采购", false},      {"CaigouAmount", "采购数量", false},  {"CaigouMoneys", "采购金额", true},
        {"TCaigouSum", "采退笔数", false},     {"TCaigouAmount", "采退数量", false}, {"TCaigouMoneys", "采退金额", true},
        {"CaigouFKMoneys", "付款金额", true},  {"TJCaigouMoneys", "调价金额", true}, {"MadeSum", "新增生产", false},
        {"MadeAmout", "生产数量", false},      {"MadeWT", "委托笔数", false},        {"MadeWTMoney", "委托金额", true},
        {"MadeWTFKMoneys", "委托付款", true},  {"MadeCLBJAmout", "备料数量", false}, {"MadeCLLJAmout", "领料数量", false},
        {"MadeCLYLAmout", "用料数量", false},  {"MadeCLTLAmout", "退料数量", false}, {"MadeInAmount", "成品入库", false},
        {"MadeBCInAmount", "半成品数", false}, {"MadeWGSum", "完工笔数", false},     {"SellSum", "新增销售", false},
        {"SellAmount", "销售数量", false},     {"SellMoneys", "销售金额", true},     {"TSellSum", "退货笔数", false},
        {"TSellAmount", "退货数量", false},    {"TSellMoneys", "退货金额", true},    {"SellFKMoneys", "收款金额", true},
        {"DeliverySum", "送货派工", false},    {"DeliverySum2", "拉货派工", false},  {"DeliveryWGSum", "送货完成", false},
        {"DeliveryWGSum2", "拉货完成", false}, {"OntherInSum", "其他入库", false},   {"OntherOutSum", "其他出库", false},
        {"OntherDBSum", "调拨单数", false},    {"OntherSumIn", "总入库数", false},   {"OntherSumOut", "总出库数", false},
        {"FixedSum", "新增资产", false},       {"CZMoneys", "充值提现", true},       {"DKMoneys", "余额抵扣", true},
        {"DJQMoney", "代金券额", true},        {"DhNumber", "兑换数量", false},      {"NewhySum", "新增会员", false},
        {"ToushuSum", "投诉次数", false},      {"WeiZhangCs", "违章次数", false},    {"WeiZhangFee", "违章金额", true},
        {"AddNumberCs", "加 油 量", true},     {"AddYouFee", "加油金额", true},      {"WeiBaoCs", "维保次数", false},
        {"WeiBaoFee", "维保金额", true},       {"ShiguCs", "事故次数", false},       {"ChesunFee", "车损金额", true},
        {"PeichanFee", "赔偿金额", true},      {"YearCs", "年检次数", false},        {"YearFee", "年检费用", true},
        {"BaoxianCs", "保险次数", false},      {"BaoxianFee", "保险金额", true},     {"SelfCs", "内用次数", false},
        {"SelfFee", "内用费用", true},         {"OnthSkMoneys", "其他收入", true},   {"OnthFKMoneys", "其他支出", true},
        {"FeeSkMoneys", "费用申请", true},     {"FeeFKMoneys", "费用报销", true},    {"FeeCYMoneys", "费用差额", true},
        {"SkMoneys", "总收款额", true},        {"FKMoneys", "总付款额", true},       {"CYMoneys", "收付差额", true},
        {"OntherNote1", "", false},            {"OntherNote2", "", false},           {"OntherNote3", "", false},
        {"OntherNote4", "", false},            {"OntherNote5", "", false},           {"OntherNote6", "", false},
    };
    return figures;
}

// Leaves the result open for the caller to read. The casts give the database function its exact
// argument types; the cost right travels as 1 or 0, and "<> 0" makes it the boolean the function
// is called with.
void ReadDailyOverview(DataSet& result, const QDate& day, const Workstation& env)
{
    result.open(QStringLiteral("SELECT * FROM dbo.P_RepSearch_DaySum(CAST(:d AS date), CAST(:op AS varchar), CAST(:cost AS integer) <> 0)"),
                {{QStringLiteral(":d"), day}, {QStringLiteral(":op"), env.operatorId},
                 {QStringLiteral(":cost"), env.right(Right::ViewCost) ? 1 : 0}});
}

// Zero is treated differently by the two formats: a count of 0 is written as "0", while an amount
// of 0 gives an empty text. An amount of 12.5 becomes "12.50". A null count gives an empty text as
// well.
QString DayFigureText(const QVariant& value, bool amount)
{
    if (!amount) return value.isValid() && !value.isNull() ? value.toString() : QString();
    const Currency c = Currency::fromVariant(value);
    return c.isZero() ? QString() : c.toString(2);
}

} // namespace decision
