// Purchase points, on the real sales steps: approving a sale of a member earns the points of
// the member's type once, whichever step approves it; a return takes back what its sale
// earned, from the member it was booked to, at the rate it was earned at and never more, and
// never what a points clearing took away already; every journal row keeps the rule
// after = before + change; the transaction history lists the rows; two workstations
// approving at once never earn or take back twice.
#include "SalesFixture.h"

#include "MemberJournal.h"
#include "SalesApproval.h"
#include "TwoWorkstations.h"
#include "db/DataSet.h"

#include <memory>

using namespace sales;

namespace {

class SalePointsTest : public SalesTest {
protected:
    enum class Path { Own, AtPrint, ApprovalForm };

    void SetUp() override
    {
        SalesTest::SetUp();
        addDepartments({1});   // where redemptions are made
        receive(Store, addGoods(QStringLiteral("B01")), "1000");
        receive(Store, addGoods(QStringLiteral("B02")), "1000");
    }

    // A member (code = name) of a type of its own earning rate points per yuan, holding points.
    int member(const QString& code, const char* rate, const char* points = "0")
    {
        const int type = scalar(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeJifen, TypeFlag) VALUES (:n, :r, 0)"
                                               " RETURNING CustomType"),
                                {{QStringLiteral(":n"), u("类型") + code}, {QStringLiteral(":r"), money(rate).toVariant()}})
                             .toInt();
        return scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomType, CustomTel, DanJifen)"
                                     " VALUES (:c, :c, :t, '13800000000', :j) RETURNING CustomID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":t"), type}, {QStringLiteral(":j"), money(points).toVariant()}})
            .toInt();
    }
    void setRate(int memberId, const char* rate)
    {
        sql(QStringLiteral("UPDATE CustomInfo_Type SET TypeJifen = :r WHERE CustomType = (SELECT CustomType FROM CustomInfo"
                           " WHERE CustomID = :m)"),
            {{QStringLiteral(":r"), money(rate).toVariant()}, {QStringLiteral(":m"), memberId}});
    }

    // A saved and printed sale (or return of the sale numbered saleNo) of qty bricks B01 at
    // price, and of qty2 bricks B02 when given, to the member of code (none when empty); with
    // system parameter 27 at 0 the print approves.
    int printed(const SalesOutKind& kind, const QString& code, const char* qty, const char* price,
                const QString& saleNo = QString(), const char* qty2 = nullptr)
    {
        auto d = newSale(nullptr, kind);
        if (!code.isEmpty()) EXPECT_TRUE(d->takeMember(code));
        if (!saleNo.isEmpty()) d->header().setExtra(salescol::TuiInOutNo, saleNo);
        if (qty) saleLine(*d, QStringLiteral("B01"), qty, price);
        if (qty2) saleLine(*d, QStringLiteral("B02"), qty2, price);
        expectDone(d->save());
        expectDone(d->print());
        return d->header().InOutRecnum;
    }
    // The same, approved on the path given.
    int approved(const SalesOutKind& kind, const QString& code, const char* qty, const char* price, Path path = Path::Own,
                 const QString& saleNo = QString())
    {
        params[int(SysParam::PrintSeparateFromApproval)] = path == Path::AtPrint ? 0 : 1;
        const int r = printed(kind, code, qty, price, saleNo);
        params[int(SysParam::PrintSeparateFromApproval)] = 1;
        if (path == Path::Own) {
            SalesDocument d(kind, env());
            EXPECT_TRUE(d.load(r));
            expectDone(d.approve());
        } else if (path == Path::ApprovalForm) {
            SalesApproval approval(env());
            expectDone(approval.approve(r, listed(r)));
        }
        EXPECT_EQ(sale(r, "InOutFlags").toInt() & 4, 4);
        return r;
    }

    Currency pointsOf(int memberId)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT DanJifen FROM CustomInfo WHERE CustomID = :m"),
                                            {{QStringLiteral(":m"), memberId}}));
    }
    // The points the purchase rows of a document booked, "member:points" in their order.
    QStringList booked(int recnum)
    {
        QStringList out;
        SqlResult r = db().run(QStringLiteral("SELECT CustomID, Jifen FROM CustomInfo_Xf WHERE XFtype = 0 AND InOutRecnum = :r"
                                              " ORDER BY XFRecnum"),
                               {{QStringLiteral(":r"), recnum}});
        while (r.next()) out << QStringLiteral("%1:%2").arg(r.value(0).toInt()).arg(Currency::fromVariant(r.value(1)).toString(2));
        return out;
    }
    // The member's journal rows that break the rule: a row's points before are not the points
    // after the row before it, or the last row's points after are not the member's balance.
    int ruleBreaks(int memberId)
    {
        return count(QStringLiteral("SELECT count(*) FROM (SELECT XFRecnum, OldJifen, Jifen,"
                                    " lag(OldJifen + Jifen) OVER (ORDER BY XFRecnum) AS prev, max(XFRecnum) OVER () AS last"
                                    " FROM CustomInfo_Xf WHERE CustomID = :m) x"
                                    " WHERE x.prev <> x.OldJifen OR (x.XFRecnum = x.last AND x.OldJifen + x.Jifen"
                                    " <> (SELECT DanJifen FROM CustomInfo WHERE CustomID = :m))"),
                     {{QStringLiteral(":m"), memberId}});
    }
    QString id(int n) { return QString::number(n); }
};

TEST_F(SalePointsTest, ApprovingASaleEarnsTheMembersPointsOnceWhicheverStepApproves)
{
    struct Case {
        const char* what;
        const char* rate;   // the member type's points per yuan; nullptr: a sale without a member
        const char* qty;
        const char* price;
        Path path;
        const char* points;   // earned; nullptr: no row
    };
    const Case cases[] = {
        {"a point a yuan, approved by its own form", "1", "10", "8", Path::Own, "80"},
        {"one and a half, the print approving", "1.5", "10", "8", Path::AtPrint, "120"},
        {"two decimals, by the approval form", "0.015", "10", "7.77", Path::ApprovalForm, "1.17"},   // 1.1655
        {"half a hundredth rounds away from zero", "0.01", "10", "0.05", Path::Own, "0.01"},        // 0.005
        {"a type without points", "0", "10", "8", Path::Own, nullptr},
        {"no member", nullptr, "10", "8", Path::Own, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("HY%1").arg(++n);
        const int m = c.rate ? member(code, c.rate, "5") : 0;
        const int r = approved(SalesOutKind::instance(), c.rate ? code : QString(), c.qty, c.price, c.path);
        if (!c.points) {
            EXPECT_TRUE(booked(r).isEmpty());
            if (m) EXPECT_EQ(pointsOf(m), money("5"));
            continue;
        }
        EXPECT_EQ(booked(r), QStringList{id(m) + QLatin1Char(':') + money(c.points).toString(2)});
        EXPECT_EQ(pointsOf(m), money("5") + money(c.points));
        SqlResult row = db().run(QStringLiteral("SELECT XFCode, OldJifen, InputMan, JsrMan FROM CustomInfo_Xf"
                                                " WHERE XFtype = 0 AND InOutRecnum = :r"),
                                 {{QStringLiteral(":r"), r}});
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toString(), sale(r, "InOutNo").toString());
        EXPECT_EQ(Currency::fromVariant(row.value(1)), money("5"));
        EXPECT_EQ(row.value(2).toString(), QStringLiteral("0101"));   // the approving operator
        EXPECT_EQ(row.value(3).toString(), QStringLiteral("0101"));   // the salesman
        EXPECT_EQ(ruleBreaks(m), 0);

        // approving again, by either step, is refused and earns nothing more
        SalesDocument again(env());
        ASSERT_TRUE(again.load(r));
        EXPECT_EQ(again.approve().message(), stocktext::AlreadyApproved);
        SalesApproval approval(env());
        EXPECT_FALSE(approval.approve(r, listed(r)).ok());
        EXPECT_EQ(booked(r).size(), 1);
        EXPECT_EQ(pointsOf(m), money("5") + money(c.points));
    }
    EXPECT_EQ(differences(), 0);
}

// A return takes back the share of its sale's points that its amount is of the sale's, at the
// rate the sale earned at and at most what the sale has left; a return of no sale takes back
// at the member type's rate, even below zero. The history lists every row as 购物消费.
TEST_F(SalePointsTest, AReturnTakesBackWhatItsSaleEarnedAndNeverMore)
{
    const int m = member(QStringLiteral("HY1"), "1");
    const int s = approved(SalesOutKind::instance(), QStringLiteral("HY1"), "10", "8");   // 80
    const QString saleNo = sale(s, "InOutNo").toString();
    setRate(m, "2");

    const int part = approved(SalesReturnKind::instance(), QStringLiteral("HY1"), "-3", "8", Path::ApprovalForm, saleNo);
    EXPECT_EQ(booked(part), QStringList{id(m) + QStringLiteral(":-24.00")});   // not 48 at today's rate
    // the rest returned dearer than it was sold: capped at the 56 the sale has left
    const int rest = approved(SalesReturnKind::instance(), QStringLiteral("HY1"), "-7", "12", Path::Own, saleNo);
    EXPECT_EQ(booked(rest), QStringList{id(m) + QStringLiteral(":-56.00")});
    EXPECT_EQ(pointsOf(m), money("0"));
    // a return entered freely: its amount at today's rate
    const int free = approved(SalesReturnKind::instance(), QStringLiteral("HY1"), "-2", "8", Path::AtPrint);
    EXPECT_EQ(booked(free), QStringList{id(m) + QStringLiteral(":-32.00")});
    EXPECT_EQ(pointsOf(m), money("-32"));
    EXPECT_EQ(ruleBreaks(m), 0);

    members::HistoryFilter f;
    f.from = f.to = scalar(QStringLiteral("SELECT CAST(getdate() AS date)")).toDate();
    f.state = 0;
    f.kind = 1;   // 购物消费
    const ListQuery q = members::historyQuery(f, DataScopes());
    DataSet h(db());
    h.open(q.sql(), q.params());
    QStringList listed;
    for (int row = 0; row < h.recordCount(); ++row)
        listed << h.value(row, QStringLiteral("XFtypeName")).toString() + QLatin1Char('/') + h.value(row, QStringLiteral("XFCode")).toString();
    listed.sort();
    QStringList expected;
    for (const int r : {s, part, rest, free}) expected << u("购物消费/") + sale(r, "InOutNo").toString();
    expected.sort();
    EXPECT_EQ(listed, expected);

    // a counted document that goes all the same (no step of the program removes an approved
    // one) gives its points back
    sql(QStringLiteral("DELETE FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), free}});
    EXPECT_EQ(booked(free), (QStringList{id(m) + QStringLiteral(":-32.00"), id(m) + QStringLiteral(":32.00")}));
    EXPECT_EQ(pointsOf(m), money("0"));
    EXPECT_EQ(ruleBreaks(m), 0);
}

// A return of a sale takes back from the member the sale booked its points to, whatever member
// its own box names: none, the sale's member under a code since changed, or another member
// (the member box free with parameter 18 at 0); the other member keeps all of hers.
TEST_F(SalePointsTest, AReturnTakesBackFromTheMemberItsSaleBookedWhateverItsOwnMemberBox)
{
    struct Case {
        const char* what;
        const char* returnMember;   // the code typed on the return; "" none
        bool rename;                // the sale's member is given another code before the return
    };
    const Case cases[] = {
        {"the member box cleared", "", false},
        {"the member renamed since, the return typed with the old code", "A", true},
        {"another member typed", "B", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString a = QStringLiteral("HYA%1").arg(n), b = QStringLiteral("HYB%1").arg(n);
        const int ma = member(a, "1");
        const int mb = member(b, "1", "500");
        const int s = approved(SalesOutKind::instance(), a, "10", "10");   // 100 for A
        ASSERT_EQ(pointsOf(ma), money("100"));
        if (c.rename)
            sql(QStringLiteral("UPDATE CustomInfo SET CustomCode = CustomCode || 'X' WHERE CustomID = :m"), {{QStringLiteral(":m"), ma}});
        params[int(SysParam::SalesLocksMember)] = 0;
        const QString typed = QLatin1String(c.returnMember) == QLatin1String("A") ? a
                              : QLatin1String(c.returnMember) == QLatin1String("B") ? b
                                                                                       : QString();
        auto d = newSale(nullptr, SalesReturnKind::instance());
        d->takeOverSale(s, true);
        if (!typed.isEmpty()) d->takeMember(typed);
        else {
            d->header().setExtra(salescol::CustomCode, QString());
            d->header().setExtra(salescol::CustomID, QVariant());
        }
        expectDone(d->save());
        expectDone(d->print());
        const int r = d->header().InOutRecnum;
        SalesDocument own(SalesReturnKind::instance(), env());
        ASSERT_TRUE(own.load(r));
        expectDone(own.approve());
        params[int(SysParam::SalesLocksMember)] = 1;

        EXPECT_EQ(booked(r), QStringList{id(ma) + QStringLiteral(":-100.00")});
        EXPECT_EQ(pointsOf(ma), money("0"));
        EXPECT_EQ(pointsOf(mb), money("500"));
        EXPECT_EQ(ruleBreaks(ma), 0);
        EXPECT_EQ(ruleBreaks(mb), 0);
    }
    // a return of a sale that earned nothing (no member) takes nothing from the member it names
    const int mc = member(QStringLiteral("HYC"), "1", "50");
    const int s = approved(SalesOutKind::instance(), QString(), "10", "10");
    const int r = approved(SalesReturnKind::instance(), QStringLiteral("HYC"), "-10", "10", Path::Own, sale(s, "InOutNo").toString());
    EXPECT_TRUE(booked(r).isEmpty());
    EXPECT_EQ(pointsOf(mc), money("50"));
    EXPECT_EQ(differences(), 0);
}

// Points a clearing took away are not taken back again by a return of the sale that earned
// them; points redeemed are owed again. Each case: a sale of 100 points (10 × 10 at one point
// a yuan) to a member who may hold other points, then the steps in their order.
TEST_F(SalePointsTest, AReturnNeverTakesBackWhatAClearingTookAway)
{
    sql(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeJifen, TypeFlag) VALUES (:n, 60, 1)"),
        {{QStringLiteral(":n"), u("保温杯")}});
    struct Case {
        const char* what;
        const char* before;         // points held before the sale
        const char* steps;          // c<ratio>: a clearing; r<qty>: a return of qty of the 10; g: a gift of 60 redeemed
        const char* left;           // the member's points at the end
    };
    const Case cases[] = {
        {"half cleared, all returned", "0", "c0.5 r10", "0"},                  // not -50
        {"all cleared, all returned", "0", "c1 r10", "0"},
        {"60 redeemed, half cleared, all returned", "0", "g c0.5 r10", "-60"}, // the 60 spent are owed
        {"other points beside the sale, half cleared", "1000", "c0.5 r10", "500"},
        {"three returned, half cleared, the rest returned", "0", "r3 c0.5 r7", "0"},
        {"half cleared, three returned, the rest returned", "0", "c0.5 r3 r7", "0"},
        {"half cleared twice, all returned", "0", "c0.5 c0.5 r10", "0"},
        {"no clearing: as before", "0", "r10", "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("HY%1").arg(++n);
        const int m = member(code, "1", c.before);
        const int s = approved(SalesOutKind::instance(), code, "10", "10");
        const QString saleNo = sale(s, "InOutNo").toString();
        for (const QString& step : QString::fromLatin1(c.steps).split(QLatin1Char(' '))) {
            if (step.startsWith(QLatin1Char('c'))) {
                members::ClearingOrder o;
                o.CustomType = scalar(QStringLiteral("SELECT CustomType FROM CustomInfo WHERE CustomID = :m"), {{QStringLiteral(":m"), m}}).toInt();
                o.way = members::ClearingWay::Custom;
                o.ratioText = step.mid(1);
                ASSERT_TRUE(members::clearPoints(env(), o).ok());
            } else if (step.startsWith(QLatin1Char('r'))) {
                const QByteArray qty = "-" + step.mid(1).toLatin1();
                approved(SalesReturnKind::instance(), code, qty.constData(), "10", Path::Own, saleNo);
            } else {
                members::JournalEntry e;
                e.kind = members::JournalKind::Redemption;
                e.CustomID = m;
                e.DepartID = 1;
                e.JsrMan = QStringLiteral("0101");
                e.XFDate = QDateTime::currentDateTime();
                e.gift = u("保温杯");
                e.quantity = 1;
                ASSERT_TRUE(members::saveJournal(env(), e).ok());
            }
        }
        EXPECT_EQ(pointsOf(m), money(c.left));
        EXPECT_EQ(ruleBreaks(m), 0);
    }
    EXPECT_EQ(differences(), 0);
}

// A member of 20 000 journal rows whose sales the statistics have never seen (the table was
// analysed before any sale was written, as after a load or when sales are new to an
// installation): the return's approval finds each returned sale by its number, so what it
// reads of the stock documents grows with the journal, not with the journal times the sales.
TEST_F(SalePointsTest, AReturnsApprovalReadsTheDocumentsOnceWhateverTheStatistics)
{
    const QString code = QStringLiteral("HYBIG");
    const int m = member(code, "1");
    const SqlParams p{{QStringLiteral(":m"), m}, {QStringLiteral(":c"), code}};
    db().BeginTrans();
    sql(QStringLiteral("ANALYZE StoreGoodsInOut"));
    // the history as the steps leave it, written with the triggers off: 18 000 sales of 100
    // points, every tenth partly returned, then a clearing of half the points
    sql(QStringLiteral("SET LOCAL session_replication_role = replica"));
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, InOutNo, InOutDate, StoreID, DJMoneys, CustomID, CustomCode,"
                       " TuiInOutNo, CheckDate)"
                       " SELECT t, 7, CASE t WHEN 16 THEN 'PS' ELSE 'PR' END || g, d, 1, CASE t WHEN 16 THEN 100 ELSE -10 END, :m, :c,"
                       " CASE t WHEN 17 THEN 'PS' || g END, d"
                       " FROM generate_series(1, 18000) g CROSS JOIN LATERAL (SELECT timestamp '2020-01-01' + g * interval '1 minute') x(d)"
                       " CROSS JOIN LATERAL (SELECT 16 UNION ALL SELECT 17 WHERE g % 10 = 0) k(t)"),
        p);
    sql(QStringLiteral("INSERT INTO CustomInfo_Xf (XFCode, XFtype, XFDate, CustomID, OldJifen, Jifen, InOutRecnum, Notes)"
                       " SELECT InOutNo, 0, InOutDate, :m, sum(j) OVER w - j, j, InOutRecnum, '' FROM"
                       " (SELECT *, CASE InOutType WHEN 16 THEN 100 ELSE -10 END AS j FROM StoreGoodsInOut WHERE CustomID = :m) d"
                       " WINDOW w AS (ORDER BY InOutDate, InOutType) ORDER BY InOutDate, InOutType"),
        {{QStringLiteral(":m"), m}});
    sql(QStringLiteral("INSERT INTO CustomInfo_Xf (XFCode, XFtype, XFDate, CustomID, OldJifen, Jifen, Notes)"
                       " SELECT 'QL' || :c, 3, timestamp '2021-01-01', :m, s, -s / 2, '' FROM"
                       " (SELECT sum(Jifen) AS s FROM CustomInfo_Xf WHERE CustomID = :m) x"),
        p);
    sql(QStringLiteral("SET LOCAL session_replication_role = origin"));
    const int journal = scalar(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE CustomID = :m"), {{QStringLiteral(":m"), m}}).toInt();
    ASSERT_GE(journal, 19800);
    // a printed return of a third of the first sale, then its approval
    const int ret = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, InOutNo, StoreID, DJMoneys, CustomID, CustomCode,"
                                          " TuiInOutNo) VALUES (17, 3, 'PS1T', 1, -33, :m, :c, 'PS1') RETURNING InOutRecnum"),
                           p)
                        .toInt();
    const QString readSql = QStringLiteral("SELECT seq_tup_read + idx_tup_fetch FROM pg_stat_xact_user_tables WHERE relname = 'storegoodsinout'");
    const qlonglong before = scalar(readSql).toLongLong();
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 4, CheckDate = getdate() WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), ret}});
    const qlonglong read = scalar(readSql).toLongLong() - before;
    const Currency booked = Currency::fromVariant(scalar(QStringLiteral("SELECT sum(Jifen) FROM CustomInfo_Xf WHERE InOutRecnum = :r AND XFtype = 0"),
                                                         {{QStringLiteral(":r"), ret}}));
    db().RollbackTrans();
    EXPECT_EQ(booked, money("-16.5"));   // a third of the sale, less the half the clearing took
    // a few look-ups by key or number for each row of the journal (before: each return walked the sales)
    EXPECT_LE(read, 3 * journal) << "stock documents read by one approval, journal of " << journal;
}

// Among several sales of one member, what a clearing took of each sale depends on what each
// still held then: redemptions spend the oldest sale's points first, a sale's own returns
// lower what it holds, a return taken back raises it again, and each clearing takes its share
// of what each sale holds at that moment. Each case: sales of 100 points each (10 × 10 at one
// point a yuan), then the steps in their order; the points each return took back, in order.
TEST_F(SalePointsTest, EachSalesReturnLeavesOutWhatTheClearingsTookOfThatSale)
{
    sql(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeJifen, TypeFlag) VALUES (:n, 60, 1)"),
        {{QStringLiteral(":n"), u("保温杯")}});
    struct Case {
        const char* what;
        // s<X>: sale X; r<X><qty>: a return of qty of sale X's 10; u: the last return taken
        // back (its approval undone); g: a gift of 60 redeemed; c<ratio>: a clearing
        const char* steps;
        const char* returned;   // the points each return took back, in the order of the returns
        const char* left;       // the member's points at the end
    };
    const Case cases[] = {
        // A 100 and B 100; the 60 redeemed come from A (40 left); half cleared: 20 of A, 50 of B
        {"the older sale spent first, then half cleared", "sA sB g c0.5 rA10 rB10", "-80 -50", "-60"},
        // half of A cleared (50 left); B 100; the 60 redeemed take A's 50 and 10 of B; half of
        // B's 90 cleared
        {"cleared, a new sale, spent, cleared again", "sA c0.5 sB g c0.5 rA10 rB10", "-50 -55", "-60"},
        // A 50 after its return, spent to nothing by two gifts with 60 of B; the return taken
        // back gives A its 50 again, which the next gift spends first (A 0, B 20): the clearing
        // takes half of B's 20 and nothing of A
        {"a sale's points back after they were spent", "sA sB rA5 g g u g c0.5 rA5 rB10", "-50 50 -50 -90", "-130"},
        // half of each cleared; B's return of 4 takes 20 of its 50; half again: 25 of A, 15 of B
        {"a return between two clearings", "sA sB c0.5 rB4 c0.5 rA10 rB6", "-20 -25 -15", "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("HYM%1").arg(++n);
        const int m = member(code, "1");
        QMap<QChar, QString> sales;   // sale name → number
        QList<int> returns;
        for (const QString& step : QString::fromLatin1(c.steps).split(QLatin1Char(' '))) {
            switch (step.at(0).toLatin1()) {
            case 's':
                sales[step.at(1)] = sale(approved(SalesOutKind::instance(), code, "10", "10"), "InOutNo").toString();
                break;
            case 'r': {
                const QByteArray qty = "-" + step.mid(2).toLatin1();
                returns << approved(SalesReturnKind::instance(), code, qty.constData(), "10", Path::Own, sales.value(step.at(1)));
                break;
            }
            case 'u':
                // no step of the program takes an approval back; should a return stop counting
                // all the same, it gives back what it took
                sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags & ~4 WHERE InOutRecnum = :r"),
                    {{QStringLiteral(":r"), returns.last()}});
                break;
            case 'g': {
                members::JournalEntry e;
                e.kind = members::JournalKind::Redemption;
                e.CustomID = m;
                e.DepartID = 1;
                e.JsrMan = QStringLiteral("0101");
                e.XFDate = QDateTime::currentDateTime();
                e.gift = u("保温杯");
                e.quantity = 1;
                ASSERT_TRUE(members::saveJournal(env(), e).ok());
                break;
            }
            case 'c': {
                members::ClearingOrder o;
                o.CustomType = scalar(QStringLiteral("SELECT CustomType FROM CustomInfo WHERE CustomID = :m"), {{QStringLiteral(":m"), m}}).toInt();
                o.way = members::ClearingWay::Custom;
                o.ratioText = step.mid(1);
                ASSERT_TRUE(members::clearPoints(env(), o).ok());
                break;
            }
            }
        }
        QStringList took;
        SqlResult r = db().run(QStringLiteral("SELECT x.Jifen FROM CustomInfo_Xf x JOIN StoreGoodsInOut d ON d.InOutRecnum = x.InOutRecnum"
                                              " WHERE x.XFtype = 0 AND d.InOutType = 17 AND x.CustomID = :m ORDER BY x.XFRecnum"),
                               {{QStringLiteral(":m"), m}});
        while (r.next()) {
            QString points = Currency::fromVariant(r.value(0)).toString(2);
            if (points.endsWith(QLatin1String(".00"))) points.chop(3);
            took << points;
        }
        EXPECT_EQ(took.join(QLatin1Char(' ')), QLatin1String(c.returned));
        EXPECT_EQ(pointsOf(m), money(c.left));
        EXPECT_EQ(ruleBreaks(m), 0);
    }
    EXPECT_EQ(differences(), 0);
}

// ---------------------------------------------------------------------------- two workstations

// A sales kind that holds the first workstation inside its approval's transaction, after the
// approval has booked the points, until the other workstation waits for it.
template <class Kind>
class Pausing : public Kind {
public:
    explicit Pausing(testsupport::TwoWorkstations& race) : race_(race) {}
    StepResult approved(stock::StepContext& ctx) const override
    {
        race_.hold(std::chrono::milliseconds(200));
        return Kind::approved(ctx);
    }
    // it holds the transaction open, so its approval never goes in one round trip
    bool approvedOnlyFollowsUp() const override { return false; }

private:
    testsupport::TwoWorkstations& race_;
};

class SalePointsRaceTest : public SalePointsTest {
protected:
    // The approval of document recnum of kind, loaded now on a workstation of its own.
    testsupport::TwoWorkstations::Step approvalOn(const QString& name, const SalesOutKind& kind, int recnum)
    {
        struct Desk {
            std::unique_ptr<Connection> conn;
            std::unique_ptr<SalesDocument> doc;
        };
        auto d = std::make_shared<Desk>();
        d->conn = otherWorkstation(name);
        d->doc = std::make_unique<SalesDocument>(kind, env(d->conn.get(), name));
        EXPECT_TRUE(d->doc->load(recnum)) << name.toStdString();
        return [d] { return d->doc->approve(); };
    }
};

TEST_F(SalePointsRaceTest, TwoWorkstationsApprovingAtOnceNeverEarnOrTakeBackTwice)
{
    const int m = member(QStringLiteral("HY1"), "1");

    // one sale approved on both: one earns, the other is refused
    {
        const int r = printed(SalesOutKind::instance(), QStringLiteral("HY1"), "10", "8");
        testsupport::TwoWorkstations race;
        Pausing<SalesOutKind> pausing(race);
        const auto [a, b] = race.run(approvalOn(QStringLiteral("wsA1"), pausing, r),
                                     approvalOn(QStringLiteral("wsB1"), SalesOutKind::instance(), r));
        EXPECT_TRUE(a.done()) << a.answer.toStdString() << a.error.toStdString();
        EXPECT_EQ(b.answer, stocktext::AlreadyApproved) << b.error.toStdString();
        EXPECT_TRUE(race.secondWaited());
        EXPECT_EQ(booked(r), QStringList{id(m) + QStringLiteral(":80.00")});
        EXPECT_EQ(pointsOf(m), money("80"));
    }

    // two sales of the member, of other goods, approved at once: both earn, one after the other
    const int s1 = printed(SalesOutKind::instance(), QStringLiteral("HY1"), "5", "8", QString(), "5");
    const int s2 = printed(SalesOutKind::instance(), QStringLiteral("HY1"), nullptr, "8", QString(), "5");
    {
        testsupport::TwoWorkstations race;
        Pausing<SalesOutKind> pausing(race);
        const auto [a, b] = race.run(approvalOn(QStringLiteral("wsA2"), pausing, s1),
                                     approvalOn(QStringLiteral("wsB2"), SalesOutKind::instance(), s2));
        EXPECT_TRUE(a.done() && b.done()) << a.answer.toStdString() << b.answer.toStdString() << a.error.toStdString()
                                          << b.error.toStdString();
        EXPECT_TRUE(race.secondWaited());
        EXPECT_EQ(booked(s1), QStringList{id(m) + QStringLiteral(":80.00")});
        EXPECT_EQ(booked(s2), QStringList{id(m) + QStringLiteral(":40.00")});
        EXPECT_EQ(pointsOf(m), money("200"));
        EXPECT_EQ(ruleBreaks(m), 0);
    }

    // two returns of the 80-point sale, one of each of its goods but dearer (60 each), so that
    // nothing but the member holds them apart: the one approved second sees what the first took
    // back and takes only the 20 left
    const QString saleNo = sale(s1, "InOutNo").toString();
    const int r1 = printed(SalesReturnKind::instance(), QStringLiteral("HY1"), "-5", "12", saleNo);
    const int r2 = printed(SalesReturnKind::instance(), QStringLiteral("HY1"), nullptr, "12", saleNo, "-5");
    {
        testsupport::TwoWorkstations race;
        Pausing<SalesReturnKind> pausing(race);
        const auto [a, b] = race.run(approvalOn(QStringLiteral("wsA3"), pausing, r1),
                                     approvalOn(QStringLiteral("wsB3"), SalesReturnKind::instance(), r2));
        EXPECT_TRUE(a.done() && b.done()) << a.answer.toStdString() << b.answer.toStdString() << a.error.toStdString()
                                          << b.error.toStdString();
        EXPECT_TRUE(race.secondWaited());
        EXPECT_EQ(booked(r1), QStringList{id(m) + QStringLiteral(":-60.00")});
        EXPECT_EQ(booked(r2), QStringList{id(m) + QStringLiteral(":-20.00")});
        EXPECT_EQ(pointsOf(m), money("120"));
        EXPECT_EQ(ruleBreaks(m), 0);
    }
    EXPECT_EQ(differences(), 0);
}

} // namespace
