// A document that trips name keeps what they carry: every step that would delete, split,
// untick the transport of, or change the goods or warehouses of a sale, sales return, purchase
// receipt, purchase return or transfer is refused by name while a trip names it (open, settled
// or not delivered) or while it is dispatched, and changes nothing; a save of its address and
// dates goes through. The delivery statistics and the vehicle statistics then count the same
// trips and fees. And a dispatch on another workstation at the same moment either comes first
// and the step is refused, or waits and finds the step done.
#include "DeliveryFixture.h"

#include "DeliveryStatsQuery.h"
#include "PurchaseCorrection.h"
#include "PurchaseKinds.h"
#include "PurchaseQuery.h"
#include "SalesCorrection.h"
#include "SalesKinds.h"
#include "SalesQuery.h"
#include "TwoWorkstations.h"
#include "VehicleStatsQuery.h"
#include "db/DataSet.h"

#include <functional>

using namespace delivery;

namespace {

class DispatchedDocumentTest : public DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        if (HasFatalFailure()) return;
        // no approval for delivery: a document is dispatched as soon as it is saved, printed or not
        params[int(SysParam::DeliveryApproval)] = 0;
    }

    // A document needing transport, neither approved nor (unless printed) printed, with one line
    // of 1000 (−1000 on a return): type 16 sale, 17 sales return, 11 purchase receipt, 12
    // purchase return, 2 transfer from Store to OtherStore (both rows).
    struct Doc {
        int rec = 0;      // the row the steps take: a transfer's out row
        int listed = 0;   // the row the dispatch lists: a transfer's in row
        QString no;
        int type = 0;
    };
    Doc transportDocument(int type, const QString& no, bool printed)
    {
        Doc d{0, 0, no, type};
        const bool pair = type == 2;
        const bool returned = type == 17 || type == 12;
        const QVector<int> directions = pair ? QVector<int>{1, 0} : QVector<int>{type == 16 || type == 12 ? 1 : 0};
        for (int dir : directions) {
            const int client = type == 11 || type == 12 ? 8 : type == 2 ? 0 : Client;
            const int r = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID,"
                                                " YewuFlag, SellMan, ZDMan, UserName, UserTele, UserAddress, PrintDate, PrintMan,"
                                                " SonghuoDate) VALUES (:no, :t, :f, localtimestamp, :s, :c, 1, '0101', '0101', '李四',"
                                                " '13700003333', '新区建设路18号', :pd, :pm, '2024-03-06 14:00') RETURNING InOutRecnum"),
                                 {{QStringLiteral(":no"), no},
                                  {QStringLiteral(":t"), type},
                                  {QStringLiteral(":f"), dir | (printed ? 2 : 0)},
                                  {QStringLiteral(":s"), pair && dir == 0 ? OtherStore : Store},
                                  {QStringLiteral(":c"), client > 0 ? QVariant(client) : QVariant()},
                                  {QStringLiteral(":pd"), printed ? QVariant(QDateTime::currentDateTime()) : QVariant()},
                                  {QStringLiteral(":pm"), printed ? QVariant(QStringLiteral("0101")) : QVariant()}})
                              .toInt();
            sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice)"
                               " VALUES (:r, :g, '成品', :a, 0.55)"),
                {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), goods}, {QStringLiteral(":a"), returned ? -1000 : 1000}});
            if (!d.rec) d.rec = r;
            d.listed = r;
        }
        return d;
    }

    enum class TripState { Open, Settled, NotDelivered, StampOnly };
    static const char* nameOf(TripState s)
    {
        switch (s) {
        case TripState::Open: return "open trip";
        case TripState::Settled: return "settled trip";
        case TripState::NotDelivered: return "trip not delivered";
        case TripState::StampOnly: return "dispatched without a trip";
        }
        return "";
    }
    static TripClass classOf(const Doc& d) { return d.type == 16 || d.type == 17 ? TripClass::Delivery : TripClass::Pickup; }

    // Dispatched on one vehicle with two porters, then settled (运费 80, porters 30 and 45.50)
    // as delivered or not; or only stamped dispatched.
    void bringTo(const Doc& d, TripState s)
    {
        if (s == TripState::StampOnly) {
            sql(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoPdDate = localtimestamp, SongHuoPdMan = '0101' WHERE InOutNo = :no"),
                {{QStringLiteral(":no"), d.no}});
            return;
        }
        DispatchOutcome out;
        ASSERT_TRUE(steps().dispatch(dispatchInput({d.listed}, 1, porters({"P01", "P02"}), classOf(d)), out).ok());
        ASSERT_EQ(out.trips.size(), 1) << out.summary(QString()).toStdString();
        if (s == TripState::Open) return;
        TripInput in = settled(out.trips[0], s == TripState::Settled);
        in.AreFee = QStringLiteral("80");
        in.porters = {Porter{QStringLiteral("P01"), u("孙搬运"), money("30")}, Porter{QStringLiteral("P02"), u("李搬运"), money("45.5")}};
        const StepResult r = steps().settle(classOf(d), in);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
    }

    // Every row a step could touch: documents, lines, trips, porters, ledger and money rows.
    QString everything()
    {
        return scalar(QStringLiteral("SELECT md5(concat_ws('#',"
                                     " (SELECT string_agg(t::text, '|' ORDER BY t.InOutRecnum) FROM StoreGoodsInOut t),"
                                     " (SELECT string_agg(t::text, '|' ORDER BY t.MXRecNum) FROM StoreGoodsInOutDetail t),"
                                     " (SELECT string_agg(t::text, '|' ORDER BY t.YwRecnum) FROM ClientYewu t),"
                                     " (SELECT string_agg(t::text, '|' ORDER BY t.SyRecnum) FROM FinSyInfo t))) || ")
                      + tripsText())
            .toString();
    }
    QString trips() { return scalar(QStringLiteral("SELECT ") + tripsText()).toString(); }
    static QString tripsText()
    {
        return QStringLiteral("md5(concat_ws('#', (SELECT string_agg(t::text, '|' ORDER BY t.DelID) FROM CarDelivery t),"
                              " (SELECT string_agg(t::text, '|' ORDER BY t.RecNum) FROM CarDelivery_Detail t)))");
    }

    // The document saved again from its own form, as changed.
    std::function<StepResult(const Doc&)> resave(const stock::StockKind& kind, std::function<void(stock::StockDocument&)> change)
    {
        return [this, &kind, change](const Doc& d) {
            stock::StockDocument doc(kind, env());
            if (!doc.load(d.rec)) return StepResult::refuse(QStringLiteral("not loaded"));
            change(doc);
            return doc.save();
        };
    }
    static void cutTo10(stock::StockDocument& doc)
    {
        const StepResult r = doc.putLine({QStringLiteral("HZ01"), QStringLiteral("成品"), QStringLiteral("10"), QStringLiteral("0.55"), QString(), {}}, 0);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
    }
    static void untick(stock::StockDocument& doc) { doc.header().setExtra(QStringLiteral("YewuFlag"), 0); }
    static void newAddressAndDates(stock::StockDocument& doc)
    {
        doc.header().UserAddress = u("河西工业园3号");
        doc.header().InOutDate = QDateTime(QDate(2024, 3, 5), QTime(8, 0));
        doc.header().setExtra(QStringLiteral("SonghuoDate"), QDateTime(QDate(2024, 3, 8), QTime(9, 0)));
    }
};

} // namespace

TEST_F(DispatchedDocumentTest, AStepThatWouldLeaveItsTripsBehindIsRefusedByName)
{
    using Step = std::function<StepResult(const Doc&)>;
    const Step split = [this](const Doc& d) {
        sales::SalesBatchSplit s(env());
        if (!s.load(d.rec)) return StepResult::refuse(QStringLiteral("not loaded"));
        s.lines().setValue(0, QStringLiteral("BCAmount"), money("400").toVariant());
        return s.save({Store, true, {}, {}}, {Store, true, {}, {}});
    };
    auto salesEdit = [this](std::function<void(sales::PrivilegedEditHeader&)> change) -> Step {
        return [this, change](const Doc& d) {
            sales::SalesPrivilegedEdit e(env());
            if (!e.load(d.rec)) return StepResult::refuse(QStringLiteral("not loaded"));
            change(e.header());
            return e.save();
        };
    };
    auto purchaseEdit = [this](std::function<void(purchase::PurchaseEditHeader&)> change) -> Step {
        return [this, change](const Doc& d) {
            purchase::PurchasePrivilegedEdit e(env());
            if (!e.load(d.rec)) return StepResult::refuse(QStringLiteral("not loaded"));
            change(e.header());
            return e.save();
        };
    };
    const Step salesDelete = [this](const Doc& d) { return sales::deleteSalesDocument(d.rec, env()); };
    const Step purchaseDelete = [this](const Doc& d) { return purchase::deletePurchaseDocument(d.rec, env()); };
    const Step transferDelete = [this](const Doc& d) {
        stock::StockDocument doc(stock::TransferKind::instance(), env());
        if (!doc.load(d.rec)) return StepResult::refuse(QStringLiteral("not loaded"));
        return doc.remove();
    };
    const auto& sale = sales::SalesOutKind::instance();
    const auto& receipt = purchase::PurchaseReceiptKind::instance();
    const auto& purchaseReturn = purchase::PurchaseReturnKind::instance();
    const auto& transfer = stock::TransferKind::instance();

    struct Case {
        const char* what;
        int type;
        bool printed;
        Step step;
        QString refusal;   // empty: the step goes through and the trips stay as they are
    };
    const Case cases[] = {
        {"分批单", 16, true, split, stocktext::DispatchedNoSplit},
        {"销售特权修改 unticking 需送货 of a sale", 16, true, salesEdit([](auto& h) { h.needsDelivery = false; }),
         stocktext::DispatchedKeepsDelivery},
        {"销售特权修改 unticking 需送货 of a sales return", 17, true, salesEdit([](auto& h) { h.needsDelivery = false; }),
         stocktext::DispatchedKeepsDelivery},
        {"采购特权修改 unticking 需拉货 of a receipt", 11, true, purchaseEdit([](auto& h) { h.needsPickUp = false; }),
         stocktext::DispatchedKeepsPickup},
        {"采购特权修改 unticking 需拉货 of a purchase return", 12, true, purchaseEdit([](auto& h) { h.needsPickUp = false; }),
         stocktext::DispatchedKeepsPickup},
        {"销售特权删除 of a sale", 16, true, salesDelete, stocktext::DispatchedNoDelete},
        {"销售特权删除 of a sales return", 17, true, salesDelete, stocktext::DispatchedNoDelete},
        {"采购特权删除 of a receipt", 11, true, purchaseDelete, stocktext::DispatchedNoDelete},
        {"采购退货删除", 12, false, purchaseDelete, stocktext::DispatchedNoDelete},
        {"调拨单删除", 2, false, transferDelete, stocktext::DispatchedNoDelete},
        {"销售单 saved again with 1000 cut to 10", 16, false, resave(sale, cutTo10), stocktext::DispatchedNoLineChange},
        {"销售单 saved again with 需送货 unticked", 16, false, resave(sale, untick), stocktext::DispatchedKeepsDelivery},
        {"调拨单 saved again with 需拉货 unticked", 2, false, resave(transfer, untick), stocktext::DispatchedKeepsPickup},
        {"采购入库单 saved again with 1000 cut to 10", 11, false, resave(receipt, cutTo10), stocktext::DispatchedNoLineChange},
        {"采购退货单 saved again from another warehouse", 12, false,
         resave(purchaseReturn, [](stock::StockDocument& doc) { doc.header().StoreID = OtherStore; }), stocktext::DispatchedNoStoreChange},
        // what a trip does not carry stays open to correction
        {"销售单 saved again with another address and dates", 16, false, resave(sale, newAddressAndDates), QString()},
        {"调拨单 saved again with other dates", 2, false, resave(transfer, newAddressAndDates), QString()},
        {"采购入库单 saved again with another address and dates", 11, false, resave(receipt, newAddressAndDates), QString()},
        {"销售特权修改 of the address and delivery date", 16, true, salesEdit([](auto& h) {
             h.UserAddress = u("河西工业园3号");
             h.SonghuoDate = QDateTime(QDate(2024, 3, 8), QTime(9, 0));
         }),
         QString()},
        {"采购特权修改 of the address", 12, true, purchaseEdit([](auto& h) { h.UserAddress = u("河西工业园3号"); }), QString()},
    };
    int n = 0;
    for (const Case& c : cases)
        for (TripState s : {TripState::Open, TripState::Settled, TripState::NotDelivered, TripState::StampOnly}) {
            SCOPED_TRACE(std::string(c.what) + ", " + nameOf(s));
            const Doc d = transportDocument(c.type, QStringLiteral("T%1").arg(++n, 4, 10, QLatin1Char('0')), c.printed);
            bringTo(d, s);
            if (HasFatalFailure()) return;
            const QString before = everything(), tripsBefore = trips(), stateBefore = state(d.no);
            const StepResult r = c.step(d);
            if (c.refusal.isEmpty()) {
                EXPECT_TRUE(r.ok()) << r.message().toStdString();
                EXPECT_EQ(trips(), tripsBefore);
                EXPECT_EQ(state(d.no), stateBefore);
            } else {
                EXPECT_EQ(r.message(), c.refusal);
                EXPECT_EQ(everything(), before);
            }
        }

    // every trip is on a document the delivery lists show: the delivery statistics count
    // the trips and fees the vehicle statistics count
    const QDate today = QDate::currentDate();
    deliverylists::TripFilter f;
    f.range1 = {true, deliverylists::TripDelDateColumn, today.addDays(-1), today.addDays(1)};
    const ListQuery byTrips = deliverylists::statsQuery(DataScopes{}, f, deliverylists::StatsGrouping::Vehicle,
                                                        deliverylists::StatsRanking::Trips);
    DataSet delivered(db());
    delivered.open(byTrips.sql(), byTrips.params());
    int counted = 0;
    Currency fees;
    for (int row = 0; row < delivered.recordCount(); ++row) {
        counted += delivered.value(row, QStringLiteral("SumDan")).toInt();
        fees += Currency::fromVariant(delivered.value(row, QStringLiteral("SumFee")));
    }
    vehicles::AnalysisFilter a;
    a.from = today.addDays(-1);
    a.to = today.addDays(1);
    const ListQuery byVehicle = vehicles::analysisPerVehicle(DataScopes{}, a, true);
    DataSet carried(db());
    carried.open(byVehicle.sql(), byVehicle.params());
    ASSERT_TRUE(carried.locate(QStringLiteral("RowKind"), 1));
    EXPECT_EQ(counted, count(QStringLiteral("SELECT count(*) FROM CarDelivery")));
    EXPECT_EQ(carried.value(QStringLiteral("PeisongCs")).toInt(), counted);
    EXPECT_EQ(Currency::fromVariant(carried.value(QStringLiteral("PsSumFee"))), fees);
    // 运费 80 and porterage 75.50 on the settled and the not delivered trip of each case
    EXPECT_EQ(fees, money("6220"));
}

TEST_F(DispatchedDocumentTest, ADispatchAtTheSameMomentComesFirstOrFindsTheStepDone)
{
    auto stepper = otherWorkstation(QStringLiteral("clerk"));
    auto dispatcher = otherWorkstation(QStringLiteral("dispatcher"));
    auto unticked = [&](const Doc& d) {
        stock::StockDocument doc(sales::SalesOutKind::instance(), env(stepper.get()));
        if (!doc.load(d.rec)) return StepResult::refuse(QStringLiteral("not loaded"));
        untick(doc);
        return doc.save();
    };
    struct Case {
        const char* what;
        int type;
        bool printed;
        bool dispatchFirst;
        std::function<StepResult(const Doc&)> step;   // on the clerk's workstation
        QString refusal;
        int trips;
    };
    const Case cases[] = {
        {"调拨单删除 while it is being dispatched", 2, false, true,
         [&](const Doc& d) {
             stock::StockDocument doc(stock::TransferKind::instance(), env(stepper.get()));
             if (!doc.load(d.rec)) return StepResult::refuse(QStringLiteral("not loaded"));
             return doc.remove();
         },
         stocktext::DispatchedNoDelete, 1},
        {"分批单 while it is being dispatched", 16, true, true,
         [&](const Doc& d) {
             sales::SalesBatchSplit s(env(stepper.get()));
             if (!s.load(d.rec)) return StepResult::refuse(QStringLiteral("not loaded"));
             s.lines().setValue(0, QStringLiteral("BCAmount"), money("400").toVariant());
             return s.save({Store, true, {}, {}}, {Store, true, {}, {}});
         },
         stocktext::DispatchedNoSplit, 1},
        {"销售单 saved with 需送货 unticked, then dispatched", 16, false, false, unticked, QString(), 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Doc d = transportDocument(c.type, QStringLiteral("R%1").arg(++n), c.printed);
        const DispatchInput in = dispatchInput({d.listed}, 1, porters({"P01"}), classOf(d));
        DispatchOutcome out;
        auto send = [&] { return steps(dispatcher.get(), QStringLiteral("0102")).dispatch(in, out); };
        auto step = [&] { return c.step(d); };
        testsupport::TwoWorkstations race;
        const auto [first, second] = c.dispatchFirst ? race.run(race.heldOpen(*dispatcher, send), step)
                                                     : race.run(race.heldOpen(*stepper, step), send);
        EXPECT_TRUE(race.secondWaited());
        const testsupport::Outcome& stepped = c.dispatchFirst ? second : first;
        const testsupport::Outcome& dispatched = c.dispatchFirst ? first : second;
        EXPECT_TRUE(dispatched.done()) << dispatched.answer.toStdString() << dispatched.error.toStdString();
        EXPECT_EQ(stepped.answer, c.refusal) << stepped.error.toStdString();
        EXPECT_TRUE(stepped.error.isEmpty()) << stepped.error.toStdString();
        EXPECT_EQ(tripsOf(d.no).size(), c.trips);
        EXPECT_EQ(out.trips.size(), c.trips);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo = :no"), {{QStringLiteral(":no"), d.no}}),
                  c.type == 2 ? 2 : 1);
    }
}
