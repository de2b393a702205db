// The order fixture for the production floor: approved orders (shale 20 at 3.5 from the
// plan, coal 2 at 12) in warehouse Store, a storekeeper, and helpers that read the material
// counters, the stock documents of an order and the stock.
#pragma once

#include "MadeOrderFixture.h"

#include "floor/IntakeOrderCard.h"
#include "floor/MaterialMovement.h"

// Base for tests of the floor steps. approvedMade produces an order, move sends one of its
// material lines through moveMaterials, and counter and documents read back what that left in the
// database. The r taken by the helpers is the order's ScRecNum.
class FloorTest : public MadeOrderTest {
protected:
    void SetUp() override
    {
        MadeOrderTest::SetUp();
        // A fatal assertion in the base ends only the base's SetUp, so without this return the
        // seeding would go on after it failed.
        if (HasFatalFailure()) return;
        seed::staff(db(), {.code = QStringLiteral("0102"), .name = u("库管小王"), .roles = staffrole::Storekeeper, .onDuty = 1});
    }

    int approvedMade(const char* qty = "10")
    {
        // The order is saved, printed and approved in that sequence, and expectDone is applied to
        // each step, so a failure shows where it happened.
        auto d = newMade(qty);
        expectDone(d->save());
        expectDone(d->print());
        expectDone(d->approve());
        return d->header().ScRecNum;
    }
    QString numberOf(int r) { return made(r, "InOutNo").toString(); }
    production::MaterialOrderShown shownOrder(int r)
    {
        // Read at the time of the call, so the version is the current one; a test for an outdated
        // card has to overwrite it.
        const auto c = production::readOrderCard(db(), r);
        production::MaterialOrderShown s;
        if (!c) return s;
        s.ScRecNum = r;
        s.InOutNo = c->InOutNo;
        s.StoreID = c->StoreID;
        s.DepartID = c->DepartID;
        s.SellMan = c->SellMan;
        s.UserName = c->UserName;
        s.version = c->version;
        return s;
    }
    // The order's line of that goods moved by qty.
    production::MaterialMove moveOf(int r, int goods, const char* qty)
    {
        DataSet l(db());
        l.open(QStringLiteral("SELECT a.RecNum, a.GoodsState, a.SalePrice, c.SelfCode, c.GoodsName, c.Unit FROM MadeInfo_Stuff a"
                              " JOIN GoodsInfoList c ON c.GoodsCode = a.GoodsCode WHERE a.ScRecNum = :r AND a.GoodsCode = :g"),
               {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), goods}});
        production::MaterialMove m;
        m.RecNum = l.asInteger(QStringLiteral("RecNum"));
        m.GoodsCode = goods;
        m.GoodsState = l.asString(QStringLiteral("GoodsState"));
        // The price comes from the order's line, not from the goods list, and so decides the
        // document's value: 8 at 3.5 make 28.
        m.SalePrice = l.asCurrency(QStringLiteral("SalePrice"));
        m.SelfCode = l.asString(QStringLiteral("SelfCode"));
        m.GoodsName = l.asString(QStringLiteral("GoodsName"));
        m.Unit = l.asString(QStringLiteral("Unit"));
        m.Amount = money(qty);
        return m;
    }
    StepResult move(int r, production::MaterialStage stage, int goods, const char* qty, Connection* c = nullptr)
    {
        // Only the step itself uses the connection c; the order and its line are still read
        // through db().
        return production::moveMaterials(env(c), stage, shownOrder(r), {moveOf(r, goods, qty)});
    }
    Currency counter(int r, int goods, const QString& column)
    {
        // A column name cannot be bound as a parameter, so it is joined into the statement.
        return Currency::fromVariant(scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM MadeInfo_Stuff WHERE ScRecNum = :r AND GoodsCode = :g"),
                                            {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), goods}}));
    }
    int documents(int r, int type)
    {
        // A stock document points to its order by the order's number in YewuCode, not by ScRecNum.
        return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE YewuCode = :no AND InOutType = :t"),
                     {{QStringLiteral(":no"), numberOf(r)}, {QStringLiteral(":t"), type}});
    }
};
