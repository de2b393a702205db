// The order engine as the document forms see it: the header as named values, the kind's
// type, flags and rights, and the approval form's use, for a kind other than the sales order
// (a purchase plan as the purchasing area declares it).
#include "OrderFixture.h"

#include "OrderDocumentModel.h"

using namespace orders;

namespace {

class PurchasePlanKind : public OrderKind {
public:
    int inOutType() const override { return 0; }
    int numberingKind() const override { return 1; }
    int startFlags() const override { return 0; }
    QString caption() const override { return QStringLiteral("采购计划"); }
    QString numberLabel() const override { return QStringLiteral("采购计划号："); }
    Right editRight() const override { return Right::PurchasePlanEdit; }
    Right printRight() const override { return Right::PurchasePlanPrint; }
    bool writesUserAddress() const override { return false; }
};

class OrderModelTest : public OrderTest {
protected:
    const OrderKind& orderKind() const override { return plan; }
    void SetUp() override
    {
        OrderTest::SetUp();
        addGoods(QStringLiteral("B01"));
    }
    PurchasePlanKind plan;
};

TEST_F(OrderModelTest, TheHeaderAndTheStepsFollowTheKind)
{
    addNamedRows();   // the warehouse and customer of the plan
    OrderDocumentModel m(plan, OrderDocumentModel::Use::Entry, env());
    m.startNew(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    EXPECT_EQ(m.keyField(), QStringLiteral("OrderRecnum"));
    EXPECT_EQ(m.caption(), QStringLiteral("采购计划"));
    QStringList names;
    for (const FieldDef& f : m.headerFields()) names << f.name.toLower();
    for (const char* c : {"inoutno", "inoutdate", "storeid", "clientid", "departid", "sellman", "daohuodate", "note"})
        EXPECT_TRUE(names.contains(QLatin1String(c))) << c;

    m.setHeaderValue(QStringLiteral("StoreID"), Store);
    m.setHeaderValue(QStringLiteral("ClientID"), QVariant());
    m.setHeaderValue(QStringLiteral("SellMan"), QStringLiteral(" 0101 "));
    m.setHeaderValue(QStringLiteral("InOutDate"), QDate(2024, 3, 6));   // another day, the same time of day
    m.setHeaderValue(QStringLiteral("DaohuoDate"), QDate(2024, 4, 1));
    m.setHeaderValue(QStringLiteral("UserAddress"), u("城东"));
    EXPECT_EQ(m.headerValue(QStringLiteral("InOutDate")).toDateTime(), QDateTime(QDate(2024, 3, 6), QTime(9, 30)));
    EXPECT_TRUE(m.headerValue(QStringLiteral("ClientID")).isNull());
    orderLine(m.document(), QStringLiteral("B01"), "4", "2.5");
    EXPECT_EQ(m.totals().money.toString(2), QStringLiteral("10.00"));

    EXPECT_TRUE(m.save().ok());
    const int r = m.documentId();
    EXPECT_EQ(order(r, "InOutType").toInt(), 0);
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 0);
    EXPECT_TRUE(order(r, "UserAddress").isNull());   // a purchase plan keeps no address
    EXPECT_EQ(order(r, "DaohuoDate").toDate(), QDate(2024, 4, 1));
    EXPECT_EQ(logged(QStringLiteral("采购计划号：") + m.documentNumber(), QStringLiteral("采购计划")), 1);
    EXPECT_EQ(m.rightOf(DocStep::Save), Right::PurchasePlanEdit);
    EXPECT_EQ(m.rightOf(DocStep::Print), Right::PurchasePlanPrint);
    EXPECT_EQ(m.state(), DocState::Saved);
    EXPECT_TRUE(m.commands(false).print);
    deniedRights = {600104};
    EXPECT_FALSE(m.commands(false).print);
    EXPECT_FALSE(m.hasRight(Right::PurchasePlanPrint));
    deniedRights.clear();

    // a date stored before 1901-01-02 counts as none
    sql(QStringLiteral("UPDATE OrderInOut SET DaohuoDate = '1900-01-01' WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), r}});
    ASSERT_TRUE(m.load(r));
    EXPECT_TRUE(m.headerValue(QStringLiteral("DaohuoDate")).isNull());

    // the approval form's use: no entry command, approval of a printed order only
    OrderDocumentModel check(plan, OrderDocumentModel::Use::Approval, env());
    ASSERT_TRUE(check.load(r));
    const DocCommands c = check.commands(false);
    EXPECT_FALSE(c.add || c.edit || c.remove || c.save || c.print);
    EXPECT_TRUE(c.approve);
    EXPECT_FALSE(check.save().ok());
    EXPECT_EQ(check.approve().message(), ordertext::NotWaiting);
    ASSERT_TRUE(m.print(m.seen()).ok());
    ASSERT_TRUE(check.load(r));
    EXPECT_TRUE(check.approve().ok());
    EXPECT_EQ(order(r, "InOutFlags").toInt(), 2 | 4);
    EXPECT_FALSE(check.commands(false).approve);
    EXPECT_EQ(m.save().message(), ordertext::ApprovedNoChange);
}

} // namespace
