// The approval forms of the orders (销售订单审核, 采购计划审核, 生产计划审核) approve and reject
// only the order their approver was shown: an order saved again on another workstation
// since the form showed it is refused, whatever the save changed, until the form shows it
// again.
#include "ApprovalsFixture.h"

#include "FrmInOrderCheck.h"
#include "FrmSellOrderCheck.h"
#include "OrderDocument.h"
#include "OrderTexts.h"
#include "PurchasePlanKind.h"
#include "SalesOrderKind.h"
#include "orders/MadeOrderDocument.h"
#include "plans/FrmMadePlaneCheck.h"
#include "plans/ProductionPlanKind.h"

#include <QPlainTextEdit>

namespace {

class OrderCheckFormsTest : public ApprovalsTest {};

TEST_F(OrderCheckFormsTest, AnOrderSavedAgainElsewhereSinceItWasShownIsNeitherApprovedNorRejected)
{
    using orders::OrderDocument;
    using orders::TOrderCheckForm;
    const struct {
        const char* name;
        int type;
        const orders::OrderKind& kind;
        std::function<TOrderCheckForm*()> form;
        bool changesHeader;   // the re-save changes the planned quantity, else only a line
    } cases[] = {
        {"production plan, its quantity", 2, production::ProductionPlanKind::instance(), [] { return new TFrmMadePlaneCheck; }, true},
        {"production plan, a line alone", 2, production::ProductionPlanKind::instance(), [] { return new TFrmMadePlaneCheck; }, false},
        {"purchase plan", 0, purchase::PurchasePlanKind::instance(), [] { return new TFrmInOrderCheck; }, false},
        {"sales order", 1, sales::SalesOrderKind::instance(), [] { return new TFrmSellOrderCheck; }, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString no = QStringLiteral("DD%1").arg(++n, 4, 10, QLatin1Char('0'));
        const int r = waitingOrder(c.type, no);
        sql(QStringLiteral("UPDATE OrderInOut SET PlanNumber = 100, PrintNum = 1 WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), r}});
        sql(QStringLiteral("UPDATE OrderInOutDetail SET Amount = 200 WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), r}});

        // the approver has the order shown
        std::unique_ptr<TOrderCheckForm> f(c.form());
        open(*f);
        f->InOutNoCode->setText(no);
        ASSERT_TRUE(f->lookUp());
        ASSERT_TRUE(f->BtnSave->isEnabled());

        // meanwhile another workstation changes it, saves it and, where a save takes the
        // order back to unprinted, prints it again: it waits for approval as before
        auto other = otherWorkstation(QStringLiteral("wsB"));
        OrderDocument there(c.kind, env(other.get(), QStringLiteral("0102")));
        ASSERT_TRUE(there.load(r));
        if (c.changesHeader) there.header().setExtra(production::plancol::PlanNumber, money("999").toVariant());
        else there.lines().setValue(0, QStringLiteral("Amount"), money("1999").toVariant());
        expectDone(there.save());
        if (!(value("OrderInOut", "OrderRecnum", r, "InOutFlags").toInt() & orderflag::Printed)) expectDone(there.print());
        const int waiting = value("OrderInOut", "OrderRecnum", r, "InOutFlags").toInt();
        ASSERT_EQ(waiting & (orderflag::Printed | orderflag::Approved), orderflag::Printed);

        // neither the approval nor the rejection of what was shown goes through
        trigger(*f, "BtnSave");
        EXPECT_EQ(messages->last(), ordertext::ChangedElsewhere);
        f->ReslutNote->setPlainText(u("数量不对"));
        trigger(*f, "BtnCancel");
        EXPECT_EQ(messages->last(), ordertext::ChangedElsewhere);
        EXPECT_FALSE(f->isClosed());
        EXPECT_EQ(value("OrderInOut", "OrderRecnum", r, "InOutFlags").toInt(), waiting);
        EXPECT_TRUE(value("OrderInOut", "OrderRecnum", r, "CheckMan").isNull());

        // shown again, the order as it stands now is approved
        ASSERT_TRUE(f->lookUp());
        trigger(*f, "BtnSave");
        EXPECT_EQ(messages->last(), ordertext::ApproveOk);
        EXPECT_EQ(value("OrderInOut", "OrderRecnum", r, "InOutFlags").toInt(), waiting | orderflag::Approved);
    }
}

// A re-save on the life cycle's save lock leaves the state column, the marks and the
// rejection as each engine's save always left them: the order starts over as its kind starts
// one (a production plan waiting for approval at once), a production order and a stock
// document likewise; the print date and count stay, the rejection's reason stays.
TEST_F(OrderCheckFormsTest, AReSaveOfAPrintedDocumentClearsWhatItAlwaysCleared)
{
    const int odd = 8;   // a bit no step of these kinds writes: a re-save has always cleared it too
    auto resave = [&](const char* table, const char* key, int id, int flags, const std::function<void()>& save) {
        sql(QStringLiteral("UPDATE %1 SET InOutFlags = :f, PrintNum = 3, PrintDate = '2024-05-01 10:00' WHERE %2 = :r")
                .arg(QLatin1String(table), QLatin1String(key)),
            {{QStringLiteral(":f"), flags}, {QStringLiteral(":r"), id}});
        save();
        EXPECT_EQ(value(table, key, id, "PrintNum").toInt(), 3);
        EXPECT_EQ(value(table, key, id, "PrintDate").toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        return value(table, key, id, "InOutFlags").toInt();
    };
    // the orders, printed and rejected
    const struct {
        const char* name;
        int type;
        const orders::OrderKind& kind;
        int after;
    } orderCases[] = {
        {"purchase plan", 0, purchase::PurchasePlanKind::instance(), 0},
        {"sales order", 1, sales::SalesOrderKind::instance(), 1},
        {"production plan", 2, production::ProductionPlanKind::instance(), 2},
    };
    int n = 0;
    for (const auto& c : orderCases) {
        SCOPED_TRACE(c.name);
        const int r = waitingOrder(c.type, QStringLiteral("RS%1").arg(++n));
        sql(QStringLiteral("UPDATE OrderInOut SET ReslutMan = '0102', ReslutDate = localtimestamp, ReslutNote = :n WHERE OrderRecnum = :r"),
            {{QStringLiteral(":n"), u("价格不对")}, {QStringLiteral(":r"), r}});
        const int flags = resave("OrderInOut", "OrderRecnum", r, orderflag::Printed | orderflag::Rejected | odd, [&] {
            orders::OrderDocument d(c.kind, env());
            ASSERT_TRUE(d.load(r));
            d.lines().setValue(0, QStringLiteral("Amount"), money("21").toVariant());
            expectDone(d.save());
            EXPECT_EQ(d.header().InOutFlags, c.after);
        });
        EXPECT_EQ(flags, c.after);
        EXPECT_TRUE(value("OrderInOut", "OrderRecnum", r, "ReslutMan").isNull());
        EXPECT_TRUE(value("OrderInOut", "OrderRecnum", r, "ReslutDate").isNull());
        EXPECT_EQ(value("OrderInOut", "OrderRecnum", r, "ReslutNote").toString(), u("价格不对"));
    }
    // a production order, printed
    {
        SCOPED_TRACE("production order");
        const int r = scalar(QStringLiteral("INSERT INTO MadeInfoMaster (InOutNo, InOutType, InOutDate, StoreID, SellMan, InputMan,"
                                            " MadeGoodscode, MadeNumber) VALUES ('SC0001', 0, localtimestamp, :s, '0101', '0101', :g, 50)"
                                            " RETURNING ScRecNum"),
                             {{QStringLiteral(":s"), Store}, {QStringLiteral(":g"), brick}})
                          .toInt();
        const int flags = resave("MadeInfoMaster", "ScRecNum", r, production::madeflag::Printed | odd, [&] {
            production::MadeOrderDocument d(production::ProductionOrderKind::instance(), env());
            ASSERT_TRUE(d.load(r));
            expectDone(d.save());
        });
        EXPECT_EQ(flags, 0);
    }
    // a stock document not printed yet (its printed bit refuses the save), carrying a bit of
    // another step
    {
        SCOPED_TRACE("stock-out");
        auto d = newDoc(stock::OtherStockOutKind::instance(), Client);
        line(*d, QStringLiteral("B01"), "2");
        expectDone(d->save());
        const int r = d->header().InOutRecnum;
        const int flags = resave("StoreGoodsInOut", "InOutRecnum", r, stockflag::Outbound | stockflag::FollowedUp, [&] {
            stock::StockDocument again(stock::OtherStockOutKind::instance(), env());
            ASSERT_TRUE(again.load(r));
            expectDone(again.save());
        });
        EXPECT_EQ(flags, stockflag::Outbound);
    }
}

} // namespace
