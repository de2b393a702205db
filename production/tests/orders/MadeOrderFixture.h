// The plan fixture with production orders: an approved plan of the product, a quotation of
// it, and orders made through the order engine with the header an operator would fill.
#pragma once

#include "PlanFixture.h"

#include "orders/MadeOrderDocument.h"
#include "orders/MadeTexts.h"

// Gives each test an approved plan, whose number is kept in planNo, and the quotation row BJ001,
// then builds orders against both. An order from newMade is still unsaved; savedMade stores one
// and returns its ScRecNum, and loadedMade reads such a record into a fresh document. The booking
// and log helpers query the tables instead of a document, so they see only what has been written
// there.
class MadeOrderTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this
        // check the plan would be built on a half-prepared fixture.
        if (HasFatalFailure()) return;
        auto plan = newPlan("100");
        orderLine(*plan, QStringLiteral("FL01"), "20", "3.5");
        expectDone(plan->save());
        expectDone(plan->approve());
        planNo = plan->header().InOutNo;
        sql(QStringLiteral("INSERT INTO MadeBaoPrice (MadeBaoCode, GoodsCode, BaoPrice, BaoNumber) VALUES ('BJ001', :g, 2, 100)"),
            {{QStringLiteral(":g"), product}});
    }

    // A new order of qty of the product from the approved plan, with a line of coal.
    std::unique_ptr<production::MadeOrderDocument> newMade(const char* qty = "12.3456", Connection* c = nullptr)
    {
        auto d = std::make_unique<production::MadeOrderDocument>(production::ProductionOrderKind::instance(), env(c));
        d->startNew();
        auto plan = d->findPlan(planNo);
        EXPECT_TRUE(plan.ok()) << plan.message().toStdString();
        // EXPECT_TRUE does not leave the function, so the value is taken only if the plan was
        // found.
        if (plan) d->applyPlan(plan.value(), false);
        // Set after applyPlan, because importing a plan can fill the quantity itself.
        d->header().MadeNumber = money(qty);
        d->header().MadePrice = money("2.5");
        d->header().MadeBaoCode = QStringLiteral("BJ001");
        const StepResult r = d->putLine({QStringLiteral("FL02"), QStringLiteral("成品"), QStringLiteral("2"), QStringLiteral("12"), QString(), {}});
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return d;
    }
    int savedMade(const char* qty = "12.3456")
    {
        auto d = newMade(qty);
        expectDone(d->save());
        return d->header().ScRecNum;
    }
    std::unique_ptr<production::MadeOrderDocument> loadedMade(int r, Connection* c = nullptr)
    {
        auto d = std::make_unique<production::MadeOrderDocument>(production::ProductionOrderKind::instance(), env(c));
        EXPECT_TRUE(d->load(r));
        return d;
    }
    QVariant made(int r, const char* column) { return value("MadeInfoMaster", "ScRecNum", r, column); }
    Currency planBooked() { return Currency::fromVariant(scalar(QStringLiteral("SELECT SuccNumber FROM OrderInOut WHERE InOutNo = :no"), {{QStringLiteral(":no"), planNo}})); }
    Currency quoteBooked() { return Currency::fromVariant(scalar(QStringLiteral("SELECT SuccNumber FROM MadeBaoPrice WHERE MadeBaoCode = 'BJ001'"))); }
    int madeLogged(int r, const QString& text)
    {
        // SFlag = 0 leaves out tracking notes, which are stored in the same table with SFlag = 1.
        return count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r AND LogNote = :t AND SFlag = 0"),
                     {{QStringLiteral(":r"), r}, {QStringLiteral(":t"), text}});
    }

    QString planNo;
};
