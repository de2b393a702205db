#include "TestSupport.h"

#include "db/PoolerCheck.h"

#include <deque>
#include <map>
#include <memory>
#include <random>

namespace {

// A stand-in for a server behind a connection pooler, as the check sees it: which server
// process answers each statement of each client connection.
class SimulatedPool {
public:
    // Busy: other clients take and release sessions between the check's statements, so the
    // session handed out is any of the free ones.
    enum class Mode { Direct, Session, ReuseLastReleased, ReuseIdleLongest, Busy };
    SimulatedPool(Mode mode, int poolSize, int warmSessions, unsigned seed = 1) : mode_(mode), size_(poolSize), pick_(seed)
    {
        for (int i = 0; i < warmSessions; ++i) idle_.push_back(newSession());
    }

    class Link : public PoolProbeLink {
    public:
        explicit Link(SimulatedPool& pool) : pool_(pool)
        {
            if (pool_.mode_ == Mode::Direct || pool_.mode_ == Mode::Session) own_ = pool_.newSession();
        }
        bool send(const char* sql) override
        {
            sql_ = sql;
            answer_.reset();
            pool_.serve(this);
            return true;
        }
        Answer wait(int) override
        {
            if (!answer_) return {Answer::Waiting, {}};
            Answer a{Answer::Answered, *answer_};
            answer_.reset();
            return a;
        }
        QString errorText() const override { return {}; }

    private:
        friend class SimulatedPool;
        SimulatedPool& pool_;
        int own_ = 0;       // direct and session mode: the session for life
        int held_ = 0;      // transaction mode: the session of the open transaction
        bool inTx_ = false;
        QByteArray sql_;
        std::optional<QString> answer_;
    };

private:
    int newSession() { return ++opened_ + 1000; }

    void serve(Link* l)
    {
        int session = l->own_ ? l->own_ : l->held_;
        if (!session) {
            if (!idle_.empty() && mode_ == Mode::Busy) {
                const auto at = idle_.begin() + std::uniform_int_distribution<long>(0, long(idle_.size()) - 1)(pick_);
                session = *at;
                idle_.erase(at);
            } else if (!idle_.empty()) {
                const bool last = mode_ == Mode::ReuseLastReleased;
                session = last ? idle_.back() : idle_.front();
                last ? idle_.pop_back() : idle_.pop_front();
            } else if (opened_ < size_) {
                session = newSession();
            } else {
                queue_.push_back(l);   // every session busy: the statement waits for one
                return;
            }
        }
        if (l->sql_ == "BEGIN") l->inTx_ = true;
        if (l->sql_ == "COMMIT") l->inTx_ = false;
        l->answer_ = l->sql_.startsWith("SELECT") ? QString::number(session) : QString();
        if (l->own_) return;
        l->held_ = l->inTx_ ? session : 0;
        if (l->inTx_) return;
        idle_.push_back(session);
        if (!queue_.empty()) {
            Link* next = queue_.front();
            queue_.pop_front();
            serve(next);
        }
    }

    Mode mode_;
    int size_;
    int opened_ = 0;
    std::deque<int> idle_;
    std::deque<Link*> queue_;
    std::mt19937 pick_;
};

} // namespace

TEST(PoolerCheck, SessionsSharedPerTransactionAreSeenWhicheverSessionThePoolerHandsOutFirst)
{
    using Mode = SimulatedPool::Mode;
    struct Case {
        Mode mode;
        int size, warm;
        bool perTransaction;
    };
    std::vector<Case> cases = {{Mode::Direct, 100, 0, false}, {Mode::Session, 20, 0, false}};
    for (Mode m : {Mode::ReuseLastReleased, Mode::ReuseIdleLongest})
        for (int size : {1, 2, 3, 20})
            for (int warm : {0, 1, size})
                if (warm <= size) cases.push_back({m, size, warm, true});
    for (const Case& c : cases) {
        SimulatedPool pool(c.mode, c.size, c.warm);
        SimulatedPool::Link first(pool), second(pool);
        const PoolerCheck r = CheckTransactionPooling(first, second, 50);
        EXPECT_TRUE(r.reached) << int(c.mode) << "/" << c.size << "/" << c.warm << ": " << r.error.toStdString();
        EXPECT_EQ(r.perTransaction, c.perTransaction) << int(c.mode) << "/" << c.size << "/" << c.warm;
    }
}

// A busy pool may give each connection back its own process in one round by chance; over the
// rounds of the check it never does every time. Every pool size, many orders of handing out.
TEST(PoolerCheck, ABusyTransactionPoolerIsSeenEveryTime)
{
    int missed = 0, runs = 0;
    for (int size : {2, 3, 4, 6, 20})
        for (unsigned seed = 1; seed <= 300; ++seed) {
            SimulatedPool pool(SimulatedPool::Mode::Busy, size, size, seed);
            SimulatedPool::Link first(pool), second(pool);
            const PoolerCheck r = CheckTransactionPooling(first, second, 50);
            ASSERT_TRUE(r.reached) << size << "/" << seed << ": " << r.error.toStdString();
            ++runs;
            if (!r.perTransaction) ++missed;
        }
    EXPECT_EQ(missed, 0) << "of " << runs;
}

TEST(PoolerCheck, ADirectConnectionIsNeverTakenForAPoolerAndAnAddressThatDoesNotAnswerIsNamed)
{
    const ConnectionSettings s = testsupport::TestDatabase::instance().settings();
    for (int i = 0; i < 5; ++i) {
        const PoolerCheck r = CheckTransactionPooling(s);
        ASSERT_TRUE(r.reached) << r.error.toStdString();
        EXPECT_FALSE(r.perTransaction);
    }
    ConnectionSettings nowhere = s;
    nowhere.host = QStringLiteral("127.0.0.1");
    nowhere.port = 1;
    const PoolerCheck r = CheckTransactionPooling(nowhere);
    EXPECT_FALSE(r.reached);
    EXPECT_FALSE(r.error.isEmpty());
}
