// Two workstations side by side, each with the operator and the data scopes of its own login:
// what one lists does not follow what the other may see, nor who is logged in on the
// program's connection now.
#include "StockFixture.h"

#include "StockDocumentModel.h"

using namespace stock;

namespace {

class WorkstationScopesTest : public StockTest {
protected:
    // How many open stock-outs a workstation lists, on its own connection.
    static int openOuts(const Workstation& ws)
    {
        const ListQuery q = openStockDocuments(OtherStockOutKind::instance(), ws.scopes, ws.scopes.nonSuppliers);
        SqlResult r = ws.connection().run(q.sql(), q.params());
        int n = 0;
        while (r.next()) ++n;
        return n;
    }
};

TEST_F(WorkstationScopesTest, AWorkstationLimitedToAWarehouseListsOnlyItsDocuments)
{
    const int brick = addGoods(QStringLiteral("B01"));
    for (const int store : {Store, OtherStore}) {
        receive(store, brick, "10");
        auto d = newDoc(OtherStockOutKind::instance(), Client);
        d->header().StoreID = store;
        line(*d, QStringLiteral("B01"), "1");
        expectDone(d->save());
    }

    // the warehouse keeper's workstation, then the administrator's beside it
    loginOperator({}, {.stores = {Store}});
    auto keeperDb = otherWorkstation(QStringLiteral("keeper"));
    const Workstation keeper = simulatedWorkstation(*keeperDb);
    loginAdmin();
    auto adminDb = otherWorkstation(QStringLiteral("admin"));
    const Workstation admin = simulatedWorkstation(*adminDb);

    EXPECT_EQ(openOuts(keeper), 1);
    EXPECT_EQ(openOuts(admin), 2);
}

} // namespace
