// A fresh database with the data module connected, goods to move, and documents built
// through the engine with the system parameters and rights each test sets.
#pragma once

#include "ShellFixture.h"
#include "docs/LifeCycle.h"

#include "Seeds.h"
#include "StockDocument.h"
#include "StockKinds.h"
#include "StockTexts.h"
#include "SysLog.h"

#include <QHash>
#include <QSet>
#include <memory>

inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.toString().toStdString(); }

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }
inline Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)).value(); }

class StockTest : public ShellTest {
protected:
    // A stock document as a list or the approval form shows it now (its state, print count,
    // privileged edits and version): what its approval compares.
    lifecycle::SeenState listed(int InOutRecnum)
    {
        const int type = scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                {{QStringLiteral(":r"), InOutRecnum}})
                             .toInt();
        return lifecycle::seen(stock::stockDocumentLife(type), InOutRecnum, Connection::main());
    }

    static constexpr int Store = 1;
    static constexpr int OtherStore = 2;
    static constexpr int Client = 7;

    void SetUp() override
    {
        ShellTest::SetUp();
        dm->OperatorID = QStringLiteral("0101");
        // print and approval are separate steps, the ledger is posted at print, the approval
        // tests stock, order quantities are reported at print
        params = {{int(SysParam::PrintSeparateFromApproval), 1}, {int(SysParam::LedgerPostingMoment), 0},
                {int(SysParam::NegativeStockAllowed), 0}, {int(SysParam::OrderQuantityMoment), 0}};
    }

    // The workstation of this test on the given connection (the test's own by default).
    Workstation env(Connection* c = nullptr, const QString& op = QStringLiteral("0101"))
    {
        Workstation e;
        e.db = c ? c : &db();
        e.operatorId = op;
        e.param = [this](int id) { return params.value(id, 0); };
        e.hasRight = [this](int id) { return !deniedRights.contains(id); };
        if (!c) e.log = [d = e.db, op](const QString& menu, const QString& remark) { write_step_log(*d, op, menu, remark); };
        return e;
    }

    // Goods "<code>砖" at the list price 10.
    int addGoods(const QString& code, int flag = 0, const char* buyPrice = "0")
    {
        return seed::goods(db(), {.code = code, .name = code + u("砖"), .flags = flag, .buyPrice = QString::fromLatin1(buyPrice),
                                  .salePrice = QStringLiteral("10")});
    }

    // The warehouses, the customer and the person responsible (0101) the documents of these
    // tests name, where the test's own fixture has not made them (its rows then stand as it
    // made them).
    void addNamedRows()
    {
        sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, UserClass) VALUES ('0101', '业务员0101', :r) ON CONFLICT DO NOTHING"),
            {{QStringLiteral(":r"), staffrole::Salesman | staffrole::Storekeeper}});
        sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName, TypeFlags) VALUES (:a, 'CPK', '成品库', 2),"
                           " (:b, 'YLK', '原料库', 2) ON CONFLICT DO NOTHING"),
            {{QStringLiteral(":a"), Store}, {QStringLiteral(":b"), OtherStore}});
        sql(QStringLiteral("INSERT INTO ClientInfo (ClientID, ClientCode, ClientName, LeixingFlag) VALUES (:c, 'KH07', '红星建材', 1)"
                           " ON CONFLICT DO NOTHING"),
            {{QStringLiteral(":c"), Client}});
    }

    // A stock document written directly, then approved by an update, as any other area's
    // step would: the database moves its stock.
    int addApproved(int type, int direction, int store, int goods, const char* qty, const char* price,
                    const QString& state = QStringLiteral("成品"))
    {
        addNamedRows();
        return seed::stockMove(db(), {.store = store, .goods = goods, .qty = QString::fromLatin1(qty), .price = QString::fromLatin1(price),
                                      .state = state, .type = type, .direction = direction});
    }
    int receive(int store, int goods, const char* qty, const char* price = "5", const QString& state = QStringLiteral("成品"))
    {
        return addApproved(0, 0, store, goods, qty, price, state);
    }

    Currency stockOf(int store, int goods, const QString& state = QStringLiteral("成品"))
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT dbo.fn_StoreNumber_DQ(:s, :g, :st)"),
                                            {{QStringLiteral(":s"), store}, {QStringLiteral(":g"), goods},
                                             {QStringLiteral(":st"), state}}));
    }
    int count(const QString& text, const SqlParams& p = {}) { return scalar(text, p).toInt(); }
    // Balances and held quantities that disagree with the documents.
    int differences()
    {
        return count(QStringLiteral("SELECT (SELECT count(*) FROM dbo.fn_StockDifferences())"
                                    " + (SELECT count(*) FROM dbo.fn_StockHeldDifferences())"));
    }

    // A new document of kind with the header an operator would fill.
    std::unique_ptr<stock::StockDocument> newDoc(const stock::StockKind& kind = stock::OtherStockOutKind::instance(),
                                                 int client = 0, Connection* c = nullptr)
    {
        addNamedRows();
        auto d = std::make_unique<stock::StockDocument>(kind, env(c));
        d->startNew();
        d->header().StoreID = Store;
        d->header().InStoreID = OtherStore;
        d->header().ClientID = client;
        d->header().SellMan = QStringLiteral("0101");
        return d;
    }
    static void line(stock::StockDocument& d, const QString& code, const char* qty, const char* price = "8",
                     const QString& state = QStringLiteral("成品"))
    {
        const StepResult r = d.putLine({code, state, QString::fromLatin1(qty), QString::fromLatin1(price), QString(), {}});
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
    }
    static void expectDone(const StepResult& r) { EXPECT_TRUE(r.ok()) << r.message().toStdString(); }

    QHash<int, int> params;
    QSet<int> deniedRights;
};
