// The commission of a sale after the steps that correct it, as the two places that show it
// count it: 销售提成统计 and the wage run (its 提成明细 per document, its monthly row per
// person). A split's parts pay what the sale they came from shows; another salesman is paid
// for the lines in place of the first, at his own rate, also when he is given to one part of
// a split (the family takes him as one); a return takes back what came back.
#include "ApprovalsFixture.h"

#include "SalesCorrection.h"
#include "reports/CommissionQuery.h"
#include "wages/Wages.h"

#include <QMap>

#include <functional>
#include <vector>

namespace {

class CommissionAgreementTest : public ApprovalsTest {
protected:
    // Per salesman (his name), the commission of some documents.
    using Figures = QMap<QString, Currency>;

    static QString baseOf(const QString& number) { return sales::SalesBatchSplit::familyBase(number); }

    // The figures of a list, by the salesman's name and the family of the document's number.
    static QMap<QString, Figures> byFamily(const DataSet& list, const char* name, const char* number, const char* amount)
    {
        QMap<QString, Figures> out;
        for (int r = 0; r < list.recordCount(); ++r) {
            const Currency tc = Currency::fromVariant(list.value(r, QLatin1String(amount)));
            if (tc.isZero()) continue;
            out[baseOf(list.value(r, QLatin1String(number)).toString())][list.value(r, QLatin1String(name)).toString()] += tc;
        }
        return out;
    }

    void approve(int recnum, const stock::StockKind& kind = sales::SalesOutKind::instance())
    {
        stock::StockDocument d(kind, env());
        ASSERT_TRUE(d.load(recnum));
        expectDone(d.approve());
    }
    // A printed sale of 100 bricks at 0.5 by salesman 0101.
    int printedSale()
    {
        auto d = newSale();
        saleLine(*d, QStringLiteral("B01"), "100", "0.5");
        expectDone(d->save());
        expectDone(d->print());
        return d->header().InOutRecnum;
    }
    void editSalesmen(int recnum, const QString& first, const QString& second)
    {
        sales::SalesPrivilegedEdit edit(env());
        ASSERT_TRUE(edit.load(recnum));
        edit.header().SellMan = first;
        edit.header().SellMan2 = second;
        expectDone(edit.save());
    }
};

TEST_F(CommissionAgreementTest, TheReportAndTheWageRunPayEachSalesmanOneFigureAfterASplitOrAnEdit)
{
    // each salesman's own rate of the price (0101: 2 %, 0102: 3.5 %), of half of it when two
    // share the sale
    param(SysParam::CommissionMode, 3);
    receive(Store, brick, "1000");
    sql(QStringLiteral("UPDATE DepartPeson SET I_signed = 1 WHERE C_code IN ('0101', '0102')"));
    const QString first = u("业务员0101"), second = u("业务员0102");

    struct Case {
        const char* name;
        // what the case does to its sale; the numbers of other documents it makes
        std::function<QStringList(int sale)> step;
        Figures expected;
    };
    const std::vector<Case> cases = {
        {"分批单 40 + 60, both parts approved",
         [&](int sale) {
             sales::SalesBatchSplit split(env());
             EXPECT_TRUE(split.load(sale));
             split.lines().setValue(0, QStringLiteral("BCAmount"), money("40").toVariant());
             expectDone(split.save({Store, false, {}, {}}, {Store, false, {}, {}}));
             for (const QString& part : split.newNumbers())
                 approve(scalar(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :n"), {{QStringLiteral(":n"), part}})
                             .toInt());
             return QStringList();
         },
         {{first, money("1")}}},
        {"分批单 40 + 60, both parts approved, then 销售特权修改 of one part: another salesman",
         [&](int sale) {
             sales::SalesBatchSplit split(env());
             EXPECT_TRUE(split.load(sale));
             split.lines().setValue(0, QStringLiteral("BCAmount"), money("40").toVariant());
             expectDone(split.save({Store, false, {}, {}}, {Store, false, {}, {}}));
             QList<int> parts;
             for (const QString& part : split.newNumbers())
                 parts << scalar(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :n"), {{QStringLiteral(":n"), part}})
                              .toInt();
             for (int part : parts) approve(part);
             // the whole family takes him: the sale the report counts and the other part too
             editSalesmen(parts.first(), QStringLiteral("0102"), QString());
             return QStringList();
         },
         {{second, money("1.75")}}},
        {"销售特权修改 of an approved sale: another salesman",
         [&](int sale) {
             approve(sale);
             editSalesmen(sale, QStringLiteral("0102"), QString());
             return QStringList();
         },
         {{second, money("1.75")}}},
        {"销售特权修改 of an approved sale: a second salesman",
         [&](int sale) {
             approve(sale);
             editSalesmen(sale, QStringLiteral("0101"), QStringLiteral("0102"));
             return QStringList();
         },
         // half the price each: 2 % of 0.25, and 3.5 % of it kept to four places (0.0088)
         {{first, money("0.5")}, {second, money("0.88")}}},
        {"an approved sale and an approved return of 20 from it",
         [&](int sale) {
             approve(sale);
             auto r = newSale(nullptr, sales::SalesReturnKind::instance());
             r->header().setExtra(sales::salescol::TuiInOutNo, doc(sale, "InOutNo"));
             saleLine(*r, QStringLiteral("B01"), "-20", "0.5");
             expectDone(r->save());
             expectDone(r->print());
             approve(r->header().InOutRecnum, sales::SalesReturnKind::instance());
             return QStringList{r->header().InOutNo};
         },
         {{first, money("0.8")}}},
    };
    QList<QStringList> families;   // per case: its sale's number and those of the documents it made
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int sale = printedSale();
        families << (QStringList{doc(sale, "InOutNo").toString()} + c.step(sale));
    }

    const QDate today = QDate::currentDate();
    decisionreports::SalesLineFilter f;
    f.range1 = {true, 0, today, today};
    DataSet report(db());
    const ListQuery q = decisionreports::commissionQuery(f, DataScopes(), decisionreports::CommissionGrouping::Detail);
    report.open(q.sql(), q.params());
    const std::optional<accounts::WagePeriod> period = accounts::readWagePeriod(today.year(), today.month(), db());
    ASSERT_TRUE(period.has_value());
    DataSet detail(db());
    const ListQuery mx = accounts::commissionDetailQuery(*period, -1, QString());
    detail.open(mx.sql(), mx.params());
    const QMap<QString, Figures> shown = byFamily(report, "SellManName", "InOutNo", "TcMoney");
    const QMap<QString, Figures> paid = byFamily(detail, "C_name", "FixCode", "YewuTc");

    auto of = [](const QMap<QString, Figures>& figures, const QStringList& numbers) {
        Figures sum;
        for (const QString& n : numbers) {
            const Figures one = figures.value(n);
            for (auto it = one.begin(); it != one.end(); ++it) sum[it.key()] += it.value();
        }
        return sum;
    };
    Figures total;
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(of(shown, families[i]), cases[i].expected);
        EXPECT_EQ(of(paid, families[i]), cases[i].expected);
        for (auto it = cases[i].expected.begin(); it != cases[i].expected.end(); ++it) total[it.key()] += it.value();
    }
    // the month's run pays each salesman what the detail lists
    expectDone(accounts::runWages(env(), today.year(), today.month()));
    for (const auto& [code, name] : {std::pair{"0101", first}, {"0102", second}})
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT YewuTc FROM FixRepGs WHERE GzYear = :y AND GzMonth = :m"
                                                              " AND C_code = :c"),
                                               {{QStringLiteral(":y"), today.year()}, {QStringLiteral(":m"), today.month()},
                                                {QStringLiteral(":c"), QString::fromLatin1(code)}})),
                  total.value(name))
            << code;
}

} // namespace
