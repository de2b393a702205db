// The stock fixture (a fresh database with the data module, goods, stock and the steps'
// environment) with what sales adds: salesmen with their commission rates, orders made
// through the order engine, sales documents with the header an operator would fill.
#pragma once

#include "StockFixture.h"

#include "OrderDocument.h"
#include "SalesDocument.h"
#include "SalesKinds.h"
#include "SalesOrderKind.h"
#include "SalesTexts.h"

#include <memory>

class SalesTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // print and approval separate, the ledger at print, approval tests stock, order
        // quantities at print, no receipt form, commissions from the settings
        params = {{27, 1}, {28, 0}, {30, 0}, {31, 0}, {32, 1}, {34, 0}, {45, 0}, {20, 0}, {23, 0}, {18, 1}};
        for (const auto& [code, rate] : {std::pair{"0101", "2"}, {"0102", "3.5"}})
            seed::staff(db(), {.code = QString::fromLatin1(code), .name = u("业务员") + QString::fromLatin1(code), .roles = staffrole::Salesman,
                               .commission = QString::fromLatin1(rate)});
    }

    int logged(const QString& remark, const QString& menu = QString())
    {
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = :r AND (:m = '' OR c_menu = :m)"),
                     {{QStringLiteral(":r"), remark}, {QStringLiteral(":m"), menu}});
    }
    QVariant value(const char* table, const char* key, int id, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :r").arg(QLatin1String(column), QLatin1String(table), QLatin1String(key)),
                      {{QStringLiteral(":r"), id}});
    }
    QVariant order(int recnum, const char* column) { return value("OrderInOut", "OrderRecnum", recnum, column); }
    QVariant sale(int recnum, const char* column) { return value("StoreGoodsInOut", "InOutRecnum", recnum, column); }
    int postings(const QString& number)
    {
        return count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DanCode = :n AND DataType = '销售货款'"),
                     {{QStringLiteral(":n"), number}});
    }
    Currency shipped(int orderRecnum)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT sum(FHAmount) FROM OrderInOutDetail WHERE OrderRecnum = :r"),
                                            {{QStringLiteral(":r"), orderRecnum}}));
    }

    // A sales order with the header an operator would fill.
    std::unique_ptr<sales::OrderDocument> newOrder(Connection* c = nullptr)
    {
        auto d = std::make_unique<sales::OrderDocument>(sales::SalesOrderKind::instance(), env(c));
        d->startNew();
        d->header().StoreID = Store;
        d->header().ClientID = Client;
        d->header().SellMan = QStringLiteral("0101");
        return d;
    }
    static void orderLine(sales::OrderDocument& d, const QString& code, const char* qty, const char* price = "8",
                          const QString& state = QStringLiteral("成品"))
    {
        const StepResult r = d.putLine({code, state, QString::fromLatin1(qty), QString::fromLatin1(price), QString(), {}});
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
    }
    // An approved sales order of qty bricks (B01) at price 8.
    std::unique_ptr<sales::OrderDocument> approvedOrder(const char* qty)
    {
        auto o = newOrder();
        orderLine(*o, QStringLiteral("B01"), qty);
        expectDone(o->save());
        expectDone(o->print());
        expectDone(o->approve());
        return o;
    }

    // A sales document with warehouse, customer and first salesman.
    std::unique_ptr<sales::SalesDocument> newSale(Connection* c = nullptr, const sales::SalesOutKind& kind = sales::SalesOutKind::instance())
    {
        auto d = std::make_unique<sales::SalesDocument>(kind, env(c));
        d->startNew();
        d->header().StoreID = Store;
        d->header().ClientID = Client;
        d->header().SellMan = QStringLiteral("0101");
        return d;
    }
    static void saleLine(stock::StockDocument& d, const QString& code, const char* qty, const char* price = "8",
                         const char* list = nullptr, const char* discount = nullptr)
    {
        QVariantHash extra;
        if (list) extra.insert(QStringLiteral("OldSalePrice"), QString::fromLatin1(list));
        if (discount) extra.insert(QStringLiteral("Discount"), QString::fromLatin1(discount));
        const StepResult r = d.putLine({code, QStringLiteral("成品"), QString::fromLatin1(qty), QString::fromLatin1(price), QString(), extra});
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
    }
};
