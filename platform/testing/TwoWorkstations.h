// Two workstations racing for one row, each step on its own connection. The first runs on a
// thread of its own and keeps its transaction open where its step calls hold(); the second
// starts then, on the calling thread, and has to wait for one of the first's locks. The first
// goes on only once the second is seen waiting in pg_locks of the test's database, so the race
// happens the same way on an idle machine and on a loaded one, and no test sleeps a fixed time
// hoping the other side got there.
//
//   testsupport::TwoWorkstations race;
//   auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
//   const auto [first, second] = race.run(race.heldOpen(*a, [&] { return save(*a); }),
//                                         [&] { return save(*b); });
//   EXPECT_TRUE(first.done());
//   EXPECT_EQ(second.answer, …);
//
// A step that holds inside its own transaction (a document kind whose hook calls hold()) is
// passed to run() as it is. The second runs on the calling thread, so it may drive a form.
#pragma once

#include "core/Step.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

class Connection;

namespace testsupport {

// What one workstation's step came to.
struct Outcome {
    StepResult result;
    QString answer;   // the refusal's sentence; empty when the step was done
    QString error;    // the database failure it threw; empty when none
    qint64 ms = 0;    // how long the step took
    bool done() const { return answer.isEmpty() && error.isEmpty(); }
};

class TwoWorkstations {
public:
    using Step = std::function<StepResult()>;

    TwoWorkstations();
    ~TwoWorkstations();
    TwoWorkstations(const TwoWorkstations&) = delete;
    TwoWorkstations& operator=(const TwoWorkstations&) = delete;

    // Runs first on a thread of its own and, once it holds (or has ended without holding),
    // second on this thread; returns when both have ended.
    std::pair<Outcome, Outcome> run(Step first, Step second);
    // Runs both from the same moment on, neither waiting for the other.
    std::pair<Outcome, Outcome> together(Step first, Step second);

    // Where the first workstation's step keeps its transaction open: lets the second start and
    // returns once the second waits for one of the first's locks (or has ended, or 30 s have
    // passed), and linger after that. Only the first call in run() holds; a call from any
    // other thread, or in together(), does nothing.
    void hold(std::chrono::milliseconds linger = std::chrono::milliseconds(0));
    // step inside a transaction on db that stays open after the step, held, and is committed
    // then, whatever the step answered.
    Step heldOpen(Connection& db, Step step);

    // Whether the last run saw the second waiting for the first.
    bool secondWaited() const { return waited_; }

private:
    struct Gate;
    bool secondIsWaiting();

    std::unique_ptr<Connection> watch_;   // looks at pg_locks while the others work
    std::unique_ptr<Gate> gate_;
    std::thread::id firstThread_;
    std::atomic<bool> held_{false}, secondEnded_{false}, waited_{false};
};

} // namespace testsupport
