#include "ShellFixture.h"

#include "Numbering.h"

#include <QSet>
#include <thread>

class NumberingTest : public ShellTest {};

TEST_F(NumberingTest, NumbersFollowTheSeriesAndRollBackWithTheSave)
{
    const QString prefix = scalar(QStringLiteral("SELECT trim(Qianzui) FROM SetXuhaoNo WHERE XuNo = 7")).toString();
    db().BeginTrans();
    const QString first = GetDocumentNumber(7);
    EXPECT_EQ(first, prefix + QStringLiteral("00000001"));
    EXPECT_FALSE(first.contains(QLatin1Char('-')));
    db().RollbackTrans();
    EXPECT_EQ(GetDocumentNumber(7), first);   // the rolled-back number is handed out again
    EXPECT_EQ(GetDocumentNumber(7), prefix + QStringLiteral("00000002"));
    EXPECT_EQ(GetDocumentNumber(12), QString());   // no series: the caller uses the record id
    // a series past its maximum refuses instead of wrapping round
    sql(QStringLiteral("UPDATE SetXuhaoNo SET CurrNo = 100, MaxNo = 99 WHERE XuNo = 9"));
    EXPECT_THROW(GetDocumentNumber(9), DbError);
}

TEST_F(NumberingTest, APeekShowsTheNextNumberWithoutTakingIt)
{
    const QString prefix = scalar(QStringLiteral("SELECT trim(Qianzui) FROM SetXuhaoNo WHERE XuNo = 7")).toString();
    struct Case {
        int currNo, minNo;
        const char* next;   // the counter part
    };
    const Case cases[] = {
        {1, 1, "00000001"},
        {41, 1, "00000041"},
        {5, 50, "00000050"},          // a series set up below its lower bound starts at the bound
        {123456789, 1, "123456789"},  // outgrown its eight digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        sql(QStringLiteral("UPDATE SetXuhaoNo SET CurrNo = :c, MinNo = :m, MaxNo = 0 WHERE XuNo = 7"),
            {{QStringLiteral(":c"), c.currNo}, {QStringLiteral(":m"), c.minNo}});
        const QString peeked = PeekDocumentNumber(NumberingKind(7));
        EXPECT_EQ(peeked, prefix + QString::fromLatin1(c.next));
        EXPECT_EQ(PeekDocumentNumber(NumberingKind(7)), peeked);   // nothing was taken
        EXPECT_EQ(GetDocumentNumber(7), peeked);
    }
    EXPECT_EQ(PeekDocumentNumber(NumberingKind(12)), QString());   // no series
}

TEST_F(NumberingTest, WorkstationsNumberingAtOnceGetDistinctGaplessNumbers)
{
    // several workstations take numbers of one series at the same time, each in its own
    // transactions; every committed number is distinct and none is skipped
    const int workers = 4, perWorker = 25;
    const QString dbName = testsupport::TestDatabase::instance().name();
    std::vector<QStringList> taken(workers);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            Connection c(QStringLiteral("ws%1").arg(w));
            ConnectionSettings s = testsupport::serverSettings(dbName);
            if (!c.open(s)) return;
            for (int i = 0; i < perWorker; ++i) {
                c.BeginTrans();
                const QString n = c.scalar(QStringLiteral("SELECT dbo.fn_GetDanCode(getdate(), 7)")).toString();
                if (i % 5 == 4) {
                    c.RollbackTrans();   // an abandoned save gives its number back
                } else {
                    c.CommitTrans();
                    taken[size_t(w)] << n;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    QSet<QString> all;
    int count = 0;
    for (const QStringList& l : taken) {
        count += int(l.size());
        for (const QString& n : l) all.insert(n);
    }
    EXPECT_EQ(count, workers * perWorker * 4 / 5);
    EXPECT_EQ(all.size(), count);
    // gapless: the committed numbers are exactly 1..count
    QList<int> counters;
    for (const QString& n : all) counters << n.right(8).toInt();
    std::sort(counters.begin(), counters.end());
    EXPECT_EQ(counters.first(), 1);
    EXPECT_EQ(counters.last(), count);
}

TEST_F(NumberingTest, SubNumbersCountOnlyExactDerivedNumbers)
{
    sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName) VALUES (1, '01', '成品库')"));   // the documents' warehouse
    auto add = [&](const QString& no) {
        sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, StoreID, InOutFlags) VALUES (:n, 16, 1, 1)"),
            {{QStringLiteral(":n"), no}});
    };
    EXPECT_EQ(NextSubNumber(QStringLiteral("XS00000001")), QStringLiteral("XS00000001-1"));
    add(QStringLiteral("XS00000001-1"));
    add(QStringLiteral("XS00000001-2"));
    add(QStringLiteral("XS00000001-x"));
    add(QStringLiteral("XS000000011-9"));
    EXPECT_EQ(NextSubNumber(QStringLiteral("XS00000001")), QStringLiteral("XS00000001-3"));
    // wildcards in a number match only themselves
    add(QStringLiteral("A_B-5"));
    EXPECT_EQ(NextSubNumber(QStringLiteral("A%B")), QStringLiteral("A%B-1"));
}
