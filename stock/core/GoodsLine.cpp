#include "GoodsLine.h"

#include "StockRules.h"
#include "StockTexts.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace stock {

Result<TypedLine> readTypedLine(const LineInput& in, bool negativeAllowed)
{
    TypedLine l;
    l.code = in.SelfCode.trimmed();
    if (l.code.isEmpty()) return Result<TypedLine>::refuse(stocktext::NoGoods, QStringLiteral("EDSelfCode"));
    l.state = in.GoodsState.trimmed();
    if (!isGoodsState(l.state)) return Result<TypedLine>::refuse(stocktext::NoGoodsState, QStringLiteral("GoodsState"));
    const auto amount = Currency::parse(in.Amount);
    if (!amount || !valueInRange(*amount))
        return Result<TypedLine>::refuse(stocktext::WrongQuantity + Currency::separatorFault(in.Amount), QStringLiteral("EDAmount"));
    if (amount->isZero()) return Result<TypedLine>::refuse(stocktext::ZeroQuantity, QStringLiteral("EDAmount"));
    if (amount->isNegative() && !negativeAllowed)
        return Result<TypedLine>::refuse(stocktext::NegativeQuantity, QStringLiteral("EDAmount"));
    const auto price = Currency::parse(in.SalePrice);
    if (!price || !valueInRange(*price))
        return Result<TypedLine>::refuse(stocktext::WrongPrice + Currency::separatorFault(in.SalePrice), QStringLiteral("EDSalePrice"));
    if (!lineMoney(*amount, *price)) return Result<TypedLine>::refuse(stocktext::MoneyOutOfRange, QStringLiteral("EDAmount"));
    l.amount = *amount;
    l.price = *price;
    return l;
}

Result<QVariantHash> goodsLineValues(Connection& db, const TypedLine& line, const QString& notes)
{
    DataSet g(db);
    g.open(QStringLiteral("SELECT GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit FROM GoodsInfoList"
                          " WHERE GoodsFlag & 1 = 0 AND lower(SelfCode) = lower(:c)"),
           {{QStringLiteral(":c"), line.code}});
    if (g.recordCount() != 1) return Result<QVariantHash>::refuse(stocktext::WrongGoods, QStringLiteral("EDSelfCode"));
    QVariantHash values;
    for (const char* f : {"GoodsCode", "SelfCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit"})
        values.insert(QLatin1String(f), g.value(QLatin1String(f)));
    values.insert(QStringLiteral("GoodsState"), line.state);
    values.insert(QStringLiteral("Amount"), line.amount.toVariant());
    values.insert(QStringLiteral("SalePrice"), line.price.toVariant());
    values.insert(QStringLiteral("Notes"), notes);
    return values;
}

int putLineValues(DataSet& list, const QVariantHash& values, int row)
{
    if (row < 0 || row >= list.recordCount()) {
        QVariantList fields;
        for (int c = 0; c < list.fieldCount(); ++c) fields << values.value(list.field(c).name);
        list.appendRow(fields);
        row = list.recordCount() - 1;
    } else {
        for (auto it = values.begin(); it != values.end(); ++it) list.setValue(row, it.key(), it.value());
    }
    list.setCurrentRow(row);
    return row;
}

DocTotals lineTotals(DataSet& list)
{
    DocTotals t;
    for (int row = 0; row < list.recordCount(); ++row) {
        const Currency amount = Currency::fromVariant(list.value(row, QStringLiteral("Amount")));
        const Currency price = Currency::fromVariant(list.value(row, QStringLiteral("SalePrice")));
        const Currency money = lineMoney(amount, price).value_or(Currency());
        list.setValue(row, QStringLiteral("Moneys"), money.toVariant());
        ++t.count;
        addMoney(t.quantity, amount);
        addMoney(t.money, money);
    }
    return t;
}

} // namespace stock
