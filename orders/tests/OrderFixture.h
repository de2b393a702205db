// The stock fixture (a fresh database with the data module, goods, stock and the steps'
// environment) with what the orders add: orders of the fixture's kind made through the order
// engine with the header an operator would fill, and the rows and log entries steps leave.
#pragma once

#include "StockFixture.h"

#include "OrderDocument.h"
#include "OrderTexts.h"

#include <memory>

class OrderTest : public StockTest {
protected:
    // The kind of the orders newOrder() makes.
    virtual const orders::OrderKind& orderKind() const = 0;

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

    // An order with the header an operator would fill.
    std::unique_ptr<orders::OrderDocument> newOrder(Connection* c = nullptr)
    {
        addNamedRows();
        auto d = std::make_unique<orders::OrderDocument>(orderKind(), env(c));
        d->startNew();
        d->header().StoreID = Store;
        d->header().ClientID = Client;
        d->header().SellMan = QStringLiteral("0101");
        return d;
    }
    static void orderLine(orders::OrderDocument& d, const QString& code, const char* qty, const char* price = "8",
                          const QString& state = QStringLiteral("成品"))
    {
        const StepResult r = d.putLine({code, state, QString::fromLatin1(qty), QString::fromLatin1(price), QString(), {}});
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
    }
    // An approved order of qty bricks (B01) at price 8.
    std::unique_ptr<orders::OrderDocument> approvedOrder(const char* qty)
    {
        auto o = newOrder();
        orderLine(*o, QStringLiteral("B01"), qty);
        expectDone(o->save());
        expectDone(o->print());
        expectDone(o->approve());
        return o;
    }
};
