/*
 * Runs two steps against each other on two threads, the first on a worker and the second on the
 * caller's, and reports the result, error and duration of both. In run() the second starts only
 * when the first calls hold() or ends; hold() then keeps the first where it is until the server
 * shows a session waiting for a lock. together() releases both at once without such an order.
 */
#include "TwoWorkstations.h"

#include "TestSupport.h"
#include "db/Connection.h"

#include <QElapsedTimer>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace testsupport {

namespace {

// The race whose first workstation runs on this thread: hold() acts only there.
thread_local const TwoWorkstations* firstOf = nullptr;

// Turns every exception into an error text, since one that escaped on the worker thread would end
// the process.
Outcome timed(const TwoWorkstations::Step& step)
{
    Outcome o;
    QElapsedTimer t;
    t.start();
    try {
        o.result = step();
        o.answer = o.result.message();
    } catch (const DbError& e) {
        o.error = e.message();
    } catch (const std::exception& e) {
        o.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        o.error = QStringLiteral("an exception that is no std::exception");
    }
    o.ms = t.elapsed();
    return o;
}

} // namespace

// A door that stays open once opened.
struct TwoWorkstations::Gate {
    void open()
    {
        {
            std::lock_guard<std::mutex> l(m);
            isOpen = true;
        }
        cv.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [this] { return isOpen; });
    }
    std::mutex m;
    std::condition_variable cv;
    bool isOpen = false;
};

TwoWorkstations::TwoWorkstations() = default;
TwoWorkstations::~TwoWorkstations() = default;

std::pair<Outcome, Outcome> TwoWorkstations::run(Step first, Step second)
{
    // Opened before the worker exists, so a refused connection throws with no thread left to join.
    if (!watch_) watch_ = openConnection(QStringLiteral("race-watch"));
    gate_ = std::make_unique<Gate>();
    held_ = false;
    secondEnded_ = false;
    waited_ = false;
    Outcome a, b;
    std::thread worker([&] {
        firstOf = this;
        a = timed(first);
        firstOf = nullptr;
        gate_->open();   // a first that ended without holding must not keep the second out
    });
    gate_->wait();
    b = timed(second);
    // Must be set before the join: a first still polling in hold() learns from it that the second
    // ended without waiting.
    secondEnded_ = true;
    worker.join();
    return {a, b};
}

// The worker reports ready before it is released, so the time to start a thread does not favour
// the second. firstOf stays unset here, so hold() returns at once.
std::pair<Outcome, Outcome> TwoWorkstations::together(Step first, Step second)
{
    Gate ready, go;
    Outcome a, b;
    std::thread worker([&] {
        ready.open();
        go.wait();
        a = timed(first);
    });
    ready.wait();
    go.open();
    b = timed(second);
    worker.join();
    return {a, b};
}

void TwoWorkstations::hold(std::chrono::milliseconds linger)
{
    // The thread is tested first, so a call from the second does not use up the one hold that a
    // run allows.
    if (firstOf != this || held_.exchange(true)) return;
    gate_->open();
    // a loaded machine can take seconds to bring the second to the lock
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!secondEnded_ && std::chrono::steady_clock::now() < until) {
        if (secondIsWaiting()) {
            waited_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (waited_) std::this_thread::sleep_for(linger);
}

// Holding between the step and the commit keeps the step's locks in place while the second runs
// into them. A step that throws skips the hold, and run() opens the gate when the worker ends. db
// is captured by reference and must outlive the returned step.
TwoWorkstations::Step TwoWorkstations::heldOpen(Connection& db, Step step)
{
    return [this, &db, step = std::move(step)] {
        Transaction t(db);
        const StepResult r = step();
        hold();
        t.commit();
        return r;
    };
}

// Asks over a third connection, as the other two may be busy or blocked. Any session of this
// database with an ungranted lock counts, not just the second's.
bool TwoWorkstations::secondIsWaiting()
{
    return watch_->scalar(QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid"
                                         " WHERE NOT l.granted AND a.datname = current_database()"))
               .toInt()
        > 0;
}

} // namespace testsupport
