// The sales corrections on a fresh database: the stock forms' fixture (warehouse, customer,
// salesman S01, bricks and tiles in stock, the administrator logged in) with a second
// customer, and printed sales made through the sales engine.
#pragma once

#include "StockFormsFixture.h"

#include "SalesCorrection.h"
#include "SalesCorrectionForms.h"
#include "SalesDocument.h"
#include "SalesTexts.h"

#include <utility>
#include <vector>

inline Currency amount(const char* text) { return Currency::parse(QString::fromLatin1(text)).value(); }

class CorrectionTest : public StockFormsTest {
protected:
    void SetUp() override
    {
        StockFormsTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterSalesCorrectionForms();
        // print and approval apart, the ledger at print, no receipt form, list prices
        for (const auto& [id, v] : {std::pair{SysParam::PrintSeparateFromApproval, 1}, {SysParam::LedgerPostingMoment, 0},
                {SysParam::NegativeStockAllowed, 0}, {SysParam::OrderQuantityMoment, 0},
                {SysParam::SeparateApprovalStep, 1}, {SysParam::SalesReceiptFormMoment, 0}, {SysParam::SalesPriceMode, 0},
                {SysParam::CommissionMode, 0}, {SysParam::SalesLocksMember, 0}})
            setParam(id, v);
        other = seed::partner(db(), {.code = QStringLiteral("C02"), .name = u("城西工地"), .kind = 1});
        // enough of both for every sale of a test
        for (int goods : {brick, tile})
            seed::stockMove(db(), {.store = store, .goods = goods, .qty = QStringLiteral("1000"), .price = QStringLiteral("0.3"),
                                   .number = QStringLiteral("QCM") + QString::number(goods), .sellMan = QString::fromLatin1(Keeper),
                                   .stamped = true});
        loginAdmin();
    }

    // A printed sale of bricks and tiles (goods code, quantity) at 0.5 each; its record.
    int printedSale(const std::vector<std::pair<QString, const char*>>& lines, Connection* c = nullptr)
    {
        sales::SalesDocument d(workstation(c));
        d.startNew();
        d.header().StoreID = store;
        d.header().ClientID = customer;
        d.header().SellMan = QString::fromLatin1(Salesman);
        for (const auto& [code, qty] : lines) {
            const StepResult r = d.putLine({code, QStringLiteral("成品"), QString::fromLatin1(qty), QStringLiteral("0.5"), QString(), {}});
            EXPECT_TRUE(r.ok()) << r.message().toStdString();
        }
        const StepResult saved = d.save();
        EXPECT_TRUE(saved.ok()) << saved.message().toStdString();
        const StepResult printed = d.print();
        EXPECT_TRUE(printed.ok()) << printed.message().toStdString();
        return d.header().InOutRecnum;
    }
    QVariant header(int recnum, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM StoreGoodsInOut WHERE InOutRecnum = :r").arg(QLatin1String(column)),
                      {{QStringLiteral(":r"), recnum}});
    }
    QString number(int recnum) { return header(recnum, "InOutNo").toString(); }
    int recordOf(const QString& no)
    {
        return scalar(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :n AND InOutType = 16"),
                      {{QStringLiteral(":n"), no}})
            .toInt();
    }
    // The quantities of a document's lines, in line order.
    QStringList quantities(int recnum)
    {
        QStringList q;
        SqlResult r = db().run(QStringLiteral("SELECT Amount FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r ORDER BY MXRecNum"),
                               {{QStringLiteral(":r"), recnum}});
        while (r.next()) q << Currency::fromVariant(r.value(0)).toString(0);
        return q;
    }
    int logged(const QString& menu, const QString& remarkStart)
    {
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks LIKE :r || '%'"),
                     {{QStringLiteral(":m"), menu}, {QStringLiteral(":r"), remarkStart}});
    }

    static void expectDone(const StepResult& r) { EXPECT_TRUE(r.ok()) << r.message().toStdString(); }

    int other = 0;   // the second customer
};
