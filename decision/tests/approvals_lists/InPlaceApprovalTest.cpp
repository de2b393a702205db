// Approval in place against the documents' own approval: the same rows written for every
// family, once only when two workstations approve one document at the same moment, the
// lines of one goods tested together against its stock, and several documents approved
// one by one with the refusals reported.
#include "ApprovalsFixture.h"

#include "RowScope.h"
#include "TwoWorkstations.h"

using namespace decision;

namespace {

class InPlaceApprovalTest : public ApprovalsTest {
protected:
    // What an approval wrote to a document and around it.
    struct Written {
        int flags = 0;
        QString checkMan;
        bool checkDate = false;
        int ledger = 0;
        QStringList followUps;   // launcher and arguments after the record number
        bool operator==(const Written&) const = default;
    };
    Written written(int recnum, const QVector<FollowUp>& follow)
    {
        Written w;
        w.flags = doc(recnum, "InOutFlags").toInt();
        w.checkMan = doc(recnum, "CheckMan").toString();
        w.checkDate = !doc(recnum, "CheckDate").isNull();
        w.ledger = ledgerRows(recnum);
        for (const FollowUp& f : follow) {
            EXPECT_EQ(f.args.value(0).toInt(), recnum);
            w.followUps << f.launcher + QLatin1Char('(') + QVariant(f.args.mid(1)).toStringList().join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return w;
    }
};

TEST_F(InPlaceApprovalTest, WritesWhatTheDocumentsOwnApprovalWrites)
{
    param(SysParam::LedgerPostingMoment, 1);   // posted at approval
    param(SysParam::SalesReceiptFormMoment, 2);   // the sales receipt with the approval
    param(SysParam::PurchasePaymentFormMoment, 2);   // the purchase payment likewise
    struct Case {
        StockList list;
        const stock::StockKind* kind;
        const char* logMenu;
        const char* logLabel;
        const char* qty = "3";   // as the line dialog hands it over (a return's negated)
    };
    const Case cases[] = {
        {StockList::Sales, &sales::SalesOutKind::instance(), "出库审核", "审核销售单号："},
        {StockList::Sales, &sales::SalesReturnKind::instance(), "出库审核", "审核销售单号：", "-3"},
        {StockList::Purchase, &purchase::PurchaseReceiptKind::instance(), "采购审核", "审核采购单号："},
        {StockList::Purchase, &purchase::PurchaseReturnKind::instance(), "采购审核", "审核采购单号：", "-3"},
        {StockList::OtherIn, &stock::OtherStockInKind::instance(), "其他审核", "审核其他入库单号："},
        {StockList::OtherOut, &stock::OtherStockOutKind::instance(), "出库审核", "审核其他出库单号："},
        {StockList::Transfer, &stock::TransferKind::instance(), "调拨单", "审核调拨单号："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind->caption().toStdString());
        const Currency before = stockOf(Store, brick);
        const int byForm = printedDoc(*c.kind, {{"B01", c.qty}});
        const int inPlace = printedDoc(*c.kind, {{"B01", c.qty}});

        stock::StockDocument form(*c.kind, env());
        ASSERT_TRUE(form.load(byForm));
        expectDone(form.approve());
        const Written own = written(byForm, form.takeFollowUps());

        InPlaceApproval approval(c.list, env());
        expectDone(approval.approve(inPlace, listed(inPlace)));
        const Written here = written(inPlace, approval.takeFollowUps());

        EXPECT_EQ(here, own);
        EXPECT_TRUE(here.flags & 4);
        EXPECT_EQ(here.checkMan, QStringLiteral("0101"));
        const QString no = doc(inPlace, "InOutNo").toString();
        EXPECT_EQ(logged(u(c.logLabel) + no, u(c.logMenu)), 1);
        // both moved the stock alike: twice the one document's quantity
        const Currency moved = stockOf(Store, brick) - before;
        EXPECT_TRUE(moved.isZero() || moved == money("6") || moved == money("-6")) << moved.toString().toStdString();
        if (c.list == StockList::Transfer) {
            // both rows of the transfer, found by number and type
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo = :n AND InOutType = 2"
                                           " AND InOutFlags & 4 = 4 AND CheckDate IS NOT NULL"),
                            {{QStringLiteral(":n"), no}}),
                      2);
        }
    }
    EXPECT_EQ(differences(), 0);
}

TEST_F(InPlaceApprovalTest, ADocumentOfAnotherFamilyOrWithoutTheRightIsRefused)
{
    const int sale = printedDoc(sales::SalesOutKind::instance(), {{"B01", "1"}});
    InPlaceApproval transfers(StockList::Transfer, env());
    EXPECT_EQ(transfers.approve(sale, listed(sale)).message(), stocktext::NoDocument);
    deniedRights.insert(int(Right::SalesApproval));
    InPlaceApproval sales(StockList::Sales, env());
    EXPECT_EQ(sales.approve(sale, listed(sale)).message(), stocktext::NoRightApprove);
    EXPECT_EQ(doc(sale, "InOutFlags").toInt() & 4, 0);
}

TEST_F(InPlaceApprovalTest, TwoWorkstationsApproveOneDocumentOnce)
{
    param(SysParam::LedgerPostingMoment, 1);
    param(SysParam::OrderQuantityMoment, 1);
    auto o = approvedOrder("20");
    auto d = newSale();
    d->header().setExtra(sales::salescol::OldInOutNo, o->header().InOutNo);
    line(*d, QStringLiteral("B01"), "5");
    expectDone(d->save());
    expectDone(d->print());
    const int r = d->header().InOutRecnum;

    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations race;
    const lifecycle::SeenState shown = listed(r);   // both lists show it printed, not approved
    const auto [first, second] = race.run(race.heldOpen(*a, [&] { return InPlaceApproval(StockList::Sales, env(a.get())).approve(r, shown); }),
                                          [&] { return InPlaceApproval(StockList::Sales, env(b.get())).approve(r, shown); });
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_EQ(second.answer, stocktext::AlreadyApproved);
    EXPECT_TRUE(race.secondWaited());
    EXPECT_EQ(ledgerRows(r), 1);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT sum(FHAmount) FROM OrderInOutDetail WHERE OrderRecnum = :o"),
                                           {{QStringLiteral(":o"), o->header().OrderRecnum}})),
              money("5"));
    EXPECT_EQ(differences(), 0);
}

TEST_F(InPlaceApprovalTest, TwoLinesOfOneGoodsAreTestedTogetherAgainstItsStock)
{
    receive(Store, shortGoods, "8");
    // each line alone is within the stock of 8, both together are not
    const int r = printedDoc(sales::SalesOutKind::instance(), {{"S01", "5"}, {"S01", "5"}});
    InPlaceApproval approval(StockList::Sales, env());
    EXPECT_EQ(approval.approve(r, listed(r)).message(), stocktext::GoodsPrefix + u("S01/S01砖") + stocktext::NegativeAtApproval);
    EXPECT_EQ(doc(r, "InOutFlags").toInt() & 4, 0);
    EXPECT_EQ(stockOf(Store, shortGoods), money("8"));

    // within the stock once the goods came in
    receive(Store, shortGoods, "2");
    expectDone(approval.approve(r, listed(r)));
    EXPECT_EQ(stockOf(Store, shortGoods), money("0"));
}

TEST_F(InPlaceApprovalTest, SeveralDocumentsEachInTurnWithTheRefusalsReported)
{
    param(SysParam::SalesReceiptFormMoment, 2);
    const int a = printedDoc(sales::SalesOutKind::instance(), {{"B01", "1"}});
    const int b = printedDoc(sales::SalesOutKind::instance(), {{"B01", "1"}});
    const int c = printedDoc(sales::SalesOutKind::instance(), {{"B01", "1"}});
    // b was approved by another workstation meanwhile
    expectDone(InPlaceApproval(StockList::Sales, env()).approve(b, listed(b)));
    const auto number = [this](int r) { return doc(r, "InOutNo").toString(); };

    QVector<int> opened;
    InPlaceApproval approval(StockList::Sales, env());
    const InPlaceApproval::Outcome out = approval.approveAll(
        {{a, number(a), listed(a)}, {b, number(b), listed(b)}, {c, number(c), listed(c)}}, [&](const QVector<FollowUp>& follow) {
            // each receipt after its own approval has committed: another workstation sees it
            auto other = otherWorkstation(QStringLiteral("look"));
            const int doc = follow.value(0).args.value(0).toInt();
            EXPECT_EQ(other->scalar(QStringLiteral("SELECT InOutFlags & 4 FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                    {{QStringLiteral(":r"), doc}})
                          .toInt(),
                      4);
            opened << doc;
        });
    EXPECT_EQ(out.approved, 2);
    EXPECT_EQ(out.refusals, QStringList{number(b) + u("：") + stocktext::AlreadyApproved});
    EXPECT_EQ(opened, (QVector<int>{a, c}));
    EXPECT_EQ(ApprovalSummary(out), u("审核成功 2 张单据。\n以下 1 张单据没有审核：\n") + out.refusals.first());
}

TEST_F(InPlaceApprovalTest, TheListsShowWhatWaitsWithinTheScopesAndFilters)
{
    receive(Store, shortGoods, "5");
    const int sale = printedDoc(sales::SalesOutKind::instance(), {{"B01", "1"}, {"S01", "2"}});
    printedDoc(stock::TransferKind::instance(), {{"B01", "1"}});
    auto rows = [this](StockList list, const DataScopes& scopes, const StockListFilter& f) {
        DataSet l(db());
        const ListQuery q = stockListQuery(list, scopes, f);
        l.open(q.sql(), q.params());
        return l.recordCount();
    };
    StockListFilter f;
    EXPECT_EQ(rows(StockList::Sales, DataScopes(), f), 1);   // once, with two lines
    f.goodsName = QStringLiteral("S01");
    f.model = QStringLiteral("no such model");
    EXPECT_EQ(rows(StockList::Sales, DataScopes(), f), 0);   // one line must match every goods filter
    f = StockListFilter();
    f.print = 1;   // 未打印: the sales list holds printed documents only
    EXPECT_EQ(rows(StockList::Sales, DataScopes(), f), 0);
    f = StockListFilter();
    DataScopes elsewhere;
    elsewhere.departs = DataScope::departments({Depart + 1000});
    EXPECT_EQ(rows(StockList::Sales, elsewhere, f), 0);
    // a transfer is found by the warehouse of either half
    f.storeId = OtherStore;
    EXPECT_EQ(rows(StockList::Transfer, DataScopes(), f), 1);
    EXPECT_EQ(rows(StockList::Sales, DataScopes(), f), 0);
    expectDone(InPlaceApproval(StockList::Sales, env()).approve(sale, listed(sale)));
    EXPECT_EQ(rows(StockList::Sales, DataScopes(), StockListFilter()), 0);
}

} // namespace

// The approval keeps the operator to his scopes itself, as the list does: a document of a
// warehouse, a department or a maker outside them is refused and left as it was.
TEST_F(InPlaceApprovalTest, TheApprovalKeepsTheOperatorToHisScopes)
{
    const int r = printedDoc(sales::SalesOutKind::instance(), {{"B01", "1"}});
    const struct {
        const char* what;
        std::function<void(Workstation&)> limit;
    } cases[] = {
        {"库房", [](Workstation& w) { w.scopes.stores = DataScope::warehouses({OtherStore}); }},
        {"部门", [this](Workstation& w) { w.scopes.departs = DataScope::departments({Depart + 1}); }},
        {"本人", [](Workstation& w) {
             w.scopes.ownRecordsOnly = true;
             w.operatorId = QStringLiteral("0102");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workstation w = env();
        c.limit(w);
        EXPECT_EQ(InPlaceApproval(StockList::Sales, w).approve(r, listed(r)).message(), OutsideScopeText);
        EXPECT_EQ(doc(r, "InOutFlags").toInt() & 4, 0);
    }
    expectDone(InPlaceApproval(StockList::Sales, env()).approve(r, listed(r)));
}
