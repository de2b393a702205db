// A fresh database with warehouses, customers, a driver and porters, three vehicles, goods
// in stock, and documents that need delivery written the way the document forms leave them
// (printed, approved as stock documents, "需送货" with a delivery date).
#pragma once

#include "StockFixture.h"

#include "DeliverySteps.h"
#include "DeliveryTexts.h"

#include <tuple>

// Gives delivery tests a filled database and short helpers that bring documents and trips into a
// wanted state. SetUp seeds the master data; document, sale and transfer then insert stock
// documents by direct SQL, while dispatch sends them through the real DeliverySteps and returns
// the trip ids. settled builds the editor input for such a trip, and state reads the outcome back
// as a short string that tests compare. Vehicles are addressed by an index from 0 to 2, whose
// plates and drivers must match the rows SetUp inserts. Row versions are read from the database at
// the moment a helper is called, so shown and settled belong right before the step that uses them.
class DeliveryTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // approval for delivery before dispatch, no stock test, no notes printed, single-trip cancel
        params.insert(35, 1);
        params.insert(36, 0);
        params.insert(38, 0);
        params.insert(39, 0);
        // FlowFormsTest copies this map into dm->SysParams entry by entry, so a parameter added
        // here also reaches the forms.
        params.insert(40, 0);
        seed::warehouse(db(), {.id = Store, .code = QStringLiteral("01"), .name = u("成品一库")});
        seed::warehouse(db(), {.id = OtherStore, .code = QStringLiteral("02"), .name = u("二号库")});
        // document() writes client 7 for types 16 and 17 and client 8 for types 11 and 12, as
        // literals, so these two partners have to keep their ids.
        seed::partner(db(), {.id = Client, .code = QStringLiteral("K07"), .name = u("宏达建筑公司"), .kind = 1});
        seed::partner(db(), {.id = 8, .code = QStringLiteral("G08"), .name = u("鲁中页岩矿"), .kind = 0});
        for (const auto& [code, name, role] : {std::tuple{"D01", "赵司机", staffrole::Driver}, {"D02", "钱司机", staffrole::Driver},
                                               {"P01", "孙搬运", staffrole::Porter}, {"P02", "李搬运", staffrole::Porter},
                                               {"P03", "周搬运", staffrole::Porter}})
            seed::staff(db(), {.code = QString::fromLatin1(code), .name = u(name), .roles = role, .onDuty = 1});
        // D01 drives the first and the third vehicle, so a test can dispatch two vehicles that
        // share a driver. plate() and driver() repeat these rows in this order; change them
        // together.
        sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarName, JsyMan) VALUES ('鲁A10001', '自卸车一', 'D01'),"
                           " ('鲁A10002', '自卸车二', 'D02'), ('鲁A10003', '自卸车三', 'D01')"));
        // The key returned here goes into GoodsCode of the lines that document() and transfer()
        // insert, so it must be set before either is called.
        goods = seed::goods(db(), {.code = QStringLiteral("HZ01"), .name = u("烧结红砖"), .buyPrice = QStringLiteral("0"),
                                   .salePrice = QStringLiteral("10"), .model = u("240×115×53"), .unit = u("块")});
        // Stock for a hundred sales of the default 1000 pieces, so ordinary test documents do not
        // run the store empty.
        receive(Store, goods, "100000");
    }

    delivery::DeliverySteps steps(Connection* c = nullptr, const QString& op = QStringLiteral("0101"))
    {
        // Each call builds a new DeliverySteps. By default it gets a null connection and operator
        // 0101, the operator that document() also enters as seller and maker; a test passes
        // another connection or code to act as someone else.
        return delivery::DeliverySteps(env(c, op));
    }

    // A document needing transport: printed, approved as a stock document and (with
    // approved) approved for delivery. Type 16 sale, 17 return, 11 purchase, 12 purchase return.
    int document(int type, const QString& no, const char* qty = "1000", bool approved = true)
    {
        // Flag 1 marks goods going out, which holds for a sale and a purchase return. Such a row
        // starts with flags 3 and ends with 7 once flag 4 is added below; a purchase or a sales
        // return goes from 2 to 6.
        const bool out = type == 16 || type == 12;
        const int r = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, ClientID, YewuFlag,"
                                            " SellMan, ZDMan, UserName, UserTele, UserAddress, PrintDate, PrintMan, SonghuoDate)"
                                            " VALUES (:no, :t, :f, 1, :c, 1, '0101', '0101', '李四', '13700003333', '新区建设路18号',"
                                            " getdate(), '0101', '2024-03-06 14:00') RETURNING InOutRecnum"),
                             {{QStringLiteral(":no"), no}, {QStringLiteral(":t"), type}, {QStringLiteral(":f"), out ? 3 : 2},
                              {QStringLiteral(":c"), type == 11 || type == 12 ? 8 : 7}})
                          .toInt();
        const Currency q = money(qty);
        // Both return types store their quantity negative, whatever their direction: document(17,
        // no) writes -1000 and document(16, no) writes 1000. Callers pass a positive qty in either
        // case.
        sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice)"
                           " VALUES (:r, :g, '成品', :a, 0.55)"),
            {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), goods},
             {QStringLiteral(":a"), (type == 17 || type == 12 ? -q : q).toVariant()}});
        // Flag 4 is set only after the line exists, so the approval is an update of a complete
        // document and not part of its insertion.
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 4, CheckDate = getdate() WHERE InOutRecnum = :r"),
            {{QStringLiteral(":r"), r}});
        // Without this stamp the first letter of state() stays "-", and a list that asks for
        // approval before dispatch leaves the document out.
        if (approved)
            sql(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoCheckDate = getdate(), SongHuoCheckMan = '0101' WHERE InOutRecnum = :r"),
                {{QStringLiteral(":r"), r}});
        return r;
    }
    int sale(const QString& no, const char* qty = "1000", bool approved = true) { return document(16, no, qty, approved); }

    // A transfer from store 1 to store 2 needing pick-up: its inbound row's record number.
    int transfer(const QString& no)
    {
        int in = 0;
        // A transfer is two rows under one number: the outbound row of store 1 (flags 3) is
        // written first, then the inbound row of store 2 (flags 2). Code that looks a transfer up
        // by number alone therefore meets two rows and must say which one it wants.
        for (int dir : {1, 0}) {
            // Both rows get their delivery approval at once, so unlike document() there is no
            // unapproved variant.
            const int r = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, YewuFlag, ZDMan,"
                                                " PrintDate, SongHuoCheckDate) VALUES (:no, 2, :f, :s, 1, '0101', getdate(), getdate())"
                                                " RETURNING InOutRecnum"),
                                 {{QStringLiteral(":no"), no}, {QStringLiteral(":f"), dir | 2}, {QStringLiteral(":s"), dir ? 1 : 2}})
                              .toInt();
            sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount) VALUES (:r, :g, '成品', 500)"),
                {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), goods}});
            // The pass with dir 0 wrote the inbound row; its record number is the one handed back.
            if (!dir) in = r;
        }
        return in;
    }

    static QString plate(int n)
    {
        // The index is not checked: n must be 0, 1 or 2. For the same reason dispatchInput() can
        // take at most three vehicles.
        static const char* plates[] = {"鲁A10001", "鲁A10002", "鲁A10003"};
        return QString::fromUtf8(plates[n]);
    }
    static QString driver(int n)
    {
        static const char* drivers[] = {"D01", "D02", "D01"};
        return QString::fromLatin1(drivers[n]);
    }
    // The id of the vehicle that has this plate now.
    int vehicleId(const QString& plate)
    {
        // Looked up by plate on each call, so tests need not assume which ids the database gave
        // the vehicles. A plate that no row has yields 0, which the editor inputs read as "no
        // vehicle known".
        return scalar(QStringLiteral("SELECT Recnum FROM CarListInfo WHERE CarCPH = :p"), {{QStringLiteral(":p"), plate}}).toInt();
    }
    // The nth vehicle as the dispatch list shows it.
    delivery::DispatchVehicle vehicle(int n) { return {vehicleId(plate(n)), plate(n), QString()}; }
    // Documents as a list read now shows them.
    QVector<delivery::ShownDocument> shown(const QStringList& numbers)
    {
        QVector<delivery::ShownDocument> out;
        // xmin is PostgreSQL's id of the transaction that wrote the current row version, so a
        // later update by another transaction makes the state taken here outdated. Call this
        // before the competing change to play a stale list, after it to play a fresh one. For a
        // transfer the ORDER BY puts the inbound row first, since its flag 1 is clear.
        for (const QString& no : numbers)
            out << delivery::ShownDocument{no, lifecycle::SeenState::ofVersion(
                                                   scalar(QStringLiteral("SELECT xmin::text FROM StoreGoodsInOut WHERE InOutNo = :no"
                                                                         " ORDER BY (CASE WHEN InOutType = 2 THEN InOutFlags & 1 ELSE 0 END), InOutRecnum LIMIT 1"),
                                                          {{QStringLiteral(":no"), no}})
                                                       .toString())};
        return out;
    }
    static QVector<delivery::Porter> porters(std::initializer_list<const char*> codes)
    {
        // Names stay empty and fees unset; only the staff codes are given.
        QVector<delivery::Porter> l;
        for (const char* c : codes) l << delivery::Porter{QString::fromLatin1(c), QString(), std::nullopt};
        return l;
    }

    delivery::DispatchInput dispatchInput(const QVector<int>& docs, int vehicles, QVector<delivery::Porter> who = {},
                                          delivery::TripClass c = delivery::TripClass::Delivery)
    {
        delivery::DispatchInput in;
        in.tripClass = c;
        for (int r : docs) {
            // The number and type are read from the database, so the caller needs just record
            // numbers. Each must exist, because the result of next() is not looked at.
            SqlResult q = db().run(QStringLiteral("SELECT InOutNo, InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                   {{QStringLiteral(":r"), r}});
            q.next();
            in.documents << delivery::DispatchDocument{r, q.value(0).toString(), q.value(1).toInt()};
        }
        // Takes the vehicles from the start of the list: 2 means 鲁A10001 and 鲁A10002.
        for (int i = 0; i < vehicles; ++i) in.vehicles << vehicle(i);
        in.porters = std::move(who);
        return in;
    }
    QVector<int> dispatch(const QVector<int>& docs, int vehicles, QVector<delivery::Porter> who = porters({"P01", "P02"}))
    {
        delivery::DispatchOutcome out;
        const StepResult r = steps().dispatch(dispatchInput(docs, vehicles, std::move(who)), out);
        // EXPECT is used because googletest's ASSERT macros need a function returning void. After
        // a failed dispatch the test goes on with whatever trips came back, so check the size
        // before indexing if that can happen.
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_TRUE(out.complete()) << out.summary(QString()).toStdString();
        return out.trips;
    }

    // A filled settlement editor of a trip.
    delivery::TripInput settled(int delId, bool delivered, const QDateTime& at = QDateTime(QDate(2024, 3, 6), QTime(16, 30)),
                                const QDateTime& next = QDateTime())
    {
        delivery::TripInput in;
        in.DelID = delId;
        // The first vehicle and its driver D01 are filled in, which matches a trip dispatched on
        // one vehicle. For a trip of another vehicle the caller has to overwrite plate, id and
        // driver, or the settlement changes them.
        in.CarCPH = plate(0);
        in.vehicleId = vehicleId(in.CarCPH);
        in.SongLaMan = QStringLiteral("D01");
        // the trip as an editor loads it now
        in.seen = lifecycle::SeenState::ofVersion(
            scalar(QStringLiteral("SELECT xmin::text FROM CarDelivery WHERE DelID = :d"), {{QStringLiteral(":d"), delId}}).toString());
        in.result = delivered ? delivery::TripInput::Result::Delivered : delivery::TripInput::Result::NotDelivered;
        // at counts only for a delivered trip and next only for a failed one; the other argument
        // is ignored. A failed trip gets a reason and, by default, an invalid next date.
        if (delivered) in.resultDate = at;
        else {
            in.nextDate = next;
            in.reason = QStringLiteral("工地未开门");
        }
        // Lists P01 alone, even when dispatch() put P01 and P02 on the trip.
        in.porters = porters({"P01"});
        return in;
    }

    // The document's delivery state in letters: C approved for delivery, P dispatched,
    // D arrived, Q confirmed, X cancelled ("-" where not set), then "/" and one letter per
    // trip in creation order: o open, d delivered, f not delivered.
    QString state(const QString& no)
    {
        SqlResult q = db().run(QStringLiteral("SELECT SongHuoCheckDate IS NOT NULL, SongHuoPdDate IS NOT NULL, SongDaoDate IS NOT NULL,"
                                              " QueRenDate IS NOT NULL, QuxiaoDate IS NOT NULL FROM StoreGoodsInOut WHERE InOutNo = :no"
                                              " ORDER BY InOutRecnum LIMIT 1"),
                               {{QStringLiteral(":no"), no}});
        QString s;
        if (q.next()) {
            // The letters stand in the order of the five selected columns. A number that no
            // document has gives no letters, just "/" and its trips.
            const char letters[] = "CPDQX";
            for (int i = 0; i < 5; ++i) s += q.value(i).toBool() ? QLatin1Char(letters[i]) : QLatin1Char('-');
        }
        s += QLatin1Char('/');
        // A result date is tested first and wins over flag 2; a trip with neither is open. A sale
        // on two vehicles with one trip delivered and the other still out would end in "/do" or
        // "/od", depending on which was created first.
        SqlResult t = db().run(QStringLiteral("SELECT ResultDate IS NOT NULL, DelFlag FROM CarDelivery WHERE InOutNo = :no ORDER BY DelID"),
                               {{QStringLiteral(":no"), no}});
        while (t.next()) s += t.value(0).toBool() ? QLatin1Char('d') : (t.value(1).toInt() & 2) ? QLatin1Char('f') : QLatin1Char('o');
        return s;
    }
    QVector<int> tripsOf(const QString& no)
    {
        // Same order as the trip letters of state(), so ids[i] is the trip behind the letter at i.
        QVector<int> ids;
        SqlResult t = db().run(QStringLiteral("SELECT DelID FROM CarDelivery WHERE InOutNo = :no ORDER BY DelID"),
                               {{QStringLiteral(":no"), no}});
        while (t.next()) ids << t.value(0).toInt();
        return ids;
    }

    // Key of the one seeded article; 0 until SetUp has run.
    int goods = 0;
};
