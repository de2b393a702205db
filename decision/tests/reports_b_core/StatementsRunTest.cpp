// Every statement and procedure call of the decision reports runs on an empty database under
// each of its groupings and with every filter set, so that no combination leaves a statement
// the server refuses.
#include "ShellFixture.h"

#include "db/DataSet.h"
#include "reports/CommissionQuery.h"
#include "reports/GoodsShortageQuery.h"
#include "reports/GrossProfitQuery.h"
#include "reports/IntroducerQuery.h"
#include "reports/ProductionCostQuery.h"
#include "reports/ProductionHoursQuery.h"
#include "reports/SalesTargetQuery.h"
#include "reports/SummaryProcedures.h"

#include <gtest/gtest.h>

using namespace decisionreports;

namespace {

// The values need not match any row, because the database is empty; what counts is that each
// condition they switch on ends up in the statement. A new filter member has to be set here as
// well, or its condition goes untested.
SalesLineFilter everySalesFilter()
{
    SalesLineFilter f;
    f.range1 = {true, 1, QDate(2020, 1, 1), QDate(2020, 12, 31)};
    f.range2 = {true, 2, QDate(2020, 1, 1), QDate(2020, 12, 31)};
    f.storeId = f.clientId = f.departId = 1;
    // The apostrophe would end an SQL literal if the text were pasted in unescaped, and % and _
    // are wildcards in LIKE.
    f.selfCode = f.goodsName = f.model = QStringLiteral("a'%_");
    f.goodsState = QStringLiteral("成品");
    f.folderId = 2;
    f.userName = f.userTele = f.userAddress = f.oldInOutNo = f.inOutNo = f.note = f.notes = f.introducer = QStringLiteral("x'");
    f.delivery = 1;
    f.check = 4;
    f.print = 2;
    f.typeItem = 2;
    f.person = QStringLiteral("P'1");
    f.personRole = 0;
    return f;
}

// Plays the same part for the production statements. Its date ranges carry 3 and 4 where the sales
// filter carries 1 and 2, so between them four different values are run.
ProductionFilter everyProductionFilter()
{
    ProductionFilter f;
    f.range1 = {true, 3, QDate(2020, 1, 1), QDate(2020, 12, 31)};
    f.range2 = {true, 4, QDate(2020, 1, 1), QDate(2020, 12, 31)};
    f.storeId = f.clientId = f.departId = 1;
    f.selfCode = f.goodsName = f.model = QStringLiteral("a'");
    f.folderId = 2;
    f.userName = f.userTele = f.inOutNo = f.madeBaoCode = f.designCode = f.oldInOutNo = f.note = QStringLiteral("y'");
    f.userAddress = f.otherNotes = f.stuffNotes = QStringLiteral("z'");
    f.otherKind = 1;
    f.check = 3;
    f.print = 1;
    f.typeItem = 2;
    f.person = QStringLiteral("P'1");
    f.personRole = 7;
    return f;
}

// Restricts every scope set here to a few ids and turns on the own-records limit, as the
// counterpart of a default DataScopes. The ids need not exist, since the statements only have to
// run.
DataScopes limitedScopes()
{
    DataScopes s;
    s.departs = DataScope::departments({1, 2});
    s.stores = DataScope::warehouses({1});
    s.goodsFolders = DataScope::goodsFolders({3});
    s.customers = DataScope::partners(PartnerKind::Customer, {4});
    s.clients = DataScope::partners(PartnerKind::SupplierOrCustomer, {4});
    s.anyClients = DataScope::partners(PartnerKind::Any, {4});
    s.ownRecordsOnly = true;
    s.operatorId = QStringLiteral("P01");
    return s;
}

} // namespace

class StatementsRunTest : public ShellTest {
protected:
    // A fresh DataSet is opened for each query, so no result carries over to the next one. EXPECT
    // rather than ASSERT lets the loops go on after a refused statement, and the SQL text in the
    // message tells which combination failed.
    void runs(const ListQuery& q)
    {
        DataSet ds(db());
        EXPECT_NO_THROW(ds.open(q.sql(), q.params())) << q.sql().toStdString();
    }
};

TEST_F(StatementsRunTest, EveryStatementRunsWithEveryFilterAndScope)
{
    for (const DataScopes& s : {DataScopes{}, limitedScopes()}) {
        // The last argument alternates with the grouping: even groupings run with true and odd
        // ones with false. That makes 22 statements per scope, not 44, so no grouping is run with
        // both values.
        for (int g = 0; g <= 21; ++g) runs(grossProfitQuery(everySalesFilter(), s, g, g % 2 == 0));
        // The first flag is true for measures 0 and 2, the last one is false for measure 3 alone.
        for (int m = 0; m < 4; ++m) runs(introducerQuery(everySalesFilter(), s, m % 2 == 0, IntroducerMeasure(m), m != 3));
        for (int g = 0; g < 3; ++g) runs(commissionQuery(everySalesFilter(), s, CommissionGrouping(g)));
        runs(salesTargetQuery({true, QDate(2020, 1, 1), QDate(2020, 2, 1), 1, QStringLiteral("P'1")}, s));
        // One flag drives several arguments at once. The cost query receives (false, true) and
        // then (true, false), so its two flags are never equal here; the shortage query gets store
        // 0 on the first pass and store 1 on the second.
        for (bool perStore : {false, true}) {
            runs(goodsStatsQuery({QDate(2020, 1, 1), QDate(2020, 2, 1), 1, 1, 1, QStringLiteral("成品"), 2, QStringLiteral("a'"),
                                  QStringLiteral("b"), QStringLiteral("c")},
                                 s, perStore, perStore));
            runs(shortageQuery({perStore, perStore ? 1 : 0, QStringLiteral("半成品"), 2, QStringLiteral("a'"), QStringLiteral("b"),
                                QStringLiteral("c")},
                               s));
            runs(productionMaterialsQuery(everyProductionFilter(), s, perStore));
            runs(productionCostQuery(everyProductionFilter(), s, perStore, !perStore));
            runs(productionEfficiencyQuery(everyProductionFilter(), s, perStore));
        }
        for (int g = 0; g < 3; ++g) runs(productionHoursQuery(everyProductionFilter(), s, HoursGrouping(g)));
    }
    // The other arguments are derived from kind so that they vary with it: kind * 5 gives 0, 5, 10
    // and 15, and kind * 4 gives 0, 4, 8 and 12.
    for (int kind = 0; kind < 4; ++kind) {
        const SummaryRange r{kind, QDate(2020, 1, 1), QDate(2020, 1, 31)};
        runs(departSumCall(r, kind, kind * 5, QStringLiteral("P'1")));
        runs(clientSumCall(r, -1, kind * 5, QStringLiteral("admin")));
        runs(customSumCall(r, {1, 2, 3, QStringLiteral("c'"), QStringLiteral("n'"), QStringLiteral("t'"), kind % 2 == 0, kind * 4},
                           QStringLiteral("P'1")));
        for (TotalsFamily family : {TotalsFamily::Turnover, TotalsFamily::Profit})
            runs(totalsCall(family, kind, r.from, r.to, kind == 3 ? 1 : -1, QStringLiteral("P'1")));
    }
    // The first call has no person and an unlimited-looking default scope, the second names a
    // person and limits the departments, so both shapes of the call are run.
    runs(personSumCall(QDate(2020, 1, 1), QDate(2020, 1, 31), -1, QString(), DataScope::departments()));
    runs(personSumCall(QDate(2020, 1, 1), QDate(2020, 1, 31), 1, QStringLiteral("P'1"), limitedScopes().departs));
    for (int mode = 0; mode < 3; ++mode) runs(huifangSumCall(QDate(2020, 1, 1), QDate(2020, 1, 31), -1, QString(), mode, limitedScopes().departs));
}
