// Prices and commissions from the sales settings: a customer's price list on the days of
// its period, promotions by goods and by folder with their total quantity, member prices by
// system parameter 20, the list price when nothing applies; the commission rates by
// parameter 45; and the rules of the line dialog that tie list price, discount and price.
#include "SalesFixture.h"

#include "SalesPricing.h"

using namespace sales;

namespace {

class SalesPricingTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // 砖 (1) › 标砖 (2); B01 in 标砖, T01 in 砖, list price 10 each
        sql(QStringLiteral("INSERT INTO GoodsMulu (MuluID, MuluName, ParentID, Paths) VALUES (1, '砖', 0, ',1,'), (2, '标砖', 1, ',1,2,')"));
        brick = addGoods(QStringLiteral("B01"));
        tile = addGoods(QStringLiteral("T01"));
        sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = 2, SalePrice2 = 9.2 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), brick}});
        sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = 1 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), tile}});
        // the customer of the settings and another one
        addNamedRows();
        seed::partner(db(), {.id = Client + 1, .code = QStringLiteral("KH08"), .name = QStringLiteral("城西工地")});
    }
    Currency price(int client, int member, int goods, const QDateTime& when, int mode = 0)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT dbo.fn_GetSellPrice(:c, :m, :g, :d, :mode)"),
                                            {{QStringLiteral(":c"), client}, {QStringLiteral(":m"), member}, {QStringLiteral(":g"), goods},
                                             {QStringLiteral(":d"), when}, {QStringLiteral(":mode"), mode}}));
    }
    Currency commission(int client, int goods, const char* unitPrice, int mode)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT dbo.fn_GetSellTcMoney(:c, :g, :p, :m)"),
                                            {{QStringLiteral(":c"), client}, {QStringLiteral(":g"), goods},
                                             {QStringLiteral(":p"), money(unitPrice).toVariant()}, {QStringLiteral(":m"), mode}}));
    }
    void setting(int cls, int client, QVariant goods, QVariant folder, const char* value, QVariant from = {}, QVariant to = {},
                 QVariant number = {})
    {
        sql(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, MuluID, SetValue, BeginDate, EndDate, SetNumber)"
                           " VALUES (:k, :c, :g, :f, :v, :b, :e, :n)"),
            {{QStringLiteral(":k"), cls}, {QStringLiteral(":c"), client}, {QStringLiteral(":g"), goods}, {QStringLiteral(":f"), folder},
             {QStringLiteral(":v"), money(value).toVariant()}, {QStringLiteral(":b"), from}, {QStringLiteral(":e"), to},
             {QStringLiteral(":n"), number}});
    }
    static QDateTime at(int y, int m, int d, int h = 10, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }
    int brick = 0, tile = 0;
};

TEST_F(SalesPricingTest, ThePriceOfACustomerOnADay)
{
    // a price list whose period was stored with the editor's time of day
    setting(0, Client, brick, {}, "8.5", at(2024, 3, 1, 14, 23), at(2024, 3, 31, 14, 23));
    // promotions in April: the whole 砖 folder 90 %, 标砖 80 %, B01 itself 95 % for 5 pieces
    setting(1, Client, {}, 1, "90", at(2024, 4, 1), at(2024, 4, 30));
    setting(1, Client, {}, 2, "80", at(2024, 4, 1), at(2024, 4, 30));
    setting(1, Client, brick, {}, "95", at(2024, 4, 1), at(2024, 4, 30), money("5").toVariant());
    // another customer's settings never apply
    setting(0, Client + 1, tile, {}, "1");
    setting(1, Client + 1, {}, 1, "10", at(2024, 1, 1), at(2024, 12, 31));

    struct Case {
        const char* what;
        int client, goods;
        QDateTime when;
        const char* expected;
    };
    const Case cases[] = {
        {"the first day of the price list, before the time it was entered", Client, brick, at(2024, 3, 1, 9, 0), "8.5"},
        {"the last day, after the time it was entered", Client, brick, at(2024, 3, 31, 23, 59), "8.5"},
        {"the day before", Client, brick, at(2024, 2, 29, 23, 59), "0"},
        {"the goods row of the promotion goes first", Client, brick, at(2024, 4, 1, 0, 0), "9.5"},
        {"a goods in the upper folder", Client, tile, at(2024, 4, 30, 23, 0), "9"},
        {"after every period", Client, brick, at(2024, 5, 1, 0, 0), "0"},
        {"no customer", 0, brick, at(2024, 3, 10), "0"},
        {"another customer's open-ended price", Client + 1, tile, at(2030, 1, 1), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(price(c.client, 0, c.goods, c.when), money(c.expected));
    }

    // five pieces sold (approved) inside the period use the goods row up: the nearest folder row
    // follows; a return gives two back
    receive(Store, brick, "100");
    auto d = newSale();
    d->header().InOutDate = at(2024, 4, 3);
    saleLine(*d, QStringLiteral("B01"), "5", "9.5");
    expectDone(d->save());
    expectDone(d->print());
    EXPECT_EQ(price(Client, 0, brick, at(2024, 4, 10)), money("9.5"));   // printed is not sold yet
    expectDone(d->approve());
    EXPECT_EQ(price(Client, 0, brick, at(2024, 4, 10)), money("8"));
    auto back = newSale(nullptr, SalesReturnKind::instance());
    back->header().InOutDate = at(2024, 4, 4);
    saleLine(*back, QStringLiteral("B01"), "-2", "9.5");
    expectDone(back->save());
    expectDone(back->print());
    expectDone(back->approve());
    EXPECT_EQ(price(Client, 0, brick, at(2024, 4, 10)), money("9.5"));
    // sales before the period do not count against it
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutDate = '2024-03-31 23:00' WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), back->header().InOutRecnum}});
    EXPECT_EQ(price(Client, 0, brick, at(2024, 4, 10)), money("8"));
}

TEST_F(SalesPricingTest, MemberPricesFollowParameter20)
{
    sql(QStringLiteral("INSERT INTO CustomInfo_Type (CustomType, TypeName, TypeDis, TypeFlag) VALUES (1, '银卡会员', 0.95, 0)"));
    auto member = [this](const char* code, QVariant discount, int flag = 0) {
        return scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomType, DisCount, CustomFlag)"
                                     " VALUES (:c, :c, 1, :d, :f) RETURNING CustomID"),
                      {{QStringLiteral(":c"), QString::fromLatin1(code)}, {QStringLiteral(":d"), discount}, {QStringLiteral(":f"), flag}})
            .toInt();
    };
    const int own = member("M1", money("0.9").toVariant());
    const int byType = member("M2", QVariant());
    const int stopped = member("M3", money("0.5").toVariant(), 1);
    const int none = member("M4", money("1").toVariant());
    setting(0, Client, tile, {}, "7");
    const QDateTime day = at(2024, 6, 1);

    struct Case {
        int mode, client, member, goods;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, own, brick, "0"},          // no member prices in the default mode
        {1, 0, own, brick, "9"},          // the member's own discount of the list price
        {1, 0, byType, brick, "9.5"},     // else the default discount of the member's type
        {1, 0, stopped, brick, "0"},      // a stopped member has none
        {1, 0, none, brick, "0"},         // a discount of 1 is none
        {2, 0, own, brick, "9.2"},        // the goods' second sales price
        {2, 0, own, tile, "0"},           // … when it has one
        {1, Client, own, tile, "7"},      // the customer's price list goes first
        {7, 0, own, brick, "0"},          // a mode the function does not know
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "20=" << c.mode << " member " << c.member);
        EXPECT_EQ(price(c.client, c.member, c.goods, day, c.mode), money(c.expected));
    }

    // the line dialog's proposal: the special price, else the list price, and the discount
    SalesPricing pricing(env());
    params[int(SysParam::SalesPriceMode)] = 1;
    SalesPrice p = pricing.propose(0, own, brick, day);
    EXPECT_EQ(p.listPrice, money("10"));
    EXPECT_EQ(p.price, money("9"));
    EXPECT_EQ(p.discount, money("0.9"));
    EXPECT_TRUE(p.special);
    p = pricing.propose(Client + 1, 0, brick, day);
    EXPECT_EQ(p.price, money("10"));
    EXPECT_EQ(p.discount, money("1"));
    EXPECT_FALSE(p.special);
    sql(QStringLiteral("UPDATE GoodsInfoList SET SalePrice = 0 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), tile}});
    p = pricing.propose(Client, 0, tile, day);
    EXPECT_EQ(p.price, money("7"));
    EXPECT_EQ(p.discount, money("1"));   // no list price: no ratio
    EXPECT_EQ(pricing.propose(Client, 0, 99999, day).price, money("0"));

    // stock figures of the dialog
    receive(Store, brick, "30");
    auto d = newSale();
    saleLine(*d, QStringLiteral("B01"), "12");
    expectDone(d->save());
    const StockFigures f = pricing.stock(Store, brick, u("成品"));
    EXPECT_EQ(f.current, money("30"));
    EXPECT_EQ(f.available, money("18"));
}

TEST_F(SalesPricingTest, CommissionRatesFollowParameter45)
{
    sql(QStringLiteral("UPDATE GoodsInfoList SET TichengFee = 0.25 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), tile}});
    setting(2, Client, {}, 1, "2");       // the whole 砖 folder 2 %
    setting(2, Client, {}, 2, "4");       // 标砖 4 %
    struct Case {
        int client, goods;
        const char* unitPrice;
        int mode;
        const char* expected;
    };
    const Case cases[] = {
        {Client, brick, "9.99", 0, "0.3996"},   // the nearest folder's rate
        {Client, tile, "10", 0, "0.2"},         // the upper folder's
        {Client + 1, tile, "10", 0, "0.25"},    // no rate: the goods' commission per piece
        {Client + 1, brick, "10", 0, "0"},      // neither
        {Client, tile, "10", 1, "0.2"},
        {Client + 1, tile, "10", 1, "0"},       // rates only
        {Client, tile, "10", 2, "0.25"},        // per piece only
        {Client, tile, "10", 3, "0"},           // the client's own mode
        {0, tile, "10", 0, "0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "45=" << c.mode << " client " << c.client << " goods " << c.goods);
        EXPECT_EQ(commission(c.client, c.goods, c.unitPrice, c.mode), money(c.expected));
    }
    // a goods row goes before the folders
    setting(2, Client, brick, {}, "10");
    EXPECT_EQ(commission(Client, brick, "10", 0), money("1"));
}

TEST_F(SalesPricingTest, ListPriceDiscountAndPriceKeepEachOtherTrue)
{
    EXPECT_EQ(SalesPricing::discountText(QStringLiteral("10"), QStringLiteral("8.5")), QStringLiteral("0.8500"));
    EXPECT_EQ(SalesPricing::discountText(QStringLiteral("3"), QStringLiteral("1")), QStringLiteral("0.3333"));
    EXPECT_EQ(SalesPricing::discountText(QStringLiteral("0"), QStringLiteral("8")), QStringLiteral("1"));
    EXPECT_EQ(SalesPricing::discountText(QStringLiteral("-"), QStringLiteral("8")), QStringLiteral("1"));
    EXPECT_EQ(SalesPricing::priceText(QStringLiteral("10"), QStringLiteral("0.85"), 2), QStringLiteral("8.50"));
    EXPECT_EQ(SalesPricing::priceText(QStringLiteral("3.33"), QStringLiteral("0.3333"), 4), QStringLiteral("1.1099"));
    EXPECT_EQ(SalesPricing::priceText(QStringLiteral("0"), QStringLiteral("0.9"), 2), QStringLiteral("0.00"));
    EXPECT_EQ(SalesPricing::priceText(QStringLiteral("12."), QStringLiteral("."), 2), QStringLiteral("12."));
}

} // namespace
