// The steps of the sales settings without widgets: the editor's refusals, the columns each
// class writes, copying one owner's settings to another, and the owner trees.
#include "SettingsFixture.h"

#include "SellTypeSettings.h"
#include "db/DataSet.h"

using namespace sales;

namespace {

class SellTypeStepsTest : public SettingsTest {
protected:
    SellTypeEntry entry(const SellTypeOwner& owner, int goods, int folder, const char* value)
    {
        SellTypeEntry e;
        e.owner = owner;
        e.goodsCode = goods;
        e.muluId = folder;
        e.value = QString::fromUtf8(value);
        e.begin = QDateTime(QDate(2024, 5, 1), QTime(14, 23));
        e.end = QDateTime(QDate(2024, 5, 31), QTime(14, 23));
        e.inputMan = QStringLiteral("admin");
        return e;
    }
    // Adds a row as the editor does: the class's columns into a new record, posted.
    int add(SellTypeClass cls, const SellTypeEntry& e)
    {
        SellTypeSettings s(cls, Workstation{&db()});
        const StepResult r = s.check(e);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        DataSet rec(db());
        rec.setUpdateTable(QStringLiteral("SellTypeSet"), QStringLiteral("SetID"));
        rec.open(QStringLiteral("SELECT * FROM SellTypeSet WHERE 1 = 0"));
        rec.append();
        s.store(e, rec);
        rec.post();
        return rec.value(QStringLiteral("SetID")).toInt();
    }
    QString row(int setId)
    {
        return scalar(QStringLiteral("SELECT concat_ws('|', SetClassID, ClientID, SellMan, MuluID, GoodsCode, SetNumber, SetValue,"
                                     " to_char(BeginDate, 'YYYY-MM-DD HH24:MI'), to_char(EndDate, 'YYYY-MM-DD HH24:MI'), Notes, InputMan)"
                                     " FROM SellTypeSet WHERE SetID = :s"),
                      {{QStringLiteral(":s"), setId}})
            .toString();
    }
};

TEST_F(SellTypeStepsTest, TheEditorRefusesInTheOrderTheOperatorMeetsTheBoxes)
{
    const SellTypeOwner shop = SellTypeOwner::customer(Client);
    add(SellTypeClass::PriceList, entry(shop, brick, 0, "8.5"));

    struct Case {
        SellTypeClass cls;
        int goods, folder;
        const char* value;
        bool reversed;
        bool adding;
        const char* message;   // empty: accepted
        const char* focus;
    } cases[] = {
        {SellTypeClass::PriceList, 0, 0, "8", false, true, "请选择商品不能为空!", "EDSelfCode"},
        // a folder is no goods for a price list
        {SellTypeClass::PriceList, 0, 2, "8", false, true, "请选择商品不能为空!", "EDSelfCode"},
        {SellTypeClass::PriceList, tile, 0, " ", false, true, "请输入单价后保存!", "EDSetValue"},
        {SellTypeClass::PriceList, tile, 0, "8", true, true, "起始时间大于结束时间!", ""},
        // a second price of the customer for the goods, whatever its period, also by a change
        {SellTypeClass::PriceList, brick, 0, "8", false, true, "本报价已存在，不能保存！", ""},
        {SellTypeClass::PriceList, brick, 0, "8", false, false, "本报价已存在，不能保存！", ""},
        // a figure as typed or refused by its box, never stored as empty
        {SellTypeClass::PriceList, tile, 0, "-", false, true, "单价输入错误！", "EDSetValue"},
        {SellTypeClass::PriceList, tile, 0, "8,5", false, true,
         "单价输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）", "EDSetValue"},
        {SellTypeClass::PriceList, tile, 0, "1000000000000", false, true, "单价超出范围（金额的绝对值须小于1,000,000,000,000）！",
         "EDSetValue"},
        {SellTypeClass::CommissionRate, brick, 0, "-3", false, true, "提成比例(%)不能为负数！", "EDSetValue"},
        {SellTypeClass::SalesTarget, 0, 0, "５００００", false, true, "销售金额输入错误！", "EDSetValue"},
        {SellTypeClass::PriceList, tile, 0, "8.5", false, true, "", ""},
        {SellTypeClass::Promotion, 0, 0, "90", false, true, "请选择商品不能为空!", "EDSelfCode"},
        {SellTypeClass::Promotion, 0, 2, "", false, true, "请输入打折比例后保存!", "EDSetValue"},
        {SellTypeClass::Promotion, 0, 2, "90", true, true, "起始时间大于结束时间!", ""},
        {SellTypeClass::CommissionRate, 0, 1, "", false, true, "请输入提成比例后保存!", "EDSetValue"},
        // commission rates have no period
        {SellTypeClass::CommissionRate, brick, 0, "3", true, true, "", ""},
        {SellTypeClass::SalesTarget, 0, 0, "", false, true, "请输入销售金额后保存!", "EDSetValue"},
        {SellTypeClass::SalesTarget, 0, 0, "50000", true, true, "起始时间大于结束时间!", ""},
        {SellTypeClass::SalesTarget, 0, 0, "50000", false, true, "", ""},
    };
    for (const Case& c : cases) {
        const bool target = c.cls == SellTypeClass::SalesTarget;
        SellTypeEntry e = entry(target ? SellTypeOwner::salesman(QStringLiteral("0101")) : shop, c.goods, c.folder, c.value);
        e.adding = c.adding;
        if (c.reversed) std::swap(e.begin, e.end);
        const StepResult r = SellTypeSettings(c.cls, Workstation{&db()}).check(e);
        EXPECT_EQ(r.message(), QString::fromUtf8(c.message)) << int(c.cls) << " " << c.value;
        EXPECT_EQ(r.focus(), QString::fromLatin1(c.focus)) << int(c.cls) << " " << c.value;
    }
    // changing the price row itself is no second price
    SellTypeEntry same = entry(shop, brick, 0, "9");
    same.adding = false;
    same.setId = scalar(QStringLiteral("SELECT SetID FROM SellTypeSet WHERE SetClassID = 0")).toInt();
    EXPECT_TRUE(SellTypeSettings(SellTypeClass::PriceList, Workstation{&db()}).check(same).ok());
}

TEST_F(SellTypeStepsTest, EachClassWritesItsOwnColumns)
{
    const SellTypeOwner shop = SellTypeOwner::customer(Client);
    SellTypeEntry price = entry(shop, brick, 0, "8.5");
    price.notes = QStringLiteral("  年度报价 ");
    EXPECT_EQ(row(add(SellTypeClass::PriceList, price)),
              QStringLiteral("0|7|%1|8.5000|2024-05-01 14:23|2024-05-31 14:23|年度报价|admin").arg(brick));
    // a promotion given both goods and folder is a folder row; an empty number is none, one
    // that is no number is refused by its box
    SellTypeEntry promo = entry(shop, brick, 2, "90");
    promo.number = QStringLiteral("-");
    const StepResult notNumber = SellTypeSettings(SellTypeClass::Promotion, Workstation{&db()}).check(promo);
    EXPECT_EQ(notNumber.message(), u("总数量输入错误！"));
    EXPECT_EQ(notNumber.focus(), QStringLiteral("EDSetNumber"));
    promo.number = QStringLiteral(" ");
    EXPECT_EQ(row(add(SellTypeClass::Promotion, promo)), QStringLiteral("1|7|2|90.0000|2024-05-01 14:23|2024-05-31 14:23|admin"));
    promo = entry(shop, brick, 0, "95");
    promo.number = QStringLiteral("500");
    EXPECT_EQ(row(add(SellTypeClass::Promotion, promo)),
              QStringLiteral("1|7|%1|500.0000|95.0000|2024-05-01 14:23|2024-05-31 14:23|admin").arg(brick));
    // a commission rate keeps no period and no number
    SellTypeEntry rate = entry(shop, brick, 0, "3");
    rate.number = QStringLiteral("7");
    EXPECT_EQ(row(add(SellTypeClass::CommissionRate, rate)), QStringLiteral("2|7|%1|3.0000|admin").arg(brick));
    // a target belongs to the salesman, whatever goods the entry holds
    SellTypeEntry target = entry(SellTypeOwner::salesman(QStringLiteral("01_9")), brick, 2, "50000");
    target.number = QStringLiteral("2000");
    EXPECT_EQ(row(add(SellTypeClass::SalesTarget, target)),
              QStringLiteral("3|01_9|2000.0000|50000.0000|2024-05-01 14:23|2024-05-31 14:23|admin"));
}

TEST_F(SellTypeStepsTest, PastingCopiesOnlyWhatTheTargetLacks)
{
    const SellTypeOwner from = SellTypeOwner::customer(7), to = SellTypeOwner::customer(8);
    SellTypeSettings promotions(SellTypeClass::Promotion, Workstation{&db()});
    add(SellTypeClass::Promotion, entry(from, brick, 0, "95"));
    add(SellTypeClass::Promotion, entry(from, 0, 1, "90"));
    add(SellTypeClass::Promotion, entry(from, 0, 2, "80"));
    // the target already has brick as goods and folder 砖, each of its own kind
    add(SellTypeClass::Promotion, entry(to, brick, 0, "99"));
    add(SellTypeClass::Promotion, entry(to, 0, 1, "99"));

    EXPECT_EQ(*promotions.paste(from, from), 0);
    EXPECT_EQ(*promotions.paste(from, to), 1);   // only the folder 标砖
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SellTypeSet WHERE ClientID = 8 AND MuluID = 2 AND SetValue = 80"
                                   " AND InputMan IS NULL AND BeginDate = '2024-05-01 14:23'")),
              1);
    EXPECT_EQ(*promotions.paste(from, to), 0);   // pasting again adds nothing

    // prices by goods; other classes and owners stay as they were
    SellTypeSettings prices(SellTypeClass::PriceList, Workstation{&db()});
    add(SellTypeClass::PriceList, entry(from, brick, 0, "8.5"));
    add(SellTypeClass::PriceList, entry(from, tile, 0, "9.5"));
    add(SellTypeClass::PriceList, entry(to, tile, 0, "7"));
    EXPECT_EQ(*prices.paste(from, to), 1);
    EXPECT_EQ(proposed(8, brick, QDateTime(QDate(2024, 5, 10), QTime(9, 0))), money("8.5"));
    EXPECT_EQ(proposed(8, tile, QDateTime(QDate(2024, 5, 10), QTime(9, 0))), money("7"));
    EXPECT_EQ(settings(1), 6);

    // targets: those of a period the salesman has already are not copied twice
    SellTypeSettings targets(SellTypeClass::SalesTarget, Workstation{&db()});
    const SellTypeOwner li = SellTypeOwner::salesman(QStringLiteral("0101")), wang = SellTypeOwner::salesman(QStringLiteral("01_9"));
    add(SellTypeClass::SalesTarget, entry(li, 0, 0, "50000"));
    SellTypeEntry june = entry(li, 0, 0, "60000");
    june.begin = june.begin.addMonths(1);
    june.end = june.end.addMonths(1);
    add(SellTypeClass::SalesTarget, june);
    EXPECT_EQ(*targets.paste(li, wang), 2);
    EXPECT_EQ(*targets.paste(li, wang), 0);
    EXPECT_EQ(*targets.paste(li, SellTypeOwner::customer(8)), 0);   // a customer has no targets
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SellTypeSet WHERE SellMan = '01_9' AND SetClassID = 3")), 2);
}

TEST_F(SellTypeStepsTest, TheOwnerTreesKeepTheirOwnersApart)
{
    const OwnerTree customers = SellTypeSettings(SellTypeClass::PriceList, Workstation{&db()}).ownerTree();
    QStringList shown;
    for (const TreeStore::Node& n : customers.nodes) shown << QStringLiteral("%1>%2 %3").arg(n.parentId).arg(n.id).arg(n.name);
    // categories, each followed by its customers by name; suppliers are no owners
    EXPECT_EQ(shown, (QStringList{u("0>1 客户"), u("1>2 零售"), u("2>-7 宏达建材"), u("2>-8 新城装饰")}));
    EXPECT_EQ(customers.ownerOf(-8), SellTypeOwner::customer(8));
    EXPECT_FALSE(customers.ownerOf(2).isValid());

    // a salesman is addressed by the code kept with his node, not by his caption
    const OwnerTree staff = SellTypeSettings(SellTypeClass::SalesTarget, Workstation{&db()}).ownerTree();
    for (const TreeStore::Node& n : staff.nodes)
        if (n.name == u("01_9_王五")) {
            EXPECT_EQ(staff.ownerOf(n.id), SellTypeOwner::salesman(QStringLiteral("01_9")));
        }
    EXPECT_EQ(staff.sellMen.size(), 3);
}

} // namespace
