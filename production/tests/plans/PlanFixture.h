// The order fixture over the production plan kind: a warehouse, a production worker, a
// customer, a product and two auxiliary materials in a goods folder (the plan lists keep
// within the goods folders), and plans made through the engine with the header an operator
// would fill.
#pragma once

#include "OrderFixture.h"

#include "plans/PlanTexts.h"
#include "plans/ProductionPlanKind.h"
#include "names/Documents.h"

class PlanTest : public OrderTest {
protected:
    const orders::OrderKind& orderKind() const override { return production::ProductionPlanKind::instance(); }

    void SetUp() override
    {
        OrderTest::SetUp();
        if (HasFatalFailure()) return;
        sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName, TypeFlags) VALUES (:s, '01', '成品库', 2)"
                           " ON CONFLICT DO NOTHING"),
            {{QStringLiteral(":s"), Store}});
        seed::staff(db(), {.code = QStringLiteral("0101"), .name = u("生产老李"), .roles = staffrole::ProductionWorker, .onDuty = 1});
        seed::partner(db(), {.id = Client, .code = QStringLiteral("KH01"), .name = u("红星建材"), .kind = 1});
        folder = scalar(QStringLiteral("INSERT INTO GoodsMulu (MuluName) VALUES ('砖') RETURNING MuluID")).toInt();
        sql(QStringLiteral("UPDATE GoodsMulu SET Paths = ',' || MuluID || ',' WHERE MuluID = :m"), {{QStringLiteral(":m"), folder}});
        product = seed::goods(db(), {.code = QStringLiteral("CP01"), .name = u("标准砖"), .folder = folder, .buyPrice = QStringLiteral("0"),
                                     .salePrice = QStringLiteral("0.5"), .model = u("240型"), .style = u("240x115x53")});
        shale = seed::goods(db(), {.code = QStringLiteral("FL01"), .name = u("页岩"), .folder = folder, .buyPrice = QStringLiteral("3.5"),
                                   .salePrice = QStringLiteral("5")});
        coal = seed::goods(db(), {.code = QStringLiteral("FL02"), .name = u("内燃煤"), .folder = folder, .buyPrice = QStringLiteral("12"),
                                  .salePrice = QStringLiteral("15")});
    }

    // A new plan of qty of the product, with the header an operator would fill.
    std::unique_ptr<orders::OrderDocument> newPlan(const char* qty = "5000", Connection* c = nullptr)
    {
        auto d = newOrder(c);
        d->header().ClientID = 0;
        d->header().setExtra(production::plancol::PlanGoodscode, product);
        d->header().setExtra(production::plancol::PlanNumber, money(qty).toVariant());
        return d;
    }
    // A saved plan with a line of shale (qty at 3.5); its record number.
    int savedPlan(const char* qty = "5000", const char* shaleQty = "20")
    {
        auto d = newPlan(qty);
        orderLine(*d, QStringLiteral("FL01"), shaleQty, "3.5");
        expectDone(d->save());
        return d->header().OrderRecnum;
    }
    std::unique_ptr<orders::OrderDocument> loadedPlan(int recnum, Connection* c = nullptr)
    {
        auto d = std::make_unique<orders::OrderDocument>(orderKind(), env(c));
        EXPECT_TRUE(d->load(recnum));
        return d;
    }
    int flags(int recnum) { return order(recnum, "InOutFlags").toInt(); }
    QString numberOf(int recnum) { return order(recnum, "InOutNo").toString(); }
    int planLogged(const QString& remark) { return logged(remark, u("生产计划单")); }

    int folder = 0, product = 0, shale = 0, coal = 0;
};
