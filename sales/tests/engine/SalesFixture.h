// The order fixture (a fresh database with the data module, goods, stock, the steps'
// environment and orders made through the order engine) with what sales adds: salesmen with
// their commission rates, sales orders, sales documents with the header an operator would
// fill.
#pragma once

#include "OrderFixture.h"

#include "SalesDocument.h"
#include "SalesKinds.h"
#include "SalesOrderKind.h"
#include "SalesTexts.h"

#include <memory>

class SalesTest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        // print and approval separate, the ledger at print, approval tests stock, order
        // quantities at print, no receipt form, commissions from the settings
        params = {{int(SysParam::PrintSeparateFromApproval), 1}, {int(SysParam::LedgerPostingMoment), 0},
                {int(SysParam::NegativeStockAllowed), 0}, {int(SysParam::OrderQuantityMoment), 0},
                {int(SysParam::SeparateApprovalStep), 1}, {int(SysParam::SalesReceiptFormMoment), 0},
                {int(SysParam::CommissionMode), 0}, {int(SysParam::SalesPriceMode), 0},
                {int(SysParam::OrderImportQuantities), 0}, {int(SysParam::SalesLocksMember), 1}};
        for (const auto& [code, rate] : {std::pair{"0101", "2"}, {"0102", "3.5"}})
            seed::staff(db(), {.code = QString::fromLatin1(code), .name = u("业务员") + QString::fromLatin1(code), .roles = staffrole::Salesman,
                               .commission = QString::fromLatin1(rate)});
    }

    // newOrder() makes sales orders.
    const orders::OrderKind& orderKind() const override { return sales::SalesOrderKind::instance(); }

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
